/*
 * Edits the program's Settings in a fixed-size dialog of ten tabs. A non-spontaneous show runs
 * FormShow, which copies every field from the host's Settings into the controls. OK runs the
 * take_* steps in a fixed order; each step writes its controls back into the same Settings object,
 * and the first step that fails to parse stops the chain and shows a message. Cancel, Escape and
 * the close button all go through Button2Click, which does nothing while m_searching is set.
 * Helpers pair Q-DAS check boxes with config fields by object name, and check lists with 64-bit
 * masks.
 */
#include "app/ui/unit_settings.h"
#include "app/caption.h"

#include "app/settings.h"
#include "app/settings_dialog_rules.h"
#include "app/ui/dialog_buttons.h"
#include "app/ui/radio_group.h"
#include "app/ui/window_placement.h"
#include "platform/midi_input.h"
#include "platform/paths.h"
#include "results/qs_config.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

Tform_settings *form_settings = nullptr;

using namespace settings_dialog;

namespace {

void setFlag(QCheckBox *box, int value)
{
    // Any positive value checks the box; zero and negative values clear it.
    box->setChecked(value > 0);
}

int flag(const QCheckBox *box)
{
    // Stores a check as 1 or 0 into the integer settings that setFlag reads back.
    return box->isChecked() ? 1 : 0;
}

// The check box of each Q-DAS field: a direct child of the group named
// "cb_qs_" + field. Both directions go by this rule.
template <typename F> void forEachQsBox(QGroupBox *group, qs_config_t &config, F f)
{
    // Only direct children of the group are visited, so a box placed inside another widget within
    // the group is skipped.
    for (QCheckBox *box : group->findChildren<QCheckBox *>(Qt::FindDirectChildrenOnly)) {
        const QString name = box->objectName();
        if (!name.startsWith(QLatin1String("cb_qs_")))
            continue;
        // mid(6) drops the six-character prefix "cb_qs_". f gets a reference into config, so the
        // same walk can either fill the boxes or write the fields. A box whose remaining name
        // matches no field is left alone.
        for (int n = 0; n < qs_config_field_count; ++n)
            if (name.mid(6) == QLatin1String(qs_config_field_name(n)))
                f(box, *qs_config_field(config, n));
    }
}

void setBits(QListWidget *list, int64_t bits)
{
    // Blocked so that filling does not emit itemChanged, which would run CheckListBox1Click once
    // per item.
    const QSignalBlocker block(list);
    // Item i shows bit i. Items from index 64 on are always unchecked, because the mask has no bit
    // for them. For example, bits 5 (binary 101) checks items 0 and 2.
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(i < 64 && (bits >> i) & 1 ? Qt::Checked : Qt::Unchecked);
}

int64_t bitsOf(const QListWidget *list)
{
    // Reverse of setBits: checked item i sets bit i, for the first 64 items only.
    int64_t bits = 0;
    for (int i = 0; i < list->count() && i < 64; ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            bits |= int64_t(1) << i;
    return bits;
}

// Selects the first item whose data matches, else the fallback index.
void selectByData(QComboBox *box, const std::function<bool(const QVariant &)> &match, int fallback)
{
    // With a fallback of -1 the combo ends with no selection, which callers test later as
    // currentIndex() < 0.
    for (int i = 0; i < box->count(); ++i)
        if (match(box->itemData(i))) {
            box->setCurrentIndex(i);
            return;
        }
    box->setCurrentIndex(fallback);
}

} // namespace

Tform_settings::Tform_settings(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_settings"));
    setWindowTitle(tr("Settings"));
    // A fixed frame without title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    AdvPageControl1 = new QTabWidget(this);
    AdvPageControl1->setObjectName(QStringLiteral("AdvPageControl1"));
    // Table order is tab order, so index 0 (Connection) is the tab that FormShow always opens.
    const struct {
        QWidget *page;
        QString caption;
    } pages[] = {
        {build_connection_page(), tr("Connection")},
        {build_program_page(), tr("Program settings")},
        {build_visible_results_page(), tr("Visible Results")},
        {build_barcode_page(), tr("Barcode option")},
        {build_varenta_page(), tr("varenta mode")},
        {build_qs_page(), tr("QS-Output")},
        {build_parameter_file_page(), tr("Parameter File Read")},
        {build_sequencer_page(), tr("Sequencer")},
        {build_security_page(), tr("Security")},
        {build_zorvo_page(), tr("zorvo")},
    };
    for (const auto &p : pages)
        AdvPageControl1->addTab(p.page, p.caption);
    // All ten tabs in sight at once: the dialog is as wide as they are.
    AdvPageControl1->setUsesScrollButtons(false);
    AdvPageControl1->setElideMode(Qt::ElideNone);

    auto *layout = new QVBoxLayout(this);
    // The dialog's size follows the layout's size hint, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(AdvPageControl1);
    std::tie(Button1, Button2) = addOkCancel(this, layout);
    // Must run after the page builders, because the handlers connect widgets those builders
    // create, such as rg_connection, the check lists and the folder buttons.
    connect_handlers();
}

void Tform_settings::connect_handlers()
{
    connect(Button1, &QPushButton::clicked, this, &Tform_settings::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tform_settings::Button2Click);
    connect(rg_connection, &RadioGroup::itemClicked, this, &Tform_settings::rg_connectionClick);
    connect(cb_save_results, &QCheckBox::clicked, this, &Tform_settings::cb_save_resultsClick);
    // All three lists share one handler, which is told which list changed.
    for (QListWidget *list : {CheckListBox1, CheckListBox2, CheckListBox3})
        connect(list, &QListWidget::itemChanged, this, [this, list] { CheckListBox1Click(list); });
    connect(Button3, &QPushButton::clicked, this, &Tform_settings::Button3Click);
    // Each folder button writes the picked folder into the label paired with it.
    const std::pair<QPushButton *, QLabel *> folders[] = {
        {Button4, lb_save_results},  {Button5, lb_save_graph},      {Button6, lb_parameter_path},
        {Button7, lb_template_path}, {Button8, lb_excel_path},      {Button11, lb_save_2nd},
        {Button13, lb_qspath},       {Button14, lb_sequencer_path}, {Button15, lb_sequencer_log_path}};
    for (const auto &[b, label] : folders)
        connect(b, &QPushButton::clicked, this, [this, label = label] { folderPickerClick(label); });
    connect(Button12, &QPushButton::clicked, this, &Tform_settings::Button12Click);
    // Both sound buttons share Button9Click and differ only in the label that receives the chosen
    // file.
    connect(Button9, &QPushButton::clicked, this, [this] { Button9Click(lb_sound_ok); });
    connect(Button10, &QPushButton::clicked, this, [this] { Button9Click(lb_sound_not_ok); });
    connect(Button16, &QPushButton::clicked, this, &Tform_settings::Button16Click);
    connect(gb_barcode, &QGroupBox::clicked, this, &Tform_settings::gb_barcodeClick);
}

QString Tform_settings::message(int index) const
{
    // Without a host the message text is empty.
    return m_host ? m_host->message_text(index) : QString();
}

void Tform_settings::setVisible(bool visible)
{
    // Before the window system maps it, so that it opens at its size.
    if (visible && !isVisible()) {
        // Runs before placing, so the frame is placed at the widths it will have.
        line_up_path_boxes();
        // Where it was last time, its frame as much as its client area.
        place_frame(this,
                    place_ ? *place_ : centred_frame_over(this, parentWidget() ? parentWidget() : this));
    }
    if (!visible && isVisible())
        place_ = frame_top_left(this);
    QDialog::setVisible(visible);
}

void Tform_settings::line_up_path_boxes()
{
    // The boxes stand in the second column of their groups' grids, and the
    // groups one below the other: the first columns made as wide as the
    // widest caption in them (a caption spanning the row does not count),
    // and the room to spare given to the boxes, not to the captions.
    int widest = 0;
    // For example, captions 80 and 120 pixels wide in two groups give every first column 120, so
    // the boxes in all groups start at the same x.
    for (QGridLayout *grid : path_grids_)
        for (int i = 0; i < grid->count(); ++i) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            if (column == 0 && columns == 1)
                widest = std::max(widest, grid->itemAt(i)->sizeHint().width());
        }
    for (QGridLayout *grid : path_grids_) {
        grid->setColumnMinimumWidth(0, widest);
        grid->setColumnStretch(1, 1);
    }
}

