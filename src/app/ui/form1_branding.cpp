// Branding of the main window and the about box, and the main window's
// one-line handlers of this subsystem.
#include "app/branding.h"
#include "app/ui/unit_about.h"
#include "app/ui/unit_main.h"

#include <QAbstractButton>
#include <QHash>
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

    // The parameter pages' components are found by the names the pages give
    // them, so step pages created at run time are included. One pass over
    // the window's components, at start and after each load only (never on
    // a tick); most names below may not exist.
    QHash<QString, QObject *> byName;
    for (QObject *o : findChildren<QObject *>())
        if (!o->objectName().isEmpty() && !byName.contains(o->objectName()))
            byName.insert(o->objectName(), o);
    for (const char *name : {"Label26", "Label32", "Label34", "Label13"})
        if (auto *w = qobject_cast<QWidget *>(byName.value(QLatin1String(name))))
            setColors(w, QColor(), winColor(row.label_text_color));

    // Up/down buttons and jog wheels of every parameter page, step pages
    // created at run time included.
    const QIcon down(resourceImage(shell_.bd_resource));
    const QIcon up(resourceImage(shell_.bu_resource));
    const QIcon upListed(resourceImage(QStringLiteral("ImageList_bu/%1").arg(row.button_image_index)));
    auto glyph = [&](const QString &name, const QIcon &icon) {
        if (auto *b = qobject_cast<QAbstractButton *>(byName.value(name)))
            b->setIcon(icon);
    };
    auto wheel = [&](const QString &name) {
        // The jog wheel's colour in continuous mode.
        if (QObject *o = byName.value(name))
            o->setProperty("continuousColor", main);
    };
    for (int n = 0; n <= 255; ++n) {
        const QString hh = QStringLiteral("%1").arg(n, 2, 16, QChar(u'0')).toUpper();
        if (byName.contains(QStringLiteral("bd_pp_") + hh)) {
            glyph(QStringLiteral("bd_pp_") + hh, down);
            glyph(QStringLiteral("bu_pp_") + hh, up);
            wheel(QStringLiteral("jw_pp_") + hh);
        }
        for (int k = 0; k <= 15; ++k) {
            const QString ss = QStringLiteral("%1").arg(k, 2, 16, QChar(u'0')).toUpper();
            if (byName.contains(QStringLiteral("bd_sp_") + ss + hh)) {
                glyph(QStringLiteral("bd_sp_") + ss + hh, down);
                glyph(QStringLiteral("bu_sp_") + ss + hh, up);
                wheel(QStringLiteral("jw_sp_") + ss + hh);
            }
        }
        for (const char *page : {"cp_", "bp_"}) {
            const QString p = QLatin1String(page);
            if (byName.contains(QStringLiteral("bd_") + p + hh)) {
                glyph(QStringLiteral("bd_") + p + hh, down);
                glyph(QStringLiteral("bu_") + p + hh, upListed);
                wheel(QStringLiteral("jw_") + p + hh);
            }
        }
    }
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
