// The QR layout dialog and the scan debug window as the user sees them.
#include "app/ui/radio_group.h"
#include "sequencer/scan_fields.h"
#include "sequencer/ui/unit_bc_debug.h"
#include "sequencer/ui/unit_qr.h"
#include "support/qr_layouts.h"
#include "support/wait.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The layout is fixed-length (type 0) with three fields and the delimiter text \x1D. Each row i
// gets length i + 1, mask m<i> and function i % 8, so row 2 shows length 3 and row 20 holds 21.
qr_config_t fixedLayout()
{
    qr_config_t cfg = qr_layout(0, QStringLiteral("\\x1D"), 3);
    for (int i = 1; i <= qr_config_t::max_fields; ++i) {
        cfg.length[i] = i + 1;
        cfg.mask[i] = QStringLiteral("m%1").arg(i);
        cfg.func[i] = i % 8;
    }
    return cfg;
}

// Runs the dialog modally and lets act press its buttons.
void runDialog(Tform_qr &dlg, const std::function<void()> &act)
{
    // A zero-time single shot runs act once exec's event loop is running with the dialog shown,
    // and exec returns when act clicks a button.
    QTimer::singleShot(0, &dlg, act);
    dlg.exec();
}

} // namespace

TEST(QrDialog, ShowsTheLayoutAndStoresEveryRowOnOk)
{
    qr_config_t cfg = fixedLayout();
    Tform_qr dlg;
    dlg.qr_config = &cfg;
    runDialog(dlg, [&] {
        // The fixed-length type disables the delimiter. Three fields show rows 1 to 3 and hide row
        // 4, and the help box stays hidden without focus on a field.
        EXPECT_EQ(dlg.rg_qrtype->itemIndex(), 0);
        EXPECT_EQ(dlg.ed_delimiter->text(), "\\x1D");
        EXPECT_FALSE(dlg.ed_delimiter->isEnabled());
        EXPECT_EQ(dlg.cb_number->currentText(), "3");
        EXPECT_EQ(dlg.cb_length[2]->currentText(), "3");
        EXPECT_EQ(dlg.cb_func[3]->currentText(), "Prg/Seq + Comment");
        EXPECT_TRUE(dlg.cb_length[3]->isVisible());
        EXPECT_TRUE(dlg.cb_length[3]->isEnabled());
        EXPECT_FALSE(dlg.ed_tag[4]->isVisible());
        EXPECT_FALSE(dlg.Memo1->isVisible());

        // Delimited: the delimiter opens, the lengths close.
        dlg.rg_qrtype->setItemIndex(1);
        // updateComponents is called by hand after setItemIndex, so the test does not rely on the
        // radio group signalling the change.
        dlg.updateComponents();
        EXPECT_TRUE(dlg.ed_delimiter->isEnabled());
        EXPECT_FALSE(dlg.cb_length[1]->isEnabled());
        dlg.ed_delimiter->setText(";");
        // Count index 1 means two fields, as cfg.fields shows after OK.
        dlg.cb_number->setCurrentIndex(1);
        dlg.ed_tag[20]->setText("hidden row"); // hidden rows are stored too
        dlg.cb_func[1]->setCurrentIndex(7);
        // Button1 writes every row into the layout, including hidden row 20.
        dlg.Button1->click();
    });
    EXPECT_EQ(cfg.typ, 1);
    EXPECT_EQ(cfg.delimiter, ";");
    EXPECT_EQ(cfg.fields, 2);
    EXPECT_EQ(cfg.func[1], 7);
    EXPECT_EQ(cfg.mask[20], "hidden row");
    // Row 20's length keeps the fixed layout's value of 21.
    EXPECT_EQ(cfg.length[20], 21);
    EXPECT_EQ(cfg.mask[2], "m2");
}

