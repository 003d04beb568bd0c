/*
 * Registers outpatient visits against the patient master tables and edits them afterwards.
 * registerVisit runs in one transaction: it validates against the server's date and the required
 * entries from the settings table, draws a hospital number when the patient has none, writes the
 * master rows through writePatientDetails, draws the visit's ID number, and inserts the visit and
 * its history row. updateVisit also runs in one transaction: it accepts only a visit inside the
 * mayEdit window, then rewrites the patient rows and the visit's editable columns and logs the
 * edit. Column sizes are read once and cached in lengths_ for tooLong and maxLength. The remaining
 * methods are read-only lookups for code lists, patients and open or past visits.
 */
#include "RegistrationService.h"

#include "app/AccountChecks.h"
#include "app/ColumnSizes.h"
#include "app/NameText.h"
#include "app/NumberFormat.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <stdexcept>

namespace opd::components {

namespace {

// Collapses each run of blanks to one space, trims the ends and upper-cases, so "  san   jose "
// becomes "SAN JOSE". Both tooLong and writePatientDetails go through it, so the length check
// measures exactly the text that is stored.
QString capitals(const QString& text) {
    return text.simplified().toUpper();
}

// A name as the master file keeps it: the one spelling of names, blanks at the ends trimmed.
QString nameText(const QString& text) {
    // Both validate and writePatientDetails pass names through here, so the blank and double-space
    // checks see the written form of the name.
    return app::normaliseName(text).trimmed();
}

// Blank or whitespace-only text becomes a null QVariant of string type, so the column receives
// NULL rather than an empty string; any other text is trimmed first, so " 0917 " is written as
// "0917".
QVariant orNull(const QString& text) {
    return text.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text.trimmed());
}

} // namespace

// True only when both dates are valid and fewer than two days pass from admission to the server
// date: a visit admitted on day 10 may be edited on day 10 or 11 but not on day 12.
bool RegistrationService::mayEdit(const QDate& admissionDate, const QDate& serverDate) {
    return admissionDate.isValid() && serverDate.isValid() && admissionDate.daysTo(serverDate) < 2;
}

// Returns an empty string for an invalid birth date or one after the reference date; otherwise
// ages under a year are given in months, e.g. "11 mos", and older ages in whole years only.
QString RegistrationService::ageText(const QDate& birthDate, const QDate& on) {
    if (!birthDate.isValid() || birthDate > on)
        return {};
    // Counts calendar months from the year and month fields alone, then drops one when the day of
    // the month is not yet reached. Born on the 15th, on the 10th of the same month a year later:
    // 12 months, minus one, gives "11 mos"; on the 15th it stays 12 and gives "1".
    int months = (on.year() - birthDate.year()) * 12 + on.month() - birthDate.month();
    if (on.day() < birthDate.day())
        --months;
    if (months < 12)
        return QStringLiteral("%1 mos").arg(qMax(0, months));
    // Integer division keeps whole years: 30 months gives "2".
    return QString::number(months / 12);
}

// The text of the format comes from the counter row, so the number's layout is set in the database
// rather than here.
QString RegistrationService::formatNumber(const QString& format, qint64 sequence, const QDate& date) {
    return app::NumberFormat(format)(sequence, date);
}

// Both column names are pasted into the SQL text, not bound, so callers pass only the fixed
// literals used in registerVisit. The counter lives in the row with CounterID 1, and the format is
// read from that same row in that same statement.
QString RegistrationService::nextNumber(const char* counterColumn, const char* formatColumn,
                                        const QDate& date) {
    // One statement advances the counter and reads it: two workstations never share a number.
    const auto rows = connection_.query(
        QStringLiteral("UPDATE patient_data.tbAdmNewLastNumber SET %1 = %1 + 1 WHERE CounterID = 1 "
                       "RETURNING %1 AS Number, %2 AS Format")
            .arg(QString::fromLatin1(counterColumn), QString::fromLatin1(formatColumn)));
    // Without the counter row nothing is numbered; the DbError propagates out of registerVisit
    // before the visit is written.
    if (rows.isEmpty())
        throw db::DbError(QStringLiteral("The number counters are missing (tbAdmNewLastNumber has no row)."));
    // The number is formatted with the server date that registerVisit passes in, never the
    // workstation's date.
    return formatNumber(rows.first().text(QStringLiteral("Format")),
                        rows.first().integer(QStringLiteral("Number")), date);
}

