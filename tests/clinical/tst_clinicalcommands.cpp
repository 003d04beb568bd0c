// The checks the nurse's window runs before it opens another department's entry, as a table of cases:
// what the visit has (clearances, own medicines, a closed account, a discharge order, pending
// requests), which command, whether the entry opens and what the nurse is told.
#include "ClinicalFixture.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "clinical/ClinicalCommands.h"

#include <QtTest>

using opd::clinical::ClinicalCommands;
using opd::test::at;
using opd::test::ClinicalFixture;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

namespace {

// Every case orders against visit V-1 of patient P1.
const QString visit = QStringLiteral("V-1");
const QString patient = QStringLiteral("P1");

} // namespace

// Each row of checks_data runs once through checks on a fresh database.
class TestClinicalCommands : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void checks_data() {
        // cleared:XX clears department XX for the visit, notice:S adds a discharge notice with
        // status S, billed sets a billing date, own-medicines adds a ward record, and pending adds
        // a pending X-ray request.
        QTest::addColumn<QStringList>("has"); // cleared:XX, own-medicines, billed, notice:S, pending
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QStringList>("told");
        // The closed-account message, listed after any other message in the same case.
        const QString closed = ClinicalCommands::closedAccount;
        QTest::newRow("pharmacy") << QStringList{} << "pharmacy" << true << QStringList{};
        QTest::newRow("pharmacy cleared") << QStringList{"cleared:PH"} << "pharmacy" << false
                                          << QStringList{ClinicalCommands::pharmacyCleared};
        QTest::newRow("pharmacy, own medicines") << QStringList{"own-medicines"} << "pharmacy" << true
                                                 << QStringList{ClinicalCommands::patientsMedicine};
        QTest::newRow("pharmacy, own medicines, closed")
            << QStringList{"own-medicines", "billed"} << "pharmacy" << false
            << QStringList{ClinicalCommands::patientsMedicine, closed};
        // F6 calls openPharmacy directly, which ignores the pharmacy clearance but still stops on
        // a billed account, as the next row shows.
        QTest::newRow("F6 skips the clearance") << QStringList{"cleared:PH"} << "F6" << true << QStringList{};
        QTest::newRow("F6 closed") << QStringList{"billed"} << "F6" << false << QStringList{closed};
        QTest::newRow("central supply cleared") << QStringList{"cleared:CS"} << "central supply" << false
                                                << QStringList{ClinicalCommands::centralSupplyCleared};
        // A pharmacy clearance and the patient's own medicines do not stop the central supply, and
        // no message is shown.
        QTest::newRow("central supply, pharmacy cleared")
            << QStringList{"cleared:PH", "own-medicines"} << "central supply" << true << QStringList{};
        QTest::newRow("F7 closed") << QStringList{"billed"} << "F7" << false << QStringList{closed};
        QTest::newRow("charges") << QStringList{"cleared:PH"} << "charges" << true << QStringList{};
        // Status F blocks posting charges, while status R, in the next row, lets it through.
        QTest::newRow("charges, discharge order sent") << QStringList{"notice:F"} << "charges" << false
                                                       << QStringList{ClinicalCommands::dischargeOrderSent};
        QTest::newRow("charges, discharge order revoked")
            << QStringList{"notice:R"} << "charges" << true << QStringList{};
        QTest::newRow("charges, emergency room cleared")
            << QStringList{"cleared:ER"} << "charges" << false << QStringList{ClinicalCommands::erCleared};
        QTest::newRow("clearance") << QStringList{"billed"} << "clearance" << true << QStringList{};
        QTest::newRow("clearance, pending request") << QStringList{"pending"} << "clearance" << false
                                                    << QStringList{ClinicalCommands::pendingRequests};
    }
    // Builds the visit, its token-driven state and a decoy visit, then runs one command and
    // compares both the result and every message told.
    void checks() {
        QFETCH(QStringList, has);
        QFETCH(QString, command);
        QFETCH(bool, opens);
        QFETCH(QStringList, told);
        TestDatabase db;
        ClinicalFixture fixture(db.connection());
        fixture.patient(patient, QStringLiteral("REYES"), QStringLiteral("ANA"));
        QVariantMap more;
        // "billed" is expressed as a billing date at noon on the visit day.
        if (has.contains(QStringLiteral("billed")))
            more.insert(QStringLiteral("BillingDate"), at(2024, 5, 2, 12));
        fixture.visit(visit, patient, at(2024, 5, 2, 8), more);
        // Another visit of the patient has everything; none of it counts for this one.
        fixture.visit(QStringLiteral("V-2"), patient, at(2024, 5, 1, 8));
        fixture.cleared(QStringLiteral("V-2"), QStringLiteral("ER"), at(2024, 5, 1, 9));
        fixture.dischargeNotice(QStringLiteral("V-2"), QStringLiteral("F"));
        fixture.request(QStringLiteral("V-2"), QStringLiteral("LB"), QStringLiteral("1"),
                        QStringLiteral("CBC"), ClinicalFixture::State::Pending, at(2024, 5, 1, 9));
        // mid(8) strips "cleared:" so "cleared:PH" gives PH, and mid(7) strips "notice:" so
        // "notice:F" gives F; unknown tokens are ignored.
        for (const QString& h : has) {
            if (h.startsWith(QLatin1String("cleared:")))
                fixture.cleared(visit, h.mid(8), at(2024, 5, 2, 11));
            else if (h == QLatin1String("own-medicines"))
                fixture.wardRecord(visit, QString(), true);
            else if (h.startsWith(QLatin1String("notice:")))
                fixture.dischargeNotice(visit, h.mid(7));
            else if (h == QLatin1String("pending"))
                fixture.request(visit, QStringLiteral("XR"), QStringLiteral("1"), QStringLiteral("CHEST"),
                                ClinicalFixture::State::Pending, at(2024, 5, 2, 9));
        }
        // Each case also has a processed ultrasound request, so the "clearance" row opening shows
        // that processed requests do not count as pending.
        fixture.request(visit, QStringLiteral("US"), QStringLiteral("2"), QStringLiteral("KUB"),
                        ClinicalFixture::State::Processed, at(2024, 5, 2, 9));

        ScriptedMessages messages;
        ClinicalCommands commands(db.connection(), messages);
        bool opened = false;
        // Any command not matched above falls through to sendClearance, which takes only the
        // visit.
        if (command == QLatin1String("pharmacy"))
            opened = commands.pharmacyButton(visit, patient);
        else if (command == QLatin1String("F6"))
            opened = commands.openPharmacy(visit, patient);
        else if (command == QLatin1String("central supply"))
            opened = commands.centralSupplyButton(visit, patient);
        else if (command == QLatin1String("F7"))
            opened = commands.openCentralSupply(visit, patient);
        else if (command == QLatin1String("charges"))
            opened = commands.postCharges(visit, patient);
        else
            opened = commands.sendClearance(visit);
        // Both must match: whether the entry opened and the exact messages in order, none extra.
        QCOMPARE(opened, opens);
        QCOMPARE(messages.texts(), told);
    }
};

// No QApplication widgets are needed, so the test runs without a GUI.
QTEST_GUILESS_MAIN(TestClinicalCommands)
#include "tst_clinicalcommands.moc"
