// Curve recording, curve files, live samples, drop files and the automatic
// curve save as the main window runs them.
#include "app/caption.h"
#include "app/ui/notice_window.h"
#include "app/ui/unit_error.h"
#include "app/ui/unit_main.h"
#include "app/ui/unit_progress.h"
#include "common/new_file.h"
#include "common/win1252.h"
#include "link/status_answer.h"
#include "platform/paths.h"
#include "results/curve_file.h"
#include "results/ui/chart_view.h"
#include "results/ui/tool_buttons.h"
#include "results/ui/unit_cursor.h"
#include "sequencer/scanner.h"
#include "sequencer/sequencer.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QResizeEvent>
#include <QTabWidget>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

void TForm1::build_curve_controls()
{
    // Graph page: the chart area above the button bar.
    auto *pageLayout = shell_ui_.TabSheet1->layout();
    pageLayout->removeWidget(shell_ui_.Chart1);
    auto *column = new QWidget(shell_ui_.TabSheet1);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    curve_ui_.Panel4 = new QWidget(column);
    curve_ui_.Panel4->setObjectName(QStringLiteral("Panel4"));
    curve_ui_.Panel2 = new QWidget(column);
    curve_ui_.Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *bar = new QHBoxLayout(curve_ui_.Panel2);
    bar->setContentsMargins(3, 0, 3, 3);
    columnLayout->addWidget(curve_ui_.Panel4, 1);
    columnLayout->addWidget(curve_ui_.Panel2);
    pageLayout->addWidget(column);

    // The chart with its view buttons, which move with it between the pages.
    build_chart_controls();

    curve_ui_.btnCursor = add_tool_button(curve_ui_.Panel2, "btnCursor", tr("Cursor"), tr("Cursor"));
    curve_ui_.btnplay = add_tool_button(curve_ui_.Panel2, "btnplay", tr("Start"), tr("Start Graph"));
    curve_ui_.BtnStop = add_tool_button(curve_ui_.Panel2, "BtnStop", tr("Stop"), tr("Stop Graph"));
    curve_ui_.BtnOpen = add_tool_button(curve_ui_.Panel2, "BtnOpen", tr("Open"), tr("Open Graph File"));
    curve_ui_.BtnSave = add_tool_button(curve_ui_.Panel2, "BtnSave", tr("Save"), tr("Save Graph File"));
    curve_ui_.btnrotate =
        add_tool_button(curve_ui_.Panel2, "btnrotate", tr("Rotate"), tr("Rotate Graph to Reference"), true);
    bar->addStretch(1);
    curve_ui_.BtnStop->setEnabled(false);
    curve_ui_.BtnSave->setEnabled(false);

    // Sequencer page: its button bar below the grid, as high as its buttons
    // (the view buttons come with the chart), which stand at its left.
    curve_ui_.Panel11 = new QWidget(shell_ui_.Sequencer1);
    curve_ui_.Panel11->setObjectName(QStringLiteral("Panel11"));
    curve_ui_.Panel11->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *seqBar = new QHBoxLayout(curve_ui_.Panel11);
    seqBar->setContentsMargins(3, 0, 3, 3);
    seqBar->addStretch(1);
    shell_ui_.Sequencer1->layout()->addWidget(curve_ui_.Panel11);

    connect(curve_ui_.btnCursor, &QToolButton::clicked, this, &TForm1::btnCursorClick);
    connect(curve_ui_.btnplay, &QToolButton::clicked, this, &TForm1::btnplayClick);
    connect(curve_ui_.BtnStop, &QToolButton::clicked, this, &TForm1::BtnStopClick);
    connect(curve_ui_.BtnOpen, &QToolButton::clicked, this, &TForm1::BtnOpenClick);
    connect(curve_ui_.BtnSave, &QToolButton::clicked, this, &TForm1::BtnSaveClick);
}

void TForm1::btnCursorClick()
{
    if ((!curves_.sets.series(2).isEmpty() || !curves_.sets.series(4).isEmpty()) && form_cursor &&
        !form_cursor->isVisible())
        form_cursor->show();
}

