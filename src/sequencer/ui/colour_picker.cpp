#include "sequencer/ui/colour_picker.h"

#include <QPainter>
#include <QPixmap>

namespace {

struct NamedColour {
    const char *name;
    int value; // $BBGGRR
};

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
    QPainter(&pm).drawRect(0, 0, pm.width() - 1, pm.height() - 1);
    return QIcon(pm);
}

} // namespace

QColor colour_from_windows(int windows_colour)
{
    const uint32_t v = uint32_t(windows_colour);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

ColourPicker::ColourPicker(QWidget *parent) : QComboBox(parent)
{
    for (const NamedColour &c : kColours)
        addItem(swatch(c.value), QString::fromLatin1(c.name), c.value);
    connect(this, &QComboBox::activated, this, [this](int index) {
        m_value = itemData(index).toInt();
        emit colourChosen(m_value);
    });
}

void ColourPicker::setSelected(int windows_colour)
{
    m_value = windows_colour;
    setCurrentIndex(findData(windows_colour));
}
