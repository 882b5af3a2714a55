#pragma once
// Window Tform_dio (single instance form_dio), created at start-up and kept
// until the program ends.
#include <QDialog>

class Tform_dio : public QDialog {
    Q_OBJECT
public:
    explicit Tform_dio(QWidget *parent = nullptr);
};

extern Tform_dio *form_dio;
