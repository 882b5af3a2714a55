// The converter's window under the offscreen platform.
#include "converter/converter_settings.h"
#include "converter/ui/unit_main.h"
#include "platform/paths.h"
#include "support/file_bytes.h"
#include "support/log_line_builder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

class LogconvWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ini = logconv::settingsFileName();
        QFile::remove(ini);
    }
    void TearDown() override { QFile::remove(ini); }
    void writeIni(const QByteArray &text)
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QTemporaryDir dir;
    QString ini;
};

TEST_F(LogconvWindow, StartsFromItsSettingsAndNeverWritesThem)
{
    const QByteArray text = "[infile]\r\npath=" + QFile::encodeName(dir.path()) +
                            "/in\r\n[outfile]\r\npath=" + QFile::encodeName(dir.path()) +
                            "/out\r\n[TEMPLATE]\r\nFILE=" + QFile::encodeName(dir.path()) +
                            "/t/mine.xlsx\r\n";
    writeIni(text);
    {
        logconv::TForm1 form;
        EXPECT_EQ(form.objectName(), QStringLiteral("Form1"));
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Log Convert QX V1.00.00"));
        for (const char *name : {"ed_infile", "ed_template", "ed_outfile", "xButton1", "Button1", "Button2",
                                 "Button3", "OpenDialog1", "OpenDialog2", "SaveDialog1"})
            EXPECT_NE(form.findChild<QObject *>(QLatin1String(name)), nullptr) << name;
        EXPECT_EQ(form.ed_template->text(), dir.path() + QStringLiteral("/t/mine.xlsx"));
        EXPECT_TRUE(form.ed_infile->text().isEmpty());
        EXPECT_TRUE(form.ed_outfile->text().isEmpty());
        EXPECT_EQ(form.infile_path, dir.path() + QStringLiteral("/in"));
        EXPECT_EQ(form.outfile_path, dir.path() + QStringLiteral("/out"));
        EXPECT_EQ(form.SaveDialog1->defaultSuffix(), QStringLiteral("xlsx"));
    }
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), text);
}

TEST_F(LogconvWindow, DefaultsAndTheProposedOutputName)
{
    logconv::TForm1 form;
    EXPECT_EQ(form.template_, paths::findInProgramFolder(QStringLiteral("Convert_Templates/Export.xlsx")));
    EXPECT_TRUE(QFileInfo::exists(form.template_));
    EXPECT_EQ(form.infile_path, paths::documentsFolder());
    EXPECT_TRUE(QFileInfo::exists(ini) || QFileInfo(ini).absoluteDir().exists())
        << "the settings folder is created";

    // A folder stored empty or blank is its default too: the pickers start in
    // the documents folder, not in the working folder.
    for (const QByteArray empty : {"", "  "}) {
        writeIni("[infile]\r\npath=" + empty + "\r\n[outfile]\r\npath=" + empty + "\r\n");
        logconv::TForm1 blank;
        EXPECT_EQ(blank.OpenDialog1->directory().absolutePath().toStdString(),
                  paths::documentsFolder().toStdString())
            << '"' << empty.data() << '"';
        EXPECT_EQ(blank.SaveDialog1->directory().absolutePath().toStdString(),
                  paths::documentsFolder().toStdString())
            << '"' << empty.data() << '"';
    }

    EXPECT_EQ(logconv::proposedOutputName(QStringLiteral("/logs/A_2024-05-17.txt")),
              QStringLiteral("/logs/A_2024-05-17"));
    EXPECT_EQ(logconv::proposedOutputName(QStringLiteral("/lo.gs/A")), QStringLiteral("/lo.gs/A"));
}

// The output picker proposes the input without its extension and saves it
// with ".xlsx"; an output already chosen is not replaced by a proposal.
TEST_F(LogconvWindow, OutputPickerProposesTheInputsName)
{
    logconv::TForm1 form;
    form.show();
    const QString input = dir.filePath(QStringLiteral("A_2024-05-17.txt"));
    QString proposed;
    auto acceptSoon = [&] {
        QTimer::singleShot(0, [&] {
            proposed = form.SaveDialog1->selectedFiles().value(0);
            static_cast<QDialog *>(form.SaveDialog1)->accept(); // as the Save button does
        });
    };
    form.ed_infile->setText(input);
    acceptSoon();
    form.Button2->click();
    // The dialog shows its default suffix on the proposed name.
    EXPECT_EQ(proposed, dir.filePath(QStringLiteral("A_2024-05-17.xlsx")));
    EXPECT_EQ(form.output_filename, dir.filePath(QStringLiteral("A_2024-05-17.xlsx")));
    EXPECT_EQ(form.ed_outfile->text(), form.output_filename);
    EXPECT_EQ(form.outfile_path, dir.path());

    form.ed_infile->setText(dir.filePath(QStringLiteral("B.txt")));
    acceptSoon();
    form.Button2->click();
    EXPECT_EQ(proposed, dir.filePath(QStringLiteral("A_2024-05-17.xlsx")));
}

