#pragma once
// Window Tform_values (single instance form_values), created at start-up and kept
// until the program ends.
#include <QDialog>

class Tform_values : public QDialog {
    Q_OBJECT
public:
    explicit Tform_values(QWidget *parent = nullptr);
};

extern Tform_values *form_values;
