// The serial-port component against a pseudo-terminal standing in for a
// scanner, and its terminator and name conversions.
#include "platform/com_port.h"
#include "support/cpu_share.h"
#include "support/raw_pty.h"
#include "support/wait.h"

#include <QEventLoop>

#include <memory>

#include <gtest/gtest.h>

namespace {

// A component on the scanner's line settings that records what it delivers.
struct ScannerPort {
    TComPort com;
    QList<QByteArray> pieces;
    explicit ScannerPort(const QString &path, const QString &terminator = QStringLiteral("#13"))
    {
        com.Port = path;
        com.setTerminator(terminator);
        record();
    }
    void record()
    {
        com.ReceiveCallBack = [this](const QByteArray &d) { pieces << d; };
    }
};

} // namespace

TEST(ComPortNames, TerminatorTextsAndErrors)
{
    struct Case {
        const char *text;
        QByteArray bytes;     // the terminator afterwards
        const char *readBack; // Terminator() afterwards
        const char *error;    // start of the EComError text, or nullptr
    };
    const Case cases[] = {
        {"#13", "\r", "#13", nullptr},
        {"#13#10", "\r\n", "#13#10", nullptr},
        {"#3", "\x03", "#3", nullptr},
        {"#1x", "\r\n", "#13#10",
         "Illegal terminator string.\rformat : #<asciicode>#<asciicode>#<...>\r"
         "example: #13#10"},
        {"#13##10", "\r\n", "#13#10", "Illegal terminator string."},
        {"", "", "", "Terminator string cannot be empty!"},
        {"#", "", "", "Terminator string cannot be empty!"},
    };
    for (const Case &c : cases) {
        TComPort com;
        com.setTerminator(QStringLiteral("#65")); // something else before
        QString error;
        try {
            com.setTerminator(QString::fromLatin1(c.text));
        } catch (const EComError &e) {
            error = e.message();
        }
        EXPECT_EQ(com.terminatorBytes(), c.bytes) << c.text;
        EXPECT_EQ(com.Terminator(), QString::fromLatin1(c.readBack)) << c.text;
        if (c.error)
            EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.error)))
                << c.text << " gave " << error.toStdString();
        else
            EXPECT_TRUE(error.isEmpty()) << c.text << " gave " << error.toStdString();
    }
}

TEST(ComPortNames, TokensParityAndStopBits)
{
    QByteArray s = "13#10#";
    EXPECT_EQ(TComPort::NextToken(s, '#'), "13");
    EXPECT_EQ(s, "10#");
    EXPECT_EQ(TComPort::NextToken(s, '#'), "10");
    EXPECT_EQ(TComPort::NextToken(s, '#'), "");
    s = "abc";
    EXPECT_EQ(TComPort::NextToken(s, '#'), "abc");
    EXPECT_TRUE(s.isEmpty());

    for (int p = ptNONE; p <= ptSPACE; ++p)
        EXPECT_EQ(TComPort::StrToParity(TComPort::ParityToStr(TParity(p))), p);
    EXPECT_EQ(TComPort::ParityToStr(ptEVEN), "ptEVEN");
    EXPECT_EQ(TComPort::StopbToStr(sbONE5), "sbONE5");
    EXPECT_EQ(TComPort::StopbToStr(snTWO), "snTWO");
    EXPECT_EQ(TComPort::StrToStopb("snTWO"), snTWO);
    EXPECT_EQ(TComPort::StrToStopb("sbTWO"), -1);
    EXPECT_EQ(TComPort::StrToParity("ptNONSENSE"), -1);

    // The scanner's settings are the defaults apart from the terminator.
    TComPort com;
    EXPECT_EQ(com.Baud, 9600u);
    EXPECT_EQ(com.DataBits, 8);
    EXPECT_EQ(com.Parity, ptNONE);
    EXPECT_EQ(com.StopBits, sbONE);
    EXPECT_EQ(com.ReceiveMode, rmTERM);
    EXPECT_EQ(com.Terminator(), "#13#10");
    EXPECT_FALSE(com.IsOpen());
}

