// Assessment Status by keys: the visit's assessments listed, a pending one revoked only when the user
// confirms he is the one logged in, one paid at the cashier meanwhile refused; the credit memo of a paid
// one, its slip and the assessment slip rendered to PDF and read back.
#include "../reports/OutputReaders.h"
#include "../reports/ReportFixture.h"
#include "AccessKeys.h"
#include "FakeCurrentUser.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/AppContext.h"
#include "app/SettingsStore.h"
#include "assessment/AssessmentSave.h"
#include "assessment/ui/frmAssessStatus.h"
#include "reports/ReportSession.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace opd::assessment;
using opd::app::AppContext;
using opd::reports::ReportSession;
using opd::test::FakeCurrentUser;
using opd::test::ReportFixture;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

namespace {

// Exercises the Assessment Status window against assessments written through AssessmentSave for
// one registered visit, checking the listed state, the messages, the revoke button and the reports
// it asks to show. init builds a hospital fixture with one patient and one visit, plus a context
// whose fake user stays scriptable through a kept raw pointer. assess saves lines for that visit,
// pay marks them paid from a second connection, and open loads the window for the visit. Report
// output is checked by exporting the session's current report to PDF in a temporary folder and
// reading the text of its first page.
AssessmentLine line(const QString& department, const QString& code, const QString& name,
                    const QString& amount, const QString& quantity = QStringLiteral("1")) {
    AssessmentLine l;
    l[DepartmentColumn] = department;
    l[CodeColumn] = code;
    l[ParticularColumn] = name;
    l[PriceColumn] = amount;
    // Quantity defaults to 1; the doctor's fee line passes an empty one.
    l[QuantityColumn] = quantity;
    // The amount repeats the price and is not multiplied by the quantity, so a 500.00 line of
    // quantity 2 still carries 500.00.
    l[AmountColumn] = amount;
    return l;
}

} // namespace

