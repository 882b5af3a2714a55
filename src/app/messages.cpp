/*
 * Holds the indexed run-time texts with their English defaults, plus the per-step-type group
 * captions, behind accessors that check every index against the array bounds. Language loading
 * writes through set; readers go through operator[] and at, which give an empty text for indices
 * out of range.
 */
#include "app/messages.h"

namespace {

// One default text. The indices have gaps (20-23, 29, 34, and others), and the entries in those
// gaps stay empty after setDefaults.
struct Default {
    // Must lie in 0..900, because setDefaults writes the array directly rather than through set.
    int index;
    // A zero-terminated UTF-16 literal, so non-ASCII characters such as the degree sign in entry
    // 43 arrive unchanged.
    const char16_t *text;
};

// English defaults; every other entry starts empty.
constexpr Default kDefaults[] = {
    {0, u"Connection to Sensor lost!"},
    {1, u"Connection to Sensor not possible!"},
    {2, u"Sensor type (Torque/Force) does not match saved graph!"},
    {3, u"Unknown file format!"},
    {4, u"Cannot open graph file!"},
    {5, u"Cannot save file!"},
    {6, u"No data to export!"},
    {7, u"Do you really want to delete all results?"},
    {8, u"Cannot open exported file"},
    {9, u"Error exporting data!"},
    {10, u"IP Adress Format not correct"},
    {11, u"Do you want to open the exportet file?"},
    {12, u"My IP-Adress"},
    {13, u"Data drop in graph! Reduce output rate!"},
    {14, u"Firmware update recommended. Please update sensor firmware!"},
    {15, u"Failed to initialize barcode scanner!"},
    {16, u"Parameter file not found!"},
    {17, u"Excel-Template file not found!"},
    {18, u"Parameter file belongs to a differen Sensor type! Continue anyway?"},
    {19, u"Footswitch not found!"},
    {24, u"Connection to sq-IOBOX not possible!"},
    {25, u"Which type of curve should be loaded?"},
    {26, u"Reference"},
    {27, u"Actual"},
    {28, u"Data are beeing exported"},
    {30, u"More than 1 Sensor found! Only 1 Sensor must be attached while updating!"},
    {31, u"Wait for Sensor"},
    {32, u"Error on updating Sensor!"},
    {33, u"Update successful!"},
    {35, u"was exported successfully!"},
    {36, u"Invalid characters in comment or comment field empty!"},
    {37, u"Sensor incompatible with this software version!"},
    {38, u"The daily result log could not be converted into its workbook!"},
    {40, u"Speed [rpm]"},
    {41, u"Power [W]"},
    {42, u"Time [s]"},
    {43, u"Angle [°]"},
    {44, u"Torque"},
    {45, u"Force"},
    {46, u"Current"},
    {47, u"varenta Force"},
    {50, u"Invalid Number format!"},
    {51, u"Running"},
    {52, u"Done"},
    {53, u"No sequence loaded!"},
    {60, u"Sequence will be deleted!"},
    {61, u"Step will be deleted!"},
    {62, u"Continue anyway?"},
    {70, u"Offset calibration aborted: the sensor sent no data for 5 seconds. The offset is unchanged."},
    {71, u"Offset calibration aborted: the connection to the sensor was lost. The offset is unchanged."},
    {72, u"The positive calibration value (calibration parameter 0) is 0: the maximum offset deviation was "
         u"left unchanged."},
    {75, u"The calibration data was saved from a different Sensor"},
    {76, u"Continue anyway?"},
    {77, u"The calibration data will be overwritten!!!!!!"},
    {78, u"Continue anyway="},
    {80, u"Torque / Time"},
    {81, u"Torque / Angle"},
    {82, u"Speed (rpm) / Time"},
    {90, u"IP"},
    {91, u"Port"},
    {92, u"Type"},
    {93, u"Serial No."},
    {94, u"Not connected"},
    {95, u"No Sensor found in LAN!"},
    {96, u"Off"},
    {97, u"Stop"},
    {98, u"Cancel"},
    {101, u"User parameter structure fault! Loading default values!"},
    {150, u"No."},
    {151, u"Date"},
    {152, u"Time"},
    {153, u"Serial No."},
    {154, u"Program No."},
    {155, u"Result"},
    {156, u"Step"},
    {157, u"Unit"},
    {158, u"Total Torque"},
    {159, u"Total Angle"},
    {160, u"Total Time"},
    {161, u"Torque Step 1"},
    {162, u"Angle Step 1"},
    {163, u"Time Step 1"},
    {164, u"Torque Step 2"},
    {165, u"Angle Step 2"},
    {166, u"Time Step 2"},
    {167, u"Torque Step 3"},
    {168, u"Angle Step 3"},
    {169, u"Time Step 3"},
    {170, u"Torque Step 4"},
    {171, u"Angle Step 4"},
    {172, u"Time Step 4"},
    {173, u"Torque Step 5"},
    {174, u"Angle Step 5"},
    {175, u"Time Step 5"},
    {176, u"Torque Step 6"},
    {177, u"Angle Step 6"},
    {178, u"Time Step 6"},
    {179, u"Torque Step 7"},
    {180, u"Angle Step 7"},
    {181, u"Time Step 7"},
    {182, u"Torque Step 8"},
    {183, u"Angle Step 8"},
    {184, u"Time Step 8"},
    {185, u"Toolno."},
    {186, u"Tooname"},
    {187, u"Batch"},
    {188, u"Comment"},
    {189, u"Min. Target Torque"},
    {190, u"Max. Target Torque"},
    {191, u"ortela Max. Torque"},
    {192, u"ortela Unit"},
    {200, u"Calibration parameter error!"},
    {201, u"Sensor offset error!"},
    {202, u"Rotor data communication error!"},
    {203, u"Spindle counter inconsistent!"},
    {204, u"Spindle blocked"},
    {205, u"Spindle Torque Overload"},
    {232, u"Spindle communication error!"},
    {233, u"Spindle calibration error!"},
    {400, u"OK"},
    {401, u"Running"},
    {402, u"Window 1, above limit!"},
    {403, u"Window 1, below limit!"},
    {404, u"Window 2, below limit!"},
    {405, u"Window 2, above limit!"},
    {406, u"Angle above limit!"},
    {407, u"Angle below limit!"},
    {600, u"Running"},
    {601, u"OK"},
    {602, u"Break"},
    {610, u"Total Time exceeded"},
    {611, u"Min. Total Time not reached"},
    {620, u"Angle too High in Step"},
    {621, u"Angle too Low in Step"},
    {622, u"Torque too High in Step"},
    {623, u"Torque too Low in Step"},
    {624, u"Time exceeded in Step"},
    {625, u"Min. Time not reached in Step"},
    {626, u"Prev. Step Torque exceeded in Step"},
    {627, u"Prev. Step Torque not reached in Step"},
    {628, u"Turnback Torque exceeded"},
    {629, u"Turnback Angle exceeded"},
    {680, u"Motor blocked in Step"},
    {700, u"No."},
    {701, u"ID"},
    {702, u"Result"},
    {703, u"Date"},
    {704, u"Time"},
    {705, u"Name"},
    {706, u"Result"},
    {707, u"Date/Time"},
    {720, u"OK"},
    {721, u"N.G"},
    {722, u"Unable to open sequencer file!"},
};

} // namespace

