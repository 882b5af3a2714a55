#pragma once
// Window Tform_seq_error (single instance form_seq_error), created at start-up and kept
// until the program ends.
#include <QDialog>

class Tform_seq_error : public QDialog {
    Q_OBJECT
public:
    explicit Tform_seq_error(QWidget *parent = nullptr);
};

extern Tform_seq_error *form_seq_error;
