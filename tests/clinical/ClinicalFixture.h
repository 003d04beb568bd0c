/*
 * Seeds the rows read by the nurse's window tests: request lines in the nursing log in one of four
 * states, plus the employees, doctors, companies, company tags, cleared departments, ward records,
 * diets and discharge notices around them. Every helper writes one row through insertRow on the
 * connection it shares with RegistryFixture, and the fixture keeps no other state. The connection
 * is held by reference and must outlive the fixture.
 */
#pragma once

#include "../registry/RegistryFixture.h"
#include "db/Connection.h"

#include <QDateTime>
#include <QVariantMap>

namespace opd::test {

// A visit with requests in the nursing log book, for the nurse's window's tests.
class ClinicalFixture : public RegistryFixture {
  public:
    explicit ClinicalFixture(db::Connection& connection) : RegistryFixture(connection), c_(connection) {}

    // How far a request has gone; request fills the status, processing, result and revocation
    // columns to match.
    enum class State { Pending, Processed, Resulted, Revoked };

    // A request line; returns its row key.
    qint64 request(const QString& idNum, const QString& dept, const QString& code, const QString& description,
                   State state, const QDateTime& requested, const QVariantMap& more = {}) {
        // Entries of more are copied first and then overwritten by the fixed columns, so more can
        // add columns but cannot change IDNum, RevenueID, ItemID, Description or TransDate. UserID
        // is the one it may set; otherwise it is N1.
        QVariantMap row = more;
        row.insert(QStringLiteral("IDNum"), idNum);
        row.insert(QStringLiteral("RevenueID"), dept);
        row.insert(QStringLiteral("ItemID"), code);
        row.insert(QStringLiteral("Description"), description);
        row.insert(QStringLiteral("TransDate"), requested);
        if (!row.contains(QStringLiteral("UserID")))
            row.insert(QStringLiteral("UserID"), QStringLiteral("N1"));
        // Pending sets no status, so RecordStatus holds whatever more supplied or the table's
        // default.
        switch (state) {
        case State::Pending:
            break;
        // P, processed by T1 600 seconds, ten minutes, after the request.
        case State::Processed:
            row.insert(QStringLiteral("RecordStatus"), QStringLiteral("P"));
            row.insert(QStringLiteral("ProcessDate"), requested.addSecs(600));
            row.insert(QStringLiteral("ProcessBy"), QStringLiteral("T1"));
            break;
        // C: processed as above, then resulted by T2 3600 seconds, one hour, after the request, so
        // the times run request, process, result.
        case State::Resulted:
            row.insert(QStringLiteral("RecordStatus"), QStringLiteral("C"));
            row.insert(QStringLiteral("ProcessDate"), requested.addSecs(600));
            row.insert(QStringLiteral("ProcessBy"), QStringLiteral("T1"));
            row.insert(QStringLiteral("ResultDate"), requested.addSecs(3600));
            row.insert(QStringLiteral("ResultBy"), QStringLiteral("T2"));
            break;
        // R with RevokedBy N1; this branch sets no process or result time.
        case State::Revoked:
            row.insert(QStringLiteral("RecordStatus"), QStringLiteral("R"));
            row.insert(QStringLiteral("RevokedBy"), QStringLiteral("N1"));
            break;
        }
        // The third argument names CommunicationID as the key to return; its value is converted so
        // tests can find the line again.
        return c_
            .insertRow(QStringLiteral("station.tbNurseCommunicationFile"), row,
                       QStringLiteral("CommunicationID"))
            .toLongLong();
    }

    // Only the ID and name columns are written; every other column takes the table's default.
    void employee(const QString& id, const QString& last, const QString& first) {
        c_.insertRow(QStringLiteral("password.tbPasswordMaster"), {{QStringLiteral("EmployeeID"), id},
                                                                   {QStringLiteral("LastName"), last},
                                                                   {QStringLiteral("FirstName"), first}});
    }

    void doctor(const QString& id, const QString& last, const QString& first, const QString& middle) {
        c_.insertRow(QStringLiteral("build_file.tbCoDoctor"), {{QStringLiteral("DoctorID"), id},
                                                               {QStringLiteral("LastName"), last},
                                                               {QStringLiteral("FirstName"), first},
                                                               {QStringLiteral("MiddleName"), middle}});
    }

    void company(const QString& account, const QString& name, bool hmo, bool rateH) {
        c_.insertRow(QStringLiteral("build_file.tbCoCompany"), {{QStringLiteral("AccountNum"), account},
                                                                {QStringLiteral("Company"), name},
                                                                {QStringLiteral("IsHMO"), hmo ? 1 : 0},
                                                                {QStringLiteral("IsRateH"), rateH ? 1 : 0}});
    }

    void companyTag(const QString& idNum, const QString& hospNum, const QString& account) {
        c_.insertRow(QStringLiteral("patient_data.tbOPDCompanyTag"),
                     {{QStringLiteral("IDNum"), idNum},
                      {QStringLiteral("HospNum"), hospNum},
                      {QStringLiteral("AccountNum"), account}});
    }

    // when is a QVariant rather than a date-time, so the caller decides exactly what goes into
    // ClearDate.
    void cleared(const QString& idNum, const QString& dept, const QVariant& when) {
        c_.insertRow(QStringLiteral("station.tbNurseClearedDepartment"),
                     {{QStringLiteral("IDNum"), idNum},
                      {QStringLiteral("DepartmentID"), dept},
                      {QStringLiteral("ClearDate"), when}});
    }

    void wardRecord(const QString& idNum, const QString& dietId, bool patientsMed) {
        c_.insertRow(QStringLiteral("patient_data.tbPatient2"),
                     {{QStringLiteral("IDNum"), idNum},
                      {QStringLiteral("DietID"), dietId},
                      {QStringLiteral("PatientsMed"), patientsMed ? 1 : 0}});
    }

    void diet(const QString& id, const QString& name) {
        c_.insertRow(QStringLiteral("build_file.tbCoDiet"),
                     {{QStringLiteral("DietID"), id}, {QStringLiteral("Diet"), name}});
    }

    void dischargeNotice(const QString& idNum, const QString& status) {
        c_.insertRow(QStringLiteral("station.tbNurseDischargeNotice"),
                     {{QStringLiteral("IDNum"), idNum}, {QStringLiteral("RecordStatus"), status}});
    }

  private:
    db::Connection& c_;
};

} // namespace opd::test
