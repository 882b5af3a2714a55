#pragma once
// Window Tform_error (single instance form_error), created at start-up and kept
// until the program ends.
#include <QDialog>

class Tform_error : public QDialog {
    Q_OBJECT
public:
    explicit Tform_error(QWidget *parent = nullptr);
};

extern Tform_error *form_error;
