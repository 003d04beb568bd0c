#include "ChargeDemo.h"

#include "app/SiteSettings.h"
#include "charges/ChargeCancellation.h"
#include "charges/ChargePosting.h"
#include "db/procs/Station.h"

#include <random>

namespace opd::cli::demo {

namespace {

constexpr int visitsCharged = 150;
constexpr int cancelEvery = 8;

struct Priced {
    QString revenueId;
    QString itemId;
    QString description;
    app::Money price;
    QString locationId;
};

QList<Priced> priced(db::Connection& c, const QString& sql) {
    QList<Priced> items;
    for (const auto& r : c.query(sql))
        items << Priced{r.text(QStringLiteral("RevenueID")), r.text(QStringLiteral("ItemID")),
                        r.text(QStringLiteral("Description")), app::Money::fromDb(r.value(QStringLiteral("Price"))),
                        r.text(QStringLiteral("LocationID"))};
    return items;
}

charges::ChargeLine lineOf(const Priced& p, int number, int quantity) {
    charges::ChargeLine l;
    l[charges::LineNumber] = QString::number(number);
    l[charges::RevenueColumn] = p.revenueId;
    l[charges::ItemColumn] = p.itemId;
    l[charges::DescriptionColumn] = p.description.left(35);
    l[charges::QuantityColumn] = QString::number(quantity);
    l[charges::UnitPriceColumn] = p.price.plain();
    l[charges::AmountColumn] = p.price.times(app::Quantity::units(quantity)).plain();
    l[charges::LocationColumn] = p.locationId;
    l[charges::CardOrSectionColumn] = QStringLiteral("0");
    return l;
}

} // namespace

qint64 writeChargeDemo(db::Connection& c, quint64 seed, const std::function<void(const QString&)>& progress) {
    if (progress)
        progress(QStringLiteral("Posting and cancelling charges"));
    QList<QList<Priced>> kinds;
    kinds << priced(
        c, QStringLiteral("SELECT 'LB' AS RevenueID, LabExamID AS ItemID, LabExam AS Description, "
                          "RateA AS Price, '' AS LocationID FROM build_file.tbCoLabExam WHERE RateA > 0 "
                          "ORDER BY LabExamID LIMIT 20"));
    kinds << priced(
        c, QStringLiteral("SELECT OtherSectionID AS RevenueID, OtherRevenueID AS ItemID, OtherRevenue AS "
                          "Description, RateA AS Price, '' AS LocationID FROM build_file.tbCoOtherRevenue "
                          "WHERE RateA > 0 AND OtherSectionID <> 'PK' ORDER BY OtherRevenueID LIMIT 20"));
    kinds << priced(
        c, QStringLiteral("SELECT 'PH' AS RevenueID, m.ItemID, m.ItemName AS Description, "
                          "m.SellingPriceOut AS Price, i.LocationID FROM inventory.tbInvMaster m JOIN "
                          "inventory.tbinvent i ON i.ItemID = m.ItemID WHERE i.OnHand >= 100 AND "
                          "m.SellingPriceOut > 0 ORDER BY m.ItemID LIMIT 20"));
    kinds.removeIf([](const QList<Priced>& k) { return k.isEmpty(); });
    if (kinds.isEmpty())
        return 0;
    const db::ResultSet visits = c.query(
        QStringLiteral("SELECT o.IDNum, o.HospNum, m.BirthDate FROM patient_data.tbOutPatient o JOIN "
                       "patient_data.tbMaster m ON m.HospNum = o.HospNum ORDER BY o.AdmDate DESC, o.IDNum LIMIT ?"),
        {visitsCharged});

    std::mt19937_64 random(seed ^ 0x43414e43ULL);
    auto pick = [&random](int n) { return int(random() % quint64(n)); };
    const app::SiteSettings settings;
    charges::ChargePosting posting(c, settings);
    charges::ChargeCancellation cancellation(c);
    qint64 slips = 0;
    for (int v = 0; v < visits.size(); ++v) {
        charges::PostingInput in;
        in.header.hospNum = visits.row(v).text(QStringLiteral("HospNum"));
        in.header.idNum = visits.row(v).text(QStringLiteral("IDNum"));
        in.header.roomId = QStringLiteral("ER/OPD");
        in.header.doctorId = QStringLiteral("0");
        in.header.stationCode = QStringLiteral("OPD");
        in.header.employeeCode = QStringLiteral("NURSE");
        const int lines = 1 + pick(3);
        for (int i = 0; i < lines; ++i) {
            const QList<Priced>& kind = kinds[pick(int(kinds.size()))];
            in.lines << lineOf(kind[pick(int(kind.size()))], i + 1,
                               kind.first().locationId.isEmpty() ? 1 : 1 + pick(10));
        }
        in.lines << charges::ChargeLine{};
        // A tenth of the slips are discounted: a senior's on a senior's card, anyone else's as a person
        // with disability on that card.
        if (v % 10 == 3) {
            const QDate born = visits.row(v).value(QStringLiteral("BirthDate")).toDateTime().date();
            const bool senior = born.isValid() && born.addYears(60) <= QDate::currentDate();
            in.discount = senior ? charges::SlipDiscount{QStringLiteral("SC"), QStringLiteral("SENIOR CITIZEN"),
                                                         app::Percent::whole(20)}
                                 : charges::SlipDiscount{QStringLiteral("PWD"),
                                                         QStringLiteral("PERSON WITH DISABILITY"),
                                                         app::Percent::whole(20)};
            in.discount->holder.idNumber = (senior ? QStringLiteral("SC-") : QStringLiteral("PWD-")) + in.header.hospNum;
        }
        QString slip;
        try {
            slip = posting.SaveCharges(in);
        } catch (const charges::PostingRefused&) {
            continue; // a medicine ran short: the desk would change the slip; the demo leaves it
        }
        ++slips;
        if (slips % cancelEvery != 0)
            continue;
        const db::ResultSet posted =
            db::station::Opd_List_AllCharges(c, in.header.hospNum, in.header.idNum, in.header.stationCode);
        for (int r = 0; r < posted.size(); ++r) {
            const charges::PostedCharge line = charges::PostedCharge::fromListRow(posted, r);
            if (line.refNum != slip || line.isCredit())
                continue;
            try {
                cancellation.CancelCharge(
                    line, {QStringLiteral("CASHIER"), QStringLiteral("ER/OPD"), QStringLiteral("OPD")});
            } catch (const charges::CancellationRefused&) {
            }
            break;
        }
    }
    return slips;
}

} // namespace opd::cli::demo
