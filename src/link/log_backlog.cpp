#include "link/log_backlog.h"

#include "link/log_run.h"

#include <algorithm>

namespace daily_result_log {

namespace {

// Lines for one log go out in one write, whole or not at all, up to this many
// (fewer when the disk has room for fewer).
constexpr qsizetype kMaxRun = 256;
// A round stops starting runs after this long, so that the ticks go on while
// a large backlog is written (the rest follows in the next round).
constexpr qint64 kRoundMs = 25;

void add_once(QStringList &list, const QString &path)
{
    if (!list.contains(path))
        list << path;
}

void note_error(backlog::outcome &out, const QString &path, const QString &error)
{
    // The oldest log's reason is the one told; logs are tried oldest first.
    if (out.error.isEmpty()) {
        out.error = error;
        out.error_path = path;
    }
}

} // namespace

backlog::outcome backlog::keep_in(const QString &kept_path, kept_read kept)
{
    outcome out;
    journal_ = kept_journal(kept_path, kept.entries, kept.size);
    // In front of anything that waits already: they are older.
    qint64 seq = -qint64(kept.lines.size()) - qint64(size_);
    std::map<QString, queue> front;
    for (kept_line &k : kept.lines) {
        entry e{std::move(k.line), seq++, k.entry, k.run, k.at, true};
        // The link this line's result came over has ended: the serial of
        // its own frame names its log, a blank one the blank name of its day.
        if (e.w.path.isEmpty())
            e.w.path = file_path(e.w.folder, e.w.frame_serial, e.w.day);
        front[e.w.path].push_back(std::move(e));
        ++size_;
        ++kept_;
    }
    for (auto &[path, q] : front)
        logs_[path].insert(logs_[path].begin(), std::make_move_iterator(q.begin()),
                           std::make_move_iterator(q.end()));
    // Written anew: what was read and nothing else, in the form this version
    // writes; the file goes when nothing waits.
    if (size_ > 0 || !journal_.empty())
        rewrite_kept_file(out);
    return out;
}

backlog::outcome backlog::append(const QString &path, const QByteArray &line)
{
    outcome out;
    const auto waiting = logs_.find(path);
    if (waiting == logs_.end()) {
        const append_result r = append_line(path, line);
        if (r.ok) {
            out.written = true;
            out.written_to << path;
            return out;
        }
        note_error(out, path, r.error);
        wait({{path, line}, next_seq_++}, out);
        return out;
    }
    // Behind the lines that wait for this log, which go first.
    wait({{path, line}, next_seq_++}, out);
    QElapsedTimer clock;
    clock.start();
    out.written = write_log(path, waiting->second, clock, out);
    if (out.written)
        --out.caught_up; // the new line itself did not wait
    tidy_kept_file(out);
    return out;
}

backlog::outcome backlog::append_unnamed(const waiting_line &w)
{
    outcome out;
    entry e{w, next_seq_++};
    e.w.path.clear();
    wait(std::move(e), out);
    return out;
}

void backlog::wait(entry e, outcome &out)
{
    // Kept at once, before anything else happens to it.
    ++size_;
    ++unkept_;
    queue &q = e.w.path.isEmpty() ? unnamed_ : logs_[e.w.path];
    q.push_back(std::move(e));
    // Mostly it is the only line the file does not hold yet: no search.
    QString why;
    if (unkept_ > 1 || !journal_.on() || journal_.lost() || journal_.gone())
        keep_waiting_lines(out);
    else if (journal_.add(q.back().w, &q.back().index, &why))
        --unkept_;
    else if (journal_.lost() || journal_.gone())
        rewrite_kept_file(out);
    else
        out.kept_error = why;
}

bool backlog::keep_waiting_lines(outcome &out)
{
    if (!journal_.on())
        return true;
    // Someone else changed it, removed it or put a folder in its place while
    // lines wait: noticed now, not at the next line that cannot be added,
    // and written whole again.
    journal_.check();
    if (journal_.lost() || journal_.gone())
        return rewrite_kept_file(out);
    if (unkept_ == 0)
        return true;
    // In the order the results came, so that a restart keeps it.
    for (entry *e : in_order(*this)) {
        if (e->index >= 0)
            continue;
        QString why;
        if (!journal_.add(e->w, &e->index, &why)) {
            if (journal_.lost())
                return rewrite_kept_file(out);
            out.kept_error = why;
            return false;
        }
        --unkept_;
    }
    return true;
}

backlog::outcome backlog::retry()
{
    outcome out;
    QElapsedTimer clock;
    clock.start();
    keep_waiting_lines(out);
    // Oldest first: its reason is the one told.
    std::vector<std::pair<qint64, QString>> order;
    for (const auto &[path, q] : logs_)
        order.emplace_back(q.front().seq, path);
    std::sort(order.begin(), order.end());
    for (const auto &[seq, path] : order) {
        if (clock.hasExpired(kRoundMs)) {
            out.more = true;
            break;
        }
        write_log(path, logs_[path], clock, out);
    }
    out.written = logs_.empty();
    tidy_kept_file(out);
    return out;
}

backlog::outcome backlog::name(const QString &serial, const result_formats *fmt)
{
    return name_lines(false, serial, fmt);
}

backlog::outcome backlog::name_by_frame_serial()
{
    return name_lines(true, QString(), nullptr);
}

backlog::outcome backlog::name_lines(bool by_frame_serial, const QString &serial, const result_formats *fmt)
{
    outcome out;
    if (unnamed_.empty())
        return out;
    keep_waiting_lines(out);
    // Lines made before the sensor's number format was known are made anew
    // in it; the kept file then takes them whole, since its entries hold the
    // earlier text.
    bool rewrite = false;
    for (entry &e : unnamed_) {
        if (!fmt || !e.w.remake)
            continue;
        QByteArray line = e.w.remake(*fmt);
        if (line != e.w.line) {
            e.w.line = std::move(line);
            rewrite = rewrite || e.index >= 0;
        }
    }
    QStringList named;
    for (entry &e : unnamed_) {
        // A blank serial is a serial too: the log's name begins with "_".
        e.w.path = file_path(e.w.folder, by_frame_serial ? e.w.frame_serial : serial, e.w.day);
        e.w.remake = nullptr;
        QString why;
        if (!rewrite && e.index >= 0 && !journal_.filed(e.index, e.w.path, &why))
            out.kept_error = why;
        add_once(named, e.w.path);
        // Every line already waiting for that log came before the serial
        // was asked for, so behind them is the order the results came in.
        logs_[e.w.path].push_back(std::move(e));
    }
    unnamed_.clear();
    if (rewrite)
        rewrite_kept_file(out);
    QElapsedTimer clock;
    clock.start();
    for (const QString &path : named)
        write_log(path, logs_[path], clock, out);
    tidy_kept_file(out);
    return out;
}

qsizetype backlog::run_length(const queue &q) const
{
    // A run restored as being written is that run again; otherwise lines
    // that are in the kept file go apart from lines that are not, since only
    // the first are named in its records.
    const entry &first = q.front();
    const qsizetype limit = first.run >= 0 ? qsizetype(q.size()) : std::min(qsizetype(q.size()), kMaxRun);
    qsizetype n = 1;
    while (n < limit && q[size_t(n)].run == first.run && (q[size_t(n)].index >= 0) == (first.index >= 0))
        ++n;
    return n;
}

bool backlog::write_log(const QString &path, queue &q, const QElapsedTimer &clock, outcome &out)
{
    bool first_run = true;
    while (!q.empty()) {
        if (!first_run && clock.hasExpired(kRoundMs)) {
            out.more = true;
            return false;
        }
        first_run = false;
        const qsizetype n = run_length(q);
        // A run restored as being written when the program ended is
        // finished where it was going; any other goes to the log's end.
        const went w = q.front().run >= 0 ? finish_run(path, q, n, out) : write_run(path, q, n, out);
        if (w == went::none)
            return false;
    }
    logs_.erase(path);
    return true;
}

backlog::went backlog::write_run(const QString &path, queue &q, qsizetype n, outcome &out)
{
    // As many lines as the disk has room for: a disk that is nearly full
    // still takes some of a backlog, down to one line at a time.
    std::vector<qsizetype> sizes;
    for (qsizetype i = 0; i < n; ++i)
        sizes.push_back(q[size_t(i)].w.line.size());
    const qsizetype fit = lines_with_room(path, sizes);
    // Lines that are in the kept file go apart from lines that are not.
    const bool kept_run = q.front().index >= 0;
    QString why;
    qint64 at = 0;
    if (kept_run && !end_for_new_line(path, &at, &why)) {
        note_error(out, path, why);
        return went::none;
    }
    // The kept file says first where the run goes, so that after a restart
    // it is looked for there and not written twice. While the file cannot
    // say so, those lines are not written.
    if (kept_run && !journal_.being_written(kept_entries(q, 0, fit), at, &why)) {
        out.kept_error = why;
        note_error(out, path, why);
        write_unkept(path, q, out);
        return went::none;
    }
    for (qsizetype m = fit;;) {
        const QByteArray bytes = run_bytes(q, 0, m);
        const append_result r = append_line(path, bytes);
        if (r.ok) {
            done(path, q, m, out);
            return m == n ? went::all : went::some;
        }
        if (!r.no_room || m == 1) {
            note_error(out, path, r.error);
            return went::none;
        }
        // Half of it, then: the rest is said to follow right behind, so
        // that no record names a place where other lines went.
        const qsizetype half = m / 2;
        if (kept_run &&
            (!journal_.being_written(kept_entries(q, half, m), at + run_bytes(q, 0, half).size(), &why) ||
             !journal_.being_written(kept_entries(q, 0, half), at, &why))) {
            out.kept_error = why;
            note_error(out, path, why);
            return went::none;
        }
        m = half;
    }
}

backlog::went backlog::finish_run(const QString &path, queue &q, qsizetype n, outcome &out)
{
    const QByteArray bytes = run_bytes(q, 0, n);
    // Was it written, or part of it, just before the program ended last
    // time? Only this run can be in its log already, at the place it was to
    // go; the log is never cut back, so what is there stays.
    const found_run f = find_run(path, q.front().at, bytes);
    switch (f.kind) {
    case run_found::unknown:
        note_error(out, path, f.error);
        return went::none;
    case run_found::whole:
        done(path, q, n, out);
        return went::all;
    case run_found::start: {
        // The rest goes right behind the part that is there, where the kept
        // file still says the run is: first the end of a line that was cut,
        // then as many whole lines as the disk has room for.
        const QByteArray rest = bytes.mid(f.present);
        std::vector<qsizetype> pieces;
        for (qsizetype from = 0; from < rest.size();) {
            const qsizetype end = rest.indexOf('\n', from);
            const qsizetype to = end < 0 ? rest.size() : end + 1;
            pieces.push_back(to - from);
            from = to;
        }
        qsizetype m = lines_with_room(path, pieces);
        for (;;) {
            qsizetype size = 0;
            for (qsizetype i = 0; i < m; ++i)
                size += pieces[size_t(i)];
            const append_result r = append_line(path, rest.left(size));
            if (r.ok)
                break;
            if (!r.no_room || m == 1) {
                note_error(out, path, r.error);
                return went::none;
            }
            m /= 2;
        }
        if (m < qsizetype(pieces.size()))
            return went::some; // looked at again for the rest
        done(path, q, n, out);
        return went::all;
    }
    case run_found::other:
        break;
    }
    // Something else stands at its place: the run's lines found there before
    // it are in the log, the others go out anew at the log's end.
    qsizetype present = 0, m = 0;
    while (m < n && present + q[size_t(m)].w.line.size() <= f.present)
        present += q[size_t(m++)].w.line.size();
    for (qsizetype i = m; i < n; ++i) {
        q[size_t(i)].run = -1;
        q[size_t(i)].at = -1;
    }
    if (m > 0)
        done(path, q, m, out);
    return went::some;
}

QByteArray backlog::run_bytes(const queue &q, qsizetype from, qsizetype to)
{
    QByteArray bytes;
    for (qsizetype i = from; i < to; ++i)
        bytes += q[size_t(i)].w.line;
    return bytes;
}

std::vector<qsizetype> backlog::kept_entries(const queue &q, qsizetype from, qsizetype to)
{
    std::vector<qsizetype> entries;
    for (qsizetype i = from; i < to; ++i)
        if (q[size_t(i)].index >= 0)
            entries.push_back(q[size_t(i)].index);
    return entries;
}

void backlog::done(const QString &path, queue &q, qsizetype n, outcome &out)
{
    const std::vector<qsizetype> entries = kept_entries(q, 0, n);
    // Should the file not take this now, it takes it in front of its next
    // record; until then it still says where the run went.
    QString why;
    if (!entries.empty() && !journal_.written(entries, &why))
        out.kept_error = why;
    took(path, q, n, out);
}

void backlog::write_unkept(const QString &path, queue &q, outcome &out)
{
    // The kept lines wait for the kept file. Lines it does not hold live in
    // memory only, where the program's end would take them: no restart can
    // write them twice, so they go to their log now, though ahead of the
    // older lines still kept.
    QByteArray bytes;
    qsizetype n = 0;
    for (const entry &e : q) {
        if (e.index < 0) {
            bytes += e.w.line;
            ++n;
        }
    }
    if (n == 0)
        return;
    const append_result r = append_line(path, bytes);
    if (!r.ok) {
        note_error(out, path, r.error);
        return;
    }
    q.erase(std::remove_if(q.begin(), q.end(), [](const entry &e) { return e.index < 0; }), q.end());
    unkept_ -= n;
    size_ -= n;
    out.caught_up += int(n);
    add_once(out.written_to, path);
}

void backlog::took(const QString &path, queue &q, qsizetype n, outcome &out)
{
    for (qsizetype i = 0; i < n; ++i) {
        if (q.front().kept)
            --kept_;
        if (q.front().index < 0)
            --unkept_;
        q.pop_front();
    }
    size_ -= n;
    out.caught_up += int(n);
    add_once(out.written_to, path);
}

void backlog::tidy_kept_file(outcome &out)
{
    // Written anew when it holds far more than still waits; gone when
    // nothing waits. Appending stays cheap meanwhile, and the file small.
    if (!journal_.on() || journal_.empty())
        return;
    if (size_ == 0 || journal_.records() > 2 * (size_ + 32))
        rewrite_kept_file(out);
}

void backlog::forget_kept()
{
    // What the file held is nowhere: every line lives in memory only until
    // the file is written anew, and is told at the close should it never be.
    for (entry *e : in_order(*this))
        e->index = -1;
    unkept_ = size_;
    journal_.forget();
}

bool backlog::rewrite_kept_file(outcome &out)
{
    if (journal_.gone())
        forget_kept();
    const std::vector<entry *> all = in_order(*this);
    std::vector<kept_line> lines;
    lines.reserve(all.size());
    for (const entry *e : all)
        lines.push_back({e->w, 0, e->run, e->at});
    QString why;
    if (!journal_.rewrite(lines, &why)) {
        out.kept_error = why;
        return false;
    }
    for (size_t i = 0; i < all.size(); ++i)
        all[i]->index = qsizetype(i);
    unkept_ = 0;
    return true;
}

QString backlog::oldest_log() const
{
    const entry *oldest = nullptr;
    for (const auto &[path, q] : logs_)
        if (!q.empty() && (!oldest || q.front().seq < oldest->seq))
            oldest = &q.front();
    return oldest ? oldest->w.path : QString();
}

std::vector<waiting_line> backlog::lines() const
{
    std::vector<waiting_line> out;
    for (const entry *e : in_order(*this))
        out.push_back(e->w);
    return out;
}

std::vector<waiting_line> backlog::unkept_lines() const
{
    std::vector<waiting_line> out;
    for (const entry *e : in_order(*this))
        if (e->index < 0)
            out.push_back(e->w);
    return out;
}

} // namespace daily_result_log
