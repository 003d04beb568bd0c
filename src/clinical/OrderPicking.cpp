/*
 * Turns clicks on the nurse's examination check lists into order lines for one visit. Each click
 * refreshes the outpatient record that setVisit opened, then runs the checks in a fixed order:
 * department clearance, closed account, cash basis, pending or processed today, already ordered,
 * laboratory profile and pricing. Only then is the remarks dialog asked and a line built. orders_
 * and profiles_ are the shared state: a picked laboratory profile loads its members, and removing
 * the profile's line drops them again. These members decide which ordered lines a new profile
 * replaces and which single examinations are refused. Refusals are shown through Messages and
 * reach the caller as the item's check mark in the outcome.
 */
#include "OrderPicking.h"

#include "app/Messages.h"
#include "app/SiteSettings.h"
#include "charges/TimeRateRules.h"
#include "db/Connection.h"
#include "db/procs/BuildFile.h"
#include "db/procs/Catalogue.h"
#include "db/procs/Station.h"

namespace opd::clinical {

namespace {

// Most refusals use caption; the pending and processed-today prompts use askCaption instead.
const QString caption = QStringLiteral("Message");
const QString askCaption = QStringLiteral("Message ");

// Gives the department name for the clearance message. Any code other than "LB" or "XR" gets the
// ultrasound name, so pickOtherDepartment passes the item's own name instead of calling this.
QString departmentNameOf(const QString& dept) {
    if (dept == QLatin1String("LB"))
        return QStringLiteral("Laboratory");
    if (dept == QLatin1String("XR"))
        return QStringLiteral("Xray");
    return QStringLiteral("Ultrasound");
}

} // namespace

const QString OrderPicking::alreadyOrdered = QStringLiteral("Examination is already in the Orders List!");
const QString OrderPicking::unpriced = QStringLiteral(
    "The visit's account could not be checked, so its examinations cannot be priced. Close the "
    "window and open it again.");
const QString OrderPicking::closedMessage =
    QStringLiteral("The patient's account has already been closed . If you have charges to make, notify the "
                   "Billing staff immediately for further instructions.....");
const QString OrderPicking::cashBasisMessage =
    QStringLiteral("The patient's account has been placed under cash basis for ( Ultrasound Charges ) by the "
                   "Billing Officer. Please refer to Billing Department for further instructions.");
const QString OrderPicking::cashBasisAudiometryMessage =
    QStringLiteral("The patient's account has been placed under cash basis for ( Audiometry Charges ) by the "
                   "Credit & Collection Officer. Please refer to Credit & Collection Department for further "
                   "instructions.");

QString OrderPicking::clearedMessage(const QString& departmentName) {
    return QStringLiteral("Patient is already cleared by (") + departmentName +
           QStringLiteral(
               " Department). If you have requests to make, notify the Billing staff immediately for "
               "further instructions.....");
}

// The pricing service is built on the same connection, settings and rules. outPatient_ is owned
// here and stays unopened until setVisit.
OrderPicking::OrderPicking(db::Connection& connection, const app::SiteSettings& settings,
                           const charges::TimeRateRules& rules, app::Messages& messages,
                           RemarksAsker& remarks, ClearanceCheck cleared)
    : connection_(connection), settings_(settings), rules_(rules), messages_(messages), remarks_(remarks),
      cleared_(std::move(cleared)), pricing_(connection, settings, rules),
      outPatient_(std::make_unique<components::clsOutPatient>(connection)) {}

OrderPicking::~OrderPicking() = default;

// Orders and profile members are emptied before the record is opened, so a failed open still
// leaves empty lists; the return is the open's result.
bool OrderPicking::setVisit(const OrderVisit& visit) {
    visit_ = visit;
    reset();
    return outPatient_->OpenOutPatient(visit.idNum, visit.hospNum);
}

void OrderPicking::reset() {
    orders_.clear();
    profiles_.clear();
}

// A missing ClearanceCheck counts as not cleared. Only a cleared visit shows the message, so
// callers need only return.
bool OrderPicking::isCleared(const QString& dept, const QString& departmentName) {
    if (!cleared_ || !cleared_(visit_.idNum.trimmed(), dept))
        return false;
    messages_.information(clearedMessage(departmentName), caption);
    return true;
}

// The visit's own billing date always closes it. The admission's billing date counts only when
// asked: pick asks only for the X-ray list, while the other entry points always ask.
bool OrderPicking::isClosed(bool alsoAdmission) const {
    return outPatient_->BillingDate.isValid() ||
           (alsoAdmission && outPatient_->Admission.BillingDate.isValid());
}

PickOutcome OrderPicking::pick(ExamList list, const QString& item, int index, bool checked) {
    const QString dept = ExamLists::department(list);
    PickOutcome out;
    out.checked = checked;
    const QString code = ExamLists::codeOf(item);
    // Refreshed before every check, so billing dates and cash-basis flags reflect changes made in
    // other windows since the last click.
    outPatient_->Refresh();
    // A refused click leaves the mark as the lines are: ticked exactly when the examination is ordered.
    if (isCleared(dept, departmentNameOf(dept))) {
        out.checked = orders_.contains(dept, code);
        return out;
    }
    if (isClosed(list == ExamList::Xray)) {
        messages_.exclamation(closedMessage, caption);
        out.checked = orders_.contains(dept, code);
        return out;
    }
    // An un-tick needs no checks beyond clearance and closing. A laboratory profile's members go
    // with it, then the first line of that department and code, if any, is removed.
    if (!checked) {
        if (list == ExamList::Laboratory)
            removeProfileMembers(code);
        const int row = orders_.indexOf(dept, code);
        if (row >= 0) {
            orders_.removeAt(row);
            out.removed = true;
        }
        return out;
    }
    // From here on, every refusal returns with the mark cleared, because this click ordered
    // nothing.
    out.checked = false;
    if (list == ExamList::Xray && !outPatient_->Admission.OkeyXray) {
        messages_.exclamation(cashBasisMessage, caption);
        return out;
    }
    // The pending check runs first and short-circuits, so a pending examination never reaches the
    // processed-today prompt.
    if (CheckExamPending(code, dept) || ConfirmRepeatOfProcessedExam(code, dept))
        return out;
    if (orders_.contains(dept, code)) {
        messages_.exclamation(alreadyOrdered, caption);
        return out;
    }
    // Picking a profile remembers its members and removes any member already ordered; the returned
    // lines let the caller un-tick their items. For example, picking a profile with members A and
    // B while A is ordered appends two members and returns A's line, with one message. A picked
    // code that is itself a member of an ordered profile is refused instead.
    if (list == ExamList::Laboratory) {
        if (loadProfileMembers(code)) {
            out.uncheckedLines = removeOrdersInProfile(profiles_);
        } else if (const ProfileMember* m = orderedProfileOf(code)) {
            messages_.exclamation(QStringLiteral("This Exam ") + m->examName +
                                      QStringLiteral(" is included in this Profile(") + m->profileName +
                                      QStringLiteral(")"),
                                  caption);
            return out;
        }
    }
    // Pricing is checked last, just before the remarks dialog.
    if (!visit_.priced) {
        messages_.exclamation(unpriced, caption);
        return out;
    }
    // The dialog cannot be cancelled, so once here a line is always added, even when GetExamAmount
    // gives an empty amount.
    const OrderRemarks r = remarks_.askRemarks(code, dept);
    OrderLine line;
    line[DeptColumn] = dept;
    line[CodeColumn] = code;
    line[DescriptionColumn] = ExamLists::descriptionOf(item);
    line[QtyColumn] = QStringLiteral("1");
    line[AmountColumn] = GetExamAmount(dept, code);
    line[SectionColumn] = ExamLists::sectionOf(item);
    line[StatColumn] = r.stat;
    line[RemarksColumn] = r.remarks;
    line[ListColumn] = ExamLists::listName(list);
    // StringColumn keeps the untrimmed item text that removeLineOfItem matches; IndexColumn keeps
    // the item's place in its list at pick time.
    line[StringColumn] = item;
    line[IndexColumn] = QString::number(index);
    line[SpecimenColumn] = r.specimen;
    line[TransplantColumn] = r.transplant;
    line[DialysisColumn] = r.dialysis;
    // Stored as the text "1" or "0", like the other flag columns.
    line[AmPickupColumn] = r.amPickup ? QStringLiteral("1") : QStringLiteral("0");
    line[ProcedureReasonColumn] = r.procedureReason;
    orders_.add(line);
    out.checked = true;
    out.added = true;
    return out;
}

// Unlike pick, this adds no line itself; it only returns what to open next.
OtherDeptStep OrderPicking::pickOtherDepartment(const QString& item, bool checked) {
    const QString code = ExamLists::otherDeptCode(item);
    const QString name = ExamLists::otherDeptName(item);
    outPatient_->Refresh();
    if (isCleared(code, name))
        return OtherDeptStep::Refused;
    if (isClosed(true)) {
        messages_.exclamation(closedMessage, caption);
        return OtherDeptStep::Refused;
    }
    const components::AdmissionRecord& a = outPatient_->Admission;
    // With this site setting, every item, ticked or not, leads to request entry when the
    // laboratory flag allows it. The per-department flags below are then never consulted.
    if (settings_.isAllowSearchRequestOtherDept) {
        if (a.OkeyLab)
            return OtherDeptStep::RequestEntry;
        messages_.exclamation(cashBasisMessage, caption);
        return OtherDeptStep::Refused;
    }
    if (!checked)
        return OtherDeptStep::Nothing;
    // Maps each department code to its cash-basis flag; "PA" is governed by OkeyRTS. Only "AU"
    // gets the audiometry wording when refused.
    const QList<QPair<QString, bool>> flags = {
        {QStringLiteral("PT"), a.OkeyPT}, {QStringLiteral("CT"), a.OkeyCT}, {QStringLiteral("PA"), a.OkeyRTS},
        {QStringLiteral("NU"), a.OkeyNU}, {QStringLiteral("HS"), a.OkeyHS}, {QStringLiteral("AU"), a.OkeyAU}};
    for (const auto& [dept, okey] : flags)
        if (dept == code) {
            if (okey)
                return OtherDeptStep::PickWindow;
            messages_.exclamation(code == QLatin1String("AU") ? cashBasisAudiometryMessage : cashBasisMessage,
                                  caption);
            return OtherDeptStep::Refused;
        }
    // These two codes read OkeyOB straight from the patient table. If there is no row or the flag
    // is off, the pick window opens; if the flag is set, the pick is refused with the general
    // cash-basis message.
    if (code == QLatin1String("WC") || code == QLatin1String("LR")) {
        const db::ResultSet rows = connection_.query(
            QStringLiteral("SELECT OkeyOB FROM patient_data.tbPatient2 WHERE IDNum = ?"), {visit_.idNum});
        if (rows.isEmpty() || !rows.first().flag(QStringLiteral("OkeyOB")))
            return OtherDeptStep::PickWindow;
        messages_.exclamation(cashBasisMessage, caption);
        return OtherDeptStep::Refused;
    }
    // Codes outside the table and not "WC" or "LR" go to the window of other departments'
    // services.
    return OtherDeptStep::OtherDepartment;
}

// Runs the same clearance and closing checks as a pick, with the admission's billing date always
// counting. It then checks the department's cash-basis flag; any code other than "LB" or "XR" uses
// the ultrasound flag.
bool OrderPicking::mayOpenRequestEntry(const QString& dept) {
    outPatient_->Refresh();
    if (isCleared(dept, departmentNameOf(dept)))
        return false;
    if (isClosed(true)) {
        messages_.exclamation(closedMessage, caption);
        return false;
    }
    const components::AdmissionRecord& a = outPatient_->Admission;
    const bool okey = dept == QLatin1String("LB")   ? a.OkeyLab
                      : dept == QLatin1String("XR") ? a.OkeyXray
                                                    : a.OkeyUltra;
    if (!okey)
        messages_.exclamation(cashBasisMessage, caption);
    return okey;
}

// An out-of-range row changes nothing and returns a default line, which isBlank reports as blank.
// A laboratory line takes its profile members with it.
OrderLine OrderPicking::removeLine(int row) {
    if (row < 0 || row >= orders_.size())
        return {};
    const OrderLine line = orders_.at(row);
    if (line.dept() == QLatin1String("LB"))
        removeProfileMembers(line.code());
    orders_.removeAt(row);
    return line;
}

// Returns true to block. The check is skipped entirely when the site allows multiple requests.
bool OrderPicking::CheckExamPending(const QString& code, const QString& dept) {
    return !settings_.isAllowMultipleRequest && isExamPending(code, dept);
}

QString OrderPicking::pendingMessage(const QDateTime& requested) {
    return QStringLiteral("The same exam had been requested at...") +
           requested.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")) +
           QStringLiteral("   and it is Pending...");
}

// Only the first matching pending request is reported, with its TransDate. With anyDepartment the
// RevenueID is ignored, so an item code pending under another department also blocks.
bool OrderPicking::isExamPending(const QString& code, const QString& dept, bool anyDepartment) {
    for (const auto& row : db::station::PendingRequests(connection_, visit_.idNum)) {
        if (row.text(QStringLiteral("ItemID")).trimmed() != code.trimmed() ||
            (!anyDepartment && row.text(QStringLiteral("RevenueID")).trimmed() != dept.trimmed()))
            continue;
        messages_.plain(pendingMessage(row.dateTime(QStringLiteral("TransDate"))), askCaption);
        return true;
    }
    return false;
}

bool OrderPicking::ConfirmRepeatOfProcessedExam(const QString& code, const QString& dept) {
    // The window is the server's calendar day, from midnight up to the next midnight, so an
    // examination processed just before midnight no longer prompts after it. Rows with
    // RecordStatus 'R' are ignored, and only the latest processing time is shown.
    const QDate today = connection_.serverNow().date();
    const db::ResultSet rows = connection_.query(
        QStringLiteral(
            "SELECT ProcessDate FROM station.tbNurseCommunicationFile WHERE IDNum = ? AND ItemID = ? AND "
            "RevenueID = ? AND ProcessDate >= ? AND ProcessDate < ? AND COALESCE(RecordStatus, '') <> 'R' "
            "ORDER BY ProcessDate DESC LIMIT 1"),
        {visit_.idNum.trimmed(), code.trimmed(), dept.trimmed(), QDateTime(today, QTime(0, 0)),
         QDateTime(today.addDays(1), QTime(0, 0))});
    if (rows.isEmpty())
        return false;
    const QString at = rows.first()
                           .dateTime(QStringLiteral("ProcessDate"))
                           .toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    // Returns true, blocking the pick, unless the nurse confirms the repeat; No is the default
    // answer passed to the prompt.
    return !messages_.confirm(QStringLiteral("This Request has been PROCCESSED TODAY AT ") + at +
                                  QStringLiteral("! Do you wish to REPEAT it ?"),
                              askCaption, app::Messages::Icon::Critical, app::Messages::Answer::No);
}

// Quoted on the order price path at the rules' current moment with the visit's pricing. No quote,
// or an unpriced one, gives an empty string rather than zero.
QString OrderPicking::GetExamAmount(const QString& dept, const QString& code) {
    // The ordered examination is charged at what one unit comes to, as the charge window would charge it.
    const auto quote =
        pricing_.quote(dept, code, visit_.pricing, charges::PricePath::Order, rules_.moment());
    if (!quote || quote->unpriced())
        return {};
    return quote->amount(app::Quantity::units(1)).plain();
}

// Appends whatever was found to profiles_; true means the code is a profile.
bool OrderPicking::loadProfileMembers(const QString& code) {
    const QList<ProfileMember> members = profileMembersOf(code);
    profiles_.append(members);
    return !members.isEmpty();
}

// Members come sorted by examination name with every field trimmed. A code that is no profile
// matches no rows and gives an empty list.
QList<ProfileMember> OrderPicking::profileMembersOf(const QString& code) const {
    const db::ResultSet rows = connection_.query(
        QStringLiteral(
            "SELECT p.ExamID, e.LabExam AS ExamName, p.ProfileID, f.LabExam AS ProfileName FROM "
            "build_file.tbCoLabProfile p JOIN build_file.tbCoLabExam e ON e.LabExamID = p.ExamID JOIN "
            "build_file.tbCoLabExam f ON f.LabExamID = p.ProfileID WHERE p.ProfileID = ? ORDER BY "
            "e.LabExam"),
        {code.trimmed()});
    QList<ProfileMember> members;
    for (const auto& row : rows)
        members.append({row.text(QStringLiteral("ExamID")).trimmed(),
                        row.text(QStringLiteral("ExamName")).trimmed(),
                        row.text(QStringLiteral("ProfileID")).trimmed(),
                        row.text(QStringLiteral("ProfileName")).trimmed()});
    return members;
}

// The pointer is into profiles_, so it stays valid only until profiles_ next changes.
const ProfileMember* OrderPicking::orderedProfileOf(const QString& code) const {
    for (const ProfileMember& m : profiles_)
        if (m.examId == code.trimmed())
            return &m;
    return nullptr;
}

// Compares the item text exactly, without trimming, and removes only the first match.
bool OrderPicking::removeLineOfItem(const QString& item) {
    for (int i = 0; i < orders_.size(); ++i)
        if (orders_.at(i)[StringColumn] == item) {
            orders_.removeAt(i);
            return true;
        }
    return false;
}

QList<OrderLine> OrderPicking::removeOrdersInProfile(const QList<ProfileMember>& members) {
    // Only laboratory lines can be members of a laboratory profile.
    auto memberOf = [&members](const OrderLine& line) -> const ProfileMember* {
        if (line.dept() != QLatin1String("LB"))
            return nullptr;
        for (const ProfileMember& m : members)
            if (m.examId == line.code())
                return &m;
        return nullptr;
    };
    QList<OrderLine> removed;
    // The index advances only past lines that are kept, because removeAt shifts the next line into
    // place i.
    for (int i = 0; i < orders_.size();) {
        const ProfileMember* m = memberOf(orders_.at(i));
        if (!m) {
            ++i;
            continue;
        }
        // The nurse is told once, naming the first member found; the other members are removed
        // silently.
        if (removed.isEmpty())
            messages_.exclamation(QStringLiteral("The Exam ") + m->examName +
                                      QStringLiteral(" in the ORDER LIST is included in this Profile(") +
                                      m->profileName + QStringLiteral(")"),
                                  caption);
        removed << orders_.at(i);
        orders_.removeAt(i);
    }
    return removed;
}

// Removes every member recorded under that profile id; members of other profiles stay.
void OrderPicking::removeProfileMembers(const QString& profileId) {
    profiles_.removeIf([&](const ProfileMember& m) { return m.profileId == profileId.trimmed(); });
}

} // namespace opd::clinical
