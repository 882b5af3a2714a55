#pragma once
// Window Tform_ip_sensors (single instance form_ip_sensors), created at start-up and kept
// until the program ends.
#include <QDialog>

class Tform_ip_sensors : public QDialog {
    Q_OBJECT
public:
    explicit Tform_ip_sensors(QWidget *parent = nullptr);
};

extern Tform_ip_sensors *form_ip_sensors;
