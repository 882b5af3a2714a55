#include "app/settings.h"

#include "platform/ini_file.h"
#include "platform/paths.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace {

const QString kConnection = QStringLiteral("connection");
const QString kProgram = QStringLiteral("program");
const QString kSecurity = QStringLiteral("Security");
const QString kExport = QStringLiteral("export");
const QString kOptions = QStringLiteral("options");
const QString kBarcode = QStringLiteral("barcode");
const QString kOption = QStringLiteral("option");
const QString kSequencer = QStringLiteral("sequencer");
const QString kZorvo = QStringLiteral("zorvo");
const QString kOrtela = QStringLiteral("ortela");
const QString kQS = QStringLiteral("QS");
const QString kQR = QStringLiteral("QR");
const QString kWindow = QStringLiteral("window");

QStringList readTemplates(const IniFile &ini, const QString &countKey, const QString &prefix)
{
    QStringList list;
    const int count = ini.readInteger(kExport, countKey, 0);
    for (int n = 1; n <= count; ++n) {
        const QString name = ini.readString(kExport, prefix + QString::number(n), QString());
        if (!name.isEmpty() && QFileInfo::exists(name))
            list << name;
    }
    return list;
}

void writeTemplates(IniFile &ini, const QString &countKey, const QString &prefix, const QStringList &list)
{
    ini.writeInteger(kExport, countKey, list.size());
    for (int n = 1; n <= list.size(); ++n)
        if (!list[n - 1].isEmpty())
            ini.writeString(kExport, prefix + QString::number(n), list[n - 1]);
}

} // namespace

void setStartValues(Settings &s, const SettingsEnvironment &env)
{
    s.play_ok_sound = 1;
    s.play_not_ok_sound = 1;
    s.play_ok_file = paths::findCaseInsensitive(env.programFolder, QStringLiteral("okay.wav"));
    s.play_not_ok_file = paths::findCaseInsensitive(env.programFolder, QStringLiteral("no.wav"));
    s.rot_speed_samples = 2;
    s.transmit_digital_in = true;
}

SettingsFiles chooseSettingsFiles(bool use_global, const QString &instance, const QString &baseName,
                                  const QString &userFolder, const QString &globalFolder)
{
    const QString userDir = userFolder + u'/' + baseName;
    const QString globalDir = globalFolder + u'/' + baseName;
    const QString instanceFile = baseName + instance + QStringLiteral(".ini");
    const QString baseFile = baseName + QStringLiteral(".ini");

    SettingsFiles files;
    files.writePath = (use_global ? globalDir : userDir) + u'/' + instanceFile;

    QStringList folders;
    if (use_global)
        folders << globalDir;
    folders << userDir;
    for (const QString &dir : folders) {
        QDir().mkpath(dir); // a folder that can't be created only means no file there
        for (const QString &file : {instanceFile, baseFile}) {
            const QString path = dir + u'/' + file;
            if (QFileInfo(path).isFile()) {
                files.readPath = path;
                return files;
            }
        }
    }
    return files;
}

