/*
 * Builds the sequence editor's fixed widgets and runs its open-and-close cycle. The constructor
 * lays out the general page, the template page and the tool bar, then loads a default sequence.
 * The step pages are built only by CreateComponents, which resets the general controls, reads the
 * host's sequence file and fills the pages. open_editor shows the dialog modally when that
 * succeeds, and otherwise frees the pages at once. File dialogs are made on first use through
 * member pointers and then reused. Every host query goes through m_host, which falls back to
 * NoHost when no host is given.
 */
#include "sequencer/ui/unit_seq_edit.h"

#include "app/ui/unit_confirm.h"
#include "platform/paths.h"
#include "sequencer/seq_edit_host.h"
#include "sequencer/seq_edit_lists.h"
#include "sequencer/sequence_file.h"
#include "sequencer/ui/colour_picker.h"
#include "sequencer/ui/rich_text_bar.h"
#include "sequencer/ui/step_image.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

Tform_seq_edit *form_seq_edit = nullptr;

namespace {

// Until the wiring gives the editor its host: no texts, no file, the
// sixteen programs of an unconnected controller, the arm at rest.
class NoHost : public SeqEditHost {
public:
    // Every text is empty, so message() and the labels filled from it stay blank until a host is
    // set.
    QString message(int) const override { return {}; }
    QString sequencer_path() const override { return {}; }
    QString sequencer_filename() const override { return {}; }
    void take_sequence_file(const QString &) override {}
    int num_of_programs() const override { return 16; }
    QString program_name(int) const override { return {}; }
    int arm_x() const override { return 0; }
    int arm_y() const override { return 0; }
    bool arm_lefty() const override { return false; }
};

// One instance for the whole program. The constructor and setHost(nullptr) both point m_host here,
// so m_host is never null.
NoHost no_host;

// Sets the Qt object name and returns the same pointer, typed as W, so creation, naming and
// assignment fit in one expression.
template <typename W> W *named(W *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    return named(new QLabel(text, parent), name);
}

QComboBox *combo(QWidget *parent, const char *name, const QStringList &items = {})
{
    auto *c = named(new QComboBox(parent), name);
    c->addItems(items);
    return c;
}

QFileDialog *fileDialog(QWidget *parent, const char *name, const QString &filter,
                        QFileDialog::AcceptMode mode)
{
    auto *d = named(new QFileDialog(parent), name);
    d->setNameFilter(filter);
    d->setAcceptMode(mode);
    // A save dialog may name a file that does not exist yet; an open dialog accepts only an
    // existing file.
    d->setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    return d;
}

} // namespace

Tform_seq_edit::Tform_seq_edit(QWidget *parent) : QDialog(parent), m_host(&no_host)
{
    setObjectName(QStringLiteral("form_seq_edit"));
    setWindowTitle(tr("Sequencer Edit"));
    // A fixed frame without title-bar buttons: "Exit" is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *lay = new QVBoxLayout(this);
    pc_sequencer = named(new QTabWidget(this), "pc_sequencer");
    pc_sequencer->setUsesScrollButtons(true);
    lay->addWidget(pc_sequencer);
    build_general_page();
    build_template_page();
    build_tool_bar();
    // Set after all pages and the tool bar are added, so the dialog takes the size its contents
    // ask for and cannot be resized.
    lay->setSizeConstraint(QLayout::SetFixedSize);

    // Connected only after the pages exist, because adding the first tab already emits
    // currentChanged and would run the handler during construction.
    connect(pc_sequencer, &QTabWidget::currentChanged, this, &Tform_seq_edit::pc_sequencerChange);
    // The sequence and its pictures start as a new sequence.
    load_default_sequence();
}

Tform_seq_edit::~Tform_seq_edit()
{
    free_step_pages();
}

void Tform_seq_edit::setHost(SeqEditHost *host)
{
    // A null host falls back to no_host, so every later call through m_host has an object to call.
    m_host = host ? host : &no_host;
}

QString Tform_seq_edit::message(int index) const
{
    return m_host->message(index);
}

