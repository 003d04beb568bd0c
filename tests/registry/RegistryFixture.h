/*
 * Seeds the registry tests' database by inserting rows straight into patient, visit, service,
 * address and vital-sign tables through one db::Connection, with no application logic in between.
 * Callers pass the key columns as arguments and any other columns through an optional map. The at
 * helper builds a local date-time from calendar fields for visit dates.
 */
#pragma once

#include "db/Connection.h"

#include <QDateTime>
#include <QVariantMap>

namespace opd::test {

// Patients and visits for the registry's tests, written straight into the tables.
class RegistryFixture {
  public:
    // Keeps only a reference, so the connection must outlive the fixture.
    explicit RegistryFixture(db::Connection& connection) : c_(connection) {}

    // more: other columns of tbMaster (ZipCode, CardNumber, AccountNum ...).
    void patient(const QString& hospNum, const QString& lastName, const QString& firstName,
                 const QVariantMap& more = {}) {
        QVariantMap row = more;
        // The row starts as a copy of more, so these key columns replace any entries of the same
        // name in it.
        row.insert(QStringLiteral("HospNum"), hospNum);
        row.insert(QStringLiteral("LastName"), lastName);
        row.insert(QStringLiteral("FirstName"), firstName);
        c_.insertRow(QStringLiteral("patient_data.tbMaster"), row);
    }

    // more: other columns of tbOutPatient (DcrDate, ERNum, OPDStatus, ServiceID1 ...).
    void visit(const QString& idNum, const QString& hospNum, const QDateTime& admDate,
               const QVariantMap& more = {}) {
        QVariantMap row = more;
        // As in patient, the key columns replace any entries of the same name passed in more.
        row.insert(QStringLiteral("IDNum"), idNum);
        row.insert(QStringLiteral("HospNum"), hospNum);
        row.insert(QStringLiteral("AdmDate"), admDate);
        c_.insertRow(QStringLiteral("patient_data.tbOutPatient"), row);
    }

    void service(const QString& id, const QString& name) {
        c_.insertRow(QStringLiteral("build_file.tbCoService"),
                     {{QStringLiteral("ServiceID"), id}, {QStringLiteral("Service"), name}});
    }

    void address(const QString& town, const QString& province, const QVariant& zip) {
        c_.insertRow(QStringLiteral("build_file.tbCoAddress"), {{QStringLiteral("Town"), town},
                                                                {QStringLiteral("Province"), province},
                                                                {QStringLiteral("ZipCode"), zip}});
    }

    // A complete reading, or one without a temperature.
    void vitalSigns(const QString& idNum, bool complete) {
        // For an incomplete reading Temperature is a null QVariant, so the column is left null
        // rather than empty; the other readings are always the same fixed values.
        c_.insertRow(
            QStringLiteral("station.tbNurseVitalSigns"),
            {{QStringLiteral("Idnum"), idNum},
             {QStringLiteral("BP"), QStringLiteral("120/80")},
             {QStringLiteral("Temperature"), complete ? QVariant(QStringLiteral("36.5")) : QVariant()},
             {QStringLiteral("PulseRate"), QStringLiteral("72")},
             {QStringLiteral("RespRate"), QStringLiteral("18")}});
    }

  private:
    db::Connection& c_;
};

// Seconds are always zero; an impossible date such as April 31 gives an invalid QDate and so an
// invalid QDateTime.
inline QDateTime at(int year, int month, int day, int hour, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

} // namespace opd::test