TEST(ComPortLine, OpensWithTheScannerLineSettings)
{
    RawPty pty;
    ASSERT_TRUE(pty.open());
    ScannerPort s(pty.path());
    int opened = 0, closed = 0;
    s.com.OnPortOpen = [&](TComPort *) { ++opened; };
    s.com.OnPortClose = [&](TComPort *) { ++closed; };
    s.com.Open();
    // A pseudo-terminal has no modem lines: raising them is no error.
    s.com.SetDTR(true);
    s.com.SetRTS(true);
    ASSERT_TRUE(s.com.IsOpen());
    EXPECT_EQ(opened, 1);

    const termios t = pty.lineSettings();
    EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
    EXPECT_EQ(cfgetispeed(&t), speed_t(B9600));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(t.c_cflag & PARENB, 0u);
    EXPECT_EQ(t.c_cflag & CSTOPB, 0u);

    // A second Open of an open port changes nothing, not even the port.
    s.com.Port = QStringLiteral("/dev/does-not-exist-spindora");
    EXPECT_NO_THROW(s.com.Open());
    EXPECT_EQ(opened, 1);

    s.com.Send("hello");
    EXPECT_TRUE(waitFor([&] { return pty.readAll() == "hello"; }));
    s.com.Close();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(s.com.IsOpen());
    s.com.Send("lost"); // closed: nothing happens
    s.com.Close();
    EXPECT_EQ(closed, 1);
}

TEST(ComPortLine, OpenFailuresLeaveThePortClosed)
{
    TComPort com;
    com.Port = QStringLiteral("/dev/does-not-exist-spindora");
    try {
        com.Open();
        FAIL() << "opened a missing device";
    } catch (const EComError &e) {
        EXPECT_TRUE(e.message().startsWith("TCOMPORT : cannot open /dev/does-not-exist-spindora\r"));
        EXPECT_GT(e.message().size(),
                  QString("TCOMPORT : cannot open /dev/does-not-exist-spindora\r").size());
    }
    EXPECT_FALSE(com.IsOpen());

    // One and a half stop bits cannot be set here.
    RawPty pty;
    ASSERT_TRUE(pty.open());
    com.Port = pty.path();
    com.StopBits = sbONE5;
    EXPECT_THROW(com.Open(), EComError);
    EXPECT_FALSE(com.IsOpen());
    // The failed Open can be repeated once the setting is right.
    com.StopBits = snTWO;
    com.Open();
    EXPECT_TRUE(com.IsOpen());
    EXPECT_NE(pty.lineSettings().c_cflag & CSTOPB, 0u);
}

TEST(ComPortLine, UnpluggedScannerIsReleasedReportedOnceAndOpensAgain)
{
    auto pty = std::make_unique<RawPty>();
    ASSERT_TRUE(pty->open());
    ScannerPort s(pty->path());
    int errors = 0, closed = 0;
    s.com.OnError = [&](TComPort *) { ++errors; };
    s.com.OnPortClose = [&](TComPort *) { ++closed; };
    s.com.Open();
    s.com.Send("x");
    ASSERT_TRUE(waitFor([&] { return pty->readAll() == "x"; }));

    // Unplugged while a write waits: the descriptor refuses it for ever.
    pty.reset();
    s.com.Send("late");
    const double share = cpuShareWhileRunning(1000);
    EXPECT_LT(share, 0.2) << "the event loop kept polling the dead port";
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(s.com.IsOpen()); // as with a handle whose device is gone
    EXPECT_TRUE(s.com.IsLost());
    s.com.Send("nowhere");
    s.com.SetDTR(true);

    // Plugged in again: the next Open opens it anew and scans arrive.
    RawPty again;
    ASSERT_TRUE(again.open());
    s.com.Port = again.path();
    s.com.Open();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(s.com.IsOpen());
    EXPECT_FALSE(s.com.IsLost());
    again.write("A1\r");
    EXPECT_TRUE(waitFor([&] { return s.pieces == QList<QByteArray>{"A1\r"}; }));
}

