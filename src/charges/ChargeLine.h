#pragma once

#include <QString>
#include <array>

namespace opd::charges {

// The cells of one charge line, as the entry grid shows them (columns 0 .. 15) and the working values
// the line keeps besides (16 ..), which the grid holds in hidden columns so that they move, go and are
// renumbered with their line.
enum ChargeColumn : int {
    LineNumber = 0,
    RevenueColumn = 1,     // department code, at most 3 characters
    ItemColumn = 2,        // item code, at most 8 characters
    DescriptionColumn = 3, // at most 35 characters
    QuantityColumn = 4,
    UnitPriceColumn = 5,
    AmountColumn = 6,
    LocationColumn = 7, // stock location of a medicine or supply
    StatColumn = 8,     // kept blank
    DiscountColumn = 9, // the discount amount, or the gross when no discount is chosen
    PackagePriceColumn = 10,
    CardOrSectionColumn = 11, // "1"/"0" patient-card points, or a laboratory line's section
    SpecimenColumn = 12,
    PackageIdColumn = 15,
    // Working values.
    BasePriceColumn = 16,     // the price before the time mark-up
    MarkUpSectionColumn = 17, // laboratory section the time rules read
    AutoMarkUpColumn = 18,    // "Y" when the laboratory examination is marked up automatically
    ListingColumn = 19,       // the code search listing the item came from
    TypedAmountColumn = 20,   // "Y" when the amount was typed: no recomputation overwrites it
    OpenRateColumn = 21,      // "Y" when the unit price of the item may be typed
    PriceChainColumn = 22,    // the pricing steps after the time mark-up (PriceChain::encode)
    PriceStepsColumn = 23,    // why the price: the steps that made it, one a line
    ChargeColumnCount = 24
};

inline constexpr int shownChargeColumns = 16;

// One charge line: every cell as text, as the grid keeps it.
struct ChargeLine {
    std::array<QString, ChargeColumnCount> cells;

    const QString& operator[](int column) const { return cells[static_cast<size_t>(column)]; }
    QString& operator[](int column) { return cells[static_cast<size_t>(column)]; }

    QString revenueId() const { return cells[RevenueColumn].trimmed(); }
    QString itemId() const { return cells[ItemColumn].trimmed(); }
    bool isDoctor() const { return revenueId() == QLatin1String("MD"); }

    // Complete: department, description, quantity and amount are all there.
    bool isComplete() const {
        for (int c : {RevenueColumn, DescriptionColumn, QuantityColumn, AmountColumn})
            if (cells[static_cast<size_t>(c)].isEmpty())
                return false;
        return true;
    }
    // Qualified: any entry at all in columns 1 .. 15.
    bool isQualified() const {
        for (int c = RevenueColumn; c < shownChargeColumns; ++c)
            if (!cells[static_cast<size_t>(c)].trimmed().isEmpty())
                return true;
        return false;
    }
    void clear(int from, int to) {
        for (int c = from; c <= to; ++c)
            cells[static_cast<size_t>(c)].clear();
    }
};

} // namespace opd::charges
