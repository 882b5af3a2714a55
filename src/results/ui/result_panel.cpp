#include "results/ui/result_panel.h"

#include "app/ui/changed_only.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

QGroupBox *make_value_panel(QWidget *parent, int i, QLabel *&label)
{
    static const char *const captions[] = {"Actual Value",  "Peak Value", "Average Value", "Angle Value",
                                           "Message",       "Speed",      "Max. Speed",    "Min. Speed",
                                           "Average Speed", "Power",      "Max. Power",    "Min. Power",
                                           "Average Power"};
    auto *gb = new QGroupBox(i >= 0 && i < 13 ? QString::fromLatin1(captions[i]) : QString(), parent);
    gb->setObjectName(QStringLiteral("gb%1").arg(i));
    gb->setFixedSize(270, 50);
    auto *gl = new QVBoxLayout(gb);
    gl->setContentsMargins(4, 0, 4, 2);
    label = new QLabel(gb);
    label->setObjectName(QStringLiteral("rlabel%1").arg(i));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont value_font(QStringLiteral("DejaVu Sans Mono"));
    value_font.setPixelSize(27);
    label->setFont(value_font);
    label->setAutoFillBackground(true);
    gl->addWidget(label);
    return gb;
}

QWidget *build_result_panel(QWidget *parent, std::array<QLabel *, 42> &rlabel)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("ScrollBox_results"));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("Panel_results"));
    // The shown panels stand 50 pixels apart from top 1.
    auto *lay = new QVBoxLayout(column);
    lay->setContentsMargins(2, 1, 2, 2);
    lay->setSpacing(0);
    for (int i = 0; i < 42; ++i)
        lay->addWidget(make_value_panel(column, i, rlabel[size_t(i)]));
    lay->addStretch(1);
    scroll->setWidget(column);
    scroll->setFixedWidth(270 + 4 + 20);
    return scroll;
}

void set_program_label(QLabel *label, const QString &text)
{
    if (label->text() == text)
        return;
    QFont f = label->font();
    const int room = label->contentsRect().width();
    int size = 20;
    int width = 0;
    do {
        f.setPointSize(std::max(size, 1));
        width = QFontMetrics(f).horizontalAdvance(text);
        --size;
    } while (width > room && size >= 2);
    f.setPointSize(std::max(size, 1));
    label->setFont(f);
    label->setText(text);
}

void set_status_label(QLabel *label, const QString &text, uint32_t rgb)
{
    if (label->text() != text) {
        const QWidget *box = label->parentWidget();
        const int room = (box ? box->width() : label->width()) - 20;
        QFont f = label->font();
        int size = 20;
        f.setPointSize(size);
        while (QFontMetrics(f).horizontalAdvance(text) > room && size > 7)
            f.setPointSize(--size);
        label->setFont(f);
        label->setText(text);
    }
    set_background(label, QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)));
}