// Fills five lists for the registration form. Services, doctors and accounts are limited to rows
// with Status 'A'. Each entry is a positional Code, so the order of the initializers must follow
// the Code type's fields.
RegistrationService::CodeLists RegistrationService::loadCodeLists() const {
    CodeLists lists;
    // COALESCE turns a missing type name into an empty string, so every type still gets an entry.
    for (const auto row : connection_.query(QStringLiteral(
             "SELECT Code, COALESCE(Name, '') AS Name FROM build_file.tbCoRegistrationType ORDER BY Code")))
        lists.registrationTypes << Code{
            row.text(QStringLiteral("Code")), row.text(QStringLiteral("Name")), {}, {}, {}};
    for (const auto row : connection_.query(QStringLiteral(
             "SELECT ServiceID, Service FROM build_file.tbCoService WHERE Status = 'A' ORDER BY Service")))
        lists.services << Code{
            row.text(QStringLiteral("ServiceID")), row.text(QStringLiteral("Service")), {}, {}, {}};
    // The display name is "Last, First Middle" with blanks collapsed, so a doctor with no middle
    // name shows as "DELA CRUZ, JUAN" and not with a trailing blank. The clinic, specialization
    // and service ID are kept alongside the name.
    for (const auto row : connection_.query(QStringLiteral(
             "SELECT DoctorID, LastName, FirstName, MiddleName, DrClinic, Specialization, ServiceID"
             " FROM build_file.tbCoDoctor WHERE Status = 'A' ORDER BY LastName, FirstName")))
        lists.doctors << Code{row.text(QStringLiteral("DoctorID")),
                              (row.text(QStringLiteral("LastName")) + QStringLiteral(", ") +
                               row.text(QStringLiteral("FirstName")) + QLatin1Char(' ') +
                               row.text(QStringLiteral("MiddleName")))
                                  .simplified(),
                              row.text(QStringLiteral("DrClinic")),
                              {},
                              {},
                              row.text(QStringLiteral("Specialization")).simplified(),
                              row.text(QStringLiteral("ServiceID")).trimmed()};
    // Addresses have no code of their own: the display text is "Town, Province", and the zip code,
    // town and province are also kept separately.
    for (const auto row :
         connection_.query(QStringLiteral("SELECT Town, Province, COALESCE(ZipCode, '') AS ZipCode FROM "
                                          "build_file.tbCoAddress ORDER BY Town, Province")))
        lists.addresses << Code{{},
                                row.text(QStringLiteral("Town")) + QStringLiteral(", ") +
                                    row.text(QStringLiteral("Province")),
                                row.text(QStringLiteral("ZipCode")),
                                row.text(QStringLiteral("Town")),
                                row.text(QStringLiteral("Province"))};
    // Each account is marked "HMO" or "COMPANY" from the IsHMO flag.
    for (const auto row :
         connection_.query(QStringLiteral("SELECT AccountNum, Company, IsHMO FROM build_file.tbCoCompany "
                                          "WHERE Status = 'A' ORDER BY Company")))
        lists.accounts << Code{row.text(QStringLiteral("AccountNum")),
                               row.text(QStringLiteral("Company")),
                               row.flag(QStringLiteral("IsHMO")) ? QStringLiteral("HMO")
                                                                 : QStringLiteral("COMPANY"),
                               {},
                               {}};
    return lists;
}

// The settings whose Status is not zero, trimmed. validate compares them against its own entry
// names exactly, so a setting's text must match that name character for character.
QStringList RegistrationService::requiredEntries() const {
    QStringList entries;
    for (const auto row : connection_.query(
             QStringLiteral("SELECT Entry FROM patient_data.tbOPDReqEntrySettings WHERE Status <> 0")))
        entries << row.text(QStringLiteral("Entry")).trimmed();
    return entries;
}

