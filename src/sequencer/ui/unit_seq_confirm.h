#pragma once
// Window Tform_seq_confirm (single instance form_seq_confirm): a not-good
// workpiece must be taken out; shown modally until OK (the button, a scanned
// "OK" or key 0 of the I/O box).
#include <QDialog>

class QLabel;
class QPushButton;

class Tform_seq_confirm : public QDialog {
    Q_OBJECT
public:
    explicit Tform_seq_confirm(QWidget *parent = nullptr);

    QLabel *Label1;
    QLabel *Label2;
    QPushButton *bt_ok;

    void bt_okClick();
    void reject() override {}
};

extern Tform_seq_confirm *form_seq_confirm;
