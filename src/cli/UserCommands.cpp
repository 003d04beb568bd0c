/*
 * Implements `opd-admin user` and the UserAdministration class behind it. runUserCommand refuses
 * any password-like option, dispatches on the first positional argument (add, passwd, rights or
 * list), checks the options, opens the database and calls UserAdministration. It maps exceptions
 * to exit codes: Usage gives 2 with the usage text; UserRefused, db::DbError and other
 * std::exception give 1. An employee may sit in password.tbPasswordMaster, password.tbPasswordMain
 * or both, and rights live in patient_data.tbOPDUserSetting. Each method validates input and reads
 * any password before it opens a db::TransactionGuard, and calls commit() only as its last step.
 */
#include "UserCommands.h"

#include "admin/UserRights.h"
#include "app/CredentialVerifier.h"
#include "cli/CommandLine.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Schema.h"

#include <QMap>
#include <QRegularExpression>
#include <algorithm>

namespace opd::cli {

namespace {

// Column widths of the password tables; SQLite would not enforce them, so both backends check here.
constexpr int idWidth = 20;
constexpr int nameWidth = 60;
constexpr int departmentWidth = 10;

// Wraps text in double quotes for messages, so user input stands apart from the sentence around
// it.
QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Trims the input and refuses it when empty, longer than 20 characters, or holding any inner blank
// or non-printing character. Callers use the returned trimmed ID from then on, so " ab " is stored
// as "ab".
QString checkedId(const QString& raw) {
    const QString id = raw.trimmed();
    if (id.isEmpty())
        throw UserRefused(QStringLiteral("The employee ID is empty."));
    if (id.size() > idWidth)
        throw UserRefused(QStringLiteral("The employee ID %1 is longer than %2 characters.").arg(quoted(id)).arg(idWidth));
    for (const QChar c : id)
        if (c.isSpace() || !c.isPrint())
            throw UserRefused(
                QStringLiteral("The employee ID %1 holds a blank or a control character.").arg(quoted(id)));
    return id;
}

// Trims the text. It refuses an empty value only when required, and refuses any value longer than
// width, counted in QChar units of the trimmed text. An optional field may come back empty.
QString checkedText(const QString& raw, const QString& what, int width, bool required) {
    const QString text = raw.trimmed();
    if (required && text.isEmpty())
        throw UserRefused(QStringLiteral("The %1 is empty.").arg(what));
    if (text.size() > width)
        throw UserRefused(QStringLiteral("The %1 %2 is longer than %3 characters.").arg(what, quoted(text)).arg(width));
    return text;
}

// The bounds are inclusive: both firstMenuId and lastMenuId are accepted.
void checkMenuId(int id) {
    if (id < UserAdministration::firstMenuId || id > UserAdministration::lastMenuId)
        throw UserRefused(QStringLiteral("Menu id %1 is outside %2 to %3.")
                              .arg(id)
                              .arg(UserAdministration::firstMenuId)
                              .arg(UserAdministration::lastMenuId));
}

// Forms "Last, First Middle" and drops missing parts: ("L","F","") gives "L, F", ("","F","M")
// gives "F M", and three blanks give "".
QString fullName(const QString& last, const QString& first, const QString& middle) {
    QString name = last.trimmed();
    const QString given = QStringList{first.trimmed(), middle.trimmed()}.join(QLatin1Char(' ')).trimmed();
    if (!given.isEmpty())
        name += (name.isEmpty() ? QString() : QStringLiteral(", ")) + given;
    return name;
}

void writeRight(db::Connection& connection, const QString& employeeId, int menuId, bool granted) {
    admin::UserRights::write(connection, employeeId, menuId, granted);
}

} // namespace

QString UserAdministration::rightName(int menuId) {
    return admin::UserRights::rightName(menuId);
}

bool UserAdministration::isGranted(const QVariant& status) {
    return admin::UserRights::isGranted(status);
}

// Items are separated by commas; each is one number or a range "a-b", with blanks allowed around
// the dash. Both ends must lie in the menu range, and the result is sorted and deduplicated. For
// example, "61,62,21-23,22" gives 21, 22, 23, 61, 62. An empty list, an empty item such as "1,,2"
// or a trailing comma, and a backward range such as "45-21" are all refused.
QList<int> UserAdministration::parseMenuIds(const QString& list) {
    // The pattern is static, so it is compiled once. The 1-to-6-digit limit keeps toInt within int
    // before the range check.
    static const QRegularExpression item(QStringLiteral("^(\\d{1,6})(?:\\s*-\\s*(\\d{1,6}))?$"));
    QList<int> ids;
    if (list.trimmed().isEmpty())
        throw UserRefused(QStringLiteral("The list of menu ids is empty."));
    for (const QString& raw : list.split(QLatin1Char(','))) {
        const QString token = raw.trimmed();
        if (token.isEmpty())
            throw UserRefused(QStringLiteral("The list of menu ids %1 has an empty item.").arg(quoted(list)));
        const auto match = item.match(token);
        if (!match.hasMatch())
            throw UserRefused(
                QStringLiteral("%1 is neither a menu id nor a range of them such as 21-45.").arg(quoted(token)));
        const int from = match.captured(1).toInt();
        const int to = match.hasCaptured(2) ? match.captured(2).toInt() : from;
        if (from > to)
            throw UserRefused(QStringLiteral("The range %1 runs backwards.").arg(quoted(token)));
        // Both ends are checked before the loop, so a range can only add ids between firstMenuId
        // and lastMenuId.
        checkMenuId(from);
        checkMenuId(to);
        for (int id = from; id <= to; ++id)
            ids << id;
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// Adds the match counts of both password tables, so an ID known to either table counts as
// existing.
bool UserAdministration::exists(const QString& employeeId) {
    return connection_
               .scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM password.tbPasswordMaster WHERE EmployeeID = ?) + "
                                      "(SELECT COUNT(*) FROM password.tbPasswordMain WHERE EmployeeID = ?)"),
                       {employeeId, employeeId})
               .toInt() > 0;
}

