// Pricing a picked examination: the rate class, then Tamblor, the company's own rate, the time
// mark-up, the company tag, a VA account, the international factor and a home service, in that order,
// the same on every path that prices it.
#include "TestDatabase.h"
#include "app/SiteSettings.h"
#include "charges/PricingService.h"
#include "db/DbError.h"
#include "db/procs/BuildFile.h"

#include <QtTest>

using opd::app::Money;
using opd::app::Quantity;
using opd::charges::PricePath;
using opd::charges::PricingService;
using opd::charges::ItemRecord;
using opd::charges::MarkUpRates;
using opd::charges::TimeRateRules;
using opd::charges::VisitPricing;
using opd::test::TestDatabase;

// Bits are powers of two so a row's flags column can combine them; price() turns each set bit into
// a setting, a visit field or a fixture row.
enum Flag {
    Tamblor = 1,
    Specialized = 2,
    SpecializedZero = 4,
    Tagged = 8,
    VA = 16,
    International = 32,
    Holiday = 64,
    RateG = 128,
    HomeService = 256,
};

class TestItemPricing : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;

    void exec(const QString& sql, const QVariantList& params = {}) { db->connection().execute(sql, params); }

    // Reads the exam row for the listing number and code, then builds the record from row 0 and
    // its column names; description names the listing's column holding the exam's name.
    ItemRecord record(int listing, const QString& revenue, const QString& code, const char* description) {
        const auto rows = opd::db::build_file::global_FindExam(db->connection(), listing, code, QString());
        return ItemRecord::fromListing(listing, revenue, QString::fromLatin1(description), rows.values(0),
                                       rows.columns());
    }

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        exec(QStringLiteral(
            "INSERT INTO build_file.tbCoXrayExam (XRayExamID, XrayExam, RateA, RateB, RateH, RateSA, "
            "RateF, RateG) VALUES ('XR0001', 'CHEST PA', 1000, 900, 1150, 1250, 800, 600)"));
        exec(QStringLiteral(
            "INSERT INTO build_file.tbCoLabExam (LabExamID, LabExam, LabSectionID, Automarkup, RateA, "
            "RateF) VALUES ('LB0001', 'CBC', 'H', 'Y', 500, 400)"));
        for (const char* account : {"CO1", "CO2"})
            exec(QStringLiteral("INSERT INTO build_file.tbCoCompany (AccountNum, Company) VALUES (?, ?)"),
                 {QString::fromLatin1(account), QStringLiteral("COMPANY ") + QString::fromLatin1(account)});
        // CO1's own rate for XR0001 is 700; CO2's is 0, which leaves the class price in place.
        exec(QStringLiteral(
            "INSERT INTO build_file.tbCoCompanyItemRate (AccountNum, RevenueID, ItemID, RateA) VALUES "
            "('CO1', 'XR', 'XR0001', 700), ('CO2', 'XR', 'XR0001', 0)"));
        // Marks XR0001 as a patient-card item, so x-ray quotes carry patientCard and laboratory
        // ones do not.
        exec(QStringLiteral("INSERT INTO billing.tbBillExamListing (RevenueID, ItemID, IsPatientCard) VALUES "
                            "('XR', 'XR0001', 1)"));
        exec(QStringLiteral("INSERT INTO patient_data.tbVAAccount (AccountNum) VALUES ('VA1')"));
        // VA1's rate of 650 for XR0001 has an empty location.
        exec(QStringLiteral(
            "INSERT INTO patient_data.tbVARate (AccountNum, RevenueID, ItemID, LocationID, VARate) "
            "VALUES ('VA1', 'XR', 'XR0001', '', 650)"));
        exec(QStringLiteral("INSERT INTO patient_data.tbOPDCompanyTag (IDNum, HospNum, AccountNum) VALUES "
                            "('TAGGED', 'H1', 'CO1')"));
        exec(QStringLiteral("INSERT INTO patient_data.tbOPDInternational (IDNum, Nationality) VALUES "
                            "('ABROAD', 'JAPANESE')"));
        exec(QStringLiteral("INSERT INTO patient_data.tbMaster (HospNum, LastName, FirstName) VALUES "
                            "('H1', 'SANTOS', 'ANA')"));
        // ATHOME is a home-service visit of patient H1.
        exec(QStringLiteral("INSERT INTO patient_data.tbOutPatient (IDNum, HospNum, AdmDate, HomeService) VALUES "
                            "('ATHOME', 'H1', ?, 'Y')"),
             {QDateTime(QDate(2026, 12, 14), QTime(8, 0))});
    }
    void cleanup() { db.reset(); }

    void price_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("rateClass");
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("price");
        QTest::newRow("class A") << "XR0001"
                                 << "A" << 0 << "1000.00";
        // Class F and the unknown class Z both read RateA, 1000, not F's 800.
        QTest::newRow("class F reads A") << "XR0001"
                                         << "F" << 0 << "1000.00";
        QTest::newRow("unknown class reads A") << "XR0001"
                                               << "Z" << 0 << "1000.00";
        QTest::newRow("class B") << "XR0001"
                                 << "B" << 0 << "900.00";
        QTest::newRow("class SA") << "XR0001"
                                  << "SA" << 0 << "1250.00";
        QTest::newRow("no price for class I") << "XR0001"
                                              << "I" << 0 << "0.00";
        // Tamblor prices at 800, the same figure as RateF.
        QTest::newRow("Tamblor") << "XR0001"
                                 << "A" << int(Tamblor) << "800.00";
        QTest::newRow("company's own rate") << "XR0001"
                                            << "A" << int(Specialized) << "700.00";
        QTest::newRow("company rate 0 keeps the price") << "XR0001"
                                                        << "B" << int(SpecializedZero) << "900.00";
        // A 10 percent holiday mark-up on 1000 gives 1100.
        QTest::newRow("holiday mark-up") << "XR0001"
                                         << "A" << int(Holiday) << "1100.00";
        // The lab line shows 500, its base; the mark-up goes into the amount instead, so two units
        // come to 1100.00.
        QTest::newRow("lab line shows its base") << "LB0001"
                                                 << "A" << int(Holiday) << "500.00";
        // Expected 800.00, the Tamblor row's price, not CO1's own rate of 700.
        QTest::newRow("company tag over Tamblor and own rate")
            << "XR0001"
            << "A" << int(Tamblor | Specialized | Tagged) << "800.00";
        QTest::newRow("VA account over the tag") << "XR0001"
                                                 << "A" << int(Tagged | VA) << "650.00";
        // The VA rate 650 raised by 10 percent gives 715.
        QTest::newRow("international last, on the VA rate")
            << "XR0001"
            << "A" << int(Tagged | VA | International) << "715.00";
        // The holiday mark-up then the international raise: 1000 to 1100 to 1210.
        QTest::newRow("international on a marked-up price") << "XR0001"
                                                            << "A" << int(Holiday | International) << "1210.00";
        QTest::newRow("assessment's rate G") << "XR0001"
                                             << "A" << int(RateG) << "600.00";
        // ATHOME is also recorded as international in price(), yet the result is LB0001's RateF of
        // 400, not a raised figure.
        QTest::newRow("home service's laboratory rate") << "LB0001"
                                                        << "A" << int(HomeService | International) << "400.00";
    }
    // Every path gives the same unit price and amount; the assessment shows the price before the mark-up
    // and carries the mark-up in its amount, as a laboratory line does everywhere.
    void price() {
        QFETCH(QString, item);
        QFETCH(QString, rateClass);
        QFETCH(int, flags);
        QFETCH(QString, price);
        // Every pricing option is turned on except rate G and home service, which follow the row's
        // flags.
        opd::app::SiteSettings settings;
        settings.isAllowTamblor = true;
        settings.isAllowOPDAssessmentCompanyRate = true;
        settings.IsAllowCheckIfInternational = true;
        settings.isAllowNewOPStatRate = true;
        settings.isPostChargeMarkUp = true;
        settings.isAssesmentMarkUp = true;
        settings.IsAllowOPDAssessmentRateG = flags & RateG;
        settings.isAllowHomeService = flags & HomeService;
        MarkUpRates rates;
        rates.holiday = opd::app::Percent::whole(10);
        // The holiday flag feeds the rules' second source, with a holiday mark-up of 10 percent.
        const bool holiday = flags & Holiday;
        TimeRateRules rules(settings, {[] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); },
                                       [holiday] { return holiday; }, [rates] { return rates; }});
        PricingService pricing(db->connection(), settings, rules);
        VisitPricing visit;
        visit.rateClass = rateClass;
        visit.hospNum = QStringLiteral("H1");
        // One visit number per row, chosen by the highest flag present; PLAIN has no fixture rows,
        // so it is neither tagged, international nor at home.
        visit.idNum = flags & HomeService     ? QStringLiteral("ATHOME")
                      : flags & International ? QStringLiteral("ABROAD")
                      : flags & Tagged        ? QStringLiteral("TAGGED")
                                              : QStringLiteral("PLAIN");
        if (flags & HomeService)
            exec(QStringLiteral("INSERT INTO patient_data.tbOPDInternational (IDNum, Nationality) VALUES "
                                "('ATHOME', 'JAPANESE')"));
        // An international visit that is also tagged needs its own company tag, since ABROAD has
        // none in init.
        if (flags & International && flags & Tagged)
            exec(
                QStringLiteral("INSERT INTO patient_data.tbOPDCompanyTag (IDNum, HospNum, AccountNum) VALUES "
                               "('ABROAD', 'H1', 'CO1')"));
        visit.tamblor = flags & Tamblor;
        visit.specializedCompany = flags & (Specialized | SpecializedZero);
        // VA wins over the zero-rate company, and CO1 is the default account for every other row.
        visit.accountNumber = flags & VA                ? QStringLiteral("VA1")
                              : flags & SpecializedZero ? QStringLiteral("CO2")
                                                        : QStringLiteral("CO1");
        const bool lab = item.startsWith(QLatin1String("LB"));
        const ItemRecord picked = lab ? record(18, QStringLiteral("LB"), item, "LabExam")
                                      : record(29, QStringLiteral("XR"), item, "XrayExam");
        QCOMPARE(picked.itemCode, item);
        const PricePath mainPath = flags & RateG ? PricePath::Assessment : PricePath::Charge;
        // Rate G rows price on the assessment path, all others on the charge path.
        const auto priced = pricing.quote(picked, visit, mainPath, rules.moment());
        QCOMPARE(priced.unitPrice().plain(), price);
        QCOMPARE(priced.hasRate, rateClass != QLatin1String("I"));
        QCOMPARE(priced.unpriced(), rateClass == QLatin1String("I"));
        QCOMPARE(priced.patientCard, !lab);
        // The last step named is the price shown, or the amount's unit where the mark-up is in the amount.
        QCOMPARE(priced.steps.last().price, priced.chargedUnit());
        const Quantity two = Quantity::units(2);
        if (lab) {
            QCOMPARE(priced.markUp.labSection, QStringLiteral("H"));
            QVERIFY(priced.markUp.autoMarkUp);
            // The amount carries the lab line's mark-up.
            QCOMPARE(priced.amount(two).plain(),
                     holiday ? QStringLiteral("1100.00") : Money::parsed(price, {}).times(two).plain());
        } else {
            QCOMPARE(priced.amount(two), Money::parsed(price, {}).times(two));
        }
        // Rate G rows end here; the comparison across paths below runs only for rows priced
        // without rate G.
        if (flags & RateG)
            return;
        // The same examination for the same visit at the same moment, on every other path; found by its
        // department and code as the order lists find it.
        for (const PricePath path : {PricePath::Order, PricePath::Pick, PricePath::Request, PricePath::Assessment}) {
            // Quoted by department and code rather than from a record; an empty result would mean
            // the path could not find the exam.
            const auto other = pricing.quote(lab ? QStringLiteral("LB") : QStringLiteral("XR"), item, visit, path,
                                             rules.moment());
            QVERIFY(other);
            QCOMPARE(other->amount(two), priced.amount(two));
            // The assessment path shows the unit before any mark-up, chain.unitAt with an empty
            // percent; on the holiday x-ray row it shows 1000 where others show 1100, with amounts
            // equal at 2200.
            if (path != PricePath::Assessment)
                QCOMPARE(other->unitPrice(), priced.unitPrice());
            else
                QCOMPARE(other->unitPrice(), priced.chain.unitAt({}));
        }
    }

    // The steps stay with a line: the amount worked out again from its base and later steps is the
    // amount quoted.
    void chainTravelsWithTheLine() {
        // Base 1000, then VA replaces it with 650 and international raises that by 10 percent.
        opd::charges::PriceChain chain;
        chain.base = Money::pesos(1000);
        chain.later << opd::charges::LaterStep{opd::charges::LaterStep::Replace, QStringLiteral("va"),
                                               Money::pesos(650), {}, {}}
                    << opd::charges::LaterStep{opd::charges::LaterStep::Raise, QStringLiteral("international"),
                                               {}, opd::app::Percent::whole(10), {}};
        const auto back = opd::charges::PriceChain::decode(chain.base, chain.encode());
        // After decoding against the same base, even with 45 percent passed to unitAt, the unit is
        // 650 raised by 10 percent, 715.00.
        QCOMPARE(back.unitAt(opd::app::Percent::whole(45)).plain(), QStringLiteral("715.00"));
        // The encoding holds only the later steps, one per part separated by a bar; the base is
        // passed back in to decode.
        QCOMPARE(chain.encode(), QStringLiteral("R650.00|P10"));
    }

    // A company-tag check that fails is no "not tagged": nothing is priced.
    void failedAccountCheckPricesNothing() {
        opd::app::SiteSettings settings;
        // Only the company-rate option is on, which makes pricing consult the company tag table.
        settings.isAllowOPDAssessmentCompanyRate = true;
        TimeRateRules rules(settings, {[] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); },
                                       [] { return false; }, [] { return MarkUpRates(); }});
        PricingService pricing(db->connection(), settings, rules);
        const ItemRecord picked = record(29, QStringLiteral("XR"), QStringLiteral("XR0001"), "XrayExam");
        // The table is dropped after the exam is read, so reading the listing still works and only
        // the tag lookup fails.
        exec(QStringLiteral("DROP TABLE patient_data.tbOPDCompanyTag"));
        VisitPricing visit;
        visit.idNum = QStringLiteral("TAGGED");
        visit.hospNum = QStringLiteral("H1");
        // The failed lookup must surface as DbError rather than be read as an untagged visit and
        // priced.
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError, pricing.quote(picked, visit, PricePath::Charge, rules.moment()));
    }
};

QTEST_GUILESS_MAIN(TestItemPricing)
#include "tst_itempricing.moc"
