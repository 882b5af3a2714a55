#pragma once
// Window Tform_export (single instance form_export), created at start-up and kept
// until the program ends.
#include <QDialog>

class QComboBox;

class Tform_export : public QDialog {
    Q_OBJECT
public:
    explicit Tform_export(QWidget *parent = nullptr);

    // The template list the settings file keeps; null until the window builds it.
    QComboBox *xComboBoxTemplate = nullptr;
};

extern Tform_export *form_export;
