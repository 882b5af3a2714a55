/*
 * Drives the parameter window's eight unit buttons and the widgets around them through a shown
 * TForm1 built from an empty argument. The tests click buttons and call the form's public steps,
 * then read the ParamState, UnitState and Settings the form exposes. They check selection and
 * refresh flags, captions for torque and force sensors, panel layout from the visibility masks,
 * and how parsed "PG" answers fill a program selector. Each test closes its form at the end.
 */
#include "app/ui/unit_main.h"

#include <gtest/gtest.h>

#include "link/answer_parser.h"
#include "link/frames.h"
#include "support/modal_closer.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Finds unit button i (1 to 8) by its object name "btnPhysUnit<i>". It yields null when no such
// child exists, so the first test asserts on one lookup before dereferencing any.
QToolButton *button(TForm1 &f, int i)
{
    return f.findChild<QToolButton *>(QStringLiteral("btnPhysUnit%1").arg(i));
}

} // namespace

TEST(UnitButtons, ClickSelectsAndRequestsARefreshOnlyOnChange)
{
    TForm1 form({});
    form.show();
    ParamState &p = form.params();
    ASSERT_TRUE(button(form, 3));
    EXPECT_TRUE(button(form, 3)->isChecked());
    EXPECT_EQ(button(form, 7)->text(), QStringLiteral("kgf\u00B7cm"));

    // The flag is cleared before each click so that the expectation sees only that click's effect.
    p.refresh_required = false;
    button(form, 5)->click();
    EXPECT_EQ(p.units.unit_string, QStringLiteral("In.lbs"));
    EXPECT_TRUE(button(form, 5)->isChecked());
    EXPECT_FALSE(button(form, 3)->isChecked());
    EXPECT_TRUE(p.refresh_required);

    p.refresh_required = false;
    button(form, 5)->click(); // the selected one again
    EXPECT_TRUE(button(form, 5)->isChecked());
    // Clicking the already selected unit is no change, so no refresh is requested.
    EXPECT_FALSE(p.refresh_required);

    p.refresh_running = true; // pages being filled: no refresh request
    button(form, 1)->click();
    EXPECT_EQ(p.units.unit_string, QStringLiteral("mNm"));
    EXPECT_FALSE(p.refresh_required);
    // The flag is reset so that later steps are not silenced by it.
    p.refresh_running = false;

    // A force sensor: force names, the last two buttons without caption.
    p.units.unit_type = 1;
    // With the kind switched to force, SelectUnit rebuilds the captions, and buttons 7 and 8 lose
    // theirs.
    form.SelectUnit();
    EXPECT_EQ(button(form, 1)->text(), QStringLiteral("mN"));
    EXPECT_EQ(button(form, 7)->text(), QString());
    EXPECT_EQ(button(form, 8)->text(), QString());
    EXPECT_FALSE(p.refresh_required); // the window as sender
    form.close();
}

// Every unit name fits its button, for both sensor kinds; the selected unit
// reads as selected (white on a dark face), not as disabled; the program
// list on the Graph page shows a whole program entry.
TEST(UnitButtons, CaptionsFitAndTheSelectedUnitStandsOut)
{
    TForm1 form({});
    form.show();
    // Both sensor kinds are checked, because each one puts different captions on the same eight
    // buttons.
    for (const int kind : {0, 1}) {
        form.params().units.unit_type = kind;
        form.SelectUnit();
        for (int i = 1; i <= 8; ++i) {
            SCOPED_TRACE(button(form, i)->text().toStdString());
            // A width at least the size hint means the caption is not cut off, and the next check
            // keeps the button's right edge inside Panel8.
            EXPECT_GE(button(form, i)->width(), button(form, i)->sizeHint().width());
            EXPECT_LE(button(form, i)->geometry().right(), form.param_ui().Panel8->width() - 1);
        }
    }
    form.params().units.unit_type = 0;
    button(form, 7)->click();
    // Only button 7, the selected one, may have white text on a face darker than gray 160. Every
    // other button keeps black text on a lighter face.
    for (int i = 1; i <= 8; ++i) {
        const QPalette p = button(form, i)->palette();
        if (i == 7) {
            EXPECT_EQ(p.color(QPalette::ButtonText), QColor(Qt::white));
            EXPECT_LT(qGray(p.color(QPalette::Button).rgb()), 160); // white reads on it
        } else {
            EXPECT_EQ(p.color(QPalette::ButtonText), QColor(Qt::black)) << i;
            EXPECT_GT(qGray(p.color(QPalette::Button).rgb()), 160) << i;
        }
    }

    QComboBox *programs = form.link_ui().cb_programs;
    for (int i = 1; i <= 16; ++i)
        programs->addItem(QStringLiteral("%1: Program %1").arg(i));
    // This reference combo holds only the longest of the sixteen entries and sizes itself to it.
    // processEvents lets both combos settle before their widths are compared.
    QComboBox whole; // as wide as its longest entry needs
    whole.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    whole.addItem(QStringLiteral("16: Program 16"));
    QCoreApplication::processEvents();
    EXPECT_GE(programs->width(), whole.sizeHint().width());
    form.close();
}

