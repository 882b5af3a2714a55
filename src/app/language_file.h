#pragma once
// Language files: fixed-column lines that replace window captions, control
// captions and item lists by window and component name, message texts by
// index and the step-parameter group captions per step type. Also the
// master and difference files written from the running program's texts.
#include <QSet>
#include <QString>
#include <QStringList>

class MessageTable;
class GbHeaders;

// Leading and trailing blanks and control characters removed.
QString trimControl(const QString &text);

struct LanguageLine {
    QString kind;      // column 1
    QString window;    // columns 3-32
    QString mark;      // columns 33-34
    QString component; // columns 35-64 (the index for "S")
    QString text;      // columns 65-1088
};
LanguageLine parseLanguageLine(const QString &line);
// "X" every sensor, "T" torque (unit_type 0), "F" force (unit_type 1).
bool languageLineApplies(const LanguageLine &line, int unit_type);
// Split at every ';' (no escape, empty parts count); at most 101 parts.
QStringList splitLanguageParts(const QString &text);

// The whole file as lines: UTF-8 or UTF-16 after a byte-order mark, else
// Windows-1252. False when it is missing or can't be read.
bool readLanguageFile(const QString &path, QStringList *lines);
// The same from the file's bytes.
QStringList languageFileLines(const QByteArray &bytes);

// What a language file does to the windows; implemented by the window layer.
class LanguageTarget {
public:
    enum Outcome { Applied, Missing };
    virtual ~LanguageTarget() = default;
    virtual bool hasWindow(const QString &window) = 0;
    virtual Outcome setWindowCaption(const QString &window, const QString &text) = 0;
    // Caption of a label, button, group box, tab page, check box or menu item.
    virtual Outcome setCaption(const QString &window, const QString &component, const QString &text) = 0;
    // Caption and items 0.. of a radio group; Missing also when there are
    // more item parts than items (those that fit are set first).
    virtual Outcome setRadioGroup(const QString &window, const QString &component, const QString &caption,
                                  const QStringList &items) = 0;
    virtual Outcome setComboItems(const QString &window, const QString &component,
                                  const QStringList &items) = 0;
    virtual Outcome setCheckListItems(const QString &window, const QString &component,
                                      const QStringList &items) = 0;
};

// Applies the lines in order. Returns true when all were applied; else
// false with *failedLine the line at which applying stopped (lines before it
// stay applied).
bool applyLanguageLines(const QStringList &lines, int unit_type, MessageTable &messages,
                        GbHeaders &gb_headers, LanguageTarget &target, QString *failedLine);

// Step-parameter group boxes ("gb_sp" + step + parameter in hexadecimal, in
// the main window): stores the captions per step type and returns what the
// box itself shows.
bool isStepGroupName(const QString &window, const QString &component);
QString applyStepGroupHeader(GbHeaders &gb_headers, const QString &component, const QString &text);

// Lines of the master file format.
QString masterComponentLine(QChar kind, const QString &window, const QString &component, const QString &text);
QString masterWindowLine(const QString &window, const QString &caption);
QString masterTableLine(int index, const QString &text);
// The key of a line: its first 64 characters in upper case.
QString languageLineKey(const QString &line);
// Keys of the reference file; empty when it is missing or unreadable.
QSet<QString> readReferenceKeys(const QString &path);
// Writes the lines (all, or with referenceKeys only those whose key the
// reference lacks) as Windows-1252 with CR LF, replacing the file whole.
bool writeLanguageFile(const QString &path, const QStringList &lines, const QSet<QString> *referenceKeys,
                       QString *error);
