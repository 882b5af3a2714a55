// The ten pages of the settings dialog. Every control carries its name, as
// language files address them by it; captions that read like names are
// given by the language file.
#include "app/settings_dialog_rules.h"
#include "app/ui/radio_group.h"
#include "app/ui/unit_settings.h"
#include "link/units.h"
#include "results/qs_config.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Makes a W owned by parent and gives it the object name that language lookups find it by. Pages
// pass nullptr and come back without a parent, so the caller owns them.
template <class W> W *named(QWidget *parent, const QString &name)
{
    auto *w = new W(parent);
    w->setObjectName(name);
    return w;
}

// Text is only the starting caption, and a language line for this name may replace it.
QCheckBox *check(QWidget *parent, const QString &name, const QString &text)
{
    auto *c = named<QCheckBox>(parent, name);
    c->setText(text);
    return c;
}

// Not auto-default, so a button that takes focus does not become the dialog's default button and
// is not pressed by Enter.
QPushButton *button(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = named<QPushButton>(parent, name);
    b->setText(text);
    b->setAutoDefault(false);
    return b;
}

// The "..." picker beside a path label, fixed at 32 pixels so the path label gets the width
// instead.
QPushButton *dots(QWidget *parent, const QString &name)
{
    QPushButton *b = button(parent, name, QStringLiteral("..."));
    b->setFixedWidth(32);
    return b;
}

// A titled box named for lookup; its contents and layout are added by the caller.
QGroupBox *group(QWidget *parent, const QString &name, const QString &title)
{
    auto *g = named<QGroupBox>(parent, name);
    g->setTitle(title);
    return g;
}

// A width of 0 leaves the edit free to stretch; any other value fixes it, for example 80 for ports
// and 48 for octets.
QLineEdit *edit(QWidget *parent, const QString &name, int width = 0)
{
    auto *e = named<QLineEdit>(parent, name);
    if (width)
        e->setFixedWidth(width);
    return e;
}

// Four octet edits named prefix + 1 .. 4, in one row.
QHBoxLayout *octetEdits(QWidget *parent, const QString &prefix, std::array<QLineEdit **, 4> edits)
{
    // Each slot in edits gets its new edit: prefix "ed_ip" makes ed_ip1 to ed_ip4 in that order.
    // The trailing stretch keeps the four edits packed at the left.
    auto *row = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        *edits[size_t(i)] = edit(parent, prefix + QString::number(i + 1), 48);
        row->addWidget(*edits[size_t(i)]);
    }
    row->addStretch();
    return row;
}

// A label that shows a folder or file; only its "..." button changes it.
QLabel *pathLabel(QWidget *parent, const QString &name)
{
    // The panel frame makes it look like a value box, and the 320-pixel minimum keeps room for a
    // path.
    auto *l = named<QLabel>(parent, name);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(320);
    return l;
}

// Items are checkable and enabled but not selectable, and every item starts unchecked.
QListWidget *checkList(QWidget *parent, const QString &name, const QStringList &items)
{
    auto *l = named<QListWidget>(parent, name);
    for (const QString &text : items) {
        auto *item = new QListWidgetItem(text, l);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
    }
    return l;
}

} // namespace

// Plain captions are numbered Label1, Label2, ... in the order they are
// built; Label16 is the template's, which is named.
QLabel *Tform_settings::caption(QWidget *parent, const QString &text)
{
    // The counter steps past 16, so the caption made after Label15 is Label17. The numbers follow
    // call order across every page, so adding, removing or reordering a caption() call renames
    // every caption after it, and a language file's lines then reach other labels.
    if (++m_labels == 16)
        ++m_labels;
    auto *l = named<QLabel>(parent, QStringLiteral("Label%1").arg(m_labels));
    l->setText(text);
    return l;
}

