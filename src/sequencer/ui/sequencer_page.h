#pragma once
// The sequencer page's controls inside the main window's three group boxes,
// and the result grid on the "Sequencer Results" page.
#include "sequencer/sequencer_ports.h"

#include <QImage>

class AccessLevel;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;
class QTextEdit;
class QWidget;
class seq_grid_model;

class SequencerPageWidgets : public SequencerPage {
public:
    SequencerPageWidgets(QGroupBox *gb_seq1, QGroupBox *gb_seq2, QGroupBox *gb_seq3, QPushButton *bt_seq_ok,
                         QPushButton *bt_seq_ng, QWidget *results_page, seq_grid_model *grid);

    // Labels.
    QLabel *xlb_seq_productname, *xlb_seq_productno, *xlb_seq_step, *xlb_seq_step_total;
    QLabel *xlb_seq_count, *xlb_seq_good, *xlb_seq_ng, *xlb_seq_rated;
    QLabel *xlb_seq_result, *xlb_seq_status, *xlb_seq_stepname;
    QLabel *Label28, *xlb_seq_id, *lb_scan1, *xlb_scan1, *lb_scan2, *xlb_scan2;
    QLabel *lb_seq_bit, *lb_seq_xl, *lb_seq_yl, *lb_seq_xr, *lb_seq_yr;
    // Views.
    QLabel *img_seq1, *img_seq2;
    QTextEdit *rtf_seq2;
    QTableView *sg_seq_results;
    // Buttons.
    QPushButton *btnSeqPlay, *BtnSeqStop, *btnSeqLoad, *BtnSeqEdit;
    QPushButton *bt_seq_ok, *bt_seq_ng;

    // The main window's result label, which the screwdriver status copies.
    QLabel *rlabel1 = nullptr;
    // Who may open the editor: not access level 0 while the parameters are
    // protected by a password (none given: everybody).
    const AccessLevel *access = nullptr;
    const int *enable_param_password = nullptr;

    // The pictures as drawn (picture 1 at the view's size).
    const QImage &picture1() const { return pic1_; }
    const QImage &picture2() const { return pic2_; }

    void show_labels(const seq_page_labels &labels) override;
    void mirror_result_label(bool mirror) override;
    void set_buttons_running(bool running) override;
    void set_ok_ng_visible(bool visible) override;
    bool ok_ng_visible() const override;
    void show_first_picture(const QString &picture1) override;
    void show_step(const seq_step_view &view) override;
    void draw_circle(const seq_circle &circle, uint32_t colour) override;
    void show_verdict(const QString &text, uint32_t colour) override;

private:
    void build_control(QGroupBox *gb);
    void load_picture1(const QString &file);
    void show_picture2(bool picture);

    QImage pic1_, pic2_;
    seq_step_view last_view_;
    bool view_shown_ = false;
    bool running_ = false;
};
