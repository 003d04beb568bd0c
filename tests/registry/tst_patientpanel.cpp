/*
 * Checks which patient-panel commands a user may see, enable and open, and the tests a visit must
 * pass before it may be charged. PatientPanelCommands is tested alone: allowed and visible are
 * static and read only the clsUserSetting flags. enabled, open and the registration and discharge
 * queries also depend on a handler having been set. TransactionChecks runs against a fresh test
 * database holding one patient and one visit, whose account, patient-type combination and
 * late-charge values come from the data rows. ScriptedMessages records what it shows.
 */
#include "RegistryFixture.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/SiteSettings.h"
#include "main/clsUserSetting.h"
#include "registry/PatientPanelCommands.h"
#include "registry/TransactionChecks.h"

#include <QtTest>

using opd::app::Messages;
using opd::mainwindow::clsUserSetting;
using opd::registry::OutPatientVisit;
using opd::registry::PanelCommand;
using opd::registry::PatientPanelCommands;
using opd::registry::TransactionChecks;
using opd::test::at;
using opd::test::RegistryFixture;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

// These declarations let PanelCommand and Messages::Icon be used as QTest data columns and QFETCH
// types.
Q_DECLARE_METATYPE(PanelCommand)
Q_DECLARE_METATYPE(Messages::Icon)

namespace {

// Sets one right of the user by the name of its property.
void grant(clsUserSetting& rights, const QString& right) {
    // Maps each right's property name to its flag in rights. The names must match the spelling
    // used in commandRights_data, "AssesstmentEntry" included.
    const QHash<QString, bool*> flags = {{"AllowTransaction", &rights.AllowTransaction},
                                         {"EditRegistration", &rights.EditRegistration},
                                         {"ResultEntry", &rights.ResultEntry},
                                         {"DataSheet", &rights.DataSheet},
                                         {"Certificate", &rights.Certificate},
                                         {"PrintCard", &rights.PrintCard},
                                         {"PatientLabel", &rights.PatientLabel},
                                         {"AssesstmentEntry", &rights.AssesstmentEntry},
                                         {"ViewPreviousCharges", &rights.ViewPreviousCharges},
                                         {"AssesstmentStatus", &rights.AssesstmentStatus},
                                         {"PatientPhoto", &rights.PatientPhoto},
                                         {"QueNumber", &rights.QueNumber},
                                         {"PreviousConsultation", &rights.PreviousConsultation},
                                         {"VitalSigns", &rights.VitalSigns},
                                         {"AllowCF4Entries", &rights.AllowCF4Entries}};
    // An unknown name, or the empty name of the "Patient Problem" row, yields a null pointer from
    // value() and sets nothing.
    if (bool* flag = flags.value(right))
        *flag = true;
}

} // namespace

