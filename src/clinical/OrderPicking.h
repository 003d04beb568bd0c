#pragma once

#include "ExamLists.h"
#include "OrderLine.h"
#include "OrderVisit.h"
#include "charges/PricingService.h"
#include "components/mastersearch/clsOutPatient.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace opd::app {
class Messages;
struct SiteSettings;
} // namespace opd::app
namespace opd::charges {
class TimeRateRules;
}
namespace opd::db {
class Connection;
}

namespace opd::clinical {

// The remarks dialog: asked once for every examination that passed its checks. It cannot be
// cancelled; what it answers goes onto the line.
class RemarksAsker {
  public:
    virtual ~RemarksAsker() = default;
    virtual OrderRemarks askRemarks(const QString& examId, const QString& deptId) = 0;
};

// What became of a click on a check list item.
struct PickOutcome {
    bool checked = false;            // the clicked item's check mark afterwards
    bool added = false;              // an order line was added
    bool removed = false;            // an order line was removed (the item was un-checked by the nurse)
    QList<OrderLine> uncheckedLines; // lines removed because an ordered profile includes them
};

// What a pick from the other-departments list leads to.
enum class OtherDeptStep {
    Refused,         // a check stopped it; the user was told why
    RequestEntry,    // the request entry by code for the department
    PickWindow,      // the department's own examination pick window
    OtherDepartment, // the window of other departments' services
    Nothing,         // the item was un-checked: nothing to open
};

// The order section of the nurse's window without its widgets: the check chain every picked
// examination passes (department clearance, closed account, pending or processed today, already
// ordered, laboratory profiles), its price by the visit's rate class, its remarks, and the lines and
// profile members that result. Messages are shown through the Messages service with the texts nurses
// know. Examinations are told apart by department and code together.
class OrderPicking {
  public:
    // Whether a department has cleared the visit (its billing is done there).
    using ClearanceCheck = std::function<bool(const QString& idNum, const QString& dept)>;

    OrderPicking(db::Connection& connection, const app::SiteSettings& settings,
                 const charges::TimeRateRules& rules, app::Messages& messages, RemarksAsker& remarks,
                 ClearanceCheck cleared);
    ~OrderPicking();

    // Starts on a visit: opens the window's own copy of it and empties the orders.
    bool setVisit(const OrderVisit& visit);
    const OrderVisit& visit() const { return visit_; }
    // The orders and profile members emptied (after a save, or when the window loads).
    void reset();

    const OrderLines& orders() const { return orders_; }
    const QList<ProfileMember>& profileMembers() const { return profiles_; }

    // A click on an item of the laboratory, X-ray or ultrasound list; `checked` is its mark after the
    // click, `index` its place in the list.
    PickOutcome pick(ExamList list, const QString& item, int index, bool checked);
    // A click on an item of the other-departments list.
    OtherDeptStep pickOtherDepartment(const QString& item, bool checked);
    // "Search ... Exams" of a department ("LB", "XR", "US"): whether its request entry may open.
    bool mayOpenRequestEntry(const QString& dept);
    // Removes line `row` and its profile members; the removed line (its list item is to be un-checked).
    OrderLine removeLine(int row);

    // Lines that come from the pick windows and the request entry, which make their own checks.
    void addLine(const OrderLine& line) { orders_.add(line); }
    // Removes the first line picked as this list item (its STRING); false when there is none.
    bool removeLineOfItem(const QString& item);
    void addProfileMembers(const QList<ProfileMember>& members) { profiles_.append(members); }
    // The members of a laboratory profile, none when the examination is no profile.
    QList<ProfileMember> profileMembersOf(const QString& code) const;
    // Removes the laboratory lines that are members in `members`, telling the nurse once; the lines removed.
    QList<OrderLine> removeOrdersInProfile(const QList<ProfileMember>& members);
    // The ordered profile that includes the laboratory examination; nullptr when none does.
    const ProfileMember* orderedProfileOf(const QString& code) const;

    // The single checks, also used by the request entry and the pick windows.
    // Off when the site allows multiple requests; else isExamPending for the department.
    bool CheckExamPending(const QString& code, const QString& dept);             // true: blocks
    // The visit has a pending request of the examination (of dept, or of any department): the nurse is
    // told when it was requested and the pick is blocked (true).
    bool isExamPending(const QString& code, const QString& dept, bool anyDepartment = false);
    static QString pendingMessage(const QDateTime& requested);
    bool ConfirmRepeatOfProcessedExam(const QString& code, const QString& dept); // true: blocks
    // The examination's price by the visit's rate class, as the grid shows it; empty when the
    // department's price list does not know it.
    QString GetExamAmount(const QString& dept, const QString& code);

    static const QString alreadyOrdered;
    static const QString unpriced;
    static QString clearedMessage(const QString& departmentName);
    static const QString closedMessage;
    static const QString cashBasisMessage;
    static const QString cashBasisAudiometryMessage;

  private:
    bool isCleared(const QString& dept, const QString& departmentName);
    bool isClosed(bool alsoAdmission) const;
    bool loadProfileMembers(const QString& code);
    void removeProfileMembers(const QString& profileId);

    db::Connection& connection_;
    const app::SiteSettings& settings_;
    const charges::TimeRateRules& rules_;
    app::Messages& messages_;
    RemarksAsker& remarks_;
    ClearanceCheck cleared_;
    charges::PricingService pricing_;
    std::unique_ptr<components::clsOutPatient> outPatient_;
    OrderVisit visit_;
    OrderLines orders_;
    QList<ProfileMember> profiles_;
};

} // namespace opd::clinical
