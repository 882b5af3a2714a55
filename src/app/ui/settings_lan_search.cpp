// The settings dialog's LAN sensor search: the sensors that answer are
// offered in a list, and the one picked fills the address and port.
#include "app/caption.h"
#include "app/ui/unit_ip_sensors.h"
#include "app/ui/unit_settings.h"
#include "common/scope_guard.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>

namespace {

void tell(QWidget *owner, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, messageBoxCaption(), text, QMessageBox::Ok, owner);
    box.setObjectName(QStringLiteral("settings_message"));
    box.exec();
}

} // namespace

void Tform_settings::Button3Click()
{
    // The dialog can be neither used nor closed while the search runs. Its
    // content is disabled rather than the window, whose message boxes and
    // sensor list must stay usable.
    m_searching = true;
    for (QWidget *w : std::initializer_list<QWidget *>{AdvPageControl1, Button1, Button2, Button3})
        w->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ScopeGuard restore([this] {
        Button3->setEnabled(true);
        for (QWidget *w : std::initializer_list<QWidget *>{AdvPageControl1, Button1, Button2})
            w->setEnabled(true);
        m_searching = false;
        QApplication::restoreOverrideCursor();
    });
    found_sensors.clear();
    sensor_list.clear();

    LanSearch search(lan_search_config);
    for (const QString &error : search.errors())
        tell(this, error);
    search.run();
    found_sensors = search.found_sensors();
    if (found_sensors.isEmpty()) {
        tell(this, message(95));
        return;
    }
    sensor_list = lan_sensor_list(found_sensors);
    if (!form_ip_sensors)
        return;
    form_ip_sensors->header = {message(90), message(91), message(92), message(93)};
    form_ip_sensors->sensor_list = sensor_list;
    form_ip_sensors->centred_over = this;
    if (form_ip_sensors->exec() != QDialog::Accepted || !form_ip_sensors->chosen)
        return;
    const LanSensorRow &row = *form_ip_sensors->chosen;
    for (int i = 0; i < 4; ++i)
        ip_edits()[size_t(i)]->setText(QString::number(row.octets[size_t(i)]));
    ed_port->setText(QString::number(row.port));
}
