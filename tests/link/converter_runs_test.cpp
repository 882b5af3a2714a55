// The log converter as the main program starts it after a result: the real
// converter beside the program, on real logs in a temporary folder.
#include "app/unwired.h"
#include "common/log_damage.h"
#include "link/converter_runs.h"
#include "platform/paths.h"

#include "support/log_line_builder.h"
#include "support/wait.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A conversion that went through but left lines out or cells empty is told
// with the log and what the converter found, once per log and day; a whole
// log tells nothing, and a failure is told as before.
TEST(ConverterRuns, AShortWorkbookIsToldOncePerLogAndDay)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto log = [&](const char *name, const QByteArray &content) {
        QFile f(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    };
    const QString whole = log("whole.txt", log_line(1).bytes() + log_line(2).bytes());
    const QString shortA = log("A: short.txt", log_line(1).bytes() + "text\r\n" + log_line(3).bytes());
    const QString shortB = log("B.txt", log_line(1).bytes() + log_line(2).torque("12,500").bytes() +
                                            "text\r\n" + log_line(4).text().left(100) + "\r\n");
    const QString templ = paths::findInProgramFolder(QStringLiteral("Convert_Templates/Export.xlsx"));

    struct Told : Unwired {
        QStringList failed, short_logs;
        QList<log_damage> damage;
        int recovered = 0;
        void converter_failed(const QString &cause) override { failed << cause; }
        void converter_recovered() override { ++recovered; }
        void converter_short(const QString &log, const log_damage &d) override
        {
            short_logs << log;
            damage << d;
        }
    } told;
    ConverterRuns runs;
    runs.reports = &told;
    struct Case {
        const char *what;
        QString log, templ;
        bool short_told;
        log_damage damage;
        bool failed = false, recovered = false;
    } cases[] = {
        {"a whole log", whole, templ, false, {}},
        {"a line left out", shortA, templ, true, {{1, 2}, {}}},
        {"the same log again", shortA, templ, false, {}},
        {"another log", shortB, templ, true, {{1, 3}, {2, 2}}},
        {"a failure", shortB, dir.filePath("none.xlsx"), false, {}, true},
        {"after the failure", shortB, templ, false, {}, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        told.failed.clear();
        told.short_logs.clear();
        told.damage.clear();
        told.recovered = 0;
        ASSERT_TRUE(runs.start(QStringLiteral(SPINDORA_BIN_DIR), {c.log, dir.filePath("out.xlsx"), c.templ}));
        ASSERT_TRUE(waitFor([&] { return runs.running() == 0; }, 30000));
        EXPECT_EQ(told.short_logs, c.short_told ? QStringList{c.log} : QStringList());
        if (c.short_told) {
            EXPECT_EQ(told.damage, QList<log_damage>{c.damage});
        }
        EXPECT_EQ(told.failed.size(), c.failed ? 1 : 0);
        EXPECT_EQ(told.recovered, c.recovered ? 1 : 0);
    }

    // The next day the same damage is told again.
    const log_damage d{{1, 2}, {}};
    const QDate today = QDate::currentDate();
    EXPECT_FALSE(runs.short_to_tell(shortA, d, today));
    EXPECT_TRUE(runs.short_to_tell(shortA, d, today.addDays(1)));
    EXPECT_FALSE(runs.short_to_tell(shortA, d, today.addDays(1)));
    EXPECT_FALSE(runs.short_to_tell(dir.filePath("C.txt"), {}, today)) << "nothing to tell";
}

} // namespace
