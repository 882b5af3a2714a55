#include "common/whole_file.h"

#include "common/make_folder.h"

#include <QSaveFile>

bool writeWholeFile(const QString &path, const QByteArray &data, QString *error)
{
    if (!makeFolderFor(path, error))
        return false;
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly) && f.write(data) == data.size() && f.commit())
        return true;
    if (error)
        *error = f.errorString();
    return false;
}
