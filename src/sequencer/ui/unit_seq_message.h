#pragma once
// Window Tform_seq_message (single instance form_seq_message), created at start-up and kept
// until the program ends.
#include <QDialog>

class Tform_seq_message : public QDialog {
    Q_OBJECT
public:
    explicit Tform_seq_message(QWidget *parent = nullptr);
};

extern Tform_seq_message *form_seq_message;
