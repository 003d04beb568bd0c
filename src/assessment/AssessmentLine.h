#pragma once

#include "charges/ChargeLine.h"

#include <QString>
#include <array>

namespace opd::assessment {

// The cells of one assessment line as the grid shows them (0 .. 14) and the working values it keeps
// in hidden columns besides (15 ..).
enum AssessmentColumn : int {
    MarkerColumn = 0,
    DepartmentColumn = 1,
    CodeColumn = 2,       // the item's code; a doctor's code on a doctor's line
    ParticularColumn = 3, // the department's name, then the item's
    PriceColumn = 4,
    QuantityColumn = 5,
    AmountColumn = 6,
    WithItemsColumn = 7,       // "Y" when the department has items
    ZeroPriceColumn = 8,       // "Y" when the item's price is 0
    SearchInventoryColumn = 9, // "Y" when the department keeps stock
    LocationColumn = 10,
    StatColumn = 11, // "Y"/"N"
    SpecimenColumn = 12,
    DiscountRateColumn = 13,   // "20 %"
    DiscountAmountColumn = 14, // the discount of the line
    // Working values.
    LabSectionColumn = 15,
    AutoMarkUpColumn = 16, // "Y" when the laboratory examination is marked up automatically
    PackageIdColumn = 17,
    OpenRateColumn = 18, // "Y" when the price may be typed
    BasePriceColumn = 19,  // the price the time mark-up starts from
    PriceChainColumn = 20, // the pricing steps after the mark-up (charges::PriceChain::encode)
    PriceStepsColumn = 21, // why the price: the steps that made it, one a line
    AssessmentColumnCount = 22
};

inline constexpr int shownAssessmentColumns = 15;

struct AssessmentLine {
    std::array<QString, AssessmentColumnCount> cells;

    const QString& operator[](int column) const { return cells[static_cast<size_t>(column)]; }
    QString& operator[](int column) { return cells[static_cast<size_t>(column)]; }

    QString department() const { return cells[DepartmentColumn].trimmed(); }
    QString code() const { return cells[CodeColumn].trimmed(); }
    // A doctor's professional fee: no price or quantity, an amount only.
    bool isDoctor() const {
        return department() == QLatin1String("MD") || department() == QLatin1String("RD");
    }
    bool hasDepartment() const { return !department().isEmpty(); }
    bool isLaboratory() const { return department() == QLatin1String("LB"); }

    // The line in the charge entry's layout, for the item lookup that both screens share, and back.
    charges::ChargeLine toChargeLine() const;
    void takeFromChargeLine(const charges::ChargeLine& line);
};

} // namespace opd::assessment
