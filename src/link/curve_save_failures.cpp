/*
 * Records the cause of the last failed save, its folder and error, and counts the curves lost to
 * it. A success resets the count, so the next failure is shown again.
 */
#include "link/curve_save_failures.h"

#include <QDir>

CurveSaveFailures::Tell CurveSaveFailures::saved(const QString &folder, const QString &error)
{
    if (error.isEmpty()) {
        count_ = 0;
        return Tell::nothing;
    }
    // The count_ > 0 check keeps a cause that a success has ended from matching.
    if (count_ > 0 && folder == folder_ && error == error_) {
        ++count_;
        return Tell::count;
    }
    folder_ = folder;
    error_ = error;
    count_ = 1;
    return Tell::show;
}

QString CurveSaveFailures::text() const
{
    const QString folder = QDir::toNativeSeparators(folder_);
    const QString lost = count_ == 1
                             ? QStringLiteral("1 curve could not be saved to %1:").arg(folder)
                             : QStringLiteral("%1 curves could not be saved to %2:").arg(count_).arg(folder);
    return lost + u'\n' + error_;
}