void Tform_settings::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Only shows that the program causes reload the controls. A show sent by the window system,
    // such as on restore from minimised, keeps the edits in progress.
    if (!e->spontaneous())
        FormShow();
}

void Tform_settings::reject()
{
    // While m_searching is set, Escape and the window's close do nothing. Otherwise they behave
    // exactly like Cancel, which copies nothing.
    if (!m_searching)
        Button2Click(); // Escape and the window's close are Cancel
}

void Tform_settings::enumerate_usb_devices()
{
    // Stores the found sensors, bit boxes and ports in devices. fill_barcode_ports reads the ports
    // from it, so fill_device_lists must run first.
    devices = ::enumerate_usb_devices();
}

void Tform_settings::fill_device_lists()
{
    const Settings &s = m_host->settings();
    enumerate_usb_devices();

    // Item 0 is "*" and has no data, so the isValid test never matches it. It is chosen when the
    // stored serial matches no listed sensor, and take_devices_and_language stores "*" back for
    // it.
    const QSignalBlocker usb_block(xcombobox_usb);
    xcombobox_usb->clear();
    xcombobox_usb->addItem(QStringLiteral("*"));
    for (const UsbDeviceEntry &d : devices.sensors)
        xcombobox_usb->addItem(device_entry_text(d), d.serial);
    selectByData(
        xcombobox_usb, [&](const QVariant &v) { return v.isValid() && v.toString() == s.connect_usb_serial; },
        0);

    const QSignalBlocker box_block(xcb_bitcheck);
    xcb_bitcheck->clear();
    xcb_bitcheck->addItem(QStringLiteral("-"));
    for (const UsbDeviceEntry &d : devices.bitboxes)
        xcb_bitcheck->addItem(device_entry_text(d), d.serial);
    selectByData(
        xcb_bitcheck,
        [&](const QVariant &v) {
            // The bit box serial is compared with both sides trimmed, unlike the sensor serial.
            return v.isValid() && v.toString().trimmed() == s.bitbox_usb_serial.trimmed();
        },
        0);
}