// Length is counted in Unicode code points through toUcs4, so a character outside the BMP counts
// once. When input ends (nullopt), the call is refused.
QString UserAdministration::readNewPassword(const QString& employeeId) {
    const auto first = prompt_.ask(QStringLiteral("New password for %1: ").arg(employeeId));
    if (!first)
        throw UserRefused(QStringLiteral("No password was given (the input ended); nothing was changed."));
    if (first->toUcs4().size() < minimumPasswordLength)
        throw UserRefused(QStringLiteral("The password is shorter than %1 characters; nothing was changed.")
                              .arg(minimumPasswordLength));
    // Confirmation is asked only from an interactive prompt. With piped input, a single line is
    // the password.
    if (prompt_.interactive()) {
        const auto second = prompt_.ask(QStringLiteral("Type it again: "));
        if (!second || *second != *first)
            throw UserRefused(QStringLiteral("The two passwords typed differ; nothing was changed."));
    }
    return *first;
}

// Validates every field before touching the database. The taken check runs twice: once before the
// prompt, so a taken ID fails without asking for a password, and again inside the transaction, in
// case the ID was added while the user typed.
void UserAdministration::add(const NewEmployee& employee) {
    const QString id = checkedId(employee.id);
    const QString last = checkedText(employee.lastName, QStringLiteral("last name"), nameWidth, true);
    const QString first = checkedText(employee.firstName, QStringLiteral("first name"), nameWidth, true);
    const QString middle = checkedText(employee.middleName, QStringLiteral("middle name"), nameWidth, false);
    const QString department = checkedText(employee.department, QStringLiteral("department"), departmentWidth, true);
    const QString position = checkedText(employee.position, QStringLiteral("position"), nameWidth, false);

    // IDs that differ only in capitals would be told apart by the login but not by people.
    const auto takenBy = [this, &id] {
        return connection_
            .scalar(QStringLiteral("SELECT EmployeeID FROM password.tbPasswordMaster WHERE UPPER(EmployeeID) = UPPER(?) "
                                   "UNION SELECT EmployeeID FROM password.tbPasswordMain WHERE UPPER(EmployeeID) = "
                                   "UPPER(?)"),
                    {id, id})
            .toString();
    };
    const auto refuseTaken = [&id](const QString& existing) {
        throw UserRefused(
            (existing == id ? QStringLiteral("Employee ID %1 already exists; nothing was added.").arg(quoted(id))
                            : QStringLiteral("Employee ID %1 already exists as %2; nothing was added.")
                                  .arg(quoted(id), quoted(existing))) +
            QStringLiteral(" Use \"opd-admin user passwd\" to change a password."));
    };
    if (const QString existing = takenBy(); !existing.isEmpty())
        refuseTaken(existing);

    const QString password = readNewPassword(id);

    db::TransactionGuard transaction(connection_);
    if (const QString existing = takenBy(); !existing.isEmpty())
        refuseTaken(existing);
    // The master row gets Status 'A'. An empty middle name or position is stored as NULL rather
    // than as an empty string.
    connection_.execute(QStringLiteral("INSERT INTO password.tbPasswordMaster (EmployeeID, LastName, FirstName, "
                                       "MiddleName, DepartmentID, Position, Status) VALUES (?, ?, ?, ?, ?, ?, 'A')"),
                        {id, last, first, middle.isEmpty() ? QVariant() : middle, department,
                         position.isEmpty() ? QVariant() : position});
    connection_.execute(QStringLiteral("INSERT INTO password.tbPasswordMain (EmployeeID, DepartmentID, LastName, "
                                       "FirstName) VALUES (?, ?, ?, ?)"),
                        {id, department, last, first});
    // The password is set only after both rows exist. Every right from firstMenuId to lastMenuId
    // follows for an administrator, and commit() comes last.
    app::CredentialVerifier(connection_).setPassword(id, password);
    if (employee.administrator)
        for (int menuId = firstMenuId; menuId <= lastMenuId; ++menuId)
            writeRight(connection_, id, menuId, true);
    transaction.commit();
}

