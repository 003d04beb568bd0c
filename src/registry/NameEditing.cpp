/*
 * Decides whether an out-patient may be renamed and carries out the rename. lookup checks the
 * registrations and the master file for a hospital number and returns the names on file.
 * saveChecks and differs are static and touch no database, so a caller can run them on the typed
 * names before calling save. save normalises the names, checks column widths, then repeats lookup
 * inside one transaction before the duplicate test and the rename; it does not run saveChecks
 * itself.
 */
#include "NameEditing.h"

#include "app/ColumnSizes.h"
#include "app/NameText.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/procs/PatientData.h"

#include <QStringList>

namespace opd::registry {

namespace pd = db::patient_data;

const QString NameEditing::caption = QStringLiteral("Notification");
const QString NameEditing::successCaption = QStringLiteral("Notifiication");
const QString NameEditing::failureMessage =
    QStringLiteral("An error occured while updating the patient's name. You may click on SAVE again.");
const QString NameEditing::successMessage = QStringLiteral("Patient's name was updated.");

namespace {

// Caption of the suffix question alone; every other check uses caption.
const QString verification = QStringLiteral("Verification");

// The suffix that the last name carries as a word of its own after the first (JR, SR, III, II or IV,
// with or without a full stop), in the order the questions are asked; empty when none. Whole words, so
// that names such as IVES or SRIVASTAVA are left alone.
QString suffixIn(const QString& lastName) {
    // simplified collapses runs of blanks, so the split gives clean words: "DELA CRUZ JR." becomes
    // DELA, CRUZ, JR.; the first word is then dropped and "JR." loses its full stop, giving "JR".
    QStringList words = lastName.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A one-word last name has no place for a suffix, so a lone "IV" is taken as the name itself.
    if (words.size() < 2)
        return {};
    words.removeFirst();
    for (QString& w : words) {
        if (w.endsWith(QLatin1Char('.')))
            w.chop(1);
    }
    // The list order, not the word order, decides which suffix is named: "SMITH IV II" reports
    // "II". Matching is on whole words, so a word "III" matches only III.
    for (const char* suffix : {"JR", "SR", "III", "II", "IV"}) {
        if (words.contains(QLatin1String(suffix), Qt::CaseInsensitive))
            return QString::fromLatin1(suffix);
    }
    return {};
}

// Blanks at either end are ignored by trimming; only a run of two or more blanks inside the name
// counts.
bool hasDoubleBlank(const QString& name) {
    return name.trimmed().contains(QStringLiteral("  "));
}

} // namespace

QString NameEditing::Lookup::message() const {
    switch (outcome) {
    case Outcome::Editable:
        return {};
    case Outcome::NeverOutpatient:
        return QStringLiteral("Hospital # ") + hospNum + QStringLiteral(" was never an outpatient.");
    case Outcome::RegisteredMoreThanOnce:
        return QStringLiteral("Hospital # ") + hospNum +
               QStringLiteral(
                   " has already been admitted more than once before either as an outpatient or an "
                   "inpatient. You must go to the MEDICAL RECORDS department if you really want to "
                   "change the patient's name.");
    case Outcome::NotOutpatientOfToday:
        return QStringLiteral("You can only change names of outpatient admitted today.");
    case Outcome::NotInMasterFile:
        return QStringLiteral("Hospital number does not exist.");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

NameEditing::Lookup NameEditing::lookup(const QString& hospNum) const {
    Lookup result;
    // Normalised before both queries; replaced by the master file's spelling once the patient is
    // found.
    result.hospNum = hospNum.trimmed().toUpper();
    const db::ResultSet registrations =
        pd::sp_AOPD_Search_Inpatient_And_Outpatient_Registration(connection_, result.hospNum);
    if (registrations.isEmpty()) {
        result.outcome = Lookup::Outcome::NeverOutpatient;
        return result;
    }
    // Any second registration, out-patient or in-patient, rules the rename out.
    if (registrations.size() > 1) {
        result.outcome = Lookup::Outcome::RegisteredMoreThanOnce;
        return result;
    }
    // The visit's day is its discharge date once it has one; a visit not yet discharged counts by the
    // day it was registered.
    const auto visit = registrations.first();
    const QDateTime discharged = visit.dateTime(QStringLiteral("DcrDate"));
    // A visit registered yesterday and discharged today counts as today's; one registered today
    // and not yet discharged counts by AdmDate.
    const QDate day = discharged.isValid() ? discharged.date() : visit.date(QStringLiteral("AdmDate"));
    // Today is the server's date, so the answer does not depend on the desk's clock.
    const QDate today = connection_.serverNow().date();
    // The type must be exactly "O"; a visit of today of any other type is refused the same way.
    if (day != today || visit.text(QStringLiteral("PatientType")) != QLatin1String("O")) {
        result.outcome = Lookup::Outcome::NotOutpatientOfToday;
        return result;
    }
    // Checked last, so a patient with one registration of today but no master row ends as
    // NotInMasterFile.
    const db::ResultSet master = pd::sp_aopd_search_tbmaster(connection_, result.hospNum);
    if (master.isEmpty()) {
        result.outcome = Lookup::Outcome::NotInMasterFile;
        return result;
    }
    const auto row = master.first();
    result.outcome = Lookup::Outcome::Editable;
    result.hospNum = row.text(QStringLiteral("HospNum"));
    // Upper-cased, so that differs and the middle-name question compare in capitals.
    result.current = {row.text(QStringLiteral("LastName")).toUpper(),
                      row.text(QStringLiteral("FirstName")).toUpper(),
                      row.text(QStringLiteral("MiddleName")).toUpper()};
    return result;
}

std::vector<NameEditing::SaveCheck> NameEditing::saveChecks(const PatientName& current,
                                                            const PatientName& typed) {
    using Kind = SaveCheck::Kind;
    // Every check that applies is listed, none stops the others; the caller decides where to stop.
    // Order: blanks, the middle-name question, the suffix question, then double spaces.
    std::vector<SaveCheck> checks;
    if (typed.last.trimmed().isEmpty())
        checks.push_back(
            {Kind::Refusal, QStringLiteral("Last name cannot be left blank."), caption, Field::LastName});
    if (typed.first.trimmed().isEmpty())
        checks.push_back(
            {Kind::Refusal, QStringLiteral("First name cannot be left blank."), caption, Field::FirstName});
    // Asked only when a middle name on file would be dropped; a blank middle name is accepted
    // silently when the file had none.
    if (!current.middle.trimmed().isEmpty() && typed.middle.trimmed().isEmpty())
        checks.push_back(
            {Kind::Question,
             QStringLiteral("The patient's name has a middle name. Are you sure you don't want to "
                            "retain this ?"),
             caption, Field::MiddleName});
    const QString suffix = suffixIn(typed.last);
    if (!suffix.isEmpty())
        checks.push_back({Kind::Question,
                          QStringLiteral("It is imperative that you place ") + suffix +
                              QStringLiteral(" at the patient's first name. Is this correct ?"),
                          verification, Field::LastName});
    const QString doubleSpaces = QStringLiteral("Double spaces are not allowed.");
    if (hasDoubleBlank(typed.last))
        checks.push_back({Kind::Refusal, doubleSpaces, caption, Field::LastName});
    if (hasDoubleBlank(typed.first))
        checks.push_back({Kind::Refusal, doubleSpaces, caption, Field::FirstName});
    if (hasDoubleBlank(typed.middle))
        checks.push_back({Kind::Refusal, doubleSpaces, caption, Field::MiddleName});
    return checks;
}

// Trimmed and case-insensitive, so "Cruz " and "CRUZ" count as the same.
bool NameEditing::differs(const PatientName& current, const PatientName& typed) {
    const auto same = [](const QString& a, const QString& b) {
        return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
    };
    return !same(current.last, typed.last) || !same(current.first, typed.first) ||
           !same(current.middle, typed.middle);
}

PatientName NameEditing::normalised(const PatientName& typed) {
    return {app::normaliseName(typed.last).trimmed(), app::normaliseName(typed.first).trimmed(),
            app::normaliseName(typed.middle).trimmed()};
}

NameEditing::SaveResult NameEditing::save(const QString& hospNum, const PatientName& typedNames) {
    // Normalised first, so the lengths checked are those of the text that will be written.
    const PatientName typed = normalised(typedNames);
    // Longer names are refused here, the same on every database, before the database sees them.
    const app::ColumnSizes sizes =
        app::ColumnSizes::read(connection_, QStringLiteral("patient_data"), QStringLiteral("tbMaster"));
    const QList<std::tuple<QString, QString, QString>> names = {
        {QStringLiteral("LastName"), QStringLiteral("Last Name"), typed.last},
        {QStringLiteral("FirstName"), QStringLiteral("First Name"), typed.first},
        {QStringLiteral("MiddleName"), QStringLiteral("Middle Name"), typed.middle}};
    // A size of zero or less skips the test. With a size of 30, a 31-character last name returns
    // TooLong naming "Last Name".
    for (const auto& [column, field, value] : names)
        if (const int size = sizes.of(column); size > 0 && value.size() > size)
            return {SaveOutcome::TooLong, app::ColumnSizes::tooLongMessage(field, size)};
    // All that follows runs in this transaction; only reaching commit below commits it, while
    // early returns and the throw leave before it.
    db::TransactionGuard transaction(connection_);
    // Repeated inside the transaction, so a registration added since the first lookup refuses the
    // rename.
    const Lookup now = lookup(hospNum);
    if (!now.editable())
        return {SaveOutcome::NoLongerEditable, now.message()};
    // Run only when the names really change, so re-saving the same name in other capitals skips
    // the duplicate test but still writes.
    if (differs(now.current, typed)) {
        // The patient's own row is not "another patient".
        for (const auto row :
             pd::sp_aopd_search_duplicate_name(connection_, typed.last, typed.first, typed.middle)) {
            // Compared with the hospital number as the master file spells it, ignoring case.
            if (row.text(QStringLiteral("HospNum")).compare(now.hospNum, Qt::CaseInsensitive) != 0)
                return {SaveOutcome::Duplicate,
                        QStringLiteral("There is already another patient with exactly the "
                                       "same name as the one you entered.")};
        }
    }
    // Exactly one master row must change; zero or several rows throw before the commit.
    if (pd::sp_aopd_change_name(connection_, typed.last, typed.first, typed.middle, now.hospNum) != 1)
        throw db::DbError(QStringLiteral("The patient's master record was not changed."));
    transaction.commit();
    return {SaveOutcome::Renamed, successMessage};
}

} // namespace opd::registry
