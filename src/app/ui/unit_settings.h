#pragma once
// Window Tform_settings (single instance form_settings): the settings
// dialog, created at start-up and kept until the program ends. Each show
// fills its controls from the settings; OK checks and copies them back,
// Cancel keeps nothing.
#include "app/lan_search.h"
#include "platform/device_list.h"

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QStringList>

#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QWidget;
class RadioGroup;
class SettingsDialogHost;

class Tform_settings : public QDialog {
    Q_OBJECT
public:
    explicit Tform_settings(QWidget *parent = nullptr);

    // Set once by the program's wiring.
    void setHost(SettingsDialogHost *host) { m_host = host; }
    // Where the LAN search sends and listens (tests aim it at loopback).
    LanSearchConfig lan_search_config;

    // ---- Device lists (filled by enumerate_usb_devices and the LAN search)
    UsbDevices devices;        // sensors, I/O boxes and serial ports
    QStringList found_sensors; // replies of the last LAN search
    QList<LanSensorEntry> sensor_list;
    void enumerate_usb_devices();

    // ---- Handlers
    void FormShow();
    void Button1Click(); // OK
    void Button2Click(); // Cancel
    void rg_connectionClick();
    void disable_childs(QGroupBox *group);
    void cb_save_resultsClick();
    void CheckListBox1Click(QListWidget *list); // the 10-item rule
    void Button3Click();                        // LAN sensor search
    void folderPickerClick(QLabel *label);      // Button4..8, 11, 13..15
    void Button12Click();                       // converter template
    void Button9Click(QLabel *label);           // sound files (Button9, Button10)
    void Button16Click();                       // QR settings
    void gb_barcodeClick() {}

    // ---- Controls
    QTabWidget *AdvPageControl1;
    QPushButton *Button1, *Button2;
    // Connection
    RadioGroup *rg_connection;
    QGroupBox *gb_usb, *gb_lan, *gb_graph, *gb_results;
    QComboBox *xcombobox_usb;
    QLineEdit *ed_ip1, *ed_ip2, *ed_ip3, *ed_ip4;
    QLineEdit *ed_port;
    QPushButton *Button3;
    QCheckBox *cb_graph, *cb_results;
    QLineEdit *ed_graph_port, *ed_results_port;
    // Program settings
    QComboBox *xcb_language;
    QGroupBox *gb_save_results, *gb_save_graph, *gb_options, *gb_digital_in, *gb_speed_samples, *gb_sound;
    QCheckBox *cb_save_results, *cb_save_2nd, *cb_save_graph;
    QLabel *lb_save_results, *lb_save_2nd, *lb_save_2nd_template, *lb_save_graph, *Label16;
    QPushButton *Button4, *Button5, *Button11, *Button12;
    QCheckBox *cb_auto_connect, *cb_auto_graph, *cb_auto_results, *cb_digital_in;
    QLabel *lb_footswitch;
    QComboBox *cb_footswitch, *cb_foot_mode, *cb_speed_samples;
    QCheckBox *cb_sound_ok, *cb_sound_not_ok;
    QLabel *lb_sound_ok, *lb_sound_not_ok;
    QPushButton *Button9, *Button10;
    // Visible results
    QListWidget *CheckListBox1, *CheckListBox2, *CheckListBox3;
    QCheckBox *cb_disable_set;
    // Barcode option
    QGroupBox *gb_barcode;
    QCheckBox *cb_barcode, *cb_bc_parameter, *cb_bc_template, *cb_bc_excel, *cb_bc_unfound, *cb_bc_clear,
        *cb_barcode_debug;
    QComboBox *cb_barcode_comport, *cb_program_to_load;
    QLineEdit *ed_barcode_prefix;
    QLabel *lb_parameter_path, *lb_template_path, *lb_excel_path;
    QPushButton *Button6, *Button7, *Button8, *Button16;
    // varenta mode
    RadioGroup *rg_extern_force, *rg_extern_torque;
    // QS-Output
    QLabel *lb_qspath;
    QPushButton *Button13;
    QCheckBox *cb_qscomment;
    RadioGroup *rg_qsformat;
    QGroupBox *GroupBox8; // the Q-DAS switches, one check box "cb_qs_" + field each
    // Parameter file read
    QCheckBox *cb_read_partno, *cb_read_partname, *cb_read_batch, *cb_read_comment, *cb_clear_results;
    // Sequencer
    QCheckBox *cb_sequencer;
    QComboBox *xcb_bitcheck;
    QLabel *lb_sequencer_path, *lb_sequencer_log_path;
    QPushButton *Button14, *Button15;
    QCheckBox *cb_seq_result_filename;
    QCheckBox *cb_seq_result_scan1, *cb_seq_result_scan2, *cb_seq_result_scan3, *cb_seq_result_scan4;
    // Security
    QLineEdit *ed_password;
    QCheckBox *cb_param_password, *cb_set_password;
    // zorvo
    QCheckBox *cb_zorvo;
    QLineEdit *ed_zorvo_ip1, *ed_zorvo_ip2, *ed_zorvo_ip3, *ed_zorvo_ip4;
    QLineEdit *ed_zorvo_port;

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *e) override;
    void reject() override;

private:
    QWidget *build_connection_page();
    QWidget *build_program_page();
    QWidget *build_visible_results_page();
    QWidget *build_barcode_page();
    QWidget *build_varenta_page();
    QWidget *build_qs_page();
    QWidget *build_parameter_file_page();
    QWidget *build_sequencer_page();
    QWidget *build_security_page();
    QWidget *build_zorvo_page();
    void connect_handlers();
    QLabel *caption(QWidget *parent, const QString &text);
    // The path boxes of "Program settings" share one left edge, whatever
    // the captions' language makes of the columns before them.
    void line_up_path_boxes();
    // Where its frame stood when it was last closed; empty before its
    // first showing, which centres it over the main window.
    std::optional<QPoint> place_;
    QList<QGridLayout *> path_grids_;

    // OK's steps; each false stops the copy where it failed.
    bool take_connection();
    void take_program_options();
    bool take_devices_and_language();
    void take_lists_and_units();
    bool take_footswitch();
    void take_sequencer();
    void take_security_and_qs();
    bool take_forwarding();
    void show_format_error();

    std::array<QLineEdit *, 4> ip_edits() const { return {ed_ip1, ed_ip2, ed_ip3, ed_ip4}; }
    std::array<QLineEdit *, 4> zorvo_ip_edits() const
    {
        return {ed_zorvo_ip1, ed_zorvo_ip2, ed_zorvo_ip3, ed_zorvo_ip4};
    }
    std::array<QCheckBox *, 4> scan_boxes() const
    {
        return {cb_seq_result_scan1, cb_seq_result_scan2, cb_seq_result_scan3, cb_seq_result_scan4};
    }
    QString message(int index) const;
    void fill_device_lists();
    void fill_barcode_ports();

    SettingsDialogHost *m_host = nullptr;
    int m_labels = 0;         // numbering of the plain labels
    bool m_searching = false; // a LAN search runs: the dialog stays open
};

extern Tform_settings *form_settings;
