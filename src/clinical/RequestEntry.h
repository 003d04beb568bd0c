#pragma once

#include "OrderDesk.h"
#include "components/codesearch/CodeRecord.h"

#include <functional>
#include <optional>

namespace opd::app {
class EntryLines;
class Messages;
struct SiteSettings;
} // namespace opd::app
namespace opd::db {
class Connection;
}

namespace opd::clinical {

// The columns of a request entry line. Columns 8 to 11 are hidden: they keep the remarks dialog's answers.
enum RequestColumn {
    RequestMarker = 0,
    RequestCode,
    RequestDescription,
    RequestQty,
    RequestAmount,
    RequestSection,
    RequestStat,
    RequestRemarks,
    RequestSpecimen,
    RequestTransplant,
    RequestDialysis,
    RequestAmPickup,
    RequestProcedureReason,
    RequestColumnCount
};

// Where a department's examinations are looked up: the code search's listing, and the department that
// narrows it when the listing keeps several.
struct RequestListing {
    int listing = 0;
    QString sectionId;
    QString nameProperty; // the record's examination name
};

// Ordering one department's examinations by code, without the widgets: a code, or the first letters of
// a name, typed on a line is looked up in the department's listing (through the code search and its
// pick list), priced by the visit's rate class, passes the checks (same examination twice, already in
// the orders, pending or processed today, laboratory profiles) and gets its remarks. "Accept" hands the
// lines to the desk's orders. A code that belongs to another department is refused and said so.
class RequestEntry {
  public:
    // The code search: the picked record, nothing when nothing was picked (or the list was cancelled).
    using Search = std::function<std::optional<components::CodeRecord>(const QString& typed,
                                                                       const RequestListing& listing)>;

    RequestEntry(db::Connection& connection, const app::SiteSettings& settings, app::Messages& messages,
                 OrderDesk& desk, const QString& dept, Search search);

    const QString& dept() const { return dept_; }
    static RequestListing listingOf(const QString& dept);

    enum CodeOutcome {
        Filled,   // the line holds the examination and passed every check
        NotFound, // nothing was picked: the line is as it was
        Refused,  // a check refused it: the line was cleared
    };
    // Enter on the CODE of `line`.
    CodeOutcome enterCode(app::EntryLines& lines, int line, const QString& typed);
    // A line is going away ("&Delete", F3): its profile's members go with it.
    void lineRemoved(const QString& code);
    // The total of the lines' amounts, "0.00".
    static QString total(const app::EntryLines& lines);
    // "&Accept": every line with a code becomes an order line of the desk, the profile members follow;
    // the number of lines handed over.
    int accept(const app::EntryLines& lines);

    const QList<ProfileMember>& profileMembers() const { return profiles_; }
    // The department ("XR") and its name of a code that is not this department's; empty when none.
    QPair<QString, QString> otherDepartmentOf(const QString& code) const;

    static const QString sameExamination;
    static QString otherDepartmentMessage(const QString& code, const QString& deptName);

  private:
    void fill(app::EntryLines& lines, int line, const components::CodeRecord& r, const RequestListing& l);
    bool passesProfiles(app::EntryLines& lines, int line, const QString& code);
    bool sameCodeElsewhere(const app::EntryLines& lines, int line, const QString& code) const;

    db::Connection& connection_;
    const app::SiteSettings& settings_;
    app::Messages& messages_;
    OrderDesk& desk_;
    QString dept_;
    Search search_;
    QList<ProfileMember> profiles_;
};

} // namespace opd::clinical
