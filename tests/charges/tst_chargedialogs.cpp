// The dialogs charge entry opens: the doctor's fees and the discount types by keys, and the pick lists of
// the product family answering the item lookup.
#include "AccessKeys.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "charges/ui/ChargeDialogs.h"
#include "charges/ui/ChargePickers.h"
#include "components/codesearch/clsCodeSearch.h"
#include "components/drugs/clsListDrugs.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

using namespace opd::charges;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

// Drives the charge dialogs against a TestDatabase that init() builds and seeds again for each
// test slot and cleanup() drops. Keys are sent with QTest while a dialog is shown, so each test
// sees only its own rows.
class TestChargeDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    // Passed to frmDiscountType for its messages. init() replaces it so no scripted answer carries
    // over from one test to the next.
    ScriptedMessages messages;

    // Only usable between init() and cleanup(), because db is null outside that span.
    void exec(const QString& sql) { db->connection().execute(sql); }

    // Runs `keys` on the modal dialog once it is up; never leaves a dialog open.
    template <typename Dialog> void whenOpen(const std::function<void(Dialog&)>& keys) {
        // A zero-delay single shot runs only once the event loop turns. That is after the caller's
        // exec() has put the modal dialog up, so whenOpen must be called before the code that
        // opens the dialog.
        QTimer::singleShot(0, this, [keys] {
            // When no modal widget is up, or it is of another type, qobject_cast gives null and
            // the callback does nothing.
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            keys(*dialog);
            // Rejecting whatever `keys` left visible ends the modal loop, so a test whose keys do
            // not close the dialog cannot hang in exec().
            if (dialog->isVisible())
                dialog->reject();
        });
    }

  private Q_SLOTS:
    // Every slot starts from a fresh database, so the rows inserted here are the only fees and
    // revenue codes the dialogs can list.
    void init() {
        db = std::make_unique<TestDatabase>();
        messages = ScriptedMessages();
        // Doctor D1 gets two fees with Status 1 and one with Status 0. doctorsFee expects only the
        // first two in the list.
        exec(QStringLiteral(
            "INSERT INTO build_file.tbCoDoctorBill (DoctorID, Description, Amount, Status) VALUES "
            "('D1', 'CONSULTATION', 500, 1), ('D1', 'FOLLOW-UP', 300, 1), ('D1', 'OLD FEE', 100, 0)"));
        // Two credit codes in group D, which are discounts, and two debit codes with no group.
        // frmDiscountType is expected to list exactly the two credits.
        exec(QStringLiteral(
            "INSERT INTO build_file.tbCoRevenueCode (RevenueID, ItemName, OPDActive, DRCR, LGRP) VALUES "
            "('SC', 'SENIOR CITIZEN', NULL, 'C', 'D'), ('PWD', 'PERSON WITH DISABILITY', NULL, 'C', 'D'),"
            "('XR', 'X-RAY', 'Y', 'D', NULL), ('LB', 'LABORATORY', 'Y', 'D', NULL)"));
    }
    void cleanup() { db.reset(); }

    // Only the doctor's active fees; Down and Enter take the second, Escape takes none. How to pick is
    // said under "Important Message".
    void doctorsFee() {
        {
            // Built but not shown yet: the group box, its label and the list are checked straight
            // after construction.
            frmDoctorsFee dialog(db->connection(), QStringLiteral("D1"), QStringLiteral("DR. JUAN CRUZ"));
            auto* important = dialog.findChild<QGroupBox*>(QStringLiteral("fraImportant"));
            QVERIFY(important);
            QCOMPARE(important->title(), QStringLiteral("Important Message"));
            QVERIFY(important->findChild<QLabel*>()->text().startsWith(
                QStringLiteral("Double click the list to select the professional fee of the doctor")));
            auto* list = dialog.findChild<QTableWidget*>(QStringLiteral("mshFlexDoctorsFee"));
            // Three fees exist for D1; OLD FEE has Status 0 and is left out, giving two rows.
            QCOMPARE(list->rowCount(), 2);
            // The dialog must be shown for the key clicks to reach the list.
            dialog.show();
            // Down moves from the first row (CONSULTATION, 500) to the second (FOLLOW-UP, 300).
            // Return then takes that row, so the selected fee is 300.
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
            QCOMPARE(dialog.SelectedDoctorFee, std::optional<double>(300));
        }
        {
            // A fresh dialog, so nothing picked in the block above can carry into this one.
            frmDoctorsFee dialog(db->connection(), QStringLiteral("D1"), QStringLiteral("DR. JUAN CRUZ"));
            dialog.show();
            QTest::keyClick(dialog.findChild<QTableWidget*>(QStringLiteral("mshFlexDoctorsFee")),
                            Qt::Key_Escape);
            QCOMPARE(dialog.SelectedDoctorFee, std::nullopt);
        }
        // D2 has no fee rows at all, and its list is expected to come up disabled rather than
        // empty and usable.
        frmDoctorsFee none(db->connection(), QStringLiteral("D2"), QStringLiteral("DR. NOBODY"));
        QVERIFY(!none.findChild<QTableWidget*>(QStringLiteral("mshFlexDoctorsFee"))->isEnabled());
    }

    // Only the discount group's credit codes are listed; typing under "Search Discount Type" narrows,
    // Enter picks.
    void discountType() {
        // An empty filter lists every discount code: SC and PWD, but not the debit codes XR and
        // LB.
        frmDiscountType all(db->connection(), QString(), messages);
        auto* list = all.findChild<QTableWidget*>(QStringLiteral("grdList"));
        QCOMPARE(list->rowCount(), 2);
        auto* search = all.findChild<QLineEdit*>(QStringLiteral("txtSearch"));
        // The prompt is found as the label whose buddy is the search field, so its access key is
        // the one that focuses that field.
        const QList<QLabel*> labels = all.findChildren<QLabel*>();
        const auto prompt =
            std::find_if(labels.begin(), labels.end(), [&](QLabel* l) { return l->buddy() == search; });
        QVERIFY(prompt != labels.end());
        // The '&' marking the access key is stripped before the text is compared.
        QCOMPARE((*prompt)->text().remove(QLatin1Char('&')), QStringLiteral("Search Discount Type"));
        // The helper is expected to report no access-key clash anywhere in the dialog.
        QCOMPARE(opd::test::duplicateAccessKeys(&all), QStringList());
        // A second dialog is shown and typed into, leaving the first one untouched for the checks
        // above.
        frmDiscountType dialog(db->connection(), QString(), messages);
        dialog.show();
        // Typing "sen" narrows the list to SENIOR CITIZEN, the only name holding those letters.
        // Return then picks that row as the code and name pair.
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("txtSearch")), QStringLiteral("sen"));
        QTest::keyClick(dialog.findChild<QLineEdit*>(QStringLiteral("txtSearch")), Qt::Key_Return);
        QCOMPARE(dialog.Picked(),
                 std::make_optional(std::make_pair(QStringLiteral("SC"), QStringLiteral("SENIOR CITIZEN"))));
        // A filter holding a quote, a wildcard and an OR clause is matched as plain text. No code
        // carries that text, so no row is listed.
        frmDiscountType odd(db->connection(), QStringLiteral("%' OR '1'='1"), messages);
        QCOMPARE(odd.findChild<QTableWidget*>(QStringLiteral("grdList"))->rowCount(), 0);
    }

    // The code search answers the lookup: a code is taken with its rates, a name opens the list (picked by
    // keys), a cancel gives nothing; the doctor listing and the drug list likewise.
    void pickers() {
        // CHEST LATERAL has no RateH, while CHEST PA has both rates. The exact lookup below reads
        // RateH as 1150.
        exec(QStringLiteral("INSERT INTO build_file.tbCoXrayExam (XRayExamID, XrayExam, RateA, RateH) VALUES "
                            "('XR0001', 'CHEST PA', 1000, 1150), ('XR0002', 'CHEST LATERAL', 900, NULL)"));
        exec(QStringLiteral(
            "INSERT INTO build_file.tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES "
            "('D1', 'CRUZ', 'JUAN', 'M')"));
        // Item 100 is stocked at location PHA, which is given its own row, with 5 on hand. That is
        // enough for showDrugList to find it by code.
        exec(QStringLiteral("INSERT INTO inventory.tbInvMaster (ItemID, ItemName, SellingPriceOut) VALUES "
                            "('100', 'PARACETAMOL 500MG TAB', 12.5)"));
        exec(QStringLiteral(
            "INSERT INTO inventory.tbInvLocation (LocationID, Location) VALUES ('PHA', 'PHARMACY')"));
        exec(QStringLiteral(
            "INSERT INTO inventory.tbinvent (ItemID, LocationID, OnHand) VALUES ('100', 'PHA', 5)"));
        // The callback passed here always answers nothing. So a lookup that has to fall back to a
        // pick list ends without a pick.
        opd::components::clsCodeSearch items(opd::components::clsCodeSearch::programIdentifier,
                                             [](const auto&, const auto&) { return std::nullopt; });
        opd::components::clsCodeSearch doctors;
        // The drug list's callback always answers an empty string, so any lookup that needs the
        // list gives nothing.
        opd::components::clsListDrugs drugs([](opd::db::Connection&, const auto&) { return QString(); });
        // Each component must take the test connection before the pickers use it; a false return
        // fails the test here.
        for (opd::components::Component* m :
             std::initializer_list<opd::components::Component*>{&items, &doctors, &drugs})
            QVERIFY(m->InitConnection(&db->connection()));
        ChargePickers pickers(db->connection(), items, doctors, drugs);

        // The code is typed in lower case yet comes back as XR0001, with its description and its
        // rates keyed by column name.
        const auto exact = pickers.searchListing(29, QStringLiteral("xr0001"), QString());
        QVERIFY(exact);
        QCOMPARE(exact->itemCode, QStringLiteral("XR0001"));
        QCOMPARE(exact->description, QStringLiteral("CHEST PA"));
        QCOMPARE(exact->rates.value(QStringLiteral("RateH")), opd::app::Money::pesos(1150));
        // "CHEST" matches no code exactly, so the name search runs and its list ends without a
        // pick.
        QVERIFY(!pickers.searchListing(29, QStringLiteral("CHEST"), QString())); // the list was cancelled
        QVERIFY(!pickers.searchListing(21, QStringLiteral("XR0001"), QStringLiteral("XR")));

        // Found by code from the doctor row inserted above.
        const auto doctor = pickers.searchDoctor(QStringLiteral("D1"));
        QVERIFY(doctor);
        QCOMPARE(doctor->lastName, QStringLiteral("CRUZ"));
        QCOMPARE(pickers.showDrugList(QStringLiteral("100"), QStringLiteral("PHA")),
                 std::optional<QString>("100"));
        // "PARA" is a name, not a code, so the drug list is asked and its empty answer gives no
        // item.
        QCOMPARE(pickers.showDrugList(QStringLiteral("PARA"), QStringLiteral("PHA")), std::nullopt);
    }
};

// QTEST_MAIN builds a full QApplication, which the widgets and modal-dialog lookups need.
QTEST_MAIN(TestChargeDialogs)
#include "tst_chargedialogs.moc"
