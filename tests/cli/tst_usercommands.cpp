/*
 * Tests the employee administration behind the user command: adding an employee, changing a
 * password, changing and listing menu rights, and the command line that drives them. Every test
 * opens its own TestDatabase and feeds passwords through ScriptedPrompt, whose asked count shows
 * whether a refusal came before or after a password was read. Results are read straight from the
 * password and rights tables through rowsOf and storedRights, and passwords are checked through
 * CredentialVerifier rather than by reading the stored hash.
 */
#include "TestDatabase.h"
#include "app/CredentialVerifier.h"
#include "cli/CommandLine.h"
#include "cli/UserCommands.h"

#include <QSet>
#include <QtTest>
#include <functional>

using opd::app::CredentialVerifier;
using opd::cli::CommandLine;
using opd::cli::PasswordPrompt;
using opd::cli::UserAdministration;
using opd::cli::UserRefused;
using opd::db::Connection;
using opd::test::TestDatabase;

namespace {

// Answers the prompts from a list; `beforeAnswer` lets a test act while the password is being typed.
class ScriptedPrompt : public PasswordPrompt {
  public:
    // As the tests below show, an interactive prompt is asked twice, the second time to confirm,
    // and a non-interactive one only once.
    ScriptedPrompt(bool interactive, QStringList answers) : interactive_(interactive), answers_(std::move(answers)) {}
    bool interactive() const override { return interactive_; }
    // Counts every call, even one that finds no answer left, and runs beforeAnswer before
    // answering, so a test can change the database in the middle of an add. An exhausted list
    // returns nullopt: the tests expect "No password" when nothing was read and "differ" when the
    // confirmation is missing.
    std::optional<QString> ask(const QString&) override {
        ++asked;
        if (beforeAnswer)
            beforeAnswer();
        if (answers_.isEmpty())
            return std::nullopt;
        return answers_.takeFirst();
    }
    // Zero after a refusal proves the refusal came before any password was read.
    int asked = 0;
    std::function<void()> beforeAnswer;

  private:
    bool interactive_;
    QStringList answers_;
};

// Inclusive at both ends: range(21, 45) holds 25 ids, range(95, 95) one, and a start above the end
// gives an empty list.
QList<int> range(int from, int to) {
    QList<int> ids;
    for (int id = from; id <= to; ++id)
        ids << id;
    return ids;
}

// No department or administrator flag is set here; the first test expects such an employee to be
// stored with department 18.
UserAdministration::NewEmployee employee(const QString& id) {
    UserAdministration::NewEmployee e;
    e.id = id;
    e.lastName = QStringLiteral("Dela Cruz");
    e.firstName = QStringLiteral("Juan");
    e.middleName = QStringLiteral("Santos");
    e.position = QStringLiteral("Nurse");
    return e;
}

// The table name is substituted into the SQL text, while the id is bound as a parameter.
int rowsOf(Connection& c, const QString& table, const QString& id) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE EmployeeID = ?").arg(table), {id}).toInt();
}

// menu id -> granted, read straight from the table.
QMap<int, bool> storedRights(Connection& c, const QString& id) {
    QMap<int, bool> rights;
    for (const auto row :
         c.query(QStringLiteral("SELECT menuid, Status FROM patient_data.tbOPDUserSetting WHERE EmployeeID = ?"), {id})) {
        // Status is stored as text and only the exact "True" counts as granted; any other value
        // reads as revoked. The map keeps ids in ascending order and would fold a repeated menu id
        // into one key.
        rights.insert(row.text(QStringLiteral("menuid")).toInt(), row.text(QStringLiteral("Status")) == QLatin1String("True"));
    }
    return rights;
}

// Sixteen characters, so chopping one still leaves a valid length and that rejection comes from
// the mismatch alone; its lower-case letters make toUpper a different string.
const QString goodPassword = QStringLiteral("Tama-ang-Pasok 7");

} // namespace

