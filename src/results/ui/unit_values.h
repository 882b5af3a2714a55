#pragma once
// Window Tform_values (single instance form_values): a narrow column of the
// value panels gb0..gb41 (labels rlabel0..rlabel41) chosen by a mask, which
// can stand in for the main window on the screen. Created at start-up and
// kept until the program ends; closing only hides it.
#include <QDialog>

#include <QPoint>

#include <array>
#include <cstdint>
#include <optional>

class QGroupBox;
class QLabel;
class QScrollArea;

class Tform_values : public QDialog {
    Q_OBJECT
public:
    explicit Tform_values(QWidget *parent = nullptr);

    // The main window it stands in for and the mask of the panels it shows;
    // keep_clear: the part at the top of the main window (its menu and the
    // connect buttons) that the window does not first open over.
    void attach(QWidget *main_window, const int64_t *visible_values_values,
                const QWidget *keep_clear = nullptr);

    // Where its frame stands (the settings keep it): where the user left it,
    // or where it first opens while it never was anywhere.
    QPoint frame_place();
    // Its frame's place as the settings kept it.
    void set_frame_place(QPoint at);

    std::array<QGroupBox *, 42> gb{};
    std::array<QLabel *, 42> rlabel{};

    void FormShow();
    void FormClose();
    // The right button's showing: the values window takes the main
    // window's place until it closes.
    void show_instead_of_main();

    void setVisible(bool visible) override;

protected:
    void hideEvent(QHideEvent *e) override;

private:
    // The window as high as the shown panels (client height 50 x n + 6), or
    // as high as the screen has room for, the panels scrolling then.
    void fit_to_screen(int panels_height);
    // Its frame where it opens the first time: beside the main window.
    QPoint first_place();
    // The screen's work area, or a small screen's before it is on one.
    QRect work_area() const;

    // Where its frame stood when it was last hidden or placed; empty while
    // it never was anywhere.
    std::optional<QPoint> place;
    const QWidget *keep_clear = nullptr;

    QScrollArea *scroll = nullptr;
    QWidget *column = nullptr; // holds the panels
    QWidget *main_window = nullptr;
    const int64_t *mask = nullptr;
    bool main_hidden = false; // hidden by show_instead_of_main
};

// Shows the panels of `mask` stacked from the top, hides the others;
// returns the number shown. Used by both windows that hold the panels.
int layout_value_panels(const std::array<QGroupBox *, 42> &gb, uint64_t mask);

extern Tform_values *form_values;