void readSettings(const IniFile &ini, Settings &s, const SettingsEnvironment &env)
{
    const QString docs = env.documentsFolder;
    auto integer = [&](const QString &sec, const char *key, int def) {
        return ini.readInteger(sec, QLatin1String(key), def);
    };
    auto text = [&](const QString &sec, const char *key, const QString &def) {
        return ini.readString(sec, QLatin1String(key), def);
    };
    auto onoff = [&](const QString &sec, const char *key, bool def) {
        return ini.readBool(sec, QLatin1String(key), def);
    };

    s.connect_type = integer(kConnection, "connect_type", 0);
    s.connect_usb_serial = text(kConnection, "usb_serial", QStringLiteral("*"));
    s.connect_lan_graph = integer(kConnection, "lan_graph", 0);
    s.connect_lan_results = integer(kConnection, "lan_results", 0);
    s.connect_graph_port = integer(kConnection, "lan_graph_port", 9000);
    s.connect_results_port = integer(kConnection, "lan_results_port", 9001);
    s.ip1 = integer(kConnection, "ip1", 192);
    s.ip2 = integer(kConnection, "ip2", 168);
    s.ip3 = integer(kConnection, "ip3", 1);
    s.ip4 = integer(kConnection, "ip4", 250);
    s.port = integer(kConnection, "port", 10001);

    s.program_language = text(kProgram, "language", QStringLiteral("-"));
    s.unit_selected = integer(kProgram, "unit_selected", 3);
    s.transmit_digital_in = onoff(kProgram, "transmit_digital_in", true);

    s.allow_7416 = integer(kSecurity, "allow_supervisor", 0);
    s.disable_set_button = integer(kSecurity, "disable_set", 0);

    s.export_templates = readTemplates(ini, QStringLiteral("template_num"), QStringLiteral("template"));
    s.graph_export_templates =
        readTemplates(ini, QStringLiteral("template_graph_num"), QStringLiteral("graph_template"));

    s.auto_connect = integer(kOptions, "auto_connect", 0);
    s.auto_graph = integer(kOptions, "auto_graph", 1);
    s.auto_results = integer(kOptions, "auto_results", 1);
    s.auto_save_graph = integer(kOptions, "auto_save_graph", 0);
    s.auto_save_results = integer(kOptions, "auto_save_results", 0);
    s.auto_save_2nd = integer(kOptions, "auto_save_2nd", 0);
    s.auto_save_2nd_template =
        text(kOptions, "auto_save_2nd_template",
             paths::findCaseInsensitive(env.programFolder, QStringLiteral("Convert_Templates/export.xlsx")));
    s.rot_speed_samples = integer(kOptions, "rot_speed_samples", 100);
    s.auto_save_graph_path = text(kOptions, "auto_save_graph_path", docs);
    s.auto_save_results_path = text(kOptions, "auto_save_results_path", docs);
    s.auto_save_2nd_path = text(kOptions, "auto_save_2nd_path", docs);
    s.visible_values_main = ini.readInt64(kOptions, QStringLiteral("visible_items_main"), 31);
    s.visible_values_values = ini.readInt64(kOptions, QStringLiteral("visible_items_values"), 16352);
    s.visible_torque_units = integer(kOptions, "visible_torque_units", 255);
    s.visible_force_units = integer(kOptions, "visible_force_units", 255);
    s.play_ok_sound = integer(kOptions, "play_ok_sound", 0);
    s.play_not_ok_sound = integer(kOptions, "play_not_ok_sound", 0);
    s.play_ok_file = text(kOptions, "play_ok_file",
                          paths::findCaseInsensitive(env.programFolder, QStringLiteral("okay.wav")));
    s.play_not_ok_file = text(kOptions, "play_not_ok_file",
                              paths::findCaseInsensitive(env.programFolder, QStringLiteral("no.wav")));

    s.barcode_enable = onoff(kBarcode, "enabled", false);
    // The scanner's port is a device path here; COM1 corresponds to the first
    // on-board serial port.
    s.barcode_port = text(kBarcode, "port", QStringLiteral("/dev/ttyS0"));
    s.barcode_prefix = text(kBarcode, "prefix", QString());
    s.barcode_program_to_load = integer(kBarcode, "program_to_load", 0);
    s.bc_parameter_path = text(kBarcode, "parameter_path", docs);
    s.bc_template_path = text(kBarcode, "template_path", docs);
    s.bc_excel_path = text(kBarcode, "excel_path", docs);
    s.bc_parameter = onoff(kBarcode, "parameter", true);
    s.bc_template = onoff(kBarcode, "template", true);
    s.bc_excel = onoff(kBarcode, "excel", true);
    s.bc_unfound = onoff(kBarcode, "unfound", false);
    s.bc_clear = onoff(kBarcode, "clear", true);
    s.show_barcode_debug = onoff(kBarcode, "show_debug", false);
    s.date_time_format = text(kBarcode, "date_time_format", QStringLiteral("YYYY-MM-DD"));

    s.config_read_partno = integer(kOption, "Param_Read_Partno", 1);
    s.config_read_partname = integer(kOption, "Param_Read_Partname", 1);
    s.config_read_batch = integer(kOption, "Param_Read_Batch", 0);
    s.config_read_comment = integer(kOption, "Param_Read_Comment", 0);
    s.config_clear_values = integer(kOption, "Param_Clear_Values", 1);
    s.footswitch = text(kOption, "footswitch", QStringLiteral("-"));
    s.footswitch_mode = integer(QStringLiteral("Option"), "footswitch_mode", 0);
    s.enable_param_password = integer(kOption, "enable_param_password", 0);
    s.enable_set_password = integer(kOption, "enable_set_password", 0);
    s.param_password = text(kOption, "param_password", QStringLiteral("6047"));

    s.sequencer_enabled = onoff(kSequencer, "Enabled", false);
    s.sequencer_path = text(kSequencer, "Path", docs);
    s.sequencer_log_path = text(kSequencer, "log_path", docs);
    s.sequencer_log_filename = onoff(kSequencer, "log_filename", false);
    s.sequencer_log_scan1 = onoff(kSequencer, "log_scan1", true);
    s.sequencer_log_scan2 = onoff(kSequencer, "log_scan2", true);
    s.sequencer_log_scan3 = onoff(kSequencer, "log_scan3", true);
    s.sequencer_log_scan4 = onoff(kSequencer, "log_scan4", true);
    s.bitbox_usb_serial = text(kSequencer, "bitbox_serial", QStringLiteral("-"));

    s.zorvo = onoff(kZorvo, "enabled", false);
    s.zorvo_ip1 = integer(kZorvo, "ip1", 127);
    s.zorvo_ip2 = integer(kZorvo, "ip2", 0);
    s.zorvo_ip3 = integer(kZorvo, "ip3", 0);
    s.zorvo_ip4 = integer(kZorvo, "ip4", 1);
    s.zorvo_port = integer(kZorvo, "port", 9003);

    s.extern_unit_f_selected = integer(kOrtela, "unit_f", 0);
    s.extern_unit_t_selected = integer(kOrtela, "unit_t", 0);

    s.qs_path = text(kQS, "Path", docs);
    s.qs_comment = integer(kQS, "Commentpath", 1);
    s.qs_format = integer(kQS, "Format", 0);
    for (int n = 0; n < qs_config_field_count; ++n)
        *qs_config_field(s.qs_config, n) =
            ini.readInteger(kQS, QStringLiteral("item_") + QLatin1String(qs_config_field_name(n)), 1);

    s.qr_config.typ = integer(kQR, "type", 1);
    s.qr_config.delimiter = text(kQR, "delimiter", QStringLiteral(";"));
    s.qr_config.fields = integer(kQR, "fields", 1);
    for (int i = 1; i <= qr_config_t::max_fields; ++i) {
        const QString n = QString::number(i);
        s.qr_config.length[i] = ini.readInteger(kQR, QStringLiteral("length") + n, 1);
        s.qr_config.mask[i] = ini.readString(kQR, QStringLiteral("mask") + n, QStringLiteral("*"));
        s.qr_config.func[i] = ini.readInteger(kQR, QStringLiteral("func") + n, i == 1 ? 1 : 0);
    }

    s.window_left = integer(kWindow, "left", 0);
    s.window_top = integer(kWindow, "top", 0);
    s.window_width = integer(kWindow, "width", 1024);
    s.window_height = integer(kWindow, "height", 550);
    s.cursor_left = integer(kWindow, "cursor_left", 0);
    s.cursor_top = integer(kWindow, "cursor_top", 0);
    s.values_left = integer(kWindow, "values_left", 0);
    s.values_top = integer(kWindow, "values_top", 0);
}

