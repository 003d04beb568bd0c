/*
 * Defines the patients import, which lists the columns a master-file row may have, checks the rows
 * and writes them; sequenceInNumber reads the running number out of a hospital number. check runs
 * the registration service's own validation on each row not already refused, and refuses a second
 * unnumbered row naming the same person. write reads the number counter and matches rows to stored
 * patients. It refuses a number given twice, moves the counter past every kept number and numbers
 * the blank rows. Last, it upserts all rows into tbMaster and then tbMaster2 in batches, reporting
 * progress across both passes.
 */
#include "PatientImport.h"

#include "app/AccountChecks.h"
#include "app/NumberFormat.h"
#include "cli/BatchInsert.h"
#include "components/registration/RegistrationService.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <QRegularExpression>
#include <QSet>

namespace opd::cli {

// Builds an anchored regular expression from format. Literal text is escaped, {yyyy} becomes four
// digits, and {yy} and {mm} become two. The first {seq:n} becomes a captured run of at least n
// digits, or at least one when n is 0 or absent; a later {seq} matches digits without capturing.
// For example, "P{yy}{seq:6}" gives ^P\d{2}(\d{6,})$, so "P24000123" yields 123. "X123", a format
// without {seq}, or a sequence too large for qint64 yields nothing.
std::optional<qint64> sequenceInNumber(const QString& format, const QString& number) {
    static const QRegularExpression token(QStringLiteral("\\{(seq(?::(\\d+))?|yyyy|yy|mm)\\}"));
    QString pattern = QStringLiteral("^");
    qsizetype last = 0;
    bool hasSequence = false;
    auto it = token.globalMatch(format);
    while (it.hasNext()) {
        const auto m = it.next();
        pattern += QRegularExpression::escape(format.mid(last, m.capturedStart() - last));
        const QString name = m.captured(1);
        if (name.startsWith(QLatin1String("seq"))) {
            pattern += hasSequence ? QStringLiteral("\\d+")
                                   : QStringLiteral("(\\d{%1,})").arg(qMax(1, m.captured(2).toInt()));
            hasSequence = true;
        } else {
            pattern += name == QLatin1String("yyyy") ? QStringLiteral("\\d{4}") : QStringLiteral("\\d{2}");
        }
        last = m.capturedEnd();
    }
    pattern += QRegularExpression::escape(format.mid(last)) + QStringLiteral("$");
    if (!hasSequence)
        return std::nullopt;
    const auto match = QRegularExpression(pattern).match(number);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 sequence = match.captured(1).toLongLong(&ok);
    return ok ? std::optional<qint64>(sequence) : std::nullopt;
}

namespace {

using Type = ImportColumn::Type;
using components::PatientRecord;

// A blank cell becomes a null value of string type, so the column is stored as NULL rather than as
// an empty string.
QVariant orNull(const QString& text) {
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

// The full words are shortened to M or F whatever their case. Any other text is only upper-cased,
// so "m" gives "M" and "x" gives "X".
QString sexCode(const QString& text) {
    const QString upper = text.toUpper();
    if (upper == QLatin1String("MALE"))
        return QStringLiteral("M");
    if (upper == QLatin1String("FEMALE"))
        return QStringLiteral("F");
    return upper;
}

// The column a registration check speaks of, where its message names one.
QString columnOf(const QString& problem, const PatientRecord& p) {
    // The suffix message goes to LastName when the last name carries the suffix, else to
    // MiddleName. Other messages are matched by substring in list order, and the first match wins.
    // A message naming none of these gives an empty column.
    if (problem == app::AccountChecks::suffixMessage)
        return app::AccountChecks::hasNameSuffix(p.lastName) ? QStringLiteral("LastName")
                                                             : QStringLiteral("MiddleName");
    const QList<QPair<QLatin1String, QString>> words = {
        {QLatin1String("Last name"), QStringLiteral("LastName")},
        {QLatin1String("First name"), QStringLiteral("FirstName")},
        {QLatin1String("sex"), QStringLiteral("Sex")},
        {QLatin1String("birth"), QStringLiteral("BirthDate")}};
    for (const auto& [word, column] : words)
        if (problem.contains(word))
            return column;
    return {};
}

// Who a patient without a hospital number is: the name and the birth date.
QString identity(const PatientRecord& p) {
    // The parts are joined with the 0x1F separator, so "AB" + "C" and "A" + "BC" give different
    // keys. An invalid birth date adds an empty part.
    return QStringList{p.lastName, p.firstName, p.middleName, p.birthDate.toString(Qt::ISODate)}.join(
        QChar(0x1F));
}

// Cells are copied as the file gives them, except Sex, which goes through sexCode, and BirthDate,
// which is parsed only as YYYY-MM-DD; any other text there gives an invalid date.
PatientRecord recordOf(const ImportRow& r) {
    PatientRecord p;
    p.hospNum = r[QStringLiteral("HospNum")];
    p.lastName = r[QStringLiteral("LastName")];
    p.firstName = r[QStringLiteral("FirstName")];
    p.middleName = r[QStringLiteral("MiddleName")];
    p.sex = sexCode(r[QStringLiteral("Sex")]);
    p.birthDate = QDate::fromString(r[QStringLiteral("BirthDate")], Qt::ISODate);
    p.civilStatus = r[QStringLiteral("CivilStatus")];
    p.houseStreet = r[QStringLiteral("HouseStreet")];
    p.barangay = r[QStringLiteral("Barangay")];
    p.town = r[QStringLiteral("Town")];
    p.province = r[QStringLiteral("Province")];
    p.zipCode = r[QStringLiteral("ZipCode")];
    p.contactNumber = r[QStringLiteral("ContactNumber")];
    p.occupation = r[QStringLiteral("Occupation")];
    p.nationality = r[QStringLiteral("Nationality")];
    p.religion = r[QStringLiteral("Religion")];
    p.emergencyContact = r[QStringLiteral("EmergencyContact")];
    p.emergencyContactNumber = r[QStringLiteral("EmergencyContactNumber")];
    return p;
}

class Patients : public ImportKind {
  public:
    QString name() const override { return QStringLiteral("patients"); }
    QString table() const override { return QStringLiteral("the master file of patients"); }
    QList<ImportColumn> columns() const override {
        return {
            {QStringLiteral("HospNum"), Type::Code, 20, false,
             QStringLiteral("the hospital number to keep; blank gives a new one")},
            {QStringLiteral("LastName"), Type::Name, 60, true, {}},
            {QStringLiteral("FirstName"), Type::Name, 60, true,
             QStringLiteral("with a suffix (JR, III) if any")},
            {QStringLiteral("MiddleName"), Type::Name, 60, false, {}},
            {QStringLiteral("Sex"), Type::Code, 6, true, QStringLiteral("M or F")},
            {QStringLiteral("BirthDate"), Type::Date, 10, true, QStringLiteral("MM/DD/YYYY or YYYY-MM-DD")},
            {QStringLiteral("CivilStatus"), Type::Text, 20, false, QStringLiteral("e.g. SINGLE, MARRIED")},
            {QStringLiteral("HouseStreet"), Type::Text, 120, false, {}},
            {QStringLiteral("Barangay"), Type::Text, 80, false, {}},
            {QStringLiteral("Town"), Type::Text, 80, false, {}},
            {QStringLiteral("Province"), Type::Text, 80, false, {}},
            {QStringLiteral("ZipCode"), Type::Code, 10, false, {}},
            {QStringLiteral("ContactNumber"), Type::Phone, 40, false, {}},
            {QStringLiteral("Occupation"), Type::Text, 80, false, {}},
            {QStringLiteral("Nationality"), Type::Text, 40, false, {}},
            {QStringLiteral("Religion"), Type::Text, 40, false, {}},
            {QStringLiteral("EmergencyContact"), Type::Name, 120, false, QStringLiteral("whom to notify")},
            {QStringLiteral("EmergencyContactNumber"), Type::Phone, 40, false, {}}};
    }
    // The hospital number alone keys a row; rows where it is blank are matched by name and birth
    // date in check and write.
    QStringList key() const override { return {QStringLiteral("HospNum")}; }

    // The registration screen's own checks, so that an imported patient could have been typed in.
    void check(db::Connection& c, const QList<ImportRow>& rows, QList<ImportProblem>& problems) override {
        // Today's date comes from the database server's clock, not the local one.
        const QDate today = c.serverNow().date();
        components::RegistrationService registration(c);
        components::VisitRecord visit; // the visit's own checks do not apply to a master file
        visit.registrationType = 1;
        visit.serviceIds = {QStringLiteral("-")};
        QHash<QString, int> unnumbered; // name and birth date -> line
        QSet<int> refused;              // lines whose values were refused already are not checked twice
        // Lines that already have a problem from before this call are marked, and those rows get
        // no registration messages on top.
        for (const ImportProblem& problem : problems)
            refused.insert(problem.line);
        for (const ImportRow& row : rows) {
            const PatientRecord p = recordOf(row);
            if (refused.contains(row.line))
                continue;
            // Each message the registration service returns becomes a problem on the row, tied to
            // the column its wording names.
            for (const QString& problem : registration.validate(p, visit, today))
                problems << ImportProblem{row.line, columnOf(problem, p), problem};
            // Only rows without a hospital number are compared by identity. The first such row for
            // a person is remembered, and each later one is refused, pointing at it.
            if (!p.hospNum.isEmpty())
                continue;
            const QString person = identity(p);
            if (unnumbered.contains(person))
                problems << ImportProblem{
                    row.line,
                    {},
                    QStringLiteral("the same patient (name and birth date) as line %1; give "
                                   "each a hospital number if they are two.")
                        .arg(unnumbered.value(person))};
            else
                unnumbered.insert(person, row.line);
        }
    }

    ImportSummary write(db::Connection& c, const QList<ImportRow>& rows,
                        const ImportProgress& progress) override {
        // Only counter row 1 is used. HospNum there is the last running number handed out, and
        // HospNumFormat is the pattern new numbers are written in.
        const auto counter = c.query(QStringLiteral(
            "SELECT HospNum, HospNumFormat FROM patient_data.tbAdmNewLastNumber WHERE CounterID = 1"));
        if (counter.isEmpty())
            throw db::DbError(
                QStringLiteral("The number counters are missing (tbAdmNewLastNumber has no row)."));
        const QString format = counter.first().text(QStringLiteral("HospNumFormat"));
        QList<PatientRecord> patients;
        patients.reserve(rows.size());
        for (const ImportRow& row : rows)
            patients << recordOf(row);
        QList<bool> known(patients.size(), false);
        // When the master file is empty no row can be known, so the lookups are skipped and every
        // row counts as added.
        const bool anyone = !c.query(QStringLiteral("SELECT 1 FROM patient_data.tbMaster LIMIT 1")).isEmpty();
        if (anyone)
            findKnownPatients(c, patients, known);

        // One patient must not come twice, e.g. once by number and once by name.
        QHash<QString, int> lineOf;
        QList<ImportProblem> twice;
        // Starting from the counter's own value means the counter is never moved below it.
        qint64 highest = counter.first().integer(QStringLiteral("HospNum"));
        int blanks = 0;
        for (qsizetype i = 0; i < patients.size(); ++i) {
            const QString& number = patients[i].hospNum;
            if (number.isEmpty()) {
                ++blanks;
                continue;
            }
            // A number met before is refused, naming its first line. Refusals are gathered so that
            // all of them are reported together, before this method writes anything.
            if (lineOf.contains(number))
                twice << ImportProblem{
                    rows[i].line,
                    {},
                    QStringLiteral("the same patient (%1) as line %2.").arg(number).arg(lineOf[number])};
            lineOf.insert(number, rows[i].line);
            // Kept numbers the counter could give later are put behind it.
            if (const auto sequence = sequenceInNumber(format, number))
                highest = qMax(highest, *sequence);
        }
        if (!twice.isEmpty())
            throw ImportRefused(twice);
        // Moves the counter up to the highest kept running number, never down, because of the
        // HospNum < ? test. For example, with counter 500, format "{seq:8}" and kept number
        // "00000812", the counter becomes 812 and the first new number is 813. This must run
        // before numberNewPatients takes numbers, or a new number could equal a kept one.
        c.execute(
            QStringLiteral("UPDATE patient_data.tbAdmNewLastNumber SET HospNum = ? WHERE CounterID = 1 AND "
                           "HospNum < ?"),
            {highest, highest});
        // Blank numbers are filled only after known patients have taken their stored numbers by
        // name, so only rows that are still blank get new ones.
        if (blanks > 0)
            numberNewPatients(c, patients, blanks, format, anyone);

        // Added or updated in one pass: many rows per statement.
        BatchInsert master(
            c, QStringLiteral("patient_data.tbMaster"),
            {QStringLiteral("LastName"), QStringLiteral("FirstName"), QStringLiteral("MiddleName"),
             QStringLiteral("Sex"), QStringLiteral("BirthDate"), QStringLiteral("CivilStatus"),
             QStringLiteral("HouseStreet"), QStringLiteral("Barangay"), QStringLiteral("Town"),
             QStringLiteral("Province"), QStringLiteral("ZipCode"), QStringLiteral("ContactNumber"),
             QStringLiteral("HospNum"), QStringLiteral("AccountNum")},
            QStringLiteral(" ON CONFLICT (HospNum) DO UPDATE SET LastName = excluded.LastName, "
                           "FirstName = excluded.FirstName, MiddleName = excluded.MiddleName, "
                           "Sex = excluded.Sex, BirthDate = excluded.BirthDate, "
                           "CivilStatus = excluded.CivilStatus, HouseStreet = excluded.HouseStreet, "
                           "Barangay = excluded.Barangay, Town = excluded.Town, "
                           "Province = excluded.Province, ZipCode = excluded.ZipCode, "
                           "ContactNumber = excluded.ContactNumber"));
        // tbMaster2 holds the remaining fields for each hospital number and is upserted the same
        // way.
        BatchInsert details(
            c, QStringLiteral("patient_data.tbMaster2"),
            {QStringLiteral("Occupation"), QStringLiteral("Nationality"), QStringLiteral("Religion"),
             QStringLiteral("EmergencyContact"), QStringLiteral("EmergencyContactNumber"),
             QStringLiteral("HospNum")},
            QStringLiteral(" ON CONFLICT (HospNum) DO UPDATE SET Occupation = excluded.Occupation, "
                           "Nationality = excluded.Nationality, Religion = excluded.Religion, "
                           "EmergencyContact = excluded.EmergencyContact, "
                           "EmergencyContactNumber = excluded.EmergencyContactNumber"));
        // The master rows first, then their details: a server checks each detail's reference against
        // fresh statistics, not against those of the empty table it started from.
        ImportSummary summary;
        for (qsizetype i = 0; i < patients.size(); ++i) {
            const PatientRecord& p = patients[i];
            // AccountNum also gets the hospital number, and the birth date is stored as a
            // timestamp at midnight.
            master.add({p.lastName, p.firstName, orNull(p.middleName), p.sex, p.birthDate.startOfDay(),
                        orNull(p.civilStatus), orNull(p.houseStreet), orNull(p.barangay), orNull(p.town),
                        orNull(p.province), orNull(p.zipCode), orNull(p.contactNumber), p.hospNum,
                        p.hospNum});
            // Rows found in the master file count as updated, and the rest as added.
            ++(known[i] ? summary.updated : summary.added);
            // Progress counts both passes as one job. The master pass reports half its rows, e.g.
            // 1000 of 10000 after 2000 rows. The detail pass starts from half the total, giving
            // (10000 + 2000) / 2 = 6000 at the same point, and the job ends at the full count.
            if (progress && (i + 1) % 2000 == 0)
                progress((i + 1) / 2, patients.size());
        }
        master.flush();
        // Only the PostgreSQL back end runs ANALYZE; other back ends go straight on to the
        // details.
        if (c.backend() == db::Backend::Postgres)
            c.execute(QStringLiteral("ANALYZE patient_data.tbMaster"));
        for (qsizetype i = 0; i < patients.size(); ++i) {
            const PatientRecord& p = patients[i];
            details.add({orNull(p.occupation), orNull(p.nationality), orNull(p.religion),
                         orNull(p.emergencyContact), orNull(p.emergencyContactNumber), p.hospNum});
            if (progress && (i + 1) % 2000 == 0)
                progress((patients.size() + i + 1) / 2, patients.size());
        }
        details.flush();
        if (progress)
            progress(patients.size(), patients.size());
        return summary;
    }

  private:
    // At most this many values are bound in one IN list; longer lists are queried in chunks of
    // this size.
    static constexpr int perQuery = 500;

    // For example, 3 gives "?, ?, ?".
    static QString placeholders(qsizetype n) {
        QStringList marks(n, QStringLiteral("?"));
        return marks.join(QStringLiteral(", "));
    }

    // Which of the hospital numbers the master file already holds.
    static QStringList storedNumbers(db::Connection& c, const QStringList& numbers) {
        QStringList stored;
        // Numbers are looked up 500 at a time. The result holds each stored number found, and an
        // empty input list runs no query.
        for (qsizetype from = 0; from < numbers.size(); from += perQuery) {
            const QStringList chunk = numbers.mid(from, perQuery);
            for (const auto row :
                 c.query(QStringLiteral("SELECT HospNum FROM patient_data.tbMaster WHERE HospNum IN (%1)")
                             .arg(placeholders(chunk.size())),
                         QVariantList(chunk.begin(), chunk.end())))
                stored << row.text(QStringLiteral("HospNum"));
        }
        return stored;
    }

    // Marks the patients already in the master file: by the number given, or, without one, by name
    // and birth date (whose number they then take), so that importing a file twice enters no one twice.
    static void findKnownPatients(db::Connection& c, QList<PatientRecord>& patients, QList<bool>& known) {
        QHash<QString, qsizetype> byNumber;
        QHash<QString, qsizetype> byIdentity;
        QSet<QString> lastNames;
        // Numbered rows are indexed by number and unnumbered rows by identity. Only the last names
        // of unnumbered rows are collected, to narrow the name search. When a key repeats, the
        // later row is kept.
        for (qsizetype i = 0; i < patients.size(); ++i) {
            if (patients[i].hospNum.isEmpty()) {
                byIdentity.insert(identity(patients[i]), i);
                lastNames.insert(patients[i].lastName);
            } else {
                byNumber.insert(patients[i].hospNum, i);
            }
        }
        // Rows whose given number is already stored are marked known, and their number stays as it
        // is.
        for (const QString& number : storedNumbers(c, byNumber.keys()))
            known[byNumber.value(number)] = true;
        const QStringList names(lastNames.begin(), lastNames.end());
        // Stored patients sharing a last name are read in number order and compared by full
        // identity. The !known test lets the lowest stored number win when the same person is
        // stored more than once.
        for (qsizetype from = 0; from < names.size(); from += perQuery) {
            const QStringList chunk = names.mid(from, perQuery);
            for (const auto row :
                 c.query(QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName, BirthDate FROM "
                                        "patient_data.tbMaster WHERE LastName IN (%1) ORDER BY HospNum")
                             .arg(placeholders(chunk.size())),
                         QVariantList(chunk.begin(), chunk.end()))) {
                PatientRecord stored;
                stored.lastName = row.text(QStringLiteral("LastName"));
                stored.firstName = row.text(QStringLiteral("FirstName"));
                stored.middleName = row.text(QStringLiteral("MiddleName"));
                stored.birthDate = row.date(QStringLiteral("BirthDate"));
                const auto found = byIdentity.constFind(identity(stored));
                if (found != byIdentity.constEnd() && !known[*found]) {
                    // The row takes the stored number, so the write below updates that patient
                    // instead of adding a new one.
                    patients[*found].hospNum = row.text(QStringLiteral("HospNum"));
                    known[*found] = true;
                }
            }
        }
    }

    // New numbers in the site's format, taken from the counter by one statement; a number an earlier
    // system already gave is passed over.
    static void numberNewPatients(db::Connection& c, QList<PatientRecord>& patients, int blanks,
                                  const QString& format, bool anyone) {
        const QDate today = c.serverNow().date();
        const app::NumberFormat numberFormat(format);
        // One UPDATE reserves all blanks at once: it adds their count to the counter and returns
        // the new value, so the first free number is that value minus blanks plus one. For
        // example, counter 812 with 3 blanks returns 815, giving 813, 814 and 815.
        qint64 next =
            c.scalar(QStringLiteral("UPDATE patient_data.tbAdmNewLastNumber SET HospNum = HospNum + ? WHERE "
                                    "CounterID = 1 RETURNING HospNum"),
                     {blanks})
                .toLongLong() -
            blanks + 1;
        QHash<QString, qsizetype> given;
        for (qsizetype i = 0; i < patients.size(); ++i)
            if (patients[i].hospNum.isEmpty()) {
                // Numbers are formatted with the server's date, which fills any year or month part
                // of the format.
                patients[i].hospNum = numberFormat(next++, today);
                given.insert(patients[i].hospNum, i);
            }
        // An empty master file cannot already hold any of the new numbers, so the clash check is
        // skipped.
        if (!anyone)
            return;
        QList<qsizetype> taken;
        for (const QString& number : storedNumbers(c, given.keys()))
            taken << given.value(number);
        for (const qsizetype i : taken) {
            QString number;
            // For each clash, the counter advances by one at a time until the formatted number is
            // not in tbMaster, so the counter ends past every number it passed over.
            do {
                number = numberFormat(
                    c.scalar(QStringLiteral("UPDATE patient_data.tbAdmNewLastNumber SET HospNum = "
                                            "HospNum + 1 WHERE CounterID = 1 RETURNING HospNum"))
                        .toLongLong(),
                    today);
            } while (
                !c.query(QStringLiteral("SELECT 1 FROM patient_data.tbMaster WHERE HospNum = ?"), {number})
                     .isEmpty());
            patients[i].hospNum = number;
        }
    }
};

} // namespace

// Each call returns a new Patients instance, which holds no state of its own.
std::shared_ptr<ImportKind> makePatientImport() {
    return std::make_shared<Patients>();
}

} // namespace opd::cli
