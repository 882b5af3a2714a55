/*
 * Checks, case by case, how parseCommandLine reads the global switch and the instance name from
 * the arguments, and how mainCaption adds the version, the pointer width and an optional instance
 * to the window caption.
 */
#include "app/caption.h"
#include "app/command_line.h"

#include <gtest/gtest.h>

TEST(CommandLine, Table)
{
    struct Case {
        QStringList args;
        bool global;
        const char *instance;
    };
    // The table shows the rules: only lowercase "/i:" with text after it names an instance, and
    // everything after its first colon is kept. The last "/i" wins, so a bare "/i" clears an
    // earlier name. "/global" counts even with a suffix, but not in upper case.
    const Case cases[] = {
        {{}, false, ""},
        {{"/i:line2", "/global"}, true, "line2"},
        {{"/i"}, false, ""},
        {{"/i:"}, false, ""},
        {{"/i:a:b"}, false, "a:b"},
        {{"/I:x"}, false, ""},
        {{"i:x"}, false, ""},
        {{"/global:yes"}, true, ""},
        {{"/GLOBAL"}, false, ""},
        {{"/i:first", "/i:second"}, false, "second"},
        {{"/i:first", "/i"}, false, ""},
        {{"", "/i:x", "", "/global"}, true, "x"},
        {{"/"}, false, ""},
        {{"/other:1", "global"}, false, ""},
    };
    for (const Case &c : cases) {
        const CommandLine cl = parseCommandLine(c.args);
        EXPECT_EQ(cl.use_global, c.global) << c.args.join(u' ').toStdString();
        EXPECT_EQ(cl.instance, QString::fromLatin1(c.instance)) << c.args.join(u' ').toStdString();
    }
}

TEST(Caption, WithAndWithoutInstance)
{
    // The expected "(64 bit)" holds only where pointers take 8 bytes.
    ASSERT_EQ(sizeof(void *), 8u);
    EXPECT_EQ(mainCaption("spindora QX", "Advanced", QString()),
              QStringLiteral("spindora QX Advanced V2.14.05 (64 bit)"));
    EXPECT_EQ(mainCaption("spindora QX", "Advanced", "line2"),
              QStringLiteral("spindora QX Advanced V2.14.05 (64 bit) Instance: line2"));
}
