#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace opd::components {

// A patient as the master file describes it.
struct MasterPatient {
    QString HospNum;
    QString LastName;
    QString FirstName;
    QString MiddleName;
    QString Sex; // "M" or "F"
    QString CivilStatus;
    QDate BirthDate;
    QString Age; // whole years, or months under one year
    QString BloodType;
    QString AccountNumber;
};

// The account a visit is charged to: a company or HMO, or the patient's own (no company).
struct PatientAccount {
    QString Company;
    QString AccountNumber;
};

// The visit as the departments see it: its dates, doctors, and whether each department may still take
// orders on account. No department is placed on cash basis by this system, so the flags stay on unless a
// billing record says otherwise.
struct AdmissionRecord {
    QString IdNumber;
    QString HospitalNumber;
    QDateTime AdmissionDate;
    QDateTime BillingDate; // not valid while the visit is not billed
    QString Room;
    QString Age;
    QString AttendingDoctor1; // doctor code
    QString AdmittingDoctor;  // doctor code
    bool OkeyLab = true;
    bool OkeyXray = true;
    bool OkeyUltra = true;
    bool OkeyCT = true;
    bool OkeyHS = true;
    bool OkeyNU = true;
    bool OkeyPT = true;
    bool OkeyRTS = true;
    bool OkeyAU = true;
    bool OkeyPH = true;
    bool OkeyCS = true;
};

} // namespace opd::components
