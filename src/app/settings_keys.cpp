// The keys of the settings file, each once in one table: its section, its
// name, how its value is kept, its default and the Settings field it fills.
// The same table reads the file and writes it, in its order.
#include "app/settings.h"

#include "link/converter_launch.h"
#include "platform/ini_file.h"
#include "platform/paths.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace {

// Reaches one field of Settings, also inside a member struct:
// field<&Settings::qr_config, &qr_config_t::typ>().
template <class T> struct Field {
    // in reaches the field for reading into it and of reaches it for writing it out; both are
    // plain function pointers, so a Field is a constant and fits the constexpr table.
    T &(*in)(Settings &);
    const T &(*of)(const Settings &);
};

// End of the member path: the object itself is the field.
template <class Object> constexpr auto &member(Object &object)
{
    return object;
}
// Follows one member pointer per step: member(s, &S::qr_config, &QR::typ) becomes
// member(s.qr_config, &QR::typ), then s.qr_config.typ.
template <class Object, class Member, class... Inner>
constexpr auto &member(Object &object, Member outer, Inner... inner)
{
    return member(object.*outer, inner...);
}

// The lambdas capture nothing, because Path is a template argument, so they convert to Field's
// function pointers; T is the field's type without const or reference.
template <auto... Path> constexpr auto field()
{
    using T = std::remove_cvref_t<decltype(member(std::declval<Settings &>(), Path...))>;
    return Field<T>{[](Settings &s) -> T & { return member(s, Path...); },
                    [](const Settings &s) -> const T & { return member(s, Path...); }};
}

// How a key's value is kept, with its default.
struct Integer {
    // Each kind pairs its field with the default used when the key is missing; KeyReader and
    // KeyWriter pick their read and write calls by kind.
    Field<int> field;
    int def;
};
struct Integer64 {
    Field<int64_t> field;
    int64_t def;
};
struct OnOff {
    Field<bool> field;
    bool def;
};
enum class TextDefault {
    Literal,         // the text itself
    DocumentsFolder, // the user's documents folder
    ProgramFile,     // the named file in the program folder, found without regard to case
};
struct Text {
    Field<QString> field;
    // Either literal text or a file name, depending on from; DocumentsFolder ignores it.
    const char *def;
    TextDefault from = TextDefault::Literal;
    bool quoted = false; // written in quotes, so that blanks at its ends survive the reading
};
// Workbook templates: the key holds their count, itemKey + 1.. each name.
// Only names of existing files are taken in.
struct TemplateList {
    Field<QStringList> field;
    // Prefix of the numbered item keys: "template" gives template1, template2 and so on.
    const char *itemKey;
};
// key + 1 .. key + 20, one per QR field (element 0 stays unused).
template <class T> using PerQrField = std::array<T, qr_config_t::max_fields + 1>;
// Example: func has first 1 and others 0, so func1 defaults to 1 and func2 up to the last field
// default to 0; length uses 1 for all.
struct QrFieldIntegers {
    Field<PerQrField<int>> field;
    int firstDef; // of key + 1
    int def;      // of the others
};
struct QrFieldTexts {
    Field<PerQrField<QString>> field;
    // The one default of every numbered text key, such as mask1 onward.
    const char *def;
};
// key + each field name of the Q-DAS switches, in their order.
struct QsItems {
    // The whole Q-DAS block; qs_config_field and qs_config_field_name reach its switches by index.
    Field<qs_config_t> field;
    // The default of every switch key.
    int def;
};

using Value =
    std::variant<Integer, Integer64, OnOff, Text, TemplateList, QrFieldIntegers, QrFieldTexts, QsItems>;

