#pragma once

#include "app/Money.h"

#include "db/Connection.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The inventory database's (INVENTORY) statements that pricing reads: medicines and supplies and their
// stock per location.
namespace opd::db::inventory {

// Medicines ("D") or supplies ("S") in the item lists; empty: both.
inline const QString drugs = QStringLiteral("D");
inline const QString supplies = QStringLiteral("S");

// The active item with exactly this code that the location stocks: DrugCode, DrugName, Status,
// GenericName, ClassificationName, Unit, DrugsORCSR, SellingPriceIn, SellingPriceOut, StockOnHand (NULL
// read as 0). No row when the code is unknown or the location does not keep it.
ResultSet SearchDrug(Connection& c, const QString& code, const QString& locationId);

// The active items the location stocks whose name (byGeneric: generic name) holds text anywhere (regardless
// of case; plain text, not a pattern), at most limit rows: the names that begin with it first, then the
// others, each by name with numbers in order of their value ("1 ML", "10 ML", "100 ML"); an empty text
// lists every item. kind narrows to medicines or supplies; inStockOnly to the items with stock on hand.
// Columns as SearchDrug.
ResultSet ShowList(Connection& c, const QString& text, const QString& locationId, const QString& kind,
                   bool byGeneric, int limit, bool inStockOnly = false);

// A name as the lists order it: in capitals, each run of digits compared as the number it is.
QString naturalKey(const QString& name);

// The stock of an item at a location; 0 when the location has no stock row for it.
double GetOnHand(Connection& c, const QString& itemId, const QString& locationId);

// One issue of a medicine or supply to a visit, as the stock card keeps it.
struct StockIssue {
    QString hospNum;
    QString idNum;
    QString itemId;
    QDateTime transDate;
    QString refNum;
    app::Quantity quantity;
    app::Money amount;
    QString userId;
    QString locationId;
    QString roomId;
    QString revenueId;      // the line's department
    QString stockRevenueId; // the department's stock-card revenue code (both of the card's codes)
    QString patientType = QStringLiteral("O");
    QString description;
    QString packageId;
    std::optional<app::Percent> discountRate;
};

// The drug component's AppendStockCard: lowers the stock on hand of the item at the location by the
// quantity and writes the stock card row; its SequenceNumber. Nothing is written, and nothing comes back,
// when the location holds less than the quantity (or no stock row) and allowBelowZero is off.
std::optional<qint64> AppendStockCard(Connection& c, const StockIssue& issue, bool allowBelowZero);

} // namespace opd::db::inventory
