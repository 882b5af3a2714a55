#pragma once
// Window Tform_debug (single instance form_debug), created at start-up and kept
// until the program ends: the protocol monitor.
#include <QDialog>

class QCheckBox;
class QPlainTextEdit;

class Tform_debug : public QDialog {
    Q_OBJECT
public:
    explicit Tform_debug(QWidget *parent = nullptr);

    // "> " + a sent command or "< " + a parsed answer, shown while the window
    // is visible; the polls ("RR", "TG", "ZG") only with CheckBox1 ticked.
    void add_line(const QByteArray &line);

    QPlainTextEdit *Memo1 = nullptr;
    QCheckBox *CheckBox1 = nullptr;
};

extern Tform_debug *form_debug;
