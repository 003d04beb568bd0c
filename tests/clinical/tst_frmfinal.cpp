// "Clinical Procedures", driven as the nurse drives it: the header and the three request lists, the
// tabs by the user's rights, cancelling a pending request, the commands and the function keys.
#include "ClinicalFixture.h"
#include "FakeCurrentUser.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/AppContext.h"
#include "app/SettingsStore.h"
#include "clinical/ClinicalCommands.h"
#include "clinical/ui/ClinicalInstaller.h"
#include "clinical/ui/frmFinal.h"
#include "main/clsUserSetting.h"
#include "main/frmMain.h"
#include "registry/RegistryHub.h"
#include "registry/ui/RegistryInstaller.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

using opd::app::AppContext;
using opd::app::Messages;
using opd::clinical::ClinicalCommands;
using opd::clinical::frmFinal;
using opd::clinical::OrderVisit;
using opd::clinical::ReportRequest;
using opd::mainwindow::clsUserSetting;
using opd::test::at;
using opd::test::ClinicalFixture;
using opd::test::FakeCurrentUser;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;
using State = ClinicalFixture::State;

namespace {

// Visit on account HMO1 with doctor D1. It has one request each in the processed, resulted and
// revoked states and two pending ones.
const QString hmoVisit = QStringLiteral("V-HMO");
// The fixture sets no account or doctor here, so this visit is priced at rate A; tests change it
// in the table.
const QString cashVisit = QStringLiteral("V-CASH");
const QString quietVisit = QStringLiteral("V-QUIET"); // no requests
// The single patient all three visits belong to.
const QString patient = QStringLiteral("P1");

} // namespace

