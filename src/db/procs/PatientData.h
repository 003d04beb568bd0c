#pragma once

#include "db/Connection.h"

#include <QString>

// The server procedures and functions of the patient database (PATIENT_DATA) that this module calls,
// under the names the other modules of the hospital system know them by.
namespace opd::db::patient_data {

// "1" when the visit has a complete set of vital signs, else "0". Complete means one reading with the
// blood pressure filled in (not empty and not a bare "/") and the temperature, pulse rate and
// respiratory rate not empty.
QString fn_WithCompleteVitalSigns(Connection& c, const QString& idNum);
// The same rule as an SQL expression giving '1' or '0' for the visit whose admission number is the
// given column expression (a fixed column name such as "o.IDNum"), for use inside a select list.
QString fn_WithCompleteVitalSigns_sql(const QString& idNumColumn);

// The doctor's name as "LAST, FIRST MIDDLE": blanks around each part trimmed, a missing middle or first
// name left out with its separator ("LAST, FIRST", "LAST"). Empty for an unknown doctor or empty code.
QString fn_GetDrName(Connection& c, const QString& doctorId);
// The same as an SQL expression over a fixed column name holding the doctor code.
QString fn_GetDrName_sql(const QString& doctorIdColumn);

// Revoked visits (OPDStatus 'R') with the columns of the out-patient list: "Hospital #", "Admission #",
// "Patient Name", "Admission Date" (as the list shows it), ExpirationDate, BillingDate, FileNum, Service,
// CompleteVitalSigns, "Registered By", HostName, ERNum, RegistrationType; also account, OPDStatus and
// AdmDate (the admission timestamp, for ordering). Each non-empty argument narrows the search: the
// last name begins with lastName (regardless of case), the hospital number or admission number is
// exactly the one given. Newest admission first, at most revokedSearchLimit rows.
inline constexpr int revokedSearchLimit = 500;
// The select list of the out-patient list's columns, over the aliases o (tbOutPatient), m (tbMaster),
// s (tbCoService), p (tbPasswordMaster) and rt (tbCoRegistrationType); shared by every listing.
QString outPatientListColumns_sql(const Dialect& dialect);
ResultSet sp_AOPD_Search_RevokedOutPatients(Connection& c, const QString& lastName, const QString& hospNum,
                                            const QString& idNum);

// Each visit keeps its patient's last name in capitals (ListLastName) and zip code, '' when there is
// none (ListZipCode); both NULL when the patient's record is missing. The database keeps them right.
// The names that begin with prefix (in capitals, not empty) are those from prefix up to, and not
// including, lastNamePrefixEnd(prefix), in code-point order, which is how both backends compare
// ListLastName.
QString lastNamePrefixEnd(const QString& prefix);

// A row when the account is an HMO account.
ResultSet SP_AOPD_CheckCompanyAccount(Connection& c, const QString& accountNumber);
// A row when the company account is priced at rate H.
ResultSet SP_AOPD_CheckCompanyAccount_RateH(Connection& c, const QString& accountNumber);

// A row when some patient has exactly this last name, regardless of case.
ResultSet sp_Adm_ValidateLastName(Connection& c, const QString& lastName);

// One row, column Amount: what the patient still owes on earlier bills (the unpaid part of each bill;
// an overpaid bill does not offset another), as plain decimal text with two decimals, "0.00" when
// nothing is owed.
ResultSet sp_Adm_ComputePatientsOldAccounts(Connection& c, const QString& hospNum);

} // namespace opd::db::patient_data

namespace opd::db::patient_data {

// The master patient search. Each non-empty argument narrows it: last, first and middle name begin
// with the text given (regardless of case), sex "M"/"F", exact hospital number, birth date filter
// "YYYY[.MM[.DD]]", and an age range in whole years (0 and 0: any age). Columns, in this order:
// "Patient Name" (LAST, FIRST MIDDLE), HospNum, Sex, BirthDate (MM/dd/yyyy), Age, Address,
// LastVisit (MM/dd/yyyy of the newest visit, empty when none). At most masterSearchLimit rows, by name.
inline constexpr int masterSearchLimit = 200;
ResultSet sp_Adm_MasterPatientSearch(Connection& c, const QString& lastName, const QString& firstName,
                                     const QString& middleName, const QString& sex, const QString& hospNum,
                                     const QString& birthDateFilter, int lowerAge, int upperAge);

// Every registration of the patient, out-patient and emergency visits alike: IDNum, AdmDate, DcrDate,
// PatientType ("O" for an out-patient visit, "E" for an emergency-room one).
ResultSet sp_AOPD_Search_Inpatient_And_Outpatient_Registration(Connection& c, const QString& hospNum);

// The patient's master row by hospital number (the other arguments of the older call are unused):
// LastName, FirstName, MiddleName, HospNum.
ResultSet sp_aopd_search_tbmaster(Connection& c, const QString& hospNum);

// A row for each patient with exactly this last, first and middle name (regardless of case).
ResultSet sp_aopd_search_duplicate_name(Connection& c, const QString& lastName, const QString& firstName,
                                        const QString& middleName);

// Renames the patient; the caller runs it in its transaction. Returns the number of rows changed.
int sp_aopd_change_name(Connection& c, const QString& lastName, const QString& firstName, const QString& middleName,
                        const QString& hospNum);

} // namespace opd::db::patient_data

namespace opd::db::patient_data {

// What a visit's account changes in the price of an item.

// The company rate of an item of a department (column RateF): the department's own examination, or
// a service kept among the other revenues under that department. No row when the item is unknown.
ResultSet spOPD_Get_RateF(Connection& c, const QString& revenueId, const QString& itemId);
// A row (AccountNum) when the visit is tagged to a company, whose rates then apply.
ResultSet spAOPD_CheckLearCompany(Connection& c, const QString& idNum, const QString& hospNum);
// A row when the account is a VA account.
ResultSet spAOPD_CheckVAAccount(Connection& c, const QString& accountNumber);
// The VA account's rate of an item at a location (column VARate); no row when it has none.
ResultSet spAOPD_GetVARate(Connection& c, const QString& accountNumber, const QString& revenueId,
                           const QString& itemId, const QString& locationId);
// A row when the visit is an international patient's.
ResultSet sp_AOPD_CheckIfInternational(Connection& c, const QString& idNum);

// The transaction number of one save of requests (departmental, pharmacy or supply), taken inside the
// caller's transaction by one atomic statement: two desks never share it. Throws DbError when the
// counter row is missing.
qint64 NextRequestTransNum(Connection& c);

// The visit's own doctor (DoctorID1), read with the visit's Tamblor flag: columns DoctorID, LastName,
// FirstName, MiddleName (trimmed; all empty when the visit has no doctor or an unknown one) and Tamblor
// (0 or 1); no row for an unknown visit.
ResultSet VisitDoctor(Connection& c, const QString& idNum);

} // namespace opd::db::patient_data
