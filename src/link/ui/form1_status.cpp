// The main window's side of the status answers and result frames: the
// parsers' outcome copied into the result panel, the diagnostics and the
// digital I/O window, the result sounds, the controller error window, and
// the result frame's row, log line and converter start.
#include "app/ui/unit_main.h"

#include "app/access_level.h"
#include "app/ui/unit_dio.h"
#include "app/ui/unit_error.h"
#include "link/result_dispatch.h"
#include "platform/paths.h"
#include "results/result_table_model.h"
#include "results/ui/result_panel.h"
#include "results/ui/unit_values.h"
#include "sequencer/sequencer.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSoundEffect>
#include <QTableView>
#include <QUrl>

namespace {

QColor rgb_colour(uint32_t rgb)
{
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

// A label of the main window itself: the other windows are its children and
// some reuse the same names (the about box has its own xLabel5).
void set_named_text(QWidget *root, const char *name, const QString &text)
{
    for (QLabel *label : root->findChildren<QLabel *>(QString::fromLatin1(name)))
        if (label->window() == root)
            label->setText(text);
}

QString edit_text(QWidget *root, const char *name)
{
    const auto *edit = root->findChild<QLineEdit *>(QString::fromLatin1(name));
    return edit ? edit->text() : QString();
}

// Plays a sound file asynchronously; a missing file or no audio device stays
// silent.
void play_sound(QObject *owner, const char *name, const QString &file)
{
    if (!QFileInfo::exists(file))
        return;
    auto *effect = owner->findChild<QSoundEffect *>(QString::fromLatin1(name));
    if (!effect) {
        effect = new QSoundEffect(owner);
        effect->setObjectName(QString::fromLatin1(name));
    }
    const QUrl url = QUrl::fromLocalFile(file);
    if (effect->source() != url)
        effect->setSource(url);
    effect->play();
}

// Torque formats, unit names and tables, and messages as the window holds
// them now.
result_formats current_result_formats(TForm1 *f)
{
    result_formats fmt;
    UnitState &u = f->params.units;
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
    fmt.message = [f](int i) { return f->Messages[i]; };
    return fmt;
}

} // namespace

void TForm1::parse_results_cmd(const QByteArray &s)
{
    status_state &st = results.status;
    UnitState &units = params.units;
    status_context ctx;
    ctx.auto_errorclear = results.auto_errorclear;
    ctx.supervisor = parts.access->supervisor();
    ctx.play_ok_sound = settings.play_ok_sound;
    ctx.play_not_ok_sound = settings.play_not_ok_sound;
    ctx.extern_unit_t_selected = settings.extern_unit_t_selected;
    ctx.extern_unit_f_selected = settings.extern_unit_f_selected;
    ctx.program_name = [this](int p) {
        return p >= 0 && p < int(params.program_names.size()) ? params.program_names[size_t(p)] : QString();
    };
    // The second channel's factor and decimals format its values here and
    // on the chart's right axis.
    result_formats fmt = current_result_formats(this);
    fmt.ext_torque = [&units, &st](double v) {
        units.ext_unit_factor = st.ext_unit_factor;
        units.ext_digits = st.ext_digits;
        return units.get_ext_torque_string_value(char(st.ext_tf.toLatin1()), v);
    };
    const status_outcome out = ::parse_results_cmd(s, st, ctx, fmt);
    if (!out.accepted)
        return;
    units.ext_unit_factor = st.ext_unit_factor;
    units.ext_digits = st.ext_digits;
    units.ext_unit_string = st.ext_unit_string;
    link.digital_in = st.digital_in;
    params.offset.status_answer(s, link.monotonic_ms ? link.monotonic_ms() : 0);

    for (int i = 0; i < 42; ++i) {
        QLabel *label = rlabel[size_t(i)];
        if (!label)
            continue;
        if (i == 0)
            set_program_label(label, out.rlabel[0]);
        else if (i == 1)
            set_status_label(label, out.rlabel[1], out.status_colour);
        else
            label->setText(out.rlabel[size_t(i)]);
    }
    params.generator.rlabel1 = st.screw_result == 0   ? RundownLabel::yellow
                               : st.screw_result == 1 ? RundownLabel::lime
                                                      : RundownLabel::other;
    setPanelText(2, out.status_panel2);

    if (out.play == status_outcome::sound::ok)
        play_sound(this, "sound_ok", settings.play_ok_file);
    else if (out.play == status_outcome::sound::not_ok)
        play_sound(this, "sound_not_ok", settings.play_not_ok_file);

    set_named_text(this, "xLabel10", out.xLabel10);
    set_named_text(this, "xLabel5", out.rlabel[2]);
    set_named_text(this, "xLabel8", out.rlabel[3]);
    set_named_text(this, "xlb_voltage", out.xlb_voltage);
    set_named_text(this, "xlb_temperature", out.xlb_temperature);
    set_named_text(this, "xlb_magnet", out.xlb_magnet);
    if (out.xlb_proximity)
        set_named_text(this, "xlb_proximity", *out.xlb_proximity);
    if (out.xlb_error_rate)
        set_named_text(this, "xlb_error_rate", *out.xlb_error_rate);
    if (form_dio) {
        const QColor lime(0, 255, 0), grey(160, 160, 164);
        for (size_t b = 0; b < form_dio->pn_out.size(); ++b)
            if (form_dio->pn_out[b])
                form_dio->pn_out[b]->setColor(st.digital_out & (1 << b) ? lime : grey);
        for (size_t b = 0; b < form_dio->pn_in.size(); ++b)
            if (form_dio->pn_in[b])
                form_dio->pn_in[b]->setColor(st.digital_in & (1 << b) ? lime : grey);
    }

    // The values window shows the same panel.
    if (form_values) {
        for (int i = 0; i < 42; ++i) {
            QLabel *mine = rlabel[size_t(i)];
            auto *theirs = mine ? form_values->findChild<QLabel *>(mine->objectName()) : nullptr;
            if (!theirs)
                continue;
            theirs->setText(mine->text());
            if (i == 1) {
                QFont font = theirs->font();
                font.setPointSize(mine->font().pointSize());
                theirs->setFont(font);
                theirs->setAutoFillBackground(true);
                QPalette p = theirs->palette();
                p.setColor(QPalette::Window, mine->palette().color(QPalette::Window));
                theirs->setPalette(p);
            }
        }
    }

    if (out.error == status_outcome::error_action::auto_clear) {
        link.error_clear_request = true;
    } else if (out.error == status_outcome::error_action::window && form_error) {
        form_error->form_type = out.error_window.form_type;
        form_error->show_clear = out.error_window.show_clear;
        form_error->error_text = out.error_window.text;
        form_error->error_color = rgb_colour(out.error_window.error_color);
        form_error->font_color = rgb_colour(out.error_window.font_color);
        form_error->exec();
        if (!link.error_clear_request)
            BtnDisconnectClick();
    }
}

void TForm1::parse_result_dataset(const QByteArray &s)
{
    result_settings rs;
    rs.zorvo = settings.zorvo;
    rs.results_on = results.results_on;
    rs.seq_started = parts.sequencer->seq_started();
    rs.footswitch_mode = settings.footswitch_mode;
    rs.auto_save_results = settings.auto_save_results;
    rs.auto_save_2nd = settings.auto_save_2nd;
    rs.auto_save_results_path = settings.auto_save_results_path;
    rs.auto_save_2nd_path = settings.auto_save_2nd_path;
    rs.auto_save_2nd_template = settings.auto_save_2nd_template;
    rs.sensor_serial = link.xlb_serial.trimmed();
    rs.header = {edit_text(this, "ed_result_partno"), edit_text(this, "ed_result_partname"),
                 edit_text(this, "ed_result_batch"), edit_text(this, "ed_result_comment")};

    result_sinks sinks;
    sinks.ports = &link_transport;
    sinks.sequencer = parts.sequencer;
    sinks.table = results_model;
    sinks.program_folder =
        results.converter_folder.isEmpty() ? paths::programFolder() : results.converter_folder;

    UnitState &units = params.units;
    const result_outcome out = dispatch_result(
        s, rs, current_result_formats(this), units.ext_unit_string, sinks, QDateTime::currentDateTime(),
        [&units](double v) { return units.get_ext_torque_string_value('T', v); });
    if (out.row_added && StringGrid_results) {
        const QModelIndex last = results_model->index(results_model->rowCount() - 1, 0);
        StringGrid_results->setCurrentIndex(last);
        StringGrid_results->scrollTo(last);
    }
    if (!out.accepted || rs.auto_save_results <= 0)
        return;
    if (out.log_written) {
        results.log_error.clear();
        return;
    }
    // The result stays in the table; the next one tries again. The notice
    // is not modal, so the link goes on.
    results.log_error = out.log_path + QStringLiteral(": ") + out.log_error;
    auto *notice = findChild<QMessageBox *>(QStringLiteral("results_log_notice"));
    if (!notice) {
        notice = new QMessageBox(QMessageBox::Warning, QString(), QString(), QMessageBox::Ok, this);
        notice->setObjectName(QStringLiteral("results_log_notice"));
        notice->setModal(false);
    }
    notice->setText(tr("The result could not be written to the daily result log.") + u'\n' +
                    results.log_error);
    notice->show();
}