// Tabsheet1 stacks, from top to bottom: the connection choice, the USB box, the LAN box and the
// two server boxes, with spare height at the bottom.
QWidget *Tform_settings::build_connection_page()
{
    auto *page = named<QWidget>(nullptr, QStringLiteral("Tabsheet1"));
    auto *v = new QVBoxLayout(page);

    rg_connection = named<RadioGroup>(page, QStringLiteral("rg_connection"));
    rg_connection->setTitle(tr("Connection"));
    // Item order fixes the indices, 0 for USB and 1 for Ethernet, and a language file's item texts
    // are applied in this order.
    rg_connection->setItems({QStringLiteral("USB"), QStringLiteral("Ethernet")});
    v->addWidget(rg_connection);

    gb_usb = group(page, QStringLiteral("gb_usb"), tr("USB Settings"));
    xcombobox_usb = named<QComboBox>(gb_usb, QStringLiteral("xcombobox_usb"));
    // 320 pixels keeps the USB port names readable even when the combo is empty.
    xcombobox_usb->setMinimumWidth(320);
    auto *usb = new QHBoxLayout(gb_usb);
    usb->addWidget(caption(gb_usb, tr("USB Port:")));
    usb->addWidget(xcombobox_usb);
    usb->addStretch();
    v->addWidget(gb_usb);

    gb_lan = group(page, QStringLiteral("gb_lan"), tr("LAN Settings"));
    auto *lan = new QGridLayout(gb_lan);
    lan->addWidget(caption(gb_lan, tr("IP Address:")), 0, 0);
    // The grid is two columns, captions in column 0 and inputs in column 1; the octet row is a
    // nested layout in cell (0, 1).
    lan->addLayout(octetEdits(gb_lan, QStringLiteral("ed_ip"), {&ed_ip1, &ed_ip2, &ed_ip3, &ed_ip4}), 0, 1);
    lan->addWidget(caption(gb_lan, tr("Port:")), 1, 0);
    ed_port = edit(gb_lan, QStringLiteral("ed_port"), 80);
    lan->addWidget(ed_port, 1, 1);
    // Its caption is its name until a language file supplies one; it sits under the port edit at
    // the left of column 1.
    Button3 = button(gb_lan, QStringLiteral("Button3"), QStringLiteral("Button3"));
    lan->addWidget(Button3, 2, 1, Qt::AlignLeft);
    v->addWidget(gb_lan);

    // Builds one server box: an Enable check, a Port caption and an 80-pixel port edit in one row.
    // The check and the edit are handed back through the pointer arguments. It captures this for
    // caption(), so each call uses up one Label number.
    auto server = [this](QWidget *page, const QString &name, const QString &title, const QString &check_name,
                         const QString &edit_name, QCheckBox **check_box, QLineEdit **port) {
        QGroupBox *g = group(page, name, title);
        *check_box = check(g, check_name, tr("Enable"));
        *port = edit(g, edit_name, 80);
        auto *h = new QHBoxLayout(g);
        h->addWidget(*check_box);
        h->addWidget(caption(g, tr("Port:")));
        h->addWidget(*port);
        h->addStretch();
        return g;
    };
    gb_graph = server(page, QStringLiteral("gb_graph"), tr("LAN Graph Server"), QStringLiteral("cb_graph"),
                      QStringLiteral("ed_graph_port"), &cb_graph, &ed_graph_port);
    // Built after the graph box, so its Port caption takes the next Label number.
    gb_results =
        server(page, QStringLiteral("gb_results"), tr("LAN Results Server"), QStringLiteral("cb_results"),
               QStringLiteral("ed_results_port"), &cb_results, &ed_results_port);
    v->addWidget(gb_graph);
    v->addWidget(gb_results);
    v->addStretch();
    return page;
}