TEST(ComPortReceive, DeliversEveryPieceOfOneReadInOrder)
{
    struct Case {
        const char *terminator;
        TReceiveMode mode;
        QByteArray sent;
        QList<QByteArray> pieces;
        QByteArray left; // held back for a later terminator
    };
    const QList<Case> cases = {
        {"#13", rmTERM, "A1\rA2\r", {"A1\r", "A2\r"}, ""},
        // A scanner ending its lines with CR LF: the LF opens the next piece.
        {"#13", rmTERM, "A1\r\nA2\r\n", {"A1\r", "\nA2\r"}, "\n"},
        {"#13#10", rmTERM, "A1\r\nA2\r\nA3", {"A1\r\n", "A2\r\n"}, "A3"},
        {"#13", rmRAW, "A1\rA2\r", {"A1\rA2\r"}, ""},
    };
    for (const Case &c : cases) {
        RawPty pty;
        ASSERT_TRUE(pty.open());
        ScannerPort s(pty.path(), QString::fromLatin1(c.terminator));
        s.com.ReceiveMode = c.mode;
        s.com.Open();
        pty.write(c.sent);
        EXPECT_TRUE(waitFor([&] { return s.pieces.size() >= c.pieces.size(); })) << c.sent.constData();
        waitFor([] { return false; }, 30); // nothing further may come
        EXPECT_EQ(s.pieces, c.pieces) << c.sent.constData();
        EXPECT_EQ(s.com.RxBuf(), c.left) << c.sent.constData();
    }
}

TEST(ComPortReceive, APieceArrivesWhileTheCallbackOfTheLastOneWaits)
{
    // The first scan's handler runs a nested event loop, as a message box
    // does; the second scan must still reach the handler inside it.
    RawPty pty;
    ASSERT_TRUE(pty.open());
    ScannerPort s(pty.path());
    QStringList log;
    bool nestedDone = false;
    s.com.ReceiveCallBack = [&](const QByteArray &d) {
        log << QString::fromLatin1(d);
        if (d == "FIRST\r") {
            pty.write("ENTER\r");
            nestedDone = waitFor([&] { return log.size() == 2; });
            log << QStringLiteral("closed");
        }
    };
    s.com.Open();
    pty.write("FIRST\r");
    ASSERT_TRUE(waitFor([&] { return log.size() == 3; }));
    EXPECT_TRUE(nestedDone);
    EXPECT_EQ(log, QStringList({"FIRST\r", "ENTER\r", "closed"}));
}

TEST(ComPortReceive, TextWithoutTerminatorIsBounded)
{
    RawPty pty;
    ASSERT_TRUE(pty.open());
    ScannerPort s(pty.path());
    s.com.Open();
    const QByteArray block(4096, 'x');
    qsizetype sent = 0;
    while (sent < TComPort::RxBufLimit) {
        pty.write(block);
        sent += block.size();
        ASSERT_TRUE(waitFor([&] { return s.com.RxBuf().size() == sent; })) << sent;
    }
    // One block more: the oldest bytes give way.
    const QByteArray last(4096, 'y');
    pty.write(last);
    ASSERT_TRUE(waitFor([&] { return s.com.RxBuf().endsWith(last); }));
    EXPECT_EQ(s.com.RxBuf().size(), TComPort::RxBufLimit);
    // The next terminator delivers what was kept.
    pty.write("END\r");
    ASSERT_TRUE(waitFor([&] { return s.pieces.size() == 1; }));
    EXPECT_EQ(s.pieces[0], QByteArray(TComPort::RxBufLimit - last.size(), 'x') + last + "END\r");
    EXPECT_TRUE(s.com.RxBuf().isEmpty());
}

TEST(ComPortReceive, NothingIsKeptWithoutACallbackOrAfterClose)
{
    RawPty pty;
    ASSERT_TRUE(pty.open());
    ScannerPort s(pty.path());
    s.com.ReceiveCallBack = nullptr;
    s.com.Open();
    pty.write("LOST");
    waitFor([] { return false; }, 50);
    EXPECT_TRUE(s.com.RxBuf().isEmpty());
    // The port keeps its settings and what it held over a close and reopen.
    s.record();
    pty.write("AB");
    ASSERT_TRUE(waitFor([&] { return s.com.RxBuf() == "AB"; }));
    s.com.Close();
    s.com.Open();
    pty.write("C\r");
    ASSERT_TRUE(waitFor([&] { return s.pieces.size() == 1; }));
    EXPECT_EQ(s.pieces[0], "ABC\r");
}
