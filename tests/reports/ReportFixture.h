/*
 * Seeds a test database through a db::Connection with a fixed hospital: three services, six active
 * doctors and one inactive, an HMO company account, three revenue codes and an employee. After
 * that, each test adds patients, visits, histories, vitals and confinements one call at a time.
 * Every visit added by addVisit is also kept in `all`, so visitsOn and isFirstVisit work out from
 * memory which rows a report should list, without reading the database back. Patient and visit
 * numbers come from per-fixture counters, so they depend only on call order: the first patient is
 * 00000001 and the first visit V000001.
 */
#pragma once

#include "db/Connection.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace opd::test {

// A small hospital for the report tests: services, doctors, accounts, revenues and an employee, and
// patients and visits made one by one so that each test knows what the reports must show.
class ReportFixture {
  public:
    // One row written to tbOutPatient, kept in memory so tests can work out what a report should
    // contain.
    struct Visit {
        QString idNum;
        QString hospNum;
        QDateTime admitted;
        QString service; // service id
        QString account; // empty or the patient's number: personal; else a company account
        // Written as OPDStatus 'R' instead of 'A'; emergency gives the row an ERNum, otherwise
        // ERNum is NULL.
        bool revoked = false;
        bool emergency = false;
    };

    // Static so tests can compare report headers and the logged-in user against the same values
    // the constructor writes.
    static inline const QString hospitalName = QStringLiteral("SAN ROQUE GENERAL HOSPITAL");
    static inline const QString hospitalAddress = QStringLiteral("12 RIZAL AVENUE, PASIG CITY");
    static inline const QString hmoAccount = QStringLiteral("H0001");
    static inline const QString hmoName = QStringLiteral("MEDICARD HMO");
    static inline const QString employee = QStringLiteral("E100");
    static inline const QString employeeName = QStringLiteral("ROSA CRUZ");

    // The connection is held by reference and must outlive the fixture; every row below goes in
    // before any test-specific data.
    explicit ReportFixture(db::Connection& c) : c_(c) {
        c_.execute(QStringLiteral("INSERT INTO patient_data.tbHospitalInfo (HospitalID, Company, Address1) "
                                  "VALUES (?, ?, ?)"),
                   {QStringLiteral("H1"), hospitalName, hospitalAddress});
        // Each entry is {id, name}; the ids run 01, 02, 03 in order, which serviceName relies on.
        const QList<QStringList> services = {{QStringLiteral("01"), QStringLiteral("INTERNAL MEDICINE")},
                                             {QStringLiteral("02"), QStringLiteral("PEDIATRICS")},
                                             {QStringLiteral("03"), QStringLiteral("SURGERY")}};
        for (const QStringList& s : services) {
            c_.execute(
                QStringLiteral(
                    "INSERT INTO build_file.tbCoService (ServiceID, Service, Status) VALUES (?, ?, 'A')"),
                {s[0], s[1]});
            // The position in serviceNames is the service id minus one: "02" is at index 1.
            serviceNames << s[1];
        }
        // Two active doctors per service, and one who left.
        for (int i = 0; i < 6; ++i)
            addDoctor(QStringLiteral("D%1").arg(i + 1), QStringLiteral("DOCTOR%1").arg(i + 1),
                      services[i / 2][0], true);
        // The loop gives D1 and D2 service 01, D3 and D4 service 02, D5 and D6 service 03 (i / 2
        // is 0, 0, 1, 1, 2, 2); D9 is inactive and never enters activeDoctors.
        addDoctor(QStringLiteral("D9"), QStringLiteral("RETIRED"), services[0][0], false);
        // IsHMO is 1, so a visit whose account is hmoAccount is billed to a company rather than to
        // the patient.
        c_.execute(QStringLiteral(
                       "INSERT INTO build_file.tbCoCompany (AccountNum, Company, IsHMO) VALUES (?, ?, 1)"),
                   {hmoAccount, hmoName});
        // The third column is OPDActive; pharmacy is the only revenue code marked 'N'.
        for (const QStringList& r :
             {QStringList{QStringLiteral("LB"), QStringLiteral("LABORATORY"), QStringLiteral("Y")},
              QStringList{QStringLiteral("XR"), QStringLiteral("X-RAY"), QStringLiteral("Y")},
              QStringList{QStringLiteral("PH"), QStringLiteral("PHARMACY"), QStringLiteral("N")}})
            c_.execute(
                QStringLiteral("INSERT INTO build_file.tbCoRevenueCode (RevenueID, ItemName, OPDActive) "
                               "VALUES (?, ?, ?)"),
                {r[0], r[1], r[2]});
        // The last and first names are literals in the SQL, so they must be kept in step with
        // employeeName by hand.
        c_.execute(QStringLiteral("INSERT INTO password.tbPasswordMaster (EmployeeID, LastName, FirstName) "
                                  "VALUES (?, 'CRUZ', 'ROSA')"),
                   {employee});
    }

