// Curve recording, curve files, live samples, drop files and the automatic
// curve save as the main window runs them.
#include "app/ui/unit_error.h"
#include "app/ui/unit_main.h"
#include "app/ui/unit_progress.h"
#include "link/status_answer.h"
#include "platform/paths.h"
#include "results/curve_file.h"
#include "results/ui/chart_view.h"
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

namespace {

QToolButton *makeButton(QWidget *parent, const char *name, const QString &text, const QString &hint,
                        bool checkable = false)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setCheckable(checkable);
    parent->layout()->addWidget(b);
    return b;
}

} // namespace

void TForm1::build_curve_controls()
{
    // Graph page: the chart area above the button bar.
    auto *pageLayout = TabSheet1->layout();
    pageLayout->removeWidget(Chart1);
    auto *column = new QWidget(TabSheet1);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    Panel4 = new QWidget(column);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel2 = new QWidget(column);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *bar = new QHBoxLayout(Panel2);
    bar->setContentsMargins(3, 0, 3, 3);
    columnLayout->addWidget(Panel4, 1);
    columnLayout->addWidget(Panel2);
    pageLayout->addWidget(column);

    // The chart with its view buttons, which move with it between the pages.
    build_chart_controls();

    btnCursor = makeButton(Panel2, "btnCursor", tr("Cursor"), tr("Cursor"));
    btnplay = makeButton(Panel2, "btnplay", tr("Start"), tr("Start Graph"));
    BtnStop = makeButton(Panel2, "BtnStop", tr("Stop"), tr("Stop Graph"));
    BtnOpen = makeButton(Panel2, "BtnOpen", tr("Open"), tr("Open Graph File"));
    BtnSave = makeButton(Panel2, "BtnSave", tr("Save"), tr("Save Graph File"));
    btnrotate = makeButton(Panel2, "btnrotate", tr("Rotate"), tr("Rotate Graph to Reference"), true);
    bar->addStretch(1);
    BtnStop->setEnabled(false);
    BtnSave->setEnabled(false);

    // Sequencer page: its button bar below the grid.
    Panel11 = Sequencer1->findChild<QWidget *>(QStringLiteral("Panel11"));
    if (!Panel11) {
        Panel11 = new QWidget(Sequencer1);
        Panel11->setObjectName(QStringLiteral("Panel11"));
        new QHBoxLayout(Panel11);
        Panel11->layout()->setContentsMargins(3, 0, 3, 3);
        if (Sequencer1->layout())
            Sequencer1->layout()->addWidget(Panel11);
    }

    curves.units = &params.units;

    connect(btnCursor, &QToolButton::clicked, this, &TForm1::btnCursorClick);
    connect(btnplay, &QToolButton::clicked, this, &TForm1::btnplayClick);
    connect(BtnStop, &QToolButton::clicked, this, &TForm1::BtnStopClick);
    connect(BtnOpen, &QToolButton::clicked, this, &TForm1::BtnOpenClick);
    connect(BtnSave, &QToolButton::clicked, this, &TForm1::BtnSaveClick);
}

void TForm1::btnCursorClick()
{
    if ((!curves.sets.series(2).isEmpty() || !curves.sets.series(4).isEmpty()) && form_cursor &&
        !form_cursor->isVisible())
        form_cursor->show();
}

void TForm1::btnplayClick()
{
    curves.sets.clearActual();
    curves.rec.global_step_no = -1;
    curves.rec.resetStepWindows();
    curves.rec.angle_triggered = false;
    curves.rec.tim1 = 0;
    curves.rec.err_count = 0;
    btnplay->setEnabled(false);
    BtnStop->setEnabled(true);
    btnCursor->setEnabled(false);
    if (form_cursor)
        form_cursor->close();
    curves.rec.datadrop_shown = false;
    chart_view->repaint();
    // The link keeps running for a moment before recording starts.
    for (int i = 0; i < 100; ++i) {
        QThread::msleep(1);
        QApplication::processEvents();
    }
    curves.rec.graph_on = true;
}

void TForm1::BtnStopClick()
{
    curves.rec.graph_on = false;
    btnplay->setEnabled(true);
    BtnStop->setEnabled(false);
    btnCursor->setEnabled(true);
}