// These builders wrap field<Path...>() in the right kind so each table row stays one line;
// quotedText also sets the quotes used on writing.
template <auto... Path> constexpr Value integer(int def)
{
    return Integer{field<Path...>(), def};
}
template <auto... Path> constexpr Value integer64(int64_t def)
{
    return Integer64{field<Path...>(), def};
}
template <auto... Path> constexpr Value onOff(bool def)
{
    return OnOff{field<Path...>(), def};
}
template <auto... Path> constexpr Value text(const char *def)
{
    return Text{field<Path...>(), def};
}
template <auto... Path> constexpr Value quotedText(const char *def)
{
    return Text{field<Path...>(), def, TextDefault::Literal, true};
}
// The default is taken at read time from env.documentsFolder, so it follows the user's folder
// instead of being fixed in the table.
template <auto... Path> constexpr Value documentsFolder()
{
    return Text{field<Path...>(), "", TextDefault::DocumentsFolder};
}
// name is both the default and the file looked up, without regard to case, in the program folder
// at read time.
template <auto... Path> constexpr Value programFile(const char *name)
{
    return Text{field<Path...>(), name, TextDefault::ProgramFile};
}
template <auto... Path> constexpr Value templateList(const char *itemKey)
{
    return TemplateList{field<Path...>(), itemKey};
}
template <auto... Path> constexpr Value qrFieldIntegers(int firstDef, int def)
{
    return QrFieldIntegers{field<Path...>(), firstDef, def};
}
template <auto... Path> constexpr Value qrFieldTexts(const char *def)
{
    return QrFieldTexts{field<Path...>(), def};
}
template <auto... Path> constexpr Value qsItems(int def)
{
    return QsItems{field<Path...>(), def};
}

struct SettingKey {
    // Plain C strings, turned into QString for each read or write.
    const char *section;
    const char *key;
    Value value;
    bool readOnly = false; // read, never written: only an edit of the file changes it
};
// Named flag for a row's fourth initializer, so read-only rows read as such.
constexpr bool kReadOnly = true;

using S = Settings;
using QR = qr_config_t;