void Tform_settings::fill_barcode_ports()
{
    const QString chosen = m_host->settings().barcode_port;
    const QSignalBlocker block(cb_barcode_comport);
    cb_barcode_comport->clear();
    for (const PortItem &p : barcode_port_items(devices.ports, chosen))
        cb_barcode_comport->addItem(p.text, p.path);
    // If no port item carries the stored port as data, the combo shows nothing.
    // take_program_options then keeps the stored port unchanged.
    selectByData(
        cb_barcode_comport, [&](const QVariant &v) { return v.toString() == chosen; }, -1);
}

void Tform_settings::FormShow()
{
    // Without a host the controls keep whatever they last showed.
    if (!m_host)
        return;
    Settings &s = m_host->settings();
    // 1-3.
    forEachQsBox(GroupBox8, s.qs_config, [](QCheckBox *box, int &field) { box->setChecked(field != 0); });
    // Every widget in the barcode group, at any depth, is enabled here regardless of the saved
    // settings.
    for (QWidget *w : gb_barcode->findChildren<QWidget *>())
        w->setEnabled(true);
    AdvPageControl1->setCurrentIndex(0);
    // 4-5. Devices and the connection.
    fill_device_lists();
    // Any connect_type other than 0 selects the LAN item. rg_connectionClick then enables the
    // groups that match the choice.
    rg_connection->setItemIndex(s.connect_type == 0 ? 0 : 1);
    rg_connectionClick();
    const int ip[] = {s.ip1, s.ip2, s.ip3, s.ip4};
    for (int i = 0; i < 4; ++i)
        ip_edits()[size_t(i)]->setText(QString::number(ip[i]));
    ed_port->setText(QString::number(s.port));
    cb_digital_in->setChecked(s.transmit_digital_in);
    ed_graph_port->setText(QString::number(s.connect_graph_port));
    ed_results_port->setText(QString::number(s.connect_results_port));
    setFlag(cb_graph, s.connect_lan_graph);
    setFlag(cb_results, s.connect_lan_results);
    // 6. Saving and options.
    setFlag(cb_save_results, s.auto_save_results);
    setFlag(cb_save_2nd, s.auto_save_2nd);
    setFlag(cb_save_graph, s.auto_save_graph);
    setFlag(cb_auto_connect, s.auto_connect);
    setFlag(cb_auto_graph, s.auto_graph);
    setFlag(cb_auto_results, s.auto_results);
    lb_save_results->setText(s.auto_save_results_path);
    lb_save_2nd->setText(s.auto_save_2nd_path);
    lb_save_2nd_template->setText(s.auto_save_2nd_template);
    lb_save_graph->setText(s.auto_save_graph_path);
    // 7. Languages.
    xcb_language->clear();
    xcb_language->addItems(language_items(paths::programFolder()));
    // The stored language is upper-cased before the search. If it is not listed, the combo has no
    // selection, and OK then fails at take_devices_and_language until a language is picked.
    xcb_language->setCurrentIndex(xcb_language->findText(s.program_language.toUpper(), Qt::MatchExactly));
    // 8.
    if (const int i = speed_samples_index(s.rot_speed_samples); i >= 0)
        cb_speed_samples->setCurrentIndex(i);
    // 9. Scanner.
    fill_barcode_ports();
    cb_barcode->setChecked(s.barcode_enable);
    ed_barcode_prefix->setText(s.barcode_prefix);
    lb_parameter_path->setText(s.bc_parameter_path);
    lb_template_path->setText(s.bc_template_path);
    lb_excel_path->setText(s.bc_excel_path);
    cb_bc_parameter->setChecked(s.bc_parameter);
    cb_bc_template->setChecked(s.bc_template);
    cb_bc_excel->setChecked(s.bc_excel);
    cb_program_to_load->setCurrentIndex(s.barcode_program_to_load);
    cb_bc_unfound->setChecked(s.bc_unfound);
    cb_bc_clear->setChecked(s.bc_clear);
    cb_barcode_debug->setChecked(s.show_barcode_debug);
    // 10. Visible values and units.
    setBits(CheckListBox1, s.visible_values_main);
    // After a list is filled, its unchecked items are locked if the limit is already reached. The
    // units list gets no such limit here.
    CheckListBox1Click(CheckListBox1);
    setBits(CheckListBox2, s.visible_values_values);
    CheckListBox1Click(CheckListBox2);
    setBits(CheckListBox3, s.visible_torque_units);
    // 11.
    setFlag(cb_sound_ok, s.play_ok_sound);
    lb_sound_ok->setText(s.play_ok_file);
    setFlag(cb_sound_not_ok, s.play_not_ok_sound);
    lb_sound_not_ok->setText(s.play_not_ok_file);
    cb_disable_set->setChecked(s.disable_set_button != 0);
    rg_extern_force->setItemIndex(s.extern_unit_f_selected);
    rg_extern_torque->setItemIndex(s.extern_unit_t_selected);
    lb_qspath->setText(s.qs_path);
    cb_qscomment->setChecked(s.qs_comment != 0);
    rg_qsformat->setItemIndex(s.qs_format);
    setFlag(cb_read_partno, s.config_read_partno);
    setFlag(cb_read_partname, s.config_read_partname);
    setFlag(cb_read_batch, s.config_read_batch);
    setFlag(cb_read_comment, s.config_read_comment);
    setFlag(cb_clear_results, s.config_clear_values);
    // 12. Foot switch.
    QStringList midi;
    for (const QString &port : MidiInput::inputNames())
        midi << MidiInput::productName(port);
    cb_footswitch->clear();
    cb_footswitch->addItems(footswitch_items(midi));
    // A stored foot switch that is not in the list falls back to item 0, because findText's -1 is
    // clamped to 0.
    cb_footswitch->setCurrentIndex(std::max(0, int(cb_footswitch->findText(s.footswitch, Qt::MatchExactly))));
    cb_foot_mode->setCurrentIndex(s.footswitch_mode);
    // 13. Sequencer and security.
    cb_sequencer->setChecked(s.sequencer_enabled);
    lb_sequencer_path->setText(s.sequencer_path);
    lb_sequencer_log_path->setText(s.sequencer_log_path);
    cb_seq_result_filename->setChecked(s.sequencer_log_filename);
    const bool scans[] = {s.sequencer_log_scan1, s.sequencer_log_scan2, s.sequencer_log_scan3,
                          s.sequencer_log_scan4};
    // The four scan flags go to the four scan_boxes in the same order that take_sequencer reads
    // them back.
    for (int i = 0; i < 4; ++i)
        scan_boxes()[size_t(i)]->setChecked(scans[i]);
    setFlag(cb_param_password, s.enable_param_password);
    setFlag(cb_set_password, s.enable_set_password);
    ed_password->setText(s.param_password);
    // 14 (the I/O box list was filled with the devices). 15. Forwarding.
    cb_zorvo->setChecked(s.zorvo);
    const int zorvo[] = {s.zorvo_ip1, s.zorvo_ip2, s.zorvo_ip3, s.zorvo_ip4};
    for (int i = 0; i < 4; ++i)
        zorvo_ip_edits()[size_t(i)]->setText(QString::number(zorvo[i]));
    ed_zorvo_port->setText(QString::number(s.zorvo_port));
    // 16.
    cb_save_resultsClick();
}

