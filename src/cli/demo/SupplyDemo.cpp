/*
 * Fills the generic-medicine list from the drug master and gives the V0001 account a rate on some
 * pharmacy stock. Generic IDs count up from 90001 in name order. The rate step needs both the
 * pharmacy's location and the V0001 account, and returns quietly without either.
 */
#include "SupplyDemo.h"

#include "cli/BatchInsert.h"
#include "db/procs/OutCharge.h"

namespace opd::cli {

void writeSupplyDemo(db::Connection& c) {
    // Any existing generic row skips both steps, the rates included.
    if (!c.query(QStringLiteral("SELECT 1 FROM inventory.tbInvGeneric LIMIT 1")).isEmpty())
        return;
    BatchInsert generic(
        c, QStringLiteral("inventory.tbInvGeneric"),
        {QStringLiteral("GenericID"), QStringLiteral("GenericName"), QStringLiteral("ClassificationName")});
    int number = 90000;
    // Grouping by name gives one row per generic; MIN keeps one classification when a name has
    // several.
    for (const auto row : c.query(QStringLiteral(
             "SELECT GenericName, MIN(COALESCE(ClassificationName, '')) AS ClassificationName FROM "
             "inventory.tbInvMaster WHERE DrugsORCSR = 'D' AND COALESCE(GenericName, '') <> '' GROUP BY "
             "GenericName ORDER BY GenericName")))
        generic.add({QString::number(++number), row.text(QStringLiteral("GenericName")),
                     row.text(QStringLiteral("ClassificationName"))});
    generic.flush();

    // The VA account pays four fifths of the out-patient price of every tenth medicine the pharmacy keeps.
    const auto pharmacy = c.query(QStringLiteral("SELECT TRIM(COALESCE(LocationID, '')) AS LocationID FROM "
                                                 "build_file.tbCoRevenueCode WHERE RevenueID = 'PH'"));
    const QString location =
        pharmacy.isEmpty() ? QString() : pharmacy.first().text(QStringLiteral("LocationID"));
    // Without a pharmacy location or the V0001 account, the generics stay written but no rate is
    // added.
    if (location.isEmpty() ||
        c.query(QStringLiteral("SELECT 1 FROM patient_data.tbVAAccount WHERE AccountNum = 'V0001'"))
            .isEmpty())
        return;
    BatchInsert va(c, QStringLiteral("patient_data.tbVARate"),
                   {QStringLiteral("AccountNum"), QStringLiteral("RevenueID"), QStringLiteral("ItemID"),
                    QStringLiteral("LocationID"), QStringLiteral("VARate")},
                   QStringLiteral("ON CONFLICT DO NOTHING"));
    int n = 0;
    for (const auto row :
         c.query(QStringLiteral(
                     "SELECT m.ItemID, COALESCE(m.SellingPriceOut, 0) AS Price FROM inventory.tbInvMaster m "
                     "JOIN inventory.tbinvent i ON i.ItemID = m.ItemID AND i.LocationID = ? WHERE "
                     "m.DrugsORCSR = 'D' ORDER BY m.ItemID"),
                 {location}))
        if (++n % 10 == 0)
            va.add({QStringLiteral("V0001"), QString(QLatin1String("")), row.text(QStringLiteral("ItemID")),
                    location, db::centavos(row.number(QStringLiteral("Price")) * 0.8)});
    va.flush();
}

} // namespace opd::cli
