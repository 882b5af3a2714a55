#pragma once
// The scanned word "ENTER": a Return key press for the dialog the operator
// last worked in, as if typed. A scanner on a serial line gives the program
// no keyboard focus, so the window that was active last is remembered.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <initializer_list>

class LastActiveWindow : public QObject {
    Q_OBJECT
public:
    explicit LastActiveWindow(QObject *parent = nullptr);
    // A modal dialog when one runs, else the top-level window activated last
    // while it is still shown; null when there is none.
    QWidget *window() const;

private:
    QPointer<QWidget> last;
};

// Brings window to the front and posts one Return key press to its focus
// widget (no release follows), unless window is null or one of ignored.
// True when the key went out.
bool press_return_in(QWidget *window, std::initializer_list<const QWidget *> ignored);
