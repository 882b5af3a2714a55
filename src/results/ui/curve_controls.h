#pragma once
// The Graph page's chart area and button bar, and the chart's view.
#include <QPointer>

class QMessageBox;
class QToolButton;
class QWidget;
class TChartView;

struct CurveControls {
    TChartView *chart_view = nullptr;
    QWidget *Panel2 = nullptr;             // Graph page button bar
    QWidget *Panel4 = nullptr;             // Graph page chart area
    QWidget *Panel11 = nullptr;            // Sequencer page button bar
    QWidget *graph_view_buttons = nullptr; // the five view buttons, moving with the chart
    QToolButton *btngraphtime = nullptr, *btngraphangle = nullptr, *btngraphspeed = nullptr,
                *btngraphpower = nullptr, *btnGraphvarenta = nullptr;
    QToolButton *btnCursor = nullptr, *btnplay = nullptr, *BtnStop = nullptr, *BtnOpen = nullptr,
                *BtnSave = nullptr, *btnrotate = nullptr;
    // The curve export's button; the exports store it when they build it.
    QWidget *btnsaveExcel = nullptr;
    // The notice of curves the automatic save could not write, made when
    // first needed.
    QPointer<QMessageBox> curve_save_notice;
};