// Gathers every problem instead of stopping at the first one; an empty list means the entries may
// be saved. The today argument is the server's date, supplied by the caller.
QStringList RegistrationService::validate(const PatientRecord& p, const VisitRecord& v, const QDate& today,
                                          const QStringList& required) const {
    QStringList problems;
    if (nameText(p.lastName).isEmpty())
        problems << QStringLiteral("Last name cannot be left blank.");
    if (nameText(p.firstName).isEmpty())
        problems << QStringLiteral("First name cannot be left blank.");
    // Name suffixes are checked on the last and middle names only, and the shared message is added
    // once even when both names have one.
    if (app::AccountChecks::hasNameSuffix(p.lastName) || app::AccountChecks::hasNameSuffix(p.middleName))
        problems << app::AccountChecks::suffixMessage;
    // Stops at the first name that has a double space, so the message appears only once however
    // many names contain one.
    for (const QString& name : {p.lastName, p.firstName, p.middleName})
        if (nameText(name).contains(QLatin1String("  "))) {
            problems << QStringLiteral("Double spaces are not allowed.");
            break;
        }
    // Only the exact upper-case letters pass; "m", "f" or a blank are all refused.
    if (p.sex != QLatin1String("M") && p.sex != QLatin1String("F"))
        problems << QStringLiteral("Please choose the patient's sex.");
    // At most one birth-date message is given: invalid first, then a date in the future, then a
    // year before 1800.
    if (!p.birthDate.isValid())
        problems << QStringLiteral("Please enter a valid birth date.");
    else if (p.birthDate > today)
        problems << QStringLiteral("The birth date cannot be in the future.");
    else if (p.birthDate.year() < 1800)
        problems << QStringLiteral("Invalid year of birth...");
    if (v.registrationType <= 0)
        problems << QStringLiteral("Please choose the registration type.");
    // Only the first service must be filled in; blanks in the later slots are dropped when the
    // visit is read back.
    if (v.serviceIds.isEmpty() || v.serviceIds.first().trimmed().isEmpty())
        problems << QStringLiteral("Please choose at least one service.");
    // The visit tables have five ServiceID and five DoctorID columns, and registerVisit and
    // updateVisit bind exactly maxServices and maxDoctors values for them.
    if (v.serviceIds.size() > maxServices || v.doctorIds.size() > maxDoctors)
        problems << QStringLiteral("A visit has at most five services and five doctors.");
    // A Personal visit uses the hospital number as its account, so only HMO and company visits
    // need an account number.
    if (v.account != VisitRecord::Account::Personal && v.accountNum.trimmed().isEmpty())
        problems << QStringLiteral("Please choose the HMO or company account.");
    // Entries the site's settings require, each by its setting's name.
    const QList<QPair<QString, QString>> entries = {
        {QStringLiteral("MiddleName"), p.middleName},
        {QStringLiteral("HouseStreet"), p.houseStreet},
        {QStringLiteral("Barangay"), p.barangay},
        {QStringLiteral("Occupation"), p.occupation},
        {QStringLiteral("Mobile number"), p.contactNumber},
        {QStringLiteral("Whom to nofity incase of emergency"), p.emergencyContact},
        {QStringLiteral("ChiefComplaints"), v.chiefComplaint},
        {QStringLiteral("Requesting Physician"), v.doctorIds.value(0)}};
    // An entry counts as missing only when the settings list its name and its value is blank. The
    // message uses the setting's name as it is, e.g. "Please enter the MiddleName.", except for
    // the emergency contact, which gets a readable phrase. "Requesting Physician" is checked
    // against the first doctor only.
    for (const auto& [entry, value] : entries)
        if (required.contains(entry) && value.trimmed().isEmpty())
            problems << QStringLiteral("Please enter the %1.")
                            .arg(entry == QLatin1String("Whom to nofity incase of emergency")
                                     ? QStringLiteral("person to notify in case of emergency")
                                     : entry);
    // Added last so the length messages follow the entry messages. tooLong reads the column sizes,
    // so a database error there leaves validate with an exception instead of a list.
    problems << tooLong(p, v);
    return problems;
}

// Reads the sizes of the three tables on the first call and keeps them in lengths_. When a read
// throws, lengths_ stays empty, so the next call tries again.
const RegistrationService::Lengths& RegistrationService::lengths() const {
    if (!lengths_) {
        Lengths l;
        l.master =
            app::ColumnSizes::read(connection_, QStringLiteral("patient_data"), QStringLiteral("tbMaster"));
        l.details =
            app::ColumnSizes::read(connection_, QStringLiteral("patient_data"), QStringLiteral("tbMaster2"));
        l.visit = app::ColumnSizes::read(connection_, QStringLiteral("patient_data"),
                                         QStringLiteral("tbOutPatient"));
        lengths_ = l;
    }
    return *lengths_;
}

