#pragma once
// Opens a file with the desktop's program for it, as a double click in the
// file manager does: our stand-in for the shell's "open". Unlike the desktop
// services alone, it tells when nothing was opened: the file is missing, no
// opener is installed, or the opener gave up (xdg-open ends with an error
// when no program handles the file's type).
#include <QObject>
#include <QString>

#include <functional>

class DocumentOpener : public QObject {
    Q_OBJECT
public:
    enum class Failure { missing, not_opened };

    using QObject::QObject;
    ~DocumentOpener() override;

    // failed runs on the GUI thread, at once or when the opener has ended
    // with an error; never when the file was handed to a program.
    void open(const QString &path, std::function<void(Failure)> failed);
};