class TestUserCommands : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // An interactive add asks for the password and a confirmation, then writes one master row and
    // one main row; without the administrator flag no rights rows are written.
    void addStoresOnlyAnArgon2idHash() {
        TestDatabase db;
        auto& c = db.connection();
        ScriptedPrompt prompt(true, {goodPassword, goodPassword});
        UserAdministration(c, prompt).add(employee(QStringLiteral("N100")));
        QCOMPARE(prompt.asked, 2);

        const auto master = c.query(QStringLiteral("SELECT * FROM password.tbPasswordMaster WHERE EmployeeID = ?"),
                                    {QStringLiteral("N100")});
        QCOMPARE(master.size(), 1);
        QCOMPARE(master.first().text(QStringLiteral("LastName")), QStringLiteral("Dela Cruz"));
        QCOMPARE(master.first().text(QStringLiteral("DepartmentID")), QStringLiteral("18"));
        QCOMPARE(master.first().text(QStringLiteral("Position")), QStringLiteral("Nurse"));
        QCOMPARE(master.first().text(QStringLiteral("Status")), QStringLiteral("A"));
        const auto main = c.query(QStringLiteral("SELECT PasswordHash, Password, DepartmentID FROM password.tbPasswordMain "
                                                 "WHERE EmployeeID = ?"),
                                  {QStringLiteral("N100")});
        QCOMPARE(main.size(), 1);
        QVERIFY(main.first().text(QStringLiteral("PasswordHash")).startsWith(QLatin1String("$argon2id$")));
        QVERIFY(main.first().isNull(QStringLiteral("Password")));
        QCOMPARE(main.first().text(QStringLiteral("DepartmentID")), QStringLiteral("18"));
        QCOMPARE(rowsOf(c, QStringLiteral("patient_data.tbOPDUserSetting"), QStringLiteral("N100")), 0);

        // Neither the password nor any piece of it is stored in any column.
        for (const QString& table : {QStringLiteral("password.tbPasswordMaster"), QStringLiteral("password.tbPasswordMain")}) {
            const auto rows = c.query(QStringLiteral("SELECT * FROM %1").arg(table));
            // Guards against an empty table letting the scan pass with nothing checked.
            QVERIFY(!rows.isEmpty());
            // Checks every value against the whole password and against its first and last eight
            // characters, so a partial copy would also be caught.
            for (int r = 0; r < rows.size(); ++r)
                for (const QVariant& value : rows.values(r))
                    for (const QString& piece : {goodPassword, goodPassword.left(8), goodPassword.right(8)})
                        QVERIFY2(!value.toString().contains(piece), qPrintable(table));
        }

        // The upper-cased and one-character-shorter forms must fail, so the check is case
        // sensitive and uses the whole string.
        CredentialVerifier verifier(c);
        QVERIFY(verifier.verify(QStringLiteral("N100"), goodPassword));
        QVERIFY(!verifier.verify(QStringLiteral("N100"), goodPassword.toUpper()));
        QVERIFY(!verifier.verify(QStringLiteral("N100"), goodPassword.chopped(1)));
    }

    // A non-interactive prompt is asked only once. An administrator gets one granted row for every
    // menu id from firstMenuId to lastMenuId and keeps the department given, 00, instead of 18.
    void administratorGetsEveryRight() {
        TestDatabase db;
        auto& c = db.connection();
        ScriptedPrompt prompt(false, {goodPassword});
        auto admin = employee(QStringLiteral("ADMIN"));
        admin.administrator = true;
        admin.department = QStringLiteral("00");
        UserAdministration users(c, prompt);
        users.add(admin);

        const auto rights = storedRights(c, QStringLiteral("ADMIN"));
        QCOMPARE(rights.keys(), range(UserAdministration::firstMenuId, UserAdministration::lastMenuId));
        QVERIFY(!rights.values().contains(false));
        QCOMPARE(c.scalar(QStringLiteral("SELECT DepartmentID FROM password.tbPasswordMain WHERE EmployeeID = ?"),
                          {QStringLiteral("ADMIN")})
                     .toString(),
                 QStringLiteral("00"));
        const auto listed = users.employees();
        QCOMPARE(listed.size(), 1);
        // The granted count equals lastMenuId, which together with the keys check above shows the
        // ids start at 1.
        QCOMPARE(listed.first().grantedRights, UserAdministration::lastMenuId);
        QVERIFY(listed.first().hasPasswordHash);
        QVERIFY(CredentialVerifier(c).verify(QStringLiteral("ADMIN"), goodPassword));
    }

    // The ID match ignores letter case and surrounding blanks: "nurse7" blocks "NURSE7", and
    // "N201" blocks "  N201 ".
    void existingIdIsRefusedAndNothingIsWritten_data() {
        QTest::addColumn<QString>("taken");
        QTest::addColumn<QString>("requested");
        QTest::newRow("same ID") << "N200" << "N200";
        QTest::newRow("differs only in capitals") << "nurse7" << "NURSE7";
        QTest::newRow("surrounded by blanks") << "N201" << "  N201 ";
    }
    // The second add is for an administrator with another last name and password, so any partial
    // write would show as an extra row, rights rows, a changed last name or a changed hash.
    void existingIdIsRefusedAndNothingIsWritten() {
        QFETCH(QString, taken);
        QFETCH(QString, requested);
        TestDatabase db;
        auto& c = db.connection();
        ScriptedPrompt first(false, {goodPassword});
        UserAdministration(c, first).add(employee(taken));
        const QString hashBefore =
            c.scalar(QStringLiteral("SELECT PasswordHash FROM password.tbPasswordMain WHERE EmployeeID = ?"), {taken})
                .toString();

        ScriptedPrompt second(false, {QStringLiteral("other password 2")});
        auto again = employee(requested);
        again.administrator = true;
        again.lastName = QStringLiteral("Other");
        try {
            UserAdministration(c, second).add(again);
            QFAIL("an existing ID must be refused");
        } catch (const UserRefused& e) {
            // The message names the ID with its blanks trimmed.
            QVERIFY2(e.message().contains(requested.trimmed()), qPrintable(e.message()));
            QVERIFY2(e.message().contains(QLatin1String("already exists")), qPrintable(e.message()));
        }
        QCOMPARE(second.asked, 0); // refused before asking for a password
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM password.tbPasswordMaster")).toInt(), 1);
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM password.tbPasswordMain")).toInt(), 1);
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbOPDUserSetting")).toInt(), 0);
        QCOMPARE(c.scalar(QStringLiteral("SELECT LastName FROM password.tbPasswordMaster")).toString(),
                 QStringLiteral("Dela Cruz"));
        QCOMPARE(c.scalar(QStringLiteral("SELECT PasswordHash FROM password.tbPasswordMain WHERE EmployeeID = ?"), {taken})
                     .toString(),
                 hashBefore);
    }

    // Another workstation adds the same ID while the password is being typed.
    void idTakenWhileTypingIsRefusedWithoutTrace() {
        TestDatabase db;
        auto& c = db.connection();
        // A second connection, so its insert lands as another workstation's write while the first
        // connection is in the middle of add.
        auto other = db.openAnother();
        ScriptedPrompt prompt(false, {goodPassword});
        // Runs inside ask, after the ID was found free and before the password is returned, so the
        // ID is taken by the time add writes.
        prompt.beforeAnswer = [&other] {
            other->execute(QStringLiteral("INSERT INTO password.tbPasswordMain (EmployeeID, DepartmentID) VALUES (?, ?)"),
                           {QStringLiteral("N300"), QStringLiteral("00")});
        };
        auto admin = employee(QStringLiteral("N300"));
        admin.administrator = true;
        QVERIFY_THROWS_EXCEPTION(UserRefused, UserAdministration(c, prompt).add(admin));
        QCOMPARE(prompt.asked, 1);
        // Only the other workstation's row remains, its hash still null, so nothing of this add
        // was written.
        QCOMPARE(rowsOf(c, QStringLiteral("password.tbPasswordMaster"), QStringLiteral("N300")), 0);
        QCOMPARE(rowsOf(c, QStringLiteral("password.tbPasswordMain"), QStringLiteral("N300")), 1);
        QVERIFY(c.scalar(QStringLiteral("SELECT PasswordHash FROM password.tbPasswordMain WHERE EmployeeID = ?"),
                         {QStringLiteral("N300")})
                    .isNull());
        QCOMPARE(rowsOf(c, QStringLiteral("patient_data.tbOPDUserSetting"), QStringLiteral("N300")), 0);
        // No transaction may stay open after the exception leaves add.
        QCOMPARE(c.transactionDepth(), 0);
    }

    // refusal is matched as a substring, and asked counts the answers read before the outcome.
    void passwordRules_data() {
        QTest::addColumn<bool>("interactive");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("refusal"); // empty: accepted
        QTest::addColumn<int>("asked");
        QTest::newRow("typed twice") << true << QStringList{goodPassword, goodPassword} << "" << 2;
        QTest::newRow("exactly eight") << true << QStringList{"12345678", "12345678"} << "" << 2;
        QTest::newRow("piped line, asked once") << false << QStringList{goodPassword} << "" << 1;
        // Refused after the first answer, before a confirmation is asked for.
        QTest::newRow("seven characters") << true << QStringList{"1234567", "1234567"} << "shorter than 8" << 1;
        // Seven characters that take fourteen bytes: the length rule counts characters, not
        // encoded bytes, so this is still too short.
        QTest::newRow("seven characters, fourteen bytes")
            << false << QStringList{QString(7, QChar(0x00F1))} << "shorter than 8" << 1;
        QTest::newRow("empty") << true << QStringList{"", ""} << "shorter than 8" << 1;
        QTest::newRow("second differs") << true << QStringList{goodPassword, goodPassword + "x"} << "differ" << 2;
        // The second ask of an interactive prompt gets nullopt, which is refused as a mismatch
        // rather than as missing input.
        QTest::newRow("second missing") << true << QStringList{goodPassword} << "differ" << 2;
        QTest::newRow("no input") << false << QStringList{} << "No password" << 1;
    }
    // OLD1 is created first with a known password, so changePassword has a row to replace and a
    // refused row can show the old password still works.
    void passwordRules() {
        QFETCH(bool, interactive);
        QFETCH(QStringList, answers);
        QFETCH(QString, refusal);
        QFETCH(int, asked);
        TestDatabase db;
        auto& c = db.connection();
        CredentialVerifier verifier(c);
        const QString oldPassword = QStringLiteral("the old password");
        {
            ScriptedPrompt setup(false, {oldPassword});
            UserAdministration(c, setup).add(employee(QStringLiteral("OLD1")));
        }

        // The same rules for a new employee and for a new password.
        ScriptedPrompt forAdd(interactive, answers);
        // Separate prompts with the same answers, so each call reads the list from its start and
        // keeps its own count.
        ScriptedPrompt forPasswd(interactive, answers);
        QString addRefusal;
        QString passwdRefusal;
        try {
            UserAdministration(c, forAdd).add(employee(QStringLiteral("NEW1")));
        } catch (const UserRefused& e) {
            addRefusal = e.message();
        }
        try {
            UserAdministration(c, forPasswd).changePassword(QStringLiteral("OLD1"));
        } catch (const UserRefused& e) {
            passwdRefusal = e.message();
        }
        QCOMPARE(forAdd.asked, asked);
        QCOMPARE(forPasswd.asked, asked);
        // Accepted: NEW1 and OLD1 both verify with the first answer and the old password stops
        // working. Refused: NEW1 has no row in either table and OLD1 keeps its old password.
        if (refusal.isEmpty()) {
            QVERIFY2(addRefusal.isEmpty(), qPrintable(addRefusal));
            QVERIFY2(passwdRefusal.isEmpty(), qPrintable(passwdRefusal));
            QVERIFY(verifier.verify(QStringLiteral("NEW1"), answers.first()));
            QVERIFY(verifier.verify(QStringLiteral("OLD1"), answers.first()));
            QVERIFY(!verifier.verify(QStringLiteral("OLD1"), oldPassword));
        } else {
            QVERIFY2(addRefusal.contains(refusal), qPrintable(addRefusal));
            QVERIFY2(passwdRefusal.contains(refusal), qPrintable(passwdRefusal));
            QCOMPARE(rowsOf(c, QStringLiteral("password.tbPasswordMaster"), QStringLiteral("NEW1")), 0);
            QCOMPARE(rowsOf(c, QStringLiteral("password.tbPasswordMain"), QStringLiteral("NEW1")), 0);
            QVERIFY(verifier.verify(QStringLiteral("OLD1"), oldPassword));
        }
    }

    // An unknown ID is refused before the prompt is asked, and no password row is created for it.
    void passwdOfUnknownEmployeeIsRefused() {
        TestDatabase db;
        auto& c = db.connection();
        ScriptedPrompt prompt(false, {goodPassword});
        try {
            UserAdministration(c, prompt).changePassword(QStringLiteral("GHOST"));
            QFAIL("an unknown employee must be refused");
        } catch (const UserRefused& e) {
            QVERIFY2(e.message().contains(QLatin1String("GHOST")), qPrintable(e.message()));
        }
        QCOMPARE(prompt.asked, 0);
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM password.tbPasswordMain")).toInt(), 0);
    }

    // An employee of the master table without a password row gets one in the master's department.
    void passwdCreatesTheMissingPasswordRow() {
        TestDatabase db;
        auto& c = db.connection();
        // A master row with department 00 and no main row; changePassword must create the main row
        // with that department rather than 18.
        c.execute(QStringLiteral("INSERT INTO password.tbPasswordMaster (EmployeeID, LastName, FirstName, DepartmentID) "
                                 "VALUES (?, ?, ?, ?)"),
                  {QStringLiteral("M1"), QStringLiteral("Reyes"), QStringLiteral("Ana"), QStringLiteral("00")});
        ScriptedPrompt prompt(false, {goodPassword});
        UserAdministration(c, prompt).changePassword(QStringLiteral("M1"));
        QCOMPARE(c.scalar(QStringLiteral("SELECT DepartmentID FROM password.tbPasswordMain WHERE EmployeeID = ?"),
                          {QStringLiteral("M1")})
                     .toString(),
                 QStringLiteral("00"));
        QVERIFY(CredentialVerifier(c).verify(QStringLiteral("M1"), goodPassword));
    }

    void rightsChanges_data() {
        QTest::addColumn<QString>("before"); // granted first, as a list
        QTest::addColumn<bool>("all");
        QTest::addColumn<bool>("none");
        QTest::addColumn<QString>("grant");
        QTest::addColumn<QString>("revoke");
        QTest::addColumn<QList<int>>("granted");
        QTest::addColumn<QList<int>>("revoked");
        // 21-45 adds 25 ids to 61 and 62.
        QTest::newRow("ids and a range") << "" << false << false << "61,62,21-45" << "" << (QList<int>{61, 62} + range(21, 45))
                                         << QList<int>{};
        // Blanks around ids and dashes are allowed, and overlapping pieces merge: 5-10, 8-12 and 7
        // give 5 through 12 once each.
        QTest::newRow("overlapping ranges, blanks") << "" << false << false << " 5 - 10,8-12, 7 " << ""
                                                    << range(5, 12) << QList<int>{};
        QTest::newRow("single-id range") << "" << false << false << "95-95" << "" << QList<int>{95} << QList<int>{};
        // Revoking 3 and 7-8 from 1-10 turns those three rows to revoked and leaves the other
        // seven granted.
        QTest::newRow("revoke updates existing rows")
            << "1-10" << false << false << "" << "3,7-8" << (QList<int>{1, 2, 4, 5, 6, 9, 10}) << QList<int>{3, 7, 8};
        // Revoking an id that has no row still writes a revoked row for it.
        QTest::newRow("revoke writes a row where none was") << "" << false << false << "" << "93" << QList<int>{}
                                                            << QList<int>{93};
        // all grants 1 through 95 and the revoke applies after it, leaving 1-89 granted and 90-95
        // revoked.
        QTest::newRow("all, then revoke") << "" << true << false << "" << "90-95" << range(1, 89) << range(90, 95);
        // none writes a revoked row for every id, including those never granted before, and the
        // grant applies after it: 1 and 95 granted, 2 through 94 revoked.
        QTest::newRow("none, then grant") << "2-60" << false << true << "1,95" << "" << QList<int>{1, 95} << range(2, 94);
        QTest::newRow("grant and revoke together") << "10-20" << false << false << "30-31" << "10-12"
                                                   << (range(13, 20) + range(30, 31)) << range(10, 12);
    }
    // R1, not an administrator, starts with no rights rows; R2 is an administrator whose 95
    // granted rows must stay untouched by any change to R1.
    void rightsChanges() {
        QFETCH(QString, before);
        QFETCH(bool, all);
        QFETCH(bool, none);
        QFETCH(QString, grant);
        QFETCH(QString, revoke);
        QFETCH(QList<int>, granted);
        QFETCH(QList<int>, revoked);
        TestDatabase db;
        auto& c = db.connection();
        ScriptedPrompt prompt(false, {goodPassword});
        UserAdministration users(c, prompt);
        users.add(employee(QStringLiteral("R1")));
        // A second employee whose rights must stay as they are.
        ScriptedPrompt prompt2(false, {goodPassword});
        auto bystander = employee(QStringLiteral("R2"));
        bystander.administrator = true;
        UserAdministration(c, prompt2).add(bystander);

        if (!before.isEmpty()) {
            UserAdministration::RightsChange setup;
            setup.grant = UserAdministration::parseMenuIds(before);
            users.changeRights(QStringLiteral("R1"), setup);
        }
        UserAdministration::RightsChange change;
        change.all = all;
        change.none = none;
        if (!grant.isEmpty())
            change.grant = UserAdministration::parseMenuIds(grant);
        if (!revoke.isEmpty())
            change.revoke = UserAdministration::parseMenuIds(revoke);
        users.changeRights(QStringLiteral("R1"), change);

        const auto stored = storedRights(c, QStringLiteral("R1"));
        QCOMPARE(rowsOf(c, QStringLiteral("patient_data.tbOPDUserSetting"), QStringLiteral("R1")),
                 static_cast<int>(stored.size())); // one row per menu id
        // The map iterates in key order, so both lists come out sorted; the expected lists are
        // sorted as well, since rows such as 61, 62 followed by 21-45 build them out of order.
        QList<int> storedGranted;
        QList<int> storedRevoked;
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            (it.value() ? storedGranted : storedRevoked) << it.key();
        std::sort(granted.begin(), granted.end());
        std::sort(revoked.begin(), revoked.end());
        QCOMPARE(storedGranted, granted);
        QCOMPARE(storedRevoked, revoked);
        QCOMPARE(storedRights(c, QStringLiteral("R2")).keys(), range(1, 95));
        QVERIFY(!storedRights(c, QStringLiteral("R2")).values().contains(false));

        // The listing follows the ids as numbers and agrees with the table.
        const auto listed = users.rights(QStringLiteral("R1"));
        QCOMPARE(listed.size(), stored.size());
        QList<int> listedIds;
        for (const auto& right : listed) {
            listedIds << right.menuId.toInt();
            // menuId comes back as text and is converted to match the table's numeric keys;
            // comparing listedIds with the sorted keys proves numeric order, where text order
            // would put 10 before 2.
            QCOMPARE(UserAdministration::isGranted(right.status), stored.value(right.menuId.toInt()));
        }
        QCOMPARE(listedIds, stored.keys());
    }

    // named is the text the refusal message must contain, usually the offending piece itself.
    void badRightsAreRefused_data() {
        QTest::addColumn<QString>("employeeId");
        QTest::addColumn<QString>("grant");
        QTest::addColumn<QString>("revoke");
        QTest::addColumn<QString>("named"); // what the message must name
        QTest::newRow("zero") << "R1" << "0" << "" << "0";
        QTest::newRow("above 95") << "R1" << "61,96" << "" << "96";
        QTest::newRow("range past 95") << "R1" << "90-100" << "" << "100";
        QTest::newRow("backwards range") << "R1" << "45-21" << "" << "45-21";
        QTest::newRow("not a number") << "R1" << "61,abc" << "" << "abc";
        // Two commas with nothing between them make an empty item, which is refused rather than
        // skipped.
        QTest::newRow("empty item") << "R1" << "61,,62" << "" << "empty";
        QTest::newRow("open range") << "R1" << "" << "5-" << "5-";
        QTest::newRow("negative") << "R1" << "-3" << "" << "-3";
        // An id may not be both granted and revoked in one change; 15 lies inside 10-20.
        QTest::newRow("granted and revoked") << "R1" << "10-20" << "15" << "15";
        QTest::newRow("unknown employee") << "NOBODY" << "5" << "" << "NOBODY";
    }
    // Parsing happens inside the try, so a refusal may come from parseMenuIds or from
    // changeRights; either way the whole rights table must still be empty afterwards.
    void badRightsAreRefused() {
        QFETCH(QString, employeeId);
        QFETCH(QString, grant);
        QFETCH(QString, revoke);
        QFETCH(QString, named);
        TestDatabase db;
        auto& c = db.connection();
        ScriptedPrompt prompt(false, {goodPassword});
        UserAdministration users(c, prompt);
        users.add(employee(QStringLiteral("R1")));
        QString message;
        try {
            UserAdministration::RightsChange change;
            if (!grant.isEmpty())
                change.grant = UserAdministration::parseMenuIds(grant);
            if (!revoke.isEmpty())
                change.revoke = UserAdministration::parseMenuIds(revoke);
            users.changeRights(employeeId, change);
        } catch (const UserRefused& e) {
            message = e.message();
        }
        QVERIFY2(message.contains(named), qPrintable(QStringLiteral("message: \"%1\"").arg(message)));
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM patient_data.tbOPDUserSetting")).toInt(), 0);
    }

    // The command line: exit codes, and a password given as an argument is neither used nor repeated.
    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message"); // in the output or the error text
        // No piece of this value may reach the output; "Secret" is the part looked for below.
        const QString secret = QStringLiteral("Sup3r-Secret-Value");
        QTest::newRow("add") << QStringList{"add", "--id", "C2", "--last-name", "Lim", "--first-name", "Rosa", "--admin"}
                             << 0 << "C2";
        // A password given as an argument is refused with code 2 before any prompt, and the
        // message says where it would be exposed.
        QTest::newRow("password option") << QStringList{"add", "--id", "C2", "--last-name", "Lim", "--first-name", "Rosa",
                                                        "--password", secret}
                                         << 2 << "process list";
        QTest::newRow("password option with =") << QStringList{"passwd", "--id", "C1", "--passwd=" + secret} << 2
                                                << "shell history";
        QTest::newRow("password as a stray argument") << QStringList{"passwd", "--id", "C1", secret} << 2
                                                      << "unexpected argument";
        QTest::newRow("flag given a value") << QStringList{"add", "--id", "C2", "--last-name", "Lim", "--first-name",
                                                           "Rosa", "--admin", secret}
                                            << 2 << "--admin takes no value";
        QTest::newRow("no id") << QStringList{"passwd"} << 2 << "--id is required";
        QTest::newRow("missing first name") << QStringList{"add", "--id", "C2", "--last-name", "Lim"} << 2
                                            << "--first-name is required";
        QTest::newRow("unknown option") << QStringList{"list", "--verbose"} << 2 << "--verbose";
        QTest::newRow("unknown subcommand") << QStringList{"remove", "--id", "C1"} << 2 << "remove";
        // Code 1 marks refusals raised by the administration, such as an existing ID, an unknown
        // ID or a menu id outside 1..95; code 2 marks arguments the command line itself rejects.
        QTest::newRow("existing id") << QStringList{"add", "--id", "C1", "--last-name", "Lim", "--first-name", "Rosa"}
                                     << 1 << "already exists";
        QTest::newRow("passwd of unknown id") << QStringList{"passwd", "--id", "C9"} << 1 << "C9";
        QTest::newRow("passwd") << QStringList{"passwd", "--id", "C1"} << 0 << "C1";
        QTest::newRow("rights outside 1..95") << QStringList{"rights", "--id", "C1", "--grant", "61,96"} << 1 << "96";
        QTest::newRow("rights with nothing to do") << QStringList{"rights", "--id", "C1"} << 2 << "nothing to do";
        QTest::newRow("rights all and none") << QStringList{"rights", "--id", "C1", "--all", "--none"} << 2 << "--none";
        // The ids are given out of order, and --list prints the rights with menu names,
        // NewRegistration among them.
        QTest::newRow("rights listed") << QStringList{"rights", "--id", "C1", "--grant", "62,61", "--list"} << 0
                                       << "NewRegistration";
        QTest::newRow("list") << QStringList{"list"} << 0 << "Dela Cruz";
    }
    // C1 is added first, so the passwd, rights and existing-ID rows have an employee to act on.
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        TestDatabase db;
        {
            ScriptedPrompt setup(false, {goodPassword});
            UserAdministration(db.connection(), setup).add(employee(QStringLiteral("C1")));
        }
        const int before = db.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM password.tbPasswordMain")).toInt();
        QStringList full = arguments;
        // The database option and its URL go right after the subcommand, at positions 1 and 2.
        full.insert(1, QStringLiteral("--database"));
        full.insert(2, db.url().toString());
        const QString newPassword = QStringLiteral("another good one");
        ScriptedPrompt prompt(false, {newPassword});
        QString outText;
        QString errText;
        int code = 0;
        {
            QTextStream out(&outText);
            QTextStream err(&errText);
            // The streams live in their own scope, so they are destroyed, and thereby flushed,
            // before the strings are read.
            code = opd::cli::runUserCommand(CommandLine(full), prompt, out, err);
        }
        QVERIFY2(code == exitCode, qPrintable(outText + errText));
        QVERIFY2((outText + errText).contains(message), qPrintable(outText + errText));
        // "Secret" is part of the value passed as an argument, so its absence shows the command
        // never echoes it; the prompted password must not appear either.
        QVERIFY(!(outText + errText).contains(QLatin1String("Secret")));
        QVERIFY(!(outText + errText).contains(newPassword));
        // A failed run must not have asked for a password or added a password row, and C1 must
        // keep its password.
        if (exitCode != 0) {
            QCOMPARE(prompt.asked, 0);
            QCOMPARE(db.connection().scalar(QStringLiteral("SELECT COUNT(*) FROM password.tbPasswordMain")).toInt(), before);
            QVERIFY(CredentialVerifier(db.connection()).verify(QStringLiteral("C1"), goodPassword));
        } else if (prompt.asked > 0) {
            QVERIFY(CredentialVerifier(db.connection()).verify(arguments.at(arguments.indexOf("--id") + 1), newPassword));
        }
    }
};

QTEST_GUILESS_MAIN(TestUserCommands)
#include "tst_usercommands.moc"
