// Writes the seed corpus of every fuzz target, built with the tests' own
// frame and file builders:  make_fuzz_seeds <corpus folder>
// The corpus is kept in the repository (tests/fuzz/corpus/<target>/);
// inputs that once crashed a parser sit beside the seeds as regression_*.
#include "app/language_file.h"
#include "app/settings.h"
#include "link/answer_parser.h"
#include "link/frames.h"
#include "link/kept_log_lines.h"
#include "link/param_file.h"
#include "link/param_state.h"
#include "link/result_frame.h"
#include "platform/ini_file.h"
#include "platform/rtf_writer.h"
#include "results/curve_file.h"
#include "sequencer/seq_model.h"
#include "sequencer/sequence_file.h"
#include "support/live_frames.h"
#include "support/qr_layouts.h"
#include "support/result_frame_builder.h"
#include "support/result_test_formats.h"
#include "support/sim_controller.h"
#include "support/sim_iobox.h"
#include "support/sim_params.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Folder that every seed path builds on; main sets it from its one argument before any seed is
// written.
QString root;

// Makes the folder root/target if needed and writes the bytes as one file there. If the file
// cannot be opened or fully written, it prints a message and goes on, so one failed seed does not
// stop the others, and main still returns 0.
void seed(const char *target, const QString &name, const QByteArray &bytes)
{
    const QString folder = root + u'/' + QLatin1String(target);
    QDir().mkpath(folder);
    QFile f(folder + u'/' + name);
    // write returns the count of bytes written; any count other than the whole array, including
    // -1, counts as a failure.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
}

// Asks the simulated parameter store for each command in order and frames every answer it gives.
// Commands it has no answer for add nothing, so the result is back-to-back frames in command
// order.
QByteArray answers(SimParams &store, const QList<QByteArray> &commands)
{
    QByteArray out;
    for (const QByteArray &c : commands)
        if (auto a = store.answer(c))
            out += frames::frame_command(*a);
    return out;
}

// Fills the frame's fields end to end: the hex fields cover 15 to 27, the numbers 27 to 83
// (27+10=37, 37+11=48, … 76+7=83), and the last group 279 to 310 (300+10=310), exactly the length
// given to result_frame.
QByteArray full_result_frame(const QByteArray &serial)
{
    frame_builder f = result_frame(310);
    f.put(3, serial).hex(15, 4, 4).hex(19, 4, 1).hex(23, 4, 2);
    f.num(27, 10, "12.345").num(37, 11, "1234.56").num(48, 7, "1.234");
    f.num(55, 10, "5.0").num(65, 11, "90.04").num(76, 7, "0.25");
    f.num(279, 10, "10.0").num(289, 10, "15.0");
    f.put(299, "T").num(300, 10, "7.5");
    return f.bytes();
}