void Tform_settings::Button1Click()
{
    if (!m_host)
        return;
    // Each step copies its controls; a failing step stops the copy there,
    // and what the steps before it copied stays copied.
    auto failed = [this] { show_format_error(); };
    // The existing comment describes the stopping rule. For example, a bad graph port stops the
    // chain before the program options are copied. A bad forwarding address, checked last, leaves
    // every earlier step already stored in Settings even though the dialog stays open.
    if (!take_connection())
        return failed();
    take_program_options();
    if (!take_devices_and_language())
        return failed();
    take_lists_and_units();
    if (!take_footswitch())
        return failed();
    take_sequencer();
    take_security_and_qs();
    if (!take_forwarding())
        return failed();
    // The language is reloaded only after every step has succeeded, by which point
    // take_devices_and_language has stored program_language.
    m_host->loadlanguage(m_host->settings().program_language);
    accept();
}

void Tform_settings::Button2Click()
{
    // Cancel writes nothing into Settings; the next show reloads the controls from the unchanged
    // values.
    if (!m_searching)
        QDialog::reject();
}

void Tform_settings::show_format_error()
{
    // A modal box that blocks until Ok is pressed. The dialog stays open afterwards so the field
    // can be corrected.
    QMessageBox box(QMessageBox::NoIcon, messageBoxCaption(), message(10), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("settings_message"));
    box.exec();
}

