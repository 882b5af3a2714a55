/*
 * Builds the window captions: the main caption from name, edition word, version, word size and
 * instance, and the message-box caption from branding row 0.
 */
#include "app/caption.h"

#include "app/branding.h"

QString wordSizeText()
{
    // On a 64-bit build sizeof(void *) is 8, giving "(64 bit)".
    return QStringLiteral("(%1 bit)").arg(int(sizeof(void *) * 8));
}

QString mainCaption(const QString &prg_name, const QString &advanced_string, const QString &instance)
{
    QString caption =
        prg_name + u' ' + advanced_string + u' ' + QLatin1String(PRG_VERSION) + u' ' + wordSizeText();
    if (!instance.isEmpty())
        caption += QLatin1String(" Instance: ") + instance;
    return caption;
}

QString messageBoxCaption()
{
    // The program always runs with branding row 0.
    return branding_table(0).prg_name;
}
