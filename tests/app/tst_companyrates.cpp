/*
 * Checks the two company-rate functions, CompanyCanAddItems and GetCompanyItemRate, against three
 * seeded companies and three item rates. Every case also counts the rate table afterwards and
 * expects three rows, so no input, including a value written as an SQL statement or an account
 * with an apostrophe, changed the data.
 */
#include "TestDatabase.h"
#include "app/CompanyRates.h"

#include <QtTest>

using opd::app::CompanyCanAddItems;
using opd::app::GetCompanyItemRate;
using opd::test::TestDatabase;

namespace {

// Passed as an account and as an item; the unchanged row count afterwards shows the table was
// neither dropped nor altered.
const QString hostile = QStringLiteral("'; DROP TABLE build_file.tbCoCompanyItemRate; --");

} // namespace

class TestCompanyRates : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;

    void addCompany(const QString& account) {
        db->connection().insertRow(QStringLiteral("build_file.tbCoCompany"),
                                   {{QStringLiteral("AccountNum"), account},
                                    {QStringLiteral("Company"), QStringLiteral("COMPANY ") + account}});
    }
    // Stores a company's RateA for one item under one revenue ID; the rate lookup needs all three
    // to match.
    void addRate(const QString& account, const QString& revenue, const QString& item, double rate) {
        db->connection().insertRow(QStringLiteral("build_file.tbCoCompanyItemRate"),
                                   {{QStringLiteral("AccountNum"), account},
                                    {QStringLiteral("RevenueID"), revenue},
                                    {QStringLiteral("ItemID"), item},
                                    {QStringLiteral("RateA"), rate}});
    }
    int rateCount() {
        return db->connection()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM build_file.tbCoCompanyItemRate"))
            .toInt();
    }

  private Q_SLOTS:
    // C001 has two rates, O'HARA one and C002 none; the apostrophe account makes the lookups
    // handle a quote inside the value.
    void init() {
        db = std::make_unique<TestDatabase>();
        addCompany(QStringLiteral("C001"));
        addCompany(QStringLiteral("C002"));
        addCompany(QStringLiteral("O'HARA"));
        addRate(QStringLiteral("C001"), QStringLiteral("LB"), QStringLiteral("LB001"), 150.5);
        addRate(QStringLiteral("C001"), QStringLiteral("XR"), QStringLiteral("XR001"), 99.999);
        addRate(QStringLiteral("O'HARA"), QStringLiteral("LB"), QStringLiteral("LB001"), 80);
    }
    void cleanup() { db.reset(); }

    // A company can add items only when it has at least one rate row: C001 and O'HARA can, while
    // C002, an unknown or empty account and the statement cannot.
    void companyWithItsOwnItems_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("canAdd");
        QTest::newRow("company with rates") << QStringLiteral("C001") << true;
        QTest::newRow("company without rates") << QStringLiteral("C002") << false;
        QTest::newRow("apostrophe in the account") << QStringLiteral("O'HARA") << true;
        QTest::newRow("unknown account") << QStringLiteral("C999") << false;
        QTest::newRow("no account") << QString() << false;
        QTest::newRow("statement as account") << hostile << false;
    }
    void companyWithItsOwnItems() {
        QFETCH(QString, account);
        QFETCH(bool, canAdd);
        QCOMPARE(CompanyCanAddItems(db->connection(), account), canAdd);
        QCOMPARE(rateCount(), 3);
    }

    // 99.999 comes back as 100.0, rounded to two decimals; an item missing under the given revenue
    // ID, even if rated under another, gives 0.
    void itemRate_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<QString>("item");
        QTest::addColumn<double>("rate");
        QTest::newRow("the company's rate") << "C001"
                                            << "LB"
                                            << "LB001" << 150.5;
        QTest::newRow("rounded to centavos") << "C001"
                                             << "XR"
                                             << "XR001" << 100.0;
        QTest::newRow("apostrophe in the account") << "O'HARA"
                                                   << "LB"
                                                   << "LB001" << 80.0;
        QTest::newRow("item without a rate is 0") << "C001"
                                                  << "LB"
                                                  << "LB002" << 0.0;
        QTest::newRow("item under another department is 0") << "C001"
                                                            << "XR"
                                                            << "LB001" << 0.0;
        QTest::newRow("company without rates is 0") << "C002"
                                                    << "LB"
                                                    << "LB001" << 0.0;
        QTest::newRow("statement as item is 0") << "C001"
                                                << "LB" << hostile << 0.0;
    }
    void itemRate() {
        QFETCH(QString, account);
        QFETCH(QString, revenue);
        QFETCH(QString, item);
        QFETCH(double, rate);
        // QCOMPARE on doubles compares fuzzily, so tiny binary differences in values such as 150.5
        // or 100.0 do not fail the row.
        QCOMPARE(GetCompanyItemRate(db->connection(), account, revenue, item), rate);
        QCOMPARE(rateCount(), 3);
    }
};

// No widgets are needed, so a QCoreApplication runs the tests.
QTEST_GUILESS_MAIN(TestCompanyRates)
#include "tst_companyrates.moc"