    // Status is 'A' or 'I'; first name and specialization are the same for every doctor.
    void addDoctor(const QString& id, const QString& lastName, const QString& service, bool active) {
        c_.execute(QStringLiteral(
                       "INSERT INTO build_file.tbCoDoctor (DoctorID, LastName, FirstName, Specialization, "
                       "ServiceID, Status) VALUES (?, ?, 'JOSE', 'PHYSICIAN', ?, ?)"),
                   {id, lastName, service, active ? QStringLiteral("A") : QStringLiteral("I")});
        // Only active doctors are recorded, so activeDoctors lists six ids while tbCoDoctor holds
        // seven rows.
        if (active)
            activeDoctors << id;
    }

    // The sex defaults to "F"; every patient gets the same birth date, town and barangay.
    QString addPatient(const QString& lastName, const QString& firstName,
                       const QString& sex = QStringLiteral("F")) {
        // Pre-increment, then zero-padded to eight digits: the first call gives 00000001, the
        // twelfth 00000012.
        const QString hospNum = QStringLiteral("%1").arg(++patients_, 8, 10, QLatin1Char('0'));
        c_.execute(
            QStringLiteral("INSERT INTO patient_data.tbMaster (HospNum, LastName, FirstName, Sex, BirthDate, "
                           "Town, Barangay, AccountNum) VALUES (?, ?, ?, ?, ?, 'PASIG', 'KAPITOLYO', ?)"),
            {hospNum, lastName, firstName, sex, QDateTime(QDate(1980, 5, 17), QTime(0, 0)), hospNum});
        // Callers keep the returned number to attach visits to this patient.
        return hospNum;
    }

    // A visit of a patient; the service's first doctor sees it.
    Visit addVisit(const QString& hospNum, const QDateTime& admitted, const QString& service,
                   const QString& account = {}, bool revoked = false, bool emergency = false) {
        // Visit ids are "V" and a six-digit counter; an empty account becomes the patient's
        // number, so a Visit made here never has an empty account.
        Visit v{QStringLiteral("V%1").arg(++visits_, 6, 10, QLatin1Char('0')),
                hospNum,
                admitted,
                service,
                account.isEmpty() ? hospNum : account,
                revoked,
                emergency};
        // The service's first doctor: service "02" gives (2 - 1) * 2 + 1 = 3, so D3.
        const QString doctor = QStringLiteral("D%1").arg((service.toInt() - 1) * 2 + 1);
        // Discharge is one hour after admission; the ERNum reuses the visit counter, so the third
        // visit, if emergency, gets ER3. Age, complaint and registration type are the same on
        // every row.
        c_.execute(QStringLiteral(
                       "INSERT INTO patient_data.tbOutPatient (IDNum, HospNum, AdmDate, DcrDate, OPDStatus, "
                       "ERNum, ServiceID1, DoctorID1, AccountNum, Age, ChiefComplaint, RegistrationType) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, '43', 'FEVER', 2)"),
                   {v.idNum, hospNum, admitted, admitted.addSecs(3600),
                    revoked ? QStringLiteral("R") : QStringLiteral("A"),
                    emergency ? QVariant(QStringLiteral("ER%1").arg(visits_)) : QVariant(), service, doctor,
                    v.account});
        // Appended only after the insert, keeping `all` in the order visits were made.
        all << v;
        return v;
    }

