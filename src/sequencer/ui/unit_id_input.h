#pragma once
// Window Tform_id_input (single instance form_id_input): asks for one
// identifier of the workpiece. Shown non-modally; the sequencer polls it.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class Tform_id_input : public QDialog {
    Q_OBJECT
public:
    explicit Tform_id_input(QWidget *parent = nullptr);

    QString id;

    QLabel *Label1;
    QLineEdit *Edit1;
    QPushButton *Button1;

    // Shows the dialog for the identifier `name` with an empty field that
    // has the focus.
    void showFor(const QString &name);
    void Button1Click();
    void reject() override {}
};

extern Tform_id_input *form_id_input;
