/*
 * Turns a catalogue entry and a dialog's inputs into a prepared report in the shared
 * ReportSession. parameters() maps words to values in order. prepare() runs the entry's server
 * procedure, if it has one, then has the session read the template, sets the printed title and
 * assigns the sub-report values. show() opens the viewer on whatever report prepare() left
 * current.
 */
#include "ReportLauncher.h"

#include "ReportDates.h"
#include "ReportError.h"
#include "ReportPreparations.h"
#include "ReportSession.h"
#include "app/AppContext.h"

namespace opd::reports {

// Produces one value per word, in word order, because the template takes them by position. Without
// a signed-in user, user and usercode give empty texts; service keeps two characters ("01 -
// Consult" gives "01"). Any unlisted word throws a ReportError.
QVariantList ReportLauncher::parameters(const QStringList& words, const ReportInputs& inputs) const {
    const components::CurrentUser* user = context_.currentUser.get();
    QVariantList values;
    for (const QString& word : words) {
        // A word wrapped in single quotes becomes the text between them, so '2' passes "2". The
        // size check keeps a lone quote out of this branch, so it reaches the unknown-word error.
        if (word.size() >= 2 && word.startsWith(QLatin1Char('\'')) && word.endsWith(QLatin1Char('\'')))
            values << word.mid(1, word.size() - 2);
        else if (word == QLatin1String("date"))
            values << ReportDates::text(inputs.date);
        else if (word == QLatin1String("start"))
            values << ReportDates::text(inputs.start);
        else if (word == QLatin1String("end"))
            values << ReportDates::text(inputs.end);
        else if (word == QLatin1String("first"))
            values << ReportDates::text(inputs.first);
        else if (word == QLatin1String("last"))
            values << ReportDates::text(inputs.last);
        else if (word == QLatin1String("name"))
            values << context_.globals.HospitalName;
        else if (word == QLatin1String("address"))
            values << context_.globals.HospitalAddress;
        else if (word == QLatin1String("user"))
            values << (user ? user->EmployeeName : QString());
        else if (word == QLatin1String("usercode"))
            values << (user ? user->EmployeeCode : QString());
        else if (word == QLatin1String("revenue"))
            values << inputs.revenueId;
        else if (word == QLatin1String("service"))
            values << inputs.service.left(2);
        else if (word == QLatin1String("code"))
            values << inputs.code.trimmed();
        else if (word == QLatin1String("description"))
            values << inputs.description;
        else
            throw ReportError(
                QStringLiteral("Unknown parameter word \"%1\" in the report catalogue.").arg(word));
    }
    return values;
}

void ReportLauncher::prepare(const CatalogueEntry& entry, const ReportInputs& inputs) {
    // The procedure runs before the report is prepared, so the rows it fills on the server exist
    // when the data sets are read.
    if (!entry.preparation.isEmpty()) {
        db::Connection* connection = context_.connection();
        if (!connection)
            throw ReportError(QStringLiteral("There is no database connection for the report."));
        ReportPreparations::run(entry.preparation, *connection, inputs.start, inputs.end);
    }
    session_.PrepareReport(session_.templatePath(entry.templateName), parameters(entry.parameters, inputs),
                           {}, entry.caption);
    // The report is printed under its menu entry's title, whichever entry shares its template.
    if (!entry.title.isEmpty())
        session_.CurrentReport()->setInformation(QStringLiteral("ReportTitle"), entry.title.toUpper());
    // Sub-report values come after PrepareReport because PrepareSubreport needs the session's
    // current report.
    for (const SubreportRequest& sub : entry.subreports)
        session_.PrepareSubreport(sub.name, parameters(sub.parameters, inputs));
}

void ReportLauncher::show(const CatalogueEntry& entry) {
    // Shows the report without the group tree and without direct printing.
    session_.ShowReport(false, entry.caption, false);
}

} // namespace opd::reports
