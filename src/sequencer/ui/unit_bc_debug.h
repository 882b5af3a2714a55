#pragma once
// Window Tform_bc_debug (single instance form_bc_debug), created at start-up and kept
// until the program ends.
#include <QDialog>

class Tform_bc_debug : public QDialog {
    Q_OBJECT
public:
    explicit Tform_bc_debug(QWidget *parent = nullptr);
};

extern Tform_bc_debug *form_bc_debug;
