#pragma once
// Window Tform_file_select (single instance form_file_select), created at start-up and kept
// until the program ends.
#include <QDialog>

class Tform_file_select : public QDialog {
    Q_OBJECT
public:
    explicit Tform_file_select(QWidget *parent = nullptr);
};

extern Tform_file_select *form_file_select;