TEST(QrDialog, CancelKeepsTheLayoutAndOutOfRangeValuesStoreNoEntry)
{
    qr_config_t cfg = fixedLayout();
    cfg.length[1] = 0; // no entry "0"
    cfg.func[2] = 9;   // no such function
    cfg.fields = 25;   // no such count: every row hidden
    const qr_config_t before = cfg;
    Tform_qr dlg;
    dlg.qr_config = &cfg;
    runDialog(dlg, [&] {
        // Values that match no combo entry leave the box unselected, at index -1.
        EXPECT_EQ(dlg.cb_length[1]->currentIndex(), -1);
        EXPECT_EQ(dlg.cb_func[2]->currentIndex(), -1);
        EXPECT_FALSE(dlg.ed_tag[1]->isVisible());
        dlg.ed_tag[1]->setText("changed");
        // Button2 leaves the layout untouched, even the edited tag.
        dlg.Button2->click();
    });
    EXPECT_EQ(cfg.mask[1], before.mask[1]);
    EXPECT_EQ(cfg.fields, 25);

    // OK with unselected boxes stores -1 for the function and 0 for the count, while the length 0
    // comes back as 0.
    runDialog(dlg, [&] { dlg.Button1->click(); });
    EXPECT_EQ(cfg.length[1], 0);
    EXPECT_EQ(cfg.func[2], -1);
    EXPECT_EQ(cfg.fields, 0);
}

TEST(QrDialog, HelpFollowsTheFocus)
{
    qr_config_t cfg = fixedLayout();
    cfg.typ = 1;
    Tform_qr dlg;
    dlg.qr_config = &cfg;
    runDialog(dlg, [&] {
        // The window is activated first so that setFocus acts while the dialog is the active
        // window. waitFor then polls until the focus change reaches the help box.
        dlg.activateWindow();
        dlg.ed_tag[2]->setFocus();
        EXPECT_TRUE(waitFor([&] { return dlg.Memo1->isVisible(); }));
        EXPECT_TRUE(dlg.Memo1->toPlainText().startsWith("?  = Use single character\n"));
        dlg.ed_delimiter->setFocus();
        EXPECT_TRUE(waitFor([&] { return dlg.Memo1->toPlainText().startsWith("\\x00 = Hexadecimal"); }));
        dlg.cb_number->setFocus();
        EXPECT_TRUE(waitFor([&] { return !dlg.Memo1->isVisible(); }));
        dlg.Button2->click();
    });
}

TEST(BarcodeDebug, ShowsHowTheScanWasCut)
{
    // The layout is delimited with two fields, and the delimiter text \x1D splits the scan at
    // character 0x1D.
    qr_config_t cfg = fixedLayout();
    cfg.typ = 1;
    cfg.fields = 2;
    cfg.mask[1] = QStringLiteral("*");
    cfg.mask[2] = QStringLiteral("{P-}*");
    Tform_bc_debug win;
    const QString scan =
        QStringLiteral("AB") + QChar(0x1D) + QStringLiteral("<CD>") + QChar(0x1D) + QStringLiteral("EF");
    win.show_parse(scan, parse_barcode(scan, cfg), cfg);
    EXPECT_TRUE(win.isVisible());
    // Control characters are shown as \x1D text, and part of the scan is bold. Qt may write bold
    // as weight 700 or 600, so either is accepted.
    EXPECT_EQ(win.RichEdit1->toPlainText(), "AB\\x1D<CD>\\x1DEF");
    EXPECT_TRUE(win.RichEdit1->toHtml().contains("font-weight:700") ||
                win.RichEdit1->toHtml().contains("font-weight:600"));
    // cell takes column then row. Row 0 holds headings, column 0 the row number, column 1 the cut
    // text, column 2 the mask and column 3 the result, where {P-}* puts P- before the field.
    EXPECT_EQ(win.cell(1, 0), "Scanned String");
    EXPECT_EQ(win.cell(0, 20), "20");
    EXPECT_EQ(win.cell(1, 1), "AB");
    EXPECT_EQ(win.cell(2, 2), "{P-}*");
    EXPECT_EQ(win.cell(3, 2), "P-<CD>");
    EXPECT_EQ(win.cell(1, 3), ""); // field 3 is cut but not in use

    // The next scan replaces every row.
    cfg.fields = 1;
    // After cutting to one field and showing a new scan, row 2's result is empty.
    win.show_parse("X", parse_barcode("X", cfg), cfg);
    EXPECT_EQ(win.cell(1, 1), "X");
    EXPECT_EQ(win.cell(3, 2), "");
}
