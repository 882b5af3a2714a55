#pragma once
// A captioned group of radio buttons addressed by item index, so that a
// language file can set its caption and item texts.
#include <QGroupBox>
#include <QList>
#include <QStringList>

class QRadioButton;
class QButtonGroup;

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget *parent = nullptr);

    void setItems(const QStringList &items);
    QStringList items() const;
    int count() const { return static_cast<int>(m_buttons.size()); }
    // False when index is not an item.
    bool setItemText(int index, const QString &text);
    int itemIndex() const; // -1 when none is chosen
    void setItemIndex(int index);

signals:
    // The user picked an item.
    void itemClicked(int index);

private:
    QList<QRadioButton *> m_buttons;
    QButtonGroup *m_group;
};
