// The scanner's port is opened once and then kept.
#include "sequencer/scanner_port.h"
#include "support/raw_pty.h"
#include "support/wait.h"

#include <gtest/gtest.h>

TEST(ScannerPort, OpensOnceAndStaysOnItsDevice)
{
    TComPort com;
    setup_scanner_port(com);
    QString error;
    EXPECT_FALSE(open_scanner_port(com, QStringLiteral("/dev/does-not-exist-spindora"), &error));
    EXPECT_TRUE(error.startsWith("TCOMPORT : cannot open /dev/does-not-exist-spindora\r"));
    EXPECT_FALSE(com.IsOpen());

    RawPty pty, other;
    ASSERT_TRUE(pty.open() && other.open());
    QStringList scans;
    com.ReceiveCallBack = [&](const QByteArray &d) { scans << QString::fromLatin1(d); };
    ASSERT_TRUE(open_scanner_port(com, pty.path()));
    // A later connect with another port changes nothing until a restart.
    ASSERT_TRUE(open_scanner_port(com, other.path()));
    EXPECT_EQ(com.Port, pty.path());
    pty.write("A1\rA2\r");
    EXPECT_TRUE(waitFor([&] { return scans.size() == 2; }));
    EXPECT_EQ(scans, QStringList({"A1\r", "A2\r"}));
}
