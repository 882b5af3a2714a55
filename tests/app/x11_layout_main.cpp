// The layout tests' own entry point: they run the program's windows in this
// process on a real X desktop of the screen size the command line gives
// (--screen=WxH), under a window manager, with a panel along the bottom
// edge when --panel=N asks for one. HOME and the XDG folders point at a
// throw-away folder, as for every test.
#include "support/throwaway_home.h"
#include "support/x11_desktop.h"
#include "x11_layout.h"

#include "platform/event_loop.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

X11Desktop *the_desktop = nullptr;

// The value of --name=value among the arguments, or empty.
QString option(int argc, char **argv, const char *name)
{
    const QString prefix = QStringLiteral("--%1=").arg(QLatin1String(name));
    for (int i = 1; i < argc; ++i)
        if (const QString arg = QString::fromLocal8Bit(argv[i]); arg.startsWith(prefix))
            return arg.mid(prefix.size());
    return QString();
}

} // namespace

X11Desktop &x11Desktop()
{
    return *the_desktop;
}

int main(int argc, char **argv)
{
    const QRegularExpressionMatch screen =
        QRegularExpression(QStringLiteral(R"(^(\d+)x(\d+)$)")).match(option(argc, argv, "screen"));
    if (!screen.hasMatch()) {
        std::fprintf(stderr, "usage: %s --screen=WxH [--panel=N] [gtest options]\n", argv[0]);
        return 2;
    }
    const int panel = option(argc, argv, "panel").toInt();

    QTemporaryDir home;
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    useThrowAwayHome(home.path());
    X11Desktop desktop;
    const bool ready = desktop.startServer(QSize(screen.captured(1).toInt(), screen.captured(2).toInt())) &&
                       desktop.startWindowManager(home.path()) && (panel <= 0 || desktop.addPanel(panel));
    if (!ready) {
        std::fprintf(stderr, "no X desktop: %s\n", qPrintable(desktop.error()));
        return 1;
    }
    the_desktop = &desktop;
    setenv("DISPLAY", desktop.display().toLocal8Bit().constData(), 1);
    use_qt_event_loop();

    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
