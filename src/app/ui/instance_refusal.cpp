/*
 * Refuses a second start in words, building the text from the default branding row's program name
 * plus the lock's instance and settings file, printed to the error output and then shown in a
 * modal box.
 */
#include "app/ui/instance_refusal.h"

#include "app/branding.h"
#include "app/instance_lock.h"

#include <QMessageBox>

#include <cstdio>

void show_instance_refusal(const InstanceLock &lock)
{
    // Before any window exists the branding is the default row's.
    const QString program = branding_table(0).prg_name;
    const QString text = instance_refusal_text(program, lock.instance(), lock.settings_file());
    std::fprintf(stderr, "%s\n", qPrintable(text));
    // Flushed before the modal box blocks, so the text is already out.
    std::fflush(stderr);
    QMessageBox box(QMessageBox::Warning, program, text, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("instance_refusal"));
    box.exec();
}
