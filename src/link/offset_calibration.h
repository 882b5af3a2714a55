#pragma once
// Offset calibration: the mean A/D value of 500 status answers becomes the
// default offset (calibration parameter 2), and the maximum deviation
// (parameter 3) follows from the positive calibration value (parameter 0).
#include <QtGlobal>

struct ParamState;

#include <QByteArray>
#include <functional>

struct OffsetCalibration {
    static constexpr int SAMPLES = 500;
    // The wait ends without a result when no status answer arrives for this
    // long (link lost, poll held by a load or a file write).
    static constexpr qint64 STALL_TIMEOUT_MS = 5000;

    bool ad_calc_average = false;
    int64_t ad_calc_average_sum = 0;
    int ad_calc_average_count = 0;
    qint64 last_answer_ms = 0;

    enum class Outcome {
        done,
        stalled,              // no status answer for STALL_TIMEOUT_MS: nothing stored
        link_lost,            // the link went away: nothing stored
        no_calibration_value, // the offset stored, the deviation left as it was
    };
    // The message table's entry that tells the user how the calibration
    // ended; -1 for an outcome that needs no word.
    static int message_index(Outcome outcome);

    void start(qint64 now_ms);
    // Every status answer ("R" kind) while collecting: the A/D value is the
    // signed H8 at position 69; the answer after the 500th ends collecting.
    void status_answer(const QByteArray &frame, qint64 now_ms);

    // Waits (pumping events) until collecting ends, the link is gone or the
    // answers stall, then stores the results in the calibration table.
    Outcome run(ParamState &s, const std::function<void()> &pump, const std::function<bool()> &connected,
                const std::function<qint64()> &now_ms);
    // The stored results of a finished collection.
    Outcome finish(ParamState &s) const;
};