void applySafeStart(Settings &s)
{
    s.connect_type = 0;
    s.connect_usb_serial = QStringLiteral("*");
    s.program_language = QStringLiteral("-");
    s.unit_selected = 3;
    s.ip1 = 192;
    s.ip2 = 168;
    s.ip3 = 1;
    s.ip4 = 250;
    s.port = 10001;
    s.allow_7416 = 0;
    s.window_left = 0;
    s.window_top = 0;
    s.window_width = 1024;
    s.window_height = 550;
}

void writeSettings(IniFile &ini, const Settings &s)
{
    auto integer = [&](const QString &sec, const char *key, int64_t v) {
        ini.writeInteger(sec, QLatin1String(key), v);
    };
    auto text = [&](const QString &sec, const char *key, const QString &v) {
        ini.writeString(sec, QLatin1String(key), v);
    };
    auto onoff = [&](const QString &sec, const char *key, bool v) {
        ini.writeBool(sec, QLatin1String(key), v);
    };

    integer(kConnection, "connect_type", s.connect_type);
    text(kConnection, "usb_serial", s.connect_usb_serial);
    integer(kConnection, "lan_graph", s.connect_lan_graph);
    integer(kConnection, "lan_results", s.connect_lan_results);
    integer(kConnection, "lan_graph_port", s.connect_graph_port);
    integer(kConnection, "lan_results_port", s.connect_results_port);
    integer(kConnection, "ip1", s.ip1);
    integer(kConnection, "ip2", s.ip2);
    integer(kConnection, "ip3", s.ip3);
    integer(kConnection, "ip4", s.ip4);
    integer(kConnection, "port", s.port);

    text(kProgram, "language", s.program_language);
    integer(kProgram, "unit_selected", s.unit_selected);
    onoff(kProgram, "transmit_digital_in", s.transmit_digital_in);

    integer(kSecurity, "disable_set", s.disable_set_button);

    writeTemplates(ini, QStringLiteral("template_num"), QStringLiteral("template"), s.export_templates);
    writeTemplates(ini, QStringLiteral("template_graph_num"), QStringLiteral("graph_template"),
                   s.graph_export_templates);

    integer(kOptions, "auto_connect", s.auto_connect);
    integer(kOptions, "auto_graph", s.auto_graph);
    integer(kOptions, "auto_results", s.auto_results);
    integer(kOptions, "auto_save_graph", s.auto_save_graph);
    integer(kOptions, "auto_save_results", s.auto_save_results);
    integer(kOptions, "auto_save_2nd", s.auto_save_2nd);
    text(kOptions, "auto_save_2nd_template", s.auto_save_2nd_template);
    integer(kOptions, "rot_speed_samples", s.rot_speed_samples);
    text(kOptions, "auto_save_graph_path", s.auto_save_graph_path);
    text(kOptions, "auto_save_results_path", s.auto_save_results_path);
    text(kOptions, "auto_save_2nd_path", s.auto_save_2nd_path);
    integer(kOptions, "visible_items_main", s.visible_values_main);
    integer(kOptions, "visible_items_values", s.visible_values_values);
    integer(kOptions, "visible_torque_units", s.visible_torque_units);
    integer(kOptions, "visible_force_units", s.visible_force_units);
    integer(kOptions, "play_ok_sound", s.play_ok_sound);
    integer(kOptions, "play_not_ok_sound", s.play_not_ok_sound);
    text(kOptions, "play_ok_file", s.play_ok_file);
    text(kOptions, "play_not_ok_file", s.play_not_ok_file);

    onoff(kBarcode, "enabled", s.barcode_enable);
    text(kBarcode, "port", s.barcode_port);
    // Quoted so that blanks at its ends survive the reading.
    text(kBarcode, "prefix", u'"' + s.barcode_prefix + u'"');
    integer(kBarcode, "program_to_load", s.barcode_program_to_load);
    text(kBarcode, "parameter_path", s.bc_parameter_path);
    text(kBarcode, "template_path", s.bc_template_path);
    text(kBarcode, "excel_path", s.bc_excel_path);
    onoff(kBarcode, "parameter", s.bc_parameter);
    onoff(kBarcode, "template", s.bc_template);
    onoff(kBarcode, "excel", s.bc_excel);
    onoff(kBarcode, "unfound", s.bc_unfound);
    onoff(kBarcode, "clear", s.bc_clear);
    onoff(kBarcode, "show_debug", s.show_barcode_debug);

    integer(kOption, "Param_Read_Partno", s.config_read_partno);
    integer(kOption, "Param_Read_Partname", s.config_read_partname);
    integer(kOption, "Param_Read_Batch", s.config_read_batch);
    integer(kOption, "Param_Read_Comment", s.config_read_comment);
    integer(kOption, "Param_Clear_Values", s.config_clear_values);
    text(kOption, "footswitch", s.footswitch);
    integer(QStringLiteral("Option"), "footswitch_mode", s.footswitch_mode);
    integer(kOption, "enable_param_password", s.enable_param_password);
    integer(kOption, "enable_set_password", s.enable_set_password);
    text(kOption, "param_password", s.param_password);

    onoff(kSequencer, "Enabled", s.sequencer_enabled);
    text(kSequencer, "path", s.sequencer_path);
    text(kSequencer, "log_path", s.sequencer_log_path);
    onoff(kSequencer, "log_filename", s.sequencer_log_filename);
    onoff(kSequencer, "log_scan1", s.sequencer_log_scan1);
    onoff(kSequencer, "log_scan2", s.sequencer_log_scan2);
    onoff(kSequencer, "log_scan3", s.sequencer_log_scan3);
    onoff(kSequencer, "log_scan4", s.sequencer_log_scan4);
    text(kSequencer, "bitbox_serial", s.bitbox_usb_serial);

    onoff(kZorvo, "enabled", s.zorvo);
    integer(kZorvo, "ip1", s.zorvo_ip1);
    integer(kZorvo, "ip2", s.zorvo_ip2);
    integer(kZorvo, "ip3", s.zorvo_ip3);
    integer(kZorvo, "ip4", s.zorvo_ip4);
    integer(kZorvo, "port", s.zorvo_port);

    integer(kOrtela, "unit_f", s.extern_unit_f_selected);
    integer(kOrtela, "unit_t", s.extern_unit_t_selected);

    text(kQS, "Path", s.qs_path);
    integer(kQS, "Commentpath", s.qs_comment);
    integer(kQS, "Format", s.qs_format);
    for (int n = 0; n < qs_config_field_count; ++n)
        ini.writeInteger(kQS, QStringLiteral("item_") + QLatin1String(qs_config_field_name(n)),
                         *qs_config_field(s.qs_config, n));

    integer(kQR, "type", s.qr_config.typ);
    text(kQR, "delimiter", s.qr_config.delimiter);
    integer(kQR, "fields", s.qr_config.fields);
    // All lengths, then all masks, then all functions.
    for (int i = 1; i <= qr_config_t::max_fields; ++i)
        ini.writeInteger(kQR, QStringLiteral("length") + QString::number(i), s.qr_config.length[i]);
    for (int i = 1; i <= qr_config_t::max_fields; ++i)
        ini.writeString(kQR, QStringLiteral("mask") + QString::number(i), s.qr_config.mask[i]);
    for (int i = 1; i <= qr_config_t::max_fields; ++i)
        ini.writeInteger(kQR, QStringLiteral("func") + QString::number(i), s.qr_config.func[i]);

    integer(kWindow, "left", s.window_left);
    integer(kWindow, "top", s.window_top);
    integer(kWindow, "width", s.window_width);
    integer(kWindow, "height", s.window_height);
    integer(kWindow, "cursor_left", s.cursor_left);
    integer(kWindow, "cursor_top", s.cursor_top);
    integer(kWindow, "values_left", s.values_left);
    integer(kWindow, "values_top", s.values_top);
}

