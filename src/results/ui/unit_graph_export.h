#pragma once
// Window TForm_graph_export (single instance form_graph_export), created at start-up and kept
// until the program ends.
#include <QDialog>

class TForm_graph_export : public QDialog {
    Q_OBJECT
public:
    explicit TForm_graph_export(QWidget *parent = nullptr);
};

extern TForm_graph_export *form_graph_export;
