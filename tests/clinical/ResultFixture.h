/*
 * Writes department results for a visit straight into the departments' result tables, each method
 * turning its arguments into one column-to-value map and inserting it as a single row. Imaging,
 * heart, rehabilitation and laboratory results all carry hospital number "P1". The class builds on
 * ClinicalFixture and keeps its own reference to the same connection for these inserts. labResult
 * hands back the new row's key, so labValue rows must be written after the result they belong to.
 * labSection and labExam fill the code tables those results refer to.
 */
#pragma once

#include "ClinicalFixture.h"

namespace opd::test {

// The departments' results of a visit, written as the departments' own systems write them.
class ResultFixture : public ClinicalFixture {
  public:
    // The connection is stored here as well as passed to the base; the fixture must not outlive
    // it.
    explicit ResultFixture(db::Connection& connection) : ClinicalFixture(connection), c_(connection) {}

    // An imaging result: radioType 1 CT, 2 X-ray, 3 ultrasound, 7 nuclear; "PULMO" for pulmonary.
    void imaging(const QString& radioType, const QString& idNum, const QString& transNum, const QString& exam,
                 const QDateTime& done, const QString& radiologist, const QString& findings,
                 const QString& impression, const QVariantMap& more = {}) {
        // Starting from more lets a test add columns, but the fixed columns inserted below
        // overwrite any same-named entry in more, except ResultDate, which is set only when more
        // lacks it.
        QVariantMap row = more;
        // Pulmonary rows go to a different table and carry no RadioType column; every other
        // radioType goes to tbRadioResult with its type stored.
        const bool pulmonary = radioType == QLatin1String("PULMO");
        if (!pulmonary)
            row.insert(QStringLiteral("RadioType"), radioType);
        row.insert(QStringLiteral("TransNum"), transNum);
        row.insert(QStringLiteral("IDNum"), idNum);
        row.insert(QStringLiteral("HospNum"), QStringLiteral("P1"));
        row.insert(QStringLiteral("ExamName"), exam);
        // The transaction time is always one hour before the result time.
        row.insert(QStringLiteral("TransDate"), done.addSecs(-3600));
        if (!row.contains(QStringLiteral("ResultDate")))
            row.insert(QStringLiteral("ResultDate"), done);
        row.insert(QStringLiteral("RadiologistID"), radiologist);
        row.insert(QStringLiteral("Findings"), findings);
        row.insert(QStringLiteral("Impression"), impression);
        c_.insertRow(pulmonary ? QStringLiteral("clinical_area.tbPulmoResult")
                               : QStringLiteral("radiology.tbRadioResult"),
                     row);
    }

    void heart(const QString& idNum, const QString& requestNum, const QString& exam, const QDateTime& done,
               const QString& form, const QString& attending, const QString& cardiologist) {
        // Heart results get a transaction time two hours before the result and a fixed normal
        // finding and impression.
        c_.insertRow(QStringLiteral("cardio.tbHrtResult"),
                     {{QStringLiteral("RequestNum"), requestNum},
                      {QStringLiteral("IDNum"), idNum},
                      {QStringLiteral("HospNum"), QStringLiteral("P1")},
                      {QStringLiteral("ExamName"), exam},
                      {QStringLiteral("TransDate"), done.addSecs(-7200)},
                      {QStringLiteral("ResultDate"), done},
                      {QStringLiteral("Form"), form},
                      {QStringLiteral("AttendingDoctorID"), attending},
                      {QStringLiteral("CardiologistID"), cardiologist},
                      {QStringLiteral("Findings"), QStringLiteral("Normal chamber sizes.")},
                      {QStringLiteral("Impression"), QStringLiteral("Normal study.")}});
    }

    void rehab(const QString& idNum, const QString& refNum, const QString& requestNum, const QString& exam,
               const QDateTime& done, const QString& result, const QString& evaluation,
               const QString& endorsement) {
        // Rehabilitation rows carry no TransDate, only the result time, and keep both RefNum and
        // RequestNum.
        c_.insertRow(QStringLiteral("clinical_area.tbPTResult"),
                     {{QStringLiteral("RefNum"), refNum},
                      {QStringLiteral("RequestNum"), requestNum},
                      {QStringLiteral("IDNum"), idNum},
                      {QStringLiteral("HospNum"), QStringLiteral("P1")},
                      {QStringLiteral("ExamName"), exam},
                      {QStringLiteral("ResultDate"), done},
                      {QStringLiteral("Result"), result},
                      {QStringLiteral("InitialEvaluation"), evaluation},
                      {QStringLiteral("Endorsement"), endorsement}});
    }

    void labSection(const QString& id, const QString& name) {
        c_.insertRow(QStringLiteral("build_file.tbCoLabSection"),
                     {{QStringLiteral("LabSectionID"), id}, {QStringLiteral("LabSection"), name}});
    }
    void labExam(const QString& id, const QString& name, const QString& section) {
        c_.insertRow(QStringLiteral("build_file.tbCoLabExam"), {{QStringLiteral("LabExamID"), id},
                                                                {QStringLiteral("LabExam"), name},
                                                                {QStringLiteral("LabSectionID"), section}});
    }
    // A laboratory result under a charge slip (reference); returns its key for its values.
    qint64 labResult(const QString& idNum, const QString& requestNum, const QString& reference,
                     const QString& examId, const QDateTime& done, const QString& result = QString(),
                     const QString& normal = QString()) {
        // The third argument names the key column whose value insertRow returns; toLongLong turns
        // it into the key, giving 0 if the value cannot convert.
        return c_
            .insertRow(QStringLiteral("laboratory.tbLabResult"),
                       {{QStringLiteral("IDNum"), idNum},
                        {QStringLiteral("HospNum"), QStringLiteral("P1")},
                        {QStringLiteral("RequestNum"), requestNum},
                        {QStringLiteral("Reference"), reference},
                        {QStringLiteral("LabExamID"), examId},
                        {QStringLiteral("Result"), result},
                        {QStringLiteral("NormalValue"), normal},
                        {QStringLiteral("ResultDate"), done}},
                       QStringLiteral("ResultID"))
            .toLongLong();
    }
    // One measured value; low and high may be null.
    void labValue(qint64 resultId, int line, const QString& analyte, const QString& value,
                  const QVariant& number, const QString& unit, const QVariant& low, const QVariant& high,
                  const QString& text = QString()) {
        // number, low and high are QVariants so a null QVariant can reach the row as a missing
        // value; line orders values within one result.
        c_.insertRow(QStringLiteral("laboratory.tbLabResultValue"),
                     {{QStringLiteral("ResultID"), resultId},
                      {QStringLiteral("LineNo"), line},
                      {QStringLiteral("Analyte"), analyte},
                      {QStringLiteral("ResultValue"), value},
                      {QStringLiteral("NumericValue"), number},
                      {QStringLiteral("Unit"), unit},
                      {QStringLiteral("LowValue"), low},
                      {QStringLiteral("HighValue"), high},
                      {QStringLiteral("ReferenceText"), text}});
    }

  private:
    // All inserts go through this reference rather than through the base class.
    db::Connection& c_;
};

} // namespace opd::test
