#pragma once
// Every user setting of the main program and how it is kept in the settings
// file. The main window reads the file once when it is first shown and
// writes it once when it closes; in between the settings live only here.
#include "results/qs_config.h"
#include "sequencer/qr_config.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class IniFile;

struct Settings {
    // [connection]
    int connect_type = 0; // 0 USB serial link, else LAN
    QString connect_usb_serial;
    int connect_lan_graph = 0;
    int connect_lan_results = 0;
    int connect_graph_port = 0;
    int connect_results_port = 0;
    int ip1 = 0, ip2 = 0, ip3 = 0, ip4 = 0;
    int port = 0;
    // [program]
    QString program_language;
    int unit_selected = 0;
    bool transmit_digital_in = true;
    // [Security]
    int allow_7416 = 0; // read, never written
    // The built-in codes of the extended view (level 2) and of the service
    // level: read, never written, logged or shown.
    QString extended_code = QStringLiteral("5083");
    QString service_code = QStringLiteral("7416");
    int disable_set_button = 0;
    // [export]: template lists of the results and the curve export; the last
    // entry is the selected one after reading.
    QStringList export_templates;
    QStringList graph_export_templates;
    // [options]
    int auto_connect = 0;
    int auto_graph = 0;
    int auto_results = 0;
    int auto_save_graph = 0;
    int auto_save_results = 0;
    int auto_save_2nd = 0;
    QString auto_save_2nd_template;
    int rot_speed_samples = 2;
    QString auto_save_graph_path;
    QString auto_save_results_path;
    QString auto_save_2nd_path;
    int64_t visible_values_main = 0;
    int64_t visible_values_values = 0;
    int visible_torque_units = 0;
    int visible_force_units = 0;
    int play_ok_sound = 1;
    int play_not_ok_sound = 1;
    QString play_ok_file;
    QString play_not_ok_file;
    // [barcode]
    bool barcode_enable = false;
    QString barcode_port; // device path of the scanner's serial port
    QString barcode_prefix;
    int barcode_program_to_load = 0;
    QString bc_parameter_path;
    QString bc_template_path;
    QString bc_excel_path;
    bool bc_parameter = false;
    bool bc_template = false;
    bool bc_excel = false;
    bool bc_unfound = false;
    bool bc_clear = false;
    bool show_barcode_debug = false;
    QString date_time_format; // read, never written
    // [option]
    int config_read_partno = 0;
    int config_read_partname = 0;
    int config_read_batch = 0;
    int config_read_comment = 0;
    int config_clear_values = 0;
    QString footswitch;
    int footswitch_mode = 0;
    int enable_param_password = 0;
    int enable_set_password = 0;
    QString param_password;
    // [sequencer]
    bool sequencer_enabled = false;
    QString sequencer_path;
    QString sequencer_log_path;
    bool sequencer_log_filename = false;
    bool sequencer_log_scan1 = false;
    bool sequencer_log_scan2 = false;
    bool sequencer_log_scan3 = false;
    bool sequencer_log_scan4 = false;
    QString bitbox_usb_serial;
    // [zorvo]
    bool zorvo = false;
    int zorvo_ip1 = 0, zorvo_ip2 = 0, zorvo_ip3 = 0, zorvo_ip4 = 0;
    int zorvo_port = 0;
    // [ortela]
    int extern_unit_f_selected = 0;
    int extern_unit_t_selected = 0;
    // [QS]
    QString qs_path;
    int qs_comment = 0;
    int qs_format = 0;
    qs_config_t qs_config;
    // [QR]
    qr_config_t qr_config;
    // [window]
    int window_left = 0, window_top = 0, window_width = 0, window_height = 0;
    int window_maximized = 0; // the size above is the one it returns to
    int cursor_left = 0, cursor_top = 0;
    int values_left = 0, values_top = 0;
};

// Folders that defaults and file lookups depend on.
struct SettingsEnvironment {
    QString programFolder;   // without a closing '/'
    QString documentsFolder; // without a closing '/'
};

// The start values before the file is read: both result sounds on with the
// sound files of the program folder; everything else as Settings{} holds it.
void setStartValues(Settings &s, const SettingsEnvironment &env);

// Which file is read and which is written.
struct SettingsFiles {
    QString readPath;  // empty when no candidate exists (all defaults)
    QString writePath; // the instance file of the chosen folder
    // What was found at a candidate's name that is not a file (a named
    // pipe, a device, a folder): not read, moved aside where it could be,
    // one sentence each for the user.
    QStringList set_aside;
};
// userFolder/globalFolder are the per-user and all-users application-data
// folders; the base name's subfolder of each folder looked into is created
// when missing. Only a regular file counts as a candidate.
SettingsFiles chooseSettingsFiles(bool use_global, const QString &instance, const QString &baseName,
                                  const QString &userFolder, const QString &globalFolder);
// The file the close writes (SettingsFiles::writePath), found without
// touching the disk.
QString settingsWritePath(bool use_global, const QString &instance, const QString &baseName,
                          const QString &userFolder, const QString &globalFolder);

// Every key into its field; template entries only when they name an
// existing file.
void readSettings(const IniFile &ini, Settings &s, const SettingsEnvironment &env);
// The safe start: only the link, language, unit, service-code switch and
// main window geometry go back to their defaults; the rest stays as it is.
void applySafeStart(Settings &s);
// Every key that the program writes, in the table's order.
void writeSettings(IniFile &ini, const Settings &s);

// A position beyond the desktop's extent moves back by the window's size.
int clampWindowPosition(int pos, int desktopExtent, int windowExtent);

// The Windows UI language id of a locale (0 when none is known to us), and
// the language file name it chooses.
int windowsUiLanguageId(const QString &localeName);
QString languageForUiId(int id);
// "-" resolves through the UI language; a name without a .lan file in the
// program folder becomes "English". Any other name is used unchanged.
QString resolveProgramLanguage(const QString &language, int uiLanguageId, const QString &programFolder);

// Status panel 1: "USB (serial)" or "LAN (a.b.c.d:port)".
QString linkStatusText(const Settings &s);