// Looks the column up in tbMaster, then tbMaster2, then tbOutPatient, and the first nonzero size
// wins. Zero means no size is known, and callers then apply no limit.
int RegistrationService::maxLength(const QString& column) const {
    Lengths l;
    try {
        l = lengths();
    } catch (const db::DbError&) {
        return 0; // the save reads them again and reports the failure
    }
    for (const app::ColumnSizes* table : {&l.master, &l.details, &l.visit})
        if (const int size = table->of(column))
            return size;
    return 0;
}

// Each value is shaped exactly as writePatientDetails or the visit insert writes it, so a name
// with trailing blanks is not refused for blanks that would have been trimmed anyway.
QStringList RegistrationService::tooLong(const PatientRecord& p, const VisitRecord& v) const {
    const Lengths& l = lengths();
    // Each value as it would be written, with the name of its box.
    const QList<std::tuple<const app::ColumnSizes*, const char*, QString, QString>> values = {
        {&l.master, "LastName", QStringLiteral("Last Name"), nameText(p.lastName)},
        {&l.master, "FirstName", QStringLiteral("First Name"), nameText(p.firstName)},
        {&l.master, "MiddleName", QStringLiteral("Middle Name"), nameText(p.middleName)},
        {&l.master, "CivilStatus", QStringLiteral("Civil Status"), p.civilStatus.trimmed()},
        {&l.master, "HouseStreet", QStringLiteral("House/Street"), capitals(p.houseStreet)},
        {&l.master, "Barangay", QStringLiteral("Barangay"), capitals(p.barangay)},
        {&l.master, "Town", QStringLiteral("Town"), capitals(p.town)},
        {&l.master, "Province", QStringLiteral("Province"), capitals(p.province)},
        {&l.master, "ZipCode", QStringLiteral("Zip Code"), p.zipCode.trimmed()},
        {&l.master, "ContactNumber", QStringLiteral("Contact No."), p.contactNumber.trimmed()},
        {&l.master, "CardNumber", QStringLiteral("Card No."), p.cardNumber.trimmed()},
        {&l.details, "Occupation", QStringLiteral("Occupation"), capitals(p.occupation)},
        {&l.details, "Nationality", QStringLiteral("Nationality"), capitals(p.nationality)},
        {&l.details, "Religion", QStringLiteral("Religion"), capitals(p.religion)},
        {&l.details, "EmergencyContact", QStringLiteral("In Case of Emergency"),
         capitals(p.emergencyContact)},
        {&l.details, "EmergencyContactNumber", QStringLiteral("Emergency Contact No."),
         p.emergencyContactNumber.trimmed()},
        {&l.visit, "HMOApprovalNum", QStringLiteral("Approval No."), v.hmoApprovalNum.trimmed()},
        {&l.visit, "ChiefComplaint", QStringLiteral("Chief Complaint"), v.chiefComplaint.trimmed()}};
    QStringList problems;
    for (const auto& [table, column, field, value] : values) {
        const int size = table->of(QString::fromLatin1(column));
        // A size of zero (not found) skips the check. With a size of 30, a 31-character value
        // gives one message naming its box and the size.
        if (size > 0 && value.size() > size)
            problems << app::ColumnSizes::tooLongMessage(field, size);
    }
    return problems;
}

