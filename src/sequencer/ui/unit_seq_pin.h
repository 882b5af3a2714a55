#pragma once
// Window Tform_seq_pin (single instance form_seq_pin), created at start-up and kept
// until the program ends.
#include <QDialog>

class Tform_seq_pin : public QDialog {
    Q_OBJECT
public:
    explicit Tform_seq_pin(QWidget *parent = nullptr);
};

extern Tform_seq_pin *form_seq_pin;
