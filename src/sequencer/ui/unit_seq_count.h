#pragma once
// Window TForm_seq_count (single instance Form_seq_count), created at start-up and kept
// until the program ends.
#include <QDialog>

class TForm_seq_count : public QDialog {
    Q_OBJECT
public:
    explicit TForm_seq_count(QWidget *parent = nullptr);
};

extern TForm_seq_count *Form_seq_count;
