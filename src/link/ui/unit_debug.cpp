/*
 * Builds the protocol monitor and appends each line to its read-only view. Lines are dropped while
 * the window is hidden, and poll frames are dropped unless CheckBox1 is ticked.
 */
#include "link/ui/unit_debug.h"

#include "common/win1252.h"
#include "link/frames.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

Tform_debug *form_debug = nullptr;

Tform_debug::Tform_debug(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_debug"));
    setWindowTitle(tr("Debug"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setMaximumBlockCount(10000); // a monitor left open must not grow without end
    CheckBox1 = new QCheckBox(tr("Show RR Command"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addWidget(CheckBox1);
    resize(600, 400);
}

void Tform_debug::add_line(const QByteArray &line)
{
    if (!isVisible())
        return;
    // The two-byte direction prefix is cut off before the frame is tested as a poll.
    if (frames::is_poll_frame(line.mid(2)) && !CheckBox1->isChecked())
        return;
    // The bytes are decoded as Windows-1252 for display.
    Memo1->appendPlainText(fromWin1252(line));
}
