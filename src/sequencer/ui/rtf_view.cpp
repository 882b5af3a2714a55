/*
 * Resets a text view to an empty white page in black 30-point Arial, then loads a rich-text file
 * into its document; a name that is no existing regular file fails.
 */
#include "sequencer/ui/rtf_view.h"

#include "platform/ui/rtfio.h"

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
    if (!QFileInfo(file_name).isFile())
        return false;
    return rtfio::load_file(file_name, view->document());
}
