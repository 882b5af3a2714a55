#pragma once
// The main window's own controls: menus, the header row, the pages, the
// chart, the sequencer page's frame and the status bar. buildWindow creates
// them; every other part reaches them here.
#include <QPointer>

class QAction;
class QCustomPlot;
class QGroupBox;
class QLabel;
class QMenu;
class QMessageBox;
class QPushButton;
class QTabWidget;
class QTimer;
class QWidget;
class TStatusBar;

struct ShellControls {
    QMenu *File1 = nullptr;
    QAction *Exit1 = nullptr;
    QMenu *Extras1 = nullptr;
    QMenu *CreateMasterLanguageFile1 = nullptr; // shown only at service level
    QAction *Normal1 = nullptr;
    QAction *Differenatial1 = nullptr;
    QMenu *Help1 = nullptr;
    QAction *Manual1 = nullptr;
    QAction *About1 = nullptr;
    QWidget *Panel7 = nullptr; // header row
    QPushButton *BtnConnect = nullptr;
    QPushButton *BtnDisconnect = nullptr;
    QPushButton *btn_set = nullptr;
    QLabel *Image1 = nullptr; // vendor logo
    QLabel *Image2 = nullptr; // custom logo
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;  // "Graph"
    QWidget *TabSheet2 = nullptr;  // "Results"
    QWidget *TabSheet3 = nullptr;  // "Controller Parameters"
    QWidget *TabSheet11 = nullptr; // "Programs"
    QWidget *TabSheet4 = nullptr;  // "Calibration"
    QWidget *Sequencer1 = nullptr; // "Sequencer"
    QWidget *Sequencer2 = nullptr; // "Sequencer Results"
    QTabWidget *PageControl2 = nullptr;
    QWidget *TabSheet6 = nullptr; // "General Settings"
    QWidget *TabSheet8 = nullptr; // network settings
    QCustomPlot *Chart1 = nullptr;
    QWidget *Panel10 = nullptr; // the sequencer page's 2 x 2 grid
    QGroupBox *gb_seq1 = nullptr;
    QGroupBox *gb_seq2 = nullptr;
    QGroupBox *gb_seq3 = nullptr;
    QPushButton *bt_seq_ok = nullptr;
    QPushButton *bt_seq_ng = nullptr;
    TStatusBar *StatusBar1 = nullptr;
    QTimer *Timer3 = nullptr; // parameter-file loads
    // Says that something at the settings file's name was set aside.
    QPointer<QMessageBox> settings_notice;
};
