#pragma once
// Window Tform_ip_sensors (single instance form_ip_sensors): the sensors a
// LAN search found. The caller fills header and sensor_list and shows it
// modally; after OK, chosen holds the picked sensor.
#include "app/lan_search.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <optional>

class QPushButton;
class QTableWidget;

class Tform_ip_sensors : public QDialog {
    Q_OBJECT
public:
    explicit Tform_ip_sensors(QWidget *parent = nullptr);

    QStringList header; // "IP", "Port", "Type", "Serial No."
    QList<LanSensorEntry> sensor_list;
    std::optional<LanSensorRow> chosen;
    // The window it opens centred over (the settings dialog), once filled.
    const QWidget *centred_over = nullptr;

    QTableWidget *StringGrid1;
    QPushButton *Button1; // OK
    QPushButton *Button2; // Cancel

    void FormShow();
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent *e) override;

private:
    QList<LanSensorRow> rows; // the shown rows, in grid order
};

extern Tform_ip_sensors *form_ip_sensors;