const QString &MessageTable::operator[](int index) const
{
    // Function-local static, so the reference returned for a bad index stays valid for the whole
    // run.
    static const QString empty;
    // The reference points into the table, and its content changes when set later writes that
    // index.
    return (index >= 0 && index < count) ? m_texts[index] : empty;
}

void MessageTable::set(int index, const QString &text)
{
    // Writes to -1 or 901 are dropped without any signal.
    if (index >= 0 && index < count)
        m_texts[index] = text;
}

void MessageTable::setDefaults()
{
    // The bound is inclusive, so 501 entries are cleared. A language text at 450 is lost, one at
    // 800 survives, and one at 601 is reset to its default "OK".
    for (int i = 0; i <= 500; ++i)
        m_texts[i].clear();
    for (const Default &d : kDefaults)
        m_texts[d.index] = QString::fromUtf16(d.text);
}

const QString &GbHeaders::at(int step_type, int param) const
{
    static const QString empty;
    // Example: step_type 9 or param 256 reads as empty.
    if (step_type < 0 || step_type >= step_types || param < 0 || param >= params)
        return empty;
    return m_texts[step_type][param];
}

void GbHeaders::set(int step_type, int param, const QString &text)
{
    // The p that applyStepGroupHeader builds from two hex digits is at most 255, so it always
    // passes the params bound, and only t is limited by the loop.
    if (step_type >= 0 && step_type < step_types && param >= 0 && param < params)
        m_texts[step_type][param] = text;
}
