#pragma once
// Window Tform_progress (single instance form_progress), created at start-up and kept
// until the program ends.
#include <QDialog>

class Tform_progress : public QDialog {
    Q_OBJECT
public:
    explicit Tform_progress(QWidget *parent = nullptr);
};

extern Tform_progress *form_progress;
