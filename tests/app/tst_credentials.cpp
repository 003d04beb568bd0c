/*
 * Checks the login credential code against a fresh test database: the older cipher's stored text,
 * hash checks with their failure count, a hash added to a cipher-only row at the first good login,
 * employee lookup without regard to case, refusal of unknown or crafted IDs, replacing a password,
 * the growing wait after failures, and the prompt that revalidates the logged-in employee before a
 * save. Rows go in through addEmployee and are read back raw through stored. That way a test can
 * check what the verifier wrote to the table as well as what it answered.
 */
#include "FakeCurrentUser.h"
#include "TestDatabase.h"
#include "app/CredentialVerifier.h"
#include "app/PasswordCipher.h"
#include "app/PasswordHash.h"
#include "app/RevalidateUser.h"

#include <QtTest>

using opd::app::CredentialVerifier;
using opd::app::PasswordCipher;
using opd::test::TestDatabase;

class TestCredentials : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> db;

    // Inserts one employee in department '18'. legacy fills the older cipher column and hash fills
    // the hash column; a null QVariant leaves that column NULL, which gives a cipher-only or a
    // hash-only row. All three values are bound as parameters.
    void addEmployee(const QString& id, const QVariant& legacy, const QVariant& hash) {
        db->connection().execute(QStringLiteral("INSERT INTO password.tbPasswordMain (EmployeeID, DepartmentID, "
                                                "Password, PasswordHash) VALUES (?, '18', ?, ?)"),
                                 {id, legacy, hash});
    }
    // The column name is spliced in with arg, so only literal column names from this file are
    // passed, while the ID stays bound. A NULL column reads back as empty text, which the isEmpty
    // checks rely on.
    QString stored(const QString& column, const QString& id) {
        return db->connection()
            .scalar(QStringLiteral("SELECT %1 FROM password.tbPasswordMain WHERE EmployeeID = ?").arg(column), {id})
            .toString();
    }

  private Q_SLOTS:
    // QtTest calls init before each test function and each data row, and cleanup after, so every
    // row starts on an empty database with no site flag row.
    void init() { db = std::make_unique<TestDatabase>(); }
    void cleanup() { db.reset(); }

    // Worked by hand from the cipher's rule with the default key: chain 4F; 'A' -> (65+79)%255=144
    // xor 'Q' = C1; 'B' -> (66+193)%255=4 xor 'U' = 51; a value below 16 is a blank and one digit.
    void cipherMatchesTheStoredForm_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("cipher");
        // An empty password gives the chain's start value alone.
        QTest::newRow("empty") << QString() << QStringLiteral("4F");
        QTest::newRow("AB") << QStringLiteral("AB") << QStringLiteral("4FC151");
        QTest::newRow("below sixteen") << QString(QChar(5)) << QStringLiteral("4F 5");
    }
    void cipherMatchesTheStoredForm() {
        QFETCH(QString, password);
        QFETCH(QString, cipher);
        QCOMPARE(PasswordCipher(QStringLiteral("QUINTELMARVOS")).EncryptPassword(password), cipher);
    }

    void hashedPasswordVerifies() {
        // A hash-only row: the older column is NULL, so only the hash can match.
        addEmployee(QStringLiteral("1001"), QVariant(), opd::app::PasswordHash::hash(QStringLiteral("s3cret-pw")));
        CredentialVerifier verifier(db->connection());
        QVERIFY(verifier.verify(QStringLiteral("1001"), QStringLiteral("s3cret-pw")));
        // The password's case matters: the upper-case form is refused.
        QVERIFY(!verifier.verify(QStringLiteral("1001"), QStringLiteral("S3CRET-PW")));
        QVERIFY(!verifier.verify(QStringLiteral("1001"), QString()));
        // The two refusals just made, wrong case and empty password, count 2; the good login
        // before them adds nothing.
        QCOMPARE(verifier.failedAttempts(QStringLiteral("1001")), 2);
        QVERIFY(verifier.verify(QStringLiteral("1001"), QStringLiteral("s3cret-pw")));
        // One good login puts the count back to 0.
        QCOMPARE(verifier.failedAttempts(QStringLiteral("1001")), 0);
    }

    // A password stored by an older module in the cipher form: the first login keeps a hash beside it.
    // The older form, which the other modules read, goes only where the site says they all read the hash.
    void legacyRowGetsAHashAtFirstLogin_data() {
        QTest::addColumn<bool>("hashOnlySite");
        QTest::newRow("other modules read the older form") << false;
        QTest::newRow("every module reads the hash") << true;
    }
    void legacyRowGetsAHashAtFirstLogin() {
        QFETCH(bool, hashOnlySite);
        // The site row's IsPasswordHashOnly, 1 or 0, decides whether the older column may be
        // emptied when the hash is added.
        db->connection().execute(
            QStringLiteral("INSERT INTO patient_data.tbHospitalInfo (HospitalID, IsPasswordHashOnly) VALUES ('H1', ?)"),
            {hashOnlySite ? 1 : 0});
        const PasswordCipher cipher(QStringLiteral("QUINTELMARVOS"));
        const QString legacy = cipher.EncryptPassword(QStringLiteral("NURSE2"));
        addEmployee(QStringLiteral("2002"), legacy, QVariant());
        // The verifier gets the same cipher so it can compare a typed password with the older
        // column's text.
        CredentialVerifier verifier(db->connection(), cipher);
        QVERIFY(!verifier.verify(QStringLiteral("2002"), QStringLiteral("NURSE3")));
        // A wrong password must not upgrade the row: the hash column is still empty.
        QVERIFY(stored(QStringLiteral("PasswordHash"), QStringLiteral("2002")).isEmpty());
        QVERIFY(verifier.verify(QStringLiteral("2002"), QStringLiteral("NURSE2")));
        // After the first right password the hash column holds an Argon2id encoded string.
        QVERIFY(stored(QStringLiteral("PasswordHash"), QStringLiteral("2002")).startsWith(QLatin1String("$argon2id$")));
        // On a hash-only site the older column is emptied; otherwise it keeps exactly the cipher
        // text it had.
        QCOMPARE(stored(QStringLiteral("Password"), QStringLiteral("2002")), hashOnlySite ? QString() : legacy);
        // Later logins go through the new hash and still refuse the wrong password.
        QVERIFY(verifier.verify(QStringLiteral("2002"), QStringLiteral("NURSE2")));
        QVERIFY(!verifier.verify(QStringLiteral("2002"), QStringLiteral("NURSE3")));
    }

    // Another module changes the password in the older form: the new one works, the old one no longer.
    void passwordChangedElsewhereWins() {
        const PasswordCipher cipher(QStringLiteral("QUINTELMARVOS"));
        addEmployee(QStringLiteral("2002"), cipher.EncryptPassword(QStringLiteral("NURSE2")), QVariant());
        CredentialVerifier verifier(db->connection(), cipher);
        QVERIFY(verifier.verify(QStringLiteral("2002"), QStringLiteral("NURSE2")));
        // Only the older column is written, so any hash stored by the first login is left as it
        // was. The checks below expect the newer password in the older column to win over that
        // hash.
        db->connection().execute(QStringLiteral("UPDATE password.tbPasswordMain SET Password = ? WHERE EmployeeID = ?"),
                                 {cipher.EncryptPassword(QStringLiteral("WARD7")), QStringLiteral("2002")});
        QVERIFY(!verifier.verify(QStringLiteral("2002"), QStringLiteral("NURSE2")));
        QVERIFY(verifier.verify(QStringLiteral("2002"), QStringLiteral("WARD7")));
    }

    // The employee ID is found whatever its case; the stored ID is the identity.
    void employeeIdIgnoresCase_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("lower") << QStringLiteral("clerk1");
        QTest::newRow("mixed, padded") << QStringLiteral(" Clerk1 ");
        QTest::newRow("as stored") << QStringLiteral("CLERK1");
    }
    void employeeIdIgnoresCase() {
        QFETCH(QString, typed);
        addEmployee(QStringLiteral("CLERK1"), QVariant(), opd::app::PasswordHash::hash(QStringLiteral("pw-clerk-1")));
        QString code;
        // verify fills code with the ID as stored, so callers can use it instead of what was
        // typed, blanks and case included.
        QVERIFY(CredentialVerifier(db->connection()).verify(typed, QStringLiteral("pw-clerk-1"), &code));
        QCOMPARE(code, QStringLiteral("CLERK1"));
        // The ID ignores case and blanks; the password does not.
        QVERIFY(!CredentialVerifier(db->connection()).verify(typed, QStringLiteral("PW-CLERK-1")));
    }

    void strangersAreRefused_data() {
        // Each ID must match nothing: an unknown one, an empty one, text with quotes and SQL
        // keywords, and a prefix of the real ID, which rules out a prefix match.
        QTest::addColumn<QString>("id");
        QTest::newRow("unknown") << QStringLiteral("9999");
        QTest::newRow("empty") << QString();
        QTest::newRow("injection") << QStringLiteral("x' OR '1'='1");
        QTest::newRow("statement") << QStringLiteral("'; DROP TABLE password.tbPasswordMain; --");
        QTest::newRow("a prefix") << QStringLiteral("ADMI");
    }
    void strangersAreRefused() {
        QFETCH(QString, id);
        addEmployee(QStringLiteral("ADMIN"), QVariant(), opd::app::PasswordHash::hash(QStringLiteral("pw-admin-1")));
        QVERIFY(!CredentialVerifier(db->connection()).verify(id, QStringLiteral("pw-admin-1")));
        // Still one row: nothing typed as an ID changed or removed rows.
        QCOMPARE(db->connection().scalar(QStringLiteral("SELECT COUNT(*) FROM password.tbPasswordMain")).toInt(), 1);
    }

    void setPasswordReplacesEveryRow() {
        // A cipher-only row made with the cipher's default key.
        addEmployee(QStringLiteral("3003"), PasswordCipher().EncryptPassword(QStringLiteral("OLD")), QVariant());
        CredentialVerifier verifier(db->connection());
        verifier.setPassword(QStringLiteral("3003"), QStringLiteral("brand-new-pw"));
        QVERIFY(verifier.verify(QStringLiteral("3003"), QStringLiteral("brand-new-pw")));
        QVERIFY(!verifier.verify(QStringLiteral("3003"), QStringLiteral("OLD")));
        // setPassword empties the older column, so the old password fails by either path.
        QVERIFY(stored(QStringLiteral("Password"), QStringLiteral("3003")).isEmpty());
    }

    void delaysGrow() {
        // No failures means no wait. Growth is checked only from 1 to 2 and from 3 to 5 failures,
        // and 50 failures give 30 seconds.
        QCOMPARE(CredentialVerifier::delaySeconds(0), 0);
        QVERIFY(CredentialVerifier::delaySeconds(2) > CredentialVerifier::delaySeconds(1));
        QVERIFY(CredentialVerifier::delaySeconds(5) > CredentialVerifier::delaySeconds(3));
        QCOMPARE(CredentialVerifier::delaySeconds(50), 30);
    }

    // The save goes on only when the logged-in employee confirmed; the session's identity never changes.
    void revalidation_data() {
        // flag asks for revalidation; answer is what the prompt returns; throws makes it throw;
        // proceeds is the expected result; calls is how often the prompt must run.
        QTest::addColumn<bool>("flag");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("throws");
        QTest::addColumn<bool>("proceeds");
        QTest::addColumn<int>("calls");
        // With the flag off the prompt never runs and the save goes on.
        QTest::newRow("flag off") << false << QString() << false << true << 0;
        QTest::newRow("same employee") << true << QStringLiteral("ADMIN") << false << true << 1;
        // The answer is matched after trimming and without regard to case.
        QTest::newRow("same employee, blanks and small letters")
            << true << QStringLiteral(" admin ") << false << true << 1;
        // An empty answer counts as a cancelled prompt.
        QTest::newRow("cancelled") << true << QString() << false << false << 1;
        QTest::newRow("someone else") << true << QStringLiteral("CLERK") << false << false << 1;
        // A throwing prompt stops the save. The exception must not leave RevalidateUser, or the
        // test function itself would fail.
        QTest::newRow("failure") << true << QString() << true << false << 1;
    }
    void revalidation() {
        QFETCH(bool, flag);
        QFETCH(QString, answer);
        QFETCH(bool, throws);
        QFETCH(bool, proceeds);
        QFETCH(int, calls);
        // showmain is called before the check, and EmployeeCode must read ADMIN afterwards
        // whatever the answer.
        opd::test::FakeCurrentUser user(db->url());
        user.showmain();
        // The hook captures by reference, so it sees the values fetched for the current data row.
        user.validate = [&](const QString&) -> QString {
            if (throws)
                throw std::runtime_error("component failure");
            return answer;
        };
        QCOMPARE(opd::app::RevalidateUser(flag, user), proceeds);
        // With the flag on, the prompt runs exactly once, even when it throws.
        QCOMPARE(user.validateCalls, calls);
        QCOMPARE(user.EmployeeCode, QStringLiteral("ADMIN"));
    }
};

QTEST_GUILESS_MAIN(TestCredentials)
#include "tst_credentials.moc"
