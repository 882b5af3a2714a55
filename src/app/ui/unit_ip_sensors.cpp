/*
 * Shows the LAN sensors as a read-only table of address, port, type and serial, where one row at a
 * time can be selected. On each show made by the program, FormShow clears the previous choice and
 * rebuilds rows from sensor_list, keeping only the entries that lan_sensor_row turns into a row.
 * The table is filled from rows index for index, which lets Button1Click map the selected table
 * row back to a sensor. Button1 or a double click stores that row in chosen and accepts; Button2
 * rejects with chosen left empty.
 */
#include "app/ui/unit_ip_sensors.h"

#include "app/ui/dialog_buttons.h"
#include "app/ui/window_placement.h"

#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include <tuple>

Tform_ip_sensors *form_ip_sensors = nullptr;

Tform_ip_sensors::Tform_ip_sensors(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_ip_sensors"));
    setWindowTitle(tr("LAN Sensors"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    StringGrid1 = new QTableWidget(0, 4, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->setMinimumSize(520, 200);
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(StringGrid1);
    std::tie(Button1, Button2) = addOkCancel(this, layout);
    connect(Button1, &QPushButton::clicked, this, &Tform_ip_sensors::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tform_ip_sensors::Button2Click);
    // A double click on a cell does what Button1 does, after the click has selected that row.
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, &Tform_ip_sensors::Button1Click);
}

void Tform_ip_sensors::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system rather than a show() call; only a show
    // made by the program rebuilds the table, so the operator's selection survives the others.
    if (!e->spontaneous())
        FormShow();
}

void Tform_ip_sensors::FormShow()
{
    chosen.reset();
    StringGrid1->setHorizontalHeaderLabels(header);
    rows.clear();
    for (const LanSensorEntry &entry : sensor_list)
        if (const std::optional<LanSensorRow> row = lan_sensor_row(entry))
            rows << *row;
    // Entries that give no row were skipped above, so table row r always shows rows[r].
    StringGrid1->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const LanSensorRow &row = rows[r];
        const QString cells[] = {row.address_text(), QString::number(row.port), row.type, row.serial};
        for (int c = 0; c < 4; ++c)
            StringGrid1->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    // Row 0 is preselected, so an immediate Button1 picks the first sensor. With no rows, nothing
    // is selected.
    if (!rows.isEmpty())
        StringGrid1->selectRow(0);
    if (centred_over)
        centre_over(this, centred_over);
}

void Tform_ip_sensors::Button1Click()
{
    const QList<QTableWidgetSelectionRange> selection = StringGrid1->selectedRanges();
    // Without a selection, or with one beyond the list, chosen stays empty from FormShow.
    if (!selection.isEmpty() && selection.first().topRow() < rows.size())
        chosen = rows[selection.first().topRow()];
    // The dialog is accepted even when nothing was chosen, so an accepted result alone does not
    // mean chosen holds a sensor.
    accept();
}

void Tform_ip_sensors::Button2Click()
{
    reject();
}
