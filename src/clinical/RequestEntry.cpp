/*
 * Checks and fills one department's request lines as codes are entered, then hands them to the
 * order desk. enterCode() looks the typed text up through the injected search, in the listing
 * chosen by listingOf(), and fills the line with fill(). It then runs the checks in order: a
 * duplicate line, already ordered, pending or processed, and for the laboratory the profile rules
 * of passesProfiles(). Only then does it ask for remarks. Profile members met on the way collect
 * in profiles_; lineRemoved() trims them and accept() hands them over with the lines.
 */
#include "RequestEntry.h"

#include "app/CompanyRates.h"
#include "app/EntryLines.h"
#include "app/Messages.h"
#include "app/SiteSettings.h"
#include "db/Connection.h"
#include "db/procs/BuildFile.h"
#include "db/procs/Catalogue.h"
#include "db/procs/PatientData.h"

#include <QPersistentModelIndex>

namespace opd::clinical {

namespace {

const QString caption = QStringLiteral("Message");

// Falls back to the code itself when the revenue table has no row or only an empty name, so the
// message always names something.
QString departmentName(db::Connection& c, const QString& dept) {
    const db::ResultSet rows = c.query(
        QStringLiteral("SELECT ItemName FROM build_file.tbCoRevenueCode WHERE RevenueID = ?"), {dept});
    const QString name = rows.isEmpty() ? QString() : rows.first().text(QStringLiteral("ItemName")).trimmed();
    return name.isEmpty() ? dept : name;
}

} // namespace

const QString RequestEntry::sameExamination = QStringLiteral("Can't Request the Same Examination!");

// The department name appears twice. For example, code "CBC" and name "Laboratory" give "CBC is an
// examination of Laboratory, not of this department. Order it from Laboratory's own list."
QString RequestEntry::otherDepartmentMessage(const QString& code, const QString& deptName) {
    return QStringLiteral("%1 is an examination of %2, not of this department. Order it from %2's own list.")
        .arg(code, deptName);
}

RequestEntry::RequestEntry(db::Connection& connection, const app::SiteSettings& settings,
                           app::Messages& messages, OrderDesk& desk, const QString& dept, Search search)
    : connection_(connection), settings_(settings), messages_(messages), desk_(desk), dept_(dept.trimmed()),
      search_(std::move(search)) {}

RequestListing RequestEntry::listingOf(const QString& dept) {
    const QString d = dept.trimmed();
    // A department with its own examination table searches that listing. The department code
    // narrows it only when the table also holds other sections' rows.
    if (const db::catalogue::ExamTable* t = db::catalogue::examTableOfDepartment(d))
        return {t->listing, db::catalogue::hasOtherSection(*t) ? d : QString(),
                QString::fromLatin1(t->nameColumn)};
    // Every other department keeps its services among the other revenues, under its own code.
    const db::catalogue::ExamTable& other = *db::catalogue::examTable(db::catalogue::otherRevenueListing);
    return {other.listing, d, QString::fromLatin1(other.nameColumn)};
}

QPair<QString, QString> RequestEntry::otherDepartmentOf(const QString& code) const {
    const QString value = code.trimmed().toUpper();
    if (value.isEmpty())
        return {};
    // Every examination table is searched, and the first match whose department differs from this
    // window's department wins. Matches in this window's own department are passed over.
    for (const db::catalogue::ExamTable& t : db::catalogue::examTables) {
        const db::ResultSet rows = db::build_file::global_FindExam(connection_, t.listing, value, {});
        for (const auto& row : rows) {
            // A table with a non-empty revenue id names its department directly; a table with an
            // empty id keeps the department per row in OtherSectionID.
            const QString dept = *t.revenueId ? QString::fromLatin1(t.revenueId)
                                              : row.text(QStringLiteral("OtherSectionID")).trimmed();
            if (!dept.isEmpty() && dept != dept_)
                return {dept, departmentName(connection_, dept)};
        }
    }
    return {};
}

RequestEntry::CodeOutcome RequestEntry::enterCode(app::EntryLines& lines, int line, const QString& typed) {
    // This is checked before any lookup so that nothing unpriced reaches the lines. The line is
    // left untouched and NotFound is returned.
    if (!desk_.picking().visit().priced) {
        // The visit's account could not be checked: nothing is priced until the window is opened again.
        messages_.exclamation(OrderPicking::unpriced, caption);
        return NotFound;
    }
    const RequestListing l = listingOf(dept_);
    // With no search function set, every code counts as not found.
    const std::optional<components::CodeRecord> r = search_ ? search_(typed.trimmed(), l) : std::nullopt;
    if (!r) {
        // Reached only when nothing was picked. A code of another department gets a message naming
        // that department; any other miss stays silent.
        const auto [dept, name] = otherDepartmentOf(typed);
        if (!dept.isEmpty())
            messages_.exclamation(otherDepartmentMessage(typed.trimmed().toUpper(), name), caption);
        return NotFound;
    }
    // The line is filled before the checks so that each check reads the code as the line now holds
    // it. Every refusal below clears the line again.
    fill(lines, line, *r, l);
    const QString code = lines.cell(line, RequestCode).trimmed();
    OrderPicking& picking = desk_.picking();
    if (sameCodeElsewhere(lines, line, code)) {
        messages_.exclamation(sameExamination, caption);
        lines.clearLine(line);
        return Refused;
    }
    if (picking.orders().contains(dept_, code)) {
        messages_.exclamation(OrderPicking::alreadyOrdered, caption);
        lines.clearLine(line);
        return Refused;
    }
    // This method shows no message of its own for these two refusals; it only clears the line.
    if (picking.CheckExamPending(code, dept_) || picking.ConfirmRepeatOfProcessedExam(code, dept_)) {
        lines.clearLine(line);
        return Refused;
    }
    if (dept_ == QLatin1String("LB")) {
        // The profile step may remove other lines: follow this one.
        const QPersistentModelIndex here = lines.index(line, RequestCode);
        // When the profile step stops, a line that still holds its code is a profile that replaced
        // its members, and it counts as Filled without remarks. A cleared or removed line counts
        // as Refused.
        const bool stop = !passesProfiles(lines, line, code);
        if (stop)
            return here.isValid() && !lines.cell(here.row(), RequestCode).trimmed().isEmpty() ? Filled
                                                                                              : Refused;
        line = here.row();
    }
    // Remarks come last, only for lines that passed every check. They overwrite the STAT "N" that
    // fill() set.
    const OrderRemarks remarks = desk_.askRemarks(code, dept_);
    lines.setCell(line, RequestStat, remarks.stat);
    lines.setCell(line, RequestRemarks, remarks.remarks);
    lines.setCell(line, RequestSpecimen, remarks.specimen);
    lines.setCell(line, RequestTransplant, remarks.transplant);
    lines.setCell(line, RequestDialysis, remarks.dialysis);
    lines.setCell(line, RequestAmPickup, remarks.amPickup ? QStringLiteral("1") : QStringLiteral("0"));
    lines.setCell(line, RequestProcedureReason, remarks.procedureReason);
    return Filled;
}

void RequestEntry::fill(app::EntryLines& lines, int line, const components::CodeRecord& r,
                        const RequestListing& l) {
    const QString code = r.ResultCode.trimmed();
    // Priced as the ordering lists and the charge window price it: one pricing service for every path.
    const QString amount = desk_.picking().GetExamAmount(dept_, code);
    lines.setCell(line, RequestCode, code);
    lines.setCell(line, RequestDescription, r.text(l.nameProperty).trimmed());
    // A typed code always starts as one unit, with STAT "N" until the remarks answer. The section
    // is kept only for the laboratory, taken from the record's LabSectionID.
    lines.setCell(line, RequestQty, QStringLiteral("1"));
    lines.setCell(line, RequestAmount, amount);
    lines.setCell(line, RequestSection,
                  dept_ == QLatin1String("LB") ? r.text(QStringLiteral("LabSectionID")).trimmed()
                                               : QString());
    lines.setCell(line, RequestStat, QStringLiteral("N"));
}

bool RequestEntry::sameCodeElsewhere(const app::EntryLines& lines, int line, const QString& code) const {
    // Codes are compared trimmed, and the line itself is skipped, so entering a line's own code
    // again is not a duplicate.
    for (int i = 0; i < lines.lineCount(); ++i)
        if (i != line && lines.cell(i, RequestCode).trimmed() == code)
            return true;
    return false;
}

// False when the line goes no further: it was refused (and cleared), or it is a profile that took the place
// of its members (and keeps its line without remarks).
bool RequestEntry::passesProfiles(app::EntryLines& lines, int line, const QString& code) {
    OrderPicking& picking = desk_.picking();
    const QList<ProfileMember> members = picking.profileMembersOf(code);
    auto memberOf = [&members](const QString& exam) -> const ProfileMember* {
        for (const ProfileMember& m : members)
            if (m.examId == exam)
                return &m;
        return nullptr;
    };
    // No members means the code is not a profile itself. It is then refused when it belongs to a
    // profile keyed on this window or to one already among the orders.
    if (members.isEmpty()) {
        const ProfileMember* in = nullptr;
        // The loop keeps the last match, so when several profiles hold the code, the message names
        // the one keyed latest.
        for (const ProfileMember& m : profiles_)
            if (m.examId == code)
                in = &m;
        if (!in)
            in = picking.orderedProfileOf(code);
        if (!in)
            return true;
        messages_.exclamation(QStringLiteral("This Exam ") + in->examName +
                                  QStringLiteral(" is included in this Profile(") + in->profileName +
                                  QStringLiteral(")"),
                              caption);
        lines.clearLine(line);
        return false;
    }
    // Members are recorded before the other lines and orders are checked. accept() therefore hands
    // them over even when this call returns false.
    profiles_.append(members);
    // Its members keyed before it on this window's lines give way to it.
    QList<int> memberLines;
    for (int i = 0; i < lines.lineCount(); ++i)
        if (i != line && memberOf(lines.cell(i, RequestCode).trimmed()))
            memberLines << i;
    if (!memberLines.isEmpty()) {
        const ProfileMember* m = memberOf(lines.cell(memberLines.first(), RequestCode).trimmed());
        messages_.exclamation(QStringLiteral("The Exam ") + m->examName +
                                  QStringLiteral(" in the ORDER LIST is included in this Profile(") +
                                  m->profileName + QStringLiteral(")"),
                              caption);
        // Lines are removed from the bottom up so the earlier row numbers stay valid. For example,
        // rows 1 and 3 go as 3 and then 1.
        for (auto i = memberLines.crbegin(); i != memberLines.crend(); ++i)
            lines.removeLine(*i);
        return false;
    }
    // And so do its members among the orders.
    const QList<OrderLine> removed = picking.removeOrdersInProfile(members);
    if (!removed.isEmpty()) {
        // The desk is told which orders were dropped. The profile line stays on its line, without
        // remarks.
        desk_.ordersChanged(removed);
        return false;
    }
    return true;
}

void RequestEntry::lineRemoved(const QString& code) {
    // Members are keyed by their profile's code, so removing a profile line drops all of its
    // members. Removing a plain examination line matches none.
    profiles_.removeIf([&](const ProfileMember& m) { return m.profileId == code.trimmed(); });
}

QString RequestEntry::total(const app::EntryLines& lines) {
    // Sums the amount cells and formats the result with two decimals; for example, 150 and 75.5
    // give "225.50".
    double sum = 0;
    for (int i = 0; i < lines.lineCount(); ++i)
        sum += lines.number(i, RequestAmount);
    return QString::number(sum, 'f', 2);
}

int RequestEntry::accept(const app::EntryLines& lines) {
    OrderPicking& picking = desk_.picking();
    int handed = 0;
    for (int i = 0; i < lines.lineCount(); ++i) {
        // Blank lines are skipped and do not count toward the returned number.
        if (lines.cell(i, RequestCode).trimmed().isEmpty())
            continue;
        OrderLine o;
        o[DeptColumn] = dept_;
        o[CodeColumn] = lines.cell(i, RequestCode).trimmed();
        o[DescriptionColumn] = lines.cell(i, RequestDescription);
        o[QtyColumn] = lines.cell(i, RequestQty);
        o[AmountColumn] = lines.cell(i, RequestAmount);
        o[SectionColumn] = lines.cell(i, RequestSection);
        o[StatColumn] = lines.cell(i, RequestStat);
        o[RemarksColumn] = lines.cell(i, RequestRemarks);
        o[SpecimenColumn] = lines.cell(i, RequestSpecimen);
        o[TransplantColumn] = lines.cell(i, RequestTransplant);
        o[DialysisColumn] = lines.cell(i, RequestDialysis);
        o[AmPickupColumn] = lines.cell(i, RequestAmPickup);
        o[ProcedureReasonColumn] = lines.cell(i, RequestProcedureReason);
        picking.addLine(o);
        ++handed;
    }
    // Profile members follow all the lines and are then cleared, so a later accept does not hand
    // them over again. The desk hears of the change once, at the end.
    picking.addProfileMembers(profiles_);
    profiles_.clear();
    desk_.ordersChanged();
    return handed;
}

} // namespace opd::clinical
