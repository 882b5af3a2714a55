// Test entry point: every test program runs in a throw-away home folder under
// the offscreen platform, so no test ever touches the real user's files.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/event_loop.h"
#include "support/throwaway_home.h"

int main(int argc, char **argv)
{
    QTemporaryDir home;
    useThrowAwayHome(home.path());
    // The event loop the program runs on.
    use_qt_event_loop();

    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
