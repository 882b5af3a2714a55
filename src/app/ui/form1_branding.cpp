// Branding of the main window and the about box, and the main window's
// one-line handlers of this subsystem.
#include "app/branding.h"
#include "app/ui/unit_about.h"
#include "app/ui/unit_main.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>

namespace {

QColor winColor(uint32_t bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

QPixmap resourceImage(const QString &name)
{
    return QPixmap(QStringLiteral(":/") + name);
}

void setColors(QWidget *w, const QColor &background, const QColor &text)
{
    QPalette pal = w->palette();
    if (background.isValid())
        pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::WindowText, text);
    w->setPalette(pal);
    if (background.isValid())
        w->setAutoFillBackground(true);
}

} // namespace

void TForm1::set_color(int vendor)
{
    Q_INIT_RESOURCE(branding);
    const BrandingRow &row = branding_table(vendor);
    const QColor main = winColor(row.main_color);
    const QColor onMain = winColor(row.text_on_main_color);

    shell_.cellcolor = row.cellcolor;
    shell_.cellfontcolor = row.cellfontcolor;
    shell_.bd_resource = row.bd_resource;
    shell_.bu_resource = row.bu_resource;
    shell_.prg_name = row.prg_name;
    shell_.advanced_string = row.advanced_string;
    shell_ui_.Image1->setPixmap(resourceImage(row.main_logo));
    if (form_about) {
        form_about->Image1->setPixmap(resourceImage(row.about_logo));
        for (int i = 2; i <= 8; ++i) {
            form_about->xLabel[i]->setText(row.about_lines[i - 2]);
            setColors(form_about->xLabel[i], QColor(), onMain);
        }
        setColors(form_about, main, form_about->palette().color(QPalette::WindowText));
    }

    // Header panel: the main colour running into the gradient end colour.
    shell_ui_.Panel7->setStyleSheet(
        QStringLiteral("#Panel7 { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, "
                       "stop:0 %1, stop:1 %2); }")
            .arg(main.name(), winColor(row.gradient_end_color).name()));

    // The header row's labels (the sensor's ones exist once the parameter
    // pages are built).
    for (QWidget *w :
         {static_cast<QWidget *>(link_ui_.xlb_sensor_type), static_cast<QWidget *>(link_ui_.xlb_serial),
          static_cast<QWidget *>(link_ui_.xlb_ctr_serial), static_cast<QWidget *>(link_ui_.xlb_torque_range),
          static_cast<QWidget *>(result_ui_.xlb_scancode)})
        if (w)
            setColors(w, main, onMain);
    setColors(result_ui_.xlb_result_comment, QColor(), winColor(row.label_text_color));

    // Labels that a window of this build may have (most have none).
    for (QLabel *l : findChildren<QLabel *>())
        if (l->objectName() == QLatin1String("Label26") || l->objectName() == QLatin1String("Label32") ||
            l->objectName() == QLatin1String("Label34") || l->objectName() == QLatin1String("Label13"))
            setColors(l, QColor(), winColor(row.label_text_color));

    // Up/down buttons and jog wheels of every parameter page, also of the
    // step tabs whose boxes are made later.
    pages_.set_branding({QIcon(resourceImage(shell_.bd_resource)), QIcon(resourceImage(shell_.bu_resource)),
                         QIcon(resourceImage(QStringLiteral("ImageList_bu/%1").arg(row.button_image_index))),
                         main});
}

void TForm1::btnresetClick()
{
    add_cmd(link_, "G0");
}

void TForm1::bt_counter_clearClick()
{
    // The cyclic poller sends "ZC11111" and clears the request on the acknowledgment.
    link_.counter_clear_request = true;
}
