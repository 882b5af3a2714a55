#pragma once
// Window Tform_seq_edit (single instance form_seq_edit): the sequence
// editor. It works on a copy of the sequence of its own: the general data
// on the general page and one page per step, built from a template page
// each time the editor opens (CreateComponents) and freed when it closes.
// The lists and the step type visibility, picture loading, circle, second
// view, learning arm positions, insert, delete, load, save and clear are
// spread over the unit_seq_edit_*.cpp files by topic.
#include "sequencer/seq_model.h"

#include <QDialog>
#include <QImage>

#include <array>

class ColourPicker;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class RichTextBar;
class SeqEditHost;
class StepImage;
struct StepMove;

// The controls of one step page. The template page holds one set, each
// step page a copy named after the template plus "_" plus the step.
struct StepPageControls {
    StepImage *Image1 = nullptr;
    StepImage *Image2 = nullptr;
    QTextEdit *xre_pic2 = nullptr;
    RichTextBar *xrb_pic2 = nullptr;
    QPushButton *xbt_load_pic1 = nullptr;
    QPushButton *xbt_load_pic2 = nullptr;
    QPushButton *xbt_load_rtf = nullptr;
    QPushButton *xbt_learn_l = nullptr;
    QPushButton *xbt_learn_r = nullptr;
    QCheckBox *xcb_keep_picture = nullptr;
    QCheckBox *xcb_show_circle = nullptr;
    QCheckBox *xcb_usepicture2 = nullptr;
    QCheckBox *xcb_checkbit = nullptr;
    QCheckBox *xcb_vacuum = nullptr;
    QCheckBox *xcb_autostart = nullptr;
    QCheckBox *xcb_CheckPos = nullptr;
};

class Tform_seq_edit : public QDialog {
    Q_OBJECT
public:
    explicit Tform_seq_edit(QWidget *parent = nullptr);
    ~Tform_seq_edit() override;

    // The main window's side; set once by the wiring.
    void setHost(SeqEditHost *host);

    // Builds the step pages and loads the main window's sequence file (or
    // a new sequence). False when an instruction text could not be read:
    // the editor is then not to be shown.
    bool CreateComponents();
    // CreateComponents, then the editor modally until "Exit"; the step
    // pages are freed again also when it could not be shown.
    void open_editor();
    // After every box status: the learn buttons follow the active arm.
    void showlefty();

    // ---- The copy of the sequence ----------------------------------------
    seq_type sequencer;
    QString sequencer_file_path; // picture folder, with a closing '/'
    QString sequencer_filename;  // empty for a new sequence

    // ---- Per step, entries 1 to 100 (entry 0 unused) ----------------------
    template <typename T> using PerStep = std::array<T, sequencer_joints + 1>;
    PerStep<QWidget *> ts_step{};
    PerStep<QWidget *> ts_pan{};
    PerStep<StepImage *> ts_pic1{};
    PerStep<QImage> ts_pic1_backup;
    PerStep<StepImage *> ts_pic2{};
    PerStep<QTextEdit *> ts_rtf{};
    PerStep<RichTextBar *> ts_rtb{};
    PerStep<QPushButton *> bt_load_pic1{}, bt_load_pic2{}, bt_load_rtf{};
    PerStep<QCheckBox *> cb_keep_picture{}, cb_show_circle{}, cb_usepicture2{}, cb_checkbit{}, cb_vacuum{},
        cb_autostart{}, cb_checkpos{};
    PerStep<QPushButton *> bt_learn_l{}, bt_learn_r{};

    // ---- Controls ---------------------------------------------------------
    QTabWidget *pc_sequencer = nullptr;
    QWidget *ts_general = nullptr;
    QWidget *ts_step1 = nullptr; // the template page, never shown
    QWidget *Panel1 = nullptr;
    StepPageControls templ; // the template's own controls on Panel1

    // General page.
    QLineEdit *xed_product_name = nullptr, *xed_product_number = nullptr;
    QComboBox *xcb_steps = nullptr;
    QCheckBox *xcb_loadParameterFile = nullptr;
    QLabel *xlb_parameterfile = nullptr;
    QPushButton *bt_selectparameterfile = nullptr;
    QComboBox *xcb_scans = nullptr;
    std::array<QLabel *, seq_type::max_scans + 1> xlb_scan{};
    std::array<QLineEdit *, seq_type::max_scans + 1> xed_scan{};
    std::array<QCheckBox *, seq_type::max_scans + 1> xcb_scan{};
    std::array<QComboBox *, seq_type::max_scans + 1> xcb_qr{};
    ColourPicker *cb_circle_color = nullptr;
    QLabel *Label5 = nullptr;
    QCheckBox *cb_individual_colors = nullptr;
    QCheckBox *xcb_check_log = nullptr;
    QLabel *xlb_check_log_path = nullptr;
    QPushButton *bt_check_log_path = nullptr;
    QComboBox *xcb_check_log_time = nullptr;
    QLabel *Label8 = nullptr;
    QComboBox *xcb_quantity = nullptr;
    QCheckBox *xcb_supervisorunlock = nullptr;
    QLineEdit *xed_unlockpin = nullptr;

