// Rich text between RTF files and the text editor's document.
#include "platform/rtf_reader.h"
#include "platform/ui/rtfio.h"

#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const char kInstruction[] = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
                            "{\\f1\\froman\\fcharset0 Times New Roman;}}"
                            "{\\colortbl ;\\red255\\green0\\blue0;\\red255\\green255\\blue0;}"
                            "\\pard\\qc\\li720\\ri360\\fi-240\\f0\\fs60\\b Achtung\\b0\\par"
                            "\\pard\\qr\\f1\\fs24\\i\\ul Schraube\\ulnone\\i0  \\strike alt\\strike0\\tab "
                            "\\cf1\\highlight2 M\\'e4rz\\line \\u8364?\\par"
                            "\\pard\\qj\\par}";

} // namespace

TEST(RtfDocumentIo, FormattingReachesTheEditorAndComesBack)
{
    QTextDocument doc;
    // rtfio::read fills the QTextDocument, one block per \par.
    rtfio::read(kInstruction, &doc);
    ASSERT_EQ(doc.blockCount(), 3);
    const QTextBlock b1 = doc.begin();
    EXPECT_EQ(b1.text(), "Achtung");
    EXPECT_EQ(b1.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_DOUBLE_EQ(b1.blockFormat().leftMargin(), 48.0); // 720 twips at 96 dpi
    // \fi-240 is a third of 720 twips, so -16 px at the same 96 dpi.
    EXPECT_DOUBLE_EQ(b1.blockFormat().textIndent(), -16.0);
    const QTextCharFormat bold = b1.begin().fragment().charFormat();
    EXPECT_EQ(bold.fontFamilies().toStringList(), QStringList{"Arial"});
    // \fs counts half-points: 60 gives 30 pt.
    EXPECT_DOUBLE_EQ(bold.fontPointSize(), 30.0);
    EXPECT_EQ(bold.fontWeight(), QFont::Bold);

    const QTextBlock b2 = b1.next();
    EXPECT_EQ(b2.text(), QString(u8"Schraube alt\tMärz") + QChar(0x2028) + u8"€");
    EXPECT_EQ(b2.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QTextCursor at(b2);
    // The cursor's char format is that of the character before it: 14 characters up to the 'M'
    // plus one puts 'ä' there, inside the \cf1\highlight2 span.
    at.setPosition(b2.position() + QString("Schraube alt\tM").size() + 1);
    EXPECT_EQ(at.charFormat().foreground().color(), QColor(Qt::red));
    EXPECT_EQ(at.charFormat().background().color(), QColor(Qt::yellow));
    EXPECT_EQ(b2.next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);

    // Written from the document and read again: the same document.
    const RtfDocument first = read_rtf(kInstruction);
    // Both sides go through read_rtf, so the editor's formats must carry back everything the
    // reader keeps from the source.
    const RtfDocument again = read_rtf(rtfio::write(&doc));
    EXPECT_EQ(again, first);

    // Text typed into an empty editor is written in the editor's font.
    QTextDocument typed;
    typed.setDefaultFont(QFont("Arial", 30));
    // The inserted text has no font of its own, only the document's default.
    QTextCursor(&typed).insertText("OK");
    const RtfDocument written = read_rtf(rtfio::write(&typed));
    ASSERT_EQ(written.paragraphs.size(), 1u);
    ASSERT_EQ(written.paragraphs[0].runs.size(), 1u);
    EXPECT_EQ(written.paragraphs[0].runs[0].text, "OK");
    // The 30 pt default font is written as \fs60.
    EXPECT_EQ(written.paragraphs[0].runs[0].format.size, 60);
}

TEST(RtfDocumentIo, FilesAreWrittenWholeAndAMissingFileIsReported)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("1-2.rtf");
    QTextDocument doc;
    rtfio::read(kInstruction, &doc);
    QString error;
    ASSERT_TRUE(rtfio::save_file(file, &doc, &error)) << error.toStdString();
    // The saved bytes equal what rtfio::write gives for the same document.
    EXPECT_EQ(readFileBytes(file), rtfio::write(&doc));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"1-2.rtf"}); // no temporary left

    QTextDocument loaded;
    // Loading replaces the text of the already filled document.
    ASSERT_TRUE(rtfio::load_file(file, &loaded, &error));
    EXPECT_EQ(loaded.toPlainText(), doc.toPlainText());

    // A file that cannot be read leaves the document as it was.
    EXPECT_FALSE(rtfio::load_file(dir.filePath("missing.rtf"), &loaded, &error));
    EXPECT_TRUE(error.startsWith("Cannot open file \"")) << error.toStdString();
    EXPECT_TRUE(error.contains("missing.rtf"));
    EXPECT_EQ(loaded.toPlainText(), doc.toPlainText());

    // A folder that cannot be made (a file stands in its way): the save
    // fails and says why.
    EXPECT_FALSE(rtfio::save_file(dir.filePath("1-2.rtf/folder/1-2.rtf"), &doc, &error));
    EXPECT_TRUE(error.startsWith("Cannot create file \"")) << error.toStdString();
    EXPECT_TRUE(error.contains("1-2.rtf"));
}
