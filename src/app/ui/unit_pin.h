#pragma once
// Window Tform_pin (single instance form_pin), created at start-up and kept
// until the program ends.
#include <QDialog>

class Tform_pin : public QDialog {
    Q_OBJECT
public:
    explicit Tform_pin(QWidget *parent = nullptr);
};

extern Tform_pin *form_pin;
