// The discharge entry used by keys, and the claim form it may ask for first.
#include "FakeCurrentUser.h"
#include "RegistryFixture.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/AppContext.h"
#include "app/SettingsStore.h"
#include "components/cf4/Cf4Entry.h"
#include "components/cf4/frmCF4Entry.h"
#include "components/codesearch/clsCodeSearch.h"
#include "registry/ui/frmDischargeEntry.h"
#include "registry/ui/frmHBPS.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using opd::app::AppContext;
using opd::registry::frmDischargeEntry;
using opd::test::FakeCurrentUser;
using opd::test::RegistryFixture;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

// Each private slot runs as a test; Qt Test calls init before each one and cleanup after it, so
// every test starts from a fresh database, context, signed-in user and code search, with nothing
// carried over.
class TestFrmDischargeEntry : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // The context shows its messages through this object. Tests read what was shown through
    // texts() and shown, and assign a fresh object to forget earlier messages before a step whose
    // messages they compare.
    ScriptedMessages messages;
    opd::app::MemorySettingsStore store;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<opd::components::clsCodeSearch> search;
    // This pointer does not own the user, which context->currentUser holds. It stays valid until
    // cleanup resets the context, and tests use it to script validate and count validateCalls.
    FakeCurrentUser* user = nullptr;

    // Loads hospital number 100, visit V1, the rows that init inserts. The date right is set
    // before Form_Load, and datesLockedWithoutTheRight depends on false leaving mskDcrDate
    // disabled. A failed load returns nullptr, so callers can QVERIFY the result.
    std::unique_ptr<frmDischargeEntry> open(bool editDates = true) {
        auto form = std::make_unique<frmDischargeEntry>(*context, *context->connection(), *search);
        form->EditAdmDateDcrDate = editDates;
        if (!form->Form_Load(QStringLiteral("100"), QStringLiteral("V1")))
            return nullptr;
        form->show();
        return form;
    }
    // Finds a descendant widget by its object name and returns nullptr when none matches. A
    // renamed widget therefore makes the calling test fail instead of passing silently.
    template <typename T> static T* child(QWidget& w, const char* name) {
        return w.findChild<T*>(QString::fromLatin1(name));
    }
    // Imitates a user retyping a box. Selecting all first makes the keystrokes replace the old
    // text, and the final Return triggers the form's Enter handling, which is where codes are
    // looked up.
    static void type(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Counts V1 rows that have a discharge date: 1 after a save that went through, 0 when the save
    // was stopped.
    int discharged() {
        return context->connection()
            ->scalar(QStringLiteral(
                "SELECT COUNT(*) FROM patient_data.tbOutPatient WHERE IDNum = 'V1' AND DcrDate IS NOT NULL"))
            .toInt();
    }

  private Q_SLOTS:
    // Order matters here. The context needs messages and store, the fake user needs the database
    // url, and the code search and fixtures use the context's connection once the user is in
    // place.
    void init() {
        db = std::make_unique<TestDatabase>();
        messages = ScriptedMessages();
        store = opd::app::MemorySettingsStore();
        context = std::make_unique<AppContext>(messages, store);
        auto fake = std::make_unique<FakeCurrentUser>(db->url(), QStringLiteral("NURSE"));
        fake->showmain();
        // The raw pointer is taken before the move, because fake is empty afterwards.
        user = fake.get();
        context->currentUser = std::move(fake);
        search = std::make_unique<opd::components::clsCodeSearch>();
        search->InitConnection(context->connection());
        auto& c = *context->connection();
        // Inserts patient 100 with Sex F, service IM, doctor D7 (CRUZ, JUAN) and visit V1, dated
        // one day before the server's current time.
        RegistryFixture f(c);
        f.patient(QStringLiteral("100"), QStringLiteral("SANTOS"), QStringLiteral("ANA"),
                  {{QStringLiteral("Sex"), QStringLiteral("F")}});
        f.service(QStringLiteral("IM"), QStringLiteral("INTERNAL MEDICINE"));
        c.execute(QStringLiteral("INSERT INTO build_file.tbCoDoctor (DoctorID, LastName, FirstName) VALUES "
                                 "('D7', 'CRUZ', 'JUAN')"));
        f.visit(QStringLiteral("V1"), QStringLiteral("100"), c.serverNow().addDays(-1));
    }
    // The search and the context use the database's connection, so they are reset before the
    // database.
    void cleanup() {
        search.reset();
        context.reset();
        db.reset();
    }

    // Codes by keys, the referral frames following the classification, a date after now refused, the
    // save by keys.
    void dischargesByKeys() {
        auto form = open();
        QVERIFY(form);
        // The loaded visit selects optPatient_0, and optSex_1 for the patient stored with Sex F.
        QVERIFY(child<QRadioButton>(*form, "optPatient_0")->isChecked());
        QVERIFY(child<QRadioButton>(*form, "optSex_1")->isChecked());

        // Lowercase d7 is accepted and shown as D7. The name box combines LastName and FirstName
        // as "CRUZ ,JUAN".
        type(child<QLineEdit>(*form, "txtDoctor_0"), QStringLiteral("d7"));
        QCOMPARE(child<QLineEdit>(*form, "txtDoctor_0")->text(), QStringLiteral("D7"));
        QCOMPARE(child<QLineEdit>(*form, "txtDoctor_5")->text(), QStringLiteral("CRUZ ,JUAN"));
        // An unknown service code shows exactly one message before the valid code is typed over
        // it.
        type(child<QLineEdit>(*form, "txtService_0"), QStringLiteral("ZZ"));
        QCOMPARE(messages.texts(), QStringList{"Service Code Not Exist!!"});
        type(child<QLineEdit>(*form, "txtService_0"), QStringLiteral("IM"));
        QCOMPARE(child<QLineEdit>(*form, "txtService_5")->text(), QStringLiteral("INTERNAL MEDICINE"));

        // Classification 7 enables the referral frame. Switching to 8 disables it and also clears
        // the reason typed while it was enabled.
        child<QRadioButton>(*form, "OptERClass_7")->click();
        QVERIFY(child<QGroupBox>(*form, "fraReason")->isEnabled());
        QTest::keyClicks(child<QLineEdit>(*form, "txtReasonofRefferal"), QStringLiteral("FOR CT"));
        child<QRadioButton>(*form, "OptERClass_8")->click();
        QVERIFY(!child<QGroupBox>(*form, "fraReason")->isEnabled());
        QCOMPARE(child<QLineEdit>(*form, "txtReasonofRefferal")->text(), QString());

        // Messages are cleared so that only the date check's message is compared.
        messages = ScriptedMessages();
        auto* date = child<QLineEdit>(*form, "mskDcrDate");
        date->setFocus();
        date->selectAll();
        // Digits are typed as MMddyyyy into the masked box. A date three days ahead is refused and
        // the box emptied, which the next check confirms by stripping slashes and spaces.
        // Yesterday's date is then accepted.
        QTest::keyClicks(date, QDate::currentDate().addDays(3).toString(QStringLiteral("MMddyyyy")));
        QCOMPARE(messages.texts(), QStringList{"Invalid discharge date!"});
        QCOMPARE(QString(date->text()).remove(QLatin1Char('/')).trimmed(), QString());
        QTest::keyClicks(date, QDate::currentDate().addDays(-1).toString(QStringLiteral("MMddyyyy")));

        QTest::keyClicks(child<QPlainTextEdit>(*form, "txtFindings"), QStringLiteral("URTI"));
        // Cleared again so that the save's confirmation is the only message expected.
        messages = ScriptedMessages();
        child<QPushButton>(*form, "cmdSave")->click();
        QCOMPARE(messages.texts(), QStringList{"OPD Record was successfully discharged!"});
        QCOMPARE(form->result(), int(QDialog::Accepted));
        QCOMPARE(discharged(), 1);
        // The save asked the current user to validate exactly once.
        QCOMPARE(user->validateCalls, 1);
    }

    // A visit registered as referred, classified otherwise at discharge: the referral the screen empties
    // is not left behind in the record.
    void reclassifiedReferralLeavesNothingBehind() {
        // Marks the visit as referred, with a reason and a source, before the form opens, so the
        // form loads them.
        context->connection()->execute(
            QStringLiteral("UPDATE patient_data.tbOutPatient SET OPClassification = '7',"
                           " ReasonOfReferral = 'FOR CT', ReferredFrom = 'RHU BALIUAG' WHERE IDNum = 'V1'"));
        auto form = open();
        QVERIFY(child<QRadioButton>(*form, "OptERClass_7")->isChecked());
        QCOMPARE(child<QLineEdit>(*form, "txtReasonofRefferal")->text(), QStringLiteral("FOR CT"));
        child<QRadioButton>(*form, "OptERClass_8")->click();
        QCOMPARE(child<QLineEdit>(*form, "txtReasonofRefferal")->text(), QString());
        QCOMPARE(child<QLineEdit>(*form, "txtRefferedFrom")->text(), QString());
        child<QPushButton>(*form, "cmdSave")->click();
        QCOMPARE(messages.texts(), QStringList{"OPD Record was successfully discharged!"});
        // COALESCE makes NULL and empty text read the same, so the check passes whichever way the
        // save blanks the referral fields.
        const auto row = context->connection()->query(
            QStringLiteral("SELECT OPClassification, COALESCE(ReasonOfReferral, '') AS Reason,"
                           " COALESCE(ReferredFrom, '') AS ReferredFrom FROM patient_data.tbOutPatient"
                           " WHERE IDNum = 'V1'"));
        QCOMPARE(row.first().text(QStringLiteral("OPClassification")), QStringLiteral("8"));
        QCOMPARE(row.first().text(QStringLiteral("Reason")), QString());
        QCOMPARE(row.first().text(QStringLiteral("ReferredFrom")), QString());
    }

    // The doctor and service the visit was registered with stay good for its discharge after the doctor
    // has left or the service was closed: Enter in their boxes moves on, and the save goes through. A
    // retired code typed anew is still refused.
    void retiredCodesOfTheVisit_data() {
        // Each row pairs an SQL change that retires D7 or IM with the name of the form box that
        // shows that code.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("box");
        QTest::newRow("doctor retired") << "UPDATE build_file.tbCoDoctor SET Status = 'I' WHERE DoctorID = 'D7'"
                                        << "txtDoctor_0";
        QTest::newRow("service closed") << "UPDATE build_file.tbCoService SET Status = 'I' WHERE ServiceID = 'IM'"
                                        << "txtService_0";
        QTest::newRow("doctor removed from the list")
            << "DELETE FROM build_file.tbCoDoctor WHERE DoctorID = 'D7'"
            << "txtDoctor_0";
    }
    void retiredCodesOfTheVisit() {
        QFETCH(QString, change);
        QFETCH(QString, box);
        auto& c = *context->connection();
        // The visit's first doctor and service are set before the change, so the form loads codes
        // that a fresh lookup would now refuse.
        c.execute(QStringLiteral(
            "UPDATE patient_data.tbOutPatient SET DoctorID1 = 'D7', ServiceID1 = 'IM' WHERE IDNum = 'V1'"));
        c.execute(change);
        auto form = open();
        // Focus checks only work in an active window, so the test waits for activation.
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        auto* code = child<QLineEdit>(*form, box.toLatin1().constData());
        QCOMPARE(code->text(), box.startsWith(QLatin1String("txtDoctor")) ? QStringLiteral("D7")
                                                                          : QStringLiteral("IM"));
        code->setFocus();
        // Enter on the unchanged loaded code must show no message and move focus to another
        // widget.
        QTest::keyClick(code, Qt::Key_Return);
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget() != code); // moved on
        child<QRadioButton>(*form, "OptERClass_1")->click();
        child<QPushButton>(*form, "cmdSave")->click();
        QCOMPARE(messages.texts(), QStringList{"OPD Record was successfully discharged!"});
        QCOMPARE(discharged(), 1);
        // Concatenating the two codes gives D7IM only if the save kept both retired codes.
        QCOMPARE(c.scalar(QStringLiteral("SELECT DoctorID1 || ServiceID1 FROM patient_data.tbOutPatient"
                                         " WHERE IDNum = 'V1'"))
                     .toString(),
                 QStringLiteral("D7IM"));
    }

    // Contrast case: the same retired doctor typed into txtDoctor_1, which the visit did not fill,
    // is refused, and focus stays in that box.
    void retiredCodeTypedAnewRefused() {
        context->connection()->execute(
            QStringLiteral("UPDATE build_file.tbCoDoctor SET Status = 'I' WHERE DoctorID = 'D7'"));
        auto form = open();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        type(child<QLineEdit>(*form, "txtDoctor_1"), QStringLiteral("D7"));
        QCOMPARE(messages.texts(), QStringList{"Doctor Code Not Exist!!"});
        QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(*form, "txtDoctor_1"));
    }

    // Someone else at the desk, or an incomplete claim form: nothing is saved.
    void saveStopsBeforeWriting() {
        auto form = open();
        child<QRadioButton>(*form, "OptERClass_1")->click();
        // The fake returns OTHER, a user different from the signed-in NURSE. The save writes
        // nothing and shows no message.
        user->validate = [](const QString&) { return QStringLiteral("OTHER"); };
        child<QPushButton>(*form, "cmdSave")->click();
        QCOMPARE(discharged(), 0);
        QVERIFY(messages.shown.isEmpty());

        // An empty validate drops the script. The requirements hook then asks a Cf4Entry for V1,
        // which has no claim data yet, so the save stops with a message naming the missing fields.
        user->validate = {};
        opd::components::Cf4Entry cf4(messages);
        cf4.InitConnection(context->connection());
        cf4.IdNum = QStringLiteral("V1");
        form->ValidateRequirements = [&cf4] { return cf4.ValidateRequirements(); };
        child<QPushButton>(*form, "cmdSave")->click();
        QCOMPARE(discharged(), 0);
        // value(0) gives an empty string when nothing was shown, so the contains check fails
        // cleanly instead of indexing past the end.
        QVERIFY(messages.texts().value(0).contains(
            QStringLiteral("Chief Complaint, History of Present Illness")));
    }

    // The claim form typed and saved; complete, it lets the discharge through.
    void claimForm() {
        opd::components::Cf4Entry cf4(messages);
        cf4.InitConnection(context->connection());
        cf4.IdNum = QStringLiteral("V1");
        // Before anything is typed, the requirements for V1 fail.
        QVERIFY(!cf4.ValidateRequirements());
        // The entry form saves through the same connection that cf4 reads, so after the save cf4's
        // check sees the typed fields.
        opd::components::frmCF4Entry form(*context->connection(), messages, QStringLiteral("V1"));
        form.show();
        QTest::keyClicks(child<QPlainTextEdit>(form, "txtChiefComplaint"), QStringLiteral("FEVER"));
        QTest::keyClicks(child<QPlainTextEdit>(form, "txtPresentIllness"), QStringLiteral("3 DAYS FEVER"));
        QTest::keyClicks(child<QPlainTextEdit>(form, "txtPhysicalExamination"), QStringLiteral("T 38.5"));
        child<QComboBox>(form, "cboOutcome")->setCurrentText(QStringLiteral("IMPROVED"));
        child<QPushButton>(form, "cmdSave")->click();
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // Cleared so the final check shows that a passing validation itself shows no message.
        messages = ScriptedMessages();
        QVERIFY(cf4.ValidateRequirements());
        QVERIFY(messages.shown.isEmpty());
    }

    // Without the right the dates stay as the server gave them.
    void datesLockedWithoutTheRight() {
        auto form = open(false);
        QVERIFY(!child<QLineEdit>(*form, "mskDcrDate")->isEnabled());
        // Compared with the test machine's local date, so the test assumes the server and the
        // machine agree on today.
        QCOMPARE(child<QLineEdit>(*form, "mskDcrDate")->text(),
                 QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
    }

    // The discharge order by its buttons: saved, sent as final (then no longer offered), revoked with a
    // reason.
    void dischargeOrder() {
        // Shadows the member open. Each call builds and loads a new frmHBPS for patient 100 and
        // visit V1, so each step sees what the earlier steps saved.
        const auto open = [this] {
            auto form = std::make_unique<opd::registry::frmHBPS>(*context, *context->connection());
            form->strHospnum = QStringLiteral("100");
            form->strIDNum = QStringLiteral("V1");
            form->strPxName = QStringLiteral("SANTOS, ANA");
            form->Form_Load();
            form->show();
            return form;
        };
        // Reads the status of the newest notice, the one with the highest NoticeID.
        const auto status = [this] {
            return context->connection()
                ->scalar(QStringLiteral(
                    "SELECT RecordStatus FROM station.tbNurseDischargeNotice ORDER BY NoticeID DESC"))
                .toString();
        };
        auto form = open();
        QTest::keyClicks(child<QPlainTextEdit>(*form, "txtMedDiagnosis"), QStringLiteral("PNEUMONIA"));
        // A Yes answer is queued before the click so the confirmation prompt is answered. Saving
        // then leaves status S and accepts the dialog.
        messages.answer(opd::app::Messages::Answer::Yes);
        child<QPushButton>(*form, "Command1_0")->click();
        QCOMPARE(form->result(), int(QDialog::Accepted));
        QCOMPARE(status(), QStringLiteral("S"));

        // The reopened window reloads the diagnosis and offers Command1_1. Confirming it marks the
        // notice final, status F.
        form = open();
        QCOMPARE(child<QPlainTextEdit>(*form, "txtMedDiagnosis")->toPlainText(), QStringLiteral("PNEUMONIA"));
        QVERIFY(child<QPushButton>(*form, "Command1_1")->isEnabled());
        messages.answer(opd::app::Messages::Answer::Yes);
        child<QPushButton>(*form, "Command1_1")->click();
        QCOMPARE(status(), QStringLiteral("F"));

        form = open();
        // Once the notice is final, Command1_1 is disabled. Command1_3 opens the reason frame,
        // where Return with an empty reason is refused with a message.
        QVERIFY(!child<QPushButton>(*form, "Command1_1")->isEnabled());
        child<QPushButton>(*form, "Command1_3")->click();
        QVERIFY(child<QGroupBox>(*form, "fraReason")->isVisible());
        messages = ScriptedMessages();
        QTest::keyClick(child<QLineEdit>(*form, "txtReason"), Qt::Key_Return);
        QCOMPARE(messages.texts(),
                 QStringList{"Please provide a reason for cancelling/revoking this Discharge Notice."});
        // With Yes queued and a reason typed, Return revokes the notice, status R, and accepts the
        // dialog.
        messages.answer(opd::app::Messages::Answer::Yes);
        QTest::keyClicks(child<QLineEdit>(*form, "txtReason"), QStringLiteral("WRONG PATIENT"));
        QTest::keyClick(child<QLineEdit>(*form, "txtReason"), Qt::Key_Return);
        QCOMPARE(status(), QStringLiteral("R"));
        QCOMPARE(form->result(), int(QDialog::Accepted));
        // ScriptedMessages recorded nothing under unexpected across these steps.
        QVERIFY(messages.unexpected.isEmpty());

        // A failing action says so with the window's own text, and the window stays.
        form = open();
        // The table is dropped after the window has loaded, so only the button's write fails.
        // Exactly one message starting with the window's error text is shown, and the dialog stays
        // visible and Rejected.
        context->connection()->execute(QStringLiteral("DROP TABLE station.tbNurseDischargeNotice"));
        messages = ScriptedMessages();
        child<QPushButton>(*form, "Command1_0")->click();
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.shown[0].text.startsWith(
            QStringLiteral("Error occurred, Please check frmHBPS.Command1 button. ")));
        QVERIFY(form->isVisible());
        QCOMPARE(form->result(), int(QDialog::Rejected));
    }
};

// QTEST_MAIN supplies main, which creates the application and runs the private slots. The moc
// include is needed because this Q_OBJECT class is defined in the .cpp file.
QTEST_MAIN(TestFrmDischargeEntry)
#include "tst_frmdischargeentry.moc"
