#pragma once
// Window Tform_qr (single instance form_qr): the QR field layout, shown
// modally from the settings dialog. OK writes every row (hidden ones too)
// into the layout it edits, without checking any value; Cancel leaves it.
// Created at start-up and kept until the program ends.
#include "sequencer/qr_config.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class RadioGroup;

class Tform_qr : public QDialog {
    Q_OBJECT
public:
    explicit Tform_qr(QWidget *parent = nullptr);

    // The layout the dialog edits: the main window's, set at start-up.
    qr_config_t *qr_config = nullptr;

    static constexpr int rows = qr_config_t::max_fields;
    RadioGroup *rg_qrtype = nullptr;
    QLabel *Label1 = nullptr; // "Delimiter Character:"
    QLineEdit *ed_delimiter = nullptr;
    QLabel *Label2 = nullptr; // "Number of Fields:"
    QComboBox *cb_number = nullptr;
    QLabel *Label4 = nullptr, *Label5 = nullptr, *Label6 = nullptr, *Label7 = nullptr; // column heads
    // Row i of the layout is element i (element 0 unused).
    std::array<QLineEdit *, rows + 1> ed_number{};
    std::array<QComboBox *, rows + 1> cb_length{};
    std::array<QLineEdit *, rows + 1> ed_tag{};
    std::array<QComboBox *, rows + 1> cb_func{};
    QPlainTextEdit *Memo1 = nullptr; // help of the edit that has the focus
    QPushButton *Button1 = nullptr;  // "OK"
    QPushButton *Button2 = nullptr;  // "Cancel"

    void updateComponents();
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void buildRows(class QGridLayout *grid);
};

extern Tform_qr *form_qr;