QWidget *Tform_settings::build_program_page()
{
    auto *page = named<QWidget>(nullptr, QStringLiteral("Tabsheet2"));
    // A two-column grid: column 0 holds Language, result saving, graph saving and sound in rows 0
    // to 3, and column 1 holds Options, Digital I/O, Footswitch and the hidden speed box.
    auto *grid = new QGridLayout(page);

    QGroupBox *language = group(page, QStringLiteral("GroupBox1"), tr("Language"));
    xcb_language = named<QComboBox>(language, QStringLiteral("xcb_language"));
    auto *lang = new QHBoxLayout(language);
    lang->addWidget(caption(language, tr("Program Language:")));
    lang->addWidget(xcb_language);
    lang->addStretch();
    // As tall as its one row, not as the Options box beside it.
    grid->addWidget(language, 0, 0, Qt::AlignTop);

    // Four rows in three columns: the Enable check across the whole width, then one row each for
    // the store path, the extra XLSX and its template, each with a path label and a picker.
    gb_save_results = group(page, QStringLiteral("gb_save_results"), tr("Auto save results"));
    cb_save_results = check(gb_save_results, QStringLiteral("cb_save_results"), tr("Enable"));
    lb_save_results = pathLabel(gb_save_results, QStringLiteral("lb_save_results"));
    Button4 = dots(gb_save_results, QStringLiteral("Button4"));
    cb_save_2nd = check(gb_save_results, QStringLiteral("cb_save_2nd"), tr("Additional XLSX"));
    lb_save_2nd = pathLabel(gb_save_results, QStringLiteral("lb_save_2nd"));
    Button11 = dots(gb_save_results, QStringLiteral("Button11"));
    // Made with named(), not caption(), so it takes no number from the counter, and the skip in
    // caption() leaves this name free for it.
    Label16 = named<QLabel>(gb_save_results, QStringLiteral("Label16"));
    Label16->setText(tr("XLSX Template:"));
    lb_save_2nd_template = pathLabel(gb_save_results, QStringLiteral("lb_save_2nd_template"));
    Button12 = dots(gb_save_results, QStringLiteral("Button12"));
    auto *sr = new QGridLayout(gb_save_results);
    sr->addWidget(cb_save_results, 0, 0, 1, 3);
    sr->addWidget(caption(gb_save_results, tr("Store Path:")), 1, 0);
    sr->addWidget(lb_save_results, 1, 1);
    sr->addWidget(Button4, 1, 2);
    sr->addWidget(cb_save_2nd, 2, 0);
    sr->addWidget(lb_save_2nd, 2, 1);
    sr->addWidget(Button11, 2, 2);
    sr->addWidget(Label16, 3, 0);
    sr->addWidget(lb_save_2nd_template, 3, 1);
    sr->addWidget(Button12, 3, 2);
    grid->addWidget(gb_save_results, 1, 0);

    gb_save_graph = group(page, QStringLiteral("gb_save_graph"), tr("Auto save graph"));
    cb_save_graph = check(gb_save_graph, QStringLiteral("cb_save_graph"), tr("Enable"));
    lb_save_graph = pathLabel(gb_save_graph, QStringLiteral("lb_save_graph"));
    Button5 = dots(gb_save_graph, QStringLiteral("Button5"));
    auto *sg = new QGridLayout(gb_save_graph);
    sg->addWidget(cb_save_graph, 0, 0, 1, 3);
    sg->addWidget(caption(gb_save_graph, tr("Store Path:")), 1, 0);
    sg->addWidget(lb_save_graph, 1, 1);
    sg->addWidget(Button5, 1, 2);
    grid->addWidget(gb_save_graph, 2, 0);
    // The three grids built so far with a path label in column 1 and a picker in column 2 are kept
    // in path_grids_. The sound grid joins them further down.
    path_grids_ = {sr, sg};

    gb_options = group(page, QStringLiteral("gb_options"), tr("Options"));
    cb_auto_connect = check(gb_options, QStringLiteral("cb_auto_connect"), tr("Auto connect on startup"));
    cb_auto_graph = check(gb_options, QStringLiteral("cb_auto_graph"), tr("Auto enable graph on connect"));
    cb_auto_results =
        check(gb_options, QStringLiteral("cb_auto_results"), tr("Auto enable results on connect"));
    auto *opt = new QVBoxLayout(gb_options);
    for (QWidget *w : {cb_auto_connect, cb_auto_graph, cb_auto_results})
        opt->addWidget(w);
    // Placed in row 0 of column 1, next to the Language box, which is top-aligned so it does not
    // grow to this box's height.
    grid->addWidget(gb_options, 0, 1);

    gb_digital_in = group(page, QStringLiteral("gb_digital_in"), tr("Digital I/O"));
    cb_digital_in =
        check(gb_digital_in, QStringLiteral("cb_digital_in"), tr("Transmit Digital Inputs to Sensor"));
    (new QVBoxLayout(gb_digital_in))->addWidget(cb_digital_in);
    grid->addWidget(gb_digital_in, 1, 1);

    QGroupBox *foot = group(page, QStringLiteral("GroupBox2"), tr("Footswitch"));
    lb_footswitch = named<QLabel>(foot, QStringLiteral("lb_footswitch"));
    lb_footswitch->setText(tr("Footswitch:"));
    // The footswitch combo has no items here; only the mode combo is filled.
    cb_footswitch = named<QComboBox>(foot, QStringLiteral("cb_footswitch"));
    cb_foot_mode = named<QComboBox>(foot, QStringLiteral("cb_foot_mode"));
    // Six modes, index 0 "Start puls" to 5 "Validate result". A language combo line replaces these
    // texts in the same order, so a mode's index stays what it means.
    cb_foot_mode->addItems({tr("Start puls"), tr("Start hold"), tr("Stop"), tr("Unscrew puls"),
                            tr("Unscrew hold"), tr("Validate result")});
    auto *fs = new QFormLayout(foot);
    fs->addRow(lb_footswitch, cb_footswitch);
    // The mode row's caption comes from caption() and takes a Label number; the first row uses the
    // named lb_footswitch instead.
    fs->addRow(caption(foot, tr("Footswitch mode:")), cb_foot_mode);
    grid->addWidget(foot, 2, 1);

    gb_speed_samples = group(page, QStringLiteral("gb_speed_samples"), tr("Speed measurement"));
    cb_speed_samples = named<QComboBox>(gb_speed_samples, QStringLiteral("cb_speed_samples"));
    // Index 0 is 100 samples, 1 is 10 and 2 is 2; the texts are numbers and are not translated.
    cb_speed_samples->addItems({QStringLiteral("100"), QStringLiteral("10"), QStringLiteral("2")});
    auto *ss = new QHBoxLayout(gb_speed_samples);
    ss->addWidget(caption(gb_speed_samples, tr("No. of samples for measurement:")));
    ss->addWidget(cb_speed_samples);
    gb_speed_samples->setVisible(false); // kept, but not offered
    // A hidden widget takes no space in the grid, so row 3 of column 1 stays empty on screen.
    grid->addWidget(gb_speed_samples, 3, 1);

    gb_sound = group(page, QStringLiteral("gb_sound"), QStringLiteral("gb_sound"));
    cb_sound_ok = check(gb_sound, QStringLiteral("cb_sound_ok"), QStringLiteral("cb_sound_ok"));
    lb_sound_ok = pathLabel(gb_sound, QStringLiteral("lb_sound_ok"));
    Button9 = dots(gb_sound, QStringLiteral("Button9"));
    cb_sound_not_ok = check(gb_sound, QStringLiteral("cb_sound_not_ok"), QStringLiteral("cb_sound_not_ok"));
    lb_sound_not_ok = pathLabel(gb_sound, QStringLiteral("lb_sound_not_ok"));
    Button10 = dots(gb_sound, QStringLiteral("Button10"));
    // Two rows, for OK and for not OK, each with an enable check, its sound file label and a
    // picker in the grid's three columns.
    auto *snd = new QGridLayout(gb_sound);
    snd->addWidget(cb_sound_ok, 0, 0);
    snd->addWidget(lb_sound_ok, 0, 1);
    snd->addWidget(Button9, 0, 2);
    snd->addWidget(cb_sound_not_ok, 1, 0);
    snd->addWidget(lb_sound_not_ok, 1, 1);
    snd->addWidget(Button10, 1, 2);
    grid->addWidget(gb_sound, 3, 0);
    path_grids_ << snd;
    // Row 4 takes all the spare height, so rows 0 to 3 keep their natural size at the top of the
    // page.
    grid->setRowStretch(4, 1);
    return page;
}

