// "Post Charges" keyed by a clerk: a whole slip of mixed departments by keys, the refusals, F3 and
// "&Delete", the discount, and the window keeping its visit.
#include "FakeCurrentUser.h"
#include "ScriptedMessages.h"
#include "ScriptedPickers.h"
#include "TestDatabase.h"
#include "app/AppContext.h"
#include "app/EntryLines.h"
#include "app/SettingsStore.h"
#include "app/ui/GridEntry.h"
#include "charges/ui/ChargeWindow.h"
#include "charges/ui/frmCharge.h"
#include "charges/ui/frmOPDPackage.h"
#include "components/ComponentRegistry.h"
#include "db/DbError.h"
#include "db/procs/BuildFile.h"
#include "db/procs/Catalogue.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace opd::charges;
using opd::app::AppContext;
using opd::test::FakeCurrentUser;
using opd::test::ScriptedMessages;
using opd::test::ScriptedPickers;
using opd::test::TestDatabase;

// Drives the charge window through its entry box the way a clerk does: typing into txtEntry and
// pressing Return, F3 or Alt keys. It then reads back the grid, the total label and the message
// log. init builds a fresh database with departments, items, a package, pharmacy stock and visit
// V1. It also builds an AppContext with in-memory messages and settings and a fake current user.
// open builds the window with scripted pickers and a recording department search, then loads V1
// for patient 100. The context's globals count the open charge windows, and the tests check that
// count around loading and closing.
class TestFrmCharge : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Records every message shown and plays back queued answers; tests reassign it between steps,
    // so the context's reference stays valid while texts() holds only the latest messages.
    ScriptedMessages messages;
    opd::app::MemorySettingsStore store;
    std::unique_ptr<AppContext> context;
    // Answers the window's pick lists; its specimen answer is set in init.
    std::shared_ptr<ScriptedPickers> pickers;
    // The caption of every department search the window opened.
    QStringList departmentSearches;
    // What the department search returns; empty stands for the clerk cancelling.
    std::optional<QString> departmentPick;

    void exec(const QString& sql) { db->connection().execute(sql); }

    // Returns null when Form_Load refuses the visit; the form is shown so that visibility checks,
    // such as the discount box's, hold.
    std::unique_ptr<frmCharge> open() {
        ChargeDialogs dialogs;
        dialogs.pickers = pickers;
        // The second argument is ignored; the search only records its caption and returns
        // departmentPick.
        dialogs.departmentSearch = [this](const QString& caption, const QString&) {
            departmentSearches << caption;
            return departmentPick;
        };
        auto form = std::make_unique<frmCharge>(*context, db->connection(), dialogs);
        form->resize(1300, 700);
        if (!form->Form_Load(QStringLiteral("V1"), QStringLiteral("100")))
            return nullptr;
        form->show();
        return form;
    }
    QLineEdit* box(frmCharge& form) { return form.findChild<QLineEdit*>(QStringLiteral("txtEntry")); }
    // Selecting everything first makes the typed text replace the cell's proposal; an empty text
    // is keyed as Delete, so Return commits a blank cell.
    void enter(frmCharge& form, const QString& text) {
        QLineEdit* b = box(form);
        b->selectAll();
        if (!text.isEmpty())
            QTest::keyClicks(b, text);
        else
            QTest::keyClick(b, Qt::Key_Delete);
        QTest::keyClick(b, Qt::Key_Return);
    }
    // Return alone accepts what the box proposes, such as a quantity of 1.
    void accept(frmCharge& form) { QTest::keyClick(box(form), Qt::Key_Return); }
    // The shown cells run from the line number up to AmountColumn: number, department, item,
    // description, quantity, price and amount.
    QStringList shown(const frmCharge& form, int line) {
        QStringList cells;
        for (int c = 0; c <= AmountColumn; ++c)
            cells << form.grid().lines().cell(line, c);
        return cells;
    }
    QString total(const frmCharge& form) {
        // Text such as P 7,537.50: a P, a blank, then the amount with thousands commas and two
        // decimals.
        return form.findChild<QLabel*>(QStringLiteral("lblTotalCharge"))->text();
    }

  private Q_SLOTS:
    void init() {
        // Everything is rebuilt for each test, the context included, so no state such as the
        // open-window count carries over.
        db = std::make_unique<TestDatabase>();
        messages = ScriptedMessages();
        store = opd::app::MemorySettingsStore();
        context = std::make_unique<AppContext>(messages, store);
        // A fake user on the test database's address becomes the context's current user.
        auto user = std::make_unique<FakeCurrentUser>(db->url());
        user->showmain();
        context->currentUser = std::move(user);
        // With specimens shown, the laboratory line takes the pickers' SER as its specimen; the
        // discount switch is what makes chkDiscount visible.
        context->settings.IsAllowOPDShowLabSpecimen = true;
        context->settings.AllowZeroOnHand = true;
        context->settings.IsAllowOPDShowDiscount = true;
        pickers = std::make_shared<ScriptedPickers>(db->connection());
        pickers->specimen = QStringLiteral("SER");
        departmentSearches.clear();
        departmentPick.reset();
        // PH carries location PHA, which its lines take into LocationColumn, and PK is the only
        // package department.
        exec(QStringLiteral("INSERT INTO build_file.tbCoRevenueCode (RevenueID, ItemName, OPDActive, "
                            "LocationID, Ispackage) VALUES "
                            "('XR', 'X-RAY', 'Y', NULL, 0), ('LB', 'LABORATORY', 'Y', NULL, 0), ('MD', "
                            "'DOCTORS', 'Y', NULL, 0),"
                            "('PH', 'PHARMACY', 'Y', 'PHA', 0), ('PK', 'PACKAGES', 'Y', NULL, 1), ('OR', "
                            "'MINOR OR', 'Y', NULL, 0)"));
        exec(QStringLiteral("INSERT INTO build_file.tbCoXrayExam (XRayExamID, XrayExam, RateA) VALUES "
                            "('XR0001', 'CHEST PA', 1000)"));
        exec(QStringLiteral("INSERT INTO build_file.tbCoLabExam (LabExamID, LabExam, LabSectionID, RateA) "
                            "VALUES ('LB0001', 'CBC', 'H', 500)"));
        exec(QStringLiteral(
            "INSERT INTO build_file.tbCoOtherRevenue (OtherRevenueID, OtherRevenue, OtherSectionID, "
            "RateA) VALUES ('P12', 'PRENATAL COMPLETE', 'PK', 5000), ('OR01', 'SUTURING', 'OR', 800)"));
        // FixRate N makes OR01 an open-rate item whose price is typed, which openRateItem relies
        // on.
        exec(QStringLiteral("INSERT INTO billing.tbBillExamListing (RevenueID, ItemID, FixRate) VALUES "
                            "('OR', 'OR01', 'N')"));
        // Package P12 holds two pharmacy medicines: item 100, quantity 2 for 25, and item 200,
        // quantity 1 for 40.
        exec(
            QStringLiteral("INSERT INTO build_file.tbCoAdmPackage (PackageID, PackageName, RevenueID) VALUES "
                           "('P12', 'PRENATAL COMPLETE', 'PK')"));
        exec(QStringLiteral("INSERT INTO build_file.tbCoPackageItems (PackageID, RevenueID, ItemID, "
                            "Quantity, Amount, LocationID) "
                            "VALUES ('P12', 'PH', '100', 2, 25, 'PHA'), ('P12', 'PH', '200', 1, 40, 'PHA')"));
        exec(QStringLiteral(
            "INSERT INTO inventory.tbInvLocation (LocationID, Location) VALUES ('PHA', 'PHARMACY')"));
        // Only medicine 100 is in the item master, selling out at 12.50; item 200 exists only in
        // the package.
        exec(QStringLiteral(
            "INSERT INTO inventory.tbInvMaster (ItemID, ItemName, SellingPriceIn, SellingPriceOut) "
            "VALUES ('100', 'PARACETAMOL 500MG TAB', 10, 12.5)"));
        // Fifty on hand, so refusals' quantity of 51 is turned down.
        exec(QStringLiteral(
            "INSERT INTO inventory.tbinvent (ItemID, LocationID, OnHand) VALUES ('100', 'PHA', 50)"));
        // SC is the discount type the discount tests key in; its name is what txtDiscTypeDesc
        // shows.
        exec(QStringLiteral("INSERT INTO build_file.tbCoRevenueCode (RevenueID, ItemName, DRCR, LGRP) VALUES "
                            "('SC', 'SENIOR CITIZEN', 'C', 'D')"));
        // The patient has no middle name, which shapes the name shown in txtPatient.
        db->connection().insertRow(QStringLiteral("patient_data.tbMaster"),
                                   {{QStringLiteral("HospNum"), QStringLiteral("100")},
                                    {QStringLiteral("LastName"), QStringLiteral("SANTOS")},
                                    {QStringLiteral("FirstName"), QStringLiteral("ANA")},
                                    {QStringLiteral("Sex"), QStringLiteral("F")}});
        // Visit V1 is the one that open() loads.
        db->connection().insertRow(QStringLiteral("patient_data.tbOutPatient"),
                                   {{QStringLiteral("IDNum"), QStringLiteral("V1")},
                                    {QStringLiteral("HospNum"), QStringLiteral("100")},
                                    {QStringLiteral("AdmDate"), QDateTime(QDate(2026, 12, 1), QTime(9, 0))}});
    }
    // The pickers and the context are released before the database they were built on.
    void cleanup() {
        pickers.reset();
        context.reset();
        db.reset();
    }

    // A slip of a service, a laboratory examination with its specimen, a doctor's fee, a medicine and a
    // package, keyed without the mouse; then F3 takes the laboratory line away for good.
    void keysAWholeSlip() {
        auto form = open();
        QVERIFY(form);
        // Loading counts the window as open.
        QCOMPARE(context->globals.chargeWindowsOpen, 1);
        // With no middle name, the box still keeps a blank after the first name.
        QCOMPARE(form->findChild<QLineEdit*>(QStringLiteral("txtPatient"))->text(),
                 QStringLiteral("SANTOS ,ANA "));

        // Department codes are accepted in lower case.
        enter(*form, "xr");
        enter(*form, "xr0001");
        accept(*form); // quantity 1
        enter(*form, "LB");
        enter(*form, "LB0001");
        // Quantity 2; the specimen comes from the scripted picker.
        enter(*form, "2");
        enter(*form, "MD");
        // SAN finds doctor D001, whose fee is typed after a quantity of 1.
        enter(*form, "SAN");
        enter(*form, "1");
        // The doctor's fee becomes the amount itself, leaving the price cell blank.
        enter(*form, "500");
        enter(*form, "PH");
        // PARA finds medicine 100 by name; 3 at 12.50 make 37.50.
        enter(*form, "PARA");
        enter(*form, "3");
        enter(*form, "PK");
        enter(*form, "P12");
        // Quantity 1 for the package; its two medicines are kept as package items, not as grid
        // lines.
        accept(*form);

        const auto& lines = form->grid().lines();
        QCOMPARE(lines.lineCount(), 6); // five lines and the empty one to key next
        QCOMPARE(shown(*form, 0), (QStringList{"1", "XR", "XR0001", "CHEST PA", "1", "1000.00", "1000.00"}));
        QCOMPARE(shown(*form, 1), (QStringList{"2", "LB", "LB0001", "CBC", "2", "500.00", "1000.00"}));
        QCOMPARE(lines.cell(1, SpecimenColumn), QStringLiteral("SER"));
        QCOMPARE(lines.cell(1, CardOrSectionColumn), QStringLiteral("H"));
        QCOMPARE(shown(*form, 2), (QStringList{"3", "MD", "D001", "DR. JOSE SANTOS", "1", "", "500.00"}));
        QCOMPARE(shown(*form, 3),
                 (QStringList{"4", "PH", "100", "PARACETAMOL 500MG TAB", "3", "12.50", "37.50"}));
        QCOMPARE(lines.cell(3, LocationColumn), QStringLiteral("PHA"));
        QCOMPARE(shown(*form, 4),
                 (QStringList{"5", "PK", "P12", "PRENATAL COMPLETE", "1", "5000.00", "5000.00"}));
        QCOMPARE(form->packageItems().size(), 2);
        // 1000 + 1000 + 500 + 37.50 + 5000 = 7,537.50.
        QCOMPARE(total(*form), QStringLiteral("P 7,537.50"));
        // The cursor waits on the empty sixth line, at the department.
        QCOMPARE(form->grid().currentLine(), 5);
        QCOMPARE(form->grid().currentColumn(), int(RevenueColumn));

        // F3 on the laboratory line: gone for good, the rest numbered again and totalled.
        QVERIFY(form->grid().setCurrent(1, QuantityColumn));
        QTest::keyClick(box(*form), Qt::Key_F3);
        QCOMPARE(lines.lineCount(), 5);
        QCOMPARE(shown(*form, 1).mid(0, 3), (QStringList{"2", "MD", "D001"}));
        // The laboratory line's 1000.00 is taken off: 7,537.50 − 1000 = 6,537.50.
        QCOMPARE(total(*form), QStringLiteral("P 6,537.50"));

        // F3 on the package line drops its components too.
        QVERIFY(form->grid().setCurrent(3, QuantityColumn));
        QTest::keyClick(box(*form), Qt::Key_F3);
        QVERIFY(form->packageItems().isEmpty());
        // F3 asks for no confirmation.
        QVERIFY(messages.shown.isEmpty());

        // Closing the window takes it off the open count.
        form.reset();
        QCOMPARE(context->globals.chargeWindowsOpen, 0);
    }

    // Each refusal keeps the box on the cell where the key was pressed.
    void refusals() {
        auto form = open();
        // An item typed before any department is refused with its message, the box back at the department.
        QVERIFY(form->grid().setCurrent(0, ItemColumn));
        enter(*form, "100");
        QCOMPARE(messages.texts(), QStringList{"You Must input Department Code First"});
        QCOMPARE(messages.shown[0].caption, QStringLiteral("MESSAGE"));
        QCOMPARE(messages.shown[0].icon, opd::app::Messages::Icon::Exclamation);
        // The refused item leaves its cell empty and sends the box back one column.
        QCOMPARE(form->grid().currentColumn(), int(RevenueColumn));
        QCOMPARE(form->grid().lines().cell(0, ItemColumn), QString());

        messages = ScriptedMessages();
        enter(*form, "ZZ");
        QCOMPARE(messages.texts(), QStringList{"Department Code Not Exist!!!"});
        QCOMPARE(form->grid().currentColumn(), int(RevenueColumn));

        messages = ScriptedMessages();
        // departmentPick is still empty, so the search counts as cancelled.
        enter(*form, ""); // an empty department opens the department search; a cancel changes nothing
        QCOMPARE(departmentSearches.size(), 1);
        QCOMPARE(form->grid().currentColumn(), int(RevenueColumn));
        // The second search returns PH, which fills the cell and moves the box on to the item.
        departmentPick = QStringLiteral("PH");
        enter(*form, "");
        QCOMPARE(form->grid().lines().cell(0, RevenueColumn), QStringLiteral("PH"));
        QCOMPARE(form->grid().currentColumn(), int(ItemColumn));

        enter(*form, "100");
        // A zero and a lone minus are both refused as quantities.
        for (const char* bad : {"0", "-"}) {
            messages = ScriptedMessages();
            enter(*form, QString::fromLatin1(bad));
            QCOMPARE(messages.texts(), QStringList{"Quantity should be greater than Zero!"});
            QCOMPARE(form->grid().currentColumn(), int(QuantityColumn));
        }
        messages = ScriptedMessages();
        // 51 exceeds the 50 on hand: a Notification is shown, the amount stays blank and the box
        // stays on the quantity.
        enter(*form, "51");
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].caption, QStringLiteral("Notification"));
        QCOMPARE(form->grid().lines().cell(0, AmountColumn), QString());
        QCOMPARE(form->grid().currentColumn(), int(QuantityColumn));
        enter(*form, "50");
        // 50 × 12.50 = 625.00.
        QCOMPARE(form->grid().lines().cell(0, AmountColumn), QStringLiteral("625.00"));

        // The same medicine on a second line.
        messages = ScriptedMessages();
        enter(*form, "PH");
        enter(*form, "100");
        QCOMPARE(messages.texts(), QStringList{"Can't charge the same item."});
        QCOMPARE(form->grid().currentColumn(), int(ItemColumn));

        // "&Delete" on a line without entries, then on a line with one (answered No, then Yes).
        messages = ScriptedMessages();
        QVERIFY(form->grid().setCurrent(1, RevenueColumn));
        form->grid().lines().setCell(1, RevenueColumn, QString());
        form->findChild<QPushButton*>(QStringLiteral("Command14"))->click();
        QCOMPARE(messages.texts(), QStringList{"Row cannot be deleted because there are no entries yet."});
        QVERIFY(form->grid().setCurrent(0, QuantityColumn));
        // Answers are used in order: the first delete is declined and the second confirmed.
        messages.answer(opd::app::Messages::Answer::No);
        messages.answer(opd::app::Messages::Answer::Yes);
        form->findChild<QPushButton*>(QStringLiteral("Command14"))->click();
        QCOMPARE(form->grid().lines().cell(0, ItemColumn), QStringLiteral("100"));
        form->findChild<QPushButton*>(QStringLiteral("Command14"))->click();
        QCOMPARE(form->grid().lines().cell(0, ItemColumn), QString());
        // Deleting the only charged line brings the total to zero.
        QCOMPARE(total(*form), QStringLiteral("P 0.00"));
    }

    // An open-rate item takes a typed price; the quantity and price may be typed with commas.
    void openRateItem() {
        auto form = open();
        enter(*form, "OR");
        enter(*form, "OR01");
        enter(*form, "2");
        // After the quantity, an open-rate item asks for the price instead of starting a new line.
        QCOMPARE(form->grid().currentColumn(), int(UnitPriceColumn));
        enter(*form, "1,250.50");
        // 1,250.50 is read as 1250.50, and 2 × 1250.50 = 2501.00.
        QCOMPARE(shown(*form, 0).mid(4), (QStringList{"2", "1250.50", "2501.00"}));
        QCOMPARE(form->grid().currentLine(), 1);
    }

    // The discount: the lines keep their gross, the total shows what is left to pay, and unticking gives
    // the gross back.
    void discount() {
        auto form = open();
        enter(*form, "XR");
        enter(*form, "XR0001");
        accept(*form);
        auto* chk = form->findChild<QCheckBox*>(QStringLiteral("chkDiscount"));
        QVERIFY(chk->isVisible());
        // Ticking the box shows the type field.
        chk->click();
        auto* type = form->findChild<QLineEdit*>(QStringLiteral("txtDiscType"));
        QVERIFY(type->isVisible());
        // Applying without a type is refused.
        form->findChild<QPushButton*>(QStringLiteral("cmdDiscount"))->click();
        QCOMPARE(messages.texts(), QStringList{"Please specify Discount Type!"});
        // sc is accepted in lower case and looked up on Return.
        QTest::keyClicks(type, "sc");
        QTest::keyClick(type, Qt::Key_Return);
        QCOMPARE(form->findChild<QLineEdit*>(QStringLiteral("txtDiscTypeDesc"))->text(),
                 QStringLiteral("SENIOR CITIZEN"));
        form->findChild<QPushButton*>(QStringLiteral("cmdDiscount"))->click();
        // The rate applied is a whole 20 percent.
        QCOMPARE(form->discountRate(), std::optional<opd::app::Percent>(opd::app::Percent::whole(20)));
        QCOMPARE(form->grid().lines().cell(0, AmountColumn), QStringLiteral("1000.00"));
        // The line's amount stays gross at 1000.00, the 200.00 discount goes to its own column,
        // and the total shows 800.00.
        QCOMPARE(form->grid().lines().cell(0, DiscountColumn), QStringLiteral("200.00"));
        QCOMPARE(total(*form), QStringLiteral("P 800.00"));
        // Unticking drops the rate and restores the gross total.
        chk->click();
        QCOMPARE(form->discountRate(), std::nullopt);
        QCOMPARE(total(*form), QStringLiteral("P 1,000.00"));
        QCOMPARE(form->grid().lines().cell(0, AmountColumn), QStringLiteral("1000.00"));
    }

    // A discount rate above 100 % or in letters is refused and no discount is applied.
    void discountRateRefused() {
        auto form = open();
        enter(*form, "XR");
        enter(*form, "XR0001");
        accept(*form);
        form->findChild<QCheckBox*>(QStringLiteral("chkDiscount"))->click();
        auto* type = form->findChild<QLineEdit*>(QStringLiteral("txtDiscType"));
        QTest::keyClicks(type, "sc");
        QTest::keyClick(type, Qt::Key_Return);
        auto* rate = form->findChild<QLineEdit*>(QStringLiteral("txtDiscountRate"));
        // Each rejected rate shows one message, two in all as checked below.
        for (const char* typed : {"120", "ABC"}) {
            rate->setText(QString::fromLatin1(typed));
            form->findChild<QPushButton*>(QStringLiteral("cmdDiscount"))->click();
            QCOMPARE(form->discountRate(), std::nullopt);
            QCOMPARE(total(*form), QStringLiteral("P 1,000.00"));
        }
        QCOMPARE(messages.texts().size(), 2);
    }

    // "&View Packages": the package's two medicines become lines priced as the package prices them.
    void packageCopiedIntoTheGrid() {
        // Even with this off, medicine 200, which has no stock at all, is still copied in.
        context->settings.AllowZeroOnHand = false; // no stock of the second medicine is kept
        auto form = open();
        auto* command = form->findChild<QPushButton*>(QStringLiteral("Command15"));
        QVERIFY(command->isEnabled());
        // click() blocks while the package dialog runs modally, so the dialog is driven from a
        // zero-delay timer that fires inside its event loop. A missing dialog is skipped, and one
        // still visible after accept is rejected so the test cannot hang.
        QTimer::singleShot(0, this, [] {
            auto* dialog = qobject_cast<frmOPDPackage*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto* list = dialog->findChild<QTableWidget*>(QStringLiteral("mshflexPackage"));
            QTest::keyClick(list, Qt::Key_Return);
            dialog->findChild<QPushButton*>(QStringLiteral("cmdAccept"))->click();
            if (dialog->isVisible())
                dialog->reject();
        });
        command->click();
        QCOMPARE(form->grid().lines().cell(0, ItemColumn), QStringLiteral("100"));
        // Item 100's package amount of 25 for a quantity of 2 shows as 12.50 each.
        QCOMPARE(form->grid().lines().cell(0, UnitPriceColumn), QStringLiteral("12.50"));
        QCOMPARE(form->grid().lines().cell(0, AmountColumn), QStringLiteral("25.00"));
        QCOMPARE(form->grid().lines().cell(1, ItemColumn), QStringLiteral("200"));
        QCOMPARE(form->grid().lines().cell(1, PackageIdColumn), QStringLiteral("P12"));
        // 25.00 + 40.00 = 65.00.
        QCOMPARE(total(*form), QStringLiteral("P 65.00"));
    }

    // The desktop's opener: a maximised child window for the visit, with the program's pick lists; nothing
    // for a visit that is gone; a plain error when the pick lists were never made.
    void openedInTheMainWindow() {
        QMdiArea area;
        // Before any pick-list module is registered, opening throws DbError.
        QVERIFY_THROWS_EXCEPTION(opd::db::DbError, openChargeWindow(area, *context, QStringLiteral("V1"),
                                                                    QStringLiteral("100"), {}, {}, false));
        const auto registry = opd::components::ComponentRegistry::standard();
        // The three roles the window looks up are each made from the standard registry and
        // connected to the context's connection; two roles share the same component id.
        for (const auto& [role, id] : {std::pair{"CodeSearch", "CodeSearchForm.clsCodeSearch"},
                                       std::pair{"CodeSearch2", "CodeSearchForm.clsCodeSearch"},
                                       std::pair{"DrugList", "prjListDrugs.clsListDrugs"}}) {
            std::shared_ptr<opd::components::Component> module = registry.create(QString::fromLatin1(id));
            QVERIFY(module->InitConnection(context->connection()));
            context->modules.insert(QString::fromLatin1(role), module);
        }
        area.show();
        // Opened with a doctor and with RevalidateUser set.
        frmCharge* form = openChargeWindow(area, *context, QStringLiteral("V1"), QStringLiteral("100"),
                                           QStringLiteral("D9"), QStringLiteral("DR. OTHER"), true);
        QVERIFY(form);
        QVERIFY(form->RevalidateUser);
        QCOMPARE(form->windowTitle(), QStringLiteral("Post Charges"));
        QCOMPARE(area.subWindowList().size(), 1);
        // A single child window, maximised.
        QVERIFY(area.subWindowList().first()->isMaximized());
        QCOMPARE(form->findChild<QLineEdit*>(QStringLiteral("txtDoctorID"))->text(), QStringLiteral("D9"));
        // A visit that does not exist gives null and adds no child window.
        QVERIFY(
            !openChargeWindow(area, *context, QStringLiteral("GONE"), QStringLiteral("100"), {}, {}, false));
        QCOMPARE(area.subWindowList().size(), 1);
    }

    // The window's Alt shortcuts work while the entry box has the keys.
    void shortcutsFromTheEntryBox() {
        auto form = open();
        box(*form)->setFocus();
        // Cancel is queued as the answer, so the window stays open.
        messages.answer(opd::app::Messages::Answer::Cancel);
        QTest::keyClick(box(*form), Qt::Key_X, Qt::AltModifier);
        // QTRY_COMPARE waits in case the shortcut's question is shown through the event loop.
        QTRY_COMPARE(messages.texts(), QStringList{"Are you sure to close this program?"});
        // Alt+X types nothing into the box.
        QCOMPARE(box(*form)->text(), QString());
    }
    void unknownVisit() {
        ChargeDialogs dialogs;
        dialogs.pickers = pickers;
        // Built directly rather than through open(), so that Form_Load's false can be seen.
        frmCharge form(*context, db->connection(), dialogs);
        QVERIFY(!form.Form_Load(QStringLiteral("NOPE"), QStringLiteral("100")));
        QCOMPARE(messages.shown.size(), 1);
        // A failed load leaves the open count at zero.
        QCOMPARE(context->globals.chargeWindowsOpen, 0);
    }
};

// QTEST_MAIN rather than the GUI-less form, since the window's widgets need a QApplication.
QTEST_MAIN(TestFrmCharge)
#include "tst_frmcharge.moc"
