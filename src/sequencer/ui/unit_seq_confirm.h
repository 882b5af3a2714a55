#pragma once
// Window Tform_seq_confirm (single instance form_seq_confirm), created at start-up and kept
// until the program ends.
#include <QDialog>

class Tform_seq_confirm : public QDialog {
    Q_OBJECT
public:
    explicit Tform_seq_confirm(QWidget *parent = nullptr);
};

extern Tform_seq_confirm *form_seq_confirm;