// Drives frmFinal as a shown window. Every opener is replaced by recorders, so department windows
// and reports are only recorded in opened and reports, never shown.
class TestFrmFinal : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ClinicalFixture> fixture;
    ScriptedMessages messages;
    // In-memory settings store handed to AppContext, fresh per test.
    opd::app::MemorySettingsStore store;
    std::unique_ptr<AppContext> context;
    // Points at the fake user that context owns through currentUser, and stays valid until cleanup
    // resets context. Tests set its validate answer and read validateCalls.
    FakeCurrentUser* user = nullptr;
    // Handed to each new window. A right changed after opening takes effect at the next command,
    // and a right changed before open takes effect on the next window.
    clsUserSetting rights;
    QList<QPair<QString, OrderVisit>> opened; // what the window opened, for which visit
    // Report requests the window made, in order.
    QList<ReportRequest> reports;
    // CommunicationID of V-HMO's pending CBC request, returned by the fixture, for statusOf.
    qint64 pendingLab = 0;

    // Each opener appends its name and the OrderVisit it was given. what points at a string
    // literal, so it stays valid as long as the lambdas live.
    frmFinal::Openers recorders() {
        frmFinal::Openers o;
        const auto record = [this](const char* what) {
            return [this, what](const OrderVisit& v) { opened.append({QString::fromLatin1(what), v}); };
        };
        o.pharmacy = record("pharmacy");
        o.centralSupply = record("central supply");
        o.assessment = record("assessment");
        o.charges = record("charges");
        o.dischargeOrder = record("discharge order");
        o.pathology = record("pathology");
        o.report = [this](const ReportRequest& r) { reports.append(r); };
        return o;
    }

    // Shows the window at a fixed size, waits until it is active, then opens the visit; a window
    // that never becomes active only warns. The header loads on the first event-loop tick, so it
    // then waits for the patient name or the order's IDNum to fill. That wait ends after
    // QTest::qWaitFor's default timeout with a warning, not a failure.
    std::unique_ptr<frmFinal> open(const QString& idNum) {
        auto form = std::make_unique<frmFinal>(*context, rights);
        form->setOpeners(recorders());
        form->resize(1366, 700);
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the window did not become active");
        form->open(idNum, patient);
        // The header loads on the first tick after the window is shown.
        if (!QTest::qWaitFor(
                [&] { return !form->visit().patientName.isEmpty() || !form->visit().order.idNum.isEmpty(); }))
            qWarning("the header did not load");
        return form;
    }
    // qFatal ends the whole test run when no child has that object name, so a renamed control
    // stops every later test too.
    template <typename T> static T* child(QWidget& form, const QString& name) {
        T* widget = form.findChild<T*>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }
    // Index 0 is the processed list, 1 the pending list and 2 the resulted list, as headerAndLists
    // shows.
    static QTableWidget* grid(QWidget& form, int index) {
        return child<QTableWidget>(form, QStringLiteral("mshflexProcessed_%1").arg(index));
    }
    // A cell with no item reads as an empty string, so the list always has one entry per row.
    static QStringList column(QTableWidget* g, int c) {
        QStringList texts;
        for (int r = 0; r < g->rowCount(); ++r)
            texts << (g->item(r, c) ? g->item(r, c)->text() : QString());
        return texts;
    }
    // Function keys go to tabSSTab1, which must pass them on to the window's commands.
    void press(QWidget& form, int key) {
        QTest::keyClick(child<QTabWidget>(form, QStringLiteral("tabSSTab1")), Qt::Key(key));
    }
    // A pending request has no status; COALESCE turns the null into '' so it compares equal to an
    // empty QString.
    QString statusOf(qint64 key) {
        return db->connection()
            .scalar(QStringLiteral(
                        "SELECT COALESCE(RecordStatus, '') FROM station.tbNurseCommunicationFile WHERE "
                        "CommunicationID = ?"),
                    {key})
            .toString();
    }
    // Emits the pending list's double-click signal for column 1 of row directly, without mouse
    // events.
    void doubleClickPending(frmFinal& form, int row) {
        QTableWidget* g = grid(form, 1);
        Q_EMIT g->cellDoubleClicked(row, 1);
    }

  private Q_SLOTS:
    // Each right string is set to exactly "True", which tabsFollowTheRights shows is the only
    // spelling that enables; VitalSigns is a bool. The settings turn on HMO rates and send
    // clearance.
    void init() {
        db = std::make_unique<TestDatabase>();
        fixture = std::make_unique<ClinicalFixture>(db->connection());
        messages = ScriptedMessages();
        store = opd::app::MemorySettingsStore();
        context = std::make_unique<AppContext>(messages, store);
        // showmain is called before context takes ownership; the raw pointer kept in user stays
        // valid after the move, since moving the unique_ptr does not move the object.
        auto fake = std::make_unique<FakeCurrentUser>(db->url(), QStringLiteral("N1"));
        fake->showmain();
        user = fake.get();
        context->currentUser = std::move(fake);
        context->settings.isHMORate = true;
        context->settings.IsAllowSendClearance = true;
        rights = clsUserSetting();
        for (QString* r :
             {&rights.SendRequest, &rights.NursesActivityRequest, &rights.ViewResults, &rights.NursesNotes,
              &rights.PatientProfile, &rights.ClinicalSummary, &rights.ClinicalProcedures})
            *r = QStringLiteral("True");
        rights.VitalSigns = true;
        opened.clear();
        reports.clear();

        fixture->employee(QStringLiteral("N1"), QStringLiteral("SANTOS"), QStringLiteral("LINA"));
        fixture->doctor(QStringLiteral("D1"), QStringLiteral("CRUZ"), QStringLiteral("JOSE"),
                        QStringLiteral("LIM"));
        fixture->company(QStringLiteral("HMO1"), QStringLiteral("MEDI HMO"), true, false);
        fixture->patient(patient, QStringLiteral("REYES"), QStringLiteral("ANA"));
        fixture->visit(hmoVisit, patient, at(2024, 5, 2, 8),
                       {{QStringLiteral("AccountNum"), QStringLiteral("HMO1")},
                        {QStringLiteral("DoctorID1"), QStringLiteral("D1")}});
        fixture->visit(cashVisit, patient, at(2024, 5, 3, 8));
        fixture->visit(quietVisit, patient, at(2024, 5, 4, 8));
        // The pending CBC at 09:00 and XR at 09:05 make the pending list read LB then XR. The
        // processed ultrasound and the resulted urinalysis each go to their own list, and the
        // revoked FBS appears in none.
        pendingLab = fixture->request(hmoVisit, QStringLiteral("LB"), QStringLiteral("0012"),
                                      QStringLiteral("CBC"), State::Pending, at(2024, 5, 2, 9));
        fixture->request(hmoVisit, QStringLiteral("XR"), QStringLiteral("0012"), QStringLiteral("CHEST PA"),
                         State::Pending, at(2024, 5, 2, 9, 5));
        fixture->request(hmoVisit, QStringLiteral("US"), QStringLiteral("0100"),
                         QStringLiteral("WHOLE ABDOMEN"), State::Processed, at(2024, 5, 2, 8, 30));
        fixture->request(hmoVisit, QStringLiteral("LB"), QStringLiteral("0001"), QStringLiteral("URINALYSIS"),
                         State::Resulted, at(2024, 5, 2, 8, 10));
        fixture->request(hmoVisit, QStringLiteral("LB"), QStringLiteral("0002"), QStringLiteral("FBS"),
                         State::Revoked, at(2024, 5, 2, 8, 20));
    }
    // Context goes first, before the fixture and the database the fake user was given.
    void cleanup() {
        QVERIFY2(messages.unexpected.isEmpty(), qPrintable(messages.unexpected.join(QLatin1Char('|'))));
        context.reset();
        fixture.reset();
        db.reset();
    }

    // The patient has no middle name, so the name keeps a trailing blank: "REYES ,ANA ". With HMO1
    // and isHMORate on, the order is priced at H and carries D1 as its attending doctor.
    void headerAndLists() {
        auto form = open(hmoVisit);
        QCOMPARE(form->windowTitle(), QStringLiteral("Clinical Procedures"));
        QCOMPARE(child<QLineEdit>(*form, QStringLiteral("txtPatient"))->text(),
                 QStringLiteral("REYES ,ANA "));
        QCOMPARE(child<QLineEdit>(*form, QStringLiteral("txtId"))->text(), hmoVisit);
        QCOMPARE(child<QLineEdit>(*form, QStringLiteral("txtRoom"))->text(), QStringLiteral("OPD"));
        QCOMPARE(child<QLineEdit>(*form, QStringLiteral("txtDoctor1"))->text(),
                 QStringLiteral("DR. CRUZ, JOSE LIM"));
        QCOMPARE(child<QLineEdit>(*form, QStringLiteral("txtCompanyName"))->text(),
                 QStringLiteral("MEDI HMO"));
        // The pending list's column 3 holds the department, the processed list's column 1 the
        // description, and the resulted list's column 5 the code.
        QCOMPARE(column(grid(*form, 1), 3), (QStringList{QStringLiteral("LB"), QStringLiteral("XR")}));
        QCOMPARE(column(grid(*form, 0), 1), QStringList{QStringLiteral("WHOLE ABDOMEN")});
        QCOMPARE(column(grid(*form, 2), 5), QStringList{QStringLiteral("0001")});
        // A list with requests has the full heading, with REQUESTNUM as column 12; noRequests
        // expects the short six-column heading instead.
        QCOMPARE(grid(*form, 1)->horizontalHeaderItem(12)->text(), QStringLiteral("REQUESTNUM"));
        for (int i = 0; i < 3; ++i)
            QVERIFY(grid(*form, i)->isEnabled());
        QCOMPARE(form->orderVisit().pricing.rateClass, QStringLiteral("H"));
        QCOMPARE(form->orderVisit().attendingDoctorId, QStringLiteral("D1"));
    }

    // The profile tab shows what the visit came for and how the patient came (the registration type).
    void chiefComplaintAndMannerOfAdmission() {
        // Registration type 4 is expected to read "Walk-in", and the chief complaint to sit on tab
        // 5 with the profile.
        db->connection().execute(
            QStringLiteral("UPDATE patient_data.tbOutPatient SET ChiefComplaint = 'FEVER FOR 3 DAYS',"
                           " RegistrationType = 4 WHERE IDNum = ?"),
            {cashVisit});
        auto form = open(cashVisit);
        QCOMPARE(child<QLineEdit>(*form, QStringLiteral("txtChiefComplaints"))->text(),
                 QStringLiteral("FEVER FOR 3 DAYS"));
        QCOMPARE(child<QLineEdit>(*form, QStringLiteral("txtMannerOfAdmission"))->text(),
                 QStringLiteral("Walk-in"));
        auto* tabs = child<QTabWidget>(*form, QStringLiteral("tabSSTab1"));
        QVERIFY(tabs->widget(5)->isAncestorOf(child<QLineEdit>(*form, QStringLiteral("txtChiefComplaints"))));
    }

    // A visit without requests shows three disabled lists with the short heading.
    void noRequests() {
        // A visit without requests disables each of the three lists and gives it six columns, with
        // DATE/TIME at column 4.
        auto form = open(quietVisit);
        for (int i = 0; i < 3; ++i) {
            QTableWidget* g = grid(*form, i);
            QVERIFY(!g->isEnabled());
            QCOMPARE(g->columnCount(), 6);
            QCOMPARE(g->horizontalHeaderItem(4)->text(), QStringLiteral("DATE/TIME"));
        }
    }

    // Only the exact text "True" grants a right; "true" in lower case does not.
    void tabsFollowTheRights_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("True") << "True" << true;
        QTest::newRow("lower case") << "true" << false;
        QTest::newRow("False") << "False" << false;
    }
    // The two rights set here gate tabs 1 and 4. Tab 0 stays enabled whatever they say, and tab 8
    // of tabSSTab2 stays hidden. ClinicalProcedures, changed after the first window opened,
    // governs the whole tab widget of the second.
    void tabsFollowTheRights() {
        QFETCH(QString, setting);
        QFETCH(bool, enabled);
        rights.NursesActivityRequest = setting;
        rights.NursesNotes = setting;
        auto form = open(quietVisit);
        auto* tabs = child<QTabWidget>(*form, QStringLiteral("tabSSTab1"));
        QCOMPARE(tabs->isTabEnabled(1), enabled);
        QCOMPARE(tabs->isTabEnabled(4), enabled);
        QVERIFY(tabs->isTabEnabled(0));
        QVERIFY(tabs->isEnabled());
        QCOMPARE(tabs->tabText(5), QStringLiteral(" Patient Pro&File"));
        QVERIFY(!child<QTabWidget>(*form, QStringLiteral("tabSSTab2"))->isTabVisible(8));

        rights.ClinicalProcedures = setting;
        auto second = open(quietVisit);
        QCOMPARE(child<QTabWidget>(*second, QStringLiteral("tabSSTab1"))->isEnabled(), enabled);
    }

    // Double-click on a pending request, Yes, the same nurse identifies: that line is revoked.
    void cancelAPendingRequest() {
        // Yes plus the same nurse's identity marks the CBC request R and reloads the pending list,
        // leaving only XR; identity is asked once.
        auto form = open(hmoVisit);
        messages.answer(Messages::Answer::Yes);
        doubleClickPending(*form, 0);
        QCOMPARE(statusOf(pendingLab), QStringLiteral("R"));
        QCOMPARE(column(grid(*form, 1), 3), QStringList{QStringLiteral("XR")});
        QCOMPARE(user->validateCalls, 1);
    }

    // No only reloads; another employee identifying cancels nothing and reloads nothing; the other
    // lists do not cancel.
    void cancelRefused() {
        // Double-clicks on the processed and resulted lists show nothing. The XR request is then
        // processed through another connection. When another employee identifies, CBC keeps its
        // null status and the list is not reloaded, so it still has two rows. Answering No asks no
        // identity and cancels nothing, but reloads, so only LB stays pending.
        auto form = open(hmoVisit);
        Q_EMIT grid(*form, 0)->cellDoubleClicked(0, 1);
        Q_EMIT grid(*form, 2)->cellDoubleClicked(0, 1);
        QVERIFY(messages.shown.isEmpty());

        // A department takes the XR request at another desk: a reload shows it processed.
        db->openAnother()->execute(
            QStringLiteral(
                "UPDATE station.tbNurseCommunicationFile SET RecordStatus = 'P', ProcessDate = ? WHERE "
                "IDNum = ? AND RevenueID = 'XR'"),
            {at(2024, 5, 2, 10), hmoVisit});
        // The identity check returns "OTHER", not N1 who is signed in.
        user->validate = [](const QString&) { return QStringLiteral("OTHER"); };
        messages.answer(Messages::Answer::Yes);
        doubleClickPending(*form, 0);
        QCOMPARE(statusOf(pendingLab), QString());
        QCOMPARE(grid(*form, 1)->rowCount(), 2); // not reloaded

        messages.answer(Messages::Answer::No);
        doubleClickPending(*form, 0);
        QCOMPARE(statusOf(pendingLab), QString());
        QCOMPARE(column(grid(*form, 1), 3), QStringList{QStringLiteral("LB")}); // reloaded
        QCOMPARE(user->validateCalls, 1);
    }

    // The request was taken by its department after the list was shown: nothing is cancelled, the nurse
    // is told, and the lists show where it stands.
    void cancelARequestTakenMeanwhile() {
        // The CBC request is processed through a second connection after the list was shown. Yes
        // then finds it no longer pending, leaves its status P, shows noLongerPendingMessage and
        // reloads, so CBC appears in the processed list.
        auto form = open(hmoVisit);
        db->openAnother()->execute(
            QStringLiteral(
                "UPDATE station.tbNurseCommunicationFile SET RecordStatus = 'P', ProcessDate = ? WHERE "
                "CommunicationID = ?"),
            {at(2024, 5, 2, 10), pendingLab});
        messages.answer(Messages::Answer::Yes);
        doubleClickPending(*form, 0);
        QCOMPARE(statusOf(pendingLab), QStringLiteral("P"));
        QCOMPARE(messages.last().text, opd::clinical::RequestLog::noLongerPendingMessage);
        QVERIFY(column(grid(*form, 0), 1).contains(QStringLiteral("CBC")));
    }

    // F9 says the discharge notice is disabled and opens nothing.
    void f9OpensNoDischargeOrder() {
        // F9 shows only the disabled-notice message under the caption "STOP" and calls no opener.
        auto form = open(hmoVisit);
        press(*form, Qt::Key_F9);
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Discharge notice for OPD is disabled")});
        QCOMPARE(messages.last().caption, QStringLiteral("STOP"));
        QVERIFY(opened.isEmpty());
    }

    // ViewSOA is not granted in init, so the first F11 is refused. Granting it after open lets the
    // next F11 request the ledger report, with the visit's IDNum as its first value.
    void f11StatementOfAccount() {
        auto form = open(hmoVisit);
        press(*form, Qt::Key_F11);
        QCOMPARE(messages.texts(), QStringList{QStringLiteral(
                                       "You dont have rights to view the patient's statement of account.")});
        QVERIFY(reports.isEmpty());
        rights.ViewSOA = true;
        press(*form, Qt::Key_F11);
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports[0].templateName, QStringLiteral("StatementOfAccountPatientsLedgerByDepartment"));
        QCOMPARE(reports[0].values.first().toString(), hmoVisit);
        QCOMPARE(reports[0].caption, QStringLiteral("Patient Ledger"));
    }

    // F6 and F7 open the department's entry for this visit unless its account is closed.
    void f6AndF7() {
        // F6 opens pharmacy and F7 central supply for the cash visit. Once BillingDate is set, the
        // account counts as closed and F6 opens nothing, so the account is read when the key is
        // pressed.
        auto form = open(cashVisit);
        press(*form, Qt::Key_F6);
        press(*form, Qt::Key_F7);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[0].first, QStringLiteral("pharmacy"));
        QCOMPARE(opened[1].first, QStringLiteral("central supply"));
        QCOMPARE(opened[1].second.idNum, cashVisit);
        db->connection().execute(
            QStringLiteral("UPDATE patient_data.tbOutPatient SET BillingDate = ? WHERE IDNum = ?"),
            {at(2024, 5, 3, 12), cashVisit});
        press(*form, Qt::Key_F6);
        QCOMPARE(opened.size(), 2);
        QCOMPARE(messages.last().text, ClinicalCommands::closedAccount);
    }

    // F5 loads the header again: a diet set meanwhile shows.
    void f5Reloads() {
        // The diet is changed after the window opened; QTRY_COMPARE waits because the reload, like
        // the first load, completes on a later tick.
        auto form = open(hmoVisit);
        fixture->diet(QStringLiteral("D1"), QStringLiteral("SOFT DIET"));
        fixture->wardRecord(hmoVisit, QStringLiteral("D1"), false);
        press(*form, Qt::Key_F5);
        QTRY_COMPARE(child<QLineEdit>(*form, QStringLiteral("txtAdiet"))->text(),
                     QStringLiteral("SOFT DIET"));
    }

    // The pharmacy button tells of a clearance and of the patient's own medicines.
    void pharmacyButton() {
        // A ward record whose third argument is true brings the patient's-own-medicines notice,
        // yet pharmacy still opens. After a PH clearance the button shows pharmacyCleared and
        // opens nothing more.
        auto form = open(cashVisit);
        fixture->wardRecord(cashVisit, QString(), true);
        QTest::mouseClick(child<QPushButton>(*form, QStringLiteral("cmdNextPatient_1")), Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList{ClinicalCommands::patientsMedicine});
        QCOMPARE(opened.size(), 1);
        fixture->cleared(cashVisit, QStringLiteral("PH"), at(2024, 5, 3, 11));
        QTest::mouseClick(child<QPushButton>(*form, QStringLiteral("cmdNextPatient_1")), Qt::LeftButton);
        QCOMPARE(messages.last().text, ClinicalCommands::pharmacyCleared);
        QCOMPARE(opened.size(), 1);
    }

    void postCharges() {
        // The charges opener gets this visit with D1 as attending doctor. Once a discharge notice
        // with status "S" exists, the button shows dischargeOrderSent and opens nothing.
        auto form = open(hmoVisit);
        auto* button = child<QPushButton>(*form, QStringLiteral("cmdNextPatient_5"));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].first, QStringLiteral("charges"));
        QCOMPARE(opened[0].second.idNum, hmoVisit);
        QCOMPARE(opened[0].second.attendingDoctorId, QStringLiteral("D1"));
        fixture->dischargeNotice(hmoVisit, QStringLiteral("S"));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(messages.last().text, ClinicalCommands::dischargeOrderSent);
    }

    // "Send Clearance" opens the discharge order only when nothing is pending.
    void sendClearance() {
        // The HMO visit still has pending requests, so the discharge order is refused. The quiet
        // visit has none, and the order opens with its IDNum and patient name.
        auto form = open(hmoVisit);
        auto* button = child<QPushButton>(*form, QStringLiteral("cmdNextPatient_6"));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(opened.isEmpty());
        QCOMPARE(messages.last().text, ClinicalCommands::pendingRequests);
        auto quiet = open(quietVisit);
        QTest::mouseClick(child<QPushButton>(*quiet, QStringLiteral("cmdNextPatient_6")), Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].first, QStringLiteral("discharge order"));
        QCOMPARE(opened[0].second.idNum, quietVisit);
        QCOMPARE(opened[0].second.patientName, QStringLiteral("REYES ,ANA "));
    }

    // A command the site turns off, or one with nothing to do at an out-patient desk, is disabled and
    // says why; the others are there.
    void commandsNotOffered() {
        // With send clearance and the pathology form turned off, buttons 0, 4, 6, 8 and 9 are
        // disabled with a tooltip, while buttons 1, 2, 3, 5 and 7 stay enabled.
        context->settings.IsAllowSendClearance = false;
        context->settings.IsAllowSysAndPathExamForm = false;
        auto form = open(quietVisit);
        for (int i : {0, 4, 6, 8, 9}) {
            auto* button = child<QPushButton>(*form, QStringLiteral("cmdNextPatient_%1").arg(i));
            QVERIFY2(!button->isEnabled(), qPrintable(button->text()));
            QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->text()));
        }
        for (int i : {1, 2, 3, 5, 7})
            QVERIFY(child<QPushButton>(*form, QStringLiteral("cmdNextPatient_%1").arg(i))->isEnabled());
    }

    // Where the site allows it, "Cytology && Surg. Pathology Exam." orders those examinations for the
    // window's own visit.
    void pathologyExaminations() {
        // With the pathology form allowed, button 9 is enabled with no tooltip and opens pathology
        // for the window's visit.
        context->settings.IsAllowSysAndPathExamForm = true;
        auto form = open(quietVisit);
        auto* button = child<QPushButton>(*form, QStringLiteral("cmdNextPatient_9"));
        QVERIFY(button->isEnabled());
        QVERIFY(button->toolTip().isEmpty());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0].first, QStringLiteral("pathology"));
        QCOMPARE(opened[0].second.idNum, quietVisit);
    }

    // Each window keeps its own visit and rate class, whatever another window opens.
    void rateClassStaysWithTheWindow() {
        // Two windows are open at once, the cash one at A and the HMO one at H. Charges posted
        // from the HMO window carry its own visit and rate class.
        auto hmo = open(hmoVisit);
        auto cash = open(cashVisit);
        QCOMPARE(cash->orderVisit().pricing.rateClass, QStringLiteral("A"));
        QCOMPARE(hmo->orderVisit().pricing.rateClass, QStringLiteral("H"));
        QCOMPARE(hmo->orderVisit().idNum, hmoVisit);
        QTest::mouseClick(child<QPushButton>(*hmo, QStringLiteral("cmdNextPatient_5")), Qt::LeftButton);
        QCOMPARE(opened.last().second.idNum, hmoVisit);
        QCOMPARE(opened.last().second.pricing.rateClass, QStringLiteral("H"));
    }

    // Answering No to the exit question keeps the window shown; cmdView_1 answered Yes hides it.
    void exitAsks() {
        auto form = open(quietVisit);
        messages.answer(Messages::Answer::No);
        QTest::mouseClick(child<QPushButton>(*form, QStringLiteral("cmdExit")), Qt::LeftButton);
        QVERIFY(form->isVisible());
        QCOMPARE(messages.last().text, QStringLiteral("Do you want to Exit?"));
        messages.answer(Messages::Answer::Yes);
        QTest::mouseClick(child<QPushButton>(*form, QStringLiteral("cmdView_1")), Qt::LeftButton);
        QVERIFY(!form->isVisible());
    }

    // The ward reports take the visit's number and the server's day.
    void wardReport() {
        // The report link answers Return; the list of request orders is requested with the visit's
        // IDNum as its only value and with a group tree.
        auto form = open(hmoVisit);
        auto* link = form->findChild<QWidget*>(QStringLiteral("lblReports_3"));
        QVERIFY(link);
        link->setFocus();
        QTest::keyClick(link, Qt::Key_Return);
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports[0].templateName, QStringLiteral("List_of_RequestOrders"));
        QCOMPARE(reports[0].values, QVariantList{hmoVisit});
        QVERIFY(reports[0].groupTree);
    }

    // "Transactions" of the patient list opens the window for the picked visit; the same visit
    // picked again brings its window forward.
    void openedFromThePatientList() {
        // Installs the registry and clinical modules on a real main window. Opening Transactions
        // twice for the same visit leaves one sub-window, and a second visit adds another. Picking
        // the first visit again brings its window forward, and its rate class then loads to H.
        opd::mainwindow::frmMain main(*context);
        opd::registry::RegistryHub& hub = opd::registry::installRegistry(main, *context);
        opd::clinical::installClinical(main, *context, hub);
        main.show();
        opd::registry::OutPatientVisit visit;
        visit.hospNum = patient;
        visit.idNum = hmoVisit;
        QVERIFY(hub.commands.open(opd::registry::PanelCommand::Transactions, visit));
        QVERIFY(hub.commands.open(opd::registry::PanelCommand::Transactions, visit));
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
        visit.idNum = cashVisit;
        hub.commands.open(opd::registry::PanelCommand::Transactions, visit);
        QCOMPARE(main.mdiArea()->subWindowList().size(), 2);
        visit.idNum = hmoVisit;
        hub.commands.open(opd::registry::PanelCommand::Transactions, visit);
        QCOMPARE(main.mdiArea()->subWindowList().size(), 2);
        auto* form = qobject_cast<frmFinal*>(main.mdiArea()->activeSubWindow()->widget());
        QVERIFY(form);
        QCOMPARE(form->IDNum(), hmoVisit);
        QTRY_COMPARE(form->orderVisit().pricing.rateClass, QStringLiteral("H"));
    }
};

// Full application main, since these tests show real windows.
QTEST_MAIN(TestFrmFinal)
#include "tst_frmfinal.moc"