class TestFrmAssessStatus : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Seeds the hospital, patient and visit that the reports and headers read; released before the
    // database.
    std::unique_ptr<ReportFixture> hospital;
    ScriptedMessages messages;
    opd::app::MemorySettingsStore store;
    std::unique_ptr<AppContext> context;
    // Non-owning pointer to the user that the context owns, kept so tests can script validate and
    // read validateCalls.
    FakeCurrentUser* user = nullptr;
    // Holds the exported PDFs; one folder serves the whole run, so each test names its own file.
    QTemporaryDir output;
    QString idNum;
    // Captions of the reports the window asked to show, in order.
    QStringList shownReports;

    // Saves the lines as one assessment for the visit and returns its number; the first one in a
    // fresh database is OP1.
    QString assess(const QList<AssessmentLine>& lines) {
        AssessmentHeader h;
        h.patientName = QStringLiteral("DIZON, CARLA");
        h.idNum = idNum;
        h.hospNum = QStringLiteral("1");
        h.doctorId = QStringLiteral("0");
        h.employeeCode = ReportFixture::employee;
        return AssessmentSave(db->connection(), context->settings).save(h, lines);
    }
    void pay(const QString& number) {
        // Written through a second connection, so the change happens outside the window's own
        // connection, as a cashier's would: status P with receipt OR-55.
        db->openAnother()->execute(
            QStringLiteral("UPDATE billing.tbCashAssessment SET RecordStatus = 'P', PaymentRef "
                           "= 'OR-55', PaidDate = CURRENT_TIMESTAMP WHERE AssessNum = ?"),
            {number});
    }
    // Returns empty when the session has no current report, which makes the callers' contains
    // checks fail and print the empty text.
    QString pdfText(const QString& name) {
        const auto report = ReportSession::of(*context).CurrentReport();
        if (!report)
            return {};
        const QString file = QDir(output.path()).filePath(name);
        report->exportPdf(file);
        return opd::test::pdfPageText(file, 1);
    }
    std::unique_ptr<frmAssessStatus> open() {
        auto form = std::make_unique<frmAssessStatus>(
            *context, db->connection(), [this](const QString& caption) { shownReports << caption; });
        form->Form_Load(idNum);
        // Calls QDialog's show directly, not any show that frmAssessStatus declares of its own.
        form->QDialog::show();
        return form;
    }
    QTableWidget* grid(frmAssessStatus& form) {
        return form.findChild<QTableWidget*>(QStringLiteral("grdTable"));
    }

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        hospital = std::make_unique<ReportFixture>(db->connection());
        messages = ScriptedMessages();
        context = std::make_unique<AppContext>(messages, store);
        auto fake = std::make_unique<FakeCurrentUser>(db->url(), ReportFixture::employee);
        fake->showmain();
        user = fake.get();
        context->currentUser = std::move(fake);
        context->globals.HospitalName = ReportFixture::hospitalName;
        context->globals.HospitalAddress = ReportFixture::hospitalAddress;
        // One patient and one visit; idNum is the visit that every assessment and the window use.
        const QString patient = hospital->addPatient(QStringLiteral("DIZON"), QStringLiteral("CARLA"));
        idNum = hospital->addVisit(patient, QDateTime(QDate(2026, 12, 13), QTime(9, 0)), QStringLiteral("01"))
                    .idNum;
        shownReports.clear();
    }
    void cleanup() {
        context.reset();
        hospital.reset();
        db.reset();
    }

    // Cancelling the identity prompt, another employee answering it or the prompt failing writes nothing;
    // the logged-in user revokes; Enter on the grid is "&Revoke".
    void revokeNeedsTheLoggedInUser() {
        const QString number = assess({line("XR", "X1", "CHEST PA", "500.00")});
        auto form = open();
        QCOMPARE(grid(*form)->rowCount(), 1);
        auto* revoke = form->findChild<QPushButton*>(QStringLiteral("cmdRevoke"));
        QVERIFY(revoke->isEnabled());
        // An empty answer stands for a cancelled prompt and E999 for another employee; neither
        // revokes.
        for (const QString& answer : {QString(), QStringLiteral("E999")}) {
            user->validate = [answer](const QString&) { return answer; };
            revoke->click();
            QCOMPARE(form->shown().first().state, QStringLiteral("PENDING"));
        }
        // A throwing prompt is caught by the window, reported like a cancel, and leaves the
        // assessment pending.
        user->validate = [](const QString&) -> QString { throw std::runtime_error("component failure"); };
        revoke->click();
        QCOMPARE(form->shown().first().state, QStringLiteral("PENDING"));
        // With validate cleared the fake is no longer scripted, and this fourth prompt lets the
        // revoke through.
        user->validate = {};
        // Return on the grid triggers the same action as the Revoke button.
        QTest::keyClick(grid(*form), Qt::Key_Return);
        QCOMPARE(form->shown().first().state, QStringLiteral("REVOKED"));
        QCOMPARE(messages.texts(),
                 (QStringList{"User Authentication cancelled!", "User Authentication cancelled!",
                              "User Authentication cancelled!", "Assessment has been revoked."}));
        // Once revoked the button is disabled; each of the four attempts asked the prompt exactly
        // once.
        QVERIFY(!revoke->isEnabled());
        QCOMPARE(user->validateCalls, 4);
        QCOMPARE(number, QStringLiteral("OP1"));
    }

    // Enter in a search box revokes nothing: the list follows the typing and Enter goes to it.
    void enterInTheSearchRevokesNothing() {
        assess({line("XR", "X1", "CHEST PA", "500.00")});
        auto form = open();
        // The window must be active for focus and key clicks to reach the search boxes.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        for (const char* name : {"txtDescription", "txtSearchrRefNum"}) {
            auto* box = form->findChild<QLineEdit*>(QString::fromLatin1(name));
            box->setFocus();
            // name[3] tells the boxes apart: CHEST goes to the description box and OP to the
            // reference number box, and both match the single OP1 line.
            QTest::keyClicks(box, name[3] == 'D' ? "CHEST" : "OP");
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(form->shown().size(), 1);
            QCOMPARE(form->shown().first().state, QStringLiteral("PENDING"));
            // Return moves focus to the grid instead of triggering the default action, so nothing
            // is revoked and no prompt is asked.
            QVERIFY(grid(*form)->hasFocus());
            // Cleared so the second box's search starts from the full list.
            box->clear();
        }
        QCOMPARE(user->validateCalls, 0);
        QVERIFY(messages.texts().isEmpty());
    }

    // The list still says pending; the cashier took the money meanwhile.
    void paidMeanwhileIsNotRevoked() {
        const QString number = assess({line("XR", "X1", "CHEST PA", "500.00")});
        auto form = open();
        // Paid after the window loaded, so its list still shows PENDING when Revoke is clicked.
        pay(number);
        form->findChild<QPushButton*>(QStringLiteral("cmdRevoke"))->click();
        // The status is read again at the click: the revoke is refused and the refreshed row shows
        // the receipt OR-55.
        QCOMPARE(messages.texts(), QStringList{AssessmentStatus::cannotRevoke});
        QCOMPARE(form->shown().first().state, QStringLiteral("OR-55"));
        QVERIFY(form->findChild<QPushButton*>(QStringLiteral("cmdCreditMemo"))->isVisibleTo(form.get()));
        // No two controls share an ampersand access key once the credit memo button is showing.
        QCOMPARE(opd::test::duplicateAccessKeys(form.get()), QStringList());
    }

    // A paid assessment with a doctor's fee: nothing chosen is refused before a number is taken; Space
    // chooses the fee; the memo is saved by the confirmed user, its own number told and printed.
    void creditMemoOfAPaidAssessment() {
        const QString number = assess({line("XR", "X1", "CHEST PA", "500.00"),
                                       line("MD", "D1", "(PF) DR. SANTOS, JOSE", "800.00", QString())});
        pay(number);
        // The credit memo counter starts at 40, so the memo saved here is numbered OP41.
        db->connection().execute(QStringLiteral("UPDATE billing.tbAssessmentNum SET CMAdvisenum = 40"));
        auto form = open();
        QString memoText;
        // Runs once the credit memo window's modal loop starts inside the click below; it drives
        // that window and closes it so that the click can return.
        QTimer::singleShot(0, this, [this, &memoText] {
            auto* memo = qobject_cast<frmCashCM*>(QApplication::activeModalWidget());
            if (!memo)
                return;
            auto* lines = memo->findChild<QTableWidget*>(QStringLiteral("mshFlexCashCM"));
            auto* save = memo->findChild<QPushButton*>(QStringLiteral("cmdSavePrint"));
            // Saving with no line chosen gives the nothingSelected message.
            save->click();
            // Row 1 is the doctor's fee; Space on it chooses it, so only that line goes on the
            // memo.
            lines->setCurrentCell(1, 1);
            QTest::keyClick(lines, Qt::Key_Space);
            save->click();
            memoText = pdfText(QStringLiteral("memo.pdf"));
            // Closed here only if the save left it open, so the click on Credit Memo can return.
            if (memo->isVisible())
                memo->reject();
        });
        form->findChild<QPushButton*>(QStringLiteral("cmdCreditMemo"))->click();
        QCOMPARE(messages.texts(),
                 (QStringList{AssessmentStatus::nothingSelected, "Item(s) Successfully Saved!\n\nCredit Memo #: OP41"}));
        QCOMPARE(shownReports, QStringList{"CASH CREDIT MEMO PRINTING"});
        for (const QString& s :
             {QStringLiteral("CASH CREDIT MEMO"), QStringLiteral("Credit Memo #: OP41"),
              QStringLiteral("Assessment #:      ") + number, QStringLiteral("OR-55"),
              QStringLiteral("(PF) DR. SANTOS, JOSE"), QStringLiteral("800.00")})
            QVERIFY2(memoText.contains(s), qPrintable(s + QStringLiteral(" missing in:\n") + memoText));
        // The unchosen X-ray line does not appear on the memo.
        QVERIFY(!memoText.contains(QStringLiteral("CHEST PA")));
        // The 800 memo line is stored under the confirmed employee.
        QCOMPARE(
            db->connection()
                .scalar(QStringLiteral("SELECT UserID FROM billing.tbCashCMAdvise WHERE UnitAmount = 800"))
                .toString(),
            ReportFixture::employee);
    }

    void assessmentSlipReprinted() {
        // The X-ray carries 500.00 with quantity 2 and the laboratory 250.00, so the slip's total
        // is 500.00 + 250.00 = 750.00.
        assess({line("XR", "X1", "CHEST PA", "500.00", "2"),
                line("LB", "L1", "COMPLETE BLOOD COUNT", "250.00")});
        auto form = open();
        form->findChild<QPushButton*>(QStringLiteral("cmdReprint"))->click();
        QCOMPARE(shownReports, QStringList{"Print ChargeSlip"});
        const QString text = pdfText(QStringLiteral("slip.pdf"));
        for (const QString& s :
             {ReportFixture::hospitalName, QStringLiteral("OPD Registration Cost Center Slip OP1"),
              QStringLiteral("DIZON, CARLA"), idNum, QStringLiteral("CHEST PA"),
              QStringLiteral("COMPLETE BLOOD COUNT"), QStringLiteral("750.00"), QStringLiteral("PENDING")})
            QVERIFY2(text.contains(s), qPrintable(s + QStringLiteral(" missing in:\n") + text));
    }
};

QTEST_MAIN(TestFrmAssessStatus)
#include "tst_frmassessstatus.moc"