// One stream as a connection would see it: version, name, serial and the other answers, parameter
// answers, a status answer, live samples, an idle sample and a result frame. The seeds differ only
// in the single byte put in front of the stream.
void link_seeds(SimController &sim, SimParams &store)
{
    QByteArray stream = SimController::answerFrame("VGV2.04.03        V1.10.07        ");
    stream += SimController::answerFrame("NG00030002");
    stream += SimController::answerFrame("SG0000123456SENS-4200001");
    stream += SimController::answerFrame("ZG0000000A000000090000000100000000000000000");
    stream += SimController::answerFrame("TG260301120002") + SimController::answerFrame("TR260301110000");
    stream += SimController::answerFrame("A");
    stream += answers(store, {"PG0000FFFFFFFF", "PG0000FFFFFFFE", "CG00FF", "CG0005", "CG0006", "BG0001"});
    stream += sim.statusAnswer();
    // Five samples with rising values; for example, i=2 gives 3.0 and 20.0.
    for (int i = 0; i < 5; ++i)
        stream += SimController::liveSample(1.5 * i, 10.0 * i, i);
    stream += SimController::idleSample(6);
    // Five bytes outside any frame come first, so the parser must pass over them to find the
    // result frame.
    stream += "noise" + sim.resultFrame(0, 1, 12.5, 720, 1.2);
    seed("link_stream", "connect_and_rundown", '\x07' + stream);
    seed("link_stream", "byte_by_byte", '\x00' + stream);
    // A start byte followed by MAX_FRAME+1000 bytes and no end byte: a frame that is never closed
    // and runs past the largest frame size.
    seed("link_stream", "regression_open_frame_never_ends",
         '\x3F' + ('\x02' + QByteArray(frames::MAX_FRAME + 1000, 'x')));
    seed("link_stream", "regression_version_too_large",
         '\x3F' + SimController::answerFrame("VGV2666664.       "));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Exactly one argument is taken; any other count exits with 2 before anything is written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_seeds <corpus folder>\n");
        return 2;
    }
    root = QString::fromLocal8Bit(argv[1]);
    SimController sim;
    // One store serves link_seeds and every later answers call, so all the parameter seeds come
    // from the same simulated tables.
    SimParams store(3, 2);
    link_seeds(sim, store);

    // Status answers: the shortest, a whole one, one with an error code.
    seed("status_answer", "shortest", status_answer(83).bytes());
    seed("status_answer", "simulator", sim.statusAnswer());
    seed("status_answer", "second_channel_and_depth",
         status_answer(400).hex(8, 4, 0x100).hex(12, 4, 23).num(20, 10, "12.5").put(338, "T").bytes());
    seed("status_answer", "controller_error", status_answer(83).hex(4, 4, 0x101).bytes());

    // Result frames, and the serial numbers that once split a log line.
    seed("result_frame", "full", full_result_frame("SN0000123456"));
    // A length of 279 stops where full_result_frame's fields from offset 279 begin, so none of
    // those fields are present.
    seed("result_frame", "no_targets", result_frame(279).bytes());
    seed("result_frame", "simulator", sim.resultFrame(256, 23, 1.5, 90, 0.5));
    // Serials holding ';' and line breaks, the characters the daily-log line uses as field
    // separator and line end; result_frame_fuzz checks that the line still has 39 ';' and one
    // "\r\n".
    seed("result_frame", "regression_serial_with_separators", full_result_frame("AB;CD;EF;GHI"));
    seed("result_frame", "regression_serial_with_line_breaks", full_result_frame("AB\nCD\r\nEFGH"));

    // Live samples: torque, idle, an error text, short layouts.
    QByteArray live;
    for (int i = 0; i < 4; ++i)
        live += SimController::liveSample(2.0 * i, 15.0 * i, i, 1 + i / 2, 100, 5);
    live += SimController::idleSample(5);
    seed("live_sample", "rundown", '\x02' + live);
    LiveFrame error;
    error.torque = "E12";
    LiveFrame shortFrame;
    shortFrame.length = 45;
    seed("live_sample", "error_and_short",
         '\x02' + (buildLiveFrame(error) + buildLiveFrame(shortFrame)).toLatin1());

    // Parameter answers, and the calibration exponent at the end of the range.
    seed("param_answer", "load",
         answers(store, {"PG0000FFFFFFFF", "PG00000000FFFF", "PG0000FFFFFFFE", "PG00000000FFFE",
                         "PG0000FFFF00F0", "CG00FF", "BG00FF", "CG0005", "CG0006", "CG00F0", "BG0003"}));
    // Framed directly rather than taken from the store, so these answers carry values the
    // simulator does not give.
    seed("param_answer", "regression_nominal_exponent",
         frames::frame_command("CG00FF000500060007") +
             frames::frame_command("CG0005000000050000000000007FFF") +
             frames::frame_command("CG0006800000000000000000FFFFFFFF"));

    // Curve files as the program writes them.
    CurveSets sets;
    // Twenty points per curve, with the labels cycling through "0", "1" and "2" (i % 3).
    for (int i = 0; i < 20; ++i) {
        sets.actual(CurveRole::TorqueAngle).append(i * 3.0, i * 0.5, QString::number(i % 3), 0xFF0000);
        sets.actual(CurveRole::TorqueTime).append(i * 0.01, i * 0.5, QString::number(i % 3), 0xFF0000);
        sets.actual(CurveRole::SpeedTime).append(i * 0.01, 100);
    }
    seed("curve_file", "torque", buildCurveFile(sets, 0));
    seed("curve_file", "force", buildCurveFile(sets, 1));

    // The settings file: defaults as written, and counts from a hand edit.
    const SettingsEnvironment env{QStringLiteral("/opt/prog"), QStringLiteral("/home/u/Documents")};
    // Start values first, then a read from a fresh IniFile, then two export templates added so the
    // export section has entries, then the write.
    Settings s;
    setStartValues(s, env);
    IniFile ini;
    readSettings(ini, s, env);
    s.export_templates << "/t/one.xlsx"
                       << "/t/two.xlsx";
    writeSettings(ini, s);
    seed("ini_file", "defaults", ini.toBytes());
    // Counts and window sizes at the int limits, 2147483647 and -2147483648.
    seed(
        "ini_file", "regression_huge_counts",
        "[export]\r\ntemplate_num=2147483647\r\ntemplate2147483647=/x.xlsx\r\n[window]\r\nleft=2147483647\r\n"
        "width=-2147483648\r\n[ortela]\r\nunit_t=2147483647\r\nunit_f=2147483647\r\n");

    // Language lines of every kind.
    QStringList lan{masterWindowLine("Form1", "Main"),
                    masterComponentLine(u'C', "Form1", "BtnConnect", "Connect"),
                    masterComponentLine(u'R', "form_settings", "rg_unit", "Unit|Nm|lbf"),
                    masterComponentLine(u'C', "Form1", "gb_sp0003", "Torque"),
                    masterTableLine(600, "Running"),
                    masterTableLine(900, "last")};
    // Both seeds hold the same lines: the first is Latin-1 with CRLF after every line, the second
    // is UTF-8 behind a byte-order mark, with LF between lines and none after the last.
    seed("language_file", "lines", lan.join("\r\n").toLatin1() + "\r\n");
    seed("language_file", "utf8_bom", "\xEF\xBB\xBF" + lan.join("\n").toUtf8());

    // Drop files.
    seed("drop_file", "inputs", "255\r\n");
    seed("drop_file", "hex", "0x1F\r\nsecond line\r\n");
    seed("drop_file", "regression_lowest_number", "-2147483648\r\n");

    // Daily result log lines as they are written.
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    QByteArray log;
    for (const QByteArray &serial : {QByteArray("SN0000123456"), QByteArray("AB;CD;EF;GHI")})
        log += make_daily_log_line(parse_result_record(full_result_frame(serial)), when,
                                   {"PN-1", "Bracket", "B7", "first shift"}, test_result_formats());
    seed("log_reader", "two_lines", log);

    // Kept daily-log lines: every kind of entry and record, and an earlier
    // version's file.
    const QByteArray kept_line = log.left(log.indexOf('\n') + 1);
    daily_result_log::waiting_line named{"/logs/SN0000123456_2026-03-04.txt", kept_line};
    daily_result_log::waiting_line unnamed{{}, kept_line, "/logs", QDate(2026, 3, 4), "SN0000123456"};
    QByteArray kept = daily_result_log::kept_text({{named, 0, 1, 4096}, {unnamed}, {named}});
    kept += daily_result_log::kept_filed(1, named.path) + daily_result_log::kept_written({0, 2});
    seed("kept_lines", "records", kept);
    seed("kept_lines", "earlier_version",
         daily_result_log::kept_header() + "# being written now: 1\n" + daily_result_log::kept_entry(named));

    // Templates: parts separated by NUL (sheet XML, defined names, strings).
    const QByteArray sheet = R"(<sheetData><row r="1"><c r="A1" t="s"><v>0</v></c></row>
