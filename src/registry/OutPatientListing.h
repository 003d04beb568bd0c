#pragma once

#include "OutPatientFilter.h"
#include "db/Connection.h"

#include <QHash>
#include <QString>
#include <QVariantList>

namespace opd::registry {

// The out-patient list's query: ordinary visits, with the emergency-room visits beside them where the
// site lists those too, or the revoked registrations. Each half keeps its newest visits; the whole is
// ordered by the consultation date and time, newest first.
class OutPatientListing {
  public:
    // Visits kept of each half (ordinary and emergency room).
    static constexpr int halfLimit = 500;

    // Where the search starts: at the newest visits of the listed state, walking back until each half
    // is full (best when many visits match), or at the visits of one searched value (a number, a
    // name, a locale or a service), all of which are then ranked. The listing counts the value's rows,
    // up to a bound, to choose: SQLite keeps no statistics of values, and PostgreSQL's planner,
    // given a limit, readily walks the newest visits even for a rare value.
    enum class Access { Newest, ByNumber, ByName, ByLocale, ByService };

    struct Statement {
        QString sql;
        QVariantList params;
    };

    explicit OutPatientListing(db::Connection& connection) : connection_(connection) {}

    // A last-name box holding only digits (blanks around them aside) searches by card number.
    static bool isCardNumber(const QString& lastNameBox);

    // The start that suits the search: a count of the searched value's rows up to a bound, remembered
    // for the value (the choice changes the speed, never the rows).
    Access chooseAccess(const OutPatientFilter& filter);

    // The statement for ordinary (and emergency-room) visits; the revoked search does not use it. Every
    // access gives the same rows.
    static Statement statement(const db::Dialect& dialect, const OutPatientFilter& filter,
                               bool withEmergencyRoom, Access access = Access::Newest);

    // The rows of the list: the columns of the list and AdmDate, the consultation timestamp.
    db::ResultSet list(const OutPatientFilter& filter, bool withEmergencyRoom);

  private:
    bool fewerThan(const QString& kind, const QString& value, const QString& rowsSql,
                   const QVariantList& params, int bound);

    db::Connection& connection_;
    QHash<QString, bool> fewer_; // by kind and value
};

} // namespace opd::registry
