#pragma once
// The circle colour lists of the sequence editor: the standard colours by
// name, the choice kept as a Windows colour value ($BBGGRR). A value that
// is no entry (a file edited by hand) is kept as it is and shows no entry.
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
    int m_value = 0;
};

// A Windows colour value ($BBGGRR) as a colour.
QColor colour_from_windows(int windows_colour);
