#include "sequencer/ui/rtf_view.h"

#include "common/win1252.h"

#include <QFile>
#include <QFileInfo>
#include <QTextEdit>

namespace {

void clearView(QTextEdit *view)
{
    view->clear();
    QPalette p = view->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    view->setPalette(p);
    view->setCurrentFont(QFont(QStringLiteral("Arial"), 30));
    view->setTextColor(Qt::black);
}

} // namespace

bool load_rtf_view(QTextEdit *view, const QString &file_name)
{
    clearView(view);
    QFile f(file_name);
    if (!QFileInfo(file_name).isFile() || !f.open(QIODevice::ReadOnly))
        return false;
    // Shown as text until the rich-text reader takes over here.
    view->setPlainText(decodeTextFile(f.readAll()));
    return true;
}
