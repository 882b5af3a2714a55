#include "app/ui/unit_ip_sensors.h"

Tform_ip_sensors *form_ip_sensors = nullptr;

Tform_ip_sensors::Tform_ip_sensors(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_ip_sensors"));
    setWindowTitle(tr("LAN Sensors"));
}
