// The pharmacy and central-supply request windows keyed as the nurse keys them, without the mouse: a
// whole request saved, a save that fails keeping the window and its lines, deleting a line, cancelling,
// and the central supply skipping the dosage.
#include "FakeCurrentUser.h"
#include "RefusedWrites.h"
#include "ScriptedMessages.h"
#include "SupplyFixture.h"
#include "app/AppContext.h"
#include "app/SettingsStore.h"
#include "app/ui/GridEntry.h"
#include "clinical/ui/SupplyRequestWindows.h"
#include "clinical/ui/frmSupplyRequest.h"
#include "components/codesearch/clsCodeSearch.h"
#include "db/DbError.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace opd::clinical;
using opd::app::Messages;
using opd::db::Connection;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

// Registers SupplyDesk as a metatype so it can be a QTest data column and be read back with
// QFETCH; the addColumn<SupplyDesk> calls below need this.
Q_DECLARE_METATYPE(opd::clinical::SupplyDesk)

class TestFrmSupplyRequest : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Site settings handed to each window by reference. init resets them and turns on
    // AllowZeroOnHand before every test, so one test's settings never reach the next.
    opd::app::SiteSettings settings;
    // Receives the windows' messages. Tests read them back through shown, last() and texts(), and
    // script the reply to the next question with answer().
    ScriptedMessages messages;
    // The texts handed to the drug-list picker, in order. This lets a test see what was looked up
    // and in what case: "amox" is typed, and the list is asked for "AMOX".
    QStringList listAsked;

    Connection& c() { return db->connection(); }

    // When set, the drug-list picker throws a DbError instead of answering, which drives the
    // failed-lookup path. init clears it.
    bool listFails = false;

    // Builds the window for one desk over scripted pickers and loads it for the shared supply
    // visit. It then waits for the window to become active, because key clicks only reach an
    // active window.
    std::unique_ptr<frmSupplyRequest> open(SupplyDesk desk) {
        SupplyPickers pickers;
        // Answers only AMOX, with item 100001, and gives an empty code for any other text. The
        // second argument is ignored, and every text asked for is recorded in listAsked.
        pickers.drugList = [this](const QString& text, const QString&) {
            if (listFails)
                throw opd::db::DbError(QStringLiteral("the list could not be read"));
            listAsked << text;
            return text == QLatin1String("AMOX") ? QStringLiteral("100001") : QString();
        };
        // Dosage lookups go to the fixture's dosageOf over the test database. This is what gives
        // BID its proposed quantity of 2 and OD its own.
        pickers.dosage = [this](const QString& text) { return opd::test::dosageOf(c(), text); };
        auto form = std::make_unique<frmSupplyRequest>(c(), settings, messages, desk, pickers);
        form->Form_Load(opd::test::supplyVisit(), QStringLiteral("CRUZ ,ANA"), QStringLiteral("N100"),
                        QStringLiteral("OPD"));
        form->show();
        form->activateWindow();
        // Failing to activate only warns, so a test goes on and fails at its first comparison
        // instead of stopping here.
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("the window did not become active");
        return form;
    }
    // The single entry box the grid is edited through, found by object name.
    static QLineEdit* box(frmSupplyRequest& form) {
        return form.findChild<QLineEdit*>(QStringLiteral("txtEntry"));
    }
    // Text of the hint line, which changes with the column being keyed.
    static QString hint(frmSupplyRequest& form) {
        return form.findChild<QLabel*>(QStringLiteral("lblMessage"))->text();
    }
    // Types into the entry box and presses Enter.
    static void type(frmSupplyRequest& form, const QString& text) {
        QLineEdit* b = box(form);
        // Selecting all first makes the typed text replace what the box holds, for example the
        // proposed quantity, instead of being appended to it.
        b->selectAll();
        QTest::keyClicks(b, text);
        QTest::keyClick(b, Qt::Key_Return);
    }
    // Counts every request row written, whichever desk wrote it.
    int logBookRows() {
        return c().scalar(QStringLiteral("SELECT COUNT(*) FROM station.tbNurseCommunicationFile")).toInt();
    }

  private Q_SLOTS:
    // Each test gets a fresh database filled with the supply hospital fixture, so row counts and
    // request numbers start from nothing.
    void init() {
        db = std::make_unique<TestDatabase>();
        opd::test::fillSupplyHospital(c());
        settings = opd::app::SiteSettings();
        settings.AllowZeroOnHand = true;
        // A fresh recorder, so messages and scripted answers from the previous test don't carry
        // over.
        messages = ScriptedMessages();
        listAsked.clear();
        listFails = false;
    }
    void cleanup() { db.reset(); }

    void keysAWholePharmacyRequest() {
        auto form = open(SupplyDesk::Pharmacy);
        QCOMPARE(form->objectName(), QStringLiteral("frmPHEntry"));
        QCOMPARE(form->windowTitle(), QStringLiteral("Pharmacy Request Entry"));
        QVERIFY(hint(*form).startsWith(QStringLiteral("Type Item Code or first 4 letters")));
        auto& grid = form->grid();

        // A name rather than a code goes to the list picker, and the entry is upper-cased before
        // the lookup, as listAsked shows.
        type(*form, QStringLiteral("amox")); // a name: picked from the list
        QCOMPARE(listAsked, QStringList{QStringLiteral("AMOX")});
        QCOMPARE(grid.currentColumn(), int(SupplyDosageColumn));
        QVERIFY(hint(*form).startsWith(QStringLiteral("Type Dosage Code")));
        type(*form, QStringLiteral("bid"));
        QCOMPARE(grid.currentColumn(), int(SupplyQuantityColumn));
        // The proposed quantity sits in the box. The next type() selects it all, so "6" replaces
        // it rather than making "26".
        QCOMPARE(box(*form)->text(), QStringLiteral("2")); // twice a day
        type(*form, QStringLiteral("6"));
        QCOMPARE(grid.currentColumn(), int(SupplyRemarksColumn));
        type(*form, QStringLiteral("after meal, for fever above 38.5"));
        QCOMPARE(grid.currentLine(), 1);
        QCOMPARE(grid.currentColumn(), int(SupplyCodeColumn));

        // A code longer than the column: the hint line says so instead of dropping keys silently.
        QLineEdit* entry = box(*form);
        entry->selectAll();
        // Twelve characters are sent, but the box keeps only the first ten. The hint then reports
        // the limit with maxTyped.
        QTest::keyClicks(entry, QStringLiteral("100005123456"));
        QCOMPARE(entry->text(), QStringLiteral("1000051234"));
        QCOMPARE(hint(*form), opd::app::GridEntry::fullBoxHint.arg(SupplyRequest::maxTyped));
        // Replaces the cut-off text with a real code, because type() selects all first.
        type(*form, QStringLiteral("100005"));
        type(*form, QStringLiteral("OD"));
        // Refusing 5 shows exactly one Notification. It also clears the dosage and puts the cursor
        // back on the dosage column, so the dosage and then the quantity are keyed again.
        type(*form, QStringLiteral("5")); // 2 in stock: refused, back on the dosage
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.last().caption, QStringLiteral("Notification"));
        QCOMPARE(grid.currentLine(), 1);
        QCOMPARE(grid.lines().cell(1, SupplyDosageColumn), QString());
        QCOMPARE(grid.currentColumn(), int(SupplyDosageColumn));
        QLineEdit* b = box(*form);
        type(*form, QStringLiteral("OD"));
        type(*form, QStringLiteral("2"));
        type(*form, QString());
        QCOMPARE(grid.currentLine(), 2);

        // Alt+S saves. QTRY waits, because the window closes only after the events are processed.
        QTest::keyClick(b, Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(form->result(), int(QDialog::Accepted));
        // One request number for each keyed line. The empty third line is not saved.
        QCOMPARE(form->saved().requestNums.size(), 2);
        const auto rows = c().query(QStringLiteral("SELECT ItemID, Dosage, Quantity, Amount, Remarks, "
                                                   "RevenueID FROM station.tbNurseCommunicationFile "
                                                   "ORDER BY RequestNum"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.row(0).text(QStringLiteral("ItemID")), QStringLiteral("100001"));
        QCOMPARE(rows.row(0).text(QStringLiteral("Dosage")), QStringLiteral("BID"));
        QCOMPARE(rows.row(0).number(QStringLiteral("Quantity")), 6.0);
        // The amount was never keyed. The window fills it in from the item and the quantity.
        QCOMPARE(rows.row(0).number(QStringLiteral("Amount")), 60.0);
        QCOMPARE(rows.row(0).text(QStringLiteral("Remarks")), QStringLiteral("AFTER MEAL, FOR FEVER ABOVE 38.5"));
        QCOMPARE(rows.row(1).text(QStringLiteral("ItemID")), QStringLiteral("100005"));
        QCOMPARE(rows.row(1).number(QStringLiteral("Amount")), 16.0);
        // PH marks a pharmacy request. Central supply writes CS.
        QCOMPARE(rows.row(1).text(QStringLiteral("RevenueID")), QStringLiteral("PH"));
    }

    void failedSaveKeepsTheWindowAndItsLines() {
        auto form = open(SupplyDesk::Pharmacy);
        type(*form, QStringLiteral("100001"));
        type(*form, QStringLiteral("OD"));
        type(*form, QStringLiteral("3"));
        // Refuses writes to the request table for every row (condition "1 = 1"), so the save below
        // must fail.
        opd::test::refuseWrites(c(), QStringLiteral("station"), QStringLiteral("tbNurseCommunicationFile"),
                                QStringLiteral("1 = 1"));
        QTest::keyClick(box(*form), Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(messages.shown.size(), 1);
        // The fixed caption is followed by two spaces and then the error's own text. The
        // failed-lookup rows below show the same shape.
        QVERIFY(messages.last().text.startsWith(QStringLiteral("Error While Saving Pharmacy Requests  ")));
        QVERIFY(form->isVisible());
        QCOMPARE(form->grid().lines().cell(0, SupplyCodeColumn), QStringLiteral("100001"));
        QCOMPARE(form->grid().lines().cell(0, SupplyQuantityColumn), QStringLiteral("3"));
        // Nothing is written at all, so a failure leaves no half-saved request.
        QCOMPARE(logBookRows(), 0);
    }

    void deleteAndCancel() {
        auto form = open(SupplyDesk::Pharmacy);
        QLineEdit* b = box(*form);
        // With nothing keyed, Alt+D is refused outright, without asking anything.
        QTest::keyClick(b, Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE(messages.texts(),
                     QStringList{QStringLiteral("Row cannot be deleted because there are no entries yet.")});
        type(*form, QStringLiteral("100001"));
        messages.answer(Messages::Answer::Yes);
        QTest::keyClick(b, Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE(messages.shown.size(), 2);
        QCOMPARE(messages.last().text, QStringLiteral("Are you sure to delete the request?"));
        QCOMPARE(form->grid().lines().cell(0, SupplyCodeColumn), QString());

        type(*form, QStringLiteral("100001"));
        // Cancel answers the close question, so reject() below leaves the window open.
        messages.answer(Messages::Answer::Cancel);
        // Calling reject() directly takes the same path that Escape would.
        form->reject(); // Escape
        QCOMPARE(messages.last().text, QStringLiteral("Are you sure to close this form?"));
        QCOMPARE(messages.last().buttons, Messages::Buttons::OkCancel);
        QVERIFY(form->isVisible());
        // With Ok scripted, Alt+C closes the window as rejected, and nothing reaches the log book.
        messages.answer(Messages::Answer::Ok);
        QTest::keyClick(b, Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(form->result(), int(QDialog::Rejected));
        QCOMPARE(logBookRows(), 0);
        QVERIFY(messages.unexpected.isEmpty());
    }

    // A list that cannot be read is told; the window stays with the lines keyed so far.
    void failedLookupKeepsTheWindow_data() {
        // Each row gives the desk, the first code keyed on it and the full message expected when
        // the list fails.
        QTest::addColumn<SupplyDesk>("desk");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("pharmacy") << SupplyDesk::Pharmacy << "100001"
                                  << "Error While Selecting Medicine  the list could not be read";
        QTest::newRow("central supply") << SupplyDesk::CentralSupply << "500001"
                                        << "Error While Selecting Supply  the list could not be read";
    }
    void failedLookupKeepsTheWindow() {
        QFETCH(SupplyDesk, desk);
        QFETCH(QString, code);
        auto form = open(desk);
        type(*form, code);
        // Pharmacy asks for a dosage before the quantity, but central supply goes straight to the
        // quantity. So this is a dosage on one desk and a quantity on the other.
        type(*form, desk == SupplyDesk::Pharmacy ? QStringLiteral("OD") : QStringLiteral("1"));
        if (desk == SupplyDesk::Pharmacy)
            type(*form, QStringLiteral("1"));
        type(*form, QString());
        listFails = true;
        // GAUZE is not a code, so it goes to the list, which now throws. Central supply uses the
        // same picker, and its message names Supply instead.
        type(*form, QStringLiteral("GAUZE"));
        QFETCH(QString, message);
        QCOMPARE(messages.texts(), QStringList{message});
        QVERIFY(form->isVisible());
        QCOMPARE(form->grid().currentLine(), 1);
        QCOMPARE(form->grid().lines().cell(0, SupplyCodeColumn), code);
        QCOMPARE(form->grid().lines().cell(1, SupplyCodeColumn), QString());
    }

    void centralSupplySkipsTheDosage() {
        auto form = open(SupplyDesk::CentralSupply);
        QCOMPARE(form->objectName(), QStringLiteral("frmCSREntry"));
        type(*form, QStringLiteral("500001"));
        // With no dosage column on this desk, the code moves the cursor straight to the quantity.
        QCOMPARE(form->grid().currentColumn(), int(SupplyQuantityColumn));
        type(*form, QStringLiteral("4"));
        type(*form, QString());
        QCOMPARE(form->grid().currentLine(), 1);
        // The amount is filled in and shown with two decimals.
        QCOMPARE(form->grid().lines().cell(0, SupplyAmountColumn), QStringLiteral("14.00"));
        QTest::keyClick(box(*form), Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(!form->isVisible());
        QCOMPARE(
            c().scalar(QStringLiteral("SELECT RevenueID FROM station.tbNurseCommunicationFile")).toString(),
            QStringLiteral("CS"));
    }

    // What the nurse's window opens on F6 and F7: the window of the desk for the visit, over the
    // program's own dosage list and the nurse who is logged in.
    // Enter on an empty dosage box offers the whole dosage list of the code search; the dosage picked
    // brings its quantity.
    void emptyDosageOffersTheList() {
        // The window is opened as the nurse's screen opens it: through an AppContext with an
        // in-memory settings store, a fake logged-in nurse N7 and a code search registered as a
        // module.
        opd::app::MemorySettingsStore store;
        opd::app::AppContext context(messages, store);
        auto user = std::make_unique<opd::test::FakeCurrentUser>(db->url(), QStringLiteral("N7"));
        user->showmain();
        context.currentUser = std::move(user);
        context.settings = settings;
        QList<opd::components::CodeSearchRequest> offered;
        QStringList shown;
        // The chooser records each request and lists up to 50 matching codes. It picks QID if it
        // is among them, and otherwise returns nothing as if the list were cancelled.
        auto search = std::make_shared<opd::components::clsCodeSearch>(
            opd::components::clsCodeSearch::programIdentifier,
            [&](const opd::components::CodeListing& codes, const opd::components::CodeSearchRequest& r)
                -> std::optional<opd::components::CodeRecord> {
                offered << r;
                const auto rows = codes.list(r.kind, r.text, r.sectionId, 50);
                for (const auto& row : rows)
                    shown << row.ResultCode;
                for (const auto& row : rows)
                    if (row.ResultCode == QLatin1String("QID"))
                        return row;
                return std::nullopt;
            });
        // The search is connected and registered before openSupplyRequest, because the window
        // finds it through context.modules.
        search->InitConnection(context.connection());
        context.modules.insert(QStringLiteral("CodeSearch"), search);

        QString dosage, quantity;
        // openSupplyRequest runs the window modally and returns only when it closes. The keys are
        // therefore sent from a zero-delay timer that fires inside the modal loop and finds the
        // form as the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<frmSupplyRequest*>(QApplication::activeModalWidget());
            if (!form)
                return;
            type(*form, QStringLiteral("100001"));
            type(*form, QString()); // nothing typed: the list
            dosage = form->grid().lines().cell(0, SupplyDosageColumn);
            quantity = form->grid().lines().cell(0, SupplyQuantityColumn);
            form->reject();
        });
        // Scripted before opening, because reject() inside the timer asks whether to close.
        messages.answer(Messages::Answer::Ok); // "Are you sure to close this form?"
        openSupplyRequest(nullptr, context, opd::test::orderVisit(), SupplyDesk::Pharmacy);
        QCOMPARE(offered.size(), 1);
        QCOMPARE(offered.first().kind, 16);
        QCOMPARE(offered.first().text, QString());
        // An empty text lists all three dosages of the fixture, and QID is picked from among them.
        QCOMPARE(shown.size(), 3); // every dosage
        QCOMPARE(dosage, QStringLiteral("QID"));
        // The quantity comes from the picked dosage, just as BID brings 2.
        QCOMPARE(quantity, QStringLiteral("4"));
    }

    void openedForTheNursesVisit_data() {
        QTest::addColumn<SupplyDesk>("desk");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::newRow("F6") << SupplyDesk::Pharmacy << "frmPHEntry"
                            << "100001";
        QTest::newRow("F7") << SupplyDesk::CentralSupply << "frmCSREntry"
                            << "500001";
    }
    // A default code search is used here. A full dosage code is taken without showing the list, so
    // no message appears and the search needs no chooser.
    void openedForTheNursesVisit() {
        QFETCH(SupplyDesk, desk);
        QFETCH(QString, code);
        opd::app::MemorySettingsStore store;
        opd::app::AppContext context(messages, store);
        auto user = std::make_unique<opd::test::FakeCurrentUser>(db->url(), QStringLiteral("N7"));
        user->showmain();
        context.currentUser = std::move(user);
        context.settings = settings;
        auto search = std::make_shared<opd::components::clsCodeSearch>();
        search->InitConnection(context.connection());
        context.modules.insert(QStringLiteral("CodeSearch"), search);

        QString opened;
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<frmSupplyRequest*>(QApplication::activeModalWidget());
            if (!form)
                return;
            opened = form->objectName();
            type(*form, code);
            // Only the pharmacy window has a dosage step.
            if (form->request().isPharmacy())
                type(*form, QStringLiteral("BID")); // a dosage code: taken from the list without showing it
            type(*form, QStringLiteral("3"));
            // A successful save closes the window, which lets openSupplyRequest return.
            form->cmdSave_Click();
        });
        openSupplyRequest(nullptr, context, opd::test::orderVisit(), desk);
        QTEST(opened, "name");
        // The rows are read through the context's own connection, the one the window wrote with.
        const auto rows = context.connection()->query(
            QStringLiteral("SELECT ItemID, COALESCE(Dosage, '') AS Dosage, Quantity, UserID, IDNum, DoctorID "
                           "FROM station.tbNurseCommunicationFile"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().text(QStringLiteral("ItemID")), code);
        QCOMPARE(rows.first().text(QStringLiteral("Dosage")),
                 desk == SupplyDesk::Pharmacy ? QStringLiteral("BID") : QString());
        QCOMPARE(rows.first().number(QStringLiteral("Quantity")), 3.0);
        // UserID comes from the logged-in nurse, and IDNum and DoctorID from the order visit. None
        // of them was keyed in the window.
        QCOMPARE(rows.first().text(QStringLiteral("UserID")), QStringLiteral("N7"));
        QCOMPARE(rows.first().text(QStringLiteral("IDNum")), opd::test::orderVisitId);
        QCOMPARE(rows.first().text(QStringLiteral("DoctorID")), QStringLiteral("D01"));
        QVERIFY(messages.shown.isEmpty());
    }
};

// Builds a QApplication main for the widget tests, and the moc output supplies the slots.
QTEST_MAIN(TestFrmSupplyRequest)
#include "tst_frmsupplyrequest.moc"
