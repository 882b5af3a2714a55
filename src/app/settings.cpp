/*
 * Sets up the Settings outside the key table: the start values, the choice of the file to read and
 * the file to write, the safe-start reset, the clamping of window positions, the UI language and
 * the link status text. chooseSettingsFiles walks its candidate paths through isSettingsFile,
 * which admits only regular files and moves anything else aside with a sentence for the user. The
 * language goes from a locale name to a Windows UI id and from that id to a language name.
 * resolveProgramLanguage keeps that name only when its .lan file exists in the program folder.
 */
#include "app/settings.h"
#include "common/make_folder.h"
#include "common/saturate.h"

#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <sys/stat.h>

// readSettings later assigns each of these fields from its key, or from the table's default when
// the key is missing, so these values hold only until it runs.
void setStartValues(Settings &s, const SettingsEnvironment &env)
{
    s.play_ok_sound = 1;
    s.play_not_ok_sound = 1;
    s.play_ok_file = paths::findCaseInsensitive(env.programFolder, QStringLiteral("okay.wav"));
    s.play_not_ok_file = paths::findCaseInsensitive(env.programFolder, QStringLiteral("no.wav"));
    s.rot_speed_samples = 2;
    s.transmit_digital_in = true;
}

namespace {

// Names the kind of a non-regular file for the message of isSettingsFile; any kind not tested here
// falls to "not a file".
QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a file");
}

// Something at a settings file's name that is not a regular file is never
// opened (a named pipe would hold the start up for good, a device would be
// read without end). It is moved aside, so that the close can write the
// file there and the next start does not stumble on it again; the words
// that say so go to *told.
bool isSettingsFile(const QString &path, QStringList *told)
{
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts as a candidate and a
    // dangling link reads as nothing there.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false; // nothing there (or nothing that can be reached)
    if (S_ISREG(st.st_mode))
        return true;
    QString aside = path + QStringLiteral(".not-a-file");
    // QFileInfo::exists follows links and so misses a dangling one; the isSymLink test keeps the
    // rename from replacing such a link. The first free name wins: .not-a-file, then
    // .not-a-file.1, .not-a-file.2 and so on.
    for (int n = 1; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = path + QStringLiteral(".not-a-file.%1").arg(n);
    const QString what = QStringLiteral("The settings file %1 is %2 and was not read")
                             .arg(QDir::toNativeSeparators(path), kindOf(st.st_mode));
    // rename moves the name itself, so for a link the link is moved, not its target; errno is read
    // in the failure branch right after the call.
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0)
        *told << what + QStringLiteral("; it was moved to %1.").arg(QDir::toNativeSeparators(aside));
    else
        *told << what + QStringLiteral("; it could not be moved aside: %1.")
                            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    // Moved or not, the candidate is skipped and the search goes on to the next one.
    return false;
}

} // namespace

// Example: user folder U, base name B and instance 2 give U/B/B2.ini; an empty instance gives
// U/B/B.ini.
QString settingsWritePath(bool use_global, const QString &instance, const QString &baseName,
                          const QString &userFolder, const QString &globalFolder)
{
    return (use_global ? globalFolder : userFolder) + u'/' + baseName + u'/' + baseName + instance +
           QStringLiteral(".ini");
}

SettingsFiles chooseSettingsFiles(bool use_global, const QString &instance, const QString &baseName,
                                  const QString &userFolder, const QString &globalFolder)
{
    const QString userDir = userFolder + u'/' + baseName;
    const QString globalDir = globalFolder + u'/' + baseName;
    const QString instanceFile = baseName + instance + QStringLiteral(".ini");
    const QString baseFile = baseName + QStringLiteral(".ini");

    SettingsFiles files;
    // The written file is fixed before the search: it is always the instance file of the chosen
    // folder, even when the file read is the base file or lies in the other folder.
    files.writePath = settingsWritePath(use_global, instance, baseName, userFolder, globalFolder);

    // Search order: the global folder first when use_global is set, then the user folder; in each,
    // the instance file before the base file, and the first regular file ends the search. With
    // instance 2 and use_global false: U/B/B2.ini, then U/B/B.ini.
    QStringList folders;
    if (use_global)
        folders << globalDir;
    folders << userDir;
    for (const QString &dir : folders) {
        makeFolder(dir); // a folder that can't be created only means no file there
        for (const QString &file : {instanceFile, baseFile}) {
            const QString path = dir + u'/' + file;
            // Messages gather in set_aside for every non-file met before the file is found, so a
            // readPath can come with messages.
            if (isSettingsFile(path, &files.set_aside)) {
                files.readPath = path;
                return files;
            }
        }
    }
    // No regular file anywhere: readPath stays empty and only writePath and any messages are set.
    return files;
}

