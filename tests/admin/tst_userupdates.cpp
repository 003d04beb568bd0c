// The record of users' changes to patients' records, searched through its window.
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "admin/UserUpdates.h"
#include "admin/ui/frmUserUpdate.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <memory>

using opd::admin::frmUserUpdate;
using opd::admin::UserUpdates;
using opd::test::ScriptedMessages;
using opd::test::TestDatabase;

// init stores patient 100, employee N1 and three change records: V1 by N1 and V2 by N2 on patient
// 100, and V3 by N1 on patient 200; N2 has no employee row.
class TestUserUpdates : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    ScriptedMessages messages;

    // Adds one change record; the time is parsed from 'yyyy-MM-dd HH:mm:ss' text and the other
    // values are taken as Latin-1 strings.
    void audit(const char* hospNum, const char* idNum, const char* user, const char* when,
               const char* remarks) {
        db->connection().execute(
            QStringLiteral(
                "INSERT INTO patient_data.tbAdmpatientInfoupdate (Hospnum, IDNum, Transdate, UserID, "
                "Remarks) VALUES (?, ?, ?, ?, ?)"),
            {QString::fromLatin1(hospNum), QString::fromLatin1(idNum),
             QDateTime::fromString(QString::fromLatin1(when), QStringLiteral("yyyy-MM-dd HH:mm:ss")),
             QString::fromLatin1(user), QString::fromLatin1(remarks)});
    }

  private Q_SLOTS:
    void init() {
        db = std::make_unique<TestDatabase>();
        messages = ScriptedMessages();
        auto& c = db->connection();
        c.execute(QStringLiteral("INSERT INTO patient_data.tbMaster (HospNum, LastName, FirstName) VALUES "
                                 "('100', 'Santos', 'Ana')"));
        c.execute(
            QStringLiteral("INSERT INTO password.tbPasswordMaster (EmployeeID, LastName, FirstName) VALUES "
                           "('N1', 'Reyes', 'Lara')"));
        audit("100", "V1", "N1", "2026-12-01 08:00:00", "Registration edited");
        audit("100", "V2", "N2", "2026-12-02 09:00:00", "Discharged");
        audit("200", "V3", "N1", "2026-12-03 10:00:00", "Name changed");
    }
    void cleanup() { db.reset(); }

    // Each row maps which of hospital number, admission number and user are ticked to a type code;
    // no box and all three boxes both fall back to '1', the hospital-number type.
    void filterType_data() {
        QTest::addColumn<bool>("hosp");
        QTest::addColumn<bool>("id");
        QTest::addColumn<bool>("user");
        QTest::addColumn<QString>("type");
        QTest::newRow("hospital number") << true << false << false << "1";
        QTest::newRow("user") << false << false << true << "2";
        QTest::newRow("admission number") << false << true << false << "4";
        QTest::newRow("hospital and admission") << true << true << false << "5";
        QTest::newRow("hospital and user") << true << false << true << "6";
        QTest::newRow("admission and user") << false << true << true << "7";
        QTest::newRow("none") << false << false << false << "1";
        QTest::newRow("all three") << true << true << true << "1";
    }

    void filterType() {
        QFETCH(bool, hosp);
        QFETCH(bool, id);
        QFETCH(bool, user);
        QFETCH(QString, type);
        QCOMPARE(UserUpdates::filterType(hosp, id, user), type);
    }

    // Only the values the type names narrow the search; newest first.
    void search_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("1") << "1" << QStringList{"V2", "V1"};
        QTest::newRow("2") << "2" << QStringList{"V3", "V1"};
        QTest::newRow("4") << "4" << QStringList{"V1"};
        QTest::newRow("5") << "5" << QStringList{"V1"};
        QTest::newRow("6") << "6" << QStringList{"V1"};
        QTest::newRow("7") << "7" << QStringList{"V1"};
    }

    // The same values go in for every type: ' 100 ' with blanks, user N1 and admission V1; the
    // type picks which apply. Type 1 uses only the trimmed hospital number, giving V2 then V1 by
    // newest date; type 2 uses only N1, giving V3 and V1; types 4 to 7 each combine filters that
    // only V1 meets.
    void search() {
        QFETCH(QString, type);
        QFETCH(QStringList, found);
        QStringList ids;
        const auto rows = UserUpdates(db->connection())
                              .Sp_Adm_SearchUserUpdates(QStringLiteral(" 100 "), QStringLiteral("N1"), type,
                                                        QStringLiteral("V1"));
        for (const auto& u : rows)
            ids << u.idNum;
        QCOMPARE(ids, found);
    }

    // Drives frmUserUpdate with real clicks and keys; any message the form shows would land in
    // messages, which must stay empty.
    void searchThroughTheWindow() {
        frmUserUpdate form(db->connection(), messages);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* hosp = form.findChild<QLineEdit*>(QStringLiteral("txtHospNum"));
        auto* user = form.findChild<QLineEdit*>(QStringLiteral("txtUserID"));
        auto* byUser = form.findChild<QCheckBox*>(QStringLiteral("chkbyUserID"));
        auto* grid = form.findChild<QTableWidget*>(QStringLiteral("grdLog"));
        auto* changes = form.findChild<QPlainTextEdit*>(QStringLiteral("txtChanges"));
        // The user box is disabled until 'by user' is ticked.
        QVERIFY(hosp->isEnabled() && !user->isEnabled());
        QTest::keyClicks(hosp, QStringLiteral("100"));
        QTest::mouseClick(byUser, Qt::LeftButton, {}, QPoint(6, byUser->height() / 2));
        QVERIFY(user->isEnabled());
        QTest::keyClicks(user, QStringLiteral("N1"));
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("cmdSearch_1")), Qt::LeftButton);
        // Hospital 100 and user N1 together leave only V1.
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->item(0, 1)->text(), QStringLiteral("V1"));
        // Patient and user names are looked up and shown upper-case as 'LAST, FIRST'.
        QCOMPARE(grid->item(0, 2)->text(), QStringLiteral("SANTOS, ANA"));
        QCOMPARE(grid->item(0, 4)->text(), QStringLiteral("REYES, LARA"));
        // The changes box shows the remarks of the current row.
        QCOMPARE(changes->toPlainText(), QStringLiteral("Registration edited"));

        // Unticking keeps the typed user but the search no longer narrows by it.
        QTest::mouseClick(byUser, Qt::LeftButton, {}, QPoint(6, byUser->height() / 2));
        QCOMPARE(user->text(), QStringLiteral("N1"));
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("cmdSearch_1")), Qt::LeftButton);
        // Without the user filter both records of patient 100 appear, newest first, so the first
        // row holds V2's 'Discharged'.
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(changes->toPlainText(), QStringLiteral("Discharged"));
        // Moving to another row refreshes the changes box.
        grid->setCurrentCell(1, 0);
        QCOMPARE(changes->toPlainText(), QStringLiteral("Registration edited"));

        // New Search clears the grid and both boxes and disables the user box again.
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("cmdNewSearch_0")), Qt::LeftButton);
        QCOMPARE(grid->rowCount(), 0);
        QVERIFY(hosp->text().isEmpty() && user->text().isEmpty() && !user->isEnabled());
        QVERIFY(messages.shown.isEmpty());
    }
};

QTEST_MAIN(TestUserUpdates)
#include "tst_userupdates.moc"