void TForm1::btnplayClick()
{
    curves_.sets.clearActual();
    curves_.rec.global_step_no = -1;
    curves_.rec.resetStepWindows();
    curves_.rec.angle_triggered = false;
    curves_.rec.tim1 = 0;
    curves_.rec.err_count = 0;
    curve_ui_.btnplay->setEnabled(false);
    curve_ui_.BtnStop->setEnabled(true);
    curve_ui_.btnCursor->setEnabled(false);
    if (form_cursor)
        form_cursor->close();
    curves_.rec.datadrop_shown = false;
    curve_ui_.chart_view->repaint();
    // The link keeps running for a moment before recording starts.
    for (int i = 0; i < 100; ++i) {
        QThread::msleep(1);
        QApplication::processEvents();
    }
    curves_.rec.graph_on = true;
}

void TForm1::BtnStopClick()
{
    curves_.rec.graph_on = false;
    curve_ui_.btnplay->setEnabled(true);
    curve_ui_.BtnStop->setEnabled(false);
    curve_ui_.btnCursor->setEnabled(true);
}

void TForm1::show_curve_progress(bool on)
{
    if (!form_progress)
        return;
    if (!on) {
        form_progress->close();
        return;
    }
    form_progress->Progressbar1->setMin(0);
    form_progress->Progressbar1->setMax(curves_.sets.series(1).count());
    form_progress->Progressbar1->setPosition(0);
    form_progress->setModal(false);
    form_progress->show();
}

bool TForm1::save_graphics(const QString &filename)
{
    show_curve_progress(true);
    const bool saved = ::save_graphics(filename, curves_.sets, curves_.units->unit_type);
    show_curve_progress(false);
    if (saved)
        return true;
    QMessageBox::warning(this, messageBoxCaption(), message_text(5));
    return false;
}

bool TForm1::save_new_curve_file(const QString &name, QString *error)
{
    // No progress window here: showing a window takes the activation from
    // the main window, which closes an open list or menu and takes the
    // focus from the edit being typed in. An automatic save comes in the
    // middle of the user's work; the writer pumps no events, so the window
    // would not have been painted anyway.
    return !writeNewFile(name, buildCurveFile(curves_.sets, curves_.units->unit_type), error).isEmpty();
}

