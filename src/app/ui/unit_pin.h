#pragma once
// Window Tform_pin (single instance form_pin): the PIN dialog of Extras >
// "Extended view". Its edit keeps the last entry (masked); OK keeps the
// text as the password and recomputes the access level.
#include <QDialog>

class PasswordAccess;
class QLabel;
class QLineEdit;
class QPushButton;

class Tform_pin : public QDialog {
    Q_OBJECT
public:
    explicit Tform_pin(QWidget *parent = nullptr);

    // Set once by the program's wiring.
    void setAccess(PasswordAccess *access) { m_access = access; }

    QLabel *Label1;
    QLineEdit *Edit1;
    QPushButton *Button1; // OK
    QPushButton *Button2; // Cancel

    void FormShow();
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent *e) override;
    void reject() override; // Cancel and Escape

private:
    PasswordAccess *m_access = nullptr;
};

extern Tform_pin *form_pin;
