#pragma once
// Window Tform_id_input (single instance form_id_input), created at start-up and kept
// until the program ends.
#include <QDialog>

class Tform_id_input : public QDialog {
    Q_OBJECT
public:
    explicit Tform_id_input(QWidget *parent = nullptr);
};

extern Tform_id_input *form_id_input;
