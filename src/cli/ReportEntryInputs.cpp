/*
 * Turns command-line options into the ReportInputs that a Reports-menu dialog would have filled,
 * choosing the fields by the catalogue entry's dialog kind. Days and months accept two formats
 * each. A missing required value throws ReportError naming the report's menu and the option. Index
 * dialogs look up the code and its description in the ICD, doctor or service tables.
 * reportEntryOptions lists the names runReportCommand accepts for menu reports.
 */
#include "ReportEntryInputs.h"

#include "db/Connection.h"
#include "db/procs/BuildFileIcd.h"
#include "reports/ReportDates.h"
#include "reports/ReportError.h"

namespace opd::cli {

using reports::ReportDialog;
using reports::ReportError;

namespace {

// A present but blank option counts as missing. ISO format is tried before US format, so
// "2026-03-05" and "03/05/2026" both give 5 March 2026.
QDate day(const CommandLine& line, const QString& option, const QString& report) {
    if (!line.has(option) || line.value(option).trimmed().isEmpty())
        throw ReportError(QStringLiteral("The report %1 needs --%2 DAY (yyyy-MM-dd).").arg(report, option));
    const QString text = line.value(option).trimmed();
    for (const char* format : {"yyyy-MM-dd", "MM/dd/yyyy"})
        if (const QDate d = QDate::fromString(text, QLatin1String(format)); d.isValid())
            return d;
    throw ReportError(QStringLiteral("--%1 \"%2\" is not a day; write it as yyyy-MM-dd.").arg(option, text));
}

// A month parses to its first day, so "2026-02" gives 2026-02-01. A present but empty --month
// fails parsing and gets the "is not a month" message.
QDate month(const CommandLine& line, const QString& report) {
    if (!line.has(QStringLiteral("month")))
        throw ReportError(QStringLiteral("The report %1 needs --month MONTH (yyyy-MM).").arg(report));
    const QString text = line.value(QStringLiteral("month")).trimmed();
    for (const char* format : {"yyyy-MM", "MM/yyyy"})
        if (const QDate d = QDate::fromString(text, QLatin1String(format)); d.isValid())
            return d;
    throw ReportError(QStringLiteral("--month \"%1\" is not a month; write it as yyyy-MM.").arg(text));
}

// A blank value counts as missing. The what word fills the message, as in "needs --service
// SERVICE-ID".
QString required(const CommandLine& line, const QString& option, const QString& what, const QString& report) {
    const QString value = line.value(option).trimmed();
    if (value.isEmpty())
        throw ReportError(QStringLiteral("The report %1 needs --%2 %3.").arg(report, option, what));
    return value;
}

// The code and the description box of an index dialog, as its lookup would fill them.
void describeIndexCode(const reports::CatalogueEntry& entry, const QString& code, db::Connection& c,
                       reports::ReportInputs& inputs) {
    // A Disease entry looks up ICD codes and a Physician entry looks up doctors. Any other report
    // type looks up services.
    const QString type = entry.reportType;
    if (type == QLatin1String("Disease")) {
        const auto found = db::build_file::sp_ICD_LoadICDCode(c, code, QStringLiteral("Diagnosis"));
        if (!found)
            throw ReportError(QStringLiteral("There is no ICD-10 code %1.").arg(code));
        // The stored code is reformatted with dottedIcdCode, and the description becomes
        // "code-description".
        inputs.code = db::build_file::dottedIcdCode(found->code);
        inputs.description = inputs.code + QLatin1Char('-') + found->description.trimmed();
        return;
    }
    const bool doctor = type == QLatin1String("Physician");
    const db::ResultSet rows =
        doctor ? c.query(QStringLiteral("SELECT DoctorID AS Code, TRIM(LastName) || ', ' || "
                                        "TRIM(COALESCE(FirstName, '')) AS Name FROM build_file.tbCoDoctor "
                                        "WHERE DoctorID = ?"),
                         {code})
               : c.query(QStringLiteral(
                             "SELECT ServiceID AS Code, TRIM(Service) AS Name FROM build_file.tbCoService "
                             "WHERE ServiceID = ?"),
                         {code});
    if (rows.isEmpty())
        throw ReportError(QStringLiteral("There is no %1 %2.")
                              .arg(doctor ? QStringLiteral("doctor") : QStringLiteral("service"), code));
    // A doctor's description is the "Last, First" name alone. A service's description is
    // "code-name".
    inputs.code = rows.first().text(QStringLiteral("Code")).trimmed();
    const QString name = rows.first().text(QStringLiteral("Name"));
    inputs.description = doctor ? name : inputs.code + QLatin1Char('-') + name;
}

} // namespace

QStringList reportEntryOptions() {
    return {QStringLiteral("date"),  QStringLiteral("start"),   QStringLiteral("end"),
            QStringLiteral("month"), QStringLiteral("revenue"), QStringLiteral("service"),
            QStringLiteral("code")};
}

reports::ReportInputs reportEntryInputs(const reports::CatalogueEntry& entry, const CommandLine& line,
                                        db::Connection& connection) {
    const QString report = entry.menu;
    reports::ReportInputs inputs;
    // Only the date fields belonging to the dialog kind are filled, and None leaves every field
    // empty.
    switch (entry.dialog) {
    case ReportDialog::Date:
        inputs.date = day(line, QStringLiteral("date"), report);
        break;
    case ReportDialog::Month: {
        // monthOf supplies the first and last days of the parsed month.
        const reports::ReportDates::Month m = reports::ReportDates::monthOf(month(line, report));
        inputs.first = m.first;
        inputs.last = m.last;
        break;
    }
    case ReportDialog::Period:
    case ReportDialog::WithRevenue:
    case ReportDialog::Census:
    case ReportDialog::Index:
        inputs.start = day(line, QStringLiteral("start"), report);
        inputs.end = day(line, QStringLiteral("end"), report);
        // A one-day period, where end equals start, is allowed.
        if (inputs.end < inputs.start)
            throw ReportError(QStringLiteral("The period %1 to %2 ends before it starts.")
                                  .arg(inputs.start.toString(Qt::ISODate), inputs.end.toString(Qt::ISODate)));
        break;
    case ReportDialog::None:
        break;
    }
    // WithRevenue defaults the revenue to "*" when --revenue is absent.
    if (entry.dialog == ReportDialog::WithRevenue)
        inputs.revenueId = line.value(QStringLiteral("revenue"), QStringLiteral("*")).trimmed();
    if (entry.dialog == ReportDialog::Census)
        inputs.service = required(line, QStringLiteral("service"), QStringLiteral("SERVICE-ID"), report);
    // The code is looked up only after the dates pass, so date errors are reported first.
    if (entry.dialog == ReportDialog::Index)
        describeIndexCode(entry, required(line, QStringLiteral("code"), QStringLiteral("CODE"), report),
                          connection, inputs);
    return inputs;
}

} // namespace opd::cli
