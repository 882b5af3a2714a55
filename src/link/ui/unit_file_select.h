#pragma once
// Window Tform_file_select (single instance form_file_select), created at
// start-up and kept until the program ends: the options of a parameter-file
// load. OK loads with the option chosen; Cancel, Escape and a close call
// the load off, since loading writes the controller's programs for good.
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class RadioGroup;

class Tform_file_select : public QDialog {
    Q_OBJECT
public:
    explicit Tform_file_select(QWidget *parent = nullptr);

    RadioGroup *rg_option = nullptr;
    QLabel *Label1 = nullptr;
    QComboBox *ComboBox1 = nullptr; // the file's programs
    QLabel *Label2 = nullptr;
    QComboBox *ComboBox2 = nullptr; // the controller's programs
    QPushButton *Button1 = nullptr; // OK
    QPushButton *Button2 = nullptr; // Cancel

    // The combo boxes and their labels are usable exactly when an option
    // other than the first is chosen.
    void rg_optionClick();
    void Button1Click();

protected:
    void showEvent(QShowEvent *e) override;
};

extern Tform_file_select *form_file_select;
