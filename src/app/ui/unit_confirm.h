#pragma once
// Window Tform_confirm (single instance form_confirm), created at start-up and kept
// until the program ends.
#include <QDialog>

class Tform_confirm : public QDialog {
    Q_OBJECT
public:
    explicit Tform_confirm(QWidget *parent = nullptr);
};

extern Tform_confirm *form_confirm;
