/*
 * Decides what a scanned line does without carrying it out. clean_scan normalizes the raw text,
 * decide_scan picks one ScanAction from the command words and the sequencer's visible state, and
 * scan_may_nest limits how deeply scans are handled inside one another. For a sequence start or a
 * scan outside the sequencer, the plan functions parse the scan with the QR layout and return what
 * the window then executes.
 */
#include "sequencer/scan_dispatch.h"

#include "common/plain_file_name.h"
#include "platform/paths.h"

#include <QFileInfo>

namespace {

bool isBlankOrControl(QChar c)
{
    // Codes up to 32 include the space, so blanks and all control characters are trimmed alike.
    return c.unicode() <= 32;
}

ScanAction commandWord(const QString &scan)
{
    // Only exact, case-sensitive matches count: "enter" is no command word.
    if (scan == u"ENTER" || scan == u"CR")
        return ScanAction::PressEnter;
    if (scan == u"EXPORT")
        return ScanAction::Export;
    if (scan == u"QSEXPORT")
        return ScanAction::QsExport;
    return ScanAction::Ignore;
}

ScanAction sequencerAnswer(const QString &scan, const SequencerView &view)
{
    // "NG" and "OK" never fall through to the prompts below, so they cannot become an identifier
    // or a quantity even when no button takes them.
    if (scan == u"NG")
        return view.ng_visible ? ScanAction::SeqNg : ScanAction::Ignore;
    if (scan == u"OK") {
        if (view.confirm_visible)
            return ScanAction::SeqConfirmOk;
        return view.ok_visible ? ScanAction::SeqOk : ScanAction::Ignore;
    }
    // The order decides ties: with both the identifier and the quantity prompt shown, the scan
    // goes to the identifier.
    if (view.id_input_visible)
        return ScanAction::IdInput;
    if (view.count_visible)
        return ScanAction::CountInput;
    if (view.scan_required)
        return ScanAction::ScanStep;
    if (view.idle)
        return ScanAction::StartSequence;
    return ScanAction::Ignore;
}

// The parameter file a scan names, or empty when there is none.
QString existingParameterFile(const QString &scan, const QString &folder)
{
    const QString name = scan + QStringLiteral(".sdp");
    if (!is_plain_file_name(name))
        return QString();
    const QString path = paths::findCaseInsensitive(folder, name);
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace

QString clean_scan(const QString &data)
{
    QString s = data;
    // Line ends are removed everywhere, not only at the ends, so "AB\r\nCD" becomes "ABCD"; then "
    // ENTER\t" trims to "ENTER".
    s.remove(u'\r');
    s.remove(u'\n');
    qsizetype begin = 0, end = s.size();
    while (begin < end && isBlankOrControl(s[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(s[end - 1]))
        --end;
    return s.mid(begin, end - begin);
}

ScanAction decide_scan(const QString &scan, bool sequencer_enabled, const SequencerView &view)
{
    const ScanAction word = commandWord(scan);
    // Command words are checked in both modes, so "ENTER" presses Return even without the
    // sequencer.
    if (word != ScanAction::Ignore)
        return word;
    return sequencer_enabled ? sequencerAnswer(scan, view) : ScanAction::Standalone;
}

bool scan_may_nest(const QString &scan, int waiting)
{
    // With kMaxWaitingScans at 8, a plain scan is taken while 7 are waiting and refused at 8;
    // "EXPORT" is taken at any depth.
    return waiting < kMaxWaitingScans || commandWord(scan) != ScanAction::Ignore;
}

SequencePlan plan_sequence_start(const QString &scan, const qr_config_t &cfg)
{
    SequencePlan plan;
    plan.parsed = parse_barcode(scan, cfg);
    const QString name = join_fields(plan.parsed, cfg, {1, 2, 3});
    if (is_plain_file_name(name))
        plan.file = name + QStringLiteral(".sps");
    return plan;
}

HeaderFields header_fields(const ParsedScan &parsed, const qr_config_t &cfg)
{
    HeaderFields h;
    h.partno = join_fields(parsed, cfg, {2, 4});
    h.comment = join_fields(parsed, cfg, {3, 7});
    h.partname = join_fields(parsed, cfg, {5});
    h.batch = join_fields(parsed, cfg, {6});
    return h;
}

StandalonePlan plan_standalone(const QString &scan, const StandaloneSettings &settings)
{
    StandalonePlan plan;
    plan.parsed = parse_barcode(scan, settings.qr_config);
    plan.clear_results = settings.bc_clear;
    if (settings.bc_parameter) {
        // Request only when the file exists; otherwise bc_unfound chooses between the prefixed
        // scan as part number and NotFound. The header fields are filled in every case.
        plan.param_file = existingParameterFile(scan, settings.bc_parameter_path);
        if (!plan.param_file.isEmpty()) {
            plan.param = ParamChoice::Request;
        } else if (settings.bc_unfound) {
            plan.param = ParamChoice::PartNumber;
            plan.unfound_partno = settings.barcode_prefix + scan;
        } else {
            plan.param = ParamChoice::NotFound;
        }
    }
    plan.header = header_fields(plan.parsed, settings.qr_config);
    return plan;
}
