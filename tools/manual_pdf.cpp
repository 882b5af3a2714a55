// manual_pdf: prints a Markdown file into a PDF at build time, so the
// operator's manual ships beside the programs without a tool beyond Qt.
//
//   manual_pdf <manual.md> <manual.pdf> [title]
//
// It needs no display: the offscreen platform lays the text out with the
// system's fonts. The PDF is written whole or not at all (a temporary file
// renamed into place), so a failed build never leaves half a manual.
#include "common/whole_file.h"
#include "manual_layout.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

namespace {

int fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "manual_pdf: %s %s\n", what, qPrintable(detail));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    // A build machine has no display; the text is laid out offscreen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || args.size() > 4) {
        std::fprintf(stderr, "usage: manual_pdf <manual.md> <manual.pdf> [title]\n");
        return 2;
    }
    QFile in(args[1]);
    if (!in.open(QIODevice::ReadOnly))
        return fail("cannot read", args[1]);
    const QString markdown = QString::fromUtf8(in.readAll());

    QTextDocument doc;
    manual_layout::read(doc, markdown);

    QBuffer pdf_bytes;
    pdf_bytes.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&pdf_bytes);
        pdf.setTitle(args.size() == 4 ? args[3] : QStringLiteral("Operator's Manual"));
        pdf.setCreator(QStringLiteral("spindora"));
        manual_layout::set_page(pdf);
        manual_layout::paginate(doc, pdf);
        manual_layout::print(doc, pdf);
    } // the writer finishes the PDF when it ends
    // Only what reached the disk counts: a full disk fails the build.
    QString error;
    if (!writeWholeFile(args[2], pdf_bytes.data(), &error))
        return fail("cannot write", args[2] + QStringLiteral(": ") + error);
    return 0;
}