QWidget *Tform_settings::build_visible_results_page()
{
    auto *page = named<QWidget>(nullptr, QStringLiteral("Tabsheet3"));
    // Three check lists and the Disable Set check side by side, from left to right.
    auto *h = new QHBoxLayout(page);
    // fit: the list shows all its items and the box is as tall as the list
    // (the units); the long lists fill the page's height and scroll.
    auto listGroup = [&](const QString &group_name, const QString &title, const QString &list_name,
                         const QStringList &items, bool fit = false) {
        QGroupBox *g = group(page, group_name, title);
        QListWidget *l = checkList(g, list_name, items);
        (new QVBoxLayout(g))->addWidget(l);
        if (fit) {
            // Exactly tall enough for every row: rows times the first row's height plus both frame
            // edges. With 6 units, 20-pixel rows and a 1-pixel frame, that is 6*20 + 2 = 122, so
            // no scrollbar appears.
            l->setFixedHeight(l->sizeHintForRow(0) * l->count() + 2 * l->frameWidth());
            // Top-aligned so the row does not stretch the box to the page's height.
            h->addWidget(g, 0, Qt::AlignTop);
        } else {
            h->addWidget(g);
        }
        return l;
    };
    CheckListBox1 = listGroup(QStringLiteral("GroupBox3"), tr("Main Window"), QStringLiteral("CheckListBox1"),
                              settings_dialog::value_items());
    // Both lists offer the same value items, so row k means the same value in each.
    CheckListBox2 = listGroup(QStringLiteral("GroupBox4"), tr("Values Window"),
                              QStringLiteral("CheckListBox2"), settings_dialog::value_items());
    QStringList units;
    // Entry 0 of unit_t is left out, so list row k is unit_t[k + 1]; with 7 entries the list has 6
    // rows.
    for (size_t i = 1; i < unit_t.size(); ++i)
        units << unit_t[i];
    CheckListBox3 = listGroup(QStringLiteral("GroupBox6"), tr("Visible Units (Torque)"),
                              QStringLiteral("CheckListBox3"), units, true);
    cb_disable_set = check(page, QStringLiteral("cb_disable_set"), tr("Disable Set Button"));
    // Top-aligned, so the check stays at the top beside the lists instead of centring in the row.
    h->addWidget(cb_disable_set, 0, Qt::AlignTop);
    return page;
}