    // The history row is stamped half an hour after admission; `final` goes to the Findings
    // column.
    void addHistory(const Visit& v, const QString& initial, const QString& final, const QString& medication) {
        c_.execute(
            QStringLiteral(
                "INSERT INTO patient_data.tbOutPatientHistory (IDNum, HospNum, AdmDiagnosis, Findings, "
                "Medications, Transdate) VALUES (?, ?, ?, ?, ?, ?)"),
            {v.idNum, v.hospNum, initial, final, medication, v.admitted.addSecs(1800)});
    }

    // Vitals are stamped ten minutes after admission; pulse and respiration rates are fixed.
    void addVitals(const Visit& v, const QString& bp, const QString& temperature) {
        c_.execute(QStringLiteral(
                       "INSERT INTO station.tbNurseVitalSigns (Idnum, TransDate, BP, Temperature, PulseRate, "
                       "RespRate) VALUES (?, ?, ?, ?, '80', '18')"),
                   {v.idNum, v.admitted.addSecs(600), bp, temperature});
    }

    // An in-patient confinement of four days, discharged with one instruction and one medicine.
    void addConfinement(const QString& hospNum, const QString& idNum, const QDateTime& admitted) {
        // The idNum comes from the caller, not from the visit counter, so confinements neither
        // advance visits_ nor enter `all`.
        c_.execute(QStringLiteral("INSERT INTO patient_data.tbPatient (IDNum, HospNum, AdmDate, DcrDate) "
                                  "VALUES (?, ?, ?, ?)"),
                   {idNum, hospNum, admitted, admitted.addDays(4)});
        c_.execute(QStringLiteral("INSERT INTO station.tbNurseDischargeInstructions (IDNum, Instruction) "
                                  "VALUES (?, 'REST AT HOME')"),
                   {idNum});
        c_.execute(
            QStringLiteral("INSERT INTO station.tbNurseDischargeMedications (IDNum, Medicine, Quantity) "
                           "VALUES (?, 'PARACETAMOL 500 MG TAB', 10)"),
            {idNum});
    }

    // Looks the name up by position: "03" gives index 2, SURGERY; an unknown or non-numeric id
    // falls outside the list, and QStringList::value then returns an empty string.
    QString serviceName(const QString& id) const { return serviceNames.value(id.toInt() - 1); }

    // What the day's reports list, worked out from the visits made here.
    QList<Visit> visitsOn(const QDate& day, bool includeEmergency) const {
        // Matches on the calendar date of admission only, skips revoked visits and keeps emergency
        // visits only when asked, in the order the visits were added.
        QList<Visit> list;
        for (const Visit& v : all)
            if (v.admitted.date() == day && !v.revoked && (includeEmergency || !v.emergency))
                list << v;
        return list;
    }
    // A visit counts as first unless the same patient has an earlier visit that is not revoked; a
    // visit at the same moment does not count, and a revoked visit passed in can still be first.
    bool isFirstVisit(const Visit& visit) const {
        for (const Visit& v : all)
            if (v.hospNum == visit.hospNum && !v.revoked && v.admitted < visit.admitted)
                return false;
        return true;
    }

    // Public so tests read them directly, for example `all.size()` to pick the next visit's day.
    QStringList serviceNames;
    QStringList activeDoctors;
    QList<Visit> all;

  private:
    db::Connection& c_;
    // The counters start at zero for each fixture, so numbering restarts with every fresh fixture.
    int patients_ = 0;
    int visits_ = 0;
};

} // namespace opd::test
