/*
 * Averages the A/D field of status answers into the calibration table. start resets the counters
 * and arms collecting. status_answer adds one sample per answer while armed and disarms on the
 * answer after SAMPLES. run pumps events until that happens, the link drops or answers stop, and
 * then finish stores the mean and derives parameter 3 from parameter 0.
 */
#include "link/offset_calibration.h"

#include "link/param_state.h"

#include "common/str_convert.h"

void OffsetCalibration::start(qint64 now_ms)
{
    ad_calc_average_count = 0;
    ad_calc_average_sum = 0;
    ad_calc_average = true;
    // Starting the stall clock here gives the first answer the full timeout.
    last_answer_ms = now_ms;
}

void OffsetCalibration::status_answer(const QByteArray &frame, qint64 now_ms)
{
    if (!ad_calc_average)
        return;
    last_answer_ms = now_ms;
    if (ad_calc_average_count < SAMPLES) {
        // mid(68, 8) is the 8-hex-digit field at position 69 counting from 1.
        ad_calc_average_sum += str2int(QStringLiteral("0x") + QString::fromLatin1(frame.mid(68, 8)));
        ++ad_calc_average_count;
    } else {
        ad_calc_average = false;
    }
}

OffsetCalibration::Outcome OffsetCalibration::run(ParamState &s, const std::function<void()> &pump,
                                                  const std::function<bool()> &connected,
                                                  const std::function<qint64()> &now_ms)
{
    // pump must deliver status answers to status_answer, or only the link or stall checks can end
    // the loop.
    while (ad_calc_average) {
        if (!connected()) {
            ad_calc_average = false;
            return Outcome::link_lost;
        }
        if (now_ms() - last_answer_ms > STALL_TIMEOUT_MS) {
            ad_calc_average = false;
            return Outcome::stalled;
        }
        pump();
    }
    return finish(s);
}

OffsetCalibration::Outcome OffsetCalibration::finish(ParamState &s) const
{
    // No sample arrived: reported as stalled and nothing stored.
    if (ad_calc_average_count <= 0)
        return Outcome::stalled;
    // Integer mean truncated toward zero: a sum of 250150 over 500 samples gives 500.
    s.calib_params[2].Value = int32_t(ad_calc_average_sum / ad_calc_average_count);
    s.write_back_due = true;
    s.refresh_required = true;
    const int32_t positive = s.calib_params[0].Value;
    if (positive == 0)
        return Outcome::no_calibration_value;
    // Computed in 64 bits so the product cannot overflow before dividing.
    s.calib_params[3].Value = int32_t(int64_t(3200) * (int64_t(1) << 17) / positive);
    return Outcome::done;
}

int OffsetCalibration::message_index(Outcome outcome)
{
    switch (outcome) {
    case Outcome::done:
        return -1;
    case Outcome::stalled:
        return 70;
    case Outcome::link_lost:
        return 71;
    case Outcome::no_calibration_value:
        return 72;
    }
    return -1;
}
