#include "OutPatientListing.h"

#include "db/procs/PatientData.h"

namespace opd::registry {

namespace {

// The smallest text above every text that begins with prefix, in code-point order: the prefix with its
// last character raised by one. Both backends compare these bounds in code-point order (SQLite's
// binary collation, PostgreSQL's "C"), so the range holds exactly the names that begin with prefix.
QString prefixUpperBound(const QString& prefix) {
    QString bound = prefix;
    bound.back() = QChar(static_cast<char16_t>(bound.back().unicode() + 1));
    return bound;
}

// The last name as the list compares it: in capitals and in code-point order.
QString lastNameKey(const db::Dialect& dialect, const QString& table) {
    const QString key = QStringLiteral("UPPER(%1LastName)").arg(table);
    return dialect.isSqlite() ? key : key + QStringLiteral(" COLLATE \"C\"");
}

// Counts of a searched value's rows below which the list starts at that value's rows rather than at
// the newest visits: about where both ways cost the same on a year of a busy clinic.
constexpr int patientsBound = 12000;
constexpr int serviceVisitsBound = 20000;

// Ordinary and EmergencyRoom each keep their newest visits by ORDER BY ... LIMIT, which stops early when
// walking the newest visits; Both and OrdinaryRanked number every matching visit within its half and
// keep the first ones, for searches that read all of a value's visits anyway.
enum class Half { Ordinary, EmergencyRoom, Both, OrdinaryRanked };

// The admission numbers of one half's newest visits. Only keys are sorted here, so that the columns
// that cost a look-up each are computed for the kept rows alone.
//
// On SQLite, a unary + keeps a term from leading the search, so that only the chosen access can use
// an index: SQLite has no statistics of values to choose by. PostgreSQL gets the plain terms.
QString keysOfHalf(const db::Dialect& dialect, const OutPatientFilter& filter, Half half,
                   OutPatientListing::Access access, QVariantList& params) {
    using Access = OutPatientListing::Access;
    const bool sqlite = dialect.isSqlite();
    const QString steer = sqlite && access != Access::Newest ? QStringLiteral("+") : QString();
    const bool cardNumber = OutPatientListing::isCardNumber(filter.lastName);
    const QString lastName = filter.lastName.trimmed();
    const bool needsPatient = !lastName.isEmpty() || filter.zipCode.has_value();

    const bool ranked = half == Half::Both || half == Half::OrdinaryRanked;
    QString sql = ranked ? QStringLiteral("SELECT o.IDNum, ROW_NUMBER() OVER (PARTITION BY"
                                          " COALESCE(o.ERNum, '') = '' ORDER BY o.AdmDate DESC,"
                                          " o.IDNum DESC) AS rank_in_half")
                         : QStringLiteral("SELECT o.IDNum, o.AdmDate");
    sql += QStringLiteral(" FROM patient_data.tbOutPatient o");
    if (needsPatient)
        sql += QStringLiteral(" JOIN patient_data.tbMaster m ON m.HospNum = o.HospNum");
    sql += QStringLiteral(" WHERE o.OPDStatus <> 'R'");
    // PostgreSQL gets plain column tests, whose share of the rows its statistics know; SQLite would
    // take the plain test of the ordinary half for a reason to search the emergency-room numbers.
    if (half == Half::Ordinary || half == Half::OrdinaryRanked)
        sql += sqlite ? QStringLiteral(" AND COALESCE(o.ERNum, '') = ''")
                      : QStringLiteral(" AND (o.ERNum IS NULL OR o.ERNum = '')");
    else if (half == Half::EmergencyRoom)
        sql += QStringLiteral(" AND o.ERNum <> ''");

    // State. A discharged list always keeps to discharged visits; the registration day or period
    // narrows it when one is asked for.
    if (!filter.discharged) {
        sql += QStringLiteral(" AND %1o.DcrDate IS NULL").arg(steer);
    } else {
        sql += QStringLiteral(" AND %1o.DcrDate IS NOT NULL").arg(steer);
        if (filter.sortByDate && filter.startDate.isValid()) {
            const QDate last = filter.byPeriod ? filter.endDate : filter.startDate;
            if (last.isValid()) {
                sql += QStringLiteral(" AND %1o.AdmDate >= ? AND %1o.AdmDate < ?").arg(steer);
                params << QDateTime(filter.startDate, QTime(0, 0)) << QDateTime(last.addDays(1), QTime(0, 0));
            }
        }
    }

    if (cardNumber) {
        sql += QStringLiteral(" AND m.CardNumber = ?");
        params << lastName;
    } else if (!lastName.isEmpty()) {
        // A range rather than LIKE, so that both backends can search the name index.
        QString name = lastNameKey(dialect, QStringLiteral("m."));
        if (sqlite && access != Access::ByName)
            name.prepend(QLatin1Char('+'));
        sql += QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(name);
        const QString prefix = lastName.toUpper();
        params << prefix << prefixUpperBound(prefix);
    }
    if (const QString hospNum = filter.hospNum.trimmed(); !hospNum.isEmpty()) {
        sql += QStringLiteral(" AND o.HospNum = ?");
        params << hospNum;
    }
    if (const QString idNum = filter.idNum.trimmed(); !idNum.isEmpty()) {
        sql += QStringLiteral(" AND o.IDNum = ?");
        params << idNum;
    }
    if (filter.zipCode) {
        // Patients without a zip code are listed under every locale.
        sql += !sqlite || access == Access::ByLocale
                   ? QStringLiteral(" AND (m.ZipCode IN ('', ?) OR m.ZipCode IS NULL)")
                   : QStringLiteral(" AND COALESCE(m.ZipCode, '') IN ('', ?)");
        params << filter.zipCode->trimmed();
    }
    if (filter.serviceId) {
        if (!sqlite || access == Access::ByService) {
            sql += QStringLiteral(
                " AND (o.ServiceID1 = ? OR o.ServiceID2 = ? OR o.ServiceID3 = ? OR o.ServiceID4 = ?"
                " OR o.ServiceID5 = ?)");
            for (int i = 0; i < 5; ++i)
                params << *filter.serviceId;
        } else {
            sql += QStringLiteral(
                " AND ? IN (o.ServiceID1, o.ServiceID2, o.ServiceID3, o.ServiceID4, o.ServiceID5)");
            params << *filter.serviceId;
        }
    }
    if (ranked)
        return QStringLiteral("SELECT IDNum FROM (%1) ranked_visits WHERE rank_in_half <= %2")
            .arg(sql, QString::number(OutPatientListing::halfLimit));
    sql += QStringLiteral(" ORDER BY %1o.AdmDate DESC, o.IDNum DESC LIMIT %2")
               .arg(steer, QString::number(OutPatientListing::halfLimit));
    return QStringLiteral("SELECT IDNum FROM (%1) %2")
        .arg(sql, half == Half::Ordinary ? QStringLiteral("opd_half") : QStringLiteral("er_half"));
}

} // namespace

bool OutPatientListing::isCardNumber(const QString& lastNameBox) {
    const QString text = lastNameBox.trimmed();
    if (text.isEmpty())
        return false;
    for (const QChar ch : text) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Whether fewer rows than bound answer the probe, counted once per value: a count that stops at the
// bound.
bool OutPatientListing::fewerThan(const QString& kind, const QString& value, const QString& rowsSql,
                                  const QVariantList& params, int bound) {
    const QString key = kind + QLatin1Char('\n') + value;
    if (const auto known = fewer_.constFind(key); known != fewer_.constEnd())
        return *known;
    const QString sql =
        QStringLiteral("SELECT COUNT(*) FROM (%1 LIMIT %2) probe").arg(rowsSql, QString::number(bound));
    const bool fewer = connection_.scalar(sql, params).toInt() < bound;
    if (fewer_.size() >= 1000)
        fewer_.clear();
    fewer_.insert(key, fewer);
    return fewer;
}

OutPatientListing::Access OutPatientListing::chooseAccess(const OutPatientFilter& filter) {
    const QString lastName = filter.lastName.trimmed();
    if (!filter.hospNum.trimmed().isEmpty() || !filter.idNum.trimmed().isEmpty() || isCardNumber(lastName))
        return Access::ByNumber;
    if (!lastName.isEmpty()) {
        const QString prefix = lastName.toUpper();
        const QString name = lastNameKey(connection_.dialect(), QString());
        if (fewerThan(
                QStringLiteral("name"), prefix,
                QStringLiteral("SELECT 1 FROM patient_data.tbMaster WHERE %1 >= ? AND %1 < ?").arg(name),
                {prefix, prefixUpperBound(prefix)}, patientsBound))
            return Access::ByName;
    }
    if (filter.zipCode) {
        const QString zip = filter.zipCode->trimmed();
        if (fewerThan(QStringLiteral("locale"), zip,
                      QStringLiteral(
                          "SELECT 1 FROM patient_data.tbMaster WHERE ZipCode IN ('', ?) OR ZipCode IS NULL"),
                      {zip}, patientsBound))
            return Access::ByLocale;
    }
    if (filter.serviceId &&
        fewerThan(QStringLiteral("service"), *filter.serviceId,
                  QStringLiteral("SELECT 1 FROM patient_data.tbOutPatient WHERE ServiceID1 = ?"),
                  {*filter.serviceId}, serviceVisitsBound))
        return Access::ByService;
    return Access::Newest;
}

OutPatientListing::Statement OutPatientListing::statement(const db::Dialect& dialect,
                                                          const OutPatientFilter& filter,
                                                          bool withEmergencyRoom, Access access) {
    Statement s;
    QString keys;
    if (access != Access::Newest) {
        // Every visit of the searched value is read anyway: one pass ranks both halves, and the planner
        // is not tempted to walk the newest visits in the hope of filling a half early.
        keys = keysOfHalf(dialect, filter, withEmergencyRoom ? Half::Both : Half::OrdinaryRanked, access,
                          s.params);
    } else if (withEmergencyRoom) {
        // From the newest visits, each half stops as soon as it is full.
        keys = keysOfHalf(dialect, filter, Half::Ordinary, access, s.params) + QStringLiteral(" UNION ALL ") +
               keysOfHalf(dialect, filter, Half::EmergencyRoom, access, s.params);
    } else {
        keys = keysOfHalf(dialect, filter, Half::Ordinary, access, s.params);
    }
    s.sql = QStringLiteral("SELECT ") + db::patient_data::outPatientListColumns_sql(dialect) +
            QStringLiteral(" FROM (%1) k"
                           " JOIN patient_data.tbOutPatient o ON o.IDNum = k.IDNum"
                           " LEFT JOIN patient_data.tbMaster m ON m.HospNum = o.HospNum"
                           " LEFT JOIN build_file.tbCoService s ON s.ServiceID = o.ServiceID1"
                           " LEFT JOIN password.tbPasswordMaster p ON p.EmployeeID = o.UserID"
                           " LEFT JOIN build_file.tbCoRegistrationType rt ON rt.Code = o.RegistrationType"
                           " ORDER BY o.AdmDate DESC, o.IDNum DESC")
                .arg(keys);
    return s;
}

db::ResultSet OutPatientListing::list(const OutPatientFilter& filter, bool withEmergencyRoom) {
    if (filter.revoked)
        return db::patient_data::sp_AOPD_Search_RevokedOutPatients(connection_, filter.lastName,
                                                                   filter.hospNum, filter.idNum);
    const Statement s = statement(connection_.dialect(), filter, withEmergencyRoom, chooseAccess(filter));
    return connection_.query(s.sql, s.params);
}

} // namespace opd::registry
