/*
 * Builds and runs the patient-database queries of the out-patient module: patient and visit
 * searches, name checks and renames, amounts owed, account and rate lookups, the request counter
 * and a visit's doctor. Two SQL rules, complete vital signs and the doctor's display name, are
 * kept as text templates. Each can run alone with a bound value, or be spliced into larger
 * statements over a column name that requireColumn has accepted. Searches add one condition per
 * non-empty argument and append its value to params, so the placeholders and the values stay in
 * the same order.
 */
#include "PatientData.h"

#include "Catalogue.h"
#include "db/DbError.h"

#include <QRegularExpression>

namespace opd::db::patient_data {

namespace {

// The SQL twins are spliced into statements: only a plain (qualified) column name is accepted.
const QString& requireColumn(const QString& column) {
    // The pattern is static, so it is compiled only once. It accepts a bare or one-dot-qualified
    // identifier such as "IDNum" or "o.IDNum". Spaces, quotes, parentheses or a second dot throw
    // DbError before any SQL is built.
    static const QRegularExpression name(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    if (!name.match(column).hasMatch())
        throw DbError(QStringLiteral("\"%1\" is not a column name.").arg(column));
    return column;
}

// %1 is replaced as text, so a caller passes either "?" to bind an admission number or a checked
// column expression. Any single reading that passes all four tests gives '1'. A reading with BP
// "120/80" but a blank pulse rate does not count.
QString vitalSignsRule(const QString& idNumExpr) {
    return QStringLiteral(
               "(CASE WHEN EXISTS (SELECT 1 FROM station.tbNurseVitalSigns vs_rule WHERE vs_rule.Idnum = %1"
               " AND COALESCE(TRIM(vs_rule.BP), '') NOT IN ('', '/')"
               " AND COALESCE(TRIM(vs_rule.Temperature), '') <> ''"
               " AND COALESCE(TRIM(vs_rule.PulseRate), '') <> ''"
               " AND COALESCE(TRIM(vs_rule.RespRate), '') <> '') THEN '1' ELSE '0' END)")
        .arg(idNumExpr);
}

// When no doctor row matches, the subquery is NULL and COALESCE turns it into ''. Example:
// LastName "DOE ", FirstName "JANE", MiddleName NULL gives "DOE", then ", ", then TRIM("JANE ") =
// "JANE", so "DOE, JANE". The four arguments go into one arg call, so the part expressions are
// substituted in one pass.
QString doctorNameRule(const QString& doctorIdExpr) {
    // Parts are trimmed first, so that a separator appears only between parts that are there.
    return QStringLiteral("COALESCE((SELECT TRIM(%2"
                          " || CASE WHEN %2 <> '' AND %3 || %4 <> '' THEN ', ' ELSE '' END"
                          " || TRIM(%3 || ' ' || %4))"
                          " FROM build_file.tbCoDoctor dr_rule WHERE dr_rule.DoctorID = %1), '')")
        .arg(doctorIdExpr, QStringLiteral("COALESCE(TRIM(dr_rule.LastName), '')"),
             QStringLiteral("COALESCE(TRIM(dr_rule.FirstName), '')"),
             QStringLiteral("COALESCE(TRIM(dr_rule.MiddleName), '')"));
}

} // namespace

// %1 is the dialect's text form of the admission timestamp and %2 is the vital-signs rule over
// o.IDNum. The CASE leaves "Registered By" as '' when no employee matches o.UserID, which it
// detects by a NULL EmployeeID.
QString outPatientListColumns_sql(const Dialect& d) {
    return QStringLiteral(
               "o.HospNum AS \"Hospital #\", o.IDNum AS \"Admission #\","
               " RTRIM(COALESCE(m.LastName, '')) || ', ' || RTRIM(COALESCE(m.FirstName, '')) || '  '"
               " || RTRIM(COALESCE(m.MiddleName, '')) AS \"Patient Name\","
               " %1 AS \"Admission Date\", m.AccountNum AS account, o.BillingDate AS BillingDate,"
               " o.ExpirationDate AS ExpirationDate, o.OPDStatus, m.FileNum, s.Service,"
               " CASE WHEN p.EmployeeID IS NULL THEN '' ELSE RTRIM(COALESCE(p.LastName, '') || ', '"
               " || COALESCE(p.FirstName, '') || ' ' || COALESCE(p.MiddleName, '')) END AS \"Registered By\","
               " o.HostName, %2 AS CompleteVitalSigns, COALESCE(o.ERNum, '') AS ERNum,"
               " COALESCE(rt.Name, '') AS RegistrationType, o.AdmDate AS AdmDate, o.DcrDate AS DcrDate")
        .arg(d.listDateTimeText(QStringLiteral("o.AdmDate")), vitalSignsRule(QStringLiteral("o.IDNum")));
}

// The rule is spliced with "?" and the admission number is bound as its value.
QString fn_WithCompleteVitalSigns(Connection& c, const QString& idNum) {
    return ResultSet::toText(c.scalar(
        QStringLiteral("SELECT %1 AS CompleteVitalSigns").arg(vitalSignsRule(QStringLiteral("?"))), {idNum}));
}

// The column is checked first because it enters the SQL as text, not as a bound value.
QString fn_WithCompleteVitalSigns_sql(const QString& idNumColumn) {
    return vitalSignsRule(requireColumn(idNumColumn));
}

QString fn_GetDrName(Connection& c, const QString& doctorId) {
    return ResultSet::toText(
        c.scalar(QStringLiteral("SELECT %1 AS DrName").arg(doctorNameRule(QStringLiteral("?"))), {doctorId}));
}

QString fn_GetDrName_sql(const QString& doctorIdColumn) {
    return doctorNameRule(requireColumn(doctorIdColumn));
}

// With all three arguments empty, this returns the newest revokedSearchLimit revoked visits.
ResultSet sp_AOPD_Search_RevokedOutPatients(Connection& c, const QString& lastName, const QString& hospNum,
                                            const QString& idNum) {
    const Dialect& d = c.dialect();
    // Blanks around a typed search value are not part of it.
    const QString last = lastName.trimmed().toUpper();
    const QString hosp = hospNum.trimmed();
    const QString id = idNum.trimmed();

    QString sql = QStringLiteral("SELECT ") + outPatientListColumns_sql(d) +
                  QStringLiteral(" FROM patient_data.tbOutPatient o");
    // A visit without its patient's record has no name key, so a name finds only visits with their
    // patient.
    sql += QStringLiteral(" LEFT JOIN patient_data.tbMaster m ON m.HospNum = o.HospNum"
                          " LEFT JOIN build_file.tbCoService s ON s.ServiceID = o.ServiceID1"
                          " LEFT JOIN password.tbPasswordMaster p ON p.EmployeeID = o.UserID"
                          " LEFT JOIN build_file.tbCoRegistrationType rt ON rt.Code = o.RegistrationType"
                          " WHERE o.OPDStatus = 'R'");

    QVariantList params;
    if (!last.isEmpty()) {
        // The patient's last name in capitals is kept on the visit: the names that begin with the
        // text are one range of the revoked visits' name index (code-point order on both backends).
        sql += QStringLiteral(" AND o.ListLastName >= ? AND o.ListLastName < ?");
        // Example: "smi" has become "SMI", so the range runs from "SMI" up to "SMJ". That takes
        // "SMITH" and stops before any name starting with "SMJ".
        params << last << lastNamePrefixEnd(last);
    }
    if (!hosp.isEmpty()) {
        sql += QStringLiteral(" AND o.HospNum = ?");
        params << hosp;
    }
    if (!id.isEmpty()) {
        sql += QStringLiteral(" AND o.IDNum = ?");
        params << id;
    }
    // The limit is an integer constant formatted into the text. IDNum as the second key fixes the
    // order among visits admitted at the same moment.
    sql += QStringLiteral(" ORDER BY o.AdmDate DESC, o.IDNum DESC LIMIT %1").arg(revokedSearchLimit);
    return c.query(sql, params);
}

// Raises the last UTF-16 unit by one, so "SMI" gives "SMJ". Every string that starts with the
// prefix sorts at or after the prefix and before the result. back() needs a non-empty string, so
// the search calls this only when the name is not empty.
QString lastNamePrefixEnd(const QString& prefix) {
    QString end = prefix;
    end.back() = QChar(static_cast<char16_t>(end.back().unicode() + 1));
    return end;
}

// IsHMO is compared with 0, so any non-zero flag counts. The account number is bound untrimmed.
ResultSet SP_AOPD_CheckCompanyAccount(Connection& c, const QString& accountNumber) {
    return c.query(QStringLiteral("SELECT AccountNum, Company FROM build_file.tbCoCompany"
                                  " WHERE AccountNum = ? AND IsHMO <> 0"),
                   {accountNumber});
}

ResultSet SP_AOPD_CheckCompanyAccount_RateH(Connection& c, const QString& accountNumber) {
    return c.query(QStringLiteral("SELECT AccountNum, Company FROM build_file.tbCoCompany"
                                  " WHERE AccountNum = ? AND IsRateH <> 0"),
                   {accountNumber});
}

// UPPER on the stored name and toUpper on the argument make the match ignore case. The argument is
// not trimmed. LIMIT 1 gives at most one row, however many patients share the name.
ResultSet sp_Adm_ValidateLastName(Connection& c, const QString& lastName) {
    return c.query(
        QStringLiteral("SELECT LastName FROM patient_data.tbMaster WHERE UPPER(LastName) = ? LIMIT 1"),
        {lastName.toUpper()});
}

ResultSet sp_Adm_ComputePatientsOldAccounts(Connection& c, const QString& hospNum) {
    // Summed in whole centavos, so that no float residue reaches the text.
    const qint64 centavos =
        c.scalar(
             QStringLiteral(
                 "SELECT CAST(COALESCE(SUM(CAST(ROUND((Amount - AmountPaid) * 100) AS BIGINT)), 0) AS BIGINT)"
                 " FROM billing.tbPatientBill WHERE HospNum = ? AND Amount > AmountPaid"),
             {hospNum})
            .toLongLong();
    // Integer division and remainder build the text. 12345 centavos give "123" and "45", so
    // "123.45". 5 centavos give "0" and the zero-padded "05", so "0.05".
    const QString amount =
        QStringLiteral("%1.%2").arg(centavos / 100).arg(centavos % 100, 2, 10, QLatin1Char('0'));
    return ResultSet({QStringLiteral("Amount")}, {QVariantList{amount}});
}

} // namespace opd::db::patient_data

namespace opd::db::patient_data {

// Runs one query, then rebuilds each row into the seven grid columns in Qt, computing the age and
// formatting the last visit there.
ResultSet sp_Adm_MasterPatientSearch(Connection& c, const QString& lastName, const QString& firstName,
                                     const QString& middleName, const QString& sex, const QString& hospNum,
                                     const QString& birthDateFilter, int lowerAge, int upperAge) {
    const Dialect& d = c.dialect();
    // The raw BirthDate and the newest AdmDate (NULL when the patient has no visit) come back as
    // values for Age and LastVisit. WHERE 1 = 1 lets every filter begin with AND.
    QString sql = QStringLiteral(
        "SELECT RTRIM(COALESCE(m.LastName, '')) || ', ' || RTRIM(COALESCE(m.FirstName, '')) || ' '"
        " || RTRIM(COALESCE(m.MiddleName, '')) AS \"Patient Name\", m.HospNum, COALESCE(m.Sex, '') AS Sex,"
        " %1 AS BirthDate, m.BirthDate AS BirthDateValue, COALESCE(m.HouseStreet, '') AS HouseStreet,"
        " TRIM(COALESCE(m.Barangay, '') || ' ' || COALESCE(m.Town, '') || ' ' || COALESCE(m.Province, '')) AS Address,"
        " (SELECT MAX(o.AdmDate) FROM patient_data.tbOutPatient o WHERE o.HospNum = m.HospNum) AS LastVisitValue"
        " FROM patient_data.tbMaster m WHERE 1 = 1")
                      .arg(d.listDateText(QStringLiteral("m.BirthDate")));
    QVariantList params;
    // Names are stored in capitals; a prefix is an index range, which works on every backend.
    auto prefix = [&](const QString& column, const QString& value) {
        const QString v = value.trimmed().toUpper();
        if (v.isEmpty())
            return;
        sql += QStringLiteral(" AND m.%1 >= ? AND m.%1 < ?").arg(column);
        params << v << v + QChar(0xFFFF);
    };
    prefix(QStringLiteral("LastName"), lastName);
    prefix(QStringLiteral("FirstName"), firstName);
    prefix(QStringLiteral("MiddleName"), middleName);
    if (!sex.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND m.Sex = ?");
        params << sex.trimmed().toUpper();
    }
    if (!hospNum.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND m.HospNum = ?");
        params << hospNum.trimmed();
    }
    // "YYYY", "YYYY.MM" or "YYYY.MM.DD": a range of birth dates.
    const QStringList parts = birthDateFilter.trimmed().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    // Example: "YYYY.05" gives month 5 and day 0, so the range runs from the 1st of May of that
    // year to one month later. A year alone covers that whole year, and a given day covers that
    // one day. Missing parts read as 0 through value() and toInt(). A date that is not valid, such
    // as day 31 in a 30-day month or text that is not a number, adds no condition.
    if (!parts.isEmpty()) {
        const int year = parts.value(0).toInt();
        const int month = parts.value(1).toInt();
        const int day = parts.value(2).toInt();
        QDate from(year, month > 0 ? month : 1, day > 0 ? day : 1);
        QDate to = day > 0 ? from.addDays(1) : month > 0 ? from.addMonths(1) : from.addYears(1);
        if (from.isValid()) {
            sql += QStringLiteral(" AND m.BirthDate >= ? AND m.BirthDate < ?");
            params << from.startOfDay() << to.startOfDay();
        }
    }
    if (lowerAge > 0 || upperAge > 0) {
        // Age in whole years today: born after today minus (upper + 1) years and on or before today
        // minus lower years.
        const QDate today = QDate::currentDate();
        // The bounds are sorted, so swapped arguments work. One bound alone counts from 0: lower
        // 20 with upper 0 gives ages 0 through 20.
        const int low = qMin(lowerAge, upperAge);
        const int high = qMax(lowerAge, upperAge);
        sql += QStringLiteral(" AND m.BirthDate > ? AND m.BirthDate <= ?");
        // endOfDay settles the boundary days. With lower 20, a patient whose 20th birthday is
        // today is included. With upper 30, one who turns 31 today is excluded, because that bound
        // is '>'.
        params << today.addYears(-(high + 1)).endOfDay() << today.addYears(-low).endOfDay();
    }
    sql += QStringLiteral(" ORDER BY m.LastName, m.FirstName, m.MiddleName, m.HospNum LIMIT %1").arg(masterSearchLimit);
    const ResultSet rows = c.query(sql, params);
    // Ages and the last visit as the grid shows them.
    QStringList columns = {QStringLiteral("Patient Name"), QStringLiteral("HospNum"), QStringLiteral("Sex"),
                           QStringLiteral("BirthDate"), QStringLiteral("Age"), QStringLiteral("Address"),
                           QStringLiteral("LastVisit")};
    std::vector<QVariantList> out;
    out.reserve(static_cast<size_t>(rows.size()));
    const QDate today = QDate::currentDate();
    for (const auto row : rows) {
        const QDate born = row.date(QStringLiteral("BirthDateValue"));
        QString age;
        if (born.isValid()) {
            // Age is the difference in years, one less while this year's birthday is still ahead.
            // Example: born on the 15th of a month and checked on the 10th of that month, the
            // difference drops by one. The birthday is clamped to the month's length, so a 29
            // February birth counts on the 28th in other years. qMax keeps a future birth date at
            // 0.
            int years = today.year() - born.year();
            if (QDate(today.year(), born.month(), qMin(born.day(), QDate(today.year(), born.month(), 1).daysInMonth())) > today)
                --years;
            age = QString::number(qMax(0, years));
        }
        // A NULL newest visit reads as an invalid date-time, which gives an empty LastVisit.
        const QDateTime last = row.dateTime(QStringLiteral("LastVisitValue"));
        // simplified() collapses the blanks that empty parts leave, here and in the patient name.
        const QString address = (row.text(QStringLiteral("HouseStreet")) + QLatin1Char(' ') +
                                 row.text(QStringLiteral("Address"))).simplified();
        out.push_back({row.text(QStringLiteral("Patient Name")).simplified(), row.text(QStringLiteral("HospNum")),
                       row.text(QStringLiteral("Sex")), row.text(QStringLiteral("BirthDate")), age, address,
                       last.isValid() ? last.toString(QStringLiteral("MM/dd/yyyy")) : QString()});
    }
    return ResultSet(columns, std::move(out));
}

// Revoked visits (OPDStatus 'R') are left out. The hospital number is trimmed before it is bound.
ResultSet sp_AOPD_Search_Inpatient_And_Outpatient_Registration(Connection& c, const QString& hospNum) {
    return c.query(QStringLiteral("SELECT IDNum, AdmDate, DcrDate,"
                                  " CASE WHEN COALESCE(ERNum, '') = '' THEN 'O' ELSE 'E' END AS PatientType"
                                  " FROM patient_data.tbOutPatient WHERE HospNum = ? AND OPDStatus <> 'R'"
                                  " ORDER BY AdmDate DESC"),
                   {hospNum.trimmed()});
}

ResultSet sp_aopd_search_tbmaster(Connection& c, const QString& hospNum) {
    return c.query(QStringLiteral("SELECT LastName, FirstName, MiddleName, HospNum FROM patient_data.tbMaster"
                                  " WHERE HospNum = ?"),
                   {hospNum.trimmed()});
}

// Each part is trimmed and capitalised, and NULL first or middle names count as ''. So an empty
// argument matches a patient who has none.
ResultSet sp_aopd_search_duplicate_name(Connection& c, const QString& lastName, const QString& firstName,
                                        const QString& middleName) {
    return c.query(QStringLiteral("SELECT HospNum FROM patient_data.tbMaster WHERE UPPER(LastName) = ?"
                                  " AND UPPER(COALESCE(FirstName, '')) = ? AND UPPER(COALESCE(MiddleName, '')) = ?"),
                   {lastName.trimmed().toUpper(), firstName.trimmed().toUpper(), middleName.trimmed().toUpper()});
}

// The new parts are stored trimmed and in capitals, as the searches expect. An unknown hospital
// number gives 0.
int sp_aopd_change_name(Connection& c, const QString& lastName, const QString& firstName, const QString& middleName,
                        const QString& hospNum) {
    return c.execute(QStringLiteral("UPDATE patient_data.tbMaster SET LastName = ?, FirstName = ?, MiddleName = ?"
                                    " WHERE HospNum = ?"),
                     {lastName.trimmed().toUpper(), firstName.trimmed().toUpper(), middleName.trimmed().toUpper(),
                      hospNum.trimmed()});
}

} // namespace opd::db::patient_data

// --- what a visit's account changes in the price --------------------------------------------------------

namespace opd::db::patient_data {

// When the department has its own exam table, its row is tagged Source 1 and the other-revenues
// row Source 2. UNION ALL keeps both, and ORDER BY Source LIMIT 1 picks the department's rate when
// it exists. The table and column names are spliced from the catalogue entry. params follows the
// placeholders: item, then the department if the table has OtherSectionID, then item and
// department.
ResultSet spOPD_Get_RateF(Connection& c, const QString& revenueId, const QString& itemId) {
    const QString revenue = revenueId.trimmed().toUpper();
    const QString item = itemId.trimmed().toUpper();
    // A department's services may be kept among the other revenues; its own table comes first.
    QString sql;
    QVariantList params;
    if (const catalogue::ExamTable* t = catalogue::examTableOfDepartment(revenue)) {
        sql = QStringLiteral("SELECT RateF, 1 AS Source FROM build_file.%1 WHERE %2 = ?")
                  .arg(QLatin1String(t->table), QLatin1String(t->idColumn));
        params << item;
        if (catalogue::hasOtherSection(*t)) {
            sql += QStringLiteral(" AND OtherSectionID = ?");
            params << revenue;
        }
        sql += QStringLiteral(" UNION ALL ");
    }
    sql += QStringLiteral("SELECT RateF, 2 AS Source FROM build_file.tbCoOtherRevenue WHERE OtherRevenueID = "
                          "? AND OtherSectionID = ?");
    params << item << revenue;
    return c.query(QStringLiteral("SELECT RateF FROM (%1) AS rates ORDER BY Source LIMIT 1").arg(sql),
                   params);
}

ResultSet spAOPD_CheckLearCompany(Connection& c, const QString& idNum, const QString& hospNum) {
    return c.query(
        QStringLiteral("SELECT AccountNum FROM patient_data.tbOPDCompanyTag WHERE IDNum = ? AND HospNum = ?"),
        {idNum.trimmed(), hospNum.trimmed()});
}

ResultSet spAOPD_CheckVAAccount(Connection& c, const QString& accountNumber) {
    return c.query(QStringLiteral("SELECT AccountNum FROM patient_data.tbVAAccount WHERE AccountNum = ?"),
                   {accountNumber.trimmed()});
}

ResultSet spAOPD_GetVARate(Connection& c, const QString& accountNumber, const QString& revenueId,
                           const QString& itemId, const QString& locationId) {
    return c.query(
        QStringLiteral("SELECT VARate FROM patient_data.tbVARate"
                       " WHERE AccountNum = ? AND RevenueID = ? AND ItemID = ? AND LocationID = ?"),
        // No department or location is an empty one, never NULL.
        {accountNumber.trimmed(), QString(QLatin1String("")) + revenueId.trimmed(), itemId.trimmed(),
         QString(QLatin1String("")) + locationId.trimmed()});
}

ResultSet sp_AOPD_CheckIfInternational(Connection& c, const QString& idNum) {
    return c.query(QStringLiteral("SELECT IDNum, COALESCE(Nationality, '') AS Nationality"
                                  " FROM patient_data.tbOPDInternational WHERE IDNum = ?"),
                   {idNum.trimmed()});
}

// The increment and the read happen in one UPDATE ... RETURNING on the row with CounterID 1, so
// each call returns the next value. An empty result means that row is absent.
qint64 NextRequestTransNum(Connection& c) {
    const ResultSet counter = c.query(QStringLiteral("UPDATE patient_data.tbAdmLastNumber SET TransNum = "
                                                     "TransNum + 1 WHERE CounterID = 1 RETURNING TransNum"));
    if (counter.isEmpty())
        throw DbError(
            QStringLiteral("The request transaction counter is missing (tbAdmLastNumber has no "
                           "row); nothing was saved. Ask the administrator to run opd-admin init."));
    return counter.first().integer(QStringLiteral("TransNum"));
}

// The LEFT JOIN keeps the visit row, with blank doctor fields, when DoctorID1 matches no doctor.
// COALESCE turns a NULL Tamblor into 0.
ResultSet VisitDoctor(Connection& c, const QString& idNum) {
    return c.query(
        QStringLiteral(
            "SELECT COALESCE(d.DoctorID, '') AS DoctorID, TRIM(COALESCE(d.LastName, '')) AS LastName,"
            " TRIM(COALESCE(d.FirstName, '')) AS FirstName, TRIM(COALESCE(d.MiddleName, '')) AS MiddleName,"
            " COALESCE(p.Tamblor, 0) AS Tamblor"
            " FROM patient_data.tbOutPatient p LEFT JOIN build_file.tbCoDoctor d ON p.DoctorID1 = d.DoctorID"
            " WHERE p.IDNum = ?"),
        {idNum.trimmed()});
}

} // namespace opd::db::patient_data
