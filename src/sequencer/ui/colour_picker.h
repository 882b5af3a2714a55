#pragma once
// The circle colour lists of the sequence editor: the standard colours by
// name, the choice kept as a Windows colour value ($BBGGRR). A value that
// is no entry (a file edited by hand) is kept as it is and shows no entry.
// An item stands for its colour by its place in the list, not by data kept
// with the item: a language file replaces the items by names of its own
// (removing them and adding plain texts), and the colours must survive that.
#include <QComboBox>

class ColourPicker : public QComboBox {
    Q_OBJECT
public:
    explicit ColourPicker(QWidget *parent = nullptr);

    int selected() const { return m_value; }
    void setSelected(int windows_colour);

signals:
    // The user chose an entry.
    void colourChosen(int windows_colour);

private:
    void paintSwatches(int first, int last);

    int m_value = 0;
};

// A Windows colour value ($BBGGRR) as a colour.
QColor colour_from_windows(int windows_colour);
