// The joystick pedal reader on named pipes that carry js_event records, as
// the kernel's joystick devices do.
#include "platform/joystick.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A named pipe standing in for /dev/input/jsN; the test writes its events.
class FakeJoystick {
public:
    explicit FakeJoystick(const QString &path) : path_(path)
    {
        ::mkfifo(path.toLocal8Bit().constData(), 0600);
    }
    ~FakeJoystick()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Opened after the reader has opened the read end.
    bool attach()
    {
        fd = ::open(path_.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
        return fd >= 0;
    }
    void event(quint8 type, quint8 number, qint16 value)
    {
        js_event e{};
        e.time = 1000;
        e.type = type;
        e.number = number;
        e.value = value;
        ASSERT_EQ(::write(fd, &e, sizeof e), ssize_t(sizeof e));
    }
    void button(quint8 number, bool down, bool init = false)
    {
        event(JS_EVENT_BUTTON | (init ? JS_EVENT_INIT : 0), number, down ? 1 : 0);
    }
    const QString &path() const { return path_; }

private:
    QString path_;
    int fd = -1;
};

} // namespace

TEST(Joystick, DefaultPathsAreTheSixteenJoysticks)
{
    const QStringList paths = JoystickReader::defaultPaths();
    ASSERT_EQ(paths.size(), 16);
    EXPECT_EQ(paths.front(), "/dev/input/js0");
    EXPECT_EQ(paths.back(), "/dev/input/js15");
}

TEST(Joystick, ButtonsOfEveryAnsweringDevice)
{
    QTemporaryDir dir;
    FakeJoystick a(dir.filePath("js0")), b(dir.filePath("js1"));
    JoystickReader reader({a.path(), dir.filePath("missing"), b.path()});
    EXPECT_FALSE(reader.pressed()); // opens both pipes; the missing one is skipped
    EXPECT_EQ(reader.openDevices(), 2);
    ASSERT_TRUE(a.attach());
    ASSERT_TRUE(b.attach());

    // Initial state: a button already down when the device was opened.
    a.button(0, false, true);
    b.button(3, true, true);
    EXPECT_TRUE(reader.pressed());
    b.button(3, false);
    EXPECT_FALSE(reader.pressed());

    // Axis movement is not a button.
    a.event(JS_EVENT_AXIS, 0, 32767);
    EXPECT_FALSE(reader.pressed());

    // Press and release; two buttons of one device.
    a.button(1, true);
    EXPECT_TRUE(reader.pressed());
    a.button(7, true);
    a.button(1, false);
    EXPECT_TRUE(reader.pressed());
    a.button(7, false);
    EXPECT_FALSE(reader.pressed());
    // Nothing new: the state stays.
    EXPECT_FALSE(reader.pressed());
    b.button(0, true);
    EXPECT_TRUE(reader.pressed());
    EXPECT_TRUE(reader.pressed());
}

TEST(Joystick, FailingDeviceIsSkippedAndTriedAgain)
{
    QTemporaryDir dir;
    const QString late = dir.filePath("js2");
    // A path that is a folder opens but cannot be read: skipped.
    const QString broken = dir.filePath("js1");
    ASSERT_TRUE(QDir(dir.path()).mkdir("js1"));
    JoystickReader reader({broken, late}, 3);
    EXPECT_FALSE(reader.pressed());
    EXPECT_EQ(reader.openDevices(), 0);

    // A device that appears later is found at the next attempt.
    FakeJoystick pedal(late);
    int calls = 0;
    while (reader.openDevices() == 0 && calls < 10) {
        reader.pressed();
        ++calls;
    }
    EXPECT_EQ(calls, 3);
    ASSERT_TRUE(pedal.attach());
    pedal.button(0, true, true);
    EXPECT_TRUE(reader.pressed());
}
