#pragma once
// The Results page, the result panel beside the chart and the sensor
// diagnostics that the status answers fill.
#include <QPointer>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QSoundEffect;
class QTableView;
class QWidget;
class result_table_model;

struct ResultControls {
    result_table_model *results_model = nullptr;
    QTableView *StringGrid_results = nullptr;
    QPushButton *btnresultsplay = nullptr, *btnresultsstop = nullptr, *btnclear = nullptr;
    // The exports' buttons on the Results page; the exports store them when they build them.
    QWidget *btnexport = nullptr, *btnqdas = nullptr;
    // Result header fields, and the scanned part number in the header row.
    QLineEdit *ed_result_partno = nullptr, *ed_result_partname = nullptr, *ed_result_batch = nullptr,
              *ed_result_comment = nullptr;
    QLabel *xlb_result_comment = nullptr, *xlb_scancode = nullptr;
    // The result panel: value label i in group box gb<i>, in a scrolling
    // column at the right edge of the Graph page's chart area.
    std::array<QLabel *, 42> rlabel{};
    QWidget *ScrollBox_results = nullptr;
    // Sensor calibration sub-page of the calibration page (the parameter
    // pages build it).
    QWidget *TabSheet9 = nullptr;
    QLabel *xLabel10 = nullptr, *xLabel5 = nullptr, *xLabel8 = nullptr, *xlb_voltage = nullptr,
           *xlb_temperature = nullptr, *xlb_magnet = nullptr, *xlb_proximity = nullptr,
           *xlb_error_rate = nullptr;
    QCheckBox *CheckBox1 = nullptr; // "Temp log"
    // Result sounds and the notices of the daily log and of its workbook,
    // made when first needed.
    QSoundEffect *sound_ok = nullptr, *sound_not_ok = nullptr;
    QPointer<QMessageBox> results_log_notice;
    QPointer<QMessageBox> converter_notice;
};
