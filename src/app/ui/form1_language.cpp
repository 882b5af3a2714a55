// The main window's message table, language files, master language files
// and the Help menu.
#include "app/ui/language_ui.h"
#include "app/ui/menus.h"
#include "app/ui/unit_about.h"
#include "app/ui/unit_main.h"
#include "platform/host_ip.h"
#include "platform/paths.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QUrl>

namespace {

bool underDebugger()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed() != "0";
    return false;
}

} // namespace

void TForm1::build_settings_controls()
{
    Extras1 = menuBarMenu(this, QStringLiteral("Extras1"), tr("Extras"));
    CreateMasterLanguageFile1 = Extras1->addMenu(tr("Create Master Language File"));
    CreateMasterLanguageFile1->setObjectName(QStringLiteral("CreateMasterLanguageFile1"));
    CreateMasterLanguageFile1->menuAction()->setVisible(false);
    Normal1 = CreateMasterLanguageFile1->addAction(tr("Normal"));
    Normal1->setObjectName(QStringLiteral("Normal1"));
    Differenatial1 = CreateMasterLanguageFile1->addAction(tr("Differenatial"));
    Differenatial1->setObjectName(QStringLiteral("Differenatial1"));
    connect(Normal1, &QAction::triggered, this, &TForm1::Normal1Click);
    connect(Differenatial1, &QAction::triggered, this, &TForm1::Differenatial1Click);

    Help1 = menuBarMenu(this, QStringLiteral("Help1"), tr("Help"));
    Manual1 = Help1->addAction(tr("Manual"));
    Manual1->setObjectName(QStringLiteral("Manual1"));
    About1 = Help1->addAction(tr("About spindora"));
    About1->setObjectName(QStringLiteral("About1"));
    connect(Manual1, &QAction::triggered, this, &TForm1::Manual1Click);
    connect(About1, &QAction::triggered, this, &TForm1::About1Click);
}

void TForm1::set_message_defaults()
{
    Messages.setDefaults();
}

QString TForm1::message_text(int index) const
{
    return Messages[index];
}

void TForm1::loadlanguage(const QString &language)
{
    const QString path = paths::findInProgramFolder(language + QStringLiteral(".lan"));
    QString failedLine;
    if (!applyLanguageFile(path, language_unit_type(), Messages, gb_headers, &failedLine)) {
        const QString text = underDebugger() ? QStringLiteral("Language file: ") + failedLine
                                             : QStringLiteral("Language file not found!");
        QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, this);
        box.exec();
    }
    // Also after a failure: the titles and panel 5 follow the table as it is now.
    set_stringgrid_header();
    QString host, ip;
    GetIPFromHost(&host, &ip);
    setPanelText(5, Messages[12] + u' ' + ip);
}

void TForm1::createMasterLanguageFile(bool diff)
{
    const QStringList lines = masterLanguageLines(Messages);
    QSet<QString> referenceKeys;
    if (diff)
        referenceKeys = readReferenceKeys(paths::findInProgramFolder(QStringLiteral("english.lan")));
    const QString path =
        paths::programFolder() + (diff ? QStringLiteral("/masterdiff.lan") : QStringLiteral("/master.lan"));
    QString error;
    if (!writeLanguageFile(path, lines, diff ? &referenceKeys : nullptr, &error))
        QMessageBox::critical(this, QString(), error);
}

void TForm1::Normal1Click()
{
    createMasterLanguageFile(false);
}

void TForm1::Differenatial1Click()
{
    createMasterLanguageFile(true);
}

void TForm1::Manual1Click()
{
    const QString manual = paths::findInProgramFolder(QStringLiteral("manual_") + settings.program_language +
                                                      QStringLiteral(".pdf"));
    QDesktopServices::openUrl(QUrl::fromLocalFile(manual));
}

void TForm1::About1Click()
{
    if (form_about)
        form_about->show();
}
