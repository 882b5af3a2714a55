/*
 * Tests IniFile as a profile reader and writer. It reads parsed bytes with defaults for missing or
 * malformed values, updates an existing file in place, and reports save failures. Reads match
 * section and key names without regard to case. Writes keep every line they do not touch, in its
 * order, and append new keys and sections.
 */
#include "platform/ini_file.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

TEST(IniFile, ReadsAsTheProfileFunctions)
{
    IniFile ini;
    // Values are trimmed, and one pair of surrounding quotes is removed, while a lone opening
    // quote stays. Everything after the first '=' is the value. The first of duplicate keys wins.
    // Byte 0x80 reads as the euro sign, the Windows-1252 reading.
    ini.fromBytes("; comment\r\n"
                  "[Option]\r\n"
                  "Footswitch_Mode = 4 \r\n"
                  "prefix=\" X \"\r\n"
                  "quoted_once=\"\"a\"\"\r\n"
                  "lonequote=\"abc\r\n"
                  "delimiter=;\r\n"
                  "bad=12a\r\n"
                  "empty=\r\n"
                  "big=9223372036854775807\r\n"
                  "neg=-2147483648\r\n"
                  "over=2147483648\r\n"
                  "on=-3\r\n"
                  "path=C:\\x=y\r\n"
                  "euro=\x80\r\n"
                  "dup=first\r\n"
                  "dup=second\r\n"
                  "[other]\n"
                  "k=v\n");
    struct Case {
        const char *section, *key, *def, *expected;
    };
    const Case texts[] = {{"option", "footswitch_mode", "", "4"}, {"OPTION", "PREFIX", "", " X "},
                          {"option", "quoted_once", "", "\"a\""}, {"option", "lonequote", "", "\"abc"},
                          {"option", "delimiter", "", ";"},       {"option", "missing", "d", "d"},
                          {"option", "empty", "d", ""},           {"option", "path", "", "C:\\x=y"},
                          {"option", "dup", "", "first"},         {"other", "k", "", "v"},
                          {"nosection", "k", "d", "d"},           {"option", "k", "d", "d"}};
    for (const Case &c : texts)
        EXPECT_EQ(ini.readString(c.section, c.key, c.def), QString::fromLatin1(c.expected))
            << c.section << "/" << c.key;
    EXPECT_EQ(ini.readString("option", "euro", ""), QString(QChar(0x20AC)));

    struct IntCase {
        const char *key;
        int32_t def, expected;
    };
    // Integer reads fall back to the default for trailing junk, empty text, or text beyond the
    // 32-bit range. INT32_MIN itself is accepted.
    const IntCase ints[] = {{"footswitch_mode", 0, 4}, {"bad", 7, 7},  {"empty", 7, 7},    {"missing", 9, 9},
                            {"neg", 0, INT32_MIN},     {"over", 5, 5}, {"delimiter", 1, 1}};
    for (const IntCase &c : ints)
        EXPECT_EQ(ini.readInteger("option", c.key, c.def), c.expected) << c.key;
    EXPECT_EQ(ini.readInt64("option", "big", 0), INT64_MAX);
    EXPECT_EQ(ini.readInt64("option", "bad", 31), 31);
    // Any non-zero integer reads as true. Unreadable or empty text gives the default.
    EXPECT_TRUE(ini.readBool("option", "on", false));
    EXPECT_TRUE(ini.readBool("option", "bad", true));
    EXPECT_FALSE(ini.readBool("option", "empty", false));
}

TEST(IniFile, UpdatesInPlaceAndKeepsWhatItDoesNotWrite)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/s.ini";
    {
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("[Security]\r\nallow_supervisor=1\r\ndisable_set=0\r\n\r\n"
                "[export]\r\ntemplate_num=5\r\ntemplate4=/a\r\ntemplate5=/b\r\n\r\n"
                "[foreign]\r\nx=1\r\n");
    }
    IniFile ini(path);
    // The key is matched without case and rewritten under the file's own spelling, disable_set. A
    // new key like template1 goes after the last entry of its section, before the blank line.
    ini.writeInteger("security", "DISABLE_SET", 1);
    ini.writeInteger("export", "template_num", 3);
    ini.writeString("export", "template1", QString::fromUtf8("/t\xc3\xa4.xlsx"));
    // Sections not in the file, options and barcode, are appended at the end with CRLF lines. The
    // 64-bit value is written in full.
    ini.writeInteger("options", "visible_items_main", int64_t(1) << 40);
    ini.writeString("barcode", "prefix", "\" X \"");
    ASSERT_TRUE(ini.save()) << ini.errorString().toStdString();

    EXPECT_EQ(readFileBytes(path), QByteArray("[Security]\r\nallow_supervisor=1\r\ndisable_set=1\r\n\r\n"
                                              "[export]\r\ntemplate_num=3\r\ntemplate4=/a\r\ntemplate5=/b\r\n"
                                              "template1=/t\xe4.xlsx\r\n\r\n"
                                              "[foreign]\r\nx=1\r\n"
                                              "[options]\r\nvisible_items_main=1099511627776\r\n"
                                              "[barcode]\r\nprefix=\" X \"\r\n"));
    IniFile back(path);
    // The quotes written into prefix are stripped again when read, and ä round-trips through the
    // single byte 0xE4.
    EXPECT_EQ(back.readString("barcode", "prefix", ""), " X ");
    EXPECT_EQ(back.readInt64("options", "visible_items_main", 0), int64_t(1) << 40);
    EXPECT_EQ(back.readString("export", "template1", ""), QString::fromUtf8("/t\xc3\xa4.xlsx"));
}

TEST(IniFile, MissingFileReadsDefaultsAndUnwritableFolderFailsNamingTheFile)
{
    QTemporaryDir dir;
    IniFile ini;
    // A missing file fails to load yet leaves an empty profile whose reads return their defaults.
    EXPECT_FALSE(ini.load(dir.path() + "/none.ini"));
    EXPECT_EQ(ini.readInteger("a", "b", 42), 42);
    ini.writeInteger("a", "b", 1);
    // A plain file named "no" blocks the folder path, so saveAs fails and errorString names the
    // target file.
    QFile blocker(dir.path() + "/no");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where a folder would be made
    blocker.close();
    EXPECT_FALSE(ini.saveAs(dir.path() + "/no/such/folder/x.ini"));
    EXPECT_TRUE(ini.errorString().contains("x.ini"));
}
