#pragma once
// One work sequence: how an operator assembles one kind of workpiece, step
// by step. The run-time sequence of the main window and the editor's copy
// are both of this type. Arrays are indexed from 1 like the step and
// identifier numbers the operator sees; element 0 is unused.
#include <QString>

#include <array>

struct seq_step_type {
    int step_type = 0; // 0 tightening, 1 other, 2 pick-up, 3 wait input, 4 scan
    QString step_name;
    int pgm = 0;       // program combo index of the tightening
    int RepairPgm = 0; // program used when the step is repeated after RETRY
    bool autostart = false;
    int RepairNo = 10; // RETRY is offered while the step's retries are below this
    bool keepPicture = false;
    QString Picture1; // relative to the picture folder
    bool circle = false;
    int circlesize = 30; // in a 600 x 244 picture space
    int circlex = 300;
    int circley = 144;
    // Kept in the file; nothing draws an arrow.
    bool arrow = false;
    int arrowstartx = 0, arrowstarty = 0, arrowendx = 0, arrowendy = 0, arrowwidth = 0;
    bool usepicture2 = false;
    QString picture2;     // picture of view 2 when usepicture2
    QString picture2text; // RTF file of view 2 otherwise
    bool check_bit = false;
    bool check_pos = false;
    int bit = 0;                // holder 0..7 whose bit must be out
    int pos_xl = 0, pos_yl = 0; // left-arm target, box units
    int pos_xr = 0, pos_yr = 0; // right-arm target
    int pos_tol = 50;           // radius of the tolerance circle
    bool vacuum = false;
    int circle_color = 65535; // Windows colour value 0x00BBGGRR
    int input = 0;            // box input bit of a wait-input step, 0..15
    int scan_id = 0;          // 0-based identifier a scan step fills, 0..9
};

struct seq_type {
    static constexpr int max_steps = 200; // steps the record and the reader hold
    static constexpr int max_scans = 10;

    QString Productname;
    QString Productno;
    int steps = 0; // steps in use
    bool LoadParameterFile = false;
    bool supervisorunlock = false;
    QString unlockpin;
    QString Parameterfile;
    int scans = 0; // identifiers per workpiece, 0..10
    std::array<QString, max_scans + 1> scan_id;
    std::array<bool, max_scans + 1> scan_per_workpiece{};
    std::array<int, max_scans + 1> qr_function{}; // 0 dialog, k: QR field k
    std::array<seq_step_type, max_steps + 1> step;
    bool individual_color = false;
    int circle_color = 65535;
    bool check_log = false;
    QString check_log_path;
    int check_log_time = 10; // minutes
    int quantity = 0;        // 0 ask, 1 one, 2 endless, 3..22 QR field quantity - 2
};

// Steps the editor offers.
constexpr int sequencer_joints = 100;
