#pragma once
// Window Tform_about (single instance form_about), created at start-up and kept
// until the program ends.
#include <QDialog>

class Tform_about : public QDialog {
    Q_OBJECT
public:
    explicit Tform_about(QWidget *parent = nullptr);
};

extern Tform_about *form_about;
