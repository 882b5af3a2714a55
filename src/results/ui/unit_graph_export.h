#pragma once
// Window TForm_graph_export (single instance form_graph_export), created at start-up and kept
// until the program ends.
#include <QDialog>

class QComboBox;

class TForm_graph_export : public QDialog {
    Q_OBJECT
public:
    explicit TForm_graph_export(QWidget *parent = nullptr);

    // The template list the settings file keeps; null until the window builds it.
    QComboBox *xComboBoxTemplate = nullptr;
};

extern TForm_graph_export *form_graph_export;
