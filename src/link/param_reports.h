#pragma once
// What the connect-time loader and the cyclic generator need from the main
// window (src/link/ui/form1_params.cpp): the progress window, the pages,
// the steps at the end of a load, the test stand's inputs and the program
// names for the selectors.
#include <QString>

// The test stand tab's inputs, read on every generator call.
struct TestStandInputs {
    bool active = false; // its tab is visible and "Test Stand" is ticked
    QString rundowns = QStringLiteral("10");
    QString pausetime = QStringLiteral("1");
    bool screw_unscrew = false; // "Screw / Unscrew"
    int program_index = 0;      // selected program of cb_programs
};

class ParamReports {
public:
    virtual ~ParamReports() = default;

    // The progress window shows LoaderState's progress fields.
    virtual void progress_changed() = 0;
    // Pending window messages handled (the loader's progress steps).
    virtual void process_events() = 0;
    // While a full load runs the parameter pages are hidden; afterwards the
    // pages follow the access level and the sequencer setting.
    virtual void hide_param_tabs() = 0;
    virtual void show_tabs() = 0;
    // The first poll after a connect with the sequencer on: its page in front.
    virtual void first_connect_sequencer() = 0;

    // Steps of a load, in the loader's order.
    virtual void set_color() = 0; // branding of DEFAULT_VENDOR
    virtual void btngraphtimeClick() = 0;
    virtual void btnplayClick() = 0;
    virtual void btnresultsplayClick() = 0;
    // The sensor kind of the loaded calibration differs from the one shown:
    // the display unit is selected anew.
    virtual void sensor_kind_changed() = 0;
    virtual void loadlanguage() = 0;    // the language of the settings
    virtual void firmware_notice() = 0; // modal "Firmware update recommended ..."
    virtual void show_unit_items() = 0;
    // The zero buttons (btnzero, btnzero1, btnzero2) shown exactly when the
    // sensor has a zero function.
    virtual void zero_buttons_visible(bool visible) = 0;

    // Program p got a name (an answer or an edit): entry p of both program
    // selectors becomes program_selector_text(p, name).
    virtual void program_name_changed(int p) = 0;

    // The test stand: its inputs, and the rundowns counted so far.
    virtual TestStandInputs teststand_inputs() = 0;
    virtual void rundowns_changed(int rundowns) = 0;
};
