#include "sequencer/scan_fields.h"

#include "common/str_convert.h"
#include "common/win1252.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kMaxInsertions = 20;

// The character of an 8-bit code, or nothing when the code is no byte.
QString codeCharacter(int code)
{
    if (code < 0 || code > 255)
        return QString();
    const char byte = static_cast<char>(code);
    return fromWin1252(&byte, 1);
}

// Two hexadecimal digits as a number, or -1.
int hexPair(QChar hi, QChar lo)
{
    const int h = hexDigit(hi), l = hexDigit(lo);
    return (h < 0 || l < 0) ? -1 : h * 16 + l;
}

// Three decimal digits as a number, or -1.
int decimalTriple(QStringView digits)
{
    int v = 0;
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

QString removeLineEnds(const QString &text)
{
    QString out = text;
    out.remove(u'\r');
    out.remove(u'\n');
    return out;
}

// The first n characters; none for a length of 0 or less.
QString leading(const QString &text, int n)
{
    return n <= 0 ? QString() : text.left(n);
}

using RawFields = std::array<QString, qr_config_t::max_fields + 1>;

void splitFixed(QString rest, const qr_config_t &cfg, RawFields &raw)
{
    for (int i = 1; i <= qr_config_t::max_fields && !rest.isEmpty(); ++i) {
        raw[i] = leading(rest, cfg.length[i]);
        rest.remove(0, raw[i].size());
    }
}

void splitDelimited(QString rest, const qr_config_t &cfg, RawFields &raw)
{
    const QString d = parse_delimiter(cfg.delimiter);
    for (int i = 1; i <= qr_config_t::max_fields; ++i) {
        const qsizetype p = d.isEmpty() ? -1 : rest.indexOf(d);
        if (p >= 0) {
            raw[i] = rest.left(p);
            // Only the delimiter's first character is consumed.
            rest.remove(0, p + 1);
        } else if (!rest.isEmpty()) {
            raw[i] = rest;
            rest.clear();
        }
    }
}

struct Insertion {
    int pos; // 1-based place in the output before which text goes; 0 dropped
    QString text;
};

// A mask with "*": a leading and a trailing brace group become prefix and
// suffix, and the star widens to cover the field.
void expandStar(const QString &field, QString &mask, QString &prefix, QString &suffix)
{
    if (mask.startsWith(u'{')) {
        const qsizetype close = mask.indexOf(u'}');
        if (close > 0) {
            prefix = mask.mid(1, close - 1);
            mask.remove(0, close + 1);
        }
    }
    const qsizetype open = mask.indexOf(u'{');
    const qsizetype close = mask.indexOf(u'}');
    if (open >= 0 && close > open && close == mask.size() - 1) {
        suffix = mask.mid(open + 1, close - open - 1);
        mask.truncate(open);
    }
    const qsizetype star = mask.indexOf(u'*');
    if (star < 0)
        return;
    mask[star] = u'?';
    if (mask.size() < field.size())
        mask.insert(star + 1, QString(field.size() - mask.size(), u'?'));
}

// A mask without "*": brace groups are cut out and kept as insertions at the
// place where they stood. Groups beyond the twentieth are dropped.
std::vector<Insertion> cutGroups(QString &mask)
{
    std::vector<Insertion> out;
    for (qsizetype open; (open = mask.indexOf(u'{')) >= 0;) {
        const qsizetype close = mask.indexOf(u'}');
        if (close > open) {
            if (out.size() < kMaxInsertions)
                out.push_back({int(open) + 1, mask.mid(open + 1, close - open - 1)});
            mask.remove(open, close - open + 1);
        } else {
            mask.remove(open, 1);
        }
    }
    return out;
}

} // namespace

int fields_in_use(const qr_config_t &cfg)
{
    return std::clamp(cfg.fields, 1, qr_config_t::max_fields);
}

QString parse_delimiter(const QString &setting)
{
    QString out;
    const qsizetype n = setting.size();
    qsizetype i = 0;
    while (i < n) {
        if (setting[i] != u'\\') {
            out = setting[i];
            ++i;
            continue;
        }
        const qsizetype behind = n - i - 1; // characters after the backslash
        if (behind >= 1 && setting[i + 1] == u'\\') {
            out += u'\\';
            i += 2;
        } else if (behind >= 3 && setting[i + 1] == u'x') {
            out += codeCharacter(hexPair(setting[i + 2], setting[i + 3]));
            i += 4;
        } else if (behind >= 3 && setting[i + 1].isDigit() && setting[i + 1].unicode() < 128) {
            out += codeCharacter(decimalTriple(QStringView(setting).mid(i + 1, 3)));
            i += 4;
        } else {
            // No escape starts here: the backslash is a plain character.
            out = u'\\';
            ++i;
        }
    }
    return out;
}

QString mask_barcode(const QString &field, const QString &mask_in)
{
    QString mask = mask_in;
    QString prefix, suffix;
    std::vector<Insertion> insertions;
    if (mask.contains(u'*'))
        expandStar(field, mask, prefix, suffix);
    else
        insertions = cutGroups(mask);

    QString out;
    qsizetype fi = 0; // the field's next character
    for (QChar m : mask) {
        if (m == u'?') {
            if (fi < field.size())
                out += field[fi];
        } else if (m == u'.') {
            for (Insertion &ins : insertions)
                if (ins.pos > 0)
                    --ins.pos;
        } else {
            out += m;
        }
        ++fi;
    }

    for (auto it = insertions.rbegin(); it != insertions.rend(); ++it) {
        if (it->pos <= 0)
            continue;
        out.insert(std::min<qsizetype>(it->pos - 1, out.size()), it->text);
    }
    return prefix + out + suffix;
}

ParsedScan parse_barcode(const QString &scan, const qr_config_t &cfg)
{
    ParsedScan p;
    p.fields = fields_in_use(cfg);
    const QString text = removeLineEnds(scan);
    if (cfg.typ == 0)
        splitFixed(text, cfg, p.raw);
    else
        splitDelimited(text, cfg, p.raw);
    for (int i = 1; i <= p.fields; ++i)
        p.barcode[i] = mask_barcode(p.raw[i], cfg.mask[i]);
    return p;
}

QString join_fields(const ParsedScan &parsed, const qr_config_t &cfg, std::initializer_list<int> funcs)
{
    QString out;
    for (int i = 1; i <= parsed.fields; ++i)
        if (std::find(funcs.begin(), funcs.end(), cfg.func[i]) != funcs.end())
            out += parsed.barcode[i];
    return out;
}
