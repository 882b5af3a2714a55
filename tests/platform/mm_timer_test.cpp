#include "platform/mm_timer.h"
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

TEST(MMTimer, FiresPeriodicallyAndKillIsSynchronous)
{
    MMTimer timer;
    std::atomic<int> calls{0};
    std::atomic<bool> inside{false};
    ASSERT_TRUE(timer.start(
        5,
        [&] {
            inside = true;
            ++calls;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            inside = false;
        },
        "test_timer"));
    EXPECT_TRUE(timer.running());
    // Generous: a loaded machine may not run the timer's thread for seconds.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (calls < 5 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_GE(calls, 5);
    timer.kill();
    EXPECT_FALSE(inside);
    const int after = calls;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(calls, after);
    EXPECT_FALSE(timer.running());
    timer.kill(); // a second kill is harmless
    // A killed timer can be started again.
    ASSERT_TRUE(timer.start(
        5, [&] { ++calls; }, "test_timer"));
    deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (calls == after && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_GT(calls, after);
}

TEST(MMTimer, PeriodsOnOneThreadStayOnOneGridAfterAStall)
{
    // 5 ms and 20 ms on one thread: the 20 ms callback always comes in the
    // same wake-up as a 5 ms one, right after it, also after a stall (the
    // test's own, or the machine's: missed periods are skipped, so a loaded
    // machine may give fewer 5 ms calls, never more than four per 20 ms one).
    MMTimer timer;
    std::mutex m;
    std::string order;
    std::atomic<int> twenties{0};
    bool stalled = false;
    ASSERT_TRUE(timer.start({{5,
                              [&] {
                                  std::lock_guard<std::mutex> l(m);
                                  order += 'a';
                                  if (order.size() == 6 && !stalled) {
                                      stalled = true;
                                      std::this_thread::sleep_for(std::chrono::milliseconds(23));
                                  }
                              }},
                             {20,
                              [&] {
                                  std::lock_guard<std::mutex> l(m);
                                  order += 'b';
                                  ++twenties;
                              }}},
                            "test_timers"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (twenties < 6 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    timer.kill();
    ASSERT_GE(twenties, 6);
    std::lock_guard<std::mutex> l(m);
    EXPECT_EQ(order.find("bb"), std::string::npos) << order;
    EXPECT_EQ(order.front(), 'a');
    EXPECT_EQ(order.find("aaaaa"), std::string::npos) << order;
}

TEST(Paths, FindCaseInsensitiveAndBaseName)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("Templates/Sub");
    QFile f(dir.path() + "/Templates/Sub/Export.XLSX");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(paths::findCaseInsensitive(dir.path(), "templates/sub/export.xlsx"),
              dir.path() + "/Templates/Sub/Export.XLSX");
    EXPECT_EQ(paths::findCaseInsensitive(dir.path(), "templates\\SUB\\export.xlsx"),
              dir.path() + "/Templates/Sub/Export.XLSX");
    EXPECT_EQ(paths::findCaseInsensitive(dir.path(), "missing.lan"), dir.path() + "/missing.lan");
    EXPECT_EQ(paths::programBaseName(), QStringLiteral("test_platform"));
}

// A folder setting may or may not end in '/': the joined path has one.
TEST(Paths, JoinedToAFolderWhateverItEndsIn)
{
    const struct {
        const char *folder, *name, *joined;
    } cases[] = {{"/a", "n.sps", "/a/n.sps"}, {"/a/", "n.sps", "/a/n.sps"}, {"/a//", "n.sps", "/a/n.sps"},
                 {"/", "n.sps", "/n.sps"},    {"/a/", "", "/a/"},           {"/a", "", "/a/"}};
    for (const auto &c : cases)
        EXPECT_EQ(paths::inFolder(c.folder, c.name).toStdString(), c.joined) << c.folder;
    // An empty or blank folder setting is the documents folder, never "/".
    const QString documents = paths::documentsFolder();
    ASSERT_FALSE(documents.isEmpty());
    for (const char *empty : {"", "  ", "\t"}) {
        EXPECT_EQ(paths::folderInUse(empty), documents) << '"' << empty << '"';
        EXPECT_EQ(paths::inFolder(empty, "n.sps"), documents + "/n.sps") << '"' << empty << '"';
        EXPECT_EQ(paths::findCaseInsensitive(empty, "gone.sps"), documents + "/gone.sps")
            << '"' << empty << '"';
    }
    EXPECT_EQ(paths::folderInUse(" /a "), " /a ") << "a named folder stays as it is";

    QTemporaryDir dir;
    QDir(dir.path()).mkpath("Seq");
    QFile f(dir.path() + "/Seq/Body.sps");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    for (const QString &folder : {dir.path(), dir.path() + "/"}) {
        EXPECT_EQ(paths::findCaseInsensitive(folder, "seq/body.sps"), dir.path() + "/Seq/Body.sps");
        EXPECT_EQ(paths::findCaseInsensitive(folder, "Seq/Body.sps"), dir.path() + "/Seq/Body.sps");
        EXPECT_EQ(paths::findCaseInsensitive(folder, "gone.sps"), dir.path() + "/gone.sps");
    }
}
