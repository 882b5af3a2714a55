#pragma once
// Window Tform_qs (single instance form_qs), created at start-up and kept
// until the program ends.
#include <QDialog>

class Tform_qs : public QDialog {
    Q_OBJECT
public:
    explicit Tform_qs(QWidget *parent = nullptr);
};

extern Tform_qs *form_qs;