// A new setting needs a Settings field and one row here; readSettings and writeSettings pick it up
// with no further code. A multi-key kind (templates, QR fields, Q-DAS items) expands into its
// numbered or named keys.
constexpr SettingKey kKeys[] = {
    {"connection", "connect_type", integer<&S::connect_type>(0)},
    {"connection", "usb_serial", text<&S::connect_usb_serial>("*")},
    {"connection", "lan_graph", integer<&S::connect_lan_graph>(0)},
    {"connection", "lan_results", integer<&S::connect_lan_results>(0)},
    {"connection", "lan_graph_port", integer<&S::connect_graph_port>(9000)},
    {"connection", "lan_results_port", integer<&S::connect_results_port>(9001)},
    {"connection", "ip1", integer<&S::ip1>(192)},
    {"connection", "ip2", integer<&S::ip2>(168)},
    {"connection", "ip3", integer<&S::ip3>(1)},
    {"connection", "ip4", integer<&S::ip4>(250)},
    {"connection", "port", integer<&S::port>(10001)},

    {"program", "language", text<&S::program_language>("-")},
    {"program", "unit_selected", integer<&S::unit_selected>(3)},
    {"program", "transmit_digital_in", onOff<&S::transmit_digital_in>(true)},

    {"Security", "allow_supervisor", integer<&S::allow_7416>(0), kReadOnly},
    {"Security", "extended_code", text<&S::extended_code>("5083"), kReadOnly},
    {"Security", "service_code", text<&S::service_code>("7416"), kReadOnly},
    {"Security", "disable_set", integer<&S::disable_set_button>(0)},

    {"export", "template_num", templateList<&S::export_templates>("template")},
    {"export", "template_graph_num", templateList<&S::graph_export_templates>("graph_template")},

    {"options", "auto_connect", integer<&S::auto_connect>(0)},
    {"options", "auto_graph", integer<&S::auto_graph>(1)},
    {"options", "auto_results", integer<&S::auto_results>(1)},
    {"options", "auto_save_graph", integer<&S::auto_save_graph>(0)},
    {"options", "auto_save_results", integer<&S::auto_save_results>(0)},
    {"options", "auto_save_2nd", integer<&S::auto_save_2nd>(0)},
    {"options", "auto_save_2nd_template",
     programFile<&S::auto_save_2nd_template>(converter_launch::default_template)},
    {"options", "rot_speed_samples", integer<&S::rot_speed_samples>(100)},
    {"options", "auto_save_graph_path", documentsFolder<&S::auto_save_graph_path>()},
    {"options", "auto_save_results_path", documentsFolder<&S::auto_save_results_path>()},
    {"options", "auto_save_2nd_path", documentsFolder<&S::auto_save_2nd_path>()},
    {"options", "visible_items_main", integer64<&S::visible_values_main>(31)},
    {"options", "visible_items_values", integer64<&S::visible_values_values>(16352)},
    {"options", "visible_torque_units", integer<&S::visible_torque_units>(255)},
    {"options", "visible_force_units", integer<&S::visible_force_units>(255)},
    {"options", "play_ok_sound", integer<&S::play_ok_sound>(0)},
    {"options", "play_not_ok_sound", integer<&S::play_not_ok_sound>(0)},
    {"options", "play_ok_file", programFile<&S::play_ok_file>("okay.wav")},
    {"options", "play_not_ok_file", programFile<&S::play_not_ok_file>("no.wav")},

    {"barcode", "enabled", onOff<&S::barcode_enable>(false)},
    // The scanner's port is a device path here; COM1 corresponds to the
    // first on-board serial port.
    {"barcode", "port", text<&S::barcode_port>("/dev/ttyS0")},
    {"barcode", "prefix", quotedText<&S::barcode_prefix>("")},
    {"barcode", "program_to_load", integer<&S::barcode_program_to_load>(0)},
    {"barcode", "parameter_path", documentsFolder<&S::bc_parameter_path>()},
    {"barcode", "template_path", documentsFolder<&S::bc_template_path>()},
    {"barcode", "excel_path", documentsFolder<&S::bc_excel_path>()},
    {"barcode", "parameter", onOff<&S::bc_parameter>(true)},
    {"barcode", "template", onOff<&S::bc_template>(true)},
    {"barcode", "excel", onOff<&S::bc_excel>(true)},
    {"barcode", "unfound", onOff<&S::bc_unfound>(false)},
    {"barcode", "clear", onOff<&S::bc_clear>(true)},
    {"barcode", "show_debug", onOff<&S::show_barcode_debug>(false)},
    {"barcode", "date_time_format", text<&S::date_time_format>("YYYY-MM-DD"), kReadOnly},

    {"option", "Param_Read_Partno", integer<&S::config_read_partno>(1)},
    {"option", "Param_Read_Partname", integer<&S::config_read_partname>(1)},
    {"option", "Param_Read_Batch", integer<&S::config_read_batch>(0)},
    {"option", "Param_Read_Comment", integer<&S::config_read_comment>(0)},
    {"option", "Param_Clear_Values", integer<&S::config_clear_values>(1)},
    {"option", "footswitch", text<&S::footswitch>("-")},
    {"option", "footswitch_mode", integer<&S::footswitch_mode>(0)},
    {"option", "enable_param_password", integer<&S::enable_param_password>(0)},
    {"option", "enable_set_password", integer<&S::enable_set_password>(0)},
    {"option", "param_password", text<&S::param_password>("6047")},

    {"sequencer", "Enabled", onOff<&S::sequencer_enabled>(false)},
    {"sequencer", "path", documentsFolder<&S::sequencer_path>()},
    {"sequencer", "log_path", documentsFolder<&S::sequencer_log_path>()},
    {"sequencer", "log_filename", onOff<&S::sequencer_log_filename>(false)},
    {"sequencer", "log_scan1", onOff<&S::sequencer_log_scan1>(true)},
    {"sequencer", "log_scan2", onOff<&S::sequencer_log_scan2>(true)},
    {"sequencer", "log_scan3", onOff<&S::sequencer_log_scan3>(true)},
    {"sequencer", "log_scan4", onOff<&S::sequencer_log_scan4>(true)},
    {"sequencer", "bitbox_serial", text<&S::bitbox_usb_serial>("-")},

    {"zorvo", "enabled", onOff<&S::zorvo>(false)},
    {"zorvo", "ip1", integer<&S::zorvo_ip1>(127)},
    {"zorvo", "ip2", integer<&S::zorvo_ip2>(0)},
    {"zorvo", "ip3", integer<&S::zorvo_ip3>(0)},
    {"zorvo", "ip4", integer<&S::zorvo_ip4>(1)},
    {"zorvo", "port", integer<&S::zorvo_port>(9003)},

    {"ortela", "unit_f", integer<&S::extern_unit_f_selected>(0)},
    {"ortela", "unit_t", integer<&S::extern_unit_t_selected>(0)},

    {"QS", "Path", documentsFolder<&S::qs_path>()},
    {"QS", "Commentpath", integer<&S::qs_comment>(1)},
    {"QS", "Format", integer<&S::qs_format>(0)},
    {"QS", "item_", qsItems<&S::qs_config>(1)},

    {"QR", "type", integer<&S::qr_config, &QR::typ>(1)},
    {"QR", "delimiter", text<&S::qr_config, &QR::delimiter>(";")},
    {"QR", "fields", integer<&S::qr_config, &QR::fields>(1)},
    {"QR", "length", qrFieldIntegers<&S::qr_config, &QR::length>(1, 1)},
    {"QR", "mask", qrFieldTexts<&S::qr_config, &QR::mask>("*")},
    {"QR", "func", qrFieldIntegers<&S::qr_config, &QR::func>(1, 0)},

    {"window", "left", integer<&S::window_left>(0)},
    {"window", "top", integer<&S::window_top>(0)},
    {"window", "width", integer<&S::window_width>(1024)},
    {"window", "height", integer<&S::window_height>(550)},
    {"window", "maximized", integer<&S::window_maximized>(0)},
    {"window", "cursor_left", integer<&S::cursor_left>(0)},
    {"window", "cursor_top", integer<&S::cursor_top>(0)},
    {"window", "values_left", integer<&S::values_left>(0)},
    {"window", "values_top", integer<&S::values_top>(0)},
};

