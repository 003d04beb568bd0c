#pragma once

#include <QList>
#include <QString>
#include <array>

// The lines of the nurse's orders grid: one examination each, as the departments will receive it.
namespace opd::clinical {

// The 17 columns of an order line, in the grid's order. Columns from ListColumn on are hidden: they
// remember where the line came from and what the remarks dialog answered.
enum OrderColumn {
    MarkerColumn = 0,
    DeptColumn,
    CodeColumn,
    DescriptionColumn,
    QtyColumn,
    AmountColumn,
    SectionColumn,
    StatColumn,
    RemarksColumn,
    ListColumn,   // the check list the examination was picked from
    StringColumn, // the list item's text
    IndexColumn,  // the item's place in its list when picked
    SpecimenColumn,
    TransplantColumn,
    DialysisColumn,
    AmPickupColumn,
    ProcedureReasonColumn,
    OrderColumnCount
};

struct OrderLine {
    std::array<QString, OrderColumnCount> cells;

    QString& operator[](int column) { return cells[static_cast<size_t>(column)]; }
    const QString& operator[](int column) const { return cells[static_cast<size_t>(column)]; }
    QString dept() const { return (*this)[DeptColumn].trimmed(); }
    QString code() const { return (*this)[CodeColumn].trimmed(); }
    bool isBlank() const { return dept().isEmpty() && code().isEmpty(); }
    // Same examination: codes are per department, so both must agree.
    bool is(const QString& department, const QString& examCode) const {
        return dept() == department.trimmed() && code() == examCode.trimmed();
    }
};

// What the remarks dialog answered for one examination.
struct OrderRemarks {
    QString stat = QStringLiteral("N"); // "Y" stat, "N" routine
    QString remarks;
    QString specimen = QStringLiteral("0");
    QString transplant = QStringLiteral("0");
    QString dialysis = QStringLiteral("0");
    bool amPickup = false;
    QString procedureReason;
};

// A member examination of a laboratory profile that is ordered.
struct ProfileMember {
    QString examId;
    QString examName;
    QString profileId;
    QString profileName;
};

// The orders of one visit, as the grid shows them; an empty list is the grid's one blank row.
class OrderLines {
  public:
    const QList<OrderLine>& lines() const { return lines_; }
    bool isEmpty() const { return lines_.isEmpty(); }
    int size() const { return int(lines_.size()); }
    const OrderLine& at(int i) const { return lines_.at(i); }

    void add(const OrderLine& line) { lines_.append(line); }
    void removeAt(int i) {
        if (i >= 0 && i < lines_.size())
            lines_.removeAt(i);
    }
    void clear() { lines_.clear(); }
    // The first line of the examination, or -1.
    int indexOf(const QString& dept, const QString& code) const {
        for (int i = 0; i < lines_.size(); ++i)
            if (lines_[i].is(dept, code))
                return i;
        return -1;
    }
    bool contains(const QString& dept, const QString& code) const { return indexOf(dept, code) >= 0; }

  private:
    QList<OrderLine> lines_;
};

} // namespace opd::clinical
