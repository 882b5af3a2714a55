#pragma once
// The joystick-type foot switch through the Linux joystick interface: the
// switch is down while any button of any answering joystick is down.
#include <QString>
#include <QStringList>

#include <vector>

class JoystickReader {
public:
    // /dev/input/js0 to js15.
    static QStringList defaultPaths();
    // A device that is missing or failed is tried again every retry_calls
    // calls of pressed() (about a second at one call per 5 ms tick).
    explicit JoystickReader(QStringList paths = defaultPaths(), int retry_calls = 200);
    ~JoystickReader();
    JoystickReader(const JoystickReader &) = delete;
    JoystickReader &operator=(const JoystickReader &) = delete;

    // Reads the pending events of every device without waiting and reports
    // whether any button is down. A device that cannot be opened or read is
    // skipped (its buttons count as up).
    bool pressed();
    // Devices open at the moment.
    int openDevices() const;

private:
    struct Device {
        QString path;
        int fd = -1;
        int retry_in = 0;          // calls until the next open attempt
        std::vector<bool> buttons; // by button number
    };
    void open(Device &d);
    void fail(Device &d);
    void drain(Device &d);

    std::vector<Device> devices;
    int retry_calls;
};
