#pragma once
// Window Tform_about (single instance form_about): title, vendor lines and
// logo. OK with Shift + Ctrl held first writes the difference language file.
#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

class Tform_about : public QDialog {
    Q_OBJECT
public:
    explicit Tform_about(QWidget *parent = nullptr);

    QLabel *xLabel1; // title line
    // xLabel2 .. xLabel8 as xLabel[2] .. xLabel[8]; 0 and 1 are unused.
    std::array<QLabel *, 9> xLabel{};
    QLabel *Image1;
    QPushButton *Button1;

    void FormShow();
    void Button1Click();

protected:
    void showEvent(QShowEvent *e) override;
};

extern Tform_about *form_about;
