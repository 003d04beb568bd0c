/*
 * Drives the login dialog through its named child widgets against a fresh test database in which
 * the employee CLERK has a known password. Each test fills the database, ID and password boxes,
 * clicks OK, and then reads the message label, the dialog result and whether the dialog is still
 * visible. QSettings is redirected to a temporary folder before any test runs. A second dialog
 * therefore reads the database remembered after a good login from that folder, not from the
 * workstation's real settings.
 */
#include "TestDatabase.h"
#include "app/CredentialVerifier.h"
#include "components/currentuser/frmLogin.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using opd::components::frmLogin;
using opd::test::TestDatabase;

class TestLogin : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;
    QTemporaryDir settingsFolder;

    // Finds the boxes by object name, so renaming a widget in the dialog breaks these helpers; the
    // database is typed as edit text rather than picked from the list.
    static void fill(frmLogin& login, const QString& database, const QString& id, const QString& password) {
        login.findChild<QComboBox*>(QStringLiteral("cboDatabase"))->setEditText(database);
        login.findChild<QLineEdit*>(QStringLiteral("txtEmployeeID"))->setText(id);
        login.findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(password);
    }
    static QString problem(frmLogin& login) { return login.findChild<QLabel*>(QStringLiteral("lblMessage"))->text(); }
    static void ok(frmLogin& login) { login.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click(); }

  private Q_SLOTS:
    void initTestCase() {
        // The workstation's remembered choice goes to a folder of the test's own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
    }
    void init() {
        // A new database for each test, with the password set through CredentialVerifier, so rows
        // from one test do not carry into the next.
        db = std::make_unique<TestDatabase>();
        opd::app::CredentialVerifier(db->connection()).setPassword(QStringLiteral("CLERK"), QStringLiteral("demo-clerk"));
    }
    void cleanup() { db.reset(); }

    // The dialog stays open after each failure and says what is wrong, never which of ID or password.
    void failuresKeepTheDialogOpen_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message");
        // The blank checks come before any lookup: an empty ID gets its own message even when the
        // password is right.
        QTest::newRow("empty id") << "" << "demo-clerk" << "Employee ID is blank.";
        QTest::newRow("empty password") << "CLERK" << "" << "Password is blank.";
        QTest::newRow("wrong password") << "CLERK" << "guess" << "Invalid Username or Password";
        QTest::newRow("unknown id") << "NOBODY" << "demo-clerk" << "Invalid Username or Password";
    }
    void failuresKeepTheDialogOpen() {
        QFETCH(QString, id);
        QFETCH(QString, password);
        QFETCH(QString, message);
        frmLogin login;
        login.show();
        fill(login, db->url().toString(), id, password);
        ok(login);
        QCOMPARE(problem(login), message);
        // Rejected is the result of a dialog not yet accepted; together with isVisible it shows
        // that OK did not close it.
        QCOMPARE(login.result(), int(QDialog::Rejected));
        QVERIFY(login.isVisible());
    }

    void unreachableDatabaseIsNamed() {
        frmLogin login;
        login.show();
        fill(login, QStringLiteral("postgresql://opd@127.0.0.1:1/none"), QStringLiteral("CLERK"), QStringLiteral("demo-clerk"));
        ok(login);
        QVERIFY2(problem(login).contains(QLatin1String("Cannot connect")), qPrintable(problem(login)));
        QVERIFY(login.isVisible());
    }

    void rightPasswordOpensTheConnection() {
        frmLogin login;
        login.show();
        fill(login, db->url().toString(), QStringLiteral("CLERK"), QStringLiteral("demo-clerk"));
        ok(login);
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QCOMPARE(login.identity().employeeCode, QStringLiteral("CLERK"));
        // takeConnection hands the opened connection to the caller, and it points at the URL the
        // clerk typed.
        auto connection = login.takeConnection();
        QVERIFY(connection != nullptr);
        QCOMPARE(connection->url().toString(), db->url().toString());
        // The choice is remembered for the next start of this workstation.
        frmLogin again;
        // The second dialog is never shown: its combo box is filled from the remembered setting as
        // soon as it is built.
        QCOMPARE(again.findChild<QComboBox*>(QStringLiteral("cboDatabase"))->currentText(), db->url().toString());
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
