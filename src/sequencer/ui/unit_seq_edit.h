#pragma once
// Window Tform_seq_edit (single instance form_seq_edit), created at start-up and kept
// until the program ends.
#include <QDialog>

class Tform_seq_edit : public QDialog {
    Q_OBJECT
public:
    explicit Tform_seq_edit(QWidget *parent = nullptr);
};

extern Tform_seq_edit *form_seq_edit;
