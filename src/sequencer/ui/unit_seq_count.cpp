#include "sequencer/ui/unit_seq_count.h"

TForm_seq_count *Form_seq_count = nullptr;

TForm_seq_count::TForm_seq_count(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_seq_count"));
    setWindowTitle(tr("Form_seq_count"));
}
