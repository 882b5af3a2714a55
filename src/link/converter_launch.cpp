#include "link/converter_launch.h"

#include "platform/paths.h"

#include <QFileInfo>
#include <QProcess>

namespace converter_launch {

QStringList arguments(const QString &log_path, const QString &output_folder, const QString &template_path)
{
    QString name = QFileInfo(log_path).fileName();
    name.chop(3);
    name += QStringLiteral("xlsx");
    QString out = paths::folderInUse(output_folder);
    if (!out.endsWith(u'/') && !out.endsWith(u'\\'))
        out += u'/';
    // An empty template setting is its default, as an empty folder is the
    // documents folder: the converter cannot fill no template.
    const QString templ = template_path.trimmed().isEmpty()
                              ? paths::findInProgramFolder(QLatin1String(default_template))
                              : template_path;
    return {log_path, out + name, templ};
}

bool start(const QString &program_folder, const QStringList &args)
{
    const QString program = program_folder + u'/' + QString::fromLatin1(program_name);
    return QProcess::startDetached(program, args, program_folder);
}

} // namespace converter_launch