// Types text into a box as a user does, replacing what it shows.
void type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(edit, &press);
}

// Runs act, accepting the message box it opens; returns the box's text
// (empty when none opened).
QString answerBox(const std::function<void()> &act)
{
    QString text;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            text = box->text();
            box->accept();
        }
    });
    poll.start(5);
    act();
    return text;
}

// Convert says what it did in a box: the error, or where the workbook went
// and which lines were left out; the window can convert again after an error.
TEST_F(LogconvWindow, ConvertSaysWhatItDid)
{
    logconv::TForm1 form;
    form.show();
    EXPECT_TRUE(answerBox([&] { form.Button3->click(); }).contains(QStringLiteral("No input file")));

    const auto logFile = [&](const char *name, const QByteArray &content) {
        QFile f(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    };
    const QString good = logFile("good.txt", log_line(1).bytes() + log_line(2).bytes());
    const QString out = dir.filePath(QStringLiteral("day.xlsx"));
    struct Case {
        const char *what;
        QString input, output;
        QString says;
        bool written;
    } cases[] = {
        {"garbage", logFile("garbage.txt", "this is not a log\r\ngarbage;\r\n"), out,
         "is not a daily result log: none of its 2 lines is a result line", false},
        {"the input as output", good, dir.path() + QStringLiteral("/./good.txt"),
         "is the input log itself; choose another output file.", false},
        {"a good log", good, out, "The log is converted into the workbook\n" + out, true},
        {"a cut line", logFile("cut.txt", log_line(1).bytes() + log_line(2).text().left(200) + "\r\n"), out,
         "The log is converted into the workbook\n" + out +
             "\n\nIn the log: 1 row with unreadable values, first at line 2.",
         true},
        {"a text line and a cut line",
         logFile("text.txt", log_line(1).bytes() + "text\r\n" + log_line(3).text().left(200) + "\r\n"), out,
         "\n\nIn the log: 1 line left out, first at line 2; 1 row with unreadable values, first at line 3.",
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(out);
        const QByteArray input = readFileBytes(c.input);
        form.input_filename = c.input;
        form.output_filename = c.output;
        const QString said = answerBox([&] { form.Button3->click(); });
        EXPECT_TRUE(said.contains(c.says)) << said.toStdString();
        EXPECT_EQ(QFileInfo::exists(out), c.written);
        EXPECT_EQ(readFileBytes(c.input), input);
    }
}

// Convert reads and writes exactly the files the boxes show, whether typed
// or picked: a name typed after a pick replaces the pick, which is left alone.
TEST_F(LogconvWindow, ConvertUsesWhatTheBoxesShow)
{
    logconv::TForm1 form;
    form.show();
    QFile log(dir.filePath(QStringLiteral("day.txt")));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write(log_line().bytes());
    log.close();
    const QString shippedTemplate = form.template_;
    const auto pick = [&](QFileDialog *dialog, QPushButton *button, const QString &file) {
        QTimer::singleShot(0, [dialog, file] {
            dialog->selectFile(file);
            static_cast<QDialog *>(dialog)->accept(); // as its Open or Save button does
        });
        button->click();
    };

    // Typed, no picker used.
    type(form.ed_infile, log.fileName());
    type(form.ed_outfile, dir.filePath(QStringLiteral("typed.xlsx")));
    EXPECT_TRUE(answerBox([&] { form.Button3->click(); }).endsWith(QStringLiteral("/typed.xlsx")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("typed.xlsx"))));

    // Picked, then another name typed over the pick.
    const QString picked = dir.filePath(QStringLiteral("picked.xlsx"));
    pick(form.SaveDialog1, form.Button2, picked);
    ASSERT_EQ(form.ed_outfile->text(), picked);
    type(form.ed_outfile, dir.filePath(QStringLiteral("retyped.xlsx")));
    EXPECT_TRUE(answerBox([&] { form.Button3->click(); }).endsWith(QStringLiteral("/retyped.xlsx")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("retyped.xlsx"))));
    EXPECT_FALSE(QFileInfo::exists(picked)) << "the earlier pick is not written";

    // The template and input boxes the same way: a typed name that does not
    // exist is what Convert tries, and says so.
    type(form.ed_template, dir.filePath(QStringLiteral("none.xlsx")));
    EXPECT_TRUE(answerBox([&] { form.Button3->click(); }).contains(QStringLiteral("none.xlsx")));
    pick(form.OpenDialog2, form.Button1, shippedTemplate);
    EXPECT_EQ(form.ed_template->text(), shippedTemplate);
    type(form.ed_infile, dir.filePath(QStringLiteral("missing.txt")));
    EXPECT_TRUE(answerBox([&] { form.Button3->click(); }).contains(QStringLiteral("missing.txt")));
}

} // namespace