bool Tform_settings::take_connection()
{
    Settings &s = m_host->settings();
    // Item 1 is LAN. With USB chosen, none of the LAN texts are parsed, so invalid text there does
    // not block OK.
    if (rg_connection->itemIndex() != 1)
        return true; // with USB the LAN fields keep their values
    std::array<QString, 4> octets;
    for (int i = 0; i < 4; ++i)
        octets[size_t(i)] = ip_edits()[size_t(i)]->text();
    // All three texts are parsed first but stored one after another. A valid address with a bad
    // graph port still writes the address and port before returning false.
    const std::optional<Address> a = address_text(octets, ed_port->text());
    const std::optional<int> graph = integer_text(ed_graph_port->text());
    const std::optional<int> results = integer_text(ed_results_port->text());
    if (!a)
        return false;
    s.ip1 = a->octets[0], s.ip2 = a->octets[1], s.ip3 = a->octets[2], s.ip4 = a->octets[3];
    s.port = a->port;
    if (!graph)
        return false;
    s.connect_graph_port = *graph;
    if (!results)
        return false;
    s.connect_results_port = *results;
    // The two LAN flags are copied only when all three texts parse.
    s.connect_lan_graph = flag(cb_graph);
    s.connect_lan_results = flag(cb_results);
    return true;
}

