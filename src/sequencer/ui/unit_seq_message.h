#pragma once
// Window Tform_seq_message (single instance form_seq_message): tells the
// operator which bit to take during the bit check. Non-modal.
#include <QDialog>

class QLabel;

class Tform_seq_message : public QDialog {
    Q_OBJECT
public:
    explicit Tform_seq_message(QWidget *parent = nullptr);

    QLabel *label1;
    QLabel *label2;

    void reject() override {}
};

extern Tform_seq_message *form_seq_message;