void UserAdministration::changePassword(const QString& employeeId) {
    const QString id = checkedId(employeeId);
    if (!exists(id))
        throw UserRefused(QStringLiteral("There is no employee with ID %1; no password was changed.").arg(quoted(id)));
    const QString password = readNewPassword(id);

    // The insert below does nothing when the employee already has a tbPasswordMain row, because of
    // NOT EXISTS. COALESCE falls back to department '18' when the master row has none.
    db::TransactionGuard transaction(connection_);
    // An employee known only to the master table gets a password row in the master's department.
    connection_.execute(QStringLiteral("INSERT INTO password.tbPasswordMain (EmployeeID, DepartmentID, LastName, "
                                       "FirstName) SELECT EmployeeID, COALESCE(DepartmentID, '18'), LastName, "
                                       "FirstName FROM password.tbPasswordMaster M WHERE EmployeeID = ? AND NOT "
                                       "EXISTS (SELECT 1 FROM password.tbPasswordMain P WHERE P.EmployeeID = "
                                       "M.EmployeeID)"),
                        {id});
    // Runs after the insert, so an employee known only to the master table has a tbPasswordMain
    // row by now.
    app::CredentialVerifier(connection_).setPassword(id, password);
    transaction.commit();
}

// All checks come before the database is touched: all with none, ids out of range, an id both
// granted and revoked, then the employee's existence. The method returns how many distinct menu
// ids were written.
int UserAdministration::changeRights(const QString& employeeId, const RightsChange& change) {
    const QString id = checkedId(employeeId);
    if (change.all && change.none)
        throw UserRefused(QStringLiteral("Every right cannot be both granted and revoked; nothing was changed."));
    for (const int menuId : change.grant + change.revoke)
        checkMenuId(menuId);
    for (const int menuId : change.grant)
        if (change.revoke.contains(menuId))
            throw UserRefused(
                QStringLiteral("Menu id %1 is both granted and revoked; nothing was changed.").arg(menuId));
    if (!exists(id))
        throw UserRefused(QStringLiteral("There is no employee with ID %1; no right was changed.").arg(quoted(id)));

    // --all or --none first fills the whole range, then grant and revoke override single ids. For
    // example, --all with a revoke of 61 writes 95 rows with 61 revoked. QMap writes them in
    // ascending menu id and merges ids repeated across lists.
    QMap<int, bool> status;
    if (change.all || change.none)
        for (int menuId = firstMenuId; menuId <= lastMenuId; ++menuId)
            status.insert(menuId, change.all);
    for (const int menuId : change.grant)
        status.insert(menuId, true);
    for (const int menuId : change.revoke)
        status.insert(menuId, false);

    db::TransactionGuard transaction(connection_);
    for (auto it = status.cbegin(); it != status.cend(); ++it)
        writeRight(connection_, id, it.key(), it.value());
    transaction.commit();
    return static_cast<int>(status.size());
}