void Tform_settings::take_program_options()
{
    Settings &s = m_host->settings();
    s.auto_connect = flag(cb_auto_connect);
    s.auto_graph = flag(cb_auto_graph);
    s.auto_results = flag(cb_auto_results);
    s.auto_save_results = flag(cb_save_results);
    s.auto_save_2nd = flag(cb_save_2nd);
    s.auto_save_graph = flag(cb_save_graph);
    s.auto_save_results_path = lb_save_results->text();
    s.auto_save_2nd_path = lb_save_2nd->text();
    s.auto_save_2nd_template = lb_save_2nd_template->text();
    s.auto_save_graph_path = lb_save_graph->text();
    s.barcode_enable = cb_barcode->isChecked();
    if (cb_barcode_comport->currentIndex() >= 0)
        s.barcode_port = cb_barcode_comport->currentData().toString();
    s.barcode_prefix = ed_barcode_prefix->text();
    s.bc_parameter_path = lb_parameter_path->text();
    s.bc_template_path = lb_template_path->text();
    s.bc_excel_path = lb_excel_path->text();
    s.bc_parameter = cb_bc_parameter->isChecked();
    s.bc_template = cb_bc_template->isChecked();
    s.bc_excel = cb_bc_excel->isChecked();
    s.bc_unfound = cb_bc_unfound->isChecked();
    s.bc_clear = cb_bc_clear->isChecked();
    // The list's items come from the language file; without them the
    // choice stays as it was.
    if (cb_program_to_load->currentIndex() >= 0)
        s.barcode_program_to_load = cb_program_to_load->currentIndex();
    s.show_barcode_debug = cb_barcode_debug->isChecked();
    // The selected index is converted back to a sample count by speed_samples_value, the reverse
    // of speed_samples_index used in FormShow.
    s.rot_speed_samples = speed_samples_value(cb_speed_samples->currentIndex());
}

bool Tform_settings::take_devices_and_language()
{
    Settings &s = m_host->settings();
    // Index 0 is the "*" entry, so choosing it, or having no selection (-1), both store "*".
    s.connect_usb_serial =
        xcombobox_usb->currentIndex() > 0 ? xcombobox_usb->currentData().toString() : QStringLiteral("*");
    // The connection type is stored here, not in take_connection. A failed LAN field therefore
    // leaves the previous type in place.
    s.connect_type = rg_connection->itemIndex() == 1 ? 1 : 0;
    s.transmit_digital_in = cb_digital_in->isChecked();
    // Fails only when no language is selected; the USB serial, connection type and digital-in flag
    // are already written by then.
    if (xcb_language->currentIndex() < 0)
        return false;
    s.program_language = xcb_language->currentText();
    return true;
}

void Tform_settings::take_lists_and_units()
{
    Settings &s = m_host->settings();
    s.visible_values_main = bitsOf(CheckListBox1);
    s.visible_values_values = bitsOf(CheckListBox2);
    s.play_ok_sound = flag(cb_sound_ok);
    s.play_ok_file = lb_sound_ok->text();
    s.play_not_ok_sound = flag(cb_sound_not_ok);
    s.play_not_ok_file = lb_sound_not_ok->text();
    s.visible_torque_units = int(bitsOf(CheckListBox3));
    s.disable_set_button = flag(cb_disable_set);
    s.extern_unit_f_selected = rg_extern_force->itemIndex();
    s.extern_unit_t_selected = rg_extern_torque->itemIndex();
    s.qs_path = lb_qspath->text();
    s.qs_comment = flag(cb_qscomment);
    s.qs_format = rg_qsformat->itemIndex();
    s.config_read_partno = flag(cb_read_partno);
    s.config_read_partname = flag(cb_read_partname);
    s.config_read_batch = flag(cb_read_batch);
    s.config_read_comment = flag(cb_read_comment);
    s.config_clear_values = flag(cb_clear_results);
}

bool Tform_settings::take_footswitch()
{
    Settings &s = m_host->settings();
    // A missing stored name already fell back to item 0 in FormShow, so this fails only when
    // footswitch_items returned an empty list.
    if (cb_footswitch->currentIndex() < 0)
        return false;
    s.footswitch = cb_footswitch->currentText();
    s.footswitch_mode = cb_foot_mode->currentIndex();
    return true;
}