class TestPatientPanel : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    ScriptedMessages messages;
    // Rebuilt for every slot, so the cash-charging switch set by one row does not carry over to
    // the next.
    opd::app::SiteSettings settings;

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        messages = ScriptedMessages();
        settings = opd::app::SiteSettings();
    }
    void cleanup() { db.reset(); }

    // Each command follows its own right and waits for its screen; the claim-form entries are hidden
    // from users without them, and "Patient Problem" needs no right.
    void commandRights_data() {
        QTest::addColumn<PanelCommand>("command");
        QTest::addColumn<QString>("right");
        // Pairs each command with the right that opens it. The empty right marks the one command
        // that needs none.
        const QList<QPair<PanelCommand, QString>> table = {
            {PanelCommand::Transactions, "AllowTransaction"},
            {PanelCommand::EditRegistration, "EditRegistration"},
            {PanelCommand::ResultEntry, "ResultEntry"},
            {PanelCommand::DataSheet, "DataSheet"},
            {PanelCommand::MedicalCertificate, "Certificate"},
            {PanelCommand::PrintCard, "PrintCard"},
            {PanelCommand::PatientLabel, "PatientLabel"},
            {PanelCommand::AssessmentEntry, "AssesstmentEntry"},
            {PanelCommand::ViewPreviousCharges, "ViewPreviousCharges"},
            {PanelCommand::AssessmentStatus, "AssesstmentStatus"},
            {PanelCommand::Photo, "PatientPhoto"},
            {PanelCommand::PrintQueueNo, "QueNumber"},
            {PanelCommand::RegistrationHistory, "PreviousConsultation"},
            {PanelCommand::VitalSigns, "VitalSigns"},
            {PanelCommand::CF4Entries, "AllowCF4Entries"},
            {PanelCommand::PatientProblem, ""}};
        // Rows are named by the command's integer value, which keeps each row name distinct.
        for (const auto& [command, right] : table)
            QTest::newRow(qPrintable(QStringLiteral("command %1").arg(int(command)))) << command << right;
    }
    void commandRights() {
        QFETCH(PanelCommand, command);
        QFETCH(QString, right);
        PatientPanelCommands commands;
        // none holds no rights at all. granted holds only the command's own right, or still none
        // for the command that needs no right.
        clsUserSetting none, granted;
        grant(granted, right);
        // Without rights, a command is allowed only if it needs no right.
        QCOMPARE(PatientPanelCommands::allowed(command, none), right.isEmpty());
        QVERIFY(PatientPanelCommands::allowed(command, granted));
        // Another command's right does not open this one.
        clsUserSetting other;
        // The other user gets one different right: QueNumber, or VitalSigns when the command's own
        // right is QueNumber. This way the granted right never matches the command's own.
        grant(other, right == QLatin1String("QueNumber") ? QStringLiteral("VitalSigns")
                                                         : QStringLiteral("QueNumber"));
        QCOMPARE(PatientPanelCommands::allowed(command, other), right.isEmpty());

        // With no opener set, the command stays disabled even for a user who holds its right.
        QVERIFY(!commands.enabled(command, granted));
        int opened = 0;
        // The opener counts its calls, so the test can see that open reached it exactly once.
        commands.setOpener(command, [&](const OutPatientVisit&) { ++opened; });
        QVERIFY(commands.enabled(command, granted));
        // Once an opener exists, enabled still follows the right.
        QCOMPARE(commands.enabled(command, none), right.isEmpty());
        // open is given a default-built visit; the test expects it to return true and call the
        // opener once.
        QVERIFY(commands.open(command, OutPatientVisit{}));
        QCOMPARE(opened, 1);
        // Every command except CF4Entries is visible to a user with no rights. CF4Entries shows
        // only to users who hold its right.
        QCOMPARE(PatientPanelCommands::visible(command, none), command != PanelCommand::CF4Entries);
        QVERIFY(PatientPanelCommands::visible(command, granted));
    }

    // Each of these two actions is enabled only when both its right is set and its handler is
    // installed.
    void registrationAndDischargeRights() {
        PatientPanelCommands commands;
        clsUserSetting rights;
        rights.NewRegistration = true;
        rights.DischargeRegistration = true;
        QVERIFY(!commands.newRegistrationEnabled(rights));
        QVERIFY(!commands.dischargeEnabled(rights));
        commands.setNewRegistration([] {});
        commands.setDischarge([](const OutPatientVisit&) {});
        QVERIFY(commands.newRegistrationEnabled(rights));
        QVERIFY(commands.dischargeEnabled(rights));
        // Taking the rights back disables both actions, even though their handlers stay installed.
        rights.NewRegistration = false;
        rights.DischargeRegistration = false;
        QVERIFY(!commands.newRegistrationEnabled(rights));
        QVERIFY(!commands.dischargeEnabled(rights));
    }

    // The personal-account test, then the closed-account test, each stopping with its message.
    void transactionChecks_data() {
        QTest::addColumn<bool>("cashCharging");
        // The account and combination columns are QVariant so a row can store a missing value,
        // written as an empty QVariant().
        QTest::addColumn<QVariant>("account");
        QTest::addColumn<QVariant>("combination");
        QTest::addColumn<QString>("billingDate"); // as the list shows it
        QTest::addColumn<bool>("lateCharges");
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<Messages::Icon>("icon");
        // The texts as the desk must see them, not the code's own constants.
        const QString personal =
            QStringLiteral("This patient is under personal account. Please update account if necessary.");
        const QString closed = QStringLiteral("Patient's Account has already been closed, If you have charges to "
                                              "adjust, pls. notify the billing for further instructions.");
        // A non-empty billing date marks the visit as billed. An empty one means not billed, and
        // then the closed-account test is not asked.
        const QString billed = QStringLiteral("01/02/2025  5:30PM");
        const auto none = Messages::Icon::None;
        QTest::newRow("company account")
            << false << QVariant("CO1") << QVariant("1") << "" << false << true << ""
            << "" << none;
        // A visit with no account at all passes with no message.
        QTest::newRow("no account") << false << QVariant() << QVariant() << "" << false << true << ""
                                    << "" << none;
        // A personal account here means an account number equal to the patient's own hospital
        // number. With combination "0" it is refused with the personal-account message.
        QTest::newRow("personal account") << false << QVariant("H1") << QVariant("0") << "" << false << false
                                          << personal << "Information" << Messages::Icon::Information;
        // A missing combination is expected to be treated like "0".
        QTest::newRow("personal account, combination missing")
            << false << QVariant("H1") << QVariant() << "" << false << false << personal << "Information"
            << Messages::Icon::Information;
        // Combination "9" lets a personal account through.
        QTest::newRow("personal account, combination 9")
            << false << QVariant("H1") << QVariant("9") << "" << false << true << ""
            << "" << none;
        // Turning on cash-patient charging lets a personal account through, with no message.
        QTest::newRow("personal account, cash patients charged")
            << true << QVariant("H1") << QVariant("0") << "" << false << true << ""
            << "" << none;
        // A billed visit still passes when its LateCharges flag is set.
        QTest::newRow("billed, late charges allowed")
            << false << QVariant("CO1") << QVariant("1") << billed << true << true << ""
            << "" << none;
        // Billed without late charges: refused, with the closed-account text, caption "Message"
        // and an exclamation icon.
        QTest::newRow("billed and closed") << false << QVariant("CO1") << QVariant("1") << billed << false
                                           << false << closed << "Message" << Messages::Icon::Exclamation;
        // Both tests would fail here, but only the personal-account message is expected. Because
        // exactly one message is allowed, the first test must stop the checks before the second
        // runs.
        QTest::newRow("personal and closed: the first test speaks")
            << false << QVariant("H1") << QVariant("0") << billed << false << false << personal
            << "Information" << Messages::Icon::Information;
    }
    void transactionChecks() {
        QFETCH(bool, cashCharging);
        QFETCH(QVariant, account);
        QFETCH(QVariant, combination);
        QFETCH(QString, billingDate);
        QFETCH(bool, lateCharges);
        QFETCH(bool, passes);
        QFETCH(QString, message);
        QFETCH(QString, caption);
        QFETCH(Messages::Icon, icon);
        // Each row builds its own patient and visit on the fresh database from init.
        RegistryFixture f(db->connection());
        f.patient(QStringLiteral("H1"), QStringLiteral("SANTOS"), QStringLiteral("JUAN"));
        f.visit(QStringLiteral("V1"), QStringLiteral("H1"), at(2025, 1, 2, 9),
                {{QStringLiteral("AccountNum"), account},
                 {QStringLiteral("PatientTypeCombo"), combination},
                 {QStringLiteral("LateCharges"), lateCharges}});
        // The setting object is passed by reference into TransactionChecks, so this row's value is
        // the one the checks read.
        settings.isAllowRequestChargeOnCashPatient = cashCharging;
        OutPatientVisit visit;
        visit.hospNum = QStringLiteral("H1");
        visit.idNum = QStringLiteral("V1");
        visit.billingDate = billingDate;
        // passes returns the verdict and leaves any message in messages.
        QCOMPARE(TransactionChecks(db->connection(), settings, messages).passes(visit), passes);
        if (message.isEmpty()) {
            QVERIFY(messages.shown.isEmpty());
            return;
        }
        // At most one message may appear for any row.
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.last().text, message);
        QCOMPARE(messages.last().caption, caption);
        QCOMPARE(messages.last().icon, icon);
    }

    // A visit id with no row on file is refused, and the test expects the personal-account message
    // rather than a separate one.
    void unknownVisitIsNotCharged() {
        OutPatientVisit visit;
        visit.idNum = QStringLiteral("NOPE");
        QVERIFY(!TransactionChecks(db->connection(), settings, messages).passes(visit));
        QCOMPARE(messages.last().text,
                 QStringLiteral("This patient is under personal account. Please update account if necessary."));
    }

    // A failing closed-account test shows why and does not let the charge through.
    void failingClosedAccountTest() {
        RegistryFixture f(db->connection());
        f.patient(QStringLiteral("H1"), QStringLiteral("SANTOS"), QStringLiteral("JUAN"));
        f.visit(QStringLiteral("V1"), QStringLiteral("H1"), at(2025, 1, 2, 9),
                {{QStringLiteral("AccountNum"), "CO1"}});
        // Renaming the column makes the closed-account query fail, which is how the test reaches
        // the failure path.
        db->connection().execute(QStringLiteral(
            "ALTER TABLE patient_data.tbOutPatient RENAME COLUMN LateCharges TO LateChargesGone"));
        TransactionChecks checks(db->connection(), settings, messages);
        // A failed query refuses the charge. The test expects a message with no icon whose text
        // mentions the missing LateCharges column.
        QVERIFY(!checks.closedAccountTest(QStringLiteral("V1"), QStringLiteral("01/02/2025  5:30PM")));
        QCOMPARE(messages.last().icon, Messages::Icon::None);
        QVERIFY(messages.last().text.contains(QLatin1String("LateCharges"), Qt::CaseInsensitive));
        // With no billing date the test passes without querying, so the broken column plays no
        // part.
        QVERIFY(checks.closedAccountTest(QStringLiteral("V1"), QString())); // not billed: not asked
    }
};

// No widgets are created, so a GUI-less QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestPatientPanel)
#include "tst_patientpanel.moc"
