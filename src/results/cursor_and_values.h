#pragma once
// What the chart, the unit buttons and the window's start-up need from the
// cursor window and the values panels.
class CursorAndValues {
public:
    virtual ~CursorAndValues() = default;

    // A click on point index of chart series n (1..16).
    virtual void Chart1ClickSeries(int series, int index) = 0;
    // After every view button: the cursor window (when visible) refreshes
    // its values and labels.
    virtual void view_changed() = 0;
    // The display unit changed: the cursor window redraws its labels.
    virtual void unit_changed() = 0;
    // The main window's value panels laid out by visible_values_main.
    virtual void show_value_items() = 0;
    // The reference curves were wiped: a visible cursor window unchecks its
    // "stored" box (cb_stored).
    virtual void reference_wiped() = 0;
};
