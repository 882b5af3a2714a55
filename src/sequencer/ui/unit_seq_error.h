#pragma once
// Window Tform_seq_error (single instance form_seq_error): a tightening
// failed; the operator chooses RETRY, SKIP or EXIT. Modal; the I/O box keys
// press its buttons too.
#include <QDialog>

class QLabel;
class QPushButton;

class Tform_seq_error : public QDialog {
    Q_OBJECT
public:
    explicit Tform_seq_error(QWidget *parent = nullptr);

    int result = 0; // 1 RETRY, 2 SKIP, 0 EXIT; kept from the last choice

    QLabel *Label1;
    QLabel *Label2;
    QPushButton *bt_retry;
    QPushButton *bt_skip;
    QPushButton *bt_exit;

    void bt_retryClick();
    void bt_skipClick();
    void bt_exitClick();
    void reject() override {}
};

extern Tform_seq_error *form_seq_error;
