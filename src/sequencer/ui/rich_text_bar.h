#pragma once
// The formatting bar over a step's rich-text instruction: font, size, bold,
// italic, underline, strike-out, text and background colour, alignment.
// It works on the text editor it is linked to and follows its cursor.
#include <QWidget>

class QComboBox;
class QTextCharFormat;
class QTextEdit;
class QToolButton;

class RichTextBar : public QWidget {
    Q_OBJECT
public:
    explicit RichTextBar(QWidget *parent = nullptr);

    void setEditor(QTextEdit *editor);
    QTextEdit *editor() const { return m_editor; }

    QComboBox *font_box = nullptr;
    QComboBox *size_box = nullptr;
    QToolButton *bold = nullptr;
    QToolButton *italic = nullptr;
    QToolButton *underline = nullptr;
    QToolButton *strike = nullptr;
    QToolButton *text_colour = nullptr;
    QToolButton *background_colour = nullptr;
    QToolButton *align_left = nullptr;
    QToolButton *align_center = nullptr;
    QToolButton *align_right = nullptr;
    QToolButton *align_justify = nullptr;

private:
    void merge(const QTextCharFormat &format);
    void showFormat(const QTextCharFormat &format);
    void showAlignment();
    void chooseColour(bool background);
    void align(Qt::Alignment alignment);

    QTextEdit *m_editor = nullptr;
};
