#pragma once
// A barcode scanner on a pseudo-terminal: the program opens path(), the test
// sends scans from the other end and reads the line settings the program
// gave the port.
#include <QByteArray>
#include <QString>

#include <termios.h>

class ScannerPty {
public:
    ScannerPty();
    ~ScannerPty();
    ScannerPty(const ScannerPty &) = delete;
    ScannerPty &operator=(const ScannerPty &) = delete;

    bool ok() const { return master >= 0; }
    QString path() const { return device; }
    // Bytes as the scanner sends them, in one write.
    void send(const QByteArray &bytes);
    // The line settings of the port as they stand now.
    termios lineSettings() const;
    // What the program wrote to the scanner so far.
    QByteArray received();

private:
    int master = -1;
    int slave = -1; // held open so the line survives the program's close
    QString device;
};
