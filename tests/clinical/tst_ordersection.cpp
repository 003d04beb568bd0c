// The order section driven by keys and clicks: ticking examinations, removing a line, saving with the
// requesting doctor after the nurse confirmed who she is, and a failed save that keeps the lines.
#include "AccessKeys.h"
#include "FakeCurrentUser.h"
#include "OrderFixture.h"
#include "ScriptedMessages.h"
#include "clinical/ui/OrderSection.h"
#include "clinical/ui/frmRemarks.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace opd::clinical;
using opd::app::Messages;
using opd::test::FakeCurrentUser;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

// Drives a real, shown OrderSection by mouse and keyboard. Its services are replaced with lambdas
// that record what was asked, so doctor search, remarks, request entries and printing need no
// dialogs.
class TestOrderSection : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // The section gets this object's address, so a flag set inside a test after init(), as in
    // approvalNumberAskedWhenTheSiteSaysSo, still takes effect at save.
    opd::app::SiteSettings settings;
    ScriptedMessages messages;
    // Logged in as N100. validateCalls counts identity confirmations, and validate can be replaced
    // to return another employee's code or an empty string.
    std::unique_ptr<FakeCurrentUser> user;
    // Visit ids the section handed to printRequestList after a successful save.
    QStringList printed;
    // One "DEPT code" entry each time the section asked for remarks.
    QStringList remarksAsked;
    QStringList entriesOpened; // the request entries opened: department|caption
    QString doctorService; // the service the doctor list was asked to put first
    // Destroyed first in cleanup(), before the user and database it was given.
    std::unique_ptr<OrderSection> section;

    opd::db::Connection& c() { return db->connection(); }
    // qFatal aborts the whole run when a control name no longer exists, instead of failing later
    // on a null pointer.
    template <typename T> T* find(const char* name) {
        T* w = section->findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    // The code is the last four characters trimmed, so a short code such as "12" still matches. An
    // unknown code aborts the run through qFatal.
    QListWidgetItem* itemOf(QListWidget* list, const QString& code) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().right(4).trimmed() == code)
                return list->item(i);
        qFatal("no item %s", qPrintable(code));
    }
    // Scrolls first, because the rectangle of an item out of view lies outside the viewport and
    // the click would miss it.
    void click(QListWidget* list, const QString& code) {
        QListWidgetItem* item = itemOf(list, code);
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }
    // Missing cells read as empty strings, so a grid left with one blank row gives {""}.
    QStringList gridColumn(int column) {
        auto* grid = find<QTableWidget>("mshflexOrders");
        QStringList cells;
        for (int r = 0; r < grid->rowCount(); ++r)
            cells << (grid->item(r, column) ? grid->item(r, column)->text() : QString());
        return cells;
    }
    // Counts request rows for every visit, not just this one.
    int logBookRows() {
        return c().scalar(QStringLiteral("SELECT COUNT(*) FROM station.tbNurseCommunicationFile")).toInt();
    }
    // Save, then the doctor's code and Enter, then OK.
    void saveWithDoctor(const QString& doctor) {
        // Save opens the requesting-doctor panel when the lines pass the checks before it.
        QTest::mouseClick(find<QPushButton>("cmdSave"), Qt::LeftButton);
        auto* id = find<QLineEdit>("txtDoctorID");
        QVERIFY(find<QFrame>("pctRequestingDoctor")->isVisible());
        // Focus must land in the doctor code field, so the typed keys go there.
        QCOMPARE(QApplication::focusWidget(), id);
        QCOMPARE(opd::test::duplicateAccessKeys(section.get()), QStringList()); // "&Delete" stays in sight
        QTest::keyClicks(id, doctor);
        // Return starts the doctor search with the typed code.
        QTest::keyClick(id, Qt::Key_Return);
    }

  private Q_SLOTS:
    // Each test gets a fresh database, a logged-in user and a newly shown section on the default
    // visit with service IM.
    void init() {
        db = std::make_unique<TestDatabase>();
        opd::test::fillOrderHospital(c());
        settings = {};
        messages = {};
        printed.clear();
        remarksAsked.clear();
        entriesOpened.clear();
        user = std::make_unique<FakeCurrentUser>(db->url(), QStringLiteral("N100"));
        user->showmain();
        OrderSectionServices s;
        s.connection = &c();
        s.settings = &settings;
        s.messages = &messages;
        s.user = user.get();
        // No department is ever cleared in these tests.
        s.cleared = [](const QString&, const QString&) { return false; };
        s.openRequestEntry = [this](OrderDesk&, const QString& dept, const QString& caption) {
            entriesOpened << dept + QLatin1Char('|') + caption;
        };
        s.searchDoctor = [this](const QString& typed, const QString& serviceId) -> std::optional<PickedDoctor> {
            doctorService = serviceId;
            // Only D01 is known. Any other code, such as "0", finds no doctor.
            if (typed == QLatin1String("D01"))
                return PickedDoctor{QStringLiteral("D01"), QStringLiteral("JOSE"), QStringLiteral("SANTOS")};
            return std::nullopt;
        };
        s.askRemarks = [this](const QString&, const QString& examId, const QString& deptId) {
            remarksAsked << deptId + QLatin1Char(' ') + examId;
            OrderRemarks r;
            r.remarks = QStringLiteral("NOTED");
            return r;
        };
        // Appends "9" to the current approval number, so "AP-1" becomes "AP-19".
        s.askApprovalNumber = [](const QString& current) {
            return std::optional<QString>(current + QStringLiteral("9"));
        };
        s.printRequestList = [this](const QString& idNum) { printed << idNum; };
        section = std::make_unique<OrderSection>(s);
        // Large enough that the lists and grid are on screen for the clicks.
        section->resize(1300, 700);
        section->show();
        // Clicks sent before the window is exposed would not reach the viewport.
        QVERIFY(QTest::qWaitForWindowExposed(section.get()));
        OrderVisit visit = opd::test::orderVisit();
        visit.serviceId = QStringLiteral("IM");
        section->setVisit(visit);
    }
    // Torn down in reverse order of dependence: the section, then the user, then the database.
    void cleanup() {
        section.reset();
        user.reset();
        db.reset();
    }

    void orderByClicksAndKeysThenSave() {
        auto* lab = find<QListWidget>("lstListLaboratory");
        auto* xray = find<QListWidget>("lstListXray");
        click(lab, QStringLiteral("0012"));
        QCOMPARE(itemOf(lab, QStringLiteral("0012"))->checkState(), Qt::Checked);
        // By keys: the X-ray list, its first item, Space.
        xray->setFocus();
        xray->setCurrentItem(itemOf(xray, QStringLiteral("0012")));
        QTest::keyClick(xray, Qt::Key_Space);
        QCOMPARE(itemOf(xray, QStringLiteral("0012"))->checkState(), Qt::Checked);
        QCOMPARE(gridColumn(DeptColumn), (QStringList{QStringLiteral("LB"), QStringLiteral("XR")}));
        // At this visit's rate, LB 0012 costs 150.00 and XR 0012 costs 300.00.
        QCOMPARE(gridColumn(AmountColumn), (QStringList{QStringLiteral("150.00"), QStringLiteral("300.00")}));
        QCOMPARE(gridColumn(RemarksColumn), (QStringList{QStringLiteral("NOTED"), QStringLiteral("NOTED")}));
        QCOMPARE(remarksAsked, (QStringList{QStringLiteral("LB 0012"), QStringLiteral("XR 0012")}));

        QSignalSpy saved(section.get(), &OrderSection::requestsSaved);
        saveWithDoctor(QStringLiteral("D01"));
        // The doctor's name is built as "DR. " + first name + " " + last name.
        QCOMPARE(find<QLineEdit>("txtDoctor")->text(), QStringLiteral("DR. JOSE SANTOS"));
        // The visit's service IM is passed on to the doctor search.
        QCOMPARE(doctorService, QStringLiteral("IM")); // the visit's service's doctors are listed first
        QTest::mouseClick(find<QPushButton>("cmdOK"), Qt::LeftButton);
        // OK asks the user to confirm who she is exactly once.
        QCOMPARE(user->validateCalls, 1);
        QCOMPARE(saved.count(), 1);
        // Sorting by RequestNum puts the LB line in row 0 and the XR line in row 1.
        const auto rows = c().query(QStringLiteral("SELECT RevenueID, ItemID, DoctorID, DoctorName, UserID, "
                                                   "Remarks FROM station.tbNurseCommunicationFile "
                                                   "ORDER BY RequestNum"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.row(1).text(QStringLiteral("RevenueID")), QStringLiteral("XR"));
        QCOMPARE(rows.row(0).text(QStringLiteral("DoctorID")), QStringLiteral("D01"));
        QCOMPARE(rows.row(0).text(QStringLiteral("DoctorName")), QStringLiteral("DR. JOSE SANTOS"));
        QCOMPARE(rows.row(0).text(QStringLiteral("UserID")), QStringLiteral("N100"));
        QCOMPARE(rows.row(0).text(QStringLiteral("Remarks")), QStringLiteral("NOTED"));
        // The section starts again: one blank row, nothing ticked, the doctor panel gone; the list printed.
        QCOMPARE(gridColumn(DeptColumn), QStringList{QString()});
        QCOMPARE(itemOf(lab, QStringLiteral("0012"))->checkState(), Qt::Unchecked);
        QVERIFY(!find<QFrame>("pctRequestingDoctor")->isVisible());
        QCOMPARE(printed, QStringList{opd::test::orderVisitId});
        QVERIFY(messages.shown.isEmpty());

        // Ticking the same examination again: it is pending now.
        click(lab, QStringLiteral("0012"));
        QCOMPARE(itemOf(lab, QStringLiteral("0012"))->checkState(), Qt::Unchecked);
        QVERIFY(messages.last().text.startsWith(QStringLiteral("The same exam had been requested at...")));
    }

    // The window reads its visit again (F5): what was ordered and not saved stays; another visit starts
    // afresh.
    void sameVisitReadAgainKeepsTheOrders() {
        auto* lab = find<QListWidget>("lstListLaboratory");
        click(lab, QStringLiteral("0012"));
        section->setVisit(opd::test::orderVisit());
        QCOMPARE(gridColumn(CodeColumn), QStringList{QStringLiteral("0012")});
        QCOMPARE(itemOf(lab, QStringLiteral("0012"))->checkState(), Qt::Checked);
        OrderVisit other = opd::test::orderVisit();
        other.idNum = QStringLiteral("OTHER1");
        section->setVisit(other);
        QCOMPARE(gridColumn(CodeColumn), QStringList{QString()});
        QCOMPARE(itemOf(lab, QStringLiteral("0012"))->checkState(), Qt::Unchecked);
    }

    void removingALineUnticksItsItem() {
        auto* lab = find<QListWidget>("lstListLaboratory");
        click(lab, QStringLiteral("0012"));
        click(lab, QStringLiteral("0040"));
        auto* grid = find<QTableWidget>("mshflexOrders");
        const QRect cell = grid->visualItemRect(grid->item(0, DescriptionColumn));
        // A double-click as the window system sends it: a click, then the second press.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        // Together with the click above, this produces the press, release, double-click press and
        // release that a real double-click delivers. It removes row 0, LB 0012, leaving 0040 as
        // the only line.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(gridColumn(CodeColumn), QStringList{QStringLiteral("0040")});
        QCOMPARE(itemOf(lab, QStringLiteral("0012"))->checkState(), Qt::Unchecked);
        // Delete removes the current line; the grid keeps one blank row, and saving it is refused.
        grid->setFocus();
        grid->setCurrentCell(0, DescriptionColumn);
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(gridColumn(CodeColumn), QStringList{QString()});
        QCOMPARE(itemOf(lab, QStringLiteral("0040"))->checkState(), Qt::Unchecked);
        // Saving the blank row is refused with blankRequest before the doctor panel opens.
        QTest::mouseClick(find<QPushButton>("cmdSave"), Qt::LeftButton);
        QCOMPARE(messages.last().text, RequestSaving::blankRequest);
        QVERIFY(!find<QFrame>("pctRequestingDoctor")->isVisible());
    }

    // With the counter rows deleted, the save cannot number the requests. It fails with an
    // Application Error and writes nothing, while the lines, their ticks and the Save button stay
    // as they were.
    void failedSaveKeepsTheLines() {
        click(find<QListWidget>("lstListLaboratory"), QStringLiteral("0012"));
        click(find<QListWidget>("lstListUltra"), QStringLiteral("0050"));
        c().execute(QStringLiteral("DELETE FROM patient_data.tbAdmLastNumber"));
        QSignalSpy saved(section.get(), &OrderSection::requestsSaved);
        // Code "0" finds no doctor, which enables the name field so a doctor's name can be typed.
        saveWithDoctor(QStringLiteral("0"));
        auto* name = find<QLineEdit>("txtDoctor");
        QVERIFY(name->isEnabled());
        QTest::keyClicks(name, QStringLiteral("dr. o'hara"));
        // Typed text is upper-cased, and the apostrophe becomes a backtick.
        QCOMPARE(name->text(), QStringLiteral("DR. O`HARA"));
        QTest::mouseClick(find<QPushButton>("cmdOK"), Qt::LeftButton);
        QCOMPARE(saved.count(), 0);
        QCOMPARE(logBookRows(), 0);
        QCOMPARE(messages.last().caption, QStringLiteral("Application Error"));
        QVERIFY(messages.last().text.contains(QStringLiteral("counter is missing")));
        QCOMPARE(gridColumn(CodeColumn), (QStringList{QStringLiteral("0012"), QStringLiteral("0050")}));
        QCOMPARE(itemOf(find<QListWidget>("lstListUltra"), QStringLiteral("0050"))->checkState(),
                 Qt::Checked);
        QVERIFY(find<QPushButton>("cmdSave")->isEnabled());

        // The counter is back: the same lines save, with the typed doctor under code 0.
        c().execute(
            QStringLiteral("INSERT INTO patient_data.tbAdmLastNumber (CounterID, TransNum) VALUES (1, 7)"));
        QTest::mouseClick(find<QPushButton>("cmdOK"), Qt::LeftButton);
        QCOMPARE(saved.count(), 1);
        QCOMPARE(c().scalar(QStringLiteral(
                                "SELECT COUNT(*) FROM station.tbNurseCommunicationFile WHERE TransNum = 8 "
                                "AND DoctorID = '0' AND DoctorName = 'DR. O`HARA'"))
                     .toInt(),
                 2);
    }

    // Renaming the log-book table makes the pending check's query fail. The error is shown before
    // the doctor panel opens, and the line is kept.
    void failingPendingCheckRefusesTheSave() {
        click(find<QListWidget>("lstListXray"), QStringLiteral("0013"));
        c().execute(QStringLiteral(
            "ALTER TABLE station.tbNurseCommunicationFile RENAME TO tbNurseCommunicationAway"));
        QTest::mouseClick(find<QPushButton>("cmdSave"), Qt::LeftButton);
        QCOMPARE(messages.last().caption, QStringLiteral("Application Error"));
        QVERIFY(!find<QFrame>("pctRequestingDoctor")->isVisible());
        QCOMPARE(gridColumn(CodeColumn), QStringList{QStringLiteral("0013")});
    }

    // A pending row is added between entering the doctor and pressing OK.
    void sameVisitSavedAtAnotherDesk() {
        click(find<QListWidget>("lstListXray"), QStringLiteral("0013"));
        saveWithDoctor(QStringLiteral("D01"));
        // Meanwhile the other desk requested the same examination for the visit.
        opd::test::logBookRow(c(), QStringLiteral("XR"), QStringLiteral("0013"), {});
        QTest::mouseClick(find<QPushButton>("cmdOK"), Qt::LeftButton);
        // The pending check runs again at OK and names the exam by its description. The single
        // log-book row is the other desk's, so this save wrote nothing.
        QCOMPARE(messages.last().text, RequestSaving::pendingMessage(QStringLiteral("Skull apl")));
        QCOMPARE(logBookRows(), 1);
        QCOMPARE(gridColumn(CodeColumn), QStringList{QStringLiteral("0013")});
        QVERIFY(find<QPushButton>("cmdSave")->isEnabled());
    }

    // Confirming as N200, or giving up with an empty answer, saves nothing.
    void anotherEmployeeSavesNothing_data() {
        QTest::addColumn<QString>("confirmed");
        QTest::newRow("another employee") << "N200";
        QTest::newRow("gave up") << "";
    }
    void anotherEmployeeSavesNothing() {
        QFETCH(QString, confirmed);
        user->validate = [confirmed](const QString&) { return confirmed; };
        click(find<QListWidget>("lstListXray"), QStringLiteral("0013"));
        saveWithDoctor(QStringLiteral("D01"));
        QTest::mouseClick(find<QPushButton>("cmdOK"), Qt::LeftButton);
        QCOMPARE(logBookRows(), 0);
        // Whatever was confirmed, the logged-in employee code stays N100.
        QCOMPARE(user->EmployeeCode, QStringLiteral("N100"));
        QVERIFY(!find<QFrame>("pctRequestingDoctor")->isVisible());
        QCOMPARE(gridColumn(CodeColumn), QStringList{QStringLiteral("0013")});
    }

    void approvalNumberAskedWhenTheSiteSaysSo() {
        // With approval-number prompting on, the save asks for the number, starting from the
        // visit's current value.
        settings.isAllowPromptApprovalNumEntry = true;
        c().execute(
            QStringLiteral("UPDATE patient_data.tbOutPatient SET HMOApprovalNum = 'AP-1' WHERE IDNum = ?"),
            {opd::test::orderVisitId});
        click(find<QListWidget>("lstListXray"), QStringLiteral("0013"));
        saveWithDoctor(QStringLiteral("D01"));
        QTest::mouseClick(find<QPushButton>("cmdOK"), Qt::LeftButton);
        QCOMPARE(logBookRows(), 1);
        // The number returned by the prompt is written back to the visit.
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT HMOApprovalNum FROM patient_data.tbOutPatient WHERE IDNum = ?"),
                       {opd::test::orderVisitId})
                .toString(),
            QStringLiteral("AP-19"));
    }

    // With the laboratory charged at once: an examination charged to the visit earlier today (at the
    // charge entry) is charged again only when the nurse answers Yes; the save then names its slip.
    void directChargeAsksThenNamesTheSlip() {
        c().insertRow(QStringLiteral("patient_data.tbHospitalInfo"),
                      {{QStringLiteral("HospitalID"), QStringLiteral("H")},
                       {QStringLiteral("IsLBDirectCharging"), 1}});
        // A debit charge for LB 0012 dated now, under slip C0, stands for the charge made earlier
        // today.
        const QVariantMap charged{{QStringLiteral("HospNum"), opd::test::orderHospNum},
                                  {QStringLiteral("IDNum"), opd::test::orderVisitId},
                                  {QStringLiteral("ItemID"), QStringLiteral("0012")},
                                  {QStringLiteral("Amount"), 150},
                                  {QStringLiteral("Quantity"), 1},
                                  {QStringLiteral("TransDate"), c().serverNow()},
                                  {QStringLiteral("RevenueID"), QStringLiteral("LB")},
                                  {QStringLiteral("DRCR"), QStringLiteral("D")},
                                  {QStringLiteral("RefNum"), QStringLiteral("C0")}};
        c().insertRow(QStringLiteral("billing.tbBillOPDailyOut"), charged);
        auto billed = [this] {
            return c().scalar(QStringLiteral("SELECT COUNT(*) FROM billing.tbBillOPDailyOut")).toInt();
        };
        click(find<QListWidget>("lstListLaboratory"), QStringLiteral("0012"));
        click(find<QListWidget>("lstListXray"), QStringLiteral("0013"));
        // The question is built from the first grid line's description so the shown text can be
        // compared exactly.
        const QString question = opd::charges::ChargedToday::question(gridColumn(DescriptionColumn).first());
        QVERIFY(question.startsWith(QStringLiteral("Complete blood count is already charged"),
                                    Qt::CaseInsensitive));

        messages.answer(Messages::Answer::No);
        saveWithDoctor(QStringLiteral("D01"));
        QTest::mouseClick(find<QPushButton>("cmdOK"), Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList{question});
        // The question offers No as the default answer.
        QCOMPARE(messages.last().defaultAnswer, Messages::Answer::No);
        // Answering No saves nothing and charges nothing; only C0 is billed, the lines stay, and
        // the panel closes.
        QCOMPARE(logBookRows(), 0);
        QCOMPARE(billed(), 1);
        QCOMPARE(gridColumn(CodeColumn), (QStringList{QStringLiteral("0012"), QStringLiteral("0013")}));
        QVERIFY(!find<QFrame>("pctRequestingDoctor")->isVisible());

        messages.answer(Messages::Answer::Yes);
        saveWithDoctor(QStringLiteral("D01"));
        QTest::mouseClick(find<QPushButton>("cmdOK"), Qt::LeftButton);
        // Answering Yes writes both requests and adds one billing row under a new slip. The second
        // save asks the same question again before the slip message.
        QCOMPARE(logBookRows(), 2);
        QCOMPARE(billed(), 2);
        const QString slip = c().scalar(QStringLiteral("SELECT RefNum FROM billing.tbBillOPDailyOut WHERE "
                                                       "RefNum <> 'C0'"))
                                 .toString();
        QVERIFY(!slip.isEmpty());
        QCOMPARE(messages.texts(),
                 (QStringList{question, question,
                              QStringLiteral("The requests of LB were charged under ChargeSlip # ") + slip +
                                  QLatin1Char('.')}));
        QVERIFY(messages.unexpected.isEmpty());

        // A charge of another day does not count, nor one taken back by its cancellation.
        RequestSaving saving(c(), settings);
        // A save carrying only an LB 0012 line; the other columns stay empty.
        RequestSave again;
        again.idNum = opd::test::orderVisitId;
        OrderLine lab;
        lab[DeptColumn] = QStringLiteral("LB");
        lab[CodeColumn] = QStringLiteral("0012");
        again.lines = {lab};
        // Moved to yesterday, the earlier C0 charge no longer counts.
        c().execute(QStringLiteral("UPDATE billing.tbBillOPDailyOut SET TransDate = ? WHERE RefNum = 'C0'"),
                    {c().serverNow().addDays(-1)});
        QCOMPARE(saving.chargedAgainToday(again).size(), 1); // the one the save charged
        // A credit row with the same slip cancels the charge the save made, so nothing is found
        // charged today.
        QVariantMap credit = charged;
        credit[QStringLiteral("DRCR")] = QStringLiteral("C");
        credit[QStringLiteral("RefNum")] = slip;
        c().insertRow(QStringLiteral("billing.tbBillOPDailyOut"), credit);
        QVERIFY(saving.chargedAgainToday(again).isEmpty());
    }

    void otherDepartmentsWaitForTheirWindows() {
        auto* others = find<QListWidget>("lstListOthers");
        // The others list is filled with all three departments but stays disabled.
        QVERIFY(!others->isEnabled());
        QCOMPARE(others->count(), 3);
    }

    // The cytology and surgical pathology command opens the laboratory's request entry on these orders,
    // under its own caption; the laboratory's search button opens the same entry under the laboratory's.
    void pathologyOrdersThroughTheLaboratoryRequestEntry() {
        // The pathology command uses the LB request entry under its own caption, while the
        // laboratory's search button passes an empty caption.
        section->openPathologyRequest();
        QTest::mouseClick(find<QPushButton>("cmdSearchLaboratory"), Qt::LeftButton);
        QCOMPARE(entriesOpened,
                 (QStringList{QStringLiteral("LB|Cytology & Surg. Pathology Exam."), QStringLiteral("LB|")}));
    }

    // Opens the remarks dialog for XR 0013 directly. Enter without a procedure reason shows
    // procedureReasonMissing and keeps the dialog open, the specimen button is disabled, and
    // Escape does not close it.
    void remarksDialogAsksForTheProcedureReason() {
        frmRemarks dialog(c(), messages, opd::test::orderVisitId, QStringLiteral("0013"),
                          QStringLiteral("XR"));
        dialog.show();
        auto* enter = dialog.findChild<QPushButton*>(QStringLiteral("Command1"));
        QTest::mouseClick(enter, Qt::LeftButton);
        QCOMPARE(messages.last().text, frmRemarks::procedureReasonMissing);
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.findChild<QPushButton*>(QStringLiteral("cmdSpecimen"))->isEnabled());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(dialog.isVisible()); // only "Enter" leaves
        dialog.findChild<QComboBox*>(QStringLiteral("cboTransplant"))
            ->setCurrentText(QStringLiteral("Transplant"));
        dialog.findChild<QComboBox*>(QStringLiteral("cboDialysis"))
            ->setCurrentText(QStringLiteral("Post-Dialysis"));
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("txtProcedureRemarks")),
                         QStringLiteral("r/o koch's"));
        QTest::mouseClick(enter, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        // The reason is upper-cased with a backtick in place of the apostrophe.
        QCOMPARE(dialog.remarks().procedureReason, QStringLiteral("R/O KOCH`S"));
        // "Transplant" is stored as "1" and "Post-Dialysis" as "2", on the dialog's result and in
        // the visit's tbPatient2 row, read here concatenated as "12".
        QCOMPARE(dialog.remarks().transplant, QStringLiteral("1"));
        QCOMPARE(dialog.remarks().dialysis, QStringLiteral("2"));
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT TransplantID || DialysisID FROM patient_data.tbPatient2 WHERE "
                                      "IDNum = ?"),
                       {opd::test::orderVisitId})
                .toString(),
            QStringLiteral("12"));
    }
};

// Widgets are created here, so a full QApplication is needed.
QTEST_MAIN(TestOrderSection)
#include "tst_ordersection.moc"
