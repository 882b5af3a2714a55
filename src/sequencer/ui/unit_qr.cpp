/*
 * Builds the QR settings dialog that edits the shared qr_config: the QR type, delimiter and field
 * count, and for each row a length, a mask and a function. FormShow loads the config into the
 * controls when the program shows the dialog; updateComponents then shows only as many rows as the
 * field count says and enables lengths only for fixed fields and the delimiter only for delimited
 * ones. OK writes every row back and accepts; Cancel rejects without writing. Focus on the
 * delimiter or a mask edit shows its help text below the rows.
 */
#include "sequencer/ui/unit_qr.h"

#include "app/ui/radio_group.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

Tform_qr *form_qr = nullptr;

namespace {

// The function stored in the config is the index in this list, so the order of entries is the
// stored value.
const QStringList kFunctionCaptions = {
    QStringLiteral("None"),
    QStringLiteral("Program/Sequence"),
    QStringLiteral("Prg/Seq + Part-/Tool No."),
    QStringLiteral("Prg/Seq + Comment"),
    QStringLiteral("Part-/Tool No."),
    QStringLiteral("Part-/Tool Name"),
    QStringLiteral("Batch"),
    QStringLiteral("Comment"),
};

const QString kDelimiterHelp = QStringLiteral("\\x00 = Hexadecimal Special Character\n"
                                              "\\000 = Decimal Special Character\n"
                                              "\\\\   = Backslash");

const QString kMaskHelp =
    QStringLiteral("?  = Use single character\n"
                   "*  = Use multiple characters (only 1 * per mask)\n"
                   ".  = Ignore this character\n"
                   "{} = Add characters to the barcode\n"
                   "    (if * is used, only once in the beginning\n"
                   "     and once at the end)\n"
                   "\n"
                   "Any other character: Replace the character of the barcode with this character");

// Inclusive: numbers(1, 3) gives "1", "2", "3", so entry index i holds value i + 1, which is why
// loading subtracts 1 and saving adds 1.
QStringList numbers(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

QComboBox *dropDownList(QWidget *parent, const QString &name, const QStringList &items)
{
    auto *cb = new QComboBox(parent);
    cb->setObjectName(name);
    cb->addItems(items);
    return cb;
}

// An entry index of a list, or no entry when the value has none.
void chooseEntry(QComboBox *cb, int index)
{
    // A value without an entry leaves the list blank: a stored length of 0 gives index -1, no
    // entry.
    cb->setCurrentIndex(index >= 0 && index < cb->count() ? index : -1);
}

QLabel *columnHead(QWidget *parent, const QString &name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAutoFillBackground(true);
    // Column heads are yellow through a style sheet.
    l->setStyleSheet(QStringLiteral("background-color: #FFFF00;"));
    return l;
}

} // namespace

Tform_qr::Tform_qr(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_qr"));
    setWindowTitle(tr("QR-Code Settings"));
    // Fixed frame without title-bar buttons: left only through OK or Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto *lay = new QVBoxLayout(this);
    lay->setSizeConstraint(QLayout::SetFixedSize);

    auto *top = new QHBoxLayout;
    rg_qrtype = new RadioGroup(this);
    rg_qrtype->setObjectName(QStringLiteral("rg_qrtype"));
    rg_qrtype->setTitle(QStringLiteral("QR Type"));
    rg_qrtype->setItems({QStringLiteral("Fixed Field Length"), QStringLiteral("Delimited")});
    top->addWidget(rg_qrtype);
    auto *settings = new QGridLayout;
    Label1 = new QLabel(QStringLiteral("Delimiter Character:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ed_delimiter = new QLineEdit(this);
    ed_delimiter->setObjectName(QStringLiteral("ed_delimiter"));
    ed_delimiter->setToolTip(kDelimiterHelp);
    Label2 = new QLabel(QStringLiteral("Number of Fields:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    // One entry for each possible field count, 1 to rows.
    cb_number = dropDownList(this, QStringLiteral("cb_number"), numbers(1, rows));
    settings->addWidget(Label1, 0, 0);
    settings->addWidget(ed_delimiter, 0, 1);
    settings->addWidget(Label2, 1, 0);
    settings->addWidget(cb_number, 1, 1);
    top->addLayout(settings);
    lay->addLayout(top);

    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(1);
    buildRows(grid);
    lay->addLayout(grid);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Memo1->setFixedHeight(130);
    Memo1->hide();
    lay->addWidget(Memo1);

    auto *buttons = new QHBoxLayout;
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    lay->addLayout(buttons);

    // Changing the type or the field count re-applies what is shown and enabled.
    connect(rg_qrtype, &RadioGroup::itemClicked, this, [this] { updateComponents(); });
    connect(cb_number, &QComboBox::activated, this, [this] { updateComponents(); });
    connect(Button1, &QPushButton::clicked, this, &Tform_qr::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tform_qr::Button2Click);
    // Filtered for its focus events, which show and hide the help; each mask edit is filtered the
    // same way.
    ed_delimiter->installEventFilter(this);
}

void Tform_qr::buildRows(QGridLayout *grid)
{
    Label4 = columnHead(this, QStringLiteral("Label4"), QStringLiteral("Field No."));
    Label5 = columnHead(this, QStringLiteral("Label5"), QStringLiteral("Field Length"));
    Label6 = columnHead(this, QStringLiteral("Label6"), QStringLiteral("Filter Tag"));
    Label7 = columnHead(this, QStringLiteral("Label7"), QStringLiteral("Function:"));
    grid->addWidget(Label4, 0, 0);
    grid->addWidget(Label5, 0, 1);
    grid->addWidget(Label6, 0, 2);
    grid->addWidget(Label7, 0, 3);
    // Field lengths of 1 to 100 characters.
    const QStringList lengths = numbers(1, 100);
    // Rows are numbered from 1 so that grid row i, array index i and field i agree; grid row 0
    // holds the heads.
    for (int i = 1; i <= rows; ++i) {
        const QString n = QString::number(i);
        ed_number[i] = new QLineEdit(n, this);
        ed_number[i]->setObjectName(QStringLiteral("ed_number") + n);
        ed_number[i]->setEnabled(false); // row numbers, never edited
        ed_number[i]->setFixedWidth(40);
        cb_length[i] = dropDownList(this, QStringLiteral("cb_length") + n, lengths);
        ed_tag[i] = new QLineEdit(this);
        ed_tag[i]->setObjectName(QStringLiteral("ed_tag") + n);
        ed_tag[i]->setToolTip(kMaskHelp);
        ed_tag[i]->installEventFilter(this);
        cb_func[i] = dropDownList(this, QStringLiteral("cb_func") + n, kFunctionCaptions);
        grid->addWidget(ed_number[i], i, 0);
        grid->addWidget(cb_length[i], i, 1);
        grid->addWidget(ed_tag[i], i, 2);
        grid->addWidget(cb_func[i], i, 3);
    }
}

void Tform_qr::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show made by the program reloads the controls from the config.
    if (!event->spontaneous())
        FormShow();
}

void Tform_qr::FormShow()
{
    Memo1->hide();
    // Without a config the controls keep what they held; visibility is still brought up to date.
    if (qr_config) {
        const qr_config_t &cfg = *qr_config;
        rg_qrtype->setItemIndex(cfg.typ);
        ed_delimiter->setText(cfg.delimiter);
        // For example 5 fields choose entry index 4, which reads "5".
        chooseEntry(cb_number, cfg.fields - 1);
        for (int i = 1; i <= rows; ++i) {
            chooseEntry(cb_length[i], cfg.length[i] - 1);
            ed_tag[i]->setText(cfg.mask[i]);
            // Functions are stored as the entry index itself, with no shift.
            chooseEntry(cb_func[i], cfg.func[i]);
        }
    }
    updateComponents();
}

void Tform_qr::updateComponents()
{
    // With no type chosen both are false, so the delimiter and all lengths are disabled.
    const bool delimited = rg_qrtype->itemIndex() == 1;
    const bool fixed = rg_qrtype->itemIndex() == 0;
    Label1->setEnabled(delimited);
    ed_delimiter->setEnabled(delimited);
    // With no count chosen, -1 + 1 gives 0 and every row is hidden.
    const int shown = cb_number->currentIndex() + 1;
    for (int i = 1; i <= rows; ++i) {
        const bool visible = i <= shown;
        ed_number[i]->setVisible(visible);
        cb_length[i]->setVisible(visible);
        ed_tag[i]->setVisible(visible);
        cb_func[i]->setVisible(visible);
        // Lengths count only for fixed-length fields, so they are editable only then.
        cb_length[i]->setEnabled(fixed);
    }
}

void Tform_qr::Button1Click()
{
    // A list without a chosen entry stores its index -1 as it stands: 0 for
    // a length or the field count, -1 for a function.
    if (qr_config) {
        qr_config_t &cfg = *qr_config;
        cfg.typ = rg_qrtype->itemIndex();
        cfg.delimiter = ed_delimiter->text();
        cfg.fields = cb_number->currentIndex() + 1;
        // Rows beyond the field count are hidden, not cleared, and are written back with the rest.
        for (int i = 1; i <= rows; ++i) {
            cfg.length[i] = cb_length[i]->currentIndex() + 1;
            cfg.mask[i] = ed_tag[i]->text();
            cfg.func[i] = cb_func[i]->currentIndex();
        }
    }
    // Accepts even without a config, writing nothing.
    accept();
}

void Tform_qr::Button2Click()
{
    // Closes without touching the config.
    reject();
}

bool Tform_qr::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the delimiter or a mask edit shows its help; leaving hides it.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
            if (event->type() == QEvent::FocusIn) {
                // Every mask edit has the same help, so the first row's tooltip stands for all of
                // them.
                Memo1->setPlainText(edit == ed_delimiter ? ed_delimiter->toolTip() : ed_tag[1]->toolTip());
                Memo1->show();
            } else {
                Memo1->hide();
            }
        }
    }
    // Focus events are passed on, not consumed, so the edits still get focus as usual.
    return QDialog::eventFilter(watched, event);
}
