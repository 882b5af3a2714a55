// Extras > "Firmware Update": the main window's side of the update, which
// runs as one sequence (app/firmware_update.h) while the window's ticks go on.
#include "app/caption.h"
#include "app/ui/unit_main.h"

#include "app/ui/unit_progress.h"
#include "link/parameter_files.h"
#include "platform/device_list.h"
#include "platform/paths.h"

#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>

void TForm1::Update1Click()
{
    run_firmware_update(*this, update_config_);
}

void TForm1::set_auto_errorclear(bool on)
{
    results_.auto_errorclear = on;
}

void TForm1::set_window_enabled(bool on)
{
    // The window's content and menus take no input; the window itself stays
    // enabled, as its message boxes and the progress window belong to it.
    centralWidget()->setEnabled(on);
    menuBar()->setEnabled(on);
}

int TForm1::sensor_count()
{
    return int(enumerate_usb_devices().sensors.size());
}

void TForm1::stop_live_capture()
{
    BtnStopClick();
}

void TForm1::show_message(int index)
{
    // A confirmation box with an OK button only.
    QMessageBox box(QMessageBox::Question, messageBoxCaption(), message_text(index), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("update_message"));
    box.exec();
}

void TForm1::show_progress(int position)
{
    if (!form_progress)
        return;
    form_progress->Progressbar1->setMin(0);
    form_progress->Progressbar1->setMax(firmware_update::progress_max);
    form_progress->Progressbar1->setPosition(position);
    form_progress->show();
}

void TForm1::close_progress()
{
    if (form_progress)
        form_progress->close();
}

bool TForm1::connected() const
{
    return link_.connected();
}

QString TForm1::sensor_serial() const
{
    return link_.xlb_serial;
}

bool TForm1::controller_connect() const
{
    return link_.controller_connect;
}

bool TForm1::params_loading() const
{
    return params_.loader.get_params_request;
}

void TForm1::connect_link()
{
    BtnConnectClick();
}

void TForm1::disconnect_link()
{
    BtnDisconnectClick();
}

bool TForm1::save_params(const QString &path)
{
    return parts_.param_files->save_params(path);
}

bool TForm1::read_params(const QString &path)
{
    // With the calibration, without questions or options, all programs.
    return parts_.param_files->read_params(path, true, false, false, 0);
}

void TForm1::request_parameter_saves()
{
    link_.calib_param_save_request = true;
    link_.param_save_request = true;
    link_.param_save_request_processed = false;
    link_.calib_param_save_request_processed = false;
}

bool TForm1::parameter_saves_pending() const
{
    return link_.param_save_request || link_.calib_param_save_request;
}
