/*
 * Tests the fixed-point Money, Quantity and Percent types. It covers reading typed text into whole
 * centavos and the messages given for text that is not an amount, which start with the field name.
 * It also covers percentages rounded once, half away from zero, unit prices and shares, and
 * conversion to and from database values and display text. Each rounding case is worked out in
 * centavos so that a double-based calculation would show as a wrong last digit.
 */
#include "app/Money.h"

#include <QTest>

using opd::app::Money;
using opd::app::Percent;
using opd::app::Quantity;

class TestMoney : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Grouping commas are optional, surrounding blanks are ignored, and zeros past the cents are
    // accepted: "1.500" reads as 150 centavos.
    void parsesWhatADeskTypes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("centavos");
        QTest::newRow("grouped") << "1,250.50" << qint64(125050);
        QTest::newRow("plain") << "1250.5" << qint64(125050);
        QTest::newRow("whole") << " 12 " << qint64(1200);
        QTest::newRow("leading point") << ".5" << qint64(50);
        QTest::newRow("negative") << "-3.00" << qint64(-300);
        QTest::newRow("zeros past the cents") << "1.500" << qint64(150);
        // The largest amount the database column holds is read exactly as Money::columnLimit.
        QTest::newRow("column limit") << "999,999,999,999.99" << Money::columnLimit;
    }
    void parsesWhatADeskTypes() {
        QFETCH(QString, typed);
        QFETCH(qint64, centavos);
        const auto parsed = Money::parse(typed, QStringLiteral("Amount"));
        // The parse result tests true on success, gives the value through ->, and holds an error
        // message otherwise.
        QVERIFY2(parsed, qPrintable(parsed.error));
        QCOMPARE(parsed->centavos(), centavos);
    }

    // The second column is a fragment the message must contain; the message must also start with
    // the field name given to parse.
    void refusesWhatIsNoAmount_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("why");
        QTest::newRow("fraction") << "1/2" << "must be a number";
        QTest::newRow("exponent") << "1e5" << "must be a number";
        QTest::newRow("nan") << "NaN" << "must be a number";
        QTest::newRow("infinity") << "inf" << "must be a number";
        QTest::newRow("blank") << "  " << "is blank";
        QTest::newRow("third decimal") << "0.005" << "at most two decimals";
        QTest::newRow("misplaced comma") << "12,50" << "must be a number";
        QTest::newRow("beyond the column") << "99,999,999,999,999.99" << "too large";
        // A 401-digit number, far beyond any 64-bit value, is reported as too large rather than as
        // not a number.
        QTest::newRow("huge") << "1" + QString(400, QLatin1Char('0')) << "too large";
    }
    void refusesWhatIsNoAmount() {
        QFETCH(QString, typed);
        QFETCH(QString, why);
        const auto parsed = Money::parse(typed, QStringLiteral("Unit Price"));
        QVERIFY(!parsed);
        QVERIFY2(parsed.error.startsWith(QStringLiteral("Unit Price")), qPrintable(parsed.error));
        QVERIFY2(parsed.error.contains(why), qPrintable(parsed.error));
    }

    void quantitiesAreExactHundredths() {
        // Quantities are kept as hundredths, so 0.5 is 50, and plain() writes them without
        // grouping commas.
        QCOMPARE(Quantity::parse(QStringLiteral("0.5"), QStringLiteral("Quantity"))->hundredths(), 50);
        QCOMPARE(Quantity::parse(QStringLiteral("1,200"), QStringLiteral("Quantity"))->plain(),
                 QStringLiteral("1200"));
        // Each of these must be refused, including a million and an exponent form.
        for (const char* bad : {"1/2", "1e308", "0.005", "NaN", "1000000"})
            QVERIFY2(!Quantity::parse(QString::fromLatin1(bad), QStringLiteral("Quantity")), bad);
    }

    // The cases binary doubles got a centavo wrong.
    void roundsHalfUpOnce() {
        const Money price = Money::parsed(QStringLiteral("1468.70"), {});
        // 146870 centavos × 0.35 is 51404.5, which rounds up to 51405.
        QCOMPARE(price.percentOf(Percent::fromUnits(350000)).plain(), QStringLiteral("514.05")); // 0.35 x 1,468.70
        // 240143 × 0.5 is 120071.5, which rounds to 120072.
        QCOMPARE(Money::parsed(QStringLiteral("2401.43"), {}).percentOf(Percent::whole(50)).plain(),
                 QStringLiteral("1200.72"));
        // Raising 550.00 by 45 % adds 247.50.
        QCOMPARE(Money::parsed(QStringLiteral("550"), {}).raisedBy(Percent::whole(45)).plain(),
                 QStringLiteral("797.50"));
        // Price x quantity x rate / 100, rounded once: 20 % of 550.00 x 1 is 110.00.
        QCOMPARE(Money::pesos(550).percentOf(Percent::whole(20), Quantity::units(1)).plain(),
                 QStringLiteral("110.00"));
        // -5 × 0.5 is -2.5 centavos, which becomes -3.
        QCOMPARE(Money::parsed(QStringLiteral("-0.05"), {}).percentOf(Percent::whole(50)).plain(),
                 QStringLiteral("-0.03")); // away from zero
        // Fifty hundredths is half a unit, so ten pesos times it is 5.00.
        QCOMPARE(Money::parsed(QStringLiteral("10"), {}).times(Quantity::fromHundredths(50)).plain(),
                 QStringLiteral("5.00"));
    }

    void aDiscountOverManyLinesIsExact() {
        // 12.5 % of 0.36 is 0.045 on every line: each rounds up to 0.05.
        Money sum;
        const Money line = Money::parsed(QStringLiteral("0.36"), {});
        for (int i = 0; i < 1000; ++i)
            sum += line.percentOf(Percent::fromUnits(125000));
        // Rounding each line gives 1000 × 0.05 = 50.00; rounding only the total would give 45.00.
        QCOMPARE(sum.plain(), QStringLiteral("50.00"));
    }

    void sharesAndUnitPrices() {
        // A third of 100.00 is 33.333…, which is cut to 33.33 both as a share and as a unit price.
        QCOMPARE(Money::pesos(100).shareOf(Money::pesos(1), Money::pesos(3)).plain(), QStringLiteral("33.33"));
        QCOMPARE(Money::pesos(100).per(Quantity::units(3)).plain(), QStringLiteral("33.33"));
        // Dividing by an empty quantity gives 0.00.
        QCOMPARE(Money::pesos(100).per(Quantity()).plain(), QStringLiteral("0.00"));
    }

    void crossesTheDatabaseExactly() {
        // A double 514.05 from the database is read as exactly 51405 centavos.
        QCOMPARE(Money::fromDb(QVariant(514.05)).centavos(), 51405);
        QCOMPARE(Money::fromDb(QVariant(QStringLiteral("999999999999.99"))).centavos(), Money::columnLimit);
        // A null value reads as zero.
        QCOMPARE(Money::fromDb(QVariant()).centavos(), 0);
        QCOMPARE(Money::fromDb(Money::parsed(QStringLiteral("0.29"), {}).toDb()).plain(), QStringLiteral("0.29"));
        // A non-numeric text from the database throws ValueRefused instead of giving an amount.
        QVERIFY_THROWS_EXCEPTION(opd::app::ValueRefused, Money::fromDb(QVariant(QStringLiteral("nan"))));
        QCOMPARE(Percent::fromDb(QVariant(12.5)).plain(), QStringLiteral("12.5"));
        QCOMPARE(Money::pesos(1250).formatted(), QStringLiteral("1,250.00"));
        // formatted() groups thousands with commas and puts the minus sign first.
        QCOMPARE(Money::fromCentavos(-123456789).formatted(), QStringLiteral("-1,234,567.89"));
    }
};

// No widgets are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
