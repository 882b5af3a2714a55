#pragma once
// The main window's scanner: the scanner's port comport_barcode, the
// dispatcher that every scan goes through (from the port or the scan drop
// file), and the QR fields of the last parsed scan.
#include "platform/com_port.h"
#include "sequencer/scan_dispatch.h"
#include "sequencer/scanner.h"
#include "sequencer/ui/scan_enter.h"

#include <QString>

class TForm1;

class ScanDispatcher : public Scanner {
public:
    explicit ScanDispatcher(TForm1 &form);

    // Scanner.
    bool open_scanner(const QString &port) override;
    void scan_line(const QString &line) override;
    QString barcode(int k) const override;
    QString scan_code() const override { return scan_code_; }

    // One scan as received (line ends and blanks at its ends included).
    void comport_barcodeReceiveCallBack(const QString &Data);

    // Opened by the first connect with the scanner enabled, closed only when
    // the program ends.
    TComPort comport_barcode;

private:
    // The sequencer's answers, or the start of the sequence the fields name.
    void answer_sequencer(ScanAction action, const QString &scan);
    void start_named_sequence(const QString &scan);
    // Outside the sequencer: result table, parameter file, header fields.
    void scan_without_sequencer(const QString &scan);
    // The fields of a parsed scan become barcode; the debug window shows them
    // while its setting is on.
    void keep_fields(const QString &scan, const ParsedScan &parsed);
    void press_enter();
    void question_box(int message);

    TForm1 &form;
    LastActiveWindow last_window;
    ParsedScan fields; // barcode
    QString scan_code_;
    int waiting_scans = 0; // scans being handled, one inside the other
};
