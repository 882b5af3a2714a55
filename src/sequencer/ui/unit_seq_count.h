#pragma once
// Window TForm_seq_count (single instance Form_seq_count): asks for the
// production quantity. Shown non-modally; the sequencer polls it.
#include <QDialog>

class MessageTable;
class QLabel;
class QLineEdit;
class QPushButton;

class TForm_seq_count : public QDialog {
    Q_OBJECT
public:
    explicit TForm_seq_count(QWidget *parent = nullptr);

    bool OK_result = false;
    int number = 0;
    // Texts of the invalid-number message; the English one without it.
    const MessageTable *messages = nullptr;

    QLabel *Label1;
    QLineEdit *Edit1;
    QPushButton *bt_ok;
    QPushButton *bt_cancel;

    // Shows the dialog with an empty field that has the focus.
    void showEmpty();
    void bt_okClick();
    // OK's work without its box: the number taken and the window closed;
    // false for a text that is no number, and the window stays.
    bool take_number();
    QString invalid_number_text() const;
    void bt_cancelClick();
    // Only the buttons end it.
    void reject() override {}
};

extern TForm_seq_count *Form_seq_count;
