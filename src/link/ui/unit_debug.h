#pragma once
// Window Tform_debug (single instance form_debug), created at start-up and kept
// until the program ends.
#include <QDialog>

class Tform_debug : public QDialog {
    Q_OBJECT
public:
    explicit Tform_debug(QWidget *parent = nullptr);
};

extern Tform_debug *form_debug;