QWidget *Tform_settings::build_barcode_page()
{
    auto *page = named<QWidget>(nullptr, QStringLiteral("Tabsheet4"));
    auto *v = new QVBoxLayout(page);
    gb_barcode = group(page, QStringLiteral("gb_barcode"), tr("Barcode-Scanner"));
    QWidget *g = gb_barcode;
    cb_barcode = check(g, QStringLiteral("cb_barcode"), tr("Enable"));
    cb_barcode_comport = named<QComboBox>(g, QStringLiteral("cb_barcode_comport"));
    // The combo is given its width here; its ports are filled elsewhere.
    cb_barcode_comport->setMinimumWidth(320);
    ed_barcode_prefix = edit(g, QStringLiteral("ed_barcode_prefix"), 160);
    lb_parameter_path = pathLabel(g, QStringLiteral("lb_parameter_path"));
    Button6 = dots(g, QStringLiteral("Button6"));
    cb_bc_parameter = check(g, QStringLiteral("cb_bc_parameter"), tr("Enable"));
    lb_template_path = pathLabel(g, QStringLiteral("lb_template_path"));
    Button7 = dots(g, QStringLiteral("Button7"));
    cb_bc_template = check(g, QStringLiteral("cb_bc_template"), tr("Enable"));
    lb_excel_path = pathLabel(g, QStringLiteral("lb_excel_path"));
    Button8 = dots(g, QStringLiteral("Button8"));
    cb_bc_excel = check(g, QStringLiteral("cb_bc_excel"), tr("Enable"));
    cb_program_to_load = named<QComboBox>(g, QStringLiteral("cb_program_to_load")); // items: language file
    cb_bc_unfound = check(g, QStringLiteral("cb_bc_unfound"),
                          tr("Treat Scancode as Part-/Toolnumber, if parameter file not found"));
    cb_bc_clear = check(g, QStringLiteral("cb_bc_clear"), tr("Clear Results on Scan"));
    Button16 = button(g, QStringLiteral("Button16"), tr("Set QR-Code Functions"));
    cb_barcode_debug = check(g, QStringLiteral("cb_barcode_debug"), tr("Show Barcde Debug Window"));

    auto *grid = new QGridLayout(g);
    // r counts grid rows in the order added: Enable in row 0, Comport in 1, Prefix in 2, the three
    // path rows in 3 to 5, Programs in 6, and the four full-width widgets in 7 to 10.
    int r = 0;
    grid->addWidget(cb_barcode, r++, 0, 1, 4);
    grid->addWidget(caption(g, tr("Comport:")), r, 0);
    grid->addWidget(cb_barcode_comport, r++, 1, 1, 3);
    grid->addWidget(caption(g, tr("Barcode Prefix:")), r, 0);
    grid->addWidget(ed_barcode_prefix, r++, 1, 1, 3);
    // The three path rows share one layout: caption, path label, picker and Enable check in
    // columns 0 to 3. The loop builds them in order, so their captions take consecutive Label
    // numbers for parameter, template and Excel.
    const struct {
        QString caption;
        QLabel *path;
        QPushButton *picker;
        QCheckBox *enable;
    } paths[] = {{tr("Parameter path:"), lb_parameter_path, Button6, cb_bc_parameter},
                 {tr("Template path:"), lb_template_path, Button7, cb_bc_template},
                 {tr("Excel store path:"), lb_excel_path, Button8, cb_bc_excel}};
    for (const auto &p : paths) {
        grid->addWidget(caption(g, p.caption), r, 0);
        grid->addWidget(p.path, r, 1);
        grid->addWidget(p.picker, r, 2);
        grid->addWidget(p.enable, r++, 3);
    }
    grid->addWidget(caption(g, tr("Programs to load:")), r, 0);
    grid->addWidget(cb_program_to_load, r++, 1, 1, 3);
    // The widgets have different types, so each is cast to QWidget* to give the initializer list
    // one element type.
    for (QWidget *w : {static_cast<QWidget *>(cb_bc_unfound), static_cast<QWidget *>(cb_bc_clear),
                       static_cast<QWidget *>(Button16), static_cast<QWidget *>(cb_barcode_debug)})
        grid->addWidget(w, r++, 0, 1, 4, Qt::AlignLeft);
    v->addWidget(gb_barcode);
    v->addStretch();
    return page;
}

