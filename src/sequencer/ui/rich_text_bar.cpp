/*
 * Builds a row of font, size, style, colour and alignment controls that edit the QTextEdit handed
 * to setEditor. Each character control builds a partial format and passes it to merge, which
 * applies it to the selection or the word under the cursor and to the editor's current format;
 * alignment goes straight to the editor. The editor's format and cursor signals drive showFormat
 * and showAlignment, so the buttons follow the text at the cursor. Without an editor the style,
 * colour and alignment controls do nothing.
 */
#include "sequencer/ui/rich_text_bar.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QTextEdit>
#include <QToolButton>

namespace {

// One list of fonts and sizes for all bars: a hundred step pages must not
// ask the font database a hundred times.
QStringListModel *fontModel()
{
    // The model is built on the first call and has no parent, so it outlives every bar; the
    // families present at that moment are all the list offers.
    static QStringListModel *model = new QStringListModel(QFontDatabase::families());
    return model;
}

QStringListModel *sizeModel()
{
    // The sizes are only suggestions, because the box is editable and a typed size is taken as
    // well.
    static QStringListModel *model = new QStringListModel(
        {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "30", "36", "48", "72"});
    return model;
}

QToolButton *toolButton(QWidget *parent, const QString &text, bool checkable, const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(tip);
    b->setCheckable(checkable);
    b->setAutoRaise(true);
    return b;
}

} // namespace

RichTextBar::RichTextBar(QWidget *parent) : QWidget(parent)
{
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(1);
    font_box = new QComboBox(this);
    font_box->setModel(fontModel());
    // Editable, so a family missing from the list can be typed; textActivated then delivers the
    // typed text.
    font_box->setEditable(true);
    font_box->setMinimumContentsLength(12);
    size_box = new QComboBox(this);
    size_box->setModel(sizeModel());
    size_box->setEditable(true);
    size_box->setMinimumContentsLength(3);
    lay->addWidget(font_box);
    lay->addWidget(size_box);

    bold = toolButton(this, "B", true, tr("Bold"));
    italic = toolButton(this, "I", true, tr("Italic"));
    underline = toolButton(this, "U", true, tr("Underline"));
    strike = toolButton(this, "S", true, tr("Strike out"));
    text_colour = toolButton(this, "A", false, tr("Text colour"));
    background_colour = toolButton(this, "ab", false, tr("Background colour"));
    align_left = toolButton(this, "L", true, tr("Align left"));
    align_center = toolButton(this, "C", true, tr("Center"));
    align_right = toolButton(this, "R", true, tr("Align right"));
    align_justify = toolButton(this, "J", true, tr("Justify"));
    for (QToolButton *b : {bold, italic, underline, strike, text_colour, background_colour, align_left,
                           align_center, align_right, align_justify})
        lay->addWidget(b);
    lay->addStretch();

    // textActivated fires on every choice, even of the item already shown, so choosing the current
    // family again reapplies it to a new selection.
    connect(font_box, &QComboBox::textActivated, this, [this](const QString &family) {
        QTextCharFormat f;
        f.setFontFamilies(QStringList{family});
        merge(f);
    });
    connect(size_box, &QComboBox::textActivated, this, [this](const QString &size) {
        // A text that is no number reads as 0 and is ignored, as is a negative size.
        const double points = size.toDouble();
        if (points <= 0)
            return;
        QTextCharFormat f;
        f.setFontPointSize(points);
        merge(f);
    });
    connect(bold, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat f;
        // clicked passes the button's new checked state, so a button switched on means bold.
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        merge(f);
    });
    connect(italic, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontItalic(on);
        merge(f);
    });
    connect(underline, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontUnderline(on);
        merge(f);
    });
    connect(strike, &QToolButton::clicked, this, [this](bool on) {
        QTextCharFormat f;
        f.setFontStrikeOut(on);
        merge(f);
    });
    connect(text_colour, &QToolButton::clicked, this, [this] { chooseColour(false); });
    connect(background_colour, &QToolButton::clicked, this, [this] { chooseColour(true); });
    // AlignAbsolute keeps left meaning left even in right-to-left text.
    connect(align_left, &QToolButton::clicked, this, [this] { align(Qt::AlignLeft | Qt::AlignAbsolute); });
    connect(align_center, &QToolButton::clicked, this, [this] { align(Qt::AlignHCenter); });
    connect(align_right, &QToolButton::clicked, this, [this] { align(Qt::AlignRight | Qt::AlignAbsolute); });
    connect(align_justify, &QToolButton::clicked, this, [this] { align(Qt::AlignJustify); });
}

