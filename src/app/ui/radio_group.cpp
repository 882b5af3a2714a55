/*
 * Keeps the radio buttons both in a list and in an exclusive QButtonGroup whose ids are their list
 * indices. The group's checked id is therefore the item index, and its idClicked signal is passed
 * on as itemClicked.
 */
#include "app/ui/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

RadioGroup::RadioGroup(QWidget *parent) : QGroupBox(parent), m_group(new QButtonGroup(this))
{
    new QVBoxLayout(this);
    connect(m_group, &QButtonGroup::idClicked, this, &RadioGroup::itemClicked);
}

void RadioGroup::setItems(const QStringList &items)
{
    // All buttons are rebuilt, so the checked index is read first and restored after. An index
    // beyond the new count leaves nothing checked.
    const int keep = itemIndex();
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (const QString &text : items) {
        auto *b = new QRadioButton(text, this);
        m_group->addButton(b, static_cast<int>(m_buttons.size()));
        layout()->addWidget(b);
        m_buttons << b;
    }
    setItemIndex(keep);
}

QStringList RadioGroup::items() const
{
    QStringList out;
    for (const QRadioButton *b : m_buttons)
        out << b->text();
    return out;
}

bool RadioGroup::setItemText(int index, const QString &text)
{
    if (index < 0 || index >= m_buttons.size())
        return false;
    m_buttons[index]->setText(text);
    return true;
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (index >= 0 && index < m_buttons.size()) {
        m_buttons[index]->setChecked(true);
    } else if (QAbstractButton *b = m_group->checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted just
        // long enough to clear the choice.
        m_group->setExclusive(false);
        b->setChecked(false);
        m_group->setExclusive(true);
    }
}