QWidget *Tform_settings::build_varenta_page()
{
    auto *page = named<QWidget>(nullptr, QStringLiteral("tabsheet5"));
    auto *h = new QHBoxLayout(page);
    // The name is "tabsheet5" in lower case, and a language file must use exactly that spelling.
    rg_extern_force = named<RadioGroup>(page, QStringLiteral("rg_extern_force"));
    rg_extern_force->setTitle(tr("Unit Force"));
    QStringList force, torque;
    // Units 1 to 6 of each table, so radio index k means unit k + 1 and entry 0 is never offered.
    // unit_f and unit_t must each hold at least 7 entries.
    for (int i = 1; i <= 6; ++i) {
        force << unit_f[size_t(i)];
        torque << unit_t[size_t(i)];
    }
    rg_extern_force->setItems(force);
    rg_extern_torque = named<RadioGroup>(page, QStringLiteral("rg_extern_torque"));
    rg_extern_torque->setTitle(tr("Unit Torque"));
    rg_extern_torque->setItems(torque);
    // Top-aligned so the two groups keep their own heights, and the stretch keeps them at the
    // left.
    h->addWidget(rg_extern_force, 0, Qt::AlignTop);
    h->addWidget(rg_extern_torque, 0, Qt::AlignTop);
    h->addStretch();
    return page;
}