// Writes tbMaster and tbMaster2 for one patient. The thirteen shared values are in the column
// order of both the INSERT and the UPDATE, so a column added to one statement must be added to the
// other and to this list at the same place.
void RegistrationService::writePatientDetails(const PatientRecord& p, bool isNew) {
    // The birth date is stored as a date-time at the start of the day.
    const QVariantList values = {nameText(p.lastName),
                                 nameText(p.firstName),
                                 nameText(p.middleName),
                                 p.sex,
                                 p.birthDate.startOfDay(),
                                 orNull(p.civilStatus),
                                 orNull(capitals(p.houseStreet)),
                                 orNull(capitals(p.barangay)),
                                 orNull(capitals(p.town)),
                                 orNull(capitals(p.province)),
                                 orNull(p.zipCode),
                                 orNull(p.contactNumber),
                                 orNull(p.cardNumber)};
    if (isNew) {
        // A new patient's AccountNum is set to their own hospital number, the same value a
        // Personal visit uses as its account.
        connection_.execute(
            QStringLiteral("INSERT INTO patient_data.tbMaster (LastName, FirstName, MiddleName, Sex,"
                           " BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province, ZipCode,"
                           " ContactNumber, CardNumber, HospNum, AccountNum)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            values + QVariantList{p.hospNum, p.hospNum});
        connection_.execute(
            QStringLiteral("INSERT INTO patient_data.tbMaster2 (HospNum, Occupation, Nationality,"
                           " Religion, EmergencyContact, EmergencyContactNumber)"
                           " VALUES (?, ?, ?, ?, ?, ?)"),
            {p.hospNum, orNull(capitals(p.occupation)), orNull(capitals(p.nationality)),
             orNull(capitals(p.religion)), orNull(capitals(p.emergencyContact)),
             orNull(p.emergencyContactNumber)});
        return;
    }
    // The UPDATE reports how many rows changed; zero means the hospital number has no master row.
    const int changed = connection_.execute(
        QStringLiteral(
            "UPDATE patient_data.tbMaster SET LastName = ?, FirstName = ?, MiddleName = ?, Sex = ?,"
            " BirthDate = ?, CivilStatus = ?, HouseStreet = ?, Barangay = ?, Town = ?, Province = ?,"
            " ZipCode = ?, ContactNumber = ?, CardNumber = ? WHERE HospNum = ?"),
        values + QVariantList{p.hospNum});
    // Thrown before tbMaster2 is touched, so no details row is created for a patient who does not
    // exist.
    if (changed == 0)
        throw std::invalid_argument(
            QStringLiteral("Hospital number %1 does not exist.").arg(p.hospNum).toStdString());
    const int details = connection_.execute(
        QStringLiteral("UPDATE patient_data.tbMaster2 SET Occupation = ?, Nationality = ?, Religion = ?,"
                       " EmergencyContact = ?, EmergencyContactNumber = ? WHERE HospNum = ?"),
        {orNull(capitals(p.occupation)), orNull(capitals(p.nationality)), orNull(capitals(p.religion)),
         orNull(capitals(p.emergencyContact)), orNull(p.emergencyContactNumber), p.hospNum});
    // Patients with a master row but no details row get one inserted here, so a later load finds
    // their details.
    if (details == 0)
        connection_.execute(
            QStringLiteral("INSERT INTO patient_data.tbMaster2 (HospNum, Occupation, Nationality,"
                           " Religion, EmergencyContact, EmergencyContactNumber)"
                           " VALUES (?, ?, ?, ?, ?, ?)"),
            {p.hospNum, orNull(capitals(p.occupation)), orNull(capitals(p.nationality)),
             orNull(capitals(p.religion)), orNull(capitals(p.emergencyContact)),
             orNull(p.emergencyContactNumber)});
}

// Takes both records by value because a new patient's hospital number is assigned here. One server
// timestamp serves validation, number formatting, AdmDate and the history row, so the
// workstation's clock plays no part. Throws invalid_argument with one problem per line when
// validation fails.
RegistrationService::Result RegistrationService::registerVisit(PatientRecord patient, VisitRecord visit) {
    db::TransactionGuard transaction(connection_);
    const QDateTime now = connection_.serverNow();
    const QStringList problems = validate(patient, visit, now.date(), requiredEntries());
    if (!problems.isEmpty())
        throw std::invalid_argument(problems.join(QLatin1Char('\n')).toStdString());

    Result result;
    // A blank hospital number is what marks a new patient; anything else is treated as an existing
    // one, and the update throws if it is not found.
    result.newPatient = patient.hospNum.trimmed().isEmpty();
    if (result.newPatient)
        patient.hospNum = nextNumber("HospNum", "HospNumFormat", now.date());
    writePatientDetails(patient, result.newPatient);

    result.hospNum = patient.hospNum;
    // Every visit gets a new ID number, whether or not the patient is new.
    result.idNum = nextNumber("OPDIDNum", "IDNumFormat", now.date());
    result.admDate = now;
    // A Personal visit bills the patient's own hospital number; loadVisit reads that equality back
    // as Personal.
    const QString account =
        visit.account == VisitRecord::Account::Personal ? patient.hospNum : visit.accountNum.trimmed();
    // The combo is "0" for Personal, "1" for HMO and "2" for company; loadVisit reads only "1" as
    // HMO.
    const QString typeCombo = visit.account == VisitRecord::Account::Personal ? QStringLiteral("0")
                              : visit.account == VisitRecord::Account::HMO    ? QStringLiteral("1")
                                                                              : QStringLiteral("2");
    // The workstation's name is not the clerk's entry: a long one is cut to its column.
    const int hostLength = maxLength(QStringLiteral("HostName"));
    // A size of zero, meaning none was found, leaves the name whole.
    const QString host = hostLength > 0 ? visit.hostName.left(hostLength) : visit.hostName;
    // These eleven values are bound in the order of the INSERT's first eleven columns; the
    // services and then the doctors follow.
    QVariantList values = {result.idNum,
                           patient.hospNum,
                           now,
                           visit.registrationType,
                           orNull(visit.userId),
                           orNull(host),
                           account,
                           typeCombo,
                           orNull(visit.hmoApprovalNum),
                           ageText(patient.birthDate, now.date()),
                           orNull(visit.chiefComplaint.trimmed())};
    // value(i) gives an empty string past the end of the list, which orNull turns into NULL, so
    // exactly maxServices values are always bound, and the same holds for the doctors.
    for (int i = 0; i < maxServices; ++i)
        values << orNull(visit.serviceIds.value(i));
    for (int i = 0; i < maxDoctors; ++i)
        values << orNull(visit.doctorIds.value(i));
    connection_.execute(
        QStringLiteral("INSERT INTO patient_data.tbOutPatient (IDNum, HospNum, AdmDate,"
                       " RegistrationType, UserID, HostName, AccountNum, PatientTypeCombo,"
                       " HMOApprovalNum, Age, ChiefComplaint, ServiceID1, ServiceID2, ServiceID3,"
                       " ServiceID4, ServiceID5, DoctorID1, DoctorID2, DoctorID3, DoctorID4,"
                       " DoctorID5, OPDStatus)"
                       " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'A')"),
        values);
    // The history row repeats the visit's ID number, the chief complaint and the user at the same
    // timestamp as AdmDate.
    connection_.execute(
        QStringLiteral("INSERT INTO patient_data.tbOutPatientHistory (IDNum, HospNum,"
                       " ChiefComplaints, UserID, Transdate) VALUES (?, ?, ?, ?, ?)"),
        {result.idNum, patient.hospNum, orNull(visit.chiefComplaint.trimmed()), orNull(visit.userId), now});
    transaction.commit();
    return result;
}

// Reads AdmDate and the database's own current time in a single query, so the edit window and the
// validation both use the server's date. The UPDATE matches both IDNum and HospNum, so a visit can
// be edited only through the patient it belongs to. The number, the admission date, the user, the
// host and the age stay as they were registered.
void RegistrationService::updateVisit(const PatientRecord& patient, const VisitRecord& visit) {
    db::TransactionGuard transaction(connection_);
    const auto current = connection_.query(
        QStringLiteral("SELECT AdmDate, %1 AS Today FROM patient_data.tbOutPatient WHERE IDNum = ?")
            .arg(connection_.dialect().now()),
        {visit.idNum});
    if (current.isEmpty())
        throw std::invalid_argument(QStringLiteral("No Records Found.").toStdString());
    // A visit older than the window is refused before any patient data is written.
    if (!mayEdit(current.first().date(QStringLiteral("AdmDate")),
                 current.first().date(QStringLiteral("Today"))))
        throw std::invalid_argument(
            QStringLiteral("You are not allowed to edit previous OPD consultation!").toStdString());
    const QStringList problems =
        validate(patient, visit, current.first().date(QStringLiteral("Today")), requiredEntries());
    if (!problems.isEmpty())
        throw std::invalid_argument(problems.join(QLatin1Char('\n')).toStdString());
    writePatientDetails(patient, false);
    const QString account =
        visit.account == VisitRecord::Account::Personal ? patient.hospNum : visit.accountNum.trimmed();
    QVariantList values = {visit.registrationType, account, orNull(visit.hmoApprovalNum),
                           orNull(visit.chiefComplaint.trimmed())};
    for (int i = 0; i < maxServices; ++i)
        values << orNull(visit.serviceIds.value(i));
    for (int i = 0; i < maxDoctors; ++i)
        values << orNull(visit.doctorIds.value(i));
    values << visit.idNum << patient.hospNum;
    // Anything other than exactly one changed row, e.g. an ID number under a different hospital
    // number, is reported as not found.
    const int changed = connection_.execute(
        QStringLiteral(
            "UPDATE patient_data.tbOutPatient SET RegistrationType = ?, AccountNum = ?, HMOApprovalNum = ?,"
            " ChiefComplaint = ?, ServiceID1 = ?, ServiceID2 = ?, ServiceID3 = ?, ServiceID4 = ?,"
            " ServiceID5 = ?, DoctorID1 = ?, DoctorID2 = ?, DoctorID3 = ?, DoctorID4 = ?, DoctorID5 = ?"
            " WHERE IDNum = ? AND HospNum = ?"),
        values);
    if (changed != 1)
        throw std::invalid_argument(QStringLiteral("No Records Found.").toStdString());
    // Logs the edit with the database's time, the editing user and the application version.
    connection_.execute(
        QStringLiteral("INSERT INTO patient_data.tbAdmpatientInfoupdate (Hospnum, IDNum, Transdate,"
                       " UserID, Remarks, Module, Version) VALUES (?, ?, %1, ?, ?, 'OPD Registration', ?)")
            .arg(connection_.dialect().now()),
        {patient.hospNum, visit.idNum, orNull(visit.userId), QStringLiteral("Registration edited"),
         QStringLiteral(OPD_VERSION)});
    transaction.commit();
}

// Looks within the server's current day, from midnight up to the next midnight, for a visit
// without a DcrDate whose status is not 'R'. The latest one is returned, with the higher ID number
// breaking a tie in AdmDate.
std::optional<RegistrationService::OpenVisit>
RegistrationService::openVisitToday(const QString& hospNum) const {
    const QDate today = connection_.serverNow().date();
    const auto rows = connection_.query(
        QStringLiteral(
            "SELECT IDNum, AdmDate FROM patient_data.tbOutPatient WHERE HospNum = ? AND OPDStatus <> 'R'"
            " AND DcrDate IS NULL AND AdmDate >= ? AND AdmDate < ? ORDER BY AdmDate DESC, IDNum DESC"),
        {hospNum.trimmed(), QDateTime(today, QTime(0, 0)), QDateTime(today.addDays(1), QTime(0, 0))});
    if (rows.isEmpty())
        return std::nullopt;
    return OpenVisit{rows.first().text(QStringLiteral("IDNum")),
                     rows.first().dateTime(QStringLiteral("AdmDate"))};
}

// The same search, but for visits admitted before today's midnight; only the most recent one is
// fetched.
std::optional<RegistrationService::OpenVisit>
RegistrationService::olderOpenVisit(const QString& hospNum) const {
    const QDate today = connection_.serverNow().date();
    const auto rows = connection_.query(
        QStringLiteral(
            "SELECT IDNum, AdmDate FROM patient_data.tbOutPatient WHERE HospNum = ? AND DcrDate IS NULL"
            " AND OPDStatus <> 'R' AND AdmDate < ? ORDER BY AdmDate DESC, IDNum DESC LIMIT 1"),
        {hospNum.trimmed(), QDateTime(today, QTime(0, 0))});
    if (rows.isEmpty())
        return std::nullopt;
    return OpenVisit{rows.first().text(QStringLiteral("IDNum")),
                     rows.first().dateTime(QStringLiteral("AdmDate"))};
}

// Takes the latest visit of any date whose status is not 'R', whether or not it has a DcrDate, and
// loads it in full.
std::optional<VisitRecord> RegistrationService::lastVisit(const QString& hospNum) const {
    const QVariant idNum = connection_.scalar(
        QStringLiteral("SELECT IDNum FROM patient_data.tbOutPatient WHERE HospNum = ? AND OPDStatus <> 'R'"
                       " ORDER BY AdmDate DESC, IDNum DESC LIMIT 1"),
        {hospNum.trimmed()});
    // A patient with no such visit gives a null scalar, and a blank ID is treated the same way.
    if (idNum.isNull() || idNum.toString().trimmed().isEmpty())
        return std::nullopt;
    return loadVisit(idNum.toString());
}

// The LEFT JOIN lets a patient without a tbMaster2 row still load; the detail columns are then
// null in the result.
std::optional<PatientRecord> RegistrationService::loadPatient(const QString& hospNum) const {
    const auto rows = connection_.query(
        QStringLiteral("SELECT m.*, m2.Occupation, m2.Nationality, m2.Religion, m2.EmergencyContact,"
                       " m2.EmergencyContactNumber FROM patient_data.tbMaster m"
                       " LEFT JOIN patient_data.tbMaster2 m2 ON m2.HospNum = m.HospNum WHERE m.HospNum = ?"),
        {hospNum.trimmed()});
    if (rows.isEmpty())
        return std::nullopt;
    const auto r = rows.first();
    PatientRecord p;
    p.hospNum = r.text(QStringLiteral("HospNum"));
    p.lastName = r.text(QStringLiteral("LastName"));
    p.firstName = r.text(QStringLiteral("FirstName"));
    p.middleName = r.text(QStringLiteral("MiddleName"));
    p.sex = r.text(QStringLiteral("Sex"));
    p.birthDate = r.date(QStringLiteral("BirthDate"));
    p.civilStatus = r.text(QStringLiteral("CivilStatus"));
    p.houseStreet = r.text(QStringLiteral("HouseStreet"));
    p.barangay = r.text(QStringLiteral("Barangay"));
    p.town = r.text(QStringLiteral("Town"));
    p.province = r.text(QStringLiteral("Province"));
    p.zipCode = r.text(QStringLiteral("ZipCode"));
    p.contactNumber = r.text(QStringLiteral("ContactNumber"));
    p.cardNumber = r.text(QStringLiteral("CardNumber"));
    p.occupation = r.text(QStringLiteral("Occupation"));
    p.nationality = r.text(QStringLiteral("Nationality"));
    p.religion = r.text(QStringLiteral("Religion"));
    p.emergencyContact = r.text(QStringLiteral("EmergencyContact"));
    p.emergencyContactNumber = r.text(QStringLiteral("EmergencyContactNumber"));
    return p;
}

// The inner join with tbMaster means a visit whose hospital number has no master row is not found.
std::optional<VisitRecord> RegistrationService::loadVisit(const QString& idNum) const {
    const auto rows = connection_.query(
        QStringLiteral("SELECT o.*, m.HospNum AS PatientHospNum FROM patient_data.tbOutPatient o"
                       " JOIN patient_data.tbMaster m ON m.HospNum = o.HospNum WHERE o.IDNum = ?"),
        {idNum.trimmed()});
    if (rows.isEmpty())
        return std::nullopt;
    const auto r = rows.first();
    VisitRecord v;
    v.idNum = r.text(QStringLiteral("IDNum"));
    v.hospNum = r.text(QStringLiteral("HospNum"));
    v.admDate = r.dateTime(QStringLiteral("AdmDate"));
    v.registrationType = static_cast<int>(r.integer(QStringLiteral("RegistrationType")));
    // Blank slots are skipped, so the lists close up: services "S1", blank and "S3" come back as
    // {"S1", "S3"}, and a later save writes them into slots 1 and 2.
    for (int i = 1; i <= maxServices; ++i) {
        const QString id = r.text(QStringLiteral("ServiceID%1").arg(i));
        if (!id.isEmpty())
            v.serviceIds << id;
    }
    for (int i = 1; i <= maxDoctors; ++i) {
        const QString id = r.text(QStringLiteral("DoctorID%1").arg(i));
        if (!id.isEmpty())
            v.doctorIds << id;
    }
    v.accountNum = r.text(QStringLiteral("AccountNum"));
    const QString combo = r.text(QStringLiteral("PatientTypeCombo"));
    // An empty account or one equal to the hospital number means Personal; otherwise a combo of
    // "1" means HMO and any other value means Company.
    v.account = v.accountNum.isEmpty() || v.accountNum == v.hospNum ? VisitRecord::Account::Personal
                : combo == QLatin1String("1")                       ? VisitRecord::Account::HMO
                                                                    : VisitRecord::Account::Company;
    v.hmoApprovalNum = r.text(QStringLiteral("HMOApprovalNum"));
    v.chiefComplaint = r.text(QStringLiteral("ChiefComplaint"));
    v.userId = r.text(QStringLiteral("UserID"));
    v.hostName = r.text(QStringLiteral("HostName"));
    return v;
}

} // namespace opd::components