// Example: numbered("template", 3) gives "template3"; the number is decimal without padding.
QString numbered(const QString &key, int n)
{
    return key + QString::number(n);
}

// Reads one key of the table into its field.
struct KeyReader {
    // One reader is built per table row, carrying that row's section and key along with the file,
    // the target and the folders.
    const IniFile &ini;
    Settings &s;
    const SettingsEnvironment &env;
    QString section, key;

    // The numbers n from 1 to count, in order, for which the section holds a
    // key itemKey + n. The count comes from a file that people edit by hand:
    // walking every number up to it could take minutes; walking the keys
    // that are there reads the same entries.
    std::vector<int> numbersPresent(const QString &section, const QString &itemKey, int count) const
    {
        // Example with count 3 and keys Template2, template02, template7 and templateX: Template2
        // gives 2 and matches template2 without regard to case. template02 also parses to 2 but is
        // not the plain spelling and is passed over, 7 is beyond the count, and X is no number.
        // The result is {2}.
        std::vector<int> numbers;
        for (const QString &k : ini.keys(section)) {
            if (!k.startsWith(itemKey, Qt::CaseInsensitive))
                continue;
            bool ok = false;
            const int n = k.mid(itemKey.size()).toInt(&ok);
            if (ok && n >= 1 && n <= count && numbered(itemKey, n).compare(k, Qt::CaseInsensitive) == 0)
                numbers.push_back(n);
        }
        // Sorted because the keys come in the file's order, and made unique in case two keys match
        // the same number.
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        return numbers;
    }

    // Each kind reads its key with the row's default, so a missing key still sets the field.
    void operator()(const Integer &v) const { v.field.in(s) = ini.readInteger(section, key, v.def); }
    void operator()(const Integer64 &v) const { v.field.in(s) = ini.readInt64(section, key, v.def); }
    void operator()(const OnOff &v) const { v.field.in(s) = ini.readBool(section, key, v.def); }
    void operator()(const Text &v) const { v.field.in(s) = ini.readString(section, key, textDefault(v)); }
    void operator()(const TemplateList &v) const
    {
        QStringList &list = v.field.in(s);
        // Cleared first, so the list holds only what this read finds, in number order.
        list.clear();
        // A missing, zero or negative count yields no numbers and so an empty list.
        const int count = ini.readInteger(section, key, 0);
        for (int n : numbersPresent(section, QLatin1String(v.itemKey), count)) {
            const QString name = ini.readString(section, numbered(QLatin1String(v.itemKey), n), QString());
            // Empty names and names of files that do not exist are dropped, so the list can be
            // shorter than the count and positions need not match the numbers read.
            if (!name.isEmpty() && QFileInfo::exists(name))
                list << name;
        }
    }
    void operator()(const QrFieldIntegers &v) const
    {
        // Runs from 1 to max_fields inclusive, matching PerQrField's size; index 0 is neither read
        // nor written.
        for (int i = 1; i <= qr_config_t::max_fields; ++i)
            v.field.in(s)[i] = ini.readInteger(section, numbered(key, i), i == 1 ? v.firstDef : v.def);
    }
    void operator()(const QrFieldTexts &v) const
    {
        for (int i = 1; i <= qr_config_t::max_fields; ++i)
            v.field.in(s)[i] = ini.readString(section, numbered(key, i), QLatin1String(v.def));
    }
    void operator()(const QsItems &v) const
    {
        // Each key is item_ plus the n-th switch name; its value goes into the int that
        // qs_config_field points at.
        for (int n = 0; n < qs_config_field_count; ++n)
            *qs_config_field(v.field.in(s), n) =
                ini.readInteger(section, key + QLatin1String(qs_config_field_name(n)), v.def);
    }

