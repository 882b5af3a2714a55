/*
 * Turns one controller frame, a fixed-column text line, into measurement state and chart points.
 * parse_live_sample reads fields by 1-based character columns and sorts each frame into idle,
 * error (head starting with E) or torque. Edge state lives in LiveSampleState between calls, so
 * frames must come in arrival order. Speed and power are taken from frames of 46 or more
 * characters and otherwise estimated from a 100-angle history. On a rising trigger edge the actual
 * curves restart, torque frames then add points and widen step windows, and on the falling edge
 * rundownEnded runs and an auto save may be flagged.
 */
#include "link/live_samples.h"

#include "common/str_convert.h"
#include "common/win1252.h"

#include <algorithm>
#include <cmath>

namespace {

// Characters p..q, counting from 1 at the start byte.
QStringView field(const QString &f, int p, int q)
{
    // A start past the end gives an empty view and an end past the end is clipped, so on a
    // 40-character frame field(f, 23, 33) gives all 11 characters but field(f, 41, 44) gives none.
    if (p > f.size())
        return {};
    return QStringView(f).mid(p - 1, std::min<qsizetype>(q - p + 1, f.size() - (p - 1)));
}

double num(QStringView s)
{
    return str2float(s.toString());
}

int hexField(QStringView s)
{
    return str2int(QStringLiteral("0x") + s.toString());
}

// Decimal step number; -1 when the field is not one.
int stepNumber(QStringView s)
{
    int v = -1;
    return parseDecimalInt(s, v) ? v : -1;
}

double limitField(QStringView s)
{
    if (s == u"----------")
        return kNoLimit;
    return num(s);
}

} // namespace

void LiveSampleState::resetOnConnect(CurveRecording &rec)
{
    // Clears the step number, the gap count and the speed history, but no curve.
    rec.global_step_no = -1;
    angle_values.fill(0);
    rec.err_count = 0;
}

int effectiveSpeedSamples(int n)
{
    // For example 1 becomes 2 and 250 becomes 100, so the estimate's divisor N - 1 is at least 1
    // and index 100 - N stays inside the array.
    return std::clamp(n, 2, 100);
}

void parse_live_sample(const QByteArray &frame, LiveSampleState &st, CurveRecording &rec, CurveSets &sets,
                       const std::function<void()> &rundownEnded)
{
    // Windows-1252 is one byte per character, so the column positions of the bytes hold in the
    // text.
    parse_live_sample(fromWin1252(frame), st, rec, sets, rundownEnded);
}

