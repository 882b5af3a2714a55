// The main window's side of the status answers and result frames: the
// parsers' outcome copied into the result panel, the diagnostics and the
// digital I/O window, the result sounds, the controller error window, and
// the result frame's row, log line and converter start.
#include "app/ui/unit_main.h"

#include "app/access_level.h"
#include "app/ui/changed_only.h"
#include "app/ui/unit_dio.h"
#include "app/ui/unit_error.h"
#include "common/scope_guard.h"
#include "link/result_dispatch.h"
#include "platform/paths.h"
#include "results/result_table_model.h"
#include "results/ui/result_panel.h"
#include "results/ui/unit_values.h"
#include "sequencer/sequencer.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSoundEffect>
#include <QTableView>
#include <QUrl>

namespace {

QColor rgb_colour(uint32_t rgb)
{
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

// The result panel: program and status labels fitted, the others as they come.
void show_result_panel(const std::array<QLabel *, 42> &rlabel, const status_outcome &out)
{
    for (size_t i = 0; i < rlabel.size(); ++i) {
        if (!rlabel[i])
            continue;
        if (i == 0)
            set_program_label(rlabel[i], out.rlabel[0]);
        else if (i == 1)
            set_status_label(rlabel[i], out.rlabel[1], out.status_colour);
        else
            set_label_text(rlabel[i], out.rlabel[i]);
    }
}

// The sensor diagnostics of the calibration page.
void show_diagnostics(const ResultControls &ui, const status_outcome &out)
{
    set_label_text(ui.xLabel10, out.xLabel10);
    set_label_text(ui.xLabel5, out.rlabel[2]);
    set_label_text(ui.xLabel8, out.rlabel[3]);
    set_label_text(ui.xlb_voltage, out.xlb_voltage);
    set_label_text(ui.xlb_temperature, out.xlb_temperature);
    set_label_text(ui.xlb_magnet, out.xlb_magnet);
    if (out.xlb_proximity)
        set_label_text(ui.xlb_proximity, *out.xlb_proximity);
    if (out.xlb_error_rate)
        set_label_text(ui.xlb_error_rate, *out.xlb_error_rate);
}

// The digital I/O window's panels: lime for a set bit.
void show_digital_io(Tform_dio &dio, const status_state &st)
{
    const QColor lime(0, 255, 0), grey(160, 160, 164);
    for (size_t b = 0; b < dio.pn_out.size(); ++b)
        if (dio.pn_out[b])
            dio.pn_out[b]->setColor(st.digital_out & (1 << b) ? lime : grey);
    for (size_t b = 0; b < dio.pn_in.size(); ++b)
        if (dio.pn_in[b])
            dio.pn_in[b]->setColor(st.digital_in & (1 << b) ? lime : grey);
}

// The values window shows the same panel: texts, and the status label's
// size and colour.
void copy_to_values_window(const std::array<QLabel *, 42> &mine, Tform_values &values)
{
    for (size_t i = 0; i < mine.size(); ++i) {
        QLabel *theirs = values.rlabel[i];
        if (!mine[i] || !theirs)
            continue;
        set_label_text(theirs, mine[i]->text());
        if (i == 1) {
            set_point_size(theirs, mine[i]->font().pointSize());
            set_background(theirs, mine[i]->palette().color(QPalette::Window));
        }
    }
}

QString text_of(const QLineEdit *edit)
{
    return edit ? edit->text() : QString();
}

} // namespace

result_formats TForm1::current_result_formats()
{
    result_formats fmt;
    UnitState &u = params_.units;
    fmt.torque = [&u](double v) { return u.get_torque_string_value(v); };
    fmt.ext_torque = [&u](double v) { return u.get_ext_torque_string_value('T', v); };
    fmt.unit_string = u.unit_string;
    fmt.angle_unit_string = u.angle_unit_string;
    fmt.speed_unit_string = u.speed_unit_string;
    fmt.torque_unit = [](int i) {
        return i >= 1 && i <= TORQUE_UNIT_COUNT ? unit_entry{unit_t[size_t(i)], unit_factor_t[size_t(i)]}
                                                : unit_entry{};
    };
    fmt.force_unit = [](int i) {
        return i >= 1 && i <= FORCE_UNIT_COUNT ? unit_entry{unit_f[size_t(i)], unit_factor_f[size_t(i)]}
                                               : unit_entry{};
    };
    fmt.message = [this](int i) { return Messages_[i]; };
    return fmt;
}

// Plays a sound file asynchronously; a missing file or no audio device stays
// silent.
void TForm1::play_sound(QSoundEffect *&effect, const char *name, const QString &file)
{
    if (!QFileInfo::exists(file))
        return;
    if (!effect) {
        effect = new QSoundEffect(this);
        effect->setObjectName(QString::fromLatin1(name));
    }
    const QUrl url = QUrl::fromLocalFile(file);
    if (effect->source() != url)
        effect->setSource(url);
    effect->play();
}

void TForm1::parse_results_cmd(const QByteArray &s)
{
    status_state &st = results_.status;
    UnitState &units = params_.units;
    status_context ctx;
    ctx.auto_errorclear = results_.auto_errorclear;
    ctx.error_being_answered = results_.error_window_asked || link_.error_clear_request;
    ctx.supervisor = parts_.access->supervisor();
    ctx.play_ok_sound = settings_.play_ok_sound;
    ctx.play_not_ok_sound = settings_.play_not_ok_sound;
    ctx.extern_unit_t_selected = settings_.extern_unit_t_selected;
    ctx.extern_unit_f_selected = settings_.extern_unit_f_selected;
    ctx.program_name = [this](int p) {
        return p >= 0 && p < int(params_.program_names.size()) ? params_.program_names[size_t(p)] : QString();
    };
    // The second channel's factor and decimals format its values here and
    // on the chart's right axis.
    result_formats fmt = current_result_formats();
    fmt.ext_torque = [&units, &st](double v) {
        units.ext_unit_factor = st.ext_unit_factor;
        units.ext_digits = st.ext_digits;
        return units.get_ext_torque_string_value(char(st.ext_tf.toLatin1()), v);
    };
    // The torque format as data: the texts of fields that did not change
    // are kept while it stays the same.
    fmt.torque_format = units.torque_format();
    const status_outcome out = ::parse_results_cmd(s, st, ctx, fmt);
    if (!out.accepted)
        return;
    units.torque_texts_made(*fmt.torque_format);
    units.ext_unit_factor = st.ext_unit_factor;
    units.ext_digits = st.ext_digits;
    units.ext_unit_string = st.ext_unit_string;
    link_.digital_in = st.digital_in;
    params_.offset.status_answer(s, link_.monotonic_ms ? link_.monotonic_ms() : 0);

    params_.generator.rlabel1 = st.screw_result == 0   ? RundownLabel::yellow
                                : st.screw_result == 1 ? RundownLabel::lime
                                                       : RundownLabel::other;
    show_status(out);

    if (out.play == status_outcome::sound::ok)
        play_sound(result_ui_.sound_ok, "sound_ok", settings_.play_ok_file);
    else if (out.play == status_outcome::sound::not_ok)
        play_sound(result_ui_.sound_not_ok, "sound_not_ok", settings_.play_not_ok_file);

    if (out.error == status_outcome::error_action::auto_clear)
        link_.error_clear_request = true;
    else if (out.error == status_outcome::error_action::window && form_error)
        ask_controller_error(out.error_window);
}

// The controller error window is asked inside the tick and shown once the
// tick has returned, so the link polls, logs and sends on while it is open;
// a disconnect after it runs here too, where "DS0000" can go out.
void TForm1::ask_controller_error(const error_window_request &request)
{
    results_.error_window_asked = true;
    ticks_.questions.ask(request.text, [this, request] {
        const ScopeGuard answered([this] { results_.error_window_asked = false; });
        form_error->form_type = request.form_type;
        form_error->show_clear = request.show_clear;
        form_error->error_text = request.text;
        form_error->error_color = rgb_colour(request.error_color);
        form_error->font_color = rgb_colour(request.font_color);
        form_error->exec();
        // No clear asked for: the link ends. When the program is closing,
        // its shut-down disconnects; a link lost meanwhile is closed.
        if (!link_.error_clear_request && !close_requested && !close_started && link_.connected())
            BtnDisconnectClick();
    });
}

// The answer's texts and colours on the result panel, the status bar, the
// diagnostics, the I/O window and the values window. At rest the answers
// repeat unchanged about 75 times a second: one that would show what the
// last one showed, in the same windows, touches nothing.
void TForm1::show_status(const status_outcome &out)
{
    const status_state &st = results_.status;
    auto &shown = results_.status_shown;
    if (shown.valid && shown.digital_in == st.digital_in && shown.digital_out == st.digital_out &&
        shown.dio == form_dio && shown.values == form_values && shows_the_same(shown.out, out))
        return;
    show_result_panel(result_ui_.rlabel, out);
    setPanelText(2, out.status_panel2);
    show_diagnostics(result_ui_, out);
    if (form_dio)
        show_digital_io(*form_dio, st);
    if (form_values)
        copy_to_values_window(result_ui_.rlabel, *form_values);
    shown.valid = true;
    shown.out = out;
    shown.digital_in = st.digital_in;
    shown.digital_out = st.digital_out;
    shown.dio = form_dio;
    shown.values = form_values;
}

void TForm1::parse_result_dataset(const QByteArray &s)
{
    result_settings rs;
    rs.zorvo = settings_.zorvo;
    rs.results_on = results_.results_on;
    rs.seq_started = parts_.sequencer->seq_started();
    rs.footswitch_mode = settings_.footswitch_mode;
    rs.auto_save_results = settings_.auto_save_results;
    rs.auto_save_2nd = settings_.auto_save_2nd;
    rs.auto_save_results_path = settings_.auto_save_results_path;
    rs.auto_save_2nd_path = settings_.auto_save_2nd_path;
    rs.auto_save_2nd_template = settings_.auto_save_2nd_template;
    if (link_.serial_answered)
        rs.sensor_serial = link_.xlb_serial.trimmed();
    rs.header = {text_of(result_ui_.ed_result_partno), text_of(result_ui_.ed_result_partname),
                 text_of(result_ui_.ed_result_batch), text_of(result_ui_.ed_result_comment)};

    result_sinks sinks;
    sinks.ports = link_.ports;
    sinks.sequencer = parts_.sequencer;
    sinks.table = result_ui_.results_model;
    sinks.log_backlog = &results_.log_backlog;
    start_converters_through(sinks);

    UnitState &units = params_.units;
    const result_outcome out = dispatch_result(
        s, rs, current_result_formats(), units.ext_unit_string, sinks, QDateTime::currentDateTime(),
        [&units](double v) { return units.get_ext_torque_string_value('T', v); });
    if (out.row_added)
        show_last_row();
    if (out.accepted && rs.auto_save_results > 0)
        report_daily_log(out);
}

void TForm1::show_last_row()
{
    QTableView *grid = result_ui_.StringGrid_results;
    const QModelIndex last = result_ui_.results_model->index(result_ui_.results_model->rowCount() - 1, 0);
    grid->setCurrentIndex(last);
    grid->scrollTo(last);
}
