#pragma once
// Window Tform_cursor (single instance form_cursor), created at start-up and kept
// until the program ends.
#include <QDialog>

class Tform_cursor : public QDialog {
    Q_OBJECT
public:
    explicit Tform_cursor(QWidget *parent = nullptr);
};

extern Tform_cursor *form_cursor;