void parse_live_sample(const QString &frame, LiveSampleState &st, CurveRecording &rec, CurveSets &sets,
                       const std::function<void()> &rundownEnded)
{
    const int L = int(frame.size());

    // 1. Fields read for every kind of frame.
    const double angle = num(field(frame, 23, 33));
    const int counter = hexField(field(frame, 41, 44));
    const int n = hexField(field(frame, 34, 34));

    // 2. Kind of frame.
    const QStringView head = field(frame, 3, 12);
    if (head == u"IDLE      ") {
        st.triggered = false;
        st.trqtest_errorstring.clear();
    } else if (head.startsWith(u'E')) {
        st.trqtest_errorstring = head.toString();
    } else {
        st.torque = num(head);
        st.second = num(field(frame, 13, 22));
        st.triggered = true;
        st.trqtest_errorstring.clear();
        // The counter wraps at 65536: after 65535 a counter of 0 is no gap. last_index is set by
        // frames of every kind, so the check is against the previous frame, whatever it was.
        if ((st.last_index + 1) % 65536 != counter)
            ++rec.err_count;
    }
    // True only for frames that took the last branch above; an error frame leaves triggered as it
    // was but is no torque frame.
    const bool torqueFrame = st.triggered && !head.startsWith(u'E') && head != u"IDLE      ";
    st.last_index = counter;

    // 3. Step information.
    if (L >= 67) {
        rec.global_step_no = stepNumber(field(frame, 66, 67));
        rec.trq_upper = limitField(field(frame, 68, 77));
        rec.trq_lower = limitField(field(frame, 78, 87));
    } else {
        // A frame too short for step fields carries no step, so the step number and limits are
        // reset, not kept from the previous frame.
        rec.global_step_no = -1;
        rec.trq_upper = kNoLimit;
        rec.trq_lower = kNoLimit;
    }

    // 4. Speed and power: sent, or estimated from the angle history.
    if (L >= 46) {
        st.rot_speed_present = true;
        // Two dashes mark the speed invalid; speed and power then keep their old values and no
        // speed point is added.
        if (field(frame, 45, 46) == u"--") {
            st.rot_speed_valid = false;
        } else {
            st.rot_speed = num(field(frame, 45, 54));
            st.power = num(field(frame, 55, 65));
            st.rot_speed_valid = true;
        }
    } else {
        st.rot_speed_present = false;
        // A new rundown starts the history afresh, so angles from the last one do not enter the
        // estimate.
        if (st.triggered && !st.last_triggered) {
            st.angle_values.fill(0);
            st.rot_speed_started = 0;
        }
        // Shifts the history one place left; the newest angle is always at index 99.
        std::copy(st.angle_values.begin() + 1, st.angle_values.end(), st.angle_values.begin());
        st.angle_values[99] = angle;
        const int N = effectiveSpeedSamples(st.rot_speed_samples);
        // rot_speed_started runs 0 (waiting for a nonzero angle), 1 (counting frames), 2 (more
        // than N frames seen), 3 (earlier points back-filled below).
        if (angle != 0 && st.rot_speed_started == 0) {
            st.rot_speed_started = 1;
            st.rot_speed_started_count = 0;
        }
        if (st.rot_speed_started == 1) {
            ++st.rot_speed_started_count;
            if (st.rot_speed_started_count > N)
                st.rot_speed_started = 2;
        }
        // Angle change per sample across the last N angles, which span N - 1 intervals.
        const double perSample = (st.angle_values[99] - st.angle_values[100 - N]) / (N - 1);
        // The sample interval is (n + 1) * 0.0005; with n = 1 an angle gain of 0.6 per sample
        // gives 0.6 / 0.006 = 100.
        st.rot_speed = std::clamp(perSample / ((n + 1) * 0.0005 * 6), -30000.0, 30000.0);
        // Uses the torque of the last torque frame, since error frames keep it.
        st.power = std::fabs(st.torque * 2 * M_PI * st.rot_speed / 60);
    }

    // 5. End of a rundown: show the finished curve at once.
    if (st.last_triggered && !st.triggered && rundownEnded)
        rundownEnded();

    // 6. Recording.
    if (!rec.graph_on) {
        // With recording off, the gap count is cleared on each frame, so gaps seen before
        // recording starts do not count.
        rec.err_count = 0;
    } else if (st.triggered) {
        if (!st.last_triggered) {
            rec.err_count = 0;
            if (st.btnrotate)
                sets.copyActualToReference();
            sets.clearActual();
            rec.resetStepWindows();
            if (!st.rot_speed_present)
                st.rot_speed = 0;
            rec.tim1 = 0;
        }
        // An error frame is no measurement: it adds no point.
        if (rec.err_count <= 10 && torqueFrame) {
            // Reached only while err_count is 10 or less: after more than 10 counter gaps, no
            // point is added until the next rundown starts.
            const int stepNo = rec.global_step_no;
            const uint32_t color =
                (stepNo != -1 && stepNo % 2 != 0) ? curve_colors::actual_odd : curve_colors::actual_even;
            const QString label = stepLabel(stepNo);
            CurveSeries &s1 = sets.series(1), &s2 = sets.series(2);
            s1.color_each_point = true;
            s1.append(angle, st.torque, label, color);
            sets.series(13).append(angle, st.second);
            rec.tim1 += n + 1;
            // tim1 counts intervals of recorded points only; n = 1 on each frame gives t = 0.001,
            // 0.002, 0.003.
            const double t = rec.tim1 * 0.0005;
            s2.append(t, st.torque, label, color);

            if (stepNo >= 0 && stepNo < kStepWindows) {
                step_t &w = rec.step[stepNo];
                // used goes from 0 to 1 at a step's first point and from 1 to 2 at its second,
                // which sets the window's start values and limits.
                if (w.used == 1) {
                    w.used = 2;
                    w.min_time = w.max_time = t;
                    w.min_angle = w.max_angle = angle;
                    w.upper = rec.trq_upper;
                    w.lower = rec.trq_lower;
                } else if (w.used == 0) {
                    w.used = 1;
                }
                if (t > w.max_time)
                    w.max_time = t;
                if (angle > w.max_angle)
                    w.max_angle = angle;
                if (angle < w.min_angle)
                    w.min_angle = angle;
            }
            s2.color_each_point = stepNo != -1;
            sets.series(14).append(t, st.second);

            // The first estimate is drawn back to the start of the rundown.
            if (st.rot_speed_started == 2) {
                CurveSeries &s5 = sets.series(5), &s7 = sets.series(7);
                // Each point recorded so far gets the first estimate, so the speed curves begin at
                // the rundown's start.
                for (int i = 0; i < s2.count(); ++i) {
                    s5.append(s2.xs[i], st.rot_speed);
                    s7.append(s1.xs[i], st.rot_speed);
                }
                st.rot_speed_started = 3;
            }
            // A sent speed is added when valid; an estimate is added only once the back-fill is
            // done.
            const bool addSpeed = st.rot_speed_present ? st.rot_speed_valid : st.rot_speed_started == 3;
            if (addSpeed) {
                sets.series(5).append(t, st.rot_speed);
                sets.series(7).append(angle, st.rot_speed);
                sets.series(9).append(t, st.power);
                sets.series(11).append(angle, st.power);
            }
            ++sets.revision;
        }
    } else if (st.last_triggered && st.auto_save_graph > 0) {
        // Falling edge with auto save set: recording stops and a save is flagged for the caller.
        rec.graph_on = false;
        st.save_graph_required = true;
    }

    // 7.
    st.last_triggered = st.triggered;
}