void Tform_settings::take_sequencer()
{
    Settings &s = m_host->settings();
    s.sequencer_enabled = cb_sequencer->isChecked();
    s.bitbox_usb_serial =
        xcb_bitcheck->currentIndex() > 0 ? xcb_bitcheck->currentData().toString() : QStringLiteral("-");
    s.sequencer_path = lb_sequencer_path->text();
    s.sequencer_log_path = lb_sequencer_log_path->text();
    s.sequencer_log_filename = cb_seq_result_filename->isChecked();
    bool *scans[] = {&s.sequencer_log_scan1, &s.sequencer_log_scan2, &s.sequencer_log_scan3,
                     &s.sequencer_log_scan4};
    for (int i = 0; i < 4; ++i)
        *scans[i] = scan_boxes()[size_t(i)]->isChecked();
}

void Tform_settings::take_security_and_qs()
{
    Settings &s = m_host->settings();
    s.enable_param_password = flag(cb_param_password);
    s.enable_set_password = flag(cb_set_password);
    // The password is stored trimmed, so leading or trailing spaces typed in the edit are dropped.
    s.param_password = ed_password->text().trimmed();
    // The same name walk as in FormShow, now writing 1 or 0 into each matched Q-DAS field.
    forEachQsBox(GroupBox8, s.qs_config,
                 [](QCheckBox *box, int &field) { field = box->isChecked() ? 1 : 0; });
}

bool Tform_settings::take_forwarding()
{
    Settings &s = m_host->settings();
    s.zorvo = cb_zorvo->isChecked();
    std::array<QString, 4> octets;
    for (int i = 0; i < 4; ++i)
        octets[size_t(i)] = zorvo_ip_edits()[size_t(i)]->text();
    // The forwarding address is parsed even when cb_zorvo is unchecked, so an invalid address
    // blocks OK either way.
    const std::optional<Address> a = address_text(octets, ed_zorvo_port->text());
    if (!a)
        return false;
    s.zorvo_ip1 = a->octets[0], s.zorvo_ip2 = a->octets[1], s.zorvo_ip3 = a->octets[2],
    s.zorvo_ip4 = a->octets[3];
    s.zorvo_port = a->port;
    return true;
}

void Tform_settings::rg_connectionClick()
{
    const int item = rg_connection->itemIndex();
    // With no item selected (-1), the groups keep their current state.
    if (item < 0)
        return;
    gb_usb->setEnabled(item == 0);
    for (QGroupBox *g : {gb_lan, gb_graph, gb_results})
        g->setEnabled(item == 1);
    // Runs after the groups' enabled state is set, so each group's title colour and direct
    // children follow it.
    for (QGroupBox *g : {gb_usb, gb_lan, gb_graph, gb_results})
        disable_childs(g);
}

void Tform_settings::disable_childs(QGroupBox *group)
{
    QPalette p = group->palette();
    // A disabled group's title turns grey; an enabled one takes the dialog's own text colour.
    p.setColor(QPalette::WindowText,
               group->isEnabled() ? palette().color(QPalette::WindowText) : QColor(Qt::gray));
    group->setPalette(p);
    for (QWidget *child : group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->setEnabled(group->isEnabled());
}

void Tform_settings::cb_save_resultsClick()
{
    // The path labels and buttons for saved results are enabled only while automatic saving is
    // checked.
    const bool on = cb_save_results->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{lb_save_results, lb_save_2nd, lb_save_2nd_template,
                                                       cb_save_2nd, Label16, Button4, Button11, Button12})
        w->setEnabled(on);
}

void Tform_settings::CheckListBox1Click(QListWidget *list)
{
    int checked = 0;
    for (int i = 0; i < list->count(); ++i)
        checked += list->item(i)->checkState() == Qt::Checked;
    // Blocked because setFlags emits itemChanged, which would call this method again for every
    // item.
    const QSignalBlocker block(list);
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        // Once the checked count reaches max_checked_values, every unchecked item loses
        // ItemIsEnabled, so no further item can be checked. Unchecking one runs this method again
        // through itemChanged, and the count drops below the limit, which re-enables the rest.
        const bool locked = checked >= max_checked_values && item->checkState() != Qt::Checked;
        item->setFlags(locked ? item->flags() & ~Qt::ItemIsEnabled : item->flags() | Qt::ItemIsEnabled);
    }
    // The viewport is repainted so that the changed enabled state shows at once.
    list->viewport()->update();
}