bool TForm1::save_graphics(const QString &filename)
{
    if (form_progress) {
        form_progress->Progressbar1->setMin(0);
        form_progress->Progressbar1->setMax(curves.sets.series(1).count());
        form_progress->Progressbar1->setPosition(0);
        form_progress->setModal(false);
        form_progress->show();
    }
    const bool saved = ::save_graphics(filename, curves.sets, curves.units->unit_type);
    if (form_progress)
        form_progress->close();
    if (saved)
        return true;
    QMessageBox::warning(this, QString(), message_text(5));
    return false;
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
    QMessageBox ask(QMessageBox::Question, QString(), message_text(25), QMessageBox::NoButton, this);
    QPushButton *reference = ask.addButton(message_text(26), QMessageBox::AcceptRole);
    ask.addButton(message_text(27), QMessageBox::RejectRole);
    ask.exec();
    open_graph_file(dialog.selectedFiles().first(), ask.clickedButton() == reference);
}

void TForm1::open_graph_file(const QString &filename, bool reference)
{
    if (!reference) {
        if (QWidget *excel = findChild<QWidget *>(QStringLiteral("btnsaveExcel")))
            excel->setEnabled(true);
    }
    const bool connected = BtnConnect && !BtnConnect->isEnabled();
    int unit_type = curves.units->unit_type;
    const CurveLoadResult r =
        loadCurveFile(filename, curves.sets, reference ? CurveTarget::Reference : CurveTarget::Actual,
                      connected, unit_type);
    if (unit_type != curves.units->unit_type) {
        // The unit buttons follow the loaded curve's sensor kind.
        curves.units->unit_type = unit_type;
        SelectUnit();
        show_unit_items();
    }
    auto message = [this](int index) { QMessageBox::warning(this, QString(), message_text(index)); };
    if (r.status == CurveLoadResult::CannotOpen) {
        message(4);
        return;
    }
    if (r.status == CurveLoadResult::SensorMismatch) {
        message(2);
        return;
    }
    params.refresh_required = true;
    chart_view->repaint();
    if (!btnplay->isEnabled())
        btnCursor->setEnabled(true);
}

void TForm1::graph_sample(const QByteArray &frame)
{
    curves.live.btnrotate = btnrotate && btnrotate->isChecked();
    curves.live.auto_save_graph = settings.auto_save_graph;
    curves.live.rot_speed_samples = settings.rot_speed_samples;
    parse_live_sample(frame, curves.live, curves.rec, curves.sets, [this] {
        // Show the finished curve at once.
        chart_view->repaint();
        QApplication::processEvents();
        chart_view->repaint();
        chart_view->repaint();
    });
}

void TForm1::show_live_sample_error()
{
    setPanelText(0, curves.live.trqtest_errorstring);
}

void TForm1::exchange_drop_files()
{
    curves.drop_io.digital_in_changed = link.digital_in_changed;
    // The digital-output drop file reports the outputs of the last status answer.
    curves.drop_io.digital_out = results.status.digital_out;
    ::exchange_drop_files(paths::documentsFolder(), curves.drop_io,
                          [this](const QString &line) { parts.scanner->scan_line(line); });
    link.digital_in_changed = curves.drop_io.digital_in_changed;
    if (curves.drop_io.refresh_required) {
        curves.drop_io.refresh_required = false;
        params.refresh_required = true;
    }
}

void TForm1::auto_curve_save()
{
    AutoSaveFlags flags{curves.live.save_graph_required, curves.seq_graph_saved, curves.rec.graph_on};
    AutoSaveContext ctx;
    ctx.auto_save_graph_path = settings.auto_save_graph_path;
    ctx.serial = link.xlb_serial;
    ctx.now = QDateTime::currentDateTime();
    parts.sequencer->sequence_context(ctx);
    ::auto_save_curve(flags, ctx, [this](const QString &name) { return save_graphics(name); });
    curves.live.save_graph_required = flags.save_graph_required;
    curves.seq_graph_saved = flags.seq_graph_saved;
    curves.rec.graph_on = flags.graph_on;
}

void TForm1::data_drop_alarm()
{
    if (!datadrop_alarm_due(curves.rec.err_count, curves.rec.graph_on, curves.rec.datadrop_shown))
        return;
    curves.rec.datadrop_shown = true;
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
    link.inbuffer.clear();
    link.ports->flushcomm();
}