void Tform_seq_edit::build_general_page()
{
    ts_general = named(new QWidget, "ts_general");
    pc_sequencer->addTab(ts_general, tr("General"));
    // Two columns, the product and its identifiers on the left, the checks
    // and the run on the right, so that the editor with all ten identifiers
    // stays lower than a 768-pixel screen less a title bar and a panel.
    auto *columns = new QHBoxLayout(ts_general);
    auto *grid = new QGridLayout;
    auto *side = new QGridLayout;
    columns->addLayout(grid, 3);
    columns->addSpacing(12);
    columns->addLayout(side, 2);
    int row = 0;
    // Each row of the left grid puts its label in column 0. The widget spans columns 1 to 3, or
    // only column 1 when an extra widget takes columns 2 and 3. row advances after each call, so
    // rows appear in the order of the calls.
    auto addRow = [&](QLabel *l, QWidget *w, QWidget *extra = nullptr) {
        if (l)
            grid->addWidget(l, row, 0);
        grid->addWidget(w, row, 1, 1, extra ? 1 : 3);
        if (extra)
            grid->addWidget(extra, row, 2, 1, 2);
        ++row;
    };

    xed_product_name = named(new QLineEdit, "xed_product_name");
    addRow(label(ts_general, "xlb_product_name", tr("Product Name:")), xed_product_name);
    xed_product_number = named(new QLineEdit, "xed_product_number");
    addRow(label(ts_general, "xlb_product_number", tr("Product Number:")), xed_product_number);
    xcb_steps = combo(ts_general, "xcb_steps");
    addRow(label(ts_general, "xlb_steps", tr("Number of Steps:")), xcb_steps);

    xcb_loadParameterFile = named(new QCheckBox(tr("Load Parameter File")), "xcb_loadParameterFile");
    xlb_parameterfile = label(ts_general, "xlb_parameterfile", QString());
    bt_selectparameterfile = named(new QPushButton(QStringLiteral("...")), "bt_selectparameterfile");
    addRow(nullptr, xcb_loadParameterFile, xlb_parameterfile);
    // addRow has already advanced row, so row - 1 is the parameter-file row. Column 4 lies to the
    // right of the label spanning columns 2 and 3.
    grid->addWidget(bt_selectparameterfile, row - 1, 4);

    xcb_scans = combo(ts_general, "xcb_scans");
    addRow(label(ts_general, "xlb_scans", tr("Number of Scans/Part:")), xcb_scans);
    // These column heads line up with the scan rows below: identifier in column 1, per-workpiece
    // box in column 2, QR field in column 3.
    grid->addWidget(label(ts_general, "xlb_scan_identifiers", tr("Scan Identifiers")), row, 1);
    grid->addWidget(label(ts_general, "xlb_scan_per_workpiece", tr("Scan per Workpiece")), row, 2);
    grid->addWidget(label(ts_general, "xlb_qr_field", tr("QR Field")), row, 3);
    ++row;
    // Indices 1 to max_scans fill arrays of size max_scans + 1, so element 0 stays null. Object
    // names end in the scan number; scan 3, for example, gets xed_scan3 and xcb_qr3.
    for (int i = 1; i <= seq_type::max_scans; ++i) {
        const QString n = QString::number(i);
        xlb_scan[i] = new QLabel(tr("Scan %1:").arg(i));
        xlb_scan[i]->setObjectName(QStringLiteral("xlb_scan") + n);
        xed_scan[i] = new QLineEdit;
        xed_scan[i]->setObjectName(QStringLiteral("xed_scan") + n);
        xcb_scan[i] = new QCheckBox;
        xcb_scan[i]->setObjectName(QStringLiteral("xcb_scan") + n);
        xcb_qr[i] = new QComboBox;
        xcb_qr[i]->setObjectName(QStringLiteral("xcb_qr") + n);
        xcb_qr[i]->addItems(qr_function_items());
        grid->addWidget(xlb_scan[i], row, 0);
        grid->addWidget(xed_scan[i], row, 1);
        grid->addWidget(xcb_scan[i], row, 2);
        grid->addWidget(xcb_qr[i], row, 3);
        ++row;
    }
    // A stretching row below the last scan keeps the rows packed at the top of the column.
    grid->setRowStretch(row, 1);

    row = 0;
    // Same scheme for the right column, but narrower: the widget spans columns 1 and 2, or only
    // column 1 when an extra widget sits in column 2.
    auto addSide = [&](QLabel *l, QWidget *w, QWidget *extra = nullptr) {
        if (l)
            side->addWidget(l, row, 0);
        side->addWidget(w, row, 1, 1, extra ? 1 : 2);
        if (extra)
            side->addWidget(extra, row, 2);
        ++row;
    };
    cb_circle_color = named(new ColourPicker, "cb_circle_color");
    Label5 = label(ts_general, "Label5", tr("Circle Color:"));
    cb_individual_colors = named(new QCheckBox(tr("Individual Colors")), "cb_individual_colors");
    addSide(Label5, cb_circle_color, cb_individual_colors);

    xcb_check_log = named(new QCheckBox(tr("Check for existing Logfile on Scan No. 1")), "xcb_check_log");
    addSide(nullptr, xcb_check_log);
    xlb_check_log_path = label(ts_general, "xlb_check_log_path", QString());
    bt_check_log_path = named(new QPushButton(QStringLiteral("...")), "bt_check_log_path");
    bt_check_log_path->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    addSide(label(ts_general, "xlb_check_log_path_caption", tr("Log File Path:")), xlb_check_log_path,
            bt_check_log_path);
    xcb_check_log_time = combo(ts_general, "xcb_check_log_time");
    Label8 = label(ts_general, "Label8", tr("Max. Age (min):"));
    addSide(Label8, xcb_check_log_time);

    xcb_quantity = combo(ts_general, "xcb_quantity", quantity_items());
    addSide(label(ts_general, "xlb_quantity", tr("Quantity:")), xcb_quantity);
    xcb_supervisorunlock = named(new QCheckBox(tr("Unlock with PIN on Error")), "xcb_supervisorunlock");
    addSide(nullptr, xcb_supervisorunlock);
    xed_unlockpin = named(new QLineEdit, "xed_unlockpin");
    // The PIN is a secret: typed and shown masked (the file keeps it).
    xed_unlockpin->setEchoMode(QLineEdit::Password);
    addSide(label(ts_general, "xlb_unlockpin", tr("Unlock Pin:")), xed_unlockpin);
    side->setRowStretch(row, 1);
    side->setColumnStretch(1, 1);

    // Three lists share one handler, so choosing a check-log age or a quantity also runs
    // xcb_stepsChange. activated fires only on a user's choice, not on setCurrentIndex.
    connect(xcb_steps, &QComboBox::activated, this, &Tform_seq_edit::xcb_stepsChange);
    connect(xcb_check_log_time, &QComboBox::activated, this, &Tform_seq_edit::xcb_stepsChange);
    connect(xcb_quantity, &QComboBox::activated, this, &Tform_seq_edit::xcb_stepsChange);
    connect(xcb_scans, &QComboBox::activated, this, &Tform_seq_edit::xcb_scansChange);
    connect(cb_individual_colors, &QCheckBox::clicked, this, &Tform_seq_edit::cb_individual_colorsClick);
    connect(bt_selectparameterfile, &QPushButton::clicked, this,
            &Tform_seq_edit::bt_selectparameterfileClick);
    connect(bt_check_log_path, &QPushButton::clicked, this, &Tform_seq_edit::bt_check_log_pathClick);
}

