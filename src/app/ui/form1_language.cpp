// The main window's message table, language files, master language files
// and the Help menu.
#include "app/caption.h"
#include "app/ui/language_ui.h"
#include "app/ui/menus.h"
#include "app/ui/unit_about.h"
#include "app/ui/unit_main.h"
#include "common/scope_guard.h"
#include "platform/debugger.h"
#include "platform/host_ip.h"
#include "platform/paths.h"
#include "platform/ui/document_opener.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>

void TForm1::build_settings_controls()
{
    shell_ui_.Extras1 = menuBarMenu(this, QStringLiteral("Extras1"), tr("Extras"));
    shell_ui_.CreateMasterLanguageFile1 = shell_ui_.Extras1->addMenu(tr("Create Master Language File"));
    shell_ui_.CreateMasterLanguageFile1->setObjectName(QStringLiteral("CreateMasterLanguageFile1"));
    shell_ui_.CreateMasterLanguageFile1->menuAction()->setVisible(false);
    shell_ui_.Normal1 = shell_ui_.CreateMasterLanguageFile1->addAction(tr("Normal"));
    shell_ui_.Normal1->setObjectName(QStringLiteral("Normal1"));
    shell_ui_.Differenatial1 = shell_ui_.CreateMasterLanguageFile1->addAction(tr("Differenatial"));
    shell_ui_.Differenatial1->setObjectName(QStringLiteral("Differenatial1"));
    connect(shell_ui_.Normal1, &QAction::triggered, this, &TForm1::Normal1Click);
    connect(shell_ui_.Differenatial1, &QAction::triggered, this, &TForm1::Differenatial1Click);

    shell_ui_.Help1 = menuBarMenu(this, QStringLiteral("Help1"), tr("Help"));
    shell_ui_.Manual1 = shell_ui_.Help1->addAction(tr("Manual"));
    shell_ui_.Manual1->setObjectName(QStringLiteral("Manual1"));
    shell_ui_.About1 = shell_ui_.Help1->addAction(tr("About spindora"));
    shell_ui_.About1->setObjectName(QStringLiteral("About1"));
    connect(shell_ui_.Manual1, &QAction::triggered, this, &TForm1::Manual1Click);
    connect(shell_ui_.About1, &QAction::triggered, this, &TForm1::About1Click);
}

void TForm1::set_message_defaults()
{
    Messages_.setDefaults();
}

QString TForm1::message_text(int index) const
{
    return Messages_[index];
}

void TForm1::loadlanguage(const QString &language)
{
    const QString path = paths::findInProgramFolder(language + QStringLiteral(".lan"));
    QString failedLine;
    // A line may name a control of a step tab whose boxes are not made yet.
    const auto makeLater = [this](QWidget *window) { return window == this && pages_.build_step_boxes(); };
    if (!applyLanguageFile(path, language_unit_type(), Messages_, gb_headers_, &failedLine, makeLater) &&
        !language_box_asked_) {
        const QString text = underDebugger() ? QStringLiteral("Language file: ") + failedLine
                                             : QStringLiteral("Language file not found!");
        // The end of every parameter load asks inside the tick: shown once
        // the tick has returned.
        language_box_asked_ = true;
        ticks_.questions.ask(text, [this, text] {
            const ScopeGuard answered([this] { language_box_asked_ = false; });
            QMessageBox box(QMessageBox::NoIcon, messageBoxCaption(), text, QMessageBox::Ok, this);
            box.exec();
        });
    }
    // A file may name any control, the status answer's labels too: the next
    // answer writes them again.
    results_.status_shown.valid = false;
    // Also after a failure: the titles and panel 5 follow the table as it is now.
    set_stringgrid_header();
    QString host, ip;
    GetIPFromHost(&host, &ip);
    setPanelText(5, Messages_[12] + u' ' + ip);
}

void TForm1::createMasterLanguageFile(bool diff)
{
    // Every control goes into the file, those of step tabs not shown yet too.
    pages_.build_step_boxes();
    const QStringList lines = masterLanguageLines(Messages_);
    QSet<QString> referenceKeys;
    if (diff)
        referenceKeys = readReferenceKeys(paths::findInProgramFolder(QStringLiteral("english.lan")));
    const QString path =
        paths::programFolder() + (diff ? QStringLiteral("/masterdiff.lan") : QStringLiteral("/master.lan"));
    QString error;
    if (!writeLanguageFile(path, lines, diff ? &referenceKeys : nullptr, &error))
        QMessageBox::critical(this, messageBoxCaption(), error);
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
    const QString manual = paths::findInProgramFolder(QStringLiteral("manual_") + settings_.program_language +
                                                      QStringLiteral(".pdf"));
    // When no program shows it, the user is told where the file is, to open
    // it some other way.
    document_opener_.open(manual, [this, manual](DocumentOpener::Failure failure) {
        const QString text = failure == DocumentOpener::Failure::missing
                                 ? QStringLiteral("The manual was not found:\n%1")
                                 : QStringLiteral("The manual could not be opened: no program to show it was "
                                                  "found.\nThe manual is the file\n%1");
        QMessageBox::warning(this, messageBoxCaption(), text.arg(QDir::toNativeSeparators(manual)));
    });
}

void TForm1::About1Click()
{
    if (form_about)
        form_about->show();
}