QWidget *Tform_settings::build_qs_page()
{
    // Column 0 holds the output path, the comment option and the format choice; column 1 holds the
    // field checks across rows 0 to 3.
    auto *page = named<QWidget>(nullptr, QStringLiteral("TabSheet6"));
    auto *grid = new QGridLayout(page);
    QGroupBox *out = group(page, QStringLiteral("GroupBox7"), tr("Output Path"));
    lb_qspath = pathLabel(out, QStringLiteral("lb_qspath"));
    Button13 = dots(out, QStringLiteral("Button13"));
    auto *o = new QHBoxLayout(out);
    o->addWidget(lb_qspath);
    o->addWidget(Button13);
    grid->addWidget(out, 0, 0);
    cb_qscomment = check(page, QStringLiteral("cb_qscomment"), tr("Use Comment as sub directory"));
    grid->addWidget(cb_qscomment, 1, 0);
    rg_qsformat = named<RadioGroup>(page, QStringLiteral("rg_qsformat"));
    rg_qsformat->setTitle(tr("Output Format"));
    // Index 0 is DFQ and 1 is DFD/DFX.
    rg_qsformat->setItems({QStringLiteral("DFQ-Format"), QStringLiteral("DFD/DFX-Format")});
    grid->addWidget(rg_qsformat, 2, 0, Qt::AlignTop);

    GroupBox8 = group(page, QStringLiteral("GroupBox8"), QStringLiteral("GroupBox8"));
    auto *boxes = new QGridLayout(GroupBox8);
    // Each check is named cb_qs_ plus the field's name and shows that name as its text until a
    // language file sets one.
    for (int n = 0; n < qs_config_field_count; ++n) {
        const QString name = QStringLiteral("cb_qs_") + QLatin1String(qs_config_field_name(n));
        // Column per kind: result and step, then torque, angle and time.
        const int column = n < 2 ? 0 : 1 + (n - 2) / 9;
        const int r = n < 2 ? n : (n - 2) % 9;
        boxes->addWidget(check(GroupBox8, name, name), r, column);
    }
    // Spans rows 0 to 3 of column 1, so the tall box of checks does not stretch the left-hand
    // rows.
    grid->addWidget(GroupBox8, 0, 1, 4, 1);
    // Row 3 soaks up the spare height, so the output path, comment and format stay packed at the
    // top.
    grid->setRowStretch(3, 1);
    return page;
}

QWidget *Tform_settings::build_parameter_file_page()
{
    auto *page = named<QWidget>(nullptr, QStringLiteral("TabSheet7"));
    auto *v = new QVBoxLayout(page);
    // The four read options share one box and are stacked in the order part number, part name,
    // batch, comment.
    QGroupBox *g = group(page, QStringLiteral("GroupBox10"), tr("Read from Parameter File"));
    cb_read_partno = check(g, QStringLiteral("cb_read_partno"), tr("Part-/Toolno."));
    cb_read_partname = check(g, QStringLiteral("cb_read_partname"), tr("Part-/Toolname"));
    cb_read_batch = check(g, QStringLiteral("cb_read_batch"), tr("Batch"));
    cb_read_comment = check(g, QStringLiteral("cb_read_comment"), tr("Comment"));
    auto *gv = new QVBoxLayout(g);
    for (QWidget *w : {cb_read_partno, cb_read_partname, cb_read_batch, cb_read_comment})
        gv->addWidget(w);
    v->addWidget(g);
    cb_clear_results =
        check(page, QStringLiteral("cb_clear_results"), tr("Clear Graph/Results on File Read"));
    v->addWidget(cb_clear_results);
    v->addStretch();
    return page;
}

