#include "OutPatientListing.h"

#include "db/procs/PatientData.h"

#include <optional>
#include <vector>

namespace opd::registry {

namespace {

enum class Half { Ordinary, EmergencyRoom };

// The state, number and name terms of one half's visits.
QString visitTerms(const db::Dialect& dialect, const OutPatientFilter& filter, Half half,
                   QVariantList& params) {
    const bool sqlite = dialect.isSqlite();
    QString sql = QStringLiteral(" WHERE o.OPDStatus <> 'R'");
    // PostgreSQL gets plain column tests, whose share of the rows its statistics know.
    if (half == Half::Ordinary)
        sql += sqlite ? QStringLiteral(" AND COALESCE(o.ERNum, '') = ''")
                      : QStringLiteral(" AND (o.ERNum IS NULL OR o.ERNum = '')");
    else
        sql += QStringLiteral(" AND o.ERNum <> ''");

    // State. A discharged list always keeps to discharged visits; the registration day or period
    // narrows it when one is asked for.
    if (!filter.discharged) {
        sql += QStringLiteral(" AND o.DcrDate IS NULL");
    } else {
        sql += QStringLiteral(" AND o.DcrDate IS NOT NULL");
        if (filter.sortByDate && filter.startDate.isValid()) {
            const QDate last = filter.byPeriod ? filter.endDate : filter.startDate;
            if (last.isValid()) {
                sql += QStringLiteral(" AND o.AdmDate >= ? AND o.AdmDate < ?");
                params << QDateTime(filter.startDate, QTime(0, 0)) << QDateTime(last.addDays(1), QTime(0, 0));
            }
        }
    }

    const QString lastName = filter.lastName.trimmed();
    if (OutPatientListing::isCardNumber(lastName)) {
        sql += QStringLiteral(
            " AND o.HospNum IN (SELECT HospNum FROM patient_data.tbMaster WHERE CardNumber = ?)");
        params << lastName;
    } else if (!lastName.isEmpty()) {
        // The patient's last name in capitals, kept on the visit: a range rather than LIKE, so that the
        // name index is read from the typed beginning on.
        sql += QStringLiteral(" AND o.ListLastName >= ? AND o.ListLastName < ?");
        const QString prefix = lastName.toUpper();
        params << prefix << db::patient_data::lastNamePrefixEnd(prefix);
    }
    if (const QString hospNum = filter.hospNum.trimmed(); !hospNum.isEmpty()) {
        sql += QStringLiteral(" AND o.HospNum = ?");
        params << hospNum;
    }
    if (const QString idNum = filter.idNum.trimmed(); !idNum.isEmpty()) {
        sql += QStringLiteral(" AND o.IDNum = ?");
        params << idNum;
    }
    return sql;
}

// One way a visit can match the locale and the service: a term and its value, if any.
struct Alternative {
    QString term;
    std::optional<QString> value;
};

// The ways a visit can match the locale and the service: the locale's zip code, or none (patients
// without a zip code, kept as '' on the visit, are listed under every locale), and the service in any
// of the visit's five service columns. One way each when the search has neither.
std::vector<std::vector<Alternative>> alternatives(const OutPatientFilter& filter) {
    std::vector<std::vector<Alternative>> ways{{}};
    const auto multiply = [&ways](const std::vector<Alternative>& choices) {
        std::vector<std::vector<Alternative>> next;
        for (const auto& way : ways)
            for (const Alternative& choice : choices) {
                next.push_back(way);
                next.back().push_back(choice);
            }
        ways = std::move(next);
    };
    if (filter.zipCode) {
        const QString zip = filter.zipCode->trimmed();
        std::vector<Alternative> zips{{QStringLiteral(" AND o.ListZipCode = ''"), std::nullopt}};
        if (!zip.isEmpty())
            zips.push_back({QStringLiteral(" AND o.ListZipCode = ?"), zip});
        multiply(zips);
    }
    if (filter.serviceId) {
        std::vector<Alternative> columns;
        for (int column = 1; column <= 5; ++column)
            columns.push_back({QStringLiteral(" AND o.ServiceID%1 = ?").arg(column), *filter.serviceId});
        multiply(columns);
    }
    return ways;
}

QString newest(const QString& select) {
    return QStringLiteral("%1 ORDER BY o.AdmDate DESC, o.IDNum DESC LIMIT %2")
        .arg(select, QString::number(OutPatientListing::halfLimit));
}

// The consultation time and admission number, by which the halves keep their newest visits.
const QStringList keyColumns = {QStringLiteral("IDNum"), QStringLiteral("AdmDate")};
// With the columns the list shows of a visit (see outPatientListColumns_sql), which the indexes of
// the active visits hold.
const QStringList shownColumns =
    keyColumns + QStringList{QStringLiteral("HospNum"),         QStringLiteral("BillingDate"),
                             QStringLiteral("ExpirationDate"),  QStringLiteral("OPDStatus"),
                             QStringLiteral("ServiceID1"),      QStringLiteral("UserID"),
                             QStringLiteral("HostName"),        QStringLiteral("ERNum"),
                             QStringLiteral("RegistrationType"), QStringLiteral("DcrDate")};

// One half's newest visits with the given columns of the visit.
//
// Each way of matching the locale and the service (see alternatives) is searched on its own, newest
// first and no further than a full half, and the newest of those are kept: each such search is an
// equality on one indexed column, read back from the newest, that stops when the half is full. A
// single test of several columns or values could not stop early.
QString newestOfHalf(const db::Dialect& dialect, const OutPatientFilter& filter, Half half,
                     const QStringList& columns, QVariantList& params) {
    const QString alias = half == Half::Ordinary ? QStringLiteral("opd_half") : QStringLiteral("er_half");
    const QString list = columns.join(QStringLiteral(", "));
    const QString from = QStringLiteral("SELECT o.") + columns.join(QStringLiteral(", o.")) +
                         QStringLiteral(" FROM patient_data.tbOutPatient o");
    const auto ways = alternatives(filter);
    QStringList searches;
    for (const auto& way : ways) {
        QString sql = from + visitTerms(dialect, filter, half, params);
        for (const Alternative& term : way) {
            sql += term.term;
            if (term.value)
                params << *term.value;
        }
        searches << newest(sql);
    }
    if (searches.size() == 1)
        return QStringLiteral("SELECT %1 FROM (%2) %3").arg(list, searches.first(), alias);
    for (qsizetype i = 0; i < searches.size(); ++i)
        searches[i] = QStringLiteral("SELECT %1 FROM (%2) way%3").arg(list, searches[i]).arg(i + 1);
    // UNION, not UNION ALL: a visit with the service in two columns is listed once.
    return QStringLiteral(
               "SELECT %1 FROM (SELECT %1 FROM (%2) ways ORDER BY AdmDate DESC, IDNum DESC LIMIT %3) %4")
        .arg(list, searches.join(QStringLiteral(" UNION ")), QString::number(OutPatientListing::halfLimit),
             alias);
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

OutPatientListing::Access OutPatientListing::chooseAccess(const OutPatientFilter& filter) {
    const QString lastName = filter.lastName.trimmed();
    if (!filter.hospNum.trimmed().isEmpty() || !filter.idNum.trimmed().isEmpty() || isCardNumber(lastName))
        return Access::ByNumber;
    if (!lastName.isEmpty())
        return Access::ByName;
    if (filter.zipCode)
        return Access::ByLocale;
    if (filter.serviceId)
        return Access::ByService;
    return Access::Newest;
}

OutPatientListing::Statement OutPatientListing::statement(const db::Dialect& dialect,
                                                          const OutPatientFilter& filter,
                                                          bool withEmergencyRoom, Access) {
    Statement s;
    // The indexes of the active visits, and those of all visits by consultation time, hold the shown
    // columns: those searches read their visits from the index alone. A discharged list of a name,
    // locale or service reads only keys from the index of its value and then the kept visits.
    const bool byValue = (!filter.lastName.trimmed().isEmpty() && !isCardNumber(filter.lastName)) ||
                         filter.zipCode.has_value() || filter.serviceId.has_value();
    const bool fromIndex = !filter.discharged || !byValue;
    const QStringList& columns = fromIndex ? shownColumns : keyColumns;
    QString visits = newestOfHalf(dialect, filter, Half::Ordinary, columns, s.params);
    if (withEmergencyRoom)
        visits += QStringLiteral(" UNION ALL ") +
                  newestOfHalf(dialect, filter, Half::EmergencyRoom, columns, s.params);
    s.sql = QStringLiteral("SELECT ") + db::patient_data::outPatientListColumns_sql(dialect) +
            (fromIndex ? QStringLiteral(" FROM (%1) o")
                       : QStringLiteral(" FROM (%1) k JOIN patient_data.tbOutPatient o ON o.IDNum = k.IDNum"))
                .arg(visits) +
            QStringLiteral(" LEFT JOIN patient_data.tbMaster m ON m.HospNum = o.HospNum"
                           " LEFT JOIN build_file.tbCoService s ON s.ServiceID = o.ServiceID1"
                           " LEFT JOIN password.tbPasswordMaster p ON p.EmployeeID = o.UserID"
                           " LEFT JOIN build_file.tbCoRegistrationType rt ON rt.Code = o.RegistrationType"
                           " ORDER BY o.AdmDate DESC, o.IDNum DESC");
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
