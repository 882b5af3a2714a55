#pragma once
// A pseudo-terminal in raw mode for a simulated device: the program opens
// path like a serial port, the simulator reads and writes the master side,
// which never blocks.
#include <QByteArray>
#include <QString>

#include <termios.h>

class RawPty {
public:
    RawPty() = default;
    ~RawPty();
    RawPty(const RawPty &) = delete;
    RawPty &operator=(const RawPty &) = delete;

    // False when the system has none to give.
    bool open();
    // Closes both sides: the device is gone, as when a USB adapter is
    // pulled out. A later open() gives a new pseudo-terminal.
    void close();
    bool isOpen() const { return master_ >= 0; }
    int master() const { return master_; }
    const QString &path() const { return path_; }

    // Everything the program has written so far.
    QByteArray readAll();
    // All of bytes; a full line is given a moment to drain.
    void write(const QByteArray &bytes);
    // The line settings the program gave the port, as they stand now.
    termios lineSettings() const;

private:
    int master_ = -1, slave_ = -1; // the slave stays open so the line stays up
    QString path_;
};
