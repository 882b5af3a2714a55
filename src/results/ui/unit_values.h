#pragma once
// Window Tform_values (single instance form_values), created at start-up and kept
// until the program ends.
#include <QDialog>

#include <array>

class QLabel;

class Tform_values : public QDialog {
    Q_OBJECT
public:
    explicit Tform_values(QWidget *parent = nullptr);

    // Its copy of the result panel's value labels rlabel0..rlabel41, which
    // every status answer fills; null until the window builds them.
    std::array<QLabel *, 42> rlabel{};
};

extern Tform_values *form_values;
