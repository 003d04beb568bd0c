// "&Save / Print" of "Post Charges": a keyed slip posted, printed and the window closed; the refusals at
// the desk (requesting doctor, approval number, a line without amount, stock that ran out) leave nothing
// posted and the lines in place; and the slip number dialog.
#include "../reports/OutputReaders.h"
#include "FakeCurrentUser.h"
#include "ScriptedMessages.h"
#include "ScriptedPickers.h"
#include "TestDatabase.h"
#include "app/AppContext.h"
#include "app/EntryLines.h"
#include "app/SettingsStore.h"
#include "app/ui/GridEntry.h"
#include "app/ui/MdiWindows.h"
#include "charges/ChargedToday.h"
#include "charges/ui/frmCharge.h"
#include "charges/ui/frmChargeSlipNo.h"
#include "db/procs/BuildFile.h"
#include "db/procs/Catalogue.h"
#include "reports/ReportSession.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

using namespace opd::charges;
using opd::app::AppContext;
using opd::test::FakeCurrentUser;
using opd::test::ScriptedMessages;
using opd::test::ScriptedPickers;
using opd::test::TestDatabase;

// Each slot runs on a fresh database that init seeds with one visit V1 of patient 100, an X-ray
// exam and one stocked medicine. Dialogs are replaced by lambdas that record their prompts and
// return scripted answers.
class TestFrmChargeSave : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    ScriptedMessages messages;
    opd::app::MemorySettingsStore store;
    std::unique_ptr<AppContext> context;
    std::shared_ptr<ScriptedPickers> pickers;
    QList<opd::reports::ViewerRequest> viewed;
    // approvalsAsked keeps the number each approval prompt offered, and approvalAnswer is what the
    // prompt returns. An empty optional acts as a cancelled dialog.
    QStringList approvalsAsked;
    std::optional<QString> approvalAnswer;
    // Each entry is "prompt|offered", so one comparison checks both the wording and the number put
    // forward.
    QStringList idNumbersAsked;
    std::optional<QString> idNumberAnswer;

    opd::db::Connection& c() { return db->connection(); }
    // Counts every row of a table, since each test starts from an empty posting state.
    int count(const QString& table) {
        return c().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }

    // DoctorID is set before Form_Load so the requesting doctor is D01, the one seeded. Form_Load
    // gets the visit and patient that init inserts, and a refusal returns null.
    std::unique_ptr<frmCharge> open() {
        ChargeDialogs dialogs;
        dialogs.pickers = pickers;
        dialogs.departmentSearch = [](const QString&, const QString&) { return std::optional<QString>(); };
        dialogs.approvalNumber = [this](const QString& current) {
            approvalsAsked << current;
            return approvalAnswer;
        };
        dialogs.discountIdNumber = [this](const QString& prompt, const QString& offered) {
            idNumbersAsked << prompt + QLatin1Char('|') + offered;
            return idNumberAnswer;
        };
        auto form = std::make_unique<frmCharge>(*context, c(), dialogs);
        form->DoctorID = QStringLiteral("D01");
        if (!form->Form_Load(QStringLiteral("V1"), QStringLiteral("100")))
            return nullptr;
        form->show();
        return form;
    }
    // Selecting all first makes the typed text replace whatever the box held. An empty text is
    // sent as Delete so the box is cleared, and Return commits the entry.
    void enter(frmCharge& form, const QString& text) {
        auto* b = form.findChild<QLineEdit*>(QStringLiteral("txtEntry"));
        b->selectAll();
        if (text.isEmpty())
            QTest::keyClick(b, Qt::Key_Delete);
        else
            QTest::keyClicks(b, text);
        QTest::keyClick(b, Qt::Key_Return);
    }
    // An X-ray and a medicine, keyed.
    void keySlip(frmCharge& form, const QString& quantity = QStringLiteral("2")) {
        enter(form, QStringLiteral("XR"));
        enter(form, QStringLiteral("XR0001"));
        enter(form, QStringLiteral("1"));
        enter(form, QStringLiteral("PH"));
        enter(form, QStringLiteral("100"));
        enter(form, quantity);
    }
    QPushButton* saveButton(frmCharge& form) {
        // As the tests use it, Command10 is "&Save / Print".
        return form.findChild<QPushButton*>(QStringLiteral("Command10"));
    }

  private Q_SLOTS:
    // Resetting the approval and ID answers to empty makes every prompt act as cancelled unless a
    // test sets an answer.
    void init() {
        db = std::make_unique<TestDatabase>();
        messages = ScriptedMessages();
        context = std::make_unique<AppContext>(messages, store);
        auto user = std::make_unique<FakeCurrentUser>(db->url(), QStringLiteral("E100"));
        user->showmain();
        context->currentUser = std::move(user);
        context->globals.HospitalName = QStringLiteral("SAN ROQUE GENERAL HOSPITAL");
        pickers = std::make_shared<ScriptedPickers>(c());
        viewed.clear();
        approvalsAsked.clear();
        approvalAnswer.reset();
        idNumbersAsked.clear();
        idNumberAnswer.reset();
        opd::reports::ReportSession::of(*context).setViewer(
            [this](const opd::reports::ViewerRequest& r) { viewed << r; });
        // XR has no stock location. PH draws from location PHA and uses the stock card revenue PH,
        // so only the medicine touches inventory.
        c().execute(QStringLiteral("INSERT INTO build_file.tbCoRevenueCode (RevenueID, ItemName, OPDActive, "
                                   "LocationID, StockCardRevenueID) VALUES ('XR', 'X-RAY', 'Y', NULL, NULL), "
                                   "('PH', 'PHARMACY', 'Y', 'PHA', 'PH')"));
        c().execute(QStringLiteral("INSERT INTO build_file.tbCoXrayExam (XRayExamID, XrayExam, RateA) VALUES "
                                   "('XR0001', 'CHEST PA', 1000)"));
        c().execute(QStringLiteral(
            "INSERT INTO inventory.tbInvLocation (LocationID, Location) VALUES ('PHA', 'PH')"));
        // The selling price out of 12.5 is the one the outpatient line uses, which gives the 25.00
        // checked after saving.
        c().execute(QStringLiteral("INSERT INTO inventory.tbInvMaster (ItemID, ItemName, SellingPriceIn, "
                                   "SellingPriceOut) VALUES ('100', 'PARACETAMOL 500MG TAB', 10, 12.5)"));
        // 50 on hand at PHA: the save leaves 48, and the stock-ran-out test lowers it to 3.
        c().execute(QStringLiteral(
            "INSERT INTO inventory.tbinvent (ItemID, LocationID, OnHand) VALUES ('100', 'PHA', 50)"));
        c().execute(QStringLiteral("INSERT INTO build_file.tbCoDoctor (DoctorID, LastName, FirstName) VALUES "
                                   "('D01', 'SANTOS', 'JOSE')"));
        c().execute(QStringLiteral("INSERT INTO patient_data.tbMaster (HospNum, LastName, FirstName) VALUES "
                                   "('100', 'SANTOS', 'ANA')"));
        // The visit's current approval number, OLD-1, is what the approval prompt is expected to
        // offer.
        c().execute(
            QStringLiteral("INSERT INTO patient_data.tbOutPatient (IDNum, HospNum, AdmDate, DoctorID1, "
                           "HMOApprovalNum) VALUES ('V1', '100', '2026-12-13 09:00:00', 'D01', 'OLD-1')"));
    }
    void cleanup() {
        pickers.reset();
        context.reset();
        db.reset();
    }

    void savesPrintsAndCloses() {
        auto form = open();
        QVERIFY(form);
        // There are no keyed lines yet, so Save / Print starts disabled.
        QVERIFY(!saveButton(*form)->isEnabled()); // nothing to post yet
        keySlip(*form);
        QVERIFY(saveButton(*form)->isEnabled());
        QTest::mouseClick(saveButton(*form), Qt::LeftButton);

        // On failure the texts of any shown messages are printed, to show which refusal stopped
        // the save.
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(QLatin1Char('\n'))));
        QCOMPARE(count(QStringLiteral("radiology.tbRadioOutCharge")), 1);
        QCOMPARE(count(QStringLiteral("inventory.tbInvStockCard")), 1);
        // 50 on hand less the 2 keyed leaves 48.
        QCOMPARE(c().scalar(QStringLiteral("SELECT OnHand FROM inventory.tbinvent")).toDouble(), 48.0);
        // C1V is the first slip number on this fresh database, and the stock card carries it as
        // its reference.
        QCOMPARE(c().scalar(QStringLiteral("SELECT RefNum FROM inventory.tbInvStockCard")).toString(),
                 QStringLiteral("C1V"));
        QCOMPARE(viewed.size(), 1);
        QCOMPARE(viewed[0].caption, QStringLiteral("Print ChargeSlip"));
        QVERIFY(!viewed[0].showGroupTree);
        QVERIFY(!viewed[0].directPrint);
        QCOMPARE(viewed[0].report->definition().name, QStringLiteral("ChargeSlipNew"));
        QCOMPARE(viewed[0].report->parameters().value(QStringLiteral("RefNum")).toString(),
                 QStringLiteral("C1V"));
        // After posting and printing, the window closes itself.
        QVERIFY(!form->isVisible());

        // Opened again: the slip just posted is listed, and the total shown is the posted one until a line
        // is keyed.
        auto again = open();
        auto* list = again->findChild<QTableWidget*>(QStringLiteral("mshflexList"));
        QVERIFY(list->isVisible());
        // One row for each posted line: the X-ray and the medicine.
        QCOMPARE(list->rowCount(), 2);
        QStringList listed;
        for (int r = 0; r < list->rowCount(); ++r)
            listed << list->item(r, 1)->text() + QLatin1Char(' ') + list->item(r, 2)->text() +
                          QLatin1Char(' ') + list->item(r, 5)->text() + QLatin1Char(' ') +
                          list->item(r, 6)->text();
        // Sorted because the test does not fix the listing order. Each entry joins revenue, item,
        // amount and slip number.
        listed.sort();
        QCOMPARE(listed, (QStringList{"PH 100 25.00 C1V", "XR XR0001 1,000.00 C1V"}));
        QVERIFY(!again->findChild<QLabel*>(QStringLiteral("txtMessage"))->isVisible());
        // Until a line is keyed, the label shows the posted total: 1,000.00 + 25.00 = 1,025.00.
        QCOMPARE(again->findChild<QLabel*>(QStringLiteral("lblTotalCharge"))->text(),
                 QStringLiteral("P 1,025.00"));
        enter(*again, QStringLiteral("XR"));
        enter(*again, QStringLiteral("XR0001"));
        // Once a new X-ray is keyed, the label shows only the keyed line's 1,000.00.
        QCOMPARE(again->findChild<QLabel*>(QStringLiteral("lblTotalCharge"))->text(),
                 QStringLiteral("P 1,000.00"));
    }

    // In the main window's work area the saved slip's window leaves no empty frame behind, and the
    // frame of an "E&xit" goes too.
    void aClosedWindowLeavesNoFrame_data() {
        QTest::addColumn<bool>("save");
        QTest::newRow("saved and printed") << true;
        QTest::newRow("exit") << false;
    }
    void aClosedWindowLeavesNoFrame() {
        QFETCH(bool, save);
        QMdiArea area;
        area.show();
        std::unique_ptr<frmCharge> form = open();
        QVERIFY(form);
        // Kept as a raw pointer because release() hands ownership to the MDI area, which closes
        // the window.
        frmCharge* window = form.get();
        opd::app::addToArea(area, form.release())->showMaximized();
        keySlip(*window);
        if (save) {
            QTest::mouseClick(saveButton(*window), Qt::LeftButton);
            QCOMPARE(viewed.size(), 1);
        } else {
            // Queued for the message the Exit button (Command12) shows before closing.
            messages.answer(opd::app::Messages::Answer::Ok);
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Command12")), Qt::LeftButton);
        }
        // QTRY_COMPARE keeps processing events until the frame goes, since the close is not
        // finished when the click returns.
        QTRY_COMPARE(area.subWindowList().size(), 0);
        // The open-window counter must drop back to 0 on both paths.
        QTRY_COMPARE(context->globals.chargeWindowsOpen, 0);
    }

    // A senior citizen's discount for a 30-year-old: the desk is asked first (No keeps no discount), then
    // for the card's number, the one on the patient's record offered; the number is kept with the slip
    // and printed on it.
    void seniorDiscountAsksAgeAndCard() {
        // The site setting lets the discount be keyed on the desk. SC is seeded as a credit
        // revenue code and as a discount type that needs an ID and a minimum age of 60.
        context->settings.IsAllowOPDShowDiscount = true;
        c().execute(QStringLiteral("INSERT INTO build_file.tbCoRevenueCode (RevenueID, ItemName, DRCR, LGRP) "
                                   "VALUES ('SC', 'SENIOR CITIZEN', 'C', 'D')"));
        c().execute(QStringLiteral("INSERT INTO build_file.tbCoDiscountType (DiscountType, Description, "
                                   "IDRequired, MinimumAge) VALUES ('SC', 'SENIOR CITIZEN', 'Y', 60)"));
        // The birth date is exactly 30 years before the server's date, so the computed age is 30,
        // below the minimum of 60.
        c().execute(QStringLiteral("UPDATE patient_data.tbMaster SET BirthDate = ? WHERE HospNum = '100'"),
                    {QDateTime(c().serverNow().date().addYears(-30), QTime(0, 0))});
        // This stored senior citizen number is what the ID prompt is expected to offer.
        c().execute(QStringLiteral("INSERT INTO patient_data.tbMaster2 (HospNum, SeniorCitizenID) VALUES "
                                   "('100', 'OSCA-0042')"));
        auto form = open();
        keySlip(*form);
        form->findChild<QCheckBox*>(QStringLiteral("chkDiscount"))->click();
        auto* type = form->findChild<QLineEdit*>(QStringLiteral("txtDiscType"));
        QTest::keyClicks(type, "SC");
        QTest::keyClick(type, Qt::Key_Return);
        form->findChild<QLineEdit*>(QStringLiteral("txtDiscountRate"))->setText(QStringLiteral("20"));
        auto* keep = form->findChild<QPushButton*>(QStringLiteral("cmdDiscount"));

        // No to the under-age question must drop the discount before any ID number is asked.
        messages.answer(opd::app::Messages::Answer::No);
        keep->click();
        QCOMPARE(form->discountRate(), std::nullopt);
        QVERIFY(idNumbersAsked.isEmpty());
        // The question is filled with the age 30, the description and the minimum 60.
        QCOMPARE(messages.texts().last(),
                 opd::charges::DiscountHolders::underAge.arg(30).arg("SENIOR CITIZEN").arg(60));

        messages.answer(opd::app::Messages::Answer::Yes);
        idNumberAnswer = QStringLiteral("OSCA-0042");
        keep->click();
        // The prompt is the type's description followed by " ID number:", and the number from
        // patient_data.tbMaster2 is offered.
        QCOMPARE(idNumbersAsked, QStringList{"SENIOR CITIZEN ID number:|OSCA-0042"});
        QVERIFY(form->discountRate());

        QTemporaryDir output;
        QString slipText;
        // This viewer replaces the one set in init, so it appends to viewed itself. It exports
        // page 1 of the slip to PDF so the printed text can be checked.
        opd::reports::ReportSession::of(*context).setViewer([&](const opd::reports::ViewerRequest& r) {
            viewed << r;
            const QString file = QDir(output.path()).filePath(QStringLiteral("slip.pdf"));
            r.report->exportPdf(file);
            slipText = opd::test::pdfPageText(file, 1);
        });
        QTest::mouseClick(saveButton(*form), Qt::LeftButton);
        // The holder row links the slip C1V to the card number, the age at posting, the accepted
        // under-age flag Y and the user E100.
        const auto kept = c().query(QStringLiteral(
            "SELECT RefNum, IDNumber, Age, UnderAgeAccepted, UserID FROM patient_data.tbDiscountHolder"));
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().text(QStringLiteral("RefNum")), QStringLiteral("C1V"));
        QCOMPARE(kept.first().text(QStringLiteral("IDNumber")), QStringLiteral("OSCA-0042"));
        QCOMPARE(kept.first().integer(QStringLiteral("Age")), 30);
        QCOMPARE(kept.first().text(QStringLiteral("UnderAgeAccepted")), QStringLiteral("Y"));
        QCOMPARE(kept.first().text(QStringLiteral("UserID")), QStringLiteral("E100"));
        QCOMPARE(viewed.size(), 1);
        QCOMPARE(viewed[0].report->definition().name, QStringLiteral("ChargeSlipNewDiscount"));
        QVERIFY2(slipText.contains(QStringLiteral("SENIOR CITIZEN OSCA-0042")), qPrintable(slipText));
    }

    void unknownDoctorPostsNothing() {
        auto form = open();
        keySlip(*form);
        auto* doctor = form->findChild<QLineEdit*>(QStringLiteral("txtDoctorID"));
        // D99 is not in build_file.tbCoDoctor, so the save must refuse before posting anything.
        doctor->setText(QStringLiteral("D99"));
        saveButton(*form)->click();
        QCOMPARE(messages.texts(), QStringList{QStringLiteral("Please enter patient's requesting doctor")});
        QCOMPARE(messages.last().caption, QStringLiteral("Post Charge"));
        QCOMPARE(count(QStringLiteral("radiology.tbRadioOutCharge")), 0);
        QVERIFY(viewed.isEmpty());
        QVERIFY(form->isVisible());
        // Refused lines stay keyed: the two lines plus the empty one ready for the next entry.
        QCOMPARE(form->chargeLines().size(), 3); // two lines and the one to key next
    }

    void approvalNumberAskedWhenTheSiteWantsIt_data() {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<bool>("posted");
        // An invalid QVariant leaves approvalAnswer empty, as a cancelled prompt would. Whitespace
        // alone counts as no number, and quotes check that the answer is stored exactly as typed.
        QTest::newRow("cancelled") << QVariant() << false;
        QTest::newRow("blank") << QVariant(QStringLiteral("  ")) << false;
        QTest::newRow("with quotes") << QVariant(QStringLiteral("HMO'22\"7")) << true;
    }
    void approvalNumberAskedWhenTheSiteWantsIt() {
        QFETCH(QVariant, answer);
        QFETCH(bool, posted);
        context->settings.isAllowPromptApprovalNumEntry = true;
        if (answer.isValid())
            approvalAnswer = answer.toString();
        auto form = open();
        keySlip(*form);
        saveButton(*form)->click();
        // The prompt is asked exactly once and offered the visit's current number.
        QCOMPARE(approvalsAsked, QStringList{QStringLiteral("OLD-1")});
        QCOMPARE(count(QStringLiteral("radiology.tbRadioOutCharge")), posted ? 1 : 0);
        const QString stored =
            c().scalar(
                   QStringLiteral("SELECT HMOApprovalNum FROM patient_data.tbOutPatient WHERE IDNum = 'V1'"))
                .toString();
        if (posted) {
            QCOMPARE(stored, answer.toString());
        } else {
            QCOMPARE(messages.texts(), QStringList{QStringLiteral(
                                           "Please enter Approval Number and click ok for verification.")});
            // A refused prompt leaves the visit's stored number unchanged.
            QCOMPARE(stored, QStringLiteral("OLD-1"));
        }
    }

    // An error while the approval number is asked for is the common error report of the request save,
    // and nothing is posted.
    void approvalNumberError() {
        context->settings.isAllowPromptApprovalNumEntry = true;
        approvalAnswer = QStringLiteral("HMO-9");
        auto form = open();
        keySlip(*form);
        // The column is renamed after the form has loaded, so only the approval number update at
        // save time fails.
        c().execute(
            QStringLiteral("ALTER TABLE patient_data.tbOutPatient RENAME COLUMN HMOApprovalNum TO Gone"));
        saveButton(*form)->click();
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.last().caption, QStringLiteral("Application Error"));
        QVERIFY(messages.last().text.contains(
            QStringLiteral("in prjOPDRegistration.frmFinal.EnterApprovalNumber ")));
        QCOMPARE(count(QStringLiteral("radiology.tbRadioOutCharge")), 0);
        QVERIFY(form->isVisible());
    }

    void stockThatRanOutKeepsTheLines() {
        auto form = open();
        // Five are keyed while 50 are on hand. Dropping the stock to 3 before saving makes the
        // quantity too large only at save time.
        keySlip(*form, QStringLiteral("5"));
        c().execute(QStringLiteral("UPDATE inventory.tbinvent SET OnHand = 3")); // another desk took most
        saveButton(*form)->click();
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.last().text.contains(QStringLiteral("not enough stock")));
        QCOMPARE(count(QStringLiteral("radiology.tbRadioOutCharge")), 0);
        QCOMPARE(count(QStringLiteral("inventory.tbInvStockCard")), 0);
        // The slip counter stays at 0 after the refused save.
        QCOMPARE(c().scalar(QStringLiteral("SELECT ChargeSlip FROM patient_data.tbOPDChargeSlip")).toInt(),
                 0);
        QCOMPARE(form->chargeLines().size(), 3);
        QVERIFY(form->isVisible());
        // The button stays enabled, so the clerk can change the quantity and save again.
        QVERIFY(saveButton(*form)->isEnabled()); // mend the quantity and save again
    }

    // The X-ray posted today is keyed again with the medicine: the clerk is asked about the X-ray alone,
    // No (the default) posts nothing and keeps the lines, Yes posts the slip.
    void examinationChargedTodayAsksFirst() {
        // The first slip posts the X-ray today, so keying it again triggers the charged-today
        // question.
        auto first = open();
        keySlip(*first);
        saveButton(*first)->click();
        QCOMPARE(count(QStringLiteral("radiology.tbRadioOutCharge")), 1);

        auto form = open();
        keySlip(*form);
        messages.answer(ScriptedMessages::Answer::No);
        saveButton(*form)->click();
        // The question names only CHEST PA: the medicine raises no question of its own.
        const QString question = ChargedToday::question(QStringLiteral("CHEST PA"));
        QCOMPARE(messages.texts(), QStringList{question});
        QCOMPARE(messages.last().defaultAnswer, ScriptedMessages::Answer::No);
        QCOMPARE(count(QStringLiteral("radiology.tbRadioOutCharge")), 1);
        // The stock card count is unchanged, so No also stops the medicine from posting.
        QCOMPARE(count(QStringLiteral("inventory.tbInvStockCard")), 1);
        QVERIFY(form->isVisible());
        QCOMPARE(form->chargeLines().size(), 3);

        messages.answer(ScriptedMessages::Answer::Yes);
        saveButton(*form)->click();
        // The second save asks the same question again before posting.
        QCOMPARE(messages.texts(), (QStringList{question, question}));
        QCOMPARE(count(QStringLiteral("radiology.tbRadioOutCharge")), 2);
        QVERIFY(!form->isVisible());
        QVERIFY(messages.unexpected.isEmpty());
    }

    void slipNumberDialog() {
        // The label shows the slip number without the spaces around it.
        frmChargeSlipNo dialog(QStringLiteral(" C15V "));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Charge Slip"));
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblChargeSlip"));
        QCOMPARE(label->text(), QStringLiteral("C15V"));
        QCOMPARE(label->font().pointSize(), 60);
        dialog.show();
        dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
    }
};

QTEST_MAIN(TestFrmChargeSave)
#include "tst_frmchargesave.moc"
