#pragma once
// Curves the automatic save could not write. The save runs inside the 5 ms
// tick, where a box that waited for OK would hold the link, and it comes
// after every rundown: the user hears once per cause (the folder and the
// system's reason) in a notice that counts the curves lost to it. A curve
// written in between ends the cause, so a later failure is told anew, as
// the converter's failures are.
#include <QString>

class CurveSaveFailures {
public:
    enum class Tell {
        nothing, // the curve was written
        show,    // a new cause: the notice is shown
        count,   // the same cause again: the count of an open notice goes up
    };
    // One automatic save's outcome: error is empty when the curve was written.
    Tell saved(const QString &folder, const QString &error);
    // The notice's text below its first line ("Cannot save file!").
    QString text() const;
    int count() const { return count_; }

private:
    QString folder_, error_;
    int count_ = 0; // curves lost to the cause told last
};