QWidget *Tform_settings::build_sequencer_page()
{
    auto *page = named<QWidget>(nullptr, QStringLiteral("Tabsheet8"));
    // Three columns: captions, then the wide input or path label, then the picker. The Enable
    // check and the log-name box span all three.
    auto *grid = new QGridLayout(page);
    cb_sequencer = check(page, QStringLiteral("cb_sequencer"), tr("Enable Sequencer Mode"));
    grid->addWidget(cb_sequencer, 0, 0, 1, 3);
    xcb_bitcheck = named<QComboBox>(page, QStringLiteral("xcb_bitcheck"));
    xcb_bitcheck->setMinimumWidth(320);
    grid->addWidget(caption(page, tr("Bit-Check-Box:")), 1, 0);
    grid->addWidget(xcb_bitcheck, 1, 1, 1, 2);
    lb_sequencer_path = pathLabel(page, QStringLiteral("lb_sequencer_path"));
    Button14 = dots(page, QStringLiteral("Button14"));
    grid->addWidget(caption(page, tr("Sequencer File Path:")), 2, 0);
    grid->addWidget(lb_sequencer_path, 2, 1);
    grid->addWidget(Button14, 2, 2);
    lb_sequencer_log_path = pathLabel(page, QStringLiteral("lb_sequencer_log_path"));
    Button15 = dots(page, QStringLiteral("Button15"));
    grid->addWidget(caption(page, tr("Sequencer Result Path:")), 3, 0);
    grid->addWidget(lb_sequencer_log_path, 3, 1);
    grid->addWidget(Button15, 3, 2);

    QGroupBox *names = group(page, QStringLiteral("GroupBox11"), tr("Sequencer Log Filename"));
    cb_seq_result_filename = check(names, QStringLiteral("cb_seq_result_filename"), tr("Sequencer Filename"));
    auto *nv = new QVBoxLayout(names);
    nv->addWidget(cb_seq_result_filename);
    // The slots are filled in order, so cb_seq_result_scan1 is the first check built.
    QCheckBox **scans[] = {&cb_seq_result_scan1, &cb_seq_result_scan2, &cb_seq_result_scan3,
                           &cb_seq_result_scan4};
    for (int i = 0; i < 4; ++i) {
        *scans[i] =
            check(names, QStringLiteral("cb_seq_result_scan%1").arg(i + 1), tr("Scancode %1").arg(i + 1));
        nv->addWidget(*scans[i]);
    }
    grid->addWidget(names, 4, 0, 1, 3);
    // Row 5 is empty and takes the spare height, keeping rows 0 to 4 at the top.
    grid->setRowStretch(5, 1);
    return page;
}

QWidget *Tform_settings::build_security_page()
{
    auto *page = named<QWidget>(nullptr, QStringLiteral("Tabsheet9"));
    auto *v = new QVBoxLayout(page);
    QGroupBox *g = group(page, QStringLiteral("GroupBox9"), tr("Security"));
    ed_password = edit(g, QStringLiteral("ed_password"), 160);
    ed_password->setEchoMode(QLineEdit::Password); // never shown in the clear
    cb_param_password = check(g, QStringLiteral("cb_param_password"), tr("Parameter Password Protection"));
    cb_set_password = check(g, QStringLiteral("cb_set_password"), tr("Program Settings Password Protection"));
    auto *f = new QFormLayout(g);
    // Only the password row has a caption; each check is added as a full-width row of its own.
    f->addRow(caption(g, tr("Password:")), ed_password);
    f->addRow(cb_param_password);
    f->addRow(cb_set_password);
    v->addWidget(g);
    v->addStretch();
    return page;
}

QWidget *Tform_settings::build_zorvo_page()
{
    // Tabsheet10 holds one box: its Enable check on row 0, then the address and port rows.
    auto *page = named<QWidget>(nullptr, QStringLiteral("Tabsheet10"));
    auto *v = new QVBoxLayout(page);
    QGroupBox *g = group(page, QStringLiteral("GroupBox5"), tr("zorvo"));
    cb_zorvo = check(g, QStringLiteral("cb_zorvo"), QStringLiteral("cb_zorvo"));
    // Made before the octet edits; that order changes no names, since only caption() numbers
    // anything.
    ed_zorvo_port = edit(g, QStringLiteral("ed_zorvo_port"), 80);
    auto *grid = new QGridLayout(g);
    grid->addWidget(cb_zorvo, 0, 0, 1, 2);
    grid->addWidget(caption(g, tr("IP Address:")), 1, 0);
    // Octet edits ed_zorvo_ip1 to ed_zorvo_ip4 sit in a nested row in cell (1, 1).
    grid->addLayout(octetEdits(g, QStringLiteral("ed_zorvo_ip"),
                               {&ed_zorvo_ip1, &ed_zorvo_ip2, &ed_zorvo_ip3, &ed_zorvo_ip4}),
                    1, 1);
    grid->addWidget(caption(g, tr("Port:")), 2, 0);
    // Left-aligned so the fixed 80-pixel edit lines up under the first octet instead of centring
    // in the cell.
    grid->addWidget(ed_zorvo_port, 2, 1, Qt::AlignLeft);
    v->addWidget(g);
    v->addStretch();
    return page;
}
