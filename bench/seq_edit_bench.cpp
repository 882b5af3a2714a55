// Opening the sequence editor on a 100-step sequence with a picture and an
// instruction text per step, and saving it again. Prints the seconds.
#include "platform/ini_file.h"
#include "sequencer/seq_edit_host.h"
#include "sequencer/ui/unit_seq_edit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// Answers every host query with an empty string, zero or false, except the sequence file name
// (`file`) and a program count of 16.
class BenchHost : public SeqEditHost {
public:
    // Set by main from writeSequence's result before the editor is given this host.
    QString file;
    QString message(int) const override { return {}; }
    QString sequencer_path() const override { return {}; }
    QString sequencer_filename() const override { return file; }
    void take_sequence_file(const QString &) override {}
    int num_of_programs() const override { return 16; }
    QString program_name(int) const override { return {}; }
    int arm_x() const override { return 0; }
    int arm_y() const override { return 0; }
    bool arm_lefty() const override { return false; }
};

// Written as General/Steps and used as the loop bound, so the file and its step sections agree.
constexpr int kSteps = 100;

// A sequence file as the editor writes it, with a picture and a text of
// its own for every step.
QString writeSequence(const QString &folder)
{
    const QString file = folder + "/bench.sps";
    // Pictures and texts go into this subfolder, while the step entries name them without a
    // folder, as "1-1.bmp" and "1-2.rtf".
    const QString pictures = folder + "/bench/";
    QDir().mkpath(pictures);
    IniFile ini;
    ini.writeInteger("General", "Steps", kSteps);
    for (int n = 1; n <= kSteps; ++n) {
        // The red channel depends on n, so the pictures differ from step to step; for n = 1 and x
        // = 255, (256 & 0xFF) gives 0.
        QImage img(1200, 488, QImage::Format_RGB888);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixel(x, y, qRgb((x + n) & 0xFF, (y * 3) & 0xFF, (x ^ y) & 0xFF));
        // The temporary QPainter is destroyed at the end of this statement, so the text is drawn
        // before the save.
        QPainter(&img).drawText(40, 60, QString("Step %1").arg(n));
        img.save(pictures + QString("%1-1.bmp").arg(n));
        QFile rtf(pictures + QString("%1-2.rtf").arg(n));
        rtf.open(QIODevice::WriteOnly);
        rtf.write("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
                  "{\\colortbl ;\\red255\\green0\\blue0;}"
                  "\\pard\\qc\\f0\\fs48\\b Step " +
                  QByteArray::number(n) +
                  "\\b0\\par\\pard\\fs28 Take the bit from holder \\cf1 3\\cf0 , put the part "
                  "into the fixture and tighten the \\i four\\i0  screws crosswise.\\par}");
        const QString sec = QString("Step%1").arg(n);
        ini.writeString(sec, "StepName", QString("Screw %1").arg(n));
        ini.writeString(sec, "Picture1", QString("%1-1.bmp").arg(n));
        ini.writeString(sec, "Picture2Text", QString("%1-2.rtf").arg(n));
        ini.writeInteger(sec, "Circle", 1);
    }
    // All step sections are written to disk in one go, after the loop.
    ini.saveAs(file);
    return file;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin when QApplication is constructed, so this must come first; it
    // uses the offscreen plugin unless the caller has already chosen a platform.
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    // The folder and everything in it is removed when main returns, on the early error returns
    // too.
    QTemporaryDir dir;
    BenchHost host;
    host.file = writeSequence(dir.path());

    Tform_seq_edit editor;
    editor.setHost(&host);
    // The same editor is opened, saved and closed three times, so later rounds can be compared
    // with the first.
    for (int round = 1; round <= 3; ++round) {
        QElapsedTimer t;
        t.start();
        if (!editor.CreateComponents())
            return 1;
        editor.show();
        // Runs the events that show() queued, so they count towards the open time.
        QApplication::processEvents();
        const double open = t.nsecsElapsed() / 1e9;

        t.restart();
        editor.fill_sequence();
        // Each round saves to its own copy (copy1.sps, copy2.sps, copy3.sps), so bench.sps stays
        // unchanged for the next round's open.
        if (!editor.Save_Sequence_File(dir.filePath(QString("copy%1.sps").arg(round))))
            return 1;
        const double save = t.nsecsElapsed() / 1e9;

        t.restart();
        editor.BitBtn1Click();
        const double close = t.nsecsElapsed() / 1e9;
        std::printf("round %d: open %.3f s, save %.3f s, close %.3f s (100 steps, pictures and texts)\n",
                    round, open, save, close);
    }
    return 0;
}
