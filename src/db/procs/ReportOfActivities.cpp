/*
 * Computes the report of activities for a range of days by running five section selects, each
 * wrapped in the same INSERT ... SELECT head and upsert tail, so every section row lands in
 * tbOPDReportOfActivities tagged with the period. sp_AOPD_ReportOfActivities turns the inclusive
 * days into a half-open range of instants. It clears the period's earlier rows and rows older than
 * keptDays, then runs the sections in one transaction. Each statement's parameters are the
 * period's start and end dates for the head, then the instant pair repeated once for each time the
 * section's select uses it.
 */
#include "ReportOfActivities.h"

#include "db/DbError.h"

#include <QDateTime>

namespace opd::db::patient_data {

namespace {

// Every section's statement selects SectionNo, Section, LineNo, Activity, Quantity, Amount and
// takes, in this order, the first instant of the period and the first instant after it.
const char* const insertHead =
    "INSERT INTO patient_data.tbOPDReportOfActivities (PeriodStart, PeriodEnd, SectionNo, Section, LineNo,"
    " Activity, Quantity, Amount) SELECT ?, ?, a.SectionNo, a.Section, a.LineNo, a.Activity, a.Quantity,"
    " a.Amount FROM (";

// Two runs of the same period at once: the later one's rows take the place of the earlier one's.
const char* const insertTail =
    ") a WHERE a.Quantity <> 0 OR a.Amount IS NOT NULL"
    " ON CONFLICT (PeriodStart, PeriodEnd, SectionNo, Activity) DO UPDATE SET Section = excluded.Section,"
    " LineNo = excluded.LineNo, Quantity = excluded.Quantity, Amount = excluded.Amount,"
    " PreparedAt = excluded.PreparedAt";

const char* const visits =
    "SELECT 1 AS SectionNo, 'OUT-PATIENT VISITS' AS Section, n.LineNo, n.Activity, n.Quantity,"
    " CAST(NULL AS NUMERIC) AS Amount FROM ("
    " SELECT 1 AS LineNo, 'Registrations' AS Activity, COUNT(*) AS Quantity"
    "   FROM patient_data.tbOutPatient o WHERE o.AdmDate >= ? AND o.AdmDate < ? AND o.OPDStatus <> 'R'"
    " UNION ALL"
    " SELECT 2, 'New patients (first registration)', COUNT(*)"
    "   FROM patient_data.tbOutPatient o WHERE o.AdmDate >= ? AND o.AdmDate < ? AND o.OPDStatus <> 'R'"
    "    AND NOT EXISTS (SELECT 1 FROM patient_data.tbOutPatient p WHERE p.HospNum = o.HospNum"
    "                     AND p.AdmDate < o.AdmDate AND p.OPDStatus <> 'R')"
    " UNION ALL"
    " SELECT 3, 'Old patients (returning)', COUNT(*)"
    "   FROM patient_data.tbOutPatient o WHERE o.AdmDate >= ? AND o.AdmDate < ? AND o.OPDStatus <> 'R'"
    "    AND EXISTS (SELECT 1 FROM patient_data.tbOutPatient p WHERE p.HospNum = o.HospNum"
    "                 AND p.AdmDate < o.AdmDate AND p.OPDStatus <> 'R')"
    " UNION ALL"
    " SELECT 4, 'Emergency-room visits', COUNT(*)"
    "   FROM patient_data.tbOutPatient o WHERE o.AdmDate >= ? AND o.AdmDate < ? AND o.OPDStatus <> 'R'"
    "    AND TRIM(COALESCE(o.ERNum, '')) <> ''"
    " UNION ALL"
    " SELECT 5, 'Visits discharged', COUNT(*)"
    "   FROM patient_data.tbOutPatient o WHERE o.DcrDate >= ? AND o.DcrDate < ? AND o.OPDStatus <> 'R'"
    " UNION ALL"
    " SELECT 6, 'Registrations revoked', COUNT(*)"
    "   FROM patient_data.tbOutPatient o WHERE o.AdmDate >= ? AND o.AdmDate < ? AND o.OPDStatus = 'R'"
    ") n WHERE 1 = 1";

// Only visits with a non-blank DoctorID1 count; services with no match in tbCoService group under
// "(NO SERVICE)". LineNo ranks the services by count, highest first, with ties ordered by name.
const char* const consultations =
    "SELECT 2 AS SectionNo, 'CONSULTATIONS BY SERVICE' AS Section,"
    " ROW_NUMBER() OVER (ORDER BY COUNT(*) DESC, COALESCE(sv.Service, '(NO SERVICE)')) AS LineNo,"
    " COALESCE(sv.Service, '(NO SERVICE)') AS Activity, COUNT(*) AS Quantity,"
    " CAST(NULL AS NUMERIC) AS Amount"
    " FROM patient_data.tbOutPatient o"
    " LEFT JOIN build_file.tbCoService sv ON sv.ServiceID = o.ServiceID1"
    " WHERE o.AdmDate >= ? AND o.AdmDate < ? AND o.OPDStatus <> 'R' AND TRIM(COALESCE(o.DoctorID1, '')) <> ''"
    " GROUP BY COALESCE(sv.Service, '(NO SERVICE)')";

// Quantity counts the distinct RefNum values of non-credit lines, that is slips; credits ('C') are
// taken off Amount. A slip with a 500 charge and a 50 credit gives Quantity 1 and Amount 450.
const char* const charges =
    "SELECT 3 AS SectionNo, 'CHARGES POSTED BY DEPARTMENT (SLIPS, NET AMOUNT)' AS Section,"
    " ROW_NUMBER() OVER (ORDER BY COALESCE(r.ItemName, b.RevenueID)) AS LineNo,"
    " COALESCE(r.ItemName, b.RevenueID) AS Activity,"
    " COUNT(DISTINCT CASE WHEN b.DRCR <> 'C' THEN b.RefNum END) AS Quantity,"
    " SUM(CASE WHEN b.DRCR = 'C' THEN -b.Amount ELSE b.Amount END) AS Amount"
    " FROM billing.tbBillOPDailyOut b"
    " LEFT JOIN build_file.tbCoRevenueCode r ON r.RevenueID = b.RevenueID"
    " WHERE b.TransDate >= ? AND b.TransDate < ?"
    " GROUP BY COALESCE(r.ItemName, b.RevenueID)";

// Requests of out-patient visits for examinations: the pharmacy's and central supply's lines are
// medicines and supplies.
const char* const requested =
    "SELECT 4 AS SectionNo, 'EXAMINATIONS REQUESTED' AS Section,"
    " ROW_NUMBER() OVER (ORDER BY COALESCE(r.ItemName, n.RevenueID)) AS LineNo,"
    " COALESCE(r.ItemName, n.RevenueID) AS Activity, COUNT(*) AS Quantity,"
    " CAST(NULL AS NUMERIC) AS Amount"
    " FROM station.tbNurseCommunicationFile n"
    " JOIN patient_data.tbOutPatient o ON o.IDNum = n.IDNum"
    " LEFT JOIN build_file.tbCoRevenueCode r ON r.RevenueID = n.RevenueID"
    " WHERE n.TransDate >= ? AND n.TransDate < ? AND COALESCE(n.RecordStatus, '') <> 'R'"
    "   AND n.RevenueID NOT IN ('PH', 'CS')"
    " GROUP BY COALESCE(r.ItemName, n.RevenueID)";

// Differs from requested in its date column, ProcessDate, and its status test: only rows whose
// status is set and is not 'R' count.
const char* const done =
    "SELECT 5 AS SectionNo, 'EXAMINATIONS DONE' AS Section,"
    " ROW_NUMBER() OVER (ORDER BY COALESCE(r.ItemName, n.RevenueID)) AS LineNo,"
    " COALESCE(r.ItemName, n.RevenueID) AS Activity, COUNT(*) AS Quantity,"
    " CAST(NULL AS NUMERIC) AS Amount"
    " FROM station.tbNurseCommunicationFile n"
    " JOIN patient_data.tbOutPatient o ON o.IDNum = n.IDNum"
    " LEFT JOIN build_file.tbCoRevenueCode r ON r.RevenueID = n.RevenueID"
    " WHERE n.ProcessDate >= ? AND n.ProcessDate < ? AND COALESCE(n.RecordStatus, '') NOT IN ('', 'R')"
    "   AND n.RevenueID NOT IN ('PH', 'CS')"
    " GROUP BY COALESCE(r.ItemName, n.RevenueID)";

// Rows whose PreparedAt is older than this many days are deleted, whatever their period.
constexpr int keptDays = 7;

} // namespace

int sp_AOPD_ReportOfActivities(Connection& c, const QDate& start, const QDate& end) {
    // An end equal to the start is allowed and gives a one-day report.
    if (!start.isValid() || !end.isValid() || end < start)
        throw DbError(QStringLiteral("The report of activities needs a period whose end is not before its "
                                     "start."));
    const QDateTime from(start, QTime(0, 0));
    // The end day is included by stopping at midnight of the next day. For a one-day period, from
    // is that day's 00:00 and until is the next day's 00:00, and each select's ">= from AND <
    // until" covers the whole day.
    const QDateTime until(end.addDays(1), QTime(0, 0));
    struct Step {
        const char* select;
        int periods; // how many times the select takes the period's two instants
    };
    // Each periods count must equal the number of placeholder pairs in its select; a mismatch
    // leaves placeholders unbound or supplies too many values.
    const Step steps[] = {{visits, 6}, {consultations, 1}, {charges, 1}, {requested, 1}, {done, 1}};

    // commit is reached only after every delete and insert has succeeded; an exception leaves the
    // guard uncommitted.
    TransactionGuard transaction(c);
    // The period's own rows are cleared first so that lines which have dropped to zero since an
    // earlier run, and are filtered out now, do not linger; the upsert alone would replace only
    // lines that still appear.
    c.execute(QStringLiteral("DELETE FROM patient_data.tbOPDReportOfActivities WHERE PeriodStart = ? AND "
                             "PeriodEnd = ?"),
              {start, end});
    // Other periods' rows are kept a week for reports still open, then let go.
    c.execute(QStringLiteral("DELETE FROM patient_data.tbOPDReportOfActivities WHERE PreparedAt < ") +
              c.dialect().addDays(c.dialect().now(), QStringLiteral("-%1").arg(keptDays)));
    int rows = 0;
    for (const Step& step : steps) {
        // start and end bind to the head's PeriodStart and PeriodEnd; the instants of the select
        // follow them.
        QVariantList values{start, end};
        for (int i = 0; i < step.periods; ++i)
            values << from << until;
        // execute's result is taken as the number of rows written, and the sum over the five
        // sections is returned.
        rows += c.execute(QLatin1String(insertHead) + QLatin1String(step.select) + QLatin1String(insertTail),
                          values);
    }
    transaction.commit();
    return rows;
}

} // namespace opd::db::patient_data
