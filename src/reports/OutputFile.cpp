/*
 * Holds the checks and messages for writing a report file and builds the name a save dialog
 * proposes, made of the cleaned caption and a date span taken from the date parameters' distinct
 * valid values.
 */
#include "OutputFile.h"

#include "ParameterValues.h"
#include "ReportError.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace opd::reports::OutputFile {

QString cannotWrite(const QString& path, const QString& why) {
    return QStringLiteral("The report cannot be written to %1: %2").arg(QDir::toNativeSeparators(path), why);
}

void checkFolder(const QString& path) {
    // The folder is the file's absolute parent path, so a relative path is checked against the
    // current directory.
    const QFileInfo folder(QFileInfo(path).absolutePath());
    if (!folder.isDir())
        throw ReportError(cannotWrite(path, QStringLiteral("the folder does not exist.")));
    if (!folder.isWritable())
        throw ReportError(
            cannotWrite(path, QStringLiteral("you have no permission to write in that folder.")));
    const QFileInfo file(path);
    // A file that does not exist yet passes; an existing one must be writable.
    if (file.exists() && !file.isWritable())
        throw ReportError(cannotWrite(path, QStringLiteral("the file is read-only.")));
}

QString proposedName(const QString& caption, const ParameterValues& values, const QDate& printed) {
    QString name = caption;
    // Each character a file name cannot hold becomes a dash, and simplified() then collapses runs
    // of blanks and trims the ends.
    for (const QChar c : QStringLiteral("/\\:*?\"<>|"))
        name.replace(c, QLatin1Char('-'));
    name = name.simplified();
    QList<QDate> dates;
    for (const ParameterField& field : values.fields()) {
        if (field.type != ParameterType::Date)
            continue;
        const QDate date = values.value(field.name).toDate();
        if (date.isValid() && !dates.contains(date))
            dates << date;
    }
    // With no valid date parameter, the print day stands in as the one date.
    if (dates.isEmpty())
        dates << printed;
    // After sorting, only the earliest and latest count: one date gives "MMddyyyy", and three
    // distinct dates still give just "earliest-latest".
    std::sort(dates.begin(), dates.end());
    const QString format = QStringLiteral("MMddyyyy");
    QString when = dates.first().toString(format);
    if (dates.size() > 1)
        when += QLatin1Char('-') + dates.last().toString(format);
    // A caption left empty after cleaning gives the dates alone, with no leading blank.
    return name.isEmpty() ? when : name + QLatin1Char(' ') + when;
}

} // namespace opd::reports::OutputFile