<row r="2"><c r="A2" t="s"><v>1</v></c><c r="B2" t="s"><v>2</v></c><c r="C2" s="1" t="s"><v>3</v></c><c r="D2"><f>B2*2</f></c></row>
<row r="3"><c r="D3"><f>SUM(B2:B2)</f></c></row></sheetData><mergeCells count="1"><mergeCell ref="E2:F2"/></mergeCells>)";
    const QByteArray band = R"(<definedName name="__T__">S!$A$2:$F$2</definedName>)";
    const QByteArray strings = "Report <#Title>\n<#T.Name>\n<#T.Value>\n<#T.When>";
    // Parts in the order report_engine_fuzz splits them at NUL: sheet XML, defined names, shared
    // strings, and optionally styles.
    seed("report_engine", "band", sheet + '\0' + band + '\0' + strings);
    // QByteArray(1, '\0') is needed here because a raw literal plus '\0' is pointer arithmetic
    // that adds nothing, so no NUL byte would be inserted. The second row has no r, so its number
    // would follow 2147483647.
    seed("report_engine", "regression_last_row_number",
         R"(<sheetData><row r="2147483647"><c><v>1</v></c></row><row><c><v>2</v></c></row></sheetData>)" +
             QByteArray(1, '\0') + band + '\0' + strings);
    // A shared formula defined in row 1 and used again in row 2147483647.
    seed(
        "report_engine", "regression_shared_formula_far_apart",
        R"(<sheetData><row r="1"><c r="A1"><f t="shared" ref="A1:A2" si="0">B1+1</f></c></row><row r="2147483647"><c><f t="shared" si="0"/></c></row></sheetData>)" +
            QByteArray(1, '\0') + band + '\0' + strings);
    // The band covers rows 2 through 1048576, the last row a sheet can have.
    seed("report_engine", "regression_band_over_whole_column",
         sheet + '\0' + R"(<definedName name="__T__">S!$2:$1048576</definedName>)" + '\0' + strings);
    // A fourth part, the whole styles XML, with a number-format id of 2147483647.
    seed("report_engine", "regression_largest_format_number",
         sheet + '\0' + band + '\0' + strings + '\0' +
             R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="1"><numFmt numFmtId="2147483647" formatCode="0.000"/></numFmts><fonts count="1"><font/></fonts><fills count="1"><fill/></fills><borders count="1"><border/></borders><cellStyleXfs count="1"><xf/></cellStyleXfs><cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="0"/></cellXfs></styleSheet>)");

    // I/O box: status frames with keys and holders, acknowledgements between.
    SimIoBox::State box;
    box.holder[2] = true;
    box.key[1] = true;
    box.x = 120, box.y = -40, box.z = 7;
    // A status frame for the default state, an acknowledgement, then a status frame with a holder,
    // a key and the x, y, z values set.
    seed("iobox_frames", "status_and_ack",
         SimIoBox::statusFrame(SimIoBox::State()) + SimIoBox::ackFrame() + SimIoBox::statusFrame(box));

    // Scans with their layout line (kind|fields|delimiter|lengths...|masks...).
    seed("scan_fields", "delimited", "1|3|;\nPUMP7;SN123;B7");
    // Kind 0, two fields, an empty delimiter and lengths 4 and 3; the scan "ABCD123" is exactly
    // 4+3 characters long.
    seed("scan_fields", "fixed_lengths", "0|2||4|3\nABCD123");
    seed("scan_fields", "default_layout", "1|1|" + default_qr_layout().delimiter.toLatin1() + "\nSEQ1");

    // A sequence file as the program saves it.
    {
        // The temporary folder is removed at the end of this block, so the saved file is read
        // inside it. The file is read from the name the save reports, and a failed save or open
        // writes no seed and prints nothing.
        QTemporaryDir dir;
        seq_type seq;
        load_default_sequence(seq);
        const SequenceSaveResult saved = save_sequence_file(dir.filePath("seq"), seq);
        QFile f(saved.file_name);
        if (saved.ok && f.open(QIODevice::ReadOnly))
            seed("sequence_file", "default", f.readAll());
    }

    // Rich text as the step texts hold it.
    RtfDocument doc;
    RtfParagraph para;
    para.align = RtfAlign::center;
    RtfRun run;
    run.text = QStringLiteral("Tighten bolt 1\tthen 2");
    run.format.bold = true;
    run.format.color = 0xFF0000;
    para.runs.push_back(run);
    doc.paragraphs.push_back(para);
    // An empty second paragraph follows the centred bold red run with its tab.
    doc.paragraphs.push_back(RtfParagraph());
    seed("rtf_reader", "step_text", write_rtf(doc));

    // A parameter file as the program saves it, from the tables the
    // simulator's answers fill.
    {
        ParamState params;
        LinkState link;
        // Points the link at params, so the parsed answers fill these tables.
        link.param_answers = &params;
        const QByteArray load =
            answers(store, {"PG0000FFFFFFFF", "PG00000000FFFF", "PG0000FFFFFFFE", "PG00000000FFFE",
                            "PG00000001FFFE", "CG00FF", "BG00FF", "CG0005", "CG0006", "BG0003"});
        // Splitting at the end byte drops it, so it is added back to each piece. The empty piece
        // left after the last end byte is skipped.
        for (const QByteArray &frame : load.split('\x03'))
            if (!frame.isEmpty())
                parse_stx_dataset(link, frame + '\x03');
        IniFile file;
        write_param_file_head(file, {"PN-1", "Bracket", "B7", "first"}, "SENSOR000001");
        write_program_section(file, 0, params, 2);
        write_table_section(file, ParamKind::basic, params.basic_params);
        write_table_section(file, ParamKind::calib, params.calib_params);
        seed("param_file", "saved", file.toBytes());
    }
    // Returns 0 even when some seeds could not be written; those failures appear only on stderr.
    return 0;
}
