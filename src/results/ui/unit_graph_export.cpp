#include "results/ui/unit_graph_export.h"

TForm_graph_export *form_graph_export = nullptr;

TForm_graph_export::TForm_graph_export(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("form_graph_export"));
    setWindowTitle(tr("Export"));
}
