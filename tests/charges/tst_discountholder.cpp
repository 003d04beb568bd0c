// The discounts a law ties to a person, through both services that take a discount: the charge slip's
// posting and the cash assessment. A senior citizen's or a person with disability's discount needs the
// ID card's number; a senior's is refused for a patient under 60 (or of unknown age) unless the desk
// confirmed it; the number is kept with the slip or assessment; other discounts need nothing.
#include "PostingFixture.h"
#include "TestDatabase.h"
#include "app/SiteSettings.h"
#include "assessment/AssessmentSave.h"

#include "MoneyValues.h"

#include <QtTest>

using opd::test::TestDatabase;
using namespace opd::test::posting;

// Drives the same discount through two savers, ChargePosting's SaveCharges for a slip and
// AssessmentSave's save for an assessment, and reads back what each one kept. give turns a refusal
// of either kind into its text, so one data table covers both paths and compares refusals as
// strings. Before each save the patient's birth date is rewritten relative to the server's date,
// so the age the savers work out is the row's age. ageQuestion checks the static question helper
// directly against the rules read from tbCoDiscountType.
class TestDiscountHolder : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    opd::app::SiteSettings settings;

    Connection& c() { return db->connection(); }

    // Posts a slip or saves an assessment with the discount; the refusal, or "" when it was saved.
    QString give(const QString& path, const QString& type, const DiscountHolder& holder) {
        try {
            if (path == QLatin1String("slip")) {
                // A single line of 1000 on department OR, item S1.
                PostingInput in = slip({line(QStringLiteral("OR"), QStringLiteral("S1"), QStringLiteral("1000"))});
                // The type is passed as both code and description, at 20 percent, with the
                // holder's card number and confirmation.
                in.discount = SlipDiscount{type, type, opd::test::percentOf(20), holder};
                ChargePosting(c(), settings).SaveCharges(in);
            } else {
                opd::assessment::AssessmentLine l;
                l[opd::assessment::DepartmentColumn] = QStringLiteral("OR");
                l[opd::assessment::CodeColumn] = QStringLiteral("S1");
                l[opd::assessment::ParticularColumn] = QStringLiteral("ITEM S1");
                l[opd::assessment::PriceColumn] = QStringLiteral("1000.00");
                l[opd::assessment::QuantityColumn] = QStringLiteral("1");
                l[opd::assessment::AmountColumn] = QStringLiteral("1000.00");
                // 200.00 is 20 percent of the 1000.00 amount, matching the rate used on the slip
                // path.
                l[opd::assessment::DiscountAmountColumn] = QStringLiteral("200.00");
                opd::assessment::AssessmentHeader h;
                h.patientName = QStringLiteral("CRUZ, ANA");
                h.idNum = QStringLiteral("260001B");
                h.hospNum = QStringLiteral("00000001");
                h.doctorId = QStringLiteral("0");
                h.employeeCode = QStringLiteral("E100");
                h.discountType = type;
                // The holder travels on the header here, as it does on the slip's discount.
                h.discountHolder = holder;
                opd::assessment::AssessmentSave(c(), settings).save(h, {l});
            }
        } catch (const PostingRefused& e) {
            return e.text;
        } catch (const opd::assessment::AssessmentRefused& e) {
            return e.text;
        }
        // An empty string means the save went through.
        return {};
    }

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        settings = {};
        // Supplies patient 00000001, whose birth date givenOrRefused rewrites.
        fillHospital(c());
        // SC needs a card and a minimum age of 60, PWD needs a card with no age limit, and EMP
        // needs neither.
        c().execute(QStringLiteral(
            "INSERT INTO build_file.tbCoDiscountType (DiscountType, Description, IDRequired, MinimumAge) VALUES "
            "('SC', 'SENIOR CITIZEN', 'Y', 60), ('PWD', 'PERSON WITH DISABILITY', 'Y', NULL), "
            "('EMP', 'EMPLOYEE', 'N', NULL)"));
    }
    void cleanup() { db.reset(); }

    void givenOrRefused_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("ageYears"); // -1: no birth date kept
        QTest::addColumn<QString>("idNumber");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("refusal"); // "" when saved
        // Expected refusals are the class's own templates filled with the type's description, so
        // the rows do not depend on the wording.
        const QString noId = DiscountHolders::noIdNumber;
        // Every case runs once per path, so both savers are held to the same rules; among the
        // rows, a blank card number counts as missing and a senior of exactly 60 is accepted.
        for (const char* path : {"slip", "assessment"}) {
            const QString p = QString::fromLatin1(path);
            // The path prefix keeps row names unique across both loops; the row's address is taken
            // because a lambda with a deduced return type would otherwise return it by value.
            auto row = [&](const char* name) { return &QTest::newRow(qPrintable(p + QStringLiteral(": ") + QLatin1String(name))); };
            *row("senior with card") << p << "SC" << 65 << "SC-1234" << false << "";
            *row("senior without card") << p << "SC" << 65 << "" << false << noId.arg("SENIOR CITIZEN");
            *row("senior exactly 60 today") << p << "SC" << 60 << "SC-1" << false << "";
            *row("30-year-old as senior") << p << "SC" << 30 << "SC-1" << false
                                          << DiscountHolders::underAgeRefused.arg(30).arg(60).arg("SENIOR CITIZEN");
            *row("30-year-old as senior, confirmed") << p << "SC" << 30 << "SC-1" << true << "";
            *row("no birth date") << p << "SC" << -1 << "SC-1" << false
                                  << DiscountHolders::ageUnknownRefused.arg("SENIOR CITIZEN");
            *row("disability without card") << p << "PWD" << 30 << " " << false
                                            << noId.arg("PERSON WITH DISABILITY");
            *row("disability with card") << p << "PWD" << 30 << "PWD-77" << false << "";
            *row("employee, nothing asked") << p << "EMP" << 30 << "" << false << "";
        }
    }
    void givenOrRefused() {
        QFETCH(QString, path);
        QFETCH(QString, type);
        QFETCH(int, ageYears);
        QFETCH(QString, idNumber);
        QFETCH(bool, confirmed);
        QFETCH(QString, refusal);
        const QDate today = c().serverNow().date();
        // The birth date is the server's today moved back ageYears years at midnight, so the age
        // is exactly ageYears on the server; -1 writes NULL.
        c().execute(QStringLiteral("UPDATE patient_data.tbMaster SET BirthDate = ? WHERE HospNum = '00000001'"),
                    {ageYears < 0 ? QVariant() : QVariant(QDateTime(today.addYears(-ageYears), QTime(0, 0)))});
        // The table each path writes its saved record to, used to tell whether anything was saved.
        const QString counters = path == QLatin1String("slip")
                                     ? QStringLiteral("billing.tbBillOPDailyOut")
                                     : QStringLiteral("billing.tbCashAssessment");

        QCOMPARE(give(path, type, DiscountHolder{idNumber, confirmed}), refusal);
        // A refusal must leave neither the slip or assessment nor a holder row behind.
        if (!refusal.isEmpty()) {
            // Nothing of a refused save is kept.
            QCOMPARE(count(c(), counters), 0);
            QCOMPARE(count(c(), QStringLiteral("patient_data.tbDiscountHolder")), 0);
            return;
        }
        QVERIFY(count(c(), counters) > 0);
        const auto kept = c().query(QStringLiteral(
            "SELECT RefNum, DiscountType, IDNumber, Age, UnderAgeAccepted FROM patient_data.tbDiscountHolder"));
        // A type that needs no card keeps no holder row at all.
        if (type == QLatin1String("EMP")) {
            QCOMPARE(kept.size(), 0);
            return;
        }
        QCOMPARE(kept.size(), 1);
        const auto r = kept.first();
        QCOMPARE(r.text(QStringLiteral("DiscountType")), type);
        // The card number is kept trimmed.
        QCOMPARE(r.text(QStringLiteral("IDNumber")), idNumber.trimmed());
        // The age at saving is kept, so the confirmed 30-year-old is stored as 30.
        QCOMPARE(r.integer(QStringLiteral("Age")), qint64(ageYears));
        // Y marks a senior taken under age on the desk's confirmation; every other kept row is N.
        QCOMPARE(r.text(QStringLiteral("UnderAgeAccepted")), confirmed ? QStringLiteral("Y") : QStringLiteral("N"));
        // Kept under the number the slip or assessment was saved as.
        const QString number =
            c().scalar(path == QLatin1String("slip")
                           ? QStringLiteral("SELECT MIN(RefNum) FROM billing.tbBillOPDailyOut")
                           : QStringLiteral("SELECT MIN(AssessNum) FROM billing.tbCashAssessment"))
                .toString();
        QCOMPARE(r.text(QStringLiteral("RefNum")), number);
    }

    // The question the desk is asked before a senior's discount: only under 60 or of unknown age.
    void ageQuestion_data() {
        QTest::addColumn<int>("age"); // -1: unknown
        QTest::addColumn<bool>("asked");
        QTest::newRow("59") << 59 << true;
        QTest::newRow("60") << 60 << false;
        QTest::newRow("85") << 85 << false;
        QTest::newRow("unknown") << -1 << true;
    }
    void ageQuestion() {
        QFETCH(int, age);
        QFETCH(bool, asked);
        // The SC rule as init wrote it, with its card requirement and age limit.
        const DiscountRule senior = DiscountHolders(c()).ruleOf(QStringLiteral("SC"));
        QVERIFY(senior.idRequired);
        const QString q =
            DiscountHolders::ageQuestion(senior, age < 0 ? std::nullopt : std::optional<int>(age));
        // A non-empty question means the desk is asked: at 59 and at unknown age it is, at 60 and
        // 85 it is not.
        QCOMPARE(!q.isEmpty(), asked);
        // PWD has no minimum age, so even a 20-year-old raises no question.
        QVERIFY(DiscountHolders::ageQuestion(DiscountHolders(c()).ruleOf(QStringLiteral("PWD")), 20).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDiscountHolder)
#include "tst_discountholder.moc"
