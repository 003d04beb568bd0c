#include "OutputFile.h"

#include "ReportError.h"

#include <QDir>
#include <QFileInfo>

namespace opd::reports::OutputFile {

QString cannotWrite(const QString& path, const QString& why) {
    return QStringLiteral("The report cannot be written to %1: %2").arg(QDir::toNativeSeparators(path), why);
}

void checkFolder(const QString& path) {
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.isDir())
        throw ReportError(cannotWrite(path, QStringLiteral("the folder does not exist.")));
    if (!folder.isWritable())
        throw ReportError(
            cannotWrite(path, QStringLiteral("you have no permission to write in that folder.")));
    const QFileInfo file(path);
    if (file.exists() && !file.isWritable())
        throw ReportError(cannotWrite(path, QStringLiteral("the file is read-only.")));
}

} // namespace opd::reports::OutputFile
