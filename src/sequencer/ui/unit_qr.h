#pragma once
// Window Tform_qr (single instance form_qr), created at start-up and kept
// until the program ends.
#include <QDialog>

class Tform_qr : public QDialog {
    Q_OBJECT
public:
    explicit Tform_qr(QWidget *parent = nullptr);
};

extern Tform_qr *form_qr;
