/*
 * Turns recent company-account visits into sea-farer examination rows and occupational programme
 * rows. The visits are read once, the newest of them put back into date order, and one seeded draw
 * per visit decides its kind. Examinee and programme rows collect in two batch inserts that are
 * flushed at the end. Only examinees are counted in the return value.
 */
#include "ExamineeDemo.h"

#include "DemoBasics.h"
#include "cli/BatchInsert.h"

#include <vector>

namespace opd::cli::demo {

namespace {

constexpr quint64 examineeStream = 123;
// Caps the visits read, so the work stays bounded however large the demo is.
constexpr int mostCompanyVisits = 40000;

const std::vector<QString>& positions() {
    static const std::vector<QString> list = {QStringLiteral("ABLE SEAMAN"), QStringLiteral("OILER"),
                                              QStringLiteral("MESSMAN"),     QStringLiteral("CHIEF COOK"),
                                              QStringLiteral("THIRD MATE"),  QStringLiteral("ELECTRICIAN"),
                                              QStringLiteral("BOSUN"),       QStringLiteral("WIPER"),
                                              QStringLiteral("STEWARD"),     QStringLiteral("FITTER")};
    return list;
}

const std::vector<QString>& purposes() {
    static const std::vector<QString> list = {QStringLiteral("ANNUAL CHECK-UP"),
                                              QStringLiteral("CONSULTATION"),
                                              QStringLiteral("RETURN TO WORK"), QStringLiteral("FOLLOW-UP")};
    return list;
}

const std::vector<QString>& departments() {
    static const std::vector<QString> list = {QStringLiteral("ENGINE"), QStringLiteral("DECK"),
                                              QStringLiteral("GALLEY"), QStringLiteral("OFFICE"),
                                              QStringLiteral("WAREHOUSE")};
    return list;
}

} // namespace

qint64 writeExamineeDemo(db::Connection& c, quint64 seed) {
    // An examinee table that already has rows is left alone and zero is returned; the programme
    // table is not checked here.
    if (!c.query(QStringLiteral("SELECT 1 FROM patient_data.tbPEMEExaminee LIMIT 1")).isEmpty())
        return 0;
    // The most recent visits with a company account (not an HMO), oldest first so that P.E. numbers
    // follow the days.
    const db::ResultSet visits = c.query(
        QStringLiteral("SELECT v.IDNum, v.AdmDate, v.AccountNum FROM ("
                       "SELECT o.IDNum, o.AdmDate, o.AccountNum FROM patient_data.tbOutPatient o "
                       "JOIN build_file.tbCoCompany co ON co.AccountNum = o.AccountNum AND co.IsHMO = 0 "
                       "WHERE o.OPDStatus <> 'R' ORDER BY o.AdmDate DESC LIMIT ?) v "
                       "ORDER BY v.AdmDate, v.IDNum"),
        {mostCompanyVisits});
    // Without company visits there is nothing to write.
    if (visits.isEmpty())
        return 0;
    Random random(seed, examineeStream);
    BatchInsert examinees(c, QStringLiteral("patient_data.tbPEMEExaminee"),
                          {QStringLiteral("IDNum"), QStringLiteral("PENum"), QStringLiteral("ExamKind"),
                           QStringLiteral("AccountNum"), QStringLiteral("Position"), QStringLiteral("Result"),
                           QStringLiteral("ReleasedDate"), QStringLiteral("ReleasedBy"),
                           QStringLiteral("UserID"), QStringLiteral("TransDate")});
    BatchInsert programme(c, QStringLiteral("patient_data.tbOMPPatient"),
                          {QStringLiteral("IDNum"), QStringLiteral("AccountNum"),
                           QStringLiteral("EmployeeNo"), QStringLiteral("Department"),
                           QStringLiteral("Purpose"), QStringLiteral("UserID"), QStringLiteral("TransDate")});
    // The newest admission date: it sits in the last row because the rows come oldest first. A
    // release after it lies in the demo's future.
    const QDateTime last = visits.row(visits.size() - 1).dateTime(QStringLiteral("AdmDate"));
    int number = 0;
    for (const auto visit : visits) {
        const QDateTime at = visit.dateTime(QStringLiteral("AdmDate"));
        // One draw out of a hundred splits the visits: below 5 (one in twenty) means an
        // examination, 5 to 8 (one in twenty-five) a programme visit, and the rest get neither.
        const int draw = random.below(100);
        if (draw < 5) {
            // Results come out three to seven days later; the last week's may still be pending.
            const QDateTime released = at.addDays(random.between(3, 7));
            // Example: an examination on the 10th released on the 15th, while the last visit is on
            // the 13th, stays pending (P) with no release date and no releaser. Released ones are
            // unfit (U) 8% of the time and fit (F) otherwise.
            const bool out = released <= last;
            const QString result = !out                  ? QStringLiteral("P")
                                   : random.chance(0.08) ? QStringLiteral("U")
                                                         : QStringLiteral("F");
            // P.E. numbers run in visit order, zero-padded to six digits, so the seventh examinee
            // gets PE-000007. About 15% are post-employment and the rest pre-employment.
            examinees.add({visit.value(QStringLiteral("IDNum")),
                           QStringLiteral("PE-%1").arg(++number, 6, 10, QLatin1Char('0')),
                           random.chance(0.15) ? QStringLiteral("POST") : QStringLiteral("PRE"),
                           visit.value(QStringLiteral("AccountNum")), random.pick(positions()), result,
                           out ? QVariant(released) : QVariant(),
                           out ? QVariant(QStringLiteral("CLERK")) : QVariant(), QStringLiteral("CLERK"),
                           at});
        } else if (draw < 9) {
            programme.add({visit.value(QStringLiteral("IDNum")), visit.value(QStringLiteral("AccountNum")),
                           QStringLiteral("EMP-%1").arg(random.between(1000, 99999)),
                           random.pick(departments()), random.pick(purposes()), QStringLiteral("CLERK"), at});
        }
    }
    examinees.flush();
    programme.flush();
    // Programme rows are written but are not part of this count.
    return examinees.rows();
}

} // namespace opd::cli::demo
