/*
 * Writes demo cash assessments into billing.tbCashAssessment. examinations() gathers up to 40
 * priced items from each of the laboratory, X-ray and ultrasound tables. writeAssessmentDemo sizes
 * the run from the visit count, takes the newest open visits and the newest discharged ones, and
 * gives each visit one assessment number with one to four lines that all share one payment state.
 * Rows are held in a BatchInsert that is flushed before the assessment counter is set to the last
 * number used.
 */
#include "AssessmentDemo.h"

#include "DemoBasics.h"
#include "cli/BatchInsert.h"

#include <vector>

namespace opd::cli::demo {

namespace {

constexpr quint64 assessmentStream = 119;
// Upper bound on assessments: 12,000 visits give 240, but a million visits would give 20,000 and
// are held at 5000.
constexpr int mostAssessments = 5000;

struct Exam {
    QString revenueId;
    QString itemId;
    QString name;
    double price = 0;
};

// The laboratory, X-ray and ultrasound items are appended in that order, each sorted by item id,
// so a pick by position depends only on the random draw. Items with RateA of zero or less are
// skipped, and the list is empty when no table has a priced row.
std::vector<Exam> examinations(db::Connection& c) {
    std::vector<Exam> all;
    for (const auto& [revenue, table, id, name] :
         {std::tuple{"LB", "tbCoLabExam", "LabExamID", "LabExam"},
          std::tuple{"XR", "tbCoXrayExam", "XRayExamID", "XrayExam"},
          std::tuple{"US", "tbCoUltraExam", "UltraExamID", "UltraExam"}})
        for (const auto row :
             c.query(QStringLiteral("SELECT %1 AS ItemID, %2 AS Name, RateA FROM build_file.%3 "
                                    "WHERE RateA > 0 ORDER BY %1 LIMIT 40")
                         .arg(QLatin1String(id), QLatin1String(name), QLatin1String(table))))
            all.push_back({QString::fromLatin1(revenue), row.text(QStringLiteral("ItemID")),
                           row.text(QStringLiteral("Name")), row.number(QStringLiteral("RateA"))});
    return all;
}

} // namespace

qint64 writeAssessmentDemo(db::Connection& c, quint64 seed) {
    const std::vector<Exam> exams = examinations(c);
    // With no priced exams random.pick would have nothing to choose from, so nothing is written
    // and the counter is left alone.
    if (exams.empty())
        return 0;
    const qint64 visitCount =
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbOutPatient")).toLongLong();
    // Fewer than 50 visits gives zero. Each half then asks for wanted - wanted / 2 visits, so a
    // wanted of 7 makes each query ask for 4.
    const int wanted = static_cast<int>(std::min<qint64>(visitCount / 50, mostAssessments));
    if (wanted == 0)
        return 0;
    Random random(seed, assessmentStream);
    BatchInsert lines(
        c, QStringLiteral("billing.tbCashAssessment"),
        {QStringLiteral("AssessNum"),    QStringLiteral("IDNum"),        QStringLiteral("HospNum"),
         QStringLiteral("DepartmentID"), QStringLiteral("RevenueID"),    QStringLiteral("ItemID"),
         QStringLiteral("Description"),  QStringLiteral("Quantity"),     QStringLiteral("Amount"),
         QStringLiteral("Price"),        QStringLiteral("RecordStatus"), QStringLiteral("UserID"),
         QStringLiteral("TransDate"),    QStringLiteral("PatientName"),  QStringLiteral("DoctorID"),
         QStringLiteral("StatFlag"),     QStringLiteral("PaymentRef"),   QStringLiteral("PaidDate"),
         QStringLiteral("RevokedBy"),    QStringLiteral("RevokedDate")});
    // Running count of assessments: it numbers each one, and it is both stored as the counter and
    // returned.
    qint64 number = 0;
    const QVariant none;
    const auto assess = [&](const db::ResultSet::Row& visit) {
        // There is one number per visit, shared by all of its lines, so the third visit assessed
        // gets OP3.
        const QString assessNum = QStringLiteral("OP%1").arg(++number);
        const QVariant at = visit.value(QStringLiteral("AdmDate"));
        // < 50 paid, < 65 revoked, else pending; a discharged visit has nothing pending (a discharge
        // waits until its pending assessments are settled).
        const bool discharged = !visit.isNull(QStringLiteral("DcrDate"));
        // The draw picks the state for the whole assessment. Drawing below 65 for a discharged
        // visit keeps it out of the pending range; an open visit drawing 70 stays pending, with an
        // empty status and no payment or revocation fields.
        const int state = random.below(discharged ? 65 : 100);
        const QString status = state < 50   ? QStringLiteral("P")
                               : state < 65 ? QStringLiteral("R")
                                            : QString();
        // Only a paid assessment carries a receipt reference, so assessment 7 gets OR-100007.
        const QVariant reference = state < 50 ? QVariant(QStringLiteral("OR-%1").arg(100000 + number)) : none;
        const int count = random.between(1, 4);
        for (int i = 0; i < count; ++i) {
            const Exam& exam = random.pick(exams);
            // One line in ten is for two units, and Amount is price times quantity.
            const int quantity = random.chance(0.1) ? 2 : 1;
            lines.add({assessNum,
                       visit.value(QStringLiteral("IDNum")),
                       visit.value(QStringLiteral("HospNum")),
                       QStringLiteral("OP"),
                       exam.revenueId,
                       exam.itemId,
                       exam.name,
                       quantity,
                       exam.price * quantity,
                       exam.price,
                       status,
                       QStringLiteral("ADMIN"),
                       at,
                       visit.value(QStringLiteral("PatientName")).toString().left(60),
                       QStringLiteral("0"),
                       QStringLiteral("N"),
                       reference,
                       state < 50 ? at : none,
                       state >= 50 && state < 65 ? QVariant(QStringLiteral("ADMIN")) : none,
                       state >= 50 && state < 65 ? at : none});
        }
    };
    // Half of them on visits still open, half on recent discharged ones.
    for (const char* discharged : {"IS NULL", "IS NOT NULL"})
        for (const auto visit :
             c.query(QStringLiteral(
                         "SELECT o.IDNum, o.HospNum, o.AdmDate, o.DcrDate, TRIM(m.LastName) || ', ' || "
                         "TRIM(COALESCE(m.FirstName, '')) AS PatientName FROM patient_data.tbOutPatient o "
                         "JOIN patient_data.tbMaster m ON m.HospNum = o.HospNum WHERE o.DcrDate %1 "
                         "ORDER BY o.AdmDate DESC LIMIT ?")
                         .arg(QLatin1String(discharged)),
                     {wanted - wanted / 2}))
            assess(visit);
    // Writes any rows still held in the batch before the counter is updated.
    lines.flush();
    // Sets counter 1 to the last number handed out, for example 240 after OP1 through OP240.
    c.execute(QStringLiteral("UPDATE billing.tbAssessmentNum SET AssessmentNum = ? WHERE CounterID = 1"),
              {number});
    // Counts assessments, not lines. When a query finds fewer visits than it asked for, this is
    // below the planned total.
    return number;
}

} // namespace opd::cli::demo
