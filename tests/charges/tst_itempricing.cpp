// Pricing a picked examination: the rate class, then Tamblor, the company's own rate, the time
// mark-up, the company tag, a VA account and the international factor, in that order.
#include "TestDatabase.h"
#include "app/SiteSettings.h"
#include "charges/ItemPricing.h"
#include "db/DbError.h"
#include "db/procs/BuildFile.h"

#include <QtTest>

using opd::charges::ItemPricing;
using opd::charges::ItemRecord;
using opd::charges::MarkUpRates;
using opd::charges::TimeRateRules;
using opd::charges::VisitPricing;
using opd::test::TestDatabase;

enum Flag {
    Tamblor = 1,
    Specialized = 2,
    SpecializedZero = 4,
    Tagged = 8,
    VA = 16,
    International = 32,
    Holiday = 64,
};

class TestItemPricing : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;

    void exec(const QString& sql, const QVariantList& params = {}) { db->connection().execute(sql, params); }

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
            "RateF) VALUES ('XR0001', 'CHEST PA', 1000, 900, 1150, 1250, 800)"));
        exec(QStringLiteral(
            "INSERT INTO build_file.tbCoLabExam (LabExamID, LabExam, LabSectionID, Automarkup, RateA, "
            "RateF) VALUES ('LB0001', 'CBC', 'H', 'Y', 500, 400)"));
        for (const char* account : {"CO1", "CO2"})
            exec(QStringLiteral("INSERT INTO build_file.tbCoCompany (AccountNum, Company) VALUES (?, ?)"),
                 {QString::fromLatin1(account), QStringLiteral("COMPANY ") + QString::fromLatin1(account)});
        exec(QStringLiteral(
            "INSERT INTO build_file.tbCoCompanyItemRate (AccountNum, RevenueID, ItemID, RateA) VALUES "
            "('CO1', 'XR', 'XR0001', 700), ('CO2', 'XR', 'XR0001', 0)"));
        exec(QStringLiteral("INSERT INTO billing.tbBillExamListing (RevenueID, ItemID, IsPatientCard) VALUES "
                            "('XR', 'XR0001', 1)"));
        exec(QStringLiteral("INSERT INTO patient_data.tbVAAccount (AccountNum) VALUES ('VA1')"));
        exec(QStringLiteral(
            "INSERT INTO patient_data.tbVARate (AccountNum, RevenueID, ItemID, LocationID, VARate) "
            "VALUES ('VA1', 'XR', 'XR0001', '', 650)"));
        exec(QStringLiteral("INSERT INTO patient_data.tbOPDCompanyTag (IDNum, HospNum, AccountNum) VALUES "
                            "('TAGGED', 'H1', 'CO1')"));
        exec(QStringLiteral("INSERT INTO patient_data.tbOPDInternational (IDNum, Nationality) VALUES "
                            "('ABROAD', 'JAPANESE')"));
    }
    void cleanup() { db.reset(); }

    void price_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("rateClass");
        QTest::addColumn<int>("flags");
        QTest::addColumn<double>("price");
        QTest::newRow("class A") << "XR0001"
                                 << "A" << 0 << 1000.0;
        QTest::newRow("class F reads A") << "XR0001"
                                         << "F" << 0 << 1000.0;
        QTest::newRow("unknown class reads A") << "XR0001"
                                               << "Z" << 0 << 1000.0;
        QTest::newRow("class B") << "XR0001"
                                 << "B" << 0 << 900.0;
        QTest::newRow("class SA") << "XR0001"
                                  << "SA" << 0 << 1250.0;
        QTest::newRow("no price for class I") << "XR0001"
                                              << "I" << 0 << 0.0;
        QTest::newRow("Tamblor") << "XR0001"
                                 << "A" << int(Tamblor) << 800.0;
        QTest::newRow("company's own rate") << "XR0001"
                                            << "A" << int(Specialized) << 700.0;
        QTest::newRow("company rate 0 keeps the price") << "XR0001"
                                                        << "B" << int(SpecializedZero) << 900.0;
        QTest::newRow("holiday mark-up") << "XR0001"
                                         << "A" << int(Holiday) << 1100.0;
        QTest::newRow("lab line shows its base") << "LB0001"
                                                 << "A" << int(Holiday) << 500.0;
        QTest::newRow("company tag over Tamblor and own rate")
            << "XR0001"
            << "A" << int(Tamblor | Specialized | Tagged) << 800.0;
        QTest::newRow("VA account over the tag") << "XR0001"
                                                 << "A" << int(Tagged | VA) << 650.0;
        QTest::newRow("international last, on the VA rate")
            << "XR0001"
            << "A" << int(Tagged | VA | International) << 715.0;
        QTest::newRow("international on a marked-up price") << "XR0001"
                                                            << "A" << int(Holiday | International) << 1210.0;
    }
    void price() {
        QFETCH(QString, item);
        QFETCH(QString, rateClass);
        QFETCH(int, flags);
        QFETCH(double, price);
        opd::app::SiteSettings settings;
        settings.isAllowTamblor = true;
        settings.isAllowOPDAssessmentCompanyRate = true;
        settings.IsAllowCheckIfInternational = true;
        settings.isAllowNewOPStatRate = true;
        settings.isPostChargeMarkUp = true;
        MarkUpRates rates;
        rates.holiday = 10;
        const bool holiday = flags & Holiday;
        TimeRateRules rules(settings, {[] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); },
                                       [holiday] { return holiday; }, [rates] { return rates; }});
        ItemPricing pricing(db->connection(), settings, rules);
        VisitPricing visit;
        visit.rateClass = rateClass;
        visit.hospNum = QStringLiteral("H1");
        visit.idNum = flags & International ? QStringLiteral("ABROAD")
                      : flags & Tagged      ? QStringLiteral("TAGGED")
                                            : QStringLiteral("PLAIN");
        if (flags & International && flags & Tagged)
            exec(
                QStringLiteral("INSERT INTO patient_data.tbOPDCompanyTag (IDNum, HospNum, AccountNum) VALUES "
                               "('ABROAD', 'H1', 'CO1')"));
        visit.tamblor = flags & Tamblor;
        visit.specializedCompany = flags & (Specialized | SpecializedZero);
        visit.accountNumber = flags & VA                ? QStringLiteral("VA1")
                              : flags & SpecializedZero ? QStringLiteral("CO2")
                                                        : QStringLiteral("CO1");
        const bool lab = item.startsWith(QLatin1String("LB"));
        const ItemRecord picked = lab ? record(18, QStringLiteral("LB"), item, "LabExam")
                                      : record(29, QStringLiteral("XR"), item, "XrayExam");
        QCOMPARE(picked.itemCode, item);
        const auto priced = pricing.price(picked, visit, rules.moment());
        QCOMPARE(priced.unitPrice, price);
        QCOMPARE(priced.hasRate, rateClass != QLatin1String("I"));
        QCOMPARE(priced.patientCard, !lab);
        if (lab) {
            QCOMPARE(priced.markUp.labSection, QStringLiteral("H"));
            QVERIFY(priced.markUp.autoMarkUp);
            // The amount carries the lab line's mark-up.
            QCOMPARE(rules.chargeAmount(2, priced.basePrice, rules.moment(), priced.markUp),
                     holiday ? 1100.0 : 1000.0);
        }
    }

    // A company-tag check that fails is no "not tagged": nothing is priced.
    void failedAccountCheckPricesNothing() {
        opd::app::SiteSettings settings;
        settings.isAllowOPDAssessmentCompanyRate = true;
        TimeRateRules rules(settings, {[] { return QDateTime(QDate(2026, 12, 14), QTime(10, 0)); },
                                       [] { return false; }, [] { return MarkUpRates(); }});
        ItemPricing pricing(db->connection(), settings, rules);
        const ItemRecord picked = record(29, QStringLiteral("XR"), QStringLiteral("XR0001"), "XrayExam");
        exec(QStringLiteral("DROP TABLE patient_data.tbOPDCompanyTag"));
        VisitPricing visit;
        visit.idNum = QStringLiteral("TAGGED");
        visit.hospNum = QStringLiteral("H1");
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError, pricing.price(picked, visit, rules.moment()));
    }
};

QTEST_GUILESS_MAIN(TestItemPricing)
#include "tst_itempricing.moc"