// Bit i-1 of a mask shows button i. Each visible button adds 47 px to a 14 px base, and the first
// one sits at y 11. For 0b10100, buttons 3 and 5 show at y 11 and 58, and the panel is 14 + 2·47 =
// 108.
TEST(UnitButtons, MaskPlacesButtonsAndSizesThePanel)
{
    TForm1 form({});
    form.show();
    UnitState &u = form.params().units;
    Settings &cfg = form.settings();
    cfg.visible_torque_units = 0;
    form.show_unit_items();
    EXPECT_EQ(form.param_ui().Panel8->height(), 14);
    for (int i = 1; i <= 8; ++i)
        EXPECT_FALSE(button(form, i)->isVisible()) << i;

    cfg.visible_torque_units = 0b10100;
    cfg.visible_force_units = 0xFF;
    form.show_unit_items();
    EXPECT_TRUE(button(form, 3)->isVisible());
    EXPECT_TRUE(button(form, 5)->isVisible());
    EXPECT_FALSE(button(form, 4)->isVisible());
    EXPECT_EQ(button(form, 3)->y(), 11);
    EXPECT_EQ(button(form, 5)->y(), 58);
    EXPECT_EQ(form.param_ui().Panel8->height(), 108);

    // Only the force mask (0xFF, all eight buttons) counts for a force sensor, giving 47·8 + 14 =
    // 390.
    u.unit_type = 1; // the force mask applies to a force sensor
    form.show_unit_items();
    EXPECT_EQ(form.param_ui().Panel8->height(), 47 * 8 + 14);
    cfg.disable_set_button = 1;
    form.show_unit_items();
    EXPECT_FALSE(form.shell_ui().btn_set->isVisible());
    form.close();
}

TEST(ParamWindow, NamesReachTheSelectorsAndALoadHidesThePages)
{
    TForm1 form({});
    form.show();
    auto *selector = new QComboBox(form.shell_ui().TabSheet11);
    selector->setObjectName(QStringLiteral("cb_ed_program"));
    form.link_ui().cb_ed_program = selector;
    selector->addItems({"Program 1", "Program 2", "Program 3"});
    selector->setCurrentIndex(2);
    // The answer for program index 0001 renames item 1 to "2: Door", so the shown number is the
    // index plus one. The selection at index 2 is left as it was.
    parse_stx_dataset(form.link(),
                      frames::frame_command("PG0001FFFF00F0" + QByteArray("Door").leftJustified(24, ' ')));
    EXPECT_EQ(selector->itemText(1), QStringLiteral("2: Door"));
    EXPECT_EQ(selector->currentIndex(), 2);
    // Index 7 lies beyond the three items, so the selector keeps its count and only program_names
    // records the name.
    parse_stx_dataset(form.link(),
                      frames::frame_command("PG0007FFFF00F0" + QByteArray("Far").leftJustified(24, ' ')));
    EXPECT_EQ(selector->count(), 3);
    EXPECT_EQ(form.params().program_names[7], QStringLiteral("Far"));

    // A connect request followed by one timer tick hides TabSheet3 and raises get_params_request.
    form.params_connect_request();
    form.Timer2Timer();
    EXPECT_FALSE(form.shell_ui().PageControl1->isTabVisible(
        form.shell_ui().PageControl1->indexOf(form.shell_ui().TabSheet3)));
    EXPECT_TRUE(form.params().loader.get_params_request);

    // Without status answers the offset calibration ends by itself, and
    // says that it set nothing.
    form.params_disconnect();
    // ModalCloser collects the texts of the modal boxes shown meanwhile. Exactly one box, with
    // message 71, is expected.
    ModalCloser modals;
    form.btnsetoffsetClick();
    EXPECT_FALSE(form.params().offset.ad_calc_average);
    EXPECT_EQ(modals.texts, QStringList{form.Messages()[71]});
    form.close();
}
