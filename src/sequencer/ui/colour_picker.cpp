/*
 * Fills the editor's circle-colour combo box with thirteen named colours, each with a small
 * swatch, and maps list positions to Windows colour values both ways. The constructor connects
 * rowsInserted before adding the names, so adding them paints the swatches. Choosing an entry sets
 * the kept value and emits colourChosen, and setSelected looks a value up by position.
 */
#include "sequencer/ui/colour_picker.h"

#include <QAbstractItemModel>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <iterator>

namespace {

struct NamedColour {
    const char *name;
    int value; // $BBGGRR
};

// Index i of the combo box means kColours[i], so the order of this table decides which colour each
// item stands for.
const NamedColour kColours[] = {
    {"Black", 0x000000},  {"Maroon", 0x000080}, {"Olive", 0x008080},   {"Navy", 0x800000},
    {"Purple", 0x800080}, {"Teal", 0x808000},   {"Gray", 0x808080},    {"Silver", 0xC0C0C0},
    {"Yellow", 0x00FFFF}, {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},
    {"White", 0xFFFFFF},
};

QIcon swatch(int value)
{
    QPixmap pm(16, 12);
    pm.fill(colour_from_windows(value));
    // The temporary painter finishes at the end of this statement, before the pixmap is copied
    // into the icon; its default pen outlines the swatch so white stays visible.
    QPainter(&pm).drawRect(0, 0, pm.width() - 1, pm.height() - 1);
    return QIcon(pm);
}

} // namespace

QColor colour_from_windows(int windows_colour)
{
    // Example: 0x0080FF gives red 0xFF, green 0x80 and blue 0x00.
    const uint32_t v = uint32_t(windows_colour);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

ColourPicker::ColourPicker(QWidget *parent) : QComboBox(parent)
{
    // Items added later (by a language file) get their place's swatch too.
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { paintSwatches(first, last); });
    for (const NamedColour &c : kColours)
        addItem(QString::fromLatin1(c.name));
    connect(this, &QComboBox::activated, this, [this](int index) {
        // An item past the table, such as an extra one from a language file, has no colour, so
        // choosing it keeps the old value and emits nothing.
        if (index < 0 || index >= int(std::size(kColours)))
            return;
        m_value = kColours[index].value;
        emit colourChosen(m_value);
    });
}

void ColourPicker::paintSwatches(int first, int last)
{
    // Rows beyond the table get no swatch.
    for (int i = std::max(first, 0); i <= last && i < int(std::size(kColours)); ++i)
        setItemIcon(i, swatch(kColours[i].value));
}

void ColourPicker::setSelected(int windows_colour)
{
    m_value = windows_colour;
    int index = -1;
    // The loop is also bounded by count(), because a language file may leave fewer items than
    // colours; with no match the index stays -1, which shows no entry while m_value keeps the
    // value.
    for (int i = 0; i < int(std::size(kColours)) && i < count(); ++i)
        if (kColours[i].value == windows_colour) {
            index = i;
            break;
        }
    setCurrentIndex(index);
}
