#pragma once
// Window Tform_confirm (single instance form_confirm): the shared Yes/No
// dialog. The caller fills Label1 and Label2, shows it modally and reads
// confirmation.
#include <QDialog>

class QLabel;
class QPushButton;

class Tform_confirm : public QDialog {
    Q_OBJECT
public:
    explicit Tform_confirm(QWidget *parent = nullptr);

    bool confirmation = false;
    QLabel *Label1;
    QLabel *Label2;
    QPushButton *btn_yes;
    QPushButton *btn_no;

    void btn_yesClick();
    void btn_noClick();
    // Any other way out (Escape) answers No, never an earlier Yes.
    void reject() override;
};

extern Tform_confirm *form_confirm;