void Tform_seq_edit::build_tool_bar()
{
    auto *bar = new QHBoxLayout;
    // b is a reference to the member pointer, so the lambda both creates the button and stores it
    // in that member. The tooltip repeats the text.
    auto button = [&](QPushButton *&b, const char *name, const QString &text) {
        b = named(new QPushButton(text, this), name);
        b->setToolTip(text);
        bar->addWidget(b);
    };
    button(BtnSave, "BtnSave", tr("Save"));
    button(BtnOpen, "BtnOpen", tr("Load"));
    button(BitBtn2, "BitBtn2", tr("Clear Sequencer"));
    button(BtInsertStep, "BtInsertStep", tr("Insert Step Before"));
    button(BtDeleteStep, "BtDeleteStep", tr("Delete Step"));
    bar->addStretch();
    button(BitBtn1, "BitBtn1", tr("Exit"));
    // The constructor installed a QVBoxLayout, so the cast holds. Built last, the bar sits below
    // the tab widget.
    static_cast<QVBoxLayout *>(layout())->addLayout(bar);

    connect(BtnSave, &QPushButton::clicked, this, &Tform_seq_edit::BtnSaveClick);
    connect(BtnOpen, &QPushButton::clicked, this, &Tform_seq_edit::BtnOpenClick);
    connect(BitBtn1, &QPushButton::clicked, this, &Tform_seq_edit::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tform_seq_edit::BitBtn2Click);
    connect(BtInsertStep, &QPushButton::clicked, this, &Tform_seq_edit::BtInsertStepClick);
    connect(BtDeleteStep, &QPushButton::clicked, this, &Tform_seq_edit::BtDeleteStepClick);
}

