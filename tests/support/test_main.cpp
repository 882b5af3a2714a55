// Test entry point: every test program runs under the offscreen platform,
// and every test in it in a throw-away home folder of its own, so no test
// ever touches the real user's files nor sees what an earlier test left.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/event_loop.h"
#include "support/throwaway_home.h"

namespace {

// Settings saved at a close, documents, kept files and counters stay in the
// home folder; a test that found an earlier one's would pass or fail by the
// order the tests ran in (--gtest_shuffle, --gtest_repeat, a filter). So
// each test gets a new home folder, removed when it ends; between tests
// (a suite's own set-up) the program's home folder is in use.
class HomePerTest : public ::testing::EmptyTestEventListener {
public:
    explicit HomePerTest(QString between) : between_(std::move(between)) {}

    void OnTestStart(const ::testing::TestInfo &) override
    {
        home_ = std::make_unique<QTemporaryDir>();
        useThrowAwayHome(home_->path());
    }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        // What the test left to be deleted later may still write on its
        // way out: into this test's folder, not the next one's.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        useThrowAwayHome(between_);
        home_.reset();
    }

private:
    QString between_;
    std::unique_ptr<QTemporaryDir> home_;
};

} // namespace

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
    ::testing::UnitTest::GetInstance()->listeners().Append(new HomePerTest(home.path()));
    return RUN_ALL_TESTS();
}
