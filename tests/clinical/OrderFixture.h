/*
 * Seeds a test database with one outpatient visit and the examination codes, rates, departments
 * and VA rate that ordering code reads, then offers helpers built around that same visit.
 * fillOrderHospital writes the tables. logBookRow adds nurse log-book rows for the visit.
 * plainRules builds time-rate rules with a fixed clock. orderVisit builds the priced visit.
 * ScriptedRemarks records each remarks question and gives a set answer. The helpers share
 * orderVisitId and orderHospNum, so log-book rows and the built visit point at the patient and
 * visit that fillOrderHospital inserts.
 */
#pragma once

// A small hospital to order examinations for: one visit, common laboratory, X-ray and ultrasound
// examinations (laboratory 0012 and X-ray 0012 share a code), a laboratory profile with two members,
// a VA account whose rate for one examination is 0, and the other departments.
#include "TestDatabase.h"
#include "app/SiteSettings.h"
#include "charges/TimeRateRules.h"
#include "clinical/OrderPicking.h"
#include "db/Connection.h"

#include <QDateTime>

namespace opd::test {

// Matches the first tbOutPatient row below, whose hospital number is orderHospNum.
inline const QString orderVisitId = QStringLiteral("260001B");
inline const QString orderHospNum = QStringLiteral("00000001");

// A second patient and visit, 260002B, sit beside the fixture's visit, so rows of another visit
// exist in the same tables.
inline void fillOrderHospital(db::Connection& c) {
    c.execute(QStringLiteral("INSERT INTO patient_data.tbMaster (HospNum, LastName, FirstName) VALUES "
                             "('00000001', 'CRUZ', 'ANA'), ('00000002', 'REYES', 'BEN')"));
    c.execute(QStringLiteral("INSERT INTO patient_data.tbOutPatient (IDNum, HospNum, AdmDate) VALUES "
                             "('260001B', '00000001', '2026-12-13 08:00:00'), ('260002B', '00000002', "
                             "'2026-12-13 08:10:00')"));
    c.execute(QStringLiteral("INSERT INTO build_file.tbCoDoctor (DoctorID, LastName, FirstName) VALUES "
                             "('D01', 'SANTOS', 'JOSE')"));
    // Each examination has a RateA and a RateH price; 0099 is the only laboratory examination with
    // Common 'N', and 0030 is also the profile id used in tbCoLabProfile.
    c.execute(QStringLiteral(
        "INSERT INTO build_file.tbCoLabExam (LabExamID, LabExam, LabSectionID, RateA, RateH, Common) VALUES "
        "('0012', 'COMPLETE BLOOD COUNT', 'H', 150, 180, 'Y'), ('0020', 'FASTING BLOOD SUGAR', 'C', 120, "
        "140, 'Y'), "
        "('0021', 'CHOLESTEROL', 'C', 200, 220, 'Y'), ('0030', 'LIPID PROFILE', 'C', 600, 650, 'Y'), "
        "('0040', 'URINALYSIS', 'M', 80, 90, 'Y'), ('0099', 'RARE TEST', 'C', 999, 999, 'N')"));
    // Profile 0030 lists two member examinations, 0020 and 0021, both also present as laboratory
    // examinations above.
    c.execute(
        QStringLiteral("INSERT INTO build_file.tbCoLabProfile (ProfileID, ExamID) VALUES ('0030', '0020'), "
                       "('0030', '0021')"));
    c.execute(
        QStringLiteral("INSERT INTO build_file.tbCoXrayExam (XRayExamID, XrayExam, RateA, RateH, Common) "
                       "VALUES ('0012', 'CHEST PA', 300, 350, 'Y'), ('0013', 'SKULL APL', 400, 450, 'Y')"));
    c.execute(
        QStringLiteral("INSERT INTO build_file.tbCoUltraExam (UltraExamID, UltraExam, RateA, RateH, Common) "
                       "VALUES ('0050', 'WHOLE ABDOMEN', 1500, 1600, 'Y')"));
    c.execute(QStringLiteral("INSERT INTO station.tbNurseOtherExams (RevenueID, ItemName) VALUES "
                             "('PT', 'PHYSICAL THERAPY'), ('CT', 'CT SCAN'), ('NE', 'NEUROLOGY')"));
    // VA1 gets a single rate row: ultrasound 0050 at 0 with an empty LocationID, so any VA rate
    // other than that one is absent.
    c.execute(QStringLiteral("INSERT INTO patient_data.tbVAAccount (AccountNum) VALUES ('VA1')"));
    c.execute(QStringLiteral(
        "INSERT INTO patient_data.tbVARate (AccountNum, RevenueID, ItemID, LocationID, VARate) "
        "VALUES ('VA1', 'US', '0050', '', 0)"));
}

// A log-book row of the visit: pending (status NULL), processed today, or revoked.
inline void logBookRow(db::Connection& c, const QString& dept, const QString& code, const QString& status,
                       const QDateTime& processed = {}) {
    // An empty status is stored as NULL (pending) and an invalid processed time as a NULL
    // ProcessDate; TransDate is fixed at 08:30 of the admission day, half an hour after the
    // visit's 08:00 admission.
    c.execute(
        QStringLiteral("INSERT INTO station.tbNurseCommunicationFile (IDNum, HospNum, RevenueID, ItemID, "
                       "RecordStatus, TransDate, ProcessDate) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {orderVisitId, orderHospNum, dept, code, status.isEmpty() ? QVariant() : QVariant(status),
         QDateTime(QDate(2026, 12, 13), QTime(8, 30)),
         processed.isValid() ? QVariant(processed) : QVariant()});
}

// The clock always answers 10:00 the day after admission, the second callable always answers
// false, and the mark-up rates are default-constructed.
inline charges::TimeRateRules plainRules(const app::SiteSettings& settings) {
    return charges::TimeRateRules(settings, {[] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); },
                                             [] { return false; }, [] { return charges::MarkUpRates{}; }});
}

// An empty account means no account; pass "VA1" to reach the VA rate row seeded above.
inline clinical::OrderVisit orderVisit(const QString& rateClass = QStringLiteral("A"),
                                       const QString& account = {}) {
    clinical::OrderVisit v;
    v.idNum = orderVisitId;
    v.hospNum = orderHospNum;
    v.patientName = QStringLiteral("CRUZ ,ANA");
    v.accountNumber = account;
    v.attendingDoctorId = QStringLiteral("D01");
    // The pricing block repeats the visit, hospital and account numbers so both copies always
    // agree, and the visit is marked priced.
    v.pricing.rateClass = rateClass;
    v.pricing.idNum = orderVisitId;
    v.pricing.hospNum = orderHospNum;
    v.pricing.accountNumber = account;
    v.priced = true;
    return v;
}

// The remarks dialog answered from a script: routine, no remarks, unless told.
class ScriptedRemarks : public clinical::RemarksAsker {
  public:
    // Returned unchanged from every askRemarks call; default-constructed unless a test sets it.
    clinical::OrderRemarks answer;
    QStringList asked; // "dept code"
    // Each call appends "dept code" before answering, so a test can check which examinations were
    // asked about and in what order.
    clinical::OrderRemarks askRemarks(const QString& examId, const QString& deptId) override {
        asked << deptId + QLatin1Char(' ') + examId;
        return answer;
    }
};

} // namespace opd::test
