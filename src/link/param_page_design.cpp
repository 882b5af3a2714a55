/*
 * Builds the list of parameter boxes once, on first use, and indexes it by kind and number for
 * lookups. build() feeds add() one group of entries at a time; the entries of a group share a
 * page, a control set and combo items. Index turns the resulting vector into per-kind arrays that
 * hold each box's position and mark the numbers that have an edit. The public lookups read that
 * shared index, which never changes, and the naming helpers build control names from a prefix, a
 * block letter and two-digit hexadecimal numbers.
 */
#include "link/param_page_design.h"

#include <map>

namespace {

struct Entry {
    int number;
    const char *caption;
};

// Appends one design per entry in the order given, so the vector's order is the page order. Items
// are kept only when the control set has PC_COMBO, so a PC_ALL or PC_EDIT group drops any items
// passed to it.
void add(std::vector<ParamBoxDesign> &out, ParamKind kind, ParamPage page, unsigned controls,
         std::initializer_list<Entry> entries, const QStringList &items = {})
{
    for (const Entry &e : entries) {
        ParamBoxDesign d;
        d.kind = kind;
        d.number = e.number;
        d.caption = QString::fromLatin1(e.caption);
        d.controls = controls;
        d.items = (controls & PC_COMBO) ? items : QStringList();
        d.page = page;
        out.push_back(d);
    }
}

std::vector<ParamBoxDesign> build()
{
    using K = ParamKind;
    using P = ParamPage;
    std::vector<ParamBoxDesign> d;
    const QStringList off_on = {QStringLiteral("Off"), QStringLiteral("On")};
    const QStringList normal = {QStringLiteral("Normal"), QStringLiteral("Inverted")};
    const QStringList yes_no = {QStringLiteral("Yes"), QStringLiteral("No")};
    QStringList steps;
    // Nine items in all: "Step 1" to "Step 8", then "Global" at index 8.
    for (int i = 1; i <= 8; ++i)
        steps << QStringLiteral("Step %1").arg(i);
    steps << QStringLiteral("Global");
    const QStringList triggers = {QStringLiteral("None"),
                                  QStringLiteral("Trigger on pos. values"),
                                  QStringLiteral("Trigger on neg. values"),
                                  QStringLiteral("Trigger on pos. and neg. values"),
                                  QStringLiteral("Trigger on ext. input"),
                                  QStringLiteral("Trigger on pos. speed"),
                                  QStringLiteral("Trigger on neg. speed"),
                                  QStringLiteral("Trigger on pos. and neg. speed")};
    // The step type has nine values; the last has no name but its number.
    const QStringList step_types = triggers + QStringList{QStringLiteral("8")};
    const QStringList sensor_types = {QStringLiteral("Torque : i-type"), QStringLiteral("Torque : a-type"),
                                      QStringLiteral("Force : i-type"), QStringLiteral("Force : a-type")};

    // Programs, "General" tab.
    add(d, K::program, P::program, PC_ALL,
        {{0x00, "Number of Steps"},
         {0x01, "Min. Process Time"},
         {0x02, "Max. Process Time"},
         {0x03, "Unscrew Angle"},
         {0x04, "Unscrew Torque"},
         {0x05, "Unscrew Speed"}});
    add(d, K::program, P::program, PC_CHOICE, {{0x06, "Unscrew Graph Output"}, {0x07, "Pump on on unscrew"}},
        off_on);
    add(d, K::program, P::program, PC_ALL, {{0x08, "Min. Process Time"}});
    add(d, K::program, P::program, PC_CHOICE, {{0x09, "OpenProtocol Angle"}}, steps);
    add(d, K::program, P::program, PC_EDIT, {{0xF0, "Program Name"}});

    // Steps: the first step tab; the other fifteen are cloned from it.
    add(d, K::step, P::step, PC_CHOICE, {{0x00, "Step Type"}}, step_types);
    // These are the first step's boxes. param_box_design finds them by number alone, whichever
    // step is asked for.
    add(d, K::step, P::step, PC_ALL,
        {{0x01, "Speed"},
         {0x02, "Ramp"},
         {0x03, "Max. Torque"},
         {0x04, "Min. Torque"},
         {0x05, "Tolerance"},
         {0x06, "Trigger Torque"},
         {0x07, "Max. Angle"},
         {0x08, "Min. Angle"}});
    add(d, K::step, P::step, PC_CHOICE, {{0x09, "Graph Output"}}, triggers);
    add(d, K::step, P::step, PC_ALL, {{0x0A, "Max. Time"}, {0x0B, "Min. Time"}});
    add(d, K::step, P::step, PC_CHOICE, {{0x0C, "Depth Control"}, {0x0D, "Stop Input"}}, triggers);
    add(d, K::step, P::step, PC_ALL, {{0x0E, "Min. Depth Angle"}, {0x0F, "Max. Depth Angle"}});
    add(d, K::step, P::step, PC_CHOICE,
        {{0x10, "Direction"}, {0x11, "Hard Stop"}, {0x12, "Filter"}, {0x13, "Pump Output"}}, triggers);
    add(d, K::step, P::step, PC_ALL, {{0x14, "Min. Torque"}});
    add(d, K::step, P::step, PC_EDIT | PC_JOG | PC_UPDOWN, {{0x15, "Max. Torque"}});
    add(d, K::step, P::step, PC_ALL, {{0x16, "gb_sp_0016"}, {0x17, "Max. Torque"}});

    // Controller parameters, "General Settings".
    add(d, K::basic, P::basic_general, PC_CHOICE,
        {{0x00, "Graph Speed"}, {0x01, "Hand Button Mode"}, {0x02, "Hand Button Program"}}, normal);
    add(d, K::basic, P::basic_general, PC_CHOICE, {{0x03, "Hand Button Program Selection"}},
        {QStringLiteral("By Parameter"), QStringLiteral("By I/O")});
    add(d, K::basic, P::basic_general, PC_CHOICE,
        {{0x04, "Clear Errors on Rest Input"}, {0x05, "Start Input Mode"}}, yes_no);
    add(d, K::basic, P::basic_general, PC_CHOICE,
        {{0x06, "Push-To-Start Mode"}, {0x07, "Unscrew Button Program"}}, normal);
    add(d, K::basic, P::basic_general, PC_CHOICE, {{0x50, "Transmit Result On Unscrew"}}, yes_no);

    // Controller parameters, network: addresses as four byte edits, ports.
    const std::initializer_list<Entry> addresses = {{0x20, "IP Adress"},
                                                    {0x24, "Subnet mask"},
                                                    {0x28, "Default gateway"},
                                                    {0x30, "Host adress graph output (UDP)"},
                                                    {0x40, "Host adress results output (UDP)"}};
    const std::map<int, Entry> ports = {{0x20, {0x2C, "IP port for communication"}},
                                        {0x30, {0x34, "Host port graph output (UDP)"}},
                                        {0x40, {0x44, "Host port results output (UDP)"}}};
    // Each address gets an edit box numbered at its first byte. add pushes exactly one design for
    // the single entry, so d.back() is that box, and it must be marked before the port box is
    // appended after it.
    for (const Entry &e : addresses) {
        add(d, K::basic, P::basic_network, PC_EDIT, {e});
        d.back().address_edits = 4;
        // Only 0x20, 0x30 and 0x40 have a port. For example, port box 0x2C follows the edits
        // 0x20..0x23, while 0x24 and 0x28 are followed by nothing.
        if (auto it = ports.find(e.number); it != ports.end())
            add(d, K::basic, P::basic_network, PC_ALL, {it->second});
    }

    // Calibration sub-pages.
    add(d, K::calib, P::calib_sensor, PC_CHOICE, {{0x07, "Sensor type"}}, sensor_types);
    add(d, K::calib, P::calib_sensor, PC_ALL,
        {{0x05, "Range base"}, {0x06, "Range exponent"}, {0x04, "Encoder resolution"}});
    add(d, K::calib, P::calib_sensor, PC_CHOICE, {{0x09, "Sensor sign"}, {0x0A, "Encoder sign"}}, normal);
    add(d, K::calib, P::calib_sensor, PC_CHOICE, {{0x1B, "Rotor Type"}, {0x1C, "Rotor Type"}},
        {QStringLiteral("NRZ-Code"), QStringLiteral("Pulse-Code")});
    add(d, K::calib, P::calib_sensor, PC_ALL, {{0x08, "Rotor voltage supply"}});
    add(d, K::calib, P::calib_sensor, PC_EDIT,
        {{0xF0, "Sensor identification"}, {0xF1, "Sensor serial no."}});

    add(d, K::calib, P::calib_calibration, PC_ALL,
        {{0x00, "Cal. parameter pos."},
         {0x01, "Cal. parameter neg."},
         {0x02, "Default offset (24bit)"},
         {0x03, "Max. offset deviation (24-bit)"},
         {0x0B, "Analog Postscale"},
         {0x0C, "Drift compensation"}});
    add(d, K::calib, P::calib_calibration, PC_CHOICE, {{0x0E, "Sampling Mode"}},
        {QStringLiteral("Averaging"), QStringLiteral("Peak")});
    add(d, K::calib, P::calib_calibration, PC_CHOICE, {{0x17, "Auto Zero"}}, sensor_types);

    add(d, K::calib, P::calib_compensation, PC_EDIT | PC_JOG | PC_UPDOWN, {{0x10, "P Factor"}});
    add(d, K::calib, P::calib_compensation, PC_ALL,
        {{0x11, "I Factor"},
         {0x12, "D Factor"},
         {0x13, "Min. Torque"},
         {0x14, "Min. Speed"},
         {0x15, "Max. Speed"},
         {0x16, "Angle Shift"}});
    add(d, K::calib, P::calib_compensation, PC_CHOICE, {{0x18, "Regulation Type"}},
        {QStringLiteral("PI"), QStringLiteral("PID")});
    add(d, K::calib, P::calib_compensation, PC_ALL,
        {{0x19, "Current calibration"},
         {0x1A, "Proximity Threshold"},
         {0x1D, "Min. PWM for retightening step"},
         {0x1E, "Hard Stop Brake Current"},
         {0x1F, "Max. Backturn Angle"},
         {0x20, "Final Break Current"},
         {0x21, "Hard Stop Brake Current"}});
    return d;
}

// box[kind][number] holds the design's position in designs, and edit[kind][number] tells whether
// an edit control exists for that number.
struct Index {
    std::vector<ParamBoxDesign> designs = build();
    // [kind][number]: index into designs, -1 without a box.
    std::map<char, std::array<int, PARAM_COUNT>> box;
    std::map<char, std::array<bool, PARAM_COUNT>> edit;
    Index()
    {
        // All four kind letters get arrays up front, so the at() lookups below find every
        // ParamKind.
        for (char k : {'p', 's', 'c', 'b'}) {
            box[k].fill(-1);
            edit[k].fill(false);
        }
        for (size_t i = 0; i < designs.size(); ++i) {
            const ParamBoxDesign &d = designs[i];
            const char k = char(d.kind);
            // If a kind lists one number twice, the later design's position wins.
            box[k][size_t(d.number)] = int(i);
            // A plain edit marks its own number; an address box marks address_edits numbers, so
            // 0x20 marks 0x20..0x23.
            if (d.controls & PC_EDIT)
                for (int j = 0; j < std::max(1, d.address_edits); ++j)
                    edit[k][size_t(d.number + j)] = true;
        }
    }
};

const Index &index()
{
    // As a function-local static, the index is built on the first call, and the language runs that
    // initialisation once even across threads; every later call returns the same object.
    static const Index i;
    return i;
}

} // namespace

