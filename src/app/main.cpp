// spindora_QX: creates the windows in their fixed order, runs the message
// loop and ends through the main window's shut-down, however it is closed.
#include "app/ui/unit_main.h"
#include "app/ui/unit_about.h"
#include "app/ui/unit_settings.h"
#include "app/ui/unit_progress.h"
#include "app/ui/unit_error.h"
#include "app/ui/unit_dio.h"
#include "app/ui/unit_pin.h"
#include "results/ui/unit_export.h"
#include "app/ui/unit_confirm.h"
#include "results/ui/unit_graph_export.h"
#include "results/ui/unit_cursor.h"
#include "app/ui/unit_ip_sensors.h"
#include "results/ui/unit_values.h"
#include "results/ui/unit_qs.h"
#include "link/ui/unit_debug.h"
#include "sequencer/ui/unit_seq_count.h"
#include "sequencer/ui/unit_seq_error.h"
#include "sequencer/ui/unit_id_input.h"
#include "sequencer/ui/unit_seq_edit.h"
#include "sequencer/ui/unit_seq_confirm.h"
#include "link/ui/unit_file_select.h"
#include "sequencer/ui/unit_seq_message.h"
#include "sequencer/ui/unit_qr.h"
#include "sequencer/ui/unit_bc_debug.h"
#include "sequencer/ui/unit_seq_pin.h"
#include "platform/termination_signals.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // A session ending (SIGTERM) or Ctrl+C closes the main window, which
    // runs the same shut-down as its close button.
    TerminationSignals termination;

    Form1 = new TForm1(app.arguments().mid(1));
    form_about = new Tform_about(Form1);
    form_settings = new Tform_settings(Form1);
    form_progress = new Tform_progress(Form1);
    form_error = new Tform_error(Form1);
    form_dio = new Tform_dio(Form1);
    form_pin = new Tform_pin(Form1);
    form_export = new Tform_export(Form1);
    form_confirm = new Tform_confirm(Form1);
    form_graph_export = new TForm_graph_export(Form1);
    form_cursor = new Tform_cursor(Form1);
    form_ip_sensors = new Tform_ip_sensors(Form1);
    form_values = new Tform_values(Form1);
    form_qs = new Tform_qs(Form1);
    form_debug = new Tform_debug(Form1);
    Form_seq_count = new TForm_seq_count(Form1);
    form_seq_error = new Tform_seq_error(Form1);
    form_id_input = new Tform_id_input(Form1);
    form_seq_edit = new Tform_seq_edit(Form1);
    form_seq_confirm = new Tform_seq_confirm(Form1);
    form_file_select = new Tform_file_select(Form1);
    form_seq_message = new Tform_seq_message(Form1);
    form_qr = new Tform_qr(Form1);
    form_bc_debug = new Tform_bc_debug(Form1);
    form_seq_pin = new Tform_seq_pin(Form1);
    QObject::connect(&termination, &TerminationSignals::terminationRequested, Form1, [] {
        if (Form1 && !Form1->closing())
            Form1->close();
        // A hidden main window still shuts down the same way.
        if (Form1 && !Form1->closing()) {
            Form1->FormClose();
            QCoreApplication::quit();
        }
    });

    Form1->DEFAULT_VENDOR = 0;
    Form1->show();
    const int rc = app.exec();
    // The other windows are the main window's children and go with it.
    delete Form1;
    return rc;
}