// A file dialog watches its folder from the moment it exists (a thread and
// a file system watcher each), so each is made when first used.
QFileDialog *Tform_seq_edit::file_dialog(QFileDialog *Tform_seq_edit::*slot)
{
    // A dialog already made for this slot is returned as it is. Otherwise the slot is looked up in
    // specs, built and stored, so later calls reuse the same dialog. A slot missing from specs
    // leaves the member null, and null is returned.
    if (this->*slot)
        return this->*slot;
    struct spec {
        QFileDialog *Tform_seq_edit::*slot;
        const char *name;
        const char *filter;
        QFileDialog::AcceptMode mode;
    };
    static const spec specs[] = {
        {&Tform_seq_edit::OpenDialogSequence, "OpenDialogSequence", "Sequencer File (*.sps)",
         QFileDialog::AcceptOpen},
        {&Tform_seq_edit::SaveDialogSequence, "SaveDialogSequence", "Sequencer File (*.sps)",
         QFileDialog::AcceptSave},
        {&Tform_seq_edit::opendialog_parameterfile, "opendialog_parameterfile", "Parameter File (*.sdp)",
         QFileDialog::AcceptOpen},
        {&Tform_seq_edit::opendialog_picture, "opendialog_picture", "Image files (*.png *.bmp *.jpg)",
         QFileDialog::AcceptOpen},
        {&Tform_seq_edit::OpenDialog_rtf, "OpenDialog_rtf", "Richt Text File (*.rtf)",
         QFileDialog::AcceptOpen},
    };
    for (const spec &s : specs) {
        if (s.slot != slot)
            continue;
        QFileDialog *d = fileDialog(this, s.name, QString::fromLatin1(s.filter), s.mode);
        // Only the two sequence dialogs add .sps to a typed name that has no suffix.
        if (slot == &Tform_seq_edit::OpenDialogSequence || slot == &Tform_seq_edit::SaveDialogSequence)
            d->setDefaultSuffix(QStringLiteral("sps"));
        this->*slot = d;
    }
    return this->*slot;
}

QString Tform_seq_edit::choose_file(QFileDialog *Tform_seq_edit::*slot, const QString &folder,
                                    const QString &proposed)
{
    QFileDialog *dialog = file_dialog(slot);
    // An empty folder keeps the directory the dialog had from its previous use.
    if (!folder.isEmpty())
        dialog->setDirectory(folder);
    dialog->selectFile(proposed);
    // Cancel, or an accept with no selection, gives an empty string, which the callers treat as no
    // choice.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return QString();
    return dialog->selectedFiles().first();
}

bool Tform_seq_edit::confirm(int label1, int label2)
{
    // Fills the shared confirmation window with two host texts chosen by index. confirmation is
    // set true before exec and read afterwards, so the value the window leaves there decides the
    // answer.
    form_confirm->Label1->setText(message(label1));
    form_confirm->Label2->setText(message(label2));
    form_confirm->confirmation = true;
    form_confirm->exec();
    return form_confirm->confirmation;
}

void Tform_seq_edit::bt_selectparameterfileClick()
{
    const QString file =
        choose_file(&Tform_seq_edit::opendialog_parameterfile, QFileInfo(xlb_parameterfile->text()).path());
    if (!file.isEmpty())
        xlb_parameterfile->setText(file);
}

