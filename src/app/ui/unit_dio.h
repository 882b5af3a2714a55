#pragma once
// Window Tform_dio (single instance form_dio): the controller's digital
// outputs and inputs as coloured panels; a click on an input panel toggles
// that input in the main window's digital_in_changed.
#include "app/ui/caption_panel.h"

#include <QDialog>

#include <array>

class QGroupBox;
class QPushButton;

class Tform_dio : public QDialog {
    Q_OBJECT
public:
    explicit Tform_dio(QWidget *parent = nullptr);

    QGroupBox *GroupBox1; // "Digital outputs"
    QGroupBox *GroupBox2; // "Digital inputs"
    std::array<CaptionPanel *, 8> pn_out{};
    std::array<CaptionPanel *, 16> pn_in{};
    QPushButton *btnclose;

    void pn_inClick(CaptionPanel *sender);
    void btncloseClick();
};

extern Tform_dio *form_dio;
