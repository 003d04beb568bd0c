/*
 * Turns one row of a code-search listing into an ItemRecord by matching each column name, ignoring
 * case, against the result code, the given description column, the lab section and the rate
 * columns; any other column is ignored.
 */
#include "ItemPricing.h"

#include "app/SiteSettings.h"
#include "db/Connection.h"
#include "db/procs/Billing.h"
#include "db/procs/BuildFile.h"
#include "db/procs/PatientData.h"

namespace opd::charges {

namespace {

constexpr int laboratoryListing = 18;

} // namespace

ItemRecord ItemRecord::fromListing(int listing, const QString& revenueId, const QString& descriptionColumn,
                                   const QVariantList& values, const QStringList& columns) {
    ItemRecord item;
    item.listing = listing;
    item.revenueId = revenueId.trimmed();
    // The loop stops at the shorter of the two lists, so a row with fewer values than column names
    // leaves the later columns unread.
    for (int i = 0; i < columns.size() && i < values.size(); ++i) {
        const QString column = columns[i];
        const QVariant value = values[i];
        if (column.compare(QLatin1String("ResultCode"), Qt::CaseInsensitive) == 0)
            item.itemCode = value.toString().trimmed();
        else if (column.compare(descriptionColumn, Qt::CaseInsensitive) == 0)
            item.description = value.toString();
        else if (column.compare(QLatin1String("LabSectionID"), Qt::CaseInsensitive) == 0)
            item.labSection = value.toString().trimmed();
        else if (column.startsWith(QLatin1String("Rate"), Qt::CaseInsensitive) && !value.isNull()) {
            // Rate columns by their property names: RateA .. RateI, RateSA, RateF.
            const QString suffix = column.mid(4).toUpper();
            // The key is rebuilt with an upper-cased suffix, so a column "rateSA" is stored as
            // "RateSA". Null rates are skipped above, so an unpriced class is absent from rates
            // rather than zero.
            item.rates.insert(QStringLiteral("Rate") + suffix, app::Money::fromDb(value));
        }
    }
    return item;
}

} // namespace opd::charges
