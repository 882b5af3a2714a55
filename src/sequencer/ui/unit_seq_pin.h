#pragma once
// Window Tform_seq_pin (single instance form_seq_pin): the supervisor PIN
// after a failed tightening. Shown non-modally; the sequencer polls it.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class Tform_seq_pin : public QDialog {
    Q_OBJECT
public:
    explicit Tform_seq_pin(QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Label2;
    QLineEdit *Edit1;
    QPushButton *bt_ok;
    QPushButton *Button1; // the default button, so that Enter presses OK

    // Shows the dialog with an empty field that has the focus.
    void showEmpty();
    void bt_okClick();
    void reject() override {}
};

extern Tform_seq_pin *form_seq_pin;