// Reads menuid as trimmed text, because stored ids need not be numbers. Only numeric ids get a
// right name. A NULL status is kept as a null QString so that the caller can print "(none)".
QList<UserAdministration::Right> UserAdministration::rights(const QString& employeeId) {
    const QString id = checkedId(employeeId);
    if (!exists(id))
        throw UserRefused(QStringLiteral("There is no employee with ID %1.").arg(quoted(id)));
    QList<Right> list;
    for (const auto row : connection_.query(
             QStringLiteral("SELECT menuid, Status FROM patient_data.tbOPDUserSetting WHERE EmployeeID = ?"), {id})) {
        Right right;
        right.menuId = row.text(QStringLiteral("menuid")).trimmed();
        right.status = row.isNull(QStringLiteral("Status")) ? QString() : row.text(QStringLiteral("Status"));
        bool numeric = false;
        const int number = right.menuId.toInt(&numeric);
        if (numeric)
            right.name = rightName(number);
        list << right;
    }
    // By the id as a number; ids that are not numbers go last.
    std::sort(list.begin(), list.end(), [](const Right& a, const Right& b) {
        bool aNumeric = false;
        bool bNumeric = false;
        const int x = a.menuId.toInt(&aNumeric);
        const int y = b.menuId.toInt(&bNumeric);
        // A numeric id sorts before a non-numeric one. Numbers compare as numbers, so "7" comes
        // before "12", where text order would give "12" first.
        if (aNumeric != bNumeric)
            return aNumeric;
        return aNumeric ? x < y : a.menuId < b.menuId;
    });
    return list;
}

// Source 1 sorts first, so the master row's name wins when both tables know the ID. The
// tbPasswordMain branch has no middle name. An unknown ID gives an empty string.
QString UserAdministration::employeeName(const QString& employeeId) {
    const auto rows = connection_.query(
        QStringLiteral("SELECT 1 AS Source, LastName, FirstName, MiddleName FROM password.tbPasswordMaster WHERE "
                       "EmployeeID = ? UNION ALL SELECT 2, LastName, FirstName, NULL FROM password.tbPasswordMain "
                       "WHERE EmployeeID = ? ORDER BY Source"),
        {employeeId, employeeId});
    if (rows.isEmpty())
        return {};
    const auto row = rows.first();
    return fullName(row.text(QStringLiteral("LastName")), row.text(QStringLiteral("FirstName")),
                    row.text(QStringLiteral("MiddleName")));
}