void TForm1::BtnSaveClick()
{
    BtnStopClick();
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("SaveDialogGraph"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("graph file (*.spg)"));
    dialog.setDefaultSuffix(QStringLiteral("spg"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    save_graphics(dialog.selectedFiles().first());
}

void TForm1::BtnOpenClick()
{
    BtnStopClick();
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("OpenDialogGraph"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("graph file (*.spg)"));
    dialog.setDefaultSuffix(QStringLiteral("spg"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    QMessageBox ask(QMessageBox::Question, messageBoxCaption(), message_text(25), QMessageBox::NoButton,
                    this);
    QPushButton *reference = ask.addButton(message_text(26), QMessageBox::AcceptRole);
    ask.addButton(message_text(27), QMessageBox::RejectRole);
    ask.exec();
    open_graph_file(dialog.selectedFiles().first(), ask.clickedButton() == reference);
}

void TForm1::open_graph_file(const QString &filename, bool reference)
{
    if (!reference && curve_ui_.btnsaveExcel)
        curve_ui_.btnsaveExcel->setEnabled(true);
    const bool connected = link_.connected();
    int unit_type = curves_.units->unit_type;
    const CurveLoadResult r =
        loadCurveFile(filename, curves_.sets, reference ? CurveTarget::Reference : CurveTarget::Actual,
                      connected, unit_type);
    if (unit_type != curves_.units->unit_type) {
        // The unit buttons follow the loaded curve's sensor kind.
        curves_.units->unit_type = unit_type;
        SelectUnit();
        show_unit_items();
    }
    auto message = [this](int index) {
        QMessageBox::warning(this, messageBoxCaption(), message_text(index));
    };
    if (r.status == CurveLoadResult::CannotOpen) {
        message(4);
        return;
    }
    if (r.status == CurveLoadResult::SensorMismatch) {
        message(2);
        return;
    }
    params_.refresh_required = true;
    curve_ui_.chart_view->repaint();
    if (!curve_ui_.btnplay->isEnabled())
        curve_ui_.btnCursor->setEnabled(true);
}

void TForm1::graph_sample(const QByteArray &frame)
{
    curves_.live.btnrotate = curve_ui_.btnrotate && curve_ui_.btnrotate->isChecked();
    curves_.live.auto_save_graph = settings_.auto_save_graph;
    curves_.live.rot_speed_samples = settings_.rot_speed_samples;
    parse_live_sample(frame, curves_.live, curves_.rec, curves_.sets, [this] {
        // The finished curve shows at once: painted as soon as this tick
        // ends, not inside it, so the tick stays short and nothing runs
        // nested in the splitter.
        curve_ui_.chart_view->chart->replot(QCustomPlot::rpQueuedReplot);
    });
}

void TForm1::show_live_sample_error()
{
    // While results wait for the daily result log, panel 0 says so: a result
    // that is not yet safe outweighs a live sample's error text.
    const QString &waiting = results_.log_waiting_text;
    setPanelText(0, waiting.isEmpty() ? curves_.live.trqtest_errorstring : waiting);
}

void TForm1::exchange_drop_files()
{
    curves_.drop_io.digital_in_changed = link_.digital_in_changed;
    // The digital-output drop file reports the outputs of the last status answer.
    curves_.drop_io.digital_out = results_.status.digital_out;
    if (curves_.drop_folder.isEmpty())
        curves_.drop_folder = paths::documentsFolder();
    ::exchange_drop_files(curves_.drop_folder, curves_.drop_io,
                          [this](const QString &line) { parts_.scanner->scan_line(line); });
    // A drop file skipped (a pipe, a device, a huge file) is said once.
    for (const QString &note : std::exchange(curves_.drop_io.notes, {}))
        monitor("! " + toWin1252(note));
    link_.digital_in_changed = curves_.drop_io.digital_in_changed;
    if (curves_.drop_io.refresh_required) {
        curves_.drop_io.refresh_required = false;
        params_.refresh_required = true;
    }
}

void TForm1::auto_curve_save()
{
    AutoSaveFlags flags{curves_.live.save_graph_required, curves_.seq_graph_saved, curves_.rec.graph_on};
    // Asked on every transmitter call: the context only for a save.
    const auto context = [this] {
        AutoSaveContext ctx;
        ctx.auto_save_graph_path = settings_.auto_save_graph_path;
        ctx.serial = link_.xlb_serial;
        ctx.now = QDateTime::currentDateTime();
        parts_.sequencer->sequence_context(ctx);
        return ctx;
    };
    const AutoSaved saved = ::auto_save_curve(flags, context, [this](const QString &name, QString *error) {
        return save_new_curve_file(name, error);
    });
    curves_.live.save_graph_required = flags.save_graph_required;
    curves_.seq_graph_saved = flags.seq_graph_saved;
    curves_.rec.graph_on = flags.graph_on;
    if (saved.tried)
        tell_curve_save(saved);
}

void TForm1::tell_curve_save(const AutoSaved &saved)
{
    // A notice, not a box: this runs inside the 5 ms tick after every
    // rundown, and a box would hold the link until it was answered.
    CurveSaveFailures &failures = curves_.save_failures;
    const CurveSaveFailures::Tell tell = failures.saved(saved.folder, saved.error);
    if (tell == CurveSaveFailures::Tell::nothing)
        return;
    const QString text = message_text(5) + u'\n' + failures.text();
    if (tell == CurveSaveFailures::Tell::show)
        show_notice_window(curve_ui_.curve_save_notice, this, "curve_save_notice", text);
    else
        update_notice_window(curve_ui_.curve_save_notice, text);
}

void TForm1::data_drop_alarm()
{
    if (!datadrop_alarm_due(curves_.rec.err_count, curves_.rec.graph_on, curves_.rec.datadrop_shown))
        return;
    curves_.rec.datadrop_shown = true;
    if (form_error) {
        form_error->form_type = 0;
        form_error->show_clear = false;
        form_error->error_text = message_text(13);
        form_error->error_color = QColor(0x00, 0x00, 0xFF);
        form_error->font_color = QColor(0xFF, 0xFF, 0xFF);
        form_error->setModal(false);
        form_error->show();
    }
    BtnStopClick();
    link_.inbuffer.clear();
    link_.ports->flushcomm();
}
