#pragma once

#include "OutPatientFilter.h"
#include "db/Connection.h"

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

    // The searched value the search is mainly about: a number, a name, a locale, a service, or
    // nothing but the state, in that order. Every searched value of a visit has an index that ends in
    // the consultation time (the patient's name and zip code are kept on the visit for this), so the
    // database starts at the searched value's newest visits whatever it knows of the value; no count
    // or hint is needed, and the access only names the case.
    enum class Access { Newest, ByNumber, ByName, ByLocale, ByService };

    struct Statement {
        QString sql;
        QVariantList params;
    };

    explicit OutPatientListing(db::Connection& connection) : connection_(connection) {}

    // A last-name box holding only digits (blanks around them aside) searches by card number.
    static bool isCardNumber(const QString& lastNameBox);

    static Access chooseAccess(const OutPatientFilter& filter);

    // The statement for ordinary (and emergency-room) visits; the revoked search does not use it. It is
    // the same statement for every access.
    static Statement statement(const db::Dialect& dialect, const OutPatientFilter& filter,
                               bool withEmergencyRoom, Access access = Access::Newest);

    // The rows of the list: the columns of the list and AdmDate, the consultation timestamp.
    db::ResultSet list(const OutPatientFilter& filter, bool withEmergencyRoom);

  private:
    db::Connection& connection_;
};

} // namespace opd::registry
