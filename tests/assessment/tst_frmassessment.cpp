// The assessment window keyed without the mouse: an X-ray of quantity 2, a doctor's fee picked from
// his fees, "Stat" ticked with the typed mark-up, a package, then saved under a new number.
#include "../charges/ScriptedPickers.h"
#include "FakeCurrentUser.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/AppContext.h"
#include "app/EntryLines.h"
#include "app/SettingsStore.h"
#include "app/ui/GridEntry.h"
#include "assessment/ui/frmAssessment.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace opd::assessment;
using opd::app::AppContext;
using opd::test::FakeCurrentUser;
using opd::test::ScriptedMessages;
using opd::test::ScriptedPickers;
using opd::test::TestDatabase;

// Drives the assessment window with key clicks on its entry box, as a clerk would, and checks grid
// cells, the gross box, the messages shown and the rows saved. Each test gets a fresh database,
// seeded by init with three revenue codes, one X-ray exam and one doctor, and an AppContext over
// scripted messages and an in-memory settings store. open then builds the window with scripted
// pickers, a recorder for the shown assessment number and a package dialog that always accepts one
// laboratory item. Tests that need other settings or seed rows set them before calling open.
class TestFrmAssessment : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Holds the scripted answers and every text the window shows; it is reset in init because
    // QtTest runs all test functions on this one object.
    ScriptedMessages messages;
    opd::app::MemorySettingsStore store;
    std::unique_ptr<AppContext> context;
    // Shared with each window's dialogs, so a test can change the scripted fee after init and
    // before open, as the zero-fee test does.
    std::shared_ptr<ScriptedPickers> pickers;
    // Every number the window reports after a save, in order; the save test expects exactly OP1.
    QStringList shownNumbers;

    // Runs seed SQL on the test database's own connection, the same one the window is given.
    void exec(const QString& sql) { db->connection().execute(sql); }

    // Loads the window with 100, V1 and a lower-case patient name, which the window shows
    // upper-cased as SANTOS, ANA.
    std::unique_ptr<frmAssessment> open() {
        AssessmentDialogs dialogs;
        dialogs.pickers = pickers;
        dialogs.showNumber = [this](const QString& number) { shownNumbers << number; };
        // Accepts one CBC of quantity 2 for 300 pesos, so the line it adds shows a price of 150.00
        // and raises the gross by 300.00.
        dialogs.package = [] {
            opd::charges::PackageItem item;
            item.revenueId = QStringLiteral("LB");
            item.code = QStringLiteral("LB0001");
            item.description = QStringLiteral("CBC");
            item.quantity = opd::app::Quantity::units(2);
            item.amount = opd::app::Money::pesos(300);
            item.packageId = QStringLiteral("P1");
            return std::optional<opd::charges::PackageAcceptance>(
                opd::charges::PackageChoice::accept({item}, false, {}));
        };
        auto form = std::make_unique<frmAssessment>(*context, db->connection(), dialogs);
        form->Form_Load(QStringLiteral("100"), QStringLiteral("V1"), QStringLiteral("santos, ana"));
        form->show();
        return form;
    }
    // The single entry box into which every code, quantity and answer is keyed.
    QLineEdit* box(frmAssessment& form) { return form.findChild<QLineEdit*>(QStringLiteral("txtEntry")); }
    // Selects the box's text first so the keys replace whatever is left in it; Return then commits
    // the entry and moves the grid's cursor.
    void enter(frmAssessment& form, const QString& text) {
        QLineEdit* b = box(form);
        b->selectAll();
        QTest::keyClicks(b, text);
        QTest::keyClick(b, Qt::Key_Return);
    }
    QString cell(frmAssessment& form, int line, int column) { return form.grid().lines().cell(line, column); }
    QString gross(frmAssessment& form) {
        return form.findChild<QLineEdit*>(QStringLiteral("txtGross"))->text();
    }

  private Q_SLOTS:
    // Runs before each test with a new database, so numbering restarts at OP1 and no rows carry
    // over.
    void init() {
        db = std::make_unique<TestDatabase>();
        messages = ScriptedMessages();
        context = std::make_unique<AppContext>(messages, store);
        auto user = std::make_unique<FakeCurrentUser>(db->url(), QStringLiteral("E1"));
        user->showmain();
        context->currentUser = std::move(user);
        pickers = std::make_shared<ScriptedPickers>(db->connection());
        // The doctor's-fee picker answers 500 pesos, which becomes the fee line's amount once D001
        // is keyed.
        pickers->fee = opd::app::Money::pesos(500);
        shownNumbers.clear();
        // XR, MD and LB are active for the outpatient department with no location; keying one of
        // these codes opens a line of that revenue.
        exec(QStringLiteral(
            "INSERT INTO build_file.tbCoRevenueCode (RevenueID, ItemName, OPDActive, LocationID) "
            "VALUES ('XR', 'X-RAY', 'Y', NULL), ('MD', 'DOCTORS', 'Y', NULL), ('LB', 'LABORATORY', "
            "'Y', NULL)"));
        exec(QStringLiteral("INSERT INTO build_file.tbCoXrayExam (XRayExamID, XrayExam, RateA) VALUES "
                            "('XR0001', 'CHEST PA', 1000)"));
        exec(QStringLiteral("INSERT INTO build_file.tbCoDoctor (DoctorID, LastName, FirstName) VALUES "
                            "('D001', 'SANTOS', 'JOSE')"));
    }
    // Released in this order so the pickers and the context go before the database whose
    // connection the pickers were built over.
    void cleanup() {
        pickers.reset();
        context.reset();
        db.reset();
    }

    // "Stat" ticked with a 30 % mark-up, a urinalysis of a section that is not marked up by itself: at
    // NOVRA the line takes "Stat" from the box and its own "Stat" cell can be keyed, elsewhere the cell
    // stays closed and the section rule holds.
    void statPerLaboratoryLine_data() {
        // client sets the site name; the other three columns give what the lab line shows once its
        // quantity is keyed and whether the cursor then waits in its Stat cell.
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("statAfterQuantity");
        QTest::addColumn<QString>("amountAfterQuantity");
        QTest::addColumn<bool>("statKeyed");
        QTest::newRow("NOVRA") << "NOVRA" << "Y" << "260.00" << true;
        QTest::newRow("other site") << "ZOLT" << "" << "200.00" << false;
    }
    void statPerLaboratoryLine() {
        QFETCH(QString, client);
        QFETCH(QString, statAfterQuantity);
        QFETCH(QString, amountAfterQuantity);
        QFETCH(bool, statKeyed);
        context->settings.ClientName = client;
        // Turns on the per-section check under test; the exam below belongs to section C.
        context->settings.IsAllowOPDCheckLabSection = true;
        exec(QStringLiteral("INSERT INTO build_file.tbCoLabExam (LabExamID, LabExam, LabSectionID, RateA) "
                            "VALUES ('LB0002', 'URINALYSIS', 'C', 200)"));
        auto form = open();
        form->findChild<QCheckBox*>(QStringLiteral("chkStat"))->click();
        auto* markUp = form->findChild<QLineEdit*>(QStringLiteral("txtMarkUp"));
        // The mark-up is typed and committed with Return before any line is keyed, so the lab line
        // is priced with Stat already on.
        markUp->setText(QStringLiteral("30"));
        QTest::keyClick(markUp, Qt::Key_Return);
        enter(*form, "LB");
        enter(*form, "LB0002");
        enter(*form, "1");
        QCOMPARE(cell(*form, 0, StatColumn), statAfterQuantity);
        QCOMPARE(cell(*form, 0, AmountColumn), amountAfterQuantity);
        QCOMPARE(form->grid().currentLine(), statKeyed ? 0 : 1);
        if (!statKeyed)
            return;
        QCOMPARE(form->grid().currentColumn(), int(StatColumn));
        // An answer other than Y or N is refused with a hint and the cell stays open.
        enter(*form, "x");
        QCOMPARE(messages.texts(), QStringList{"Type Y for a stat examination, N for a routine one."});
        // Lower-case n is taken as N: the mark-up is removed and both the line and the gross fall
        // back to 200.00.
        enter(*form, "n");
        QCOMPARE(cell(*form, 0, StatColumn), QStringLiteral("N"));
        QCOMPARE(cell(*form, 0, AmountColumn), QStringLiteral("200.00"));
        QCOMPARE(gross(*form), QStringLiteral("200.00"));
        QCOMPARE(form->grid().currentLine(), 1);
    }

    // Closing with lines keyed names them and Enter (the default) keeps the window; an empty window asks
    // as before, OK first.
    void closingWithLinesAsksFirst() {
        auto form = open();
        enter(*form, "xr");
        enter(*form, "XR0001");
        enter(*form, "1");
        // Scripts the answer to the next question; Cancel keeps the window open with its unsaved
        // line.
        messages.answer(opd::app::Messages::Answer::Cancel);
        form->close();
        QVERIFY(form->isVisible());
        // With a line keyed the question names the loss and makes Cancel the default, so a plain
        // Enter does not close the window.
        QCOMPARE(messages.last().text, QStringLiteral("Are you sure to close this form?\n\nThe line keyed here is "
                                                      "not saved and will be lost."));
        QCOMPARE(messages.last().defaultAnswer, opd::app::Messages::Answer::Cancel);
        // Clear empties the grid, after which the plain question returns with OK as the default,
        // and OK closes.
        form->findChild<QPushButton*>(QStringLiteral("cmdClear"))->click();
        messages.answer(opd::app::Messages::Answer::Ok);
        form->close();
        QVERIFY(!form->isVisible());
        QCOMPARE(messages.last().text, QStringLiteral("Are you sure to close this form?"));
        QCOMPARE(messages.last().defaultAnswer, opd::app::Messages::Answer::Ok);
    }

    void keysAnAssessment() {
        auto form = open();
        // The lower-case name given at load is shown upper-cased.
        QCOMPARE(form->findChild<QLineEdit*>(QStringLiteral("txtSname"))->text(),
                 QStringLiteral("SANTOS, ANA"));
        // Lower-case xr is accepted as the X-ray revenue code, and the particular shows the
        // revenue name until an exam is keyed.
        enter(*form, "xr");
        QCOMPARE(cell(*form, 0, ParticularColumn), QStringLiteral("X-RAY"));
        enter(*form, "XR0001");
        QCOMPARE(cell(*form, 0, ParticularColumn), QStringLiteral("CHEST PA"));
        QCOMPARE(cell(*form, 0, PriceColumn), QStringLiteral("1000.00"));
        enter(*form, "2");
        QCOMPARE(cell(*form, 0, AmountColumn), QStringLiteral("2000.00"));
        QCOMPARE(form->grid().currentLine(), 1);

        enter(*form, "MD");
        // A doctor's code takes its fee from the picker: no quantity, amount 500.00, and the
        // cursor waits on the amount cell for Return to accept it.
        enter(*form, "D001");
        QCOMPARE(cell(*form, 1, ParticularColumn), QStringLiteral("(PF) DR. SANTOS, JOSE"));
        QCOMPARE(cell(*form, 1, QuantityColumn), QString());
        QCOMPARE(cell(*form, 1, AmountColumn), QStringLiteral("500.00"));
        QCOMPARE(form->grid().currentColumn(), int(AmountColumn));
        QTest::keyClick(box(*form), Qt::Key_Return);
        // 2000.00 + 500.00 = 2500.00.
        QCOMPARE(gross(*form), QStringLiteral("2500.00"));

        // "Stat" with the typed mark-up of 30 %: the X-ray goes up, the doctor's fee does not; unticked,
        // back to where it was.
        auto* stat = form->findChild<QCheckBox*>(QStringLiteral("chkStat"));
        stat->click();
        auto* markUp = form->findChild<QLineEdit*>(QStringLiteral("txtMarkUp"));
        QVERIFY(markUp->isVisible());
        // Return in the mark-up box accepts the value it holds; only the X-ray changes, 2000.00 ×
        // 1.30 = 2600.00, so the gross becomes 2600.00 + 500.00 = 3100.00.
        QTest::keyClick(markUp, Qt::Key_Return);
        QCOMPARE(cell(*form, 0, AmountColumn), QStringLiteral("2600.00"));
        QCOMPARE(gross(*form), QStringLiteral("3100.00"));
        // Unticking restores the unmarked amounts, giving 2500.00 again.
        stat->click();
        QCOMPARE(gross(*form), QStringLiteral("2500.00"));

        form->findChild<QPushButton*>(QStringLiteral("cmdPackage"))->click();
        QCOMPARE(cell(*form, 2, CodeColumn), QStringLiteral("LB0001"));
        QCOMPARE(cell(*form, 2, PriceColumn), QStringLiteral("150.00"));
        QCOMPARE(gross(*form), QStringLiteral("2800.00"));

        // With the header's doctor set to 0 the save succeeds silently, reports OP1 and writes the
        // three lines for the upper-cased patient and user E1, totalling 2800.00.
        form->findChild<QLineEdit*>(QStringLiteral("txtDoctorID"))->setText(QStringLiteral("0"));
        form->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
        QCOMPARE(messages.texts(), QStringList());
        QCOMPARE(shownNumbers, QStringList{"OP1"});
        QCOMPARE(db->connection()
                     .scalar(QStringLiteral(
                         "SELECT COUNT(*) FROM billing.tbCashAssessment WHERE AssessNum = 'OP1' "
                         "AND PatientName = 'SANTOS, ANA' AND UserID = 'E1'"))
                     .toInt(),
                 3);
        QCOMPARE(db->connection()
                     .scalar(QStringLiteral(
                         "SELECT SUM(Amount) FROM billing.tbCashAssessment WHERE AssessNum = 'OP1'"))
                     .toDouble(),
                 2800.0);
    }

    // The senior citizens' rates by department: 20 % of the X-ray, none of a special laboratory
    // examination even though the laboratory has a rate; unticked, no discount is left.
    void discountByDepartment() {
        // Allows discounts in the settings; the form's own DiscountRight flag is also set below,
        // before load.
        context->settings.isAllowAssessmentDiscount = true;
        // SC is a credit revenue code of discount group D; its rates give 20 % to both XR and LB.
        exec(QStringLiteral(
            "INSERT INTO build_file.tbCoRevenueCode (RevenueID, ItemName, DRCR, LGRP, RecordStatus) "
            "VALUES ('SC', 'SENIOR CITIZEN', 'C', 'D', 'A')"));
        exec(QStringLiteral(
            "INSERT INTO build_file.tbCoDiscountType (DiscountType, Description) VALUES ('SC', "
            "'SENIOR CITIZEN')"));
        exec(QStringLiteral("INSERT INTO build_file.tbCoDiscountRates (DiscountType, RevenueID, Rate) VALUES "
                            "('SC', 'XR', 20), ('SC', 'LB', 20)"));
        // LB0009 is flagged special, which keeps it at a 0.00 discount despite the laboratory's 20
        // % rate.
        exec(
            QStringLiteral("INSERT INTO build_file.tbCoLabExam (LabExamID, LabExam, RateA, isSpecial) VALUES "
                           "('LB0009', 'SPECIAL PANEL', 400, 1)"));
        // Built here rather than through open, with only the pickers, so DiscountRight can be set
        // before Form_Load.
        AssessmentDialogs dialogs;
        dialogs.pickers = pickers;
        frmAssessment form(*context, db->connection(), dialogs);
        form.DiscountRight = true;
        form.Form_Load(QStringLiteral("100"), QStringLiteral("V1"), QStringLiteral("SANTOS, ANA"));
        form.show();
        enter(form, "XR");
        enter(form, "XR0001");
        enter(form, "1");
        enter(form, "LB");
        enter(form, "LB0009");
        enter(form, "1");
        // 1000.00 + 400.00 = 1400.00 before any discount.
        QCOMPARE(gross(form), QStringLiteral("1400.00"));
        auto* discount = form.findChild<QCheckBox*>(QStringLiteral("chkDiscount"));
        QVERIFY(discount->isVisibleTo(&form));
        discount->click();
        auto* type = form.findChild<QLineEdit*>(QStringLiteral("txtDiscType"));
        // The discount type is keyed and committed with Return, then the save button applies it to
        // each line.
        QTest::keyClicks(type, "SC");
        QTest::keyClick(type, Qt::Key_Return);
        form.findChild<QPushButton*>(QStringLiteral("cmdDiscSave"))->click();
        QCOMPARE(cell(form, 0, DiscountRateColumn), QStringLiteral("20 %"));
        // 20 % of 1000.00 = 200.00 on the X-ray; the special exam shows 0.00, so the gross is
        // 1400.00 − 200.00 = 1200.00.
        QCOMPARE(cell(form, 0, DiscountAmountColumn), QStringLiteral("200.00"));
        QCOMPARE(cell(form, 1, DiscountAmountColumn), QStringLiteral("0.00"));
        QCOMPARE(gross(form), QStringLiteral("1200.00"));
        // Unticking empties the discount cells rather than zeroing them, and the gross returns to
        // 1400.00.
        discount->click();
        QCOMPARE(cell(form, 0, DiscountAmountColumn), QString());
        QCOMPARE(gross(form), QStringLiteral("1400.00"));
    }

    // Eight lines at most: the ninth is not opened and the clerk is sent to save.
    void eightLinesAtMost() {
        // Seeds XR0002 to XR0008 at 100 each, so that with XR0001 from init eight different X-rays
        // can be keyed.
        for (int i = 2; i <= 8; ++i)
            db->connection().execute(
                QStringLiteral(
                    "INSERT INTO build_file.tbCoXrayExam (XRayExamID, XrayExam, RateA) VALUES (?, ?, 100)"),
                {QStringLiteral("XR000%1").arg(i), QStringLiteral("VIEW %1").arg(i)});
        auto form = open();
        for (int i = 1; i <= 8; ++i) {
            enter(*form, "XR");
            enter(*form, QStringLiteral("XR000%1").arg(i));
            enter(*form, "1");
        }
        // QTRY_COMPARE retries for a while, so the check also passes if the limit message appears
        // after the eighth Return has returned rather than during it.
        QTRY_COMPARE(messages.texts(), QStringList{"Data entry is limited to 8 items only."});
        // The grid holds exactly the eight keyed lines; no ninth line is opened.
        QCOMPARE(form->grid().lines().lineCount(), 8);
    }

    // A doctor's fee of 0 is refused at the save, and nothing is written.
    void doctorsFeeOfZeroRefused() {
        // No fee is scripted, so the doctor's line is left to the keyed 0.
        pickers->fee = std::nullopt;
        auto form = open();
        enter(*form, "MD");
        enter(*form, "D001");
        enter(*form, "0");
        form->findChild<QLineEdit*>(QStringLiteral("txtDoctorID"))->setText(QStringLiteral("0"));
        form->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
        // The save refuses the zero line by name, writes no row and leaves the window open.
        QCOMPARE(messages.texts(),
                 QStringList{"Please enter the quantity for the exam (PF) DR. SANTOS, JOSE."});
        QCOMPARE(
            db->connection().scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbCashAssessment")).toInt(),
            0);
        QVERIFY(form->isVisible());
    }
};

QTEST_MAIN(TestFrmAssessment)
#include "tst_frmassessment.moc"
