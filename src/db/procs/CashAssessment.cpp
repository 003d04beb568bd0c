/*
 * Writes and reads the out-patient cash assessments kept in billing.tbCashAssessment. Assessment
 * and credit memo numbers come from the row CounterID 1 of billing.tbAssessmentNum, each raised
 * and read back by one UPDATE ... RETURNING. spPatient_data_AssessmentNew then writes that number
 * on each line of the assessment. spOPD_AssessmentStatus folds those lines back into one row per
 * AssessNum. sp_AOPD_Get_CreditMemo_Details lists one assessment's lines together with any credit
 * memo advice written for each.
 */
#include "CashAssessment.h"

#include "OutCharge.h"
#include "PatientDataCharges.h"
#include "db/DbError.h"

namespace opd::db::cash_assessment {

QString NextAssessmentNumber(Connection& c, bool taxRegistered) {
    if (taxRegistered)
        return patient_data::NextChargeSlipNumber(c, true);
    // Raising the counter and reading it back in a single statement means no separate SELECT runs
    // between the two.
    const ResultSet rows =
        c.query(QStringLiteral("UPDATE billing.tbAssessmentNum SET AssessmentNum = "
                               "AssessmentNum + 1 WHERE CounterID = 1 RETURNING AssessmentNum"));
    // When CounterID 1 is absent, the UPDATE changes nothing and returns no row, so this throws
    // rather than hand out a number.
    if (rows.isEmpty())
        throw DbError(QStringLiteral("The assessment counter is missing (tbAssessmentNum has no row)."));
    // A stored counter of 41 becomes 42, and the number is "OP" followed by the text of that
    // value.
    return QStringLiteral("OP") + rows.first().text(QStringLiteral("AssessmentNum"));
}

// This shares the counter row with the assessments but raises CMAdvisenum, so the two series
// advance independently.
QString NextCreditMemoNumber(Connection& c) {
    const ResultSet rows =
        c.query(QStringLiteral("UPDATE billing.tbAssessmentNum SET CMAdvisenum = CMAdvisenum + 1 WHERE "
                               "CounterID = 1 RETURNING CMAdvisenum"));
    if (rows.isEmpty())
        throw DbError(QStringLiteral("The credit memo counter is missing (tbAssessmentNum has no row)."));
    return QStringLiteral("OP") + rows.first().text(QStringLiteral("CMAdvisenum"));
}

// Each call writes one line. RecordStatus starts as '', which spOPD_AssessmentStatus reports as
// PENDING until a line is marked 'P' or 'R'. Text fields are trimmed, while assessNum, userId and
// transDate are stored as given. stat becomes 'Y' or 'N'.
void spPatient_data_AssessmentNew(Connection& c, const AssessmentRow& r) {
    c.execute(
        QStringLiteral("INSERT INTO billing.tbCashAssessment (AssessNum, IDNum, HospNum, DepartmentID, "
                       "RevenueID, ItemID, Description, Quantity, Amount, RecordStatus, UserID, TransDate, "
                       "PatientName, Price, DoctorID, DoctorName, SpecimenID, PackageID, DiscountType, "
                       "DiscountAmount, StatFlag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?)"),
        {r.assessNum,
         r.idNum.trimmed(),
         r.hospNum.trimmed(),
         r.departmentId,
         r.revenueId.trimmed(),
         r.itemId.trimmed(),
         r.description.trimmed(),
         quantityOf(r.quantity),
         centavos(r.amount),
         r.userId,
         r.transDate,
         r.patientName.trimmed(),
         centavos(r.price),
         r.doctorId.trimmed(),
         r.doctorName.trimmed(),
         r.specimenId.trimmed(),
         r.packageId.trimmed(),
         r.discountType.trimmed(),
         centavos(r.discountAmount),
         r.stat ? QStringLiteral("Y") : QStringLiteral("N")});
}

ResultSet spOPD_AssessmentStatus(Connection& c, const QString& kind, const QString& text,
                                 const QString& refNum, const QString& description) {
    // MIN and MAX choose one value per AssessNum. Because MAX compares the statuses as strings
    // ('R' > 'P' > ''), a single revoked line makes the whole assessment REVOKED, and otherwise
    // any 'P' line shows the payment reference. Amount nets each line's discount: lines of 500
    // less 50 and of 200 give 650.
    static const QString select = QStringLiteral(
        "SELECT a.AssessNum, MIN(a.IDNum) AS IDNum, MIN(a.HospNum) AS HospNum, MIN(a.PatientName) AS "
        "PatientName,"
        " MIN(a.Description) AS Description,"
        " SUM(COALESCE(a.Amount, 0) - COALESCE(a.DiscountAmount, 0)) AS Amount,"
        " CASE WHEN MAX(COALESCE(a.RecordStatus, '')) = 'R' THEN 'REVOKED'"
        "      WHEN MAX(COALESCE(a.RecordStatus, '')) = 'P' THEN MAX(COALESCE(a.PaymentRef, ''))"
        "      ELSE 'PENDING' END AS State,"
        " MAX(COALESCE(a.PaymentRef, '')) AS PaymentRef, MAX(a.PaidDate) AS PaidDate, MIN(a.TransDate) AS "
        "TransDate"
        " FROM billing.tbCashAssessment a WHERE a.DepartmentID = 'OP' AND a.AssessNum IS NOT NULL");
    // This is appended last because every filter adds its WHERE condition before it. It keeps the
    // 500 assessments whose first line is newest, with ties broken by AssessNum descending.
    static const QString group =
        QStringLiteral(" GROUP BY a.AssessNum ORDER BY MIN(a.TransDate) DESC, a.AssessNum DESC LIMIT 500");
    const QString visit = text.trimmed();
    // Kind "3" matches the visit number exactly.
    if (kind == QLatin1String("3")) {
        if (visit.isEmpty())
            return c.query(select + group);
        return c.query(select + QStringLiteral(" AND a.IDNum = ?") + group, {visit});
    }
    if (kind != QLatin1String("4"))
        throw DbError(QStringLiteral("spOPD_AssessmentStatus: kind %1 is not supported.").arg(kind));
    QString sql = select;
    QVariantList params;
    // Each filter compares the first n characters of the upper-cased column with the value,
    // binding both n and the value. For example, refNum "op12" binds 4 and "OP12", which matches
    // OP12 and OP123. A blank value adds no condition.
    const auto prefix = [&](const QString& expression, const QString& value) {
        const QString v = value.trimmed().toUpper();
        if (v.isEmpty())
            return;
        sql += QStringLiteral(" AND substr(UPPER(%1), 1, ?) = ?").arg(expression);
        params << int(v.size()) << v;
    };
    prefix(QStringLiteral("a.AssessNum"), refNum);
    prefix(QStringLiteral("a.IDNum"), visit);
    // The same text is tested as the beginning of the patient's name or of any line's description.
    // Its length and text are bound twice because each placeholder is used once. When every kind
    // "4" filter is blank, the result is the same as kind "3" with a blank visit.
    const QString words = description.trimmed().toUpper();
    if (!words.isEmpty()) {
        // The filter picks whole assessments: their amount stays the assessment's, whatever line matched.
        sql += QStringLiteral(" AND a.AssessNum IN (SELECT m.AssessNum FROM billing.tbCashAssessment m WHERE"
                              " substr(UPPER(COALESCE(m.PatientName, '')), 1, ?) = ? OR"
                              " substr(UPPER(COALESCE(m.Description, '')), 1, ?) = ?)");
        params << int(words.size()) << words << int(words.size()) << words;
    }
    return c.query(sql + group, params);
}

// The LEFT JOIN keeps lines that have no advice, which gives State '0'. A line with more than one
// advice row appears once per row. Each Amount is the line's amount less its discount, with NULLs
// read as 0.
ResultSet sp_AOPD_Get_CreditMemo_Details(Connection& c, const QString& assessNum) {
    return c.query(
        QStringLiteral(
            "SELECT a.AssessmentID, COALESCE(a.ItemID, '') AS ItemID, COALESCE(a.RevenueID, '') AS "
            "RevenueID, COALESCE(a.Description, '') AS Description, COALESCE(a.Quantity, 0) AS Quantity,"
            " COALESCE(a.Amount, 0) - COALESCE(a.DiscountAmount, 0) AS Amount,"
            " CASE WHEN m.AdviseID IS NULL THEN '0' WHEN m.RecordStatus = 'C' THEN '1' ELSE '2' END AS State,"
            " COALESCE(m.CMNum, '') AS CMNum"
            " FROM billing.tbCashAssessment a LEFT JOIN billing.tbCashCMAdvise m ON m.AssessmentID = "
            "a.AssessmentID WHERE a.AssessNum = ? ORDER BY a.AssessmentID"),
        {assessNum.trimmed()});
}

} // namespace opd::db::cash_assessment
