#include "results/ui/result_panel.h"

#include "app/ui/changed_only.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>

namespace {

// Whether text in a font is no wider than room and its line (descenders
// included) no higher than high, where the label's height is known.
bool fits_in(const QFontMetrics &fm, const QString &text, int room, int high)
{
    return fm.horizontalAdvance(text) <= room && (high <= 0 || fm.height() <= high);
}

} // namespace

QGroupBox *make_value_panel(QWidget *parent, int i, QLabel *&label)
{
    static const char *const captions[] = {"Actual Value",  "Peak Value", "Average Value", "Angle Value",
                                           "Message",       "Speed",      "Max. Speed",    "Min. Speed",
                                           "Average Speed", "Power",      "Max. Power",    "Min. Power",
                                           "Average Power"};
    auto *gb = new QGroupBox(i >= 0 && i < 13 ? QString::fromLatin1(captions[i]) : QString(), parent);
    gb->setObjectName(QStringLiteral("gb%1").arg(i));
    gb->setFixedSize(270, 50);
    label = new QLabel(gb);
    label->setObjectName(QStringLiteral("rlabel%1").arg(i));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont value_font(QStringLiteral("DejaVu Sans Mono"));
    value_font.setPixelSize(27);
    label->setFont(value_font);
    label->setAutoFillBackground(true);
    // From below the caption's line to the panel's foot: a style's group
    // frame keeps more room above its contents than the caption needs, and
    // the value's descenders ("g", "p") would lie below the label's foot.
    const int top = QFontMetrics(gb->font()).height();
    label->setGeometry(4, top, 270 - 2 * 4, 50 - top - 3);
    return gb;
}

QWidget *build_result_panel(QWidget *parent, std::array<QLabel *, 42> &rlabel)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(QStringLiteral("ScrollBox_results"));
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    // The shown panels stand 50 pixels apart from top 1, placed by
    // fit_result_panel; the column is only as high as they are.
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("Panel_results"));
    for (int i = 0; i < 42; ++i)
        make_value_panel(column, i, rlabel[size_t(i)]);
    scroll->setWidget(column);
    return scroll;
}

void fit_result_panel(QWidget *panel, int panels_height)
{
    // A column higher than its panels would scroll them out of sight.
    if (auto *scroll = qobject_cast<QScrollArea *>(panel))
        scroll->widget()->setFixedSize(270, panels_height);
}

void set_program_label(QLabel *label, const QString &text)
{
    if (label->text() == text)
        return;
    QFont f = label->font();
    const int room = label->contentsRect().width();
    const int high = label->contentsRect().height();
    int size = 20;
    bool fits = false;
    do {
        f.setPointSize(std::max(size, 1));
        fits = fits_in(QFontMetrics(f), text, room, high);
        --size;
    } while (!fits && size >= 2);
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
        while (!fits_in(QFontMetrics(f), text, room, label->contentsRect().height()) && size > 7)
            f.setPointSize(--size);
        label->setFont(f);
        label->setText(text);
    }
    set_background(label, QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)));
}
