#pragma once
// MIDI input for the foot switch, chosen by the device's product name.
// Without a MIDI system there are simply no devices, and one line on
// stderr says so the first time one is looked for.
#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <memory>

class RtMidiIn;

class MidiInput : public QObject {
    Q_OBJECT
public:
    explicit MidiInput(QObject *parent = nullptr);
    ~MidiInput() override;

    // Port names of every MIDI input device.
    static QStringList inputNames();
    // Product name of a port name ("<client>:<port> <n>:<m>" on ALSA).
    static QString productName(const QString &portName);
    // Index of the last port whose product name equals product, or -1.
    static int findPort(const QStringList &names, const QString &product);

    // Stops and closes, then opens and starts the last device with that
    // product name. False when none matches or it cannot be opened.
    bool open(const QString &product);
    void close();
    bool isOpen() const;

signals:
    // One MIDI message, delivered on the GUI thread.
    void message(const QByteArray &bytes);

private:
    std::unique_ptr<RtMidiIn> in;
};
