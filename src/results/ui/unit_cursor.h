#pragma once
// Window Tform_cursor (single instance form_cursor): steps a cursor along
// the actual or the stored torque curve and shows the values at its point;
// the chart draws a cross-hair there while the window is open. Created at
// start-up and kept until the program ends; closing only hides it.
#include "results/cursor_logic.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class TChartView;
struct UnitState;

class Tform_cursor : public QDialog {
    Q_OBJECT
public:
    explicit Tform_cursor(QWidget *parent = nullptr);

    // The curves it follows, the display unit and the chart it draws on.
    void attach(const CurveSets *sets, UnitState *units, TChartView *chart);

    // The cursor's point and its values; `stored` mirrors cb_stored.
    CursorModel *model() { return cursor.get(); }
    int index() const { return cursor ? cursor->v.index : 0; }
    bool click_running = false;

    QLabel *lb_y, *lb_time, *lb_angle, *lb_speed, *lb_power;
    QCheckBox *cb_stored;
    QPushButton *bd, *bu;

    // Reads the values at the cursor; closes the window when its curve
    // has no point left.
    void get_values();
    void showCursor();
    void bdClick();
    void buClick();
    void cb_storedClick();
    void FormShow();
    void FormClose();

    // From outside: a view button or a unit change refreshes an open
    // window; a click on a point of the followed curve moves the cursor.
    void refresh();
    // The stored curves are about to be wiped: an open window leaves them
    // (unchecking its box) and reads again once they are gone, closing when
    // no curve is left.
    void reference_wiped();
    void Chart1ClickSeries(int series, int index);

    void setVisible(bool visible) override;

protected:
    void hideEvent(QHideEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void repaintChart();
    // Reads and shows the values; false (window closed) without a curve.
    bool readAndShow();

    std::unique_ptr<CursorModel> cursor;
    UnitState *units = nullptr;
    TChartView *chart = nullptr;
};

extern Tform_cursor *form_cursor;
