#pragma once
// One parameter's group box and the editor controls inside it, made from
// its design: the first step tab's boxes and their fifteen clones come from
// the same factory, with the same names (but the step) and geometry.
#include "link/param_edit.h"
#include "link/param_page_design.h"

#include <QPoint>
#include <QStringList>

class JogWheel;
class ParamStepButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

struct ParamBox {
    ParamAddress address;
    QGroupBox *gb = nullptr;
    QLabel *lu = nullptr;
    QLineEdit *ed = nullptr;
    QComboBox *cb = nullptr;
    JogWheel *jw = nullptr;
    ParamStepButton *bu = nullptr;
    ParamStepButton *bd = nullptr;
    // The combo box's items before trimming (the design's, or what a
    // language file put there), and the items a refresh last left in it.
    QStringList combo_full;
    QStringList combo_shown;

    bool exists() const { return gb || ed; }
};

// The box of design d for step `step` (ignored outside steps) at pos on
// page; an address group's three further edits go to `more` (number + 1 to
// number + 3).
ParamBox make_param_box(QWidget *page, const ParamBoxDesign &d, int step, QPoint pos,
                        ParamBox more[3] = nullptr);

// Typed but not applied yet: the edit's text is bold until then.
void mark_typed(QLineEdit *ed, bool typed);
