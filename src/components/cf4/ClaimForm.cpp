/*
 * Maps a visit's claim-form record to its tbCF4Entry row, keyed by IDNum. load reads that row,
 * falling back to the outpatient registration's chief complaint. save updates or inserts the row
 * in one transaction. missing lists the required parts still blank, and both the dialog and the
 * module's check go through these.
 */
#include "ClaimForm.h"

#include "db/Connection.h"

namespace opd::components {

const QStringList ClaimFormRecord::outcomes = {QStringLiteral("IMPROVED"), QStringLiteral("RECOVERED"),
                                               QStringLiteral("HAMA"), QStringLiteral("TRANSFERRED"),
                                               QStringLiteral("EXPIRED")};

// Text of only spaces counts as blank. For example, a record with just a chief complaint and an
// outcome gives "History of Present Illness, Physical Examination". Past history and course in the
// ward are never required.
QStringList ClaimFormRecord::missing() const {
    QStringList blank;
    const std::pair<const QString*, const char*> required[] = {
        {&chiefComplaint, "Chief Complaint"},
        {&presentIllness, "History of Present Illness"},
        {&physicalExamination, "Physical Examination"},
        {&outcome, "Outcome"}};
    for (const auto& [text, caption] : required)
        if (text->trimmed().isEmpty())
            blank << QString::fromLatin1(caption);
    return blank;
}

ClaimFormRecord ClaimForms::load(const QString& idNum) {
    ClaimFormRecord r;
    // Trimmed once here, so that save's WHERE and insert use the same key through r.idNum.
    r.idNum = idNum.trimmed();
    // COALESCE turns NULL columns into empty text, so missing() treats them as blank.
    const auto rows = connection_.query(
        QStringLiteral(
            "SELECT COALESCE(ChiefComplaint, '') AS ChiefComplaint, COALESCE(PresentIllness, '') AS "
            "PresentIllness, COALESCE(PastHistory, '') AS PastHistory, COALESCE(PhysicalExamination, '') AS "
            "PhysicalExamination, COALESCE(CourseInWard, '') AS CourseInWard, COALESCE(Outcome, '') AS "
            "Outcome"
            " FROM patient_data.tbCF4Entry WHERE IDNum = ?"),
        {r.idNum});
    // No claim-form row yet: only the chief complaint is prefilled, from the registration. An
    // unknown visit gives a record holding just idNum.
    if (rows.isEmpty()) {
        const auto visit = connection_.query(
            QStringLiteral(
                "SELECT COALESCE(ChiefComplaint, '') AS ChiefComplaint FROM patient_data.tbOutPatient"
                " WHERE IDNum = ?"),
            {r.idNum});
        if (!visit.isEmpty())
            r.chiefComplaint = visit.first().text(QStringLiteral("ChiefComplaint"));
        return r;
    }
    const auto row = rows.first();
    r.chiefComplaint = row.text(QStringLiteral("ChiefComplaint"));
    r.presentIllness = row.text(QStringLiteral("PresentIllness"));
    r.pastHistory = row.text(QStringLiteral("PastHistory"));
    r.physicalExamination = row.text(QStringLiteral("PhysicalExamination"));
    r.courseInWard = row.text(QStringLiteral("CourseInWard"));
    r.outcome = row.text(QStringLiteral("Outcome"));
    return r;
}

void ClaimForms::save(const ClaimFormRecord& r, const QString& stationId, const QString& employeeCode) {
    // The values are in the order both statements need: the nine set values, then IDNum last, for
    // the update's WHERE and the insert's last column.
    const QVariantList values{r.chiefComplaint,        r.presentIllness, r.pastHistory, r.physicalExamination,
                              r.courseInWard,          r.outcome,        stationId,     employeeCode,
                              connection_.serverNow(), r.idNum};
    // The update and the possible insert run under one guard, which is committed only after both
    // statements have returned.
    db::TransactionGuard transaction(connection_);
    // Zero rows updated means the visit has no row yet, so the same values are inserted. Later
    // saves of that visit then update.
    if (connection_.execute(
            QStringLiteral("UPDATE patient_data.tbCF4Entry SET ChiefComplaint = ?, PresentIllness = ?,"
                           " PastHistory = ?, PhysicalExamination = ?, CourseInWard = ?, Outcome = ?,"
                           " StationID = ?, UserID = ?, TransDate = ? WHERE IDNum = ?"),
            values) == 0)
        connection_.execute(
            QStringLiteral("INSERT INTO patient_data.tbCF4Entry (ChiefComplaint, PresentIllness,"
                           " PastHistory, PhysicalExamination, CourseInWard, Outcome, StationID, UserID,"
                           " TransDate, IDNum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            values);
    transaction.commit();
}

} // namespace opd::components
