// Test entry point: every test program runs in a throw-away home folder under
// the offscreen platform, so no test ever touches the real user's files.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/event_loop.h"
#include "support/throwaway_home.h"

int main(int argc, char **argv)
{
    QTemporaryDir home;
    useThrowAwayHome(home.path());
    // The offscreen platform's own screen (800 x 600) is lower than the
    // main window, which would then keep a lower least height: a screen as
    // large as a common desktop's, also at the scale factor 1.5 that some
    // tests use.
    if (const char *platform = getenv("QT_QPA_PLATFORM"); platform && strcmp(platform, "offscreen") == 0) {
        const QString config = home.path() + "/offscreen.json";
        QFile f(config);
        if (f.open(QIODevice::WriteOnly) &&
            f.write(
                R"({"screens": [{"name": "offscreen", "x": 0, "y": 0, "width": 1920, "height": 1200}]})") >
                0) {
            f.close();
            setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit().constData(), 1);
        }
    }
    // The event loop the program runs on.
    use_qt_event_loop();

    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
