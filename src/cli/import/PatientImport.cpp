#include "PatientImport.h"

#include "app/NumberFormat.h"
#include "components/registration/RegistrationService.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <QRegularExpression>

namespace opd::cli {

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

QVariant orNull(const QString& text) {
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

QString sexCode(const QString& text) {
    const QString upper = text.toUpper();
    if (upper == QLatin1String("MALE"))
        return QStringLiteral("M");
    if (upper == QLatin1String("FEMALE"))
        return QStringLiteral("F");
    return upper;
}

// Who a patient without a hospital number is: the name and the birth date.
QString identity(const PatientRecord& p) {
    return QStringList{p.lastName, p.firstName, p.middleName, p.birthDate.toString(Qt::ISODate)}.join(QChar(0x1F));
}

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
        return {{QStringLiteral("HospNum"), Type::Code, 20, false,
                 QStringLiteral("the hospital number to keep; blank gives a new one")},
                {QStringLiteral("LastName"), Type::Name, 60, true, {}},
                {QStringLiteral("FirstName"), Type::Name, 60, true, QStringLiteral("with a suffix (JR, III) if any")},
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
    QStringList key() const override { return {QStringLiteral("HospNum")}; }

    // The registration screen's own checks, so that an imported patient could have been typed in.
    void check(db::Connection& c, const QList<ImportRow>& rows, QList<ImportProblem>& problems) override {
        const QDate today =
            db::ResultSet::toDateTime(c.scalar(QStringLiteral("SELECT %1").arg(c.dialect().now()))).date();
        components::RegistrationService registration(c);
        components::VisitRecord visit; // the visit's own checks do not apply to a master file
        visit.registrationType = 1;
        visit.serviceIds = {QStringLiteral("-")};
        QHash<QString, int> unnumbered; // name and birth date -> line
        for (const ImportRow& row : rows) {
            const PatientRecord p = recordOf(row);
            for (const QString& problem : registration.validate(p, visit, today))
                problems << ImportProblem{row.line, {}, problem};
            if (!p.hospNum.isEmpty())
                continue;
            const QString person = identity(p);
            if (unnumbered.contains(person))
                problems << ImportProblem{row.line, {},
                                          QStringLiteral("the same patient (name and birth date) as line %1; give "
                                                         "each a hospital number if they are two.")
                                              .arg(unnumbered.value(person))};
            else
                unnumbered.insert(person, row.line);
        }
    }

    ImportSummary write(db::Connection& c, const QList<ImportRow>& rows, const ImportProgress& progress) override {
        const auto counter = c.query(QStringLiteral(
            "SELECT HospNum, HospNumFormat FROM patient_data.tbAdmNewLastNumber WHERE CounterID = 1"));
        if (counter.isEmpty())
            throw db::DbError(QStringLiteral("The number counters are missing (tbAdmNewLastNumber has no row)."));
        const QString format = counter.first().text(QStringLiteral("HospNumFormat"));

        // Who is already there: by the number given, or, without one, by name and birth date, so that
        // importing a file twice does not enter everyone twice.
        QList<PatientRecord> patients;
        QList<bool> known;
        patients.reserve(rows.size());
        qint64 highest = counter.first().integer(QStringLiteral("HospNum"));
        int blanks = 0;
        for (const ImportRow& row : rows) {
            PatientRecord p = recordOf(row);
            if (p.hospNum.isEmpty()) {
                p.hospNum = c.scalar(QStringLiteral("SELECT MIN(HospNum) FROM patient_data.tbMaster WHERE LastName = ? "
                                                    "AND FirstName = ? AND COALESCE(MiddleName, '') = ? AND "
                                                    "BirthDate = ?"),
                                     {p.lastName, p.firstName, p.middleName, p.birthDate.startOfDay()})
                                .toString();
                known << !p.hospNum.isEmpty();
                blanks += p.hospNum.isEmpty() ? 1 : 0;
            } else {
                known << !c.query(QStringLiteral("SELECT 1 FROM patient_data.tbMaster WHERE HospNum = ?"), {p.hospNum})
                              .isEmpty();
                // Kept numbers the counter could give later are put behind it.
                if (const auto sequence = sequenceInNumber(format, p.hospNum))
                    highest = qMax(highest, *sequence);
            }
            patients << p;
        }
        c.execute(QStringLiteral("UPDATE patient_data.tbAdmNewLastNumber SET HospNum = ? WHERE CounterID = 1 AND "
                                 "HospNum < ?"),
                  {highest, highest});
        const QDate today =
            db::ResultSet::toDateTime(c.scalar(QStringLiteral("SELECT %1").arg(c.dialect().now()))).date();
        const app::NumberFormat numberFormat(format);
        // One statement takes the new numbers for the whole file.
        qint64 next = 0;
        if (blanks > 0)
            next = c.scalar(QStringLiteral("UPDATE patient_data.tbAdmNewLastNumber SET HospNum = HospNum + ? WHERE "
                                           "CounterID = 1 RETURNING HospNum"),
                            {blanks})
                       .toLongLong() -
                   blanks + 1;

        ImportSummary summary;
        for (qsizetype i = 0; i < patients.size(); ++i) {
            PatientRecord& p = patients[i];
            if (p.hospNum.isEmpty()) {
                p.hospNum = numberFormat(next++, today);
                // A number an earlier system already gave is passed over.
                while (!c.query(QStringLiteral("SELECT 1 FROM patient_data.tbMaster WHERE HospNum = ?"), {p.hospNum})
                            .isEmpty())
                    p.hospNum = numberFormat(c.scalar(QStringLiteral("UPDATE patient_data.tbAdmNewLastNumber SET "
                                                                     "HospNum = HospNum + 1 WHERE CounterID = 1 "
                                                                     "RETURNING HospNum"))
                                                 .toLongLong(),
                                             today);
            }
            writePatient(c, p, known[i]);
            ++(known[i] ? summary.updated : summary.added);
            if (progress && ((i + 1) % 2000 == 0 || i + 1 == patients.size()))
                progress(i + 1, patients.size());
        }
        return summary;
    }

  private:
    static void writePatient(db::Connection& c, const PatientRecord& p, bool exists) {
        const QVariantList master = {p.lastName,
                                     p.firstName,
                                     orNull(p.middleName),
                                     p.sex,
                                     p.birthDate.startOfDay(),
                                     orNull(p.civilStatus),
                                     orNull(p.houseStreet),
                                     orNull(p.barangay),
                                     orNull(p.town),
                                     orNull(p.province),
                                     orNull(p.zipCode),
                                     orNull(p.contactNumber),
                                     p.hospNum};
        const QVariantList details = {orNull(p.occupation), orNull(p.nationality), orNull(p.religion),
                                      orNull(p.emergencyContact), orNull(p.emergencyContactNumber), p.hospNum};
        if (exists) {
            c.execute(QStringLiteral("UPDATE patient_data.tbMaster SET LastName = ?, FirstName = ?, MiddleName = ?, "
                                     "Sex = ?, BirthDate = ?, CivilStatus = ?, HouseStreet = ?, Barangay = ?, Town = ?, "
                                     "Province = ?, ZipCode = ?, ContactNumber = ? WHERE HospNum = ?"),
                      master);
            if (c.execute(QStringLiteral("UPDATE patient_data.tbMaster2 SET Occupation = ?, Nationality = ?, "
                                         "Religion = ?, EmergencyContact = ?, EmergencyContactNumber = ? "
                                         "WHERE HospNum = ?"),
                          details) > 0)
                return;
        } else {
            c.execute(QStringLiteral("INSERT INTO patient_data.tbMaster (LastName, FirstName, MiddleName, Sex, "
                                     "BirthDate, CivilStatus, HouseStreet, Barangay, Town, Province, ZipCode, "
                                     "ContactNumber, HospNum, AccountNum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                     "?, ?)"),
                      master + QVariantList{p.hospNum});
        }
        c.execute(QStringLiteral("INSERT INTO patient_data.tbMaster2 (Occupation, Nationality, Religion, "
                                 "EmergencyContact, EmergencyContactNumber, HospNum) VALUES (?, ?, ?, ?, ?, ?)"),
                  details);
    }
};

} // namespace

std::shared_ptr<ImportKind> makePatientImport() {
    return std::make_shared<Patients>();
}

} // namespace opd::cli
