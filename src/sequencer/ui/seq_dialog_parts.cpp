/*
 * Builds the shared look of the sequencer's operator dialogs: a frame with only a title bar, bold
 * red centred prompt labels, and large buttons whose colour goes into a style sheet.
 */
#include "sequencer/ui/seq_dialog_parts.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

void seqDialogFrame(QDialog *dialog, bool stays_on_top)
{
    // CustomizeWindowHint with only WindowTitleHint leaves out the close, minimise and maximise
    // buttons.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (stays_on_top)
        flags |= Qt::WindowStaysOnTopHint;
    dialog->setWindowFlags(flags);
}

QLabel *seqRedLabel(const QString &text, QWidget *parent, const char *name)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #FF0000; font-size: 20pt; font-weight: bold;"));
    return l;
}

QPushButton *seqBigButton(const QString &text, const char *colour, QWidget *parent, const char *name)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumSize(160, 70);
    // colour is pasted into the style sheet as it stands; a disabled button turns grey whatever
    // colour was given.
    b->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; font-size: 18pt; font-weight: bold; }"
                       "QPushButton:disabled { background: #A0A0A0; color: #E0E0E0; }")
            .arg(QLatin1String(colour)));
    return b;
}
