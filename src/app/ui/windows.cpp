/*
 * Builds the program's windows and takes them down again. createWindows makes the main window
 * first and then each other window with Form1 as its parent, wiring some of them right after
 * construction to hosts, access objects or settings that live in Form1. destroyWindows deletes
 * only Form1 and then clears every global pointer, the main window's and each other window's.
 */
#include "app/ui/windows.h"

#include "app/ui/unit_about.h"
#include "app/ui/unit_confirm.h"
#include "app/ui/unit_dio.h"
#include "app/ui/unit_error.h"
#include "app/ui/unit_ip_sensors.h"
#include "app/ui/unit_main.h"
#include "app/ui/unit_pin.h"
#include "app/ui/unit_progress.h"
#include "app/ui/unit_settings.h"
#include "link/ui/unit_debug.h"
#include "link/ui/unit_file_select.h"
#include "results/ui/unit_cursor.h"
#include "results/ui/unit_export.h"
#include "results/ui/unit_graph_export.h"
#include "results/ui/unit_qs.h"
#include "results/ui/unit_values.h"
#include "sequencer/ui/unit_bc_debug.h"
#include "sequencer/ui/unit_id_input.h"
#include "sequencer/ui/unit_qr.h"
#include "sequencer/ui/unit_seq_confirm.h"
#include "sequencer/ui/unit_seq_count.h"
#include "sequencer/ui/unit_seq_edit.h"
#include "sequencer/ui/unit_seq_error.h"
#include "sequencer/ui/unit_seq_message.h"
#include "sequencer/ui/unit_seq_pin.h"

TForm1 *createWindows(const QStringList &args)
{
    // Form1 has to exist first, because every later window takes it as parent and several of the
    // wirings below read its members.
    Form1 = new TForm1(args);
    // Owned by the main window, so they end with it.
    form_about = new Tform_about(Form1);
    form_settings = new Tform_settings(Form1);
    // The host is set straight after construction, before the dialog can first be shown. The host
    // object belongs to Form1, which the dialog does not outlive.
    form_settings->setHost(&Form1->settings_dialog_host());
    form_progress = new Tform_progress(Form1);
    form_error = new Tform_error(Form1);
    form_dio = new Tform_dio(Form1);
    form_pin = new Tform_pin(Form1);
    form_pin->setAccess(&Form1->password_access());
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
    form_seq_edit->setHost(&Form1->seq_edit_host());
    form_seq_confirm = new Tform_seq_confirm(Form1);
    form_file_select = new Tform_file_select(Form1);
    form_seq_message = new Tform_seq_message(Form1);
    form_qr = new Tform_qr(Form1);
    // The QR window is given the address of the configuration inside Form1's settings, so it works
    // on that one object and not on a copy of it.
    form_qr->qr_config = &Form1->settings().qr_config;
    form_bc_debug = new Tform_bc_debug(Form1);
    form_seq_pin = new Tform_seq_pin(Form1);
    return Form1;
}

void destroyWindows()
{
    // The other windows end together with Form1, so they are not deleted one by one. Their globals
    // are still cleared afterwards so that no code can reach a freed window through them.
    delete Form1;
    Form1 = nullptr;
    form_about = nullptr;
    form_settings = nullptr;
    form_progress = nullptr;
    form_error = nullptr;
    form_dio = nullptr;
    form_pin = nullptr;
    form_export = nullptr;
    form_confirm = nullptr;
    form_graph_export = nullptr;
    form_cursor = nullptr;
    form_ip_sensors = nullptr;
    form_values = nullptr;
    form_qs = nullptr;
    form_debug = nullptr;
    Form_seq_count = nullptr;
    form_seq_error = nullptr;
    form_id_input = nullptr;
    form_seq_edit = nullptr;
    form_seq_confirm = nullptr;
    form_file_select = nullptr;
    form_seq_message = nullptr;
    form_qr = nullptr;
    form_bc_debug = nullptr;
    form_seq_pin = nullptr;
}