// Merges three queries into a QMap keyed by EmployeeID, so the list holds each ID once in string
// order. The name comes from the master table, or from tbPasswordMain when only that table knows
// the ID. Rights rows whose ID is in neither password table are ignored.
QList<UserAdministration::Employee> UserAdministration::employees() {
    QMap<QString, Employee> byId;
    for (const auto row : connection_.query(
             QStringLiteral("SELECT EmployeeID, LastName, FirstName, MiddleName FROM password.tbPasswordMaster"))) {
        Employee& e = byId[row.text(QStringLiteral("EmployeeID"))];
        e.name = fullName(row.text(QStringLiteral("LastName")), row.text(QStringLiteral("FirstName")),
                          row.text(QStringLiteral("MiddleName")));
    }
    for (const auto row : connection_.query(
             QStringLiteral("SELECT EmployeeID, LastName, FirstName, PasswordHash FROM password.tbPasswordMain"))) {
        const QString id = row.text(QStringLiteral("EmployeeID"));
        // Checked before operator[], which inserts a default Employee; afterwards the ID would
        // always look known.
        const bool known = byId.contains(id);
        Employee& e = byId[id];
        if (!known)
            e.name = fullName(row.text(QStringLiteral("LastName")), row.text(QStringLiteral("FirstName")), {});
        // An ID counts as having a password when any of its tbPasswordMain rows holds a non-empty
        // hash.
        e.hasPasswordHash = e.hasPasswordHash || !row.text(QStringLiteral("PasswordHash")).isEmpty();
    }
    for (const auto row : connection_.query(
             QStringLiteral("SELECT EmployeeID, Status FROM patient_data.tbOPDUserSetting"))) {
        const auto it = byId.find(row.text(QStringLiteral("EmployeeID")));
        if (it != byId.end() && isGranted(row.value(QStringLiteral("Status"))))
            ++it->grantedRights;
    }
    QList<Employee> list;
    for (auto it = byId.begin(); it != byId.end(); ++it) {
        // The ID is copied from the map key here, since the loops above never set it.
        it->id = it.key();
        list << *it;
    }
    return list;
}

// --- opd-admin user --------------------------------------------------------------------------------

namespace {

const char* const userUsage =
    "usage: opd-admin user SUBCOMMAND --database URL [options]\n"
    "\n"
    "  add     --id ID --last-name L --first-name F [--middle-name M] [--department D (18)]\n"
    "          [--position P] [--admin]     a new employee; --admin grants every right (menu ids 1-95)\n"
    "  passwd  --id ID                      a new password for an employee\n"
    "  rights  --id ID [--grant LIST] [--revoke LIST] [--all] [--none] [--list]\n"
    "                                       LIST: menu ids and ranges, such as 61,62,21-45\n"
    "  list                                 every employee, with password and number of rights\n"
    "\n"
    "The password is asked twice without echo; with standard input not a terminal, its first line\n"
    "is the password. It is never taken from the command line.\n";

// Thrown inside runUserCommand for usage errors; its catch prints the message and the usage text
// and returns 2.
struct Usage {
    QString message;
};

const QStringList flagOptions = {QStringLiteral("admin"), QStringLiteral("all"), QStringLiteral("none"),
                                 QStringLiteral("list")};

// The first positional argument is the subcommand, so a second bare argument is refused. Only
// flags that are in known are checked for a stray value.
void checkOptions(const CommandLine& line, const QStringList& known) {
    const QStringList unknown = line.unknown(known);
    if (!unknown.isEmpty())
        throw Usage{QStringLiteral("unknown option %1.").arg(unknown.join(QStringLiteral(", ")))};
    for (const QString& flag : flagOptions)
        if (known.contains(flag) && line.has(flag) && !line.value(flag).isEmpty())
            throw Usage{QStringLiteral("--%1 takes no value.").arg(flag)};
    // Values are not repeated: a stray argument may be a password typed in the wrong place.
    if (line.positional().size() > 1)
        throw Usage{QStringLiteral("unexpected argument after \"user %1\" (passwords are never taken from the "
                                   "command line).")
                        .arg(line.positional().first())};
}

// A blank value counts as missing. Because --department is read through this only when given, an
// empty --department is refused rather than replaced by the default.
QString requiredValue(const CommandLine& line, const QString& name) {
    const QString value = line.value(name).trimmed();
    if (value.isEmpty())
        throw Usage{QStringLiteral("--%1 is required.").arg(name)};
    return value;
}

// Works like databaseOf, but a missing or unparsable URL becomes a Usage error (exit 2) instead of
// an empty optional.
db::DatabaseUrl databaseUrl(const CommandLine& line) {
    const QString text = requiredValue(line, QStringLiteral("database"));
    QString error;
    const auto url = db::DatabaseUrl::parse(text, &error);
    if (!url)
        throw Usage{error};
    return *url;
}

// The match ignores case: any name holding "pass" or "secret", or exactly "pw" or "pwd", is
// refused, such as --password, --Passwd or --client-secret. The subcommand "passwd" is positional
// and is not affected.
bool isPasswordOption(const QString& name) {
    const QString n = name.toLower();
    return n.contains(QLatin1String("pass")) || n == QLatin1String("pw") || n == QLatin1String("pwd") ||
           n.contains(QLatin1String("secret"));
}

} // namespace