void RichTextBar::setEditor(QTextEdit *editor)
{
    // Every connection from the old editor to this bar is dropped, so a replaced editor no longer
    // moves the buttons.
    if (m_editor)
        disconnect(m_editor, nullptr, this, nullptr);
    m_editor = editor;
    if (!editor)
        return;
    connect(editor, &QTextEdit::currentCharFormatChanged, this, &RichTextBar::showFormat);
    connect(editor, &QTextEdit::cursorPositionChanged, this, &RichTextBar::showAlignment);
    // The buttons show the new editor's state at once instead of after the next cursor move.
    showFormat(editor->currentCharFormat());
    showAlignment();
}

void RichTextBar::merge(const QTextCharFormat &format)
{
    if (!m_editor)
        return;
    QTextCursor cursor = m_editor->textCursor();
    // With no selection the format goes to the word under the cursor; mergeCurrentCharFormat also
    // makes it the format for the next typed text, and the focus goes back so typing goes on in
    // the editor.
    if (!cursor.hasSelection())
        cursor.select(QTextCursor::WordUnderCursor);
    cursor.mergeCharFormat(format);
    m_editor->mergeCurrentCharFormat(format);
    m_editor->setFocus();
}

void RichTextBar::showFormat(const QTextCharFormat &format)
{
    // Blocked so that setting the boxes' texts here sends nothing back towards the editor;
    // setChecked on the buttons does not emit clicked.
    const QSignalBlocker b1(font_box), b2(size_box);
    // What the format leaves open comes from the editor's default font.
    const QFont font = format.font().resolve(m_editor ? m_editor->document()->defaultFont() : QFont());
    font_box->setCurrentText(font.family());
    size_box->setCurrentText(QString::number(font.pointSizeF()));
    bold->setChecked(font.bold());
    italic->setChecked(font.italic());
    underline->setChecked(font.underline());
    strike->setChecked(font.strikeOut());
}

void RichTextBar::showAlignment()
{
    const Qt::Alignment a = m_editor->alignment();
    align_left->setChecked(a & Qt::AlignLeft);
    align_center->setChecked(a & Qt::AlignHCenter);
    align_right->setChecked(a & Qt::AlignRight);
    align_justify->setChecked(a & Qt::AlignJustify);
}

void RichTextBar::chooseColour(bool background)
{
    if (!m_editor)
        return;
    const QTextCharFormat current = m_editor->currentCharFormat();
    const QColor start = background ? current.background().color() : current.foreground().color();
    // A format with no colour set gives an invalid colour, so the dialog starts at black; Cancel
    // returns an invalid colour and changes nothing.
    const QColor c = QColorDialog::getColor(start.isValid() ? start : QColor(Qt::black), this);
    if (!c.isValid())
        return;
    QTextCharFormat f;
    if (background)
        f.setBackground(c);
    else
        f.setForeground(c);
    merge(f);
}

void RichTextBar::align(Qt::Alignment alignment)
{
    if (!m_editor)
        return;
    m_editor->setAlignment(alignment);
    // setAlignment leaves the cursor where it is, so the buttons are refreshed here rather than by
    // cursorPositionChanged.
    showAlignment();
}
