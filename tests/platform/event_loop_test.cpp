// The program's event loop and its dialogs go together: on Qt's own loop a
// GTK dialog would stop the link's ticks while it is open.
#include "platform/event_loop.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

TEST(EventLoop, QtsOwnLoopComesWithQtsOwnDialogs)
{
    // The test program starts the way the program does.
    EXPECT_FALSE(qEnvironmentVariableIsEmpty("QT_NO_GLIB"));
    EXPECT_TRUE(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
}
