#pragma once
// The main window's scanner: the scanner's port comport_barcode, the
// dispatcher that every scan goes through (from the port or the scan drop
// file), and the QR fields of the last parsed scan.
#include "platform/com_port.h"
#include "sequencer/scan_dispatch.h"
#include "sequencer/scanner.h"
#include "sequencer/sequencer_scans.h"
#include "sequencer/ui/scan_enter.h"

#include <QPointer>
#include <QString>

class QMessageBox;
class TForm1;

class ScanDispatcher : public Scanner, private ScanNotice {
public:
    explicit ScanDispatcher(TForm1 &form);

    // Scanner.
    bool open_scanner(const QString &port) override;
    // A line of the scan drop file. The 5 ms tick reads that file, and a box
    // that waited for OK there would hold the link: whatever the scan has to
    // say is told in the scan notice instead, which does not wait.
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
    // A message in the box with the question icon that waits for OK, or,
    // for a scan from the drop file, in the scan notice.
    void question_box(int message);
    // ScanNotice: the scan notice shows text.
    void tell(const QString &text) override;

    TForm1 &form;
    LastActiveWindow last_window;
    ParsedScan fields; // barcode
    QString scan_code_;
    int waiting_scans = 0;       // scans being handled, one inside the other
    bool from_drop_file = false; // the scan being handled came from the drop file
    QPointer<QMessageBox> notice;
};