int clampWindowPosition(int pos, int desktopExtent, int windowExtent)
{
    return pos > desktopExtent ? desktopExtent - windowExtent : pos;
}

int windowsUiLanguageId(const QString &localeName)
{
    const QLocale loc(localeName);
    switch (loc.language()) {
    case QLocale::German:
        switch (loc.territory()) {
        case QLocale::Switzerland:
            return 2055;
        case QLocale::Austria:
            return 3079;
        case QLocale::Luxembourg:
            return 4103;
        case QLocale::Liechtenstein:
            return 5127;
        default:
            return 1031;
        }
    case QLocale::French:
        switch (loc.territory()) {
        case QLocale::Belgium:
            return 2060;
        case QLocale::Canada:
            return 3084;
        case QLocale::Switzerland:
            return 4108;
        case QLocale::Luxembourg:
            return 5132;
        case QLocale::Monaco:
            return 6156;
        case QLocale::Reunion:
            return 8204;
        case QLocale::CongoKinshasa:
            return 9228;
        case QLocale::Senegal:
            return 10252;
        case QLocale::Cameroon:
            return 11276;
        case QLocale::IvoryCoast:
            return 12300;
        case QLocale::Mali:
            return 13324;
        case QLocale::Morocco:
            return 14348;
        case QLocale::Haiti:
            return 15372;
        default:
            return 1036;
        }
    case QLocale::English:
        return 1033;
    default:
        return 0;
    }
}

QString languageForUiId(int id)
{
    switch (id) {
    case 1031:
    case 2055:
    case 3079:
    case 4103:
    case 5127:
        return QStringLiteral("Deutsch");
    case 1036:
    case 2060:
    case 3084:
    case 4108:
    case 5132:
    case 6156:
    case 7180:
    case 9228:
    case 10252:
    case 11276:
    case 12300:
    case 13324:
    case 14348:
        return QStringLiteral("Francais");
    default:
        return QStringLiteral("English");
    }
}

QString resolveProgramLanguage(const QString &language, int uiLanguageId, const QString &programFolder)
{
    if (language != QLatin1String("-"))
        return language;
    const QString name = languageForUiId(uiLanguageId);
    const QString file = paths::findCaseInsensitive(programFolder, name + QStringLiteral(".lan"));
    return QFileInfo(file).isFile() ? name : QStringLiteral("English");
}

QString linkStatusText(const Settings &s)
{
    if (s.connect_type == 0)
        return QStringLiteral("USB (") + s.connect_usb_serial + u')';
    return QStringLiteral("LAN (%1.%2.%3.%4:%5)").arg(s.ip1).arg(s.ip2).arg(s.ip3).arg(s.ip4).arg(s.port);
}
