#include "app/ui/language_ui.h"
#include "app/ui/unit_about.h"
#include "app/ui/unit_error.h"
#include "app/ui/unit_main.h"
#include "app/ui/unit_settings.h"
#include "app/ui/windows.h"
#include "link/ui/unit_debug.h"
#include "results/exports.h"
#include "results/ui/unit_values.h"
#include "sequencer/ui/unit_seq_count.h"
#include "sequencer/ui/unit_seq_pin.h"
#include "support/modal_closer.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>

#include <functional>

TEST(Windows, CreatedInOrderAsSingleInstancesAndDestroyedTogether)
{
    TForm1 *main = createWindows({});
    ASSERT_EQ(main, Form1);
    QStringList names;
    for (QObject *child : Form1->children())
        if (qobject_cast<QDialog *>(child))
            names << child->objectName();
    const QStringList expected = {
        "form_about",       "form_settings", "form_progress", "form_error",        "form_dio",
        "form_pin",         "form_export",   "form_confirm",  "form_graph_export", "form_cursor",
        "form_ip_sensors",  "form_values",   "form_qs",       "form_debug",        "Form_seq_count",
        "form_seq_error",   "form_id_input", "form_seq_edit", "form_seq_confirm",  "form_file_select",
        "form_seq_message", "form_qr",       "form_bc_debug", "form_seq_pin"};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(form_about->windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(form_settings->windowTitle(), QStringLiteral("Settings"));
    EXPECT_EQ(Form_seq_count->objectName(), QStringLiteral("Form_seq_count"));
    EXPECT_EQ(form_seq_pin->parent(), Form1);
    EXPECT_EQ(form_debug->parent(), Form1);
    EXPECT_EQ(form_values->parent(), Form1);
    // A file dialog watches its folder (a thread and a watcher) for as long
    // as it exists: none may exist before one is asked for.
    EXPECT_TRUE(Form1->findChildren<QFileDialog *>().isEmpty());
    destroyWindows();
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(form_about, nullptr);
    EXPECT_EQ(form_seq_pin, nullptr);
}

// A user never meets an internal name or an empty title bar: every window
// is captioned in words (the English file names those whose design caption
// is an internal one), and message boxes whose design leaves the caption
// empty carry the program's name.
TEST(Windows, EveryWindowAndMessageBoxIsCaptionedInWords)
{
    createWindows({});
    Form1->show();      // applies English.lan
    form_error->show(); // its caption is set when shown
    for (QWidget *w : applicationWindows()) {
        const QString name = w->objectName(), title = w->windowTitle().trimmed();
        EXPECT_FALSE(title.isEmpty()) << name.toStdString();
        EXPECT_NE(title.compare(name, Qt::CaseInsensitive), 0) << name.toStdString();
    }
    form_error->hide();

    // Message boxes of the shell, the results and the sequencer.
    const std::pair<const char *, std::function<void()>> boxes[] = {
        {"language", [] { Form1->loadlanguage(QStringLiteral("no_such_language")); }},
        {"export", [] { Form1->parts().exports->btnexportClick(); }},
        {"quantity",
         [] {
             Form_seq_count->Edit1->setText(QStringLiteral("many"));
             Form_seq_count->bt_okClick();
         }},
    };
    for (const auto &[what, open] : boxes) {
        ModalCloser closer;
        open();
        EXPECT_EQ(closer.titles, QStringList{QStringLiteral("spindora QX")}) << what;
    }
    Form1->close();
    destroyWindows();
}
