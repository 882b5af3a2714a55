#include "converter/converter_settings.h"

#include "common/make_folder.h"
#include "platform/ini_file.h"
#include "platform/paths.h"

#include <QFileInfo>

namespace logconv {

QString settingsFileName()
{
    const QString base = paths::programBaseName();
    const QString folder = paths::userAppDataFolder() + u'/' + base;
    makeFolder(folder); // read only: a folder that can't be made means no file
    return folder + u'/' + base + QStringLiteral(".ini");
}

ConverterSettings Restore_ini_values()
{
    IniFile ini(settingsFileName());
    ConverterSettings s;
    const QString documents = paths::documentsFolder();
    // A folder stored empty or blank is its default, not the working folder.
    s.infile_path =
        paths::folderInUse(ini.readString(QStringLiteral("infile"), QStringLiteral("path"), documents));
    s.outfile_path =
        paths::folderInUse(ini.readString(QStringLiteral("outfile"), QStringLiteral("path"), documents));
    s.template_ = ini.readString(QStringLiteral("template"), QStringLiteral("file"),
                                 paths::findInProgramFolder(QStringLiteral("Convert_Templates/Export.xlsx")));
    return s;
}

QString proposedOutputName(const QString &input)
{
    const qsizetype dot = input.lastIndexOf(u'.');
    const qsizetype slash = input.lastIndexOf(u'/');
    return dot > slash + 1 ? input.left(dot) : input;
}

} // namespace logconv