const std::vector<ParamBoxDesign> &param_box_designs()
{
    return index().designs;
}

const ParamBoxDesign *param_box_design(ParamKind kind, int number)
{
    // A number outside 0..255 has no box, instead of reaching at() and the array.
    if (number < 0 || number >= PARAM_COUNT)
        return nullptr;
    const Index &i = index();
    // All steps share one row, since the step index is not part of the lookup.
    const int at = i.box.at(char(kind))[size_t(number)];
    return at < 0 ? nullptr : &i.designs[size_t(at)];
}

bool param_design_has_edit(ParamKind kind, int number)
{
    return number >= 0 && number < PARAM_COUNT && index().edit.at(char(kind))[size_t(number)];
}

int param_design_progress_count()
{
    int count = 0;
    // Numbers 0 and 255 are left out, and step boxes are not counted. For example, the IP address
    // group counts 0x20 through its box, 0x21..0x23 through their edits and its port 0x2C once,
    // which adds five.
    for (int n = 1; n <= 254; ++n) {
        count += param_box_design(ParamKind::program, n) != nullptr;
        count += param_box_design(ParamKind::calib, n) != nullptr;
        count +=
            param_box_design(ParamKind::basic, n) != nullptr || param_design_has_edit(ParamKind::basic, n);
    }
    return count;
}

QString hex2(int value)
{
    // Only the low byte is shown: 0x1AB gives "AB" and 5 gives "05".
    return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper();
}

QString param_control_name(const char *prefix, ParamKind kind, int step, int number)
{
    // The block letter is the enum's character value followed by "p_", so prefix "ed" with a
    // program parameter starts "ed_pp_".
    QString name = QLatin1String(prefix) + u'_' + QChar(char(kind)) + QStringLiteral("p_");
    // Only step names carry the step: "gb" with step 10 and number 3 gives "gb_sp_0A03". Other
    // kinds ignore step.
    if (kind == ParamKind::step)
        name += hex2(step);
    return name + hex2(number);
}
