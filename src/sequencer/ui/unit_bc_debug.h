#pragma once
// Window Tform_bc_debug (single instance form_bc_debug): how the last scan
// was cut into QR fields. Non-modal, created at start-up and kept until the
// program ends; every parse shows it again while the debug setting is on.
#include "sequencer/scan_fields.h"

#include <QDialog>

class QLabel;
class QTableWidget;
class QTextEdit;

class Tform_bc_debug : public QDialog {
    Q_OBJECT
public:
    explicit Tform_bc_debug(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;          // "Received String:"
    QTextEdit *RichEdit1 = nullptr;    // the scan, control characters marked
    QLabel *Label2 = nullptr;          // "Parsed Fields:"
    QTableWidget *sg_fields = nullptr; // 4 columns, header row and rows 1..20

    // Shows the window when hidden, then the scan and, for the fields in use,
    // raw field, mask and result.
    void show_parse(const QString &scan, const ParsedScan &parsed, const qr_config_t &cfg);

    QString cell(int col, int row) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void setCell(int col, int row, const QString &text);
};

extern Tform_bc_debug *form_bc_debug;