    // The default is computed on every read, even when the key is present.
    QString textDefault(const Text &v) const
    {
        switch (v.from) {
        case TextDefault::DocumentsFolder:
            return env.documentsFolder;
        case TextDefault::ProgramFile:
            // ProgramFile: the path found for the named file in the program folder.
            return paths::findCaseInsensitive(env.programFolder, QLatin1String(v.def));
        case TextDefault::Literal:
            break;
        }
        return *v.def ? QString(QLatin1String(v.def)) : QString();
    }
};

// Writes one key of the table from its field.
struct KeyWriter {
    // One writer per row, as with KeyReader; it needs no folders, since only field values are
    // written, never defaults.
    IniFile &ini;
    const Settings &s;
    QString section, key;

    void operator()(const Integer &v) const { ini.writeInteger(section, key, v.field.of(s)); }
    void operator()(const Integer64 &v) const { ini.writeInteger(section, key, v.field.of(s)); }
    void operator()(const OnOff &v) const { ini.writeBool(section, key, v.field.of(s)); }
    void operator()(const Text &v) const
    {
        const QString &value = v.field.of(s);
        // Only the barcode prefix row is quoted: a prefix of AB and a blank is written inside
        // double quotes so the blank survives.
        ini.writeString(section, key, v.quoted ? u'"' + value + u'"' : value);
    }
    // The count, then each entry that holds a name.
    void operator()(const TemplateList &v) const
    {
        const QStringList &list = v.field.of(s);
        // The count is the list's size, empty entries included, while each item keeps its 1-based
        // position as its number. A list of A, empty, C writes count 3, template1=A and
        // template3=C, which reads back as A, C.
        ini.writeInteger(section, key, list.size());
        for (int n = 1; n <= list.size(); ++n)
            if (!list[n - 1].isEmpty())
                ini.writeString(section, numbered(QLatin1String(v.itemKey), n), list[n - 1]);
    }
    void operator()(const QrFieldIntegers &v) const
    {
        // All max_fields numbered keys are written, whatever the fields setting says.
        for (int i = 1; i <= qr_config_t::max_fields; ++i)
            ini.writeInteger(section, numbered(key, i), v.field.of(s)[i]);
    }
    void operator()(const QrFieldTexts &v) const
    {
        for (int i = 1; i <= qr_config_t::max_fields; ++i)
            ini.writeString(section, numbered(key, i), v.field.of(s)[i]);
    }
    void operator()(const QsItems &v) const
    {
        // The same key names as the read, item_ plus each switch name.
        for (int n = 0; n < qs_config_field_count; ++n)
            ini.writeInteger(section, key + QLatin1String(qs_config_field_name(n)),
                             *qs_config_field(v.field.of(s), n));
    }
};

} // namespace

// Every row is read, read-only ones included; std::visit calls the KeyReader overload for the
// row's kind.
void readSettings(const IniFile &ini, Settings &s, const SettingsEnvironment &env)
{
    for (const SettingKey &k : kKeys)
        std::visit(KeyReader{ini, s, env, QLatin1String(k.section), QLatin1String(k.key)}, k.value);
}

// Read-only rows are skipped, so this loop never writes their values; every other row is written
// in table order.
void writeSettings(IniFile &ini, const Settings &s)
{
    for (const SettingKey &k : kKeys)
        if (!k.readOnly)
            std::visit(KeyWriter{ini, s, QLatin1String(k.section), QLatin1String(k.key)}, k.value);
}