void Tform_seq_edit::bt_check_log_pathClick()
{
    // A stack dialog of its own, not one of the members made on first use. It starts at the path
    // shown and lets the user pick only folders.
    QFileDialog browser(this, tr("Log File Path:"), xlb_check_log_path->text());
    browser.setFileMode(QFileDialog::Directory);
    browser.setOption(QFileDialog::ShowDirsOnly);
    if (browser.exec() == QDialog::Accepted && !browser.selectedFiles().isEmpty()) {
        // With its closing '/', which the check-log test joins to without
        // doubling.
        xlb_check_log_path->setText(paths::inFolder(browser.selectedFiles().first(), QString()));
    }
}

// ---- Life cycle ---------------------------------------------------------------

bool Tform_seq_edit::CreateComponents()
{
    // Without this, the pages from that earlier opening would remain beside the newly built ones.
    free_step_pages(); // an earlier opening that was not shown
    fill_run_time_lists();
    // The tab widget is hidden while the step pages are added and shown again once the general
    // controls are reset. Tab 1, the template page that build_step_page copies, stays hidden.
    pc_sequencer->hide();
    pc_sequencer->setTabVisible(1, false);
    for (int n = 1; n <= sequencer_joints; ++n)
        build_step_page(n);
    m_built = true;

    xcb_steps->clear();
    xcb_steps->addItems(number_items(1, sequencer_joints));
    xcb_steps->setCurrentIndex(0);
    update_tab_visibility();
    xcb_scans->clear();
    xcb_scans->addItems(number_items(0, seq_type::max_scans));
    xcb_scans->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the scans handler is called directly, just as
    // update_tab_visibility is called for the steps above.
    xcb_scansChange();

    xed_product_name->clear();
    xed_product_number->clear();
    xed_unlockpin->clear();
    xlb_parameterfile->clear();
    cb_individual_colors->setChecked(false);
    xcb_loadParameterFile->setChecked(false);
    xcb_supervisorunlock->setChecked(false);
    cb_circle_color->setSelected(65535);
    pc_sequencer->show();

    // The default sequence goes in first, so a host with no file name, or a read that fails,
    // leaves a new sequence to edit.
    load_default_sequence();
    sequencer_filename = m_host->sequencer_filename();
    QString error;
    // Only a non-empty host file name is read. The load also sets sequencer_file_path, the picture
    // folder used by this sequence.
    if (!sequencer_filename.isEmpty() &&
        !load_sequence_file(sequencer_filename, sequencer, sequencer_file_path, &error))
        QMessageBox::critical(this, windowTitle(), error); // the new sequence stays

    // show_sequence fills the pages from the copy. Its result is returned only after step 1's
    // keep-picture box and the colour controls are set.
    const bool shown = show_sequence();
    cb_keep_picture[1]->setChecked(false);
    cb_keep_picture[1]->setEnabled(false); // step 1 has no step before it
    // Called directly because setChecked does not emit clicked, and the colour controls must match
    // the box that was just cleared.
    cb_individual_colorsClick();
    return shown;
}

void Tform_seq_edit::open_editor()
{
    // When CreateComponents returns false, exec is skipped, but the step pages it built are still
    // freed.
    if (CreateComponents())
        exec();
    else
        FormClose();
}

void Tform_seq_edit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

void Tform_seq_edit::FormShow()
{
    pc_sequencer->setCurrentIndex(0);
    // setCurrentIndex(0) emits currentChanged only when the index actually changes, so the handler
    // is also called directly to refresh the general page when it was already current.
    pc_sequencerChange();
}

void Tform_seq_edit::BitBtn1Click()
{
    // The step pages are freed before accept ends the exec in open_editor.
    FormClose();
    accept();
}

// Escape calls reject; with an empty body, exec can end only through accept from Exit.
void Tform_seq_edit::reject()
{
    // Only "Exit" closes the editor.
}

void Tform_seq_edit::FormClose()
{
    // Nothing is saved or asked: edits not saved are lost.
    free_step_pages();
}