    // Shared step controls: one of each, moved onto the page shown.
    QComboBox *xcb_step_type = nullptr, *xcb_pgm = nullptr, *xcb_rep_pgm = nullptr, *xcb_rep_count = nullptr,
              *xcb_bit = nullptr, *xcb_tol = nullptr, *xcb_size = nullptr, *xcb_input = nullptr,
              *xcb_scan_id = nullptr;
    ColourPicker *xcb_color = nullptr;
    QLineEdit *xed_step_name = nullptr;
    QGroupBox *gb_leftarm = nullptr, *gb_rightarm = nullptr;
    QLineEdit *xed_xl = nullptr, *xed_yl = nullptr, *xed_xr = nullptr, *xed_yr = nullptr;
    QLabel *xlb_step_type = nullptr, *xlb_step_name = nullptr, *xlb_pgm = nullptr, *xlb_rep_pgm = nullptr,
           *xlb_rep_count = nullptr, *xlb_bit = nullptr, *xlb_tol = nullptr, *xlb_color = nullptr,
           *xlb_size = nullptr, *xlb_input = nullptr, *xlb_scan_id = nullptr;

    // Tool bar and dialogs.
    QPushButton *BtnSave = nullptr, *BtnOpen = nullptr, *BitBtn1 = nullptr, *BitBtn2 = nullptr,
                *BtInsertStep = nullptr, *BtDeleteStep = nullptr;
    // Made when first used (see file_dialog).
    QFileDialog *OpenDialogSequence = nullptr, *SaveDialogSequence = nullptr,
                *opendialog_parameterfile = nullptr, *opendialog_picture = nullptr, *OpenDialog_rtf = nullptr;

    // ---- Handlers -----------------------------------------------------------
    void FormShow();
    void FormClose();
    void pc_sequencerChange();
    void xcb_step_typeChange();
    void xcb_stepsChange();
    void xcb_scansChange();
    void xcb_colorChange();
    void xcb_sizeChange();
    void cb_individual_colorsClick();
    void xcb_keep_pictureClick(int n);
    void xcb_show_circleClick(int n);
    void xcb_usepicture2Click(int n);
    void Image1MouseDown(int n, QPoint at);
    void xbt_load_pic1Click(int n, int view);
    void xbt_load_rtfClick(int n);
    void xbt_learn_lClick();
    void xbt_learn_rClick();
    void BtInsertStepClick();
    void BtDeleteStepClick();
    void BitBtn2Click(); // clear
    void BtnOpenClick();
    void BtnSaveClick();
    void BitBtn1Click(); // exit
    void bt_selectparameterfileClick();
    void bt_check_log_pathClick();

    // ---- Routines -----------------------------------------------------------
    // A picture file into a step image, letterboxed to 1200 x 488; false
    // (the image unchanged) when it cannot be read.
    bool load_picture(const QString &file_name, StepImage *target);
    void draw_circle(StepImage *image, int x, int y, int size, int colour);
    void load_default_sequence();
    void fill_sequence();
    // False when an instruction text could not be read (the rest of the
    // steps are then left as they were).
    bool show_sequence();
    // Load and save without their file dialogs.
    bool open_sequence(const QString &file_name);
    bool Save_Sequence_File(const QString &file_name);

    // The step of the page shown, 0 on the general page.
    int shown_step() const;

protected:
    void reject() override; // Escape does not close; "Exit" does
    void showEvent(QShowEvent *event) override;

private:
    void build_general_page();
    void build_template_page();
    void build_shared_controls(QWidget *panel);
    void build_tool_bar();
    QFileDialog *file_dialog(QFileDialog *Tform_seq_edit::*slot);
    void build_step_page(int n);
    void connect_step_page(int n);
    void free_step_pages();
    void fill_run_time_lists();
    void move_shared_controls(QWidget *panel);
    void show_step_values(int n);
    void set_step_visibility(int n, int step_type);
    void update_tab_visibility();
    void copy_step(const StepMove &move);
    void clear_step_views(int n);
    void set_box(QCheckBox *box, bool checked, int n, void (Tform_seq_edit::*handler)(int));
    void learn_into(QLineEdit *x_edit, QLineEdit *y_edit);
    void store_positions();
    bool write_pictures(const QString &folder, QString *error);
    bool confirm(int label1, int label2);
    // Runs the file dialog in slot (made on first use) in folder.
    QString choose_file(QFileDialog *Tform_seq_edit::*slot, const QString &folder,
                        const QString &proposed = QString());
    QString message(int index) const;

    SeqEditHost *m_host = nullptr;
    bool m_built = false;
};

extern Tform_seq_edit *form_seq_edit;