// Each value equals the key table's default for the same key; a change to one of those defaults
// needs the same change here.
void applySafeStart(Settings &s)
{
    s.connect_type = 0;
    s.connect_usb_serial = QStringLiteral("*");
    s.program_language = QStringLiteral("-");
    s.unit_selected = 3;
    s.ip1 = 192;
    s.ip2 = 168;
    s.ip3 = 1;
    s.ip4 = 250;
    s.port = 10001;
    s.allow_7416 = 0;
    s.window_left = 0;
    s.window_top = 0;
    s.window_width = 1024;
    s.window_height = 550;
    s.window_maximized = 0;
}

// Only a position past the far edge moves; a negative one is kept. Example: pos 2000, desktop
// 1920, window 1024 gives 896; pos 1900 stays even when the window then reaches past the edge.
int clampWindowPosition(int pos, int desktopExtent, int windowExtent)
{
    if (pos <= desktopExtent)
        return pos;
    // Both numbers come from the settings file: taken wide, held to int.
    return saturate_int(int64_t(desktopExtent) - windowExtent);
}

// The language picks the group and the territory picks the id within it; an unlisted territory
// gets the language's plain id, English gets one id for every territory, and any other language
// gets 0. Example: "de_AT" is German in Austria, so 3079.
int windowsUiLanguageId(const QString &localeName)
{
    const QLocale loc(localeName);
    switch (loc.language()) {
    case QLocale::German:
        switch (loc.territory()) {
        case QLocale::Switzerland:
            return 2055;
        case QLocale::Austria:
            return 3079;
        case QLocale::Luxembourg:
            return 4103;
        case QLocale::Liechtenstein:
            return 5127;
        default:
            return 1031;
        }
    case QLocale::French:
        switch (loc.territory()) {
        case QLocale::Belgium:
            return 2060;
        case QLocale::Canada:
            return 3084;
        case QLocale::Switzerland:
            return 4108;
        case QLocale::Luxembourg:
            return 5132;
        case QLocale::Monaco:
            return 6156;
        case QLocale::Reunion:
            return 8204;
        case QLocale::CongoKinshasa:
            return 9228;
        case QLocale::Senegal:
            return 10252;
        case QLocale::Cameroon:
            return 11276;
        case QLocale::IvoryCoast:
            return 12300;
        case QLocale::Mali:
            return 13324;
        case QLocale::Morocco:
            return 14348;
        case QLocale::Haiti:
            return 15372;
        default:
            return 1036;
        }
    case QLocale::English:
        return 1033;
    default:
        return 0;
    }
}

// Maps back by group: each id listed here gives its language's .lan file name, and every other id,
// 0 included, gives "English".
QString languageForUiId(int id)
{
    switch (id) {
    case 1031:
    case 2055:
    case 3079:
    case 4103:
    case 5127:
        return QStringLiteral("Deutsch");
    case 1036:
    case 2060:
    case 3084:
    case 4108:
    case 5132:
    case 6156:
    case 7180:
    case 9228:
    case 10252:
    case 11276:
    case 12300:
    case 13324:
    case 14348:
        return QStringLiteral("Francais");
    default:
        return QStringLiteral("English");
    }
}

QString resolveProgramLanguage(const QString &language, int uiLanguageId, const QString &programFolder)
{
    // "-" is the table's default for program/language; any other stored name, even one without a
    // file, is returned untouched.
    if (language != QLatin1String("-"))
        return language;
    const QString name = languageForUiId(uiLanguageId);
    const QString file = paths::findCaseInsensitive(programFolder, name + QStringLiteral(".lan"));
    // Example: id 3079 gives "Deutsch", which stays only if Deutsch.lan, in any case, is a regular
    // file in the program folder; otherwise "English", whose own file is not checked.
    return QFileInfo(file).isFile() ? name : QStringLiteral("English");
}

QString linkStatusText(const Settings &s)
{
    // Example: connect_type 0 with serial "*" gives "USB (*)"; any other type builds the LAN text
    // from ip1 to ip4 and port, one number per arg.
    if (s.connect_type == 0)
        return QStringLiteral("USB (") + s.connect_usb_serial + u')';
    return QStringLiteral("LAN (%1.%2.%3.%4:%5)").arg(s.ip1).arg(s.ip2).arg(s.ip3).arg(s.ip4).arg(s.port);
}
