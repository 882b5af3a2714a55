#pragma once
// Window Tform_settings (single instance form_settings), created at start-up and kept
// until the program ends.
#include <QDialog>

class Tform_settings : public QDialog {
    Q_OBJECT
public:
    explicit Tform_settings(QWidget *parent = nullptr);
};

extern Tform_settings *form_settings;