int runUserCommand(const CommandLine& line, PasswordPrompt& prompt, QTextStream& out, QTextStream& err) {
    const QString sub = line.positional().value(0);
    // Help is shown for "user help" or a bare "user --help". With a subcommand, --help is not a
    // known option and ends in a usage error.
    if (sub == QLatin1String("help") || (sub.isEmpty() && line.has(QStringLiteral("help")))) {
        out << userUsage;
        return 0;
    }
    try {
        // An empty known list makes unknown() return every option given; mid(2) strips its leading
        // dashes. This check runs before dispatch, so every subcommand, even an unknown one,
        // refuses password options.
        const QStringList options = line.unknown({});
        for (const QString& option : options)
            if (isPasswordOption(option.mid(2)))
                throw Usage{QStringLiteral("%1 is refused: a password on the command line is visible to other "
                                           "users in the process list and stays in the shell history. Type it "
                                           "when asked, or pipe it on standard input.")
                                .arg(option)};

        const QString database = QStringLiteral("database");
        const QString id = QStringLiteral("id");
        if (sub == QLatin1String("add")) {
            checkOptions(line, {database, id, QStringLiteral("last-name"), QStringLiteral("first-name"),
                                QStringLiteral("middle-name"), QStringLiteral("department"),
                                QStringLiteral("position"), QStringLiteral("admin")});
            UserAdministration::NewEmployee employee;
            employee.id = requiredValue(line, id);
            employee.lastName = requiredValue(line, QStringLiteral("last-name"));
            employee.firstName = requiredValue(line, QStringLiteral("first-name"));
            // Middle name and position are passed untrimmed; add() trims them and stores an empty
            // result as NULL.
            employee.middleName = line.value(QStringLiteral("middle-name"));
            // Without --department, the department already set in NewEmployee is kept.
            if (line.has(QStringLiteral("department")))
                employee.department = requiredValue(line, QStringLiteral("department"));
            employee.position = line.value(QStringLiteral("position"));
            employee.administrator = line.has(QStringLiteral("admin"));
            const auto url = databaseUrl(line);
            auto connection = db::Schema::open(url, false);
            UserAdministration users(*connection, prompt);
            users.add(employee);
            // The name is read back from the database, so the output shows the trimmed, combined
            // form that was stored.
            out << QStringLiteral("Employee %1 (%2) added with a password")
                       .arg(employee.id, users.employeeName(employee.id));
            if (employee.administrator)
                out << QStringLiteral(" and every right (menu ids %1 to %2)")
                           .arg(UserAdministration::firstMenuId)
                           .arg(UserAdministration::lastMenuId);
            out << ".\n";
            return 0;
        }
        if (sub == QLatin1String("passwd")) {
            checkOptions(line, {database, id});
            const QString employeeId = requiredValue(line, id);
            const auto url = databaseUrl(line);
            auto connection = db::Schema::open(url, false);
            UserAdministration(*connection, prompt).changePassword(employeeId);
            out << QStringLiteral("Password of employee %1 changed.\n").arg(employeeId);
            return 0;
        }
        if (sub == QLatin1String("rights")) {
            checkOptions(line, {database, id, QStringLiteral("grant"), QStringLiteral("revoke"), QStringLiteral("all"),
                                QStringLiteral("none"), QStringLiteral("list")});
            const QString employeeId = requiredValue(line, id);
            UserAdministration::RightsChange change;
            change.all = line.has(QStringLiteral("all"));
            change.none = line.has(QStringLiteral("none"));
            // Checked here as a usage error (exit 2) before the database is opened; changeRights
            // checks the same case again.
            if (change.all && change.none)
                throw Usage{QStringLiteral("--all and --none exclude each other.")};
            const bool list = line.has(QStringLiteral("list"));
            // --list alone only reads; it writes no rights.
            const bool changes = change.all || change.none || line.has(QStringLiteral("grant")) ||
                                 line.has(QStringLiteral("revoke"));
            if (!changes && !list)
                throw Usage{QStringLiteral("nothing to do: give --grant, --revoke, --all, --none or --list.")};
            const auto url = databaseUrl(line);
            // Every --grant and --revoke value is added to the list. A bad list throws UserRefused
            // (exit 1) before the database is opened, and repeated ids merge in changeRights.
            for (const QString& value : line.values(QStringLiteral("grant")))
                change.grant += UserAdministration::parseMenuIds(value);
            for (const QString& value : line.values(QStringLiteral("revoke")))
                change.revoke += UserAdministration::parseMenuIds(value);
            auto connection = db::Schema::open(url, false);
            UserAdministration users(*connection, prompt);
            // Changes are written before the listing, so --list shows the rights as they now
            // stand.
            if (changes) {
                const int written = users.changeRights(employeeId, change);
                out << QStringLiteral("%1 right(s) of employee %2 written.\n").arg(written).arg(employeeId);
            }
            if (list) {
                const auto rights = users.rights(employeeId);
                out << QStringLiteral("Rights of employee %1 (%2): %3 row(s)\n")
                           .arg(employeeId, users.employeeName(employeeId))
                           .arg(rights.size());
                for (const auto& right : rights) {
                    const QString status = right.status.isNull() ? QStringLiteral("(none)") : right.status;
                    // The menu id is right-aligned in 4 columns. The status is padded left-aligned
                    // to 6 only when a name follows, so lines without a name carry no trailing
                    // blanks.
                    QString text = QStringLiteral("  %1  %2").arg(right.menuId, 4).arg(status, right.name.isEmpty() ? 0 : -6);
                    if (!right.name.isEmpty())
                        text += QStringLiteral("  ") + right.name;
                    out << text << "\n";
                }
            }
            return 0;
        }
        if (sub == QLatin1String("list")) {
            checkOptions(line, {database});
            const auto url = databaseUrl(line);
            auto connection = db::Schema::open(url, false);
            const auto employees = UserAdministration(*connection, prompt).employees();
            // The header uses the same widths as the rows: ID 20 and Password 8 left-aligned,
            // Rights 6 right-aligned.
            out << QStringLiteral("%1  %2  %3  %4\n")
                       .arg(QStringLiteral("ID"), -20)
                       .arg(QStringLiteral("Password"), -8)
                       .arg(QStringLiteral("Rights"), 6)
                       .arg(QStringLiteral("Name"));
            for (const auto& e : employees)
                out << QStringLiteral("%1  %2  %3  %4\n")
                           .arg(e.id, -20)
                           .arg(e.hasPasswordHash ? QStringLiteral("hash") : QStringLiteral("none"), -8)
                           .arg(e.grantedRights, 6)
                           .arg(e.name);
            out << QStringLiteral("%1 employee(s).\n").arg(employees.size());
            return 0;
        }
        // Reached when the subcommand is missing or is none of the four above.
        throw Usage{sub.isEmpty() ? QStringLiteral("the user command needs a subcommand.")
                                  : QStringLiteral("unknown user subcommand %1.").arg(quoted(sub))};
    } catch (const Usage& usage) {
        // Only usage errors repeat the usage text. Every other error prints the subcommand and the
        // message, then exits with 1.
        err << "opd-admin user: " << usage.message << "\n" << userUsage;
        return 2;
    } catch (const UserRefused& refused) {
        err << "opd-admin user " << sub << ": " << refused.message() << "\n";
        return 1;
    } catch (const db::DbError& e) {
        err << "opd-admin user " << sub << ": " << e.message() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err << "opd-admin user " << sub << ": " << e.what() << "\n";
        return 1;
    }
}

} // namespace opd::cli
