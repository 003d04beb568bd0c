/*
 * Reads and writes a visit's nurse notes and nursing profile, and gives the fixed check-box groups
 * and the shift list that the nurse's window shows. The profile's check boxes are stored as codes
 * in numbered columns built from groupColumns: Allergy1 to Allergy5 with the patient, and PH, FH
 * and PSH with the visit. The free texts go in textColumns. profile and saveProfile must use the
 * same column counts, 5, 4, 4 and 3. Both writers run inside a TransactionGuard and reach commit
 * only after every statement has run.
 */
#include "NursingRecord.h"

#include "db/Connection.h"
#include "db/DbError.h"

#include <QVariantMap>
#include <algorithm>

namespace opd::clinical {

namespace {

// The codes "1" to "count"; empty when count is below 1.
QStringList numbered(int count) {
    QStringList codes;
    for (int i = 1; i <= count; ++i)
        codes << QString::number(i);
    return codes;
}

// Column prefix of each history group in the profile row; allergies live with the patient.
const char* const groupColumns[NurseProfile::GroupCount] = {"Allergy", "PH", "FH", "PSH"};

// Both arrays follow the order of NurseProfile::Text and must hold TextCount entries.
const char* const textColumns[NurseProfile::TextCount] = {
    "BriefHistory",  "PEskin",      "PEheadneck",  "PEthorax", "PEabdomen",
    "PEextremeties", "PElympnodes", "PEgenitalia", "PErectal", "PEneurological"};
const char* const textCaptions[NurseProfile::TextCount] = {
    "Brief History", "Skin",        "Head / Neck", "Thorax", "Abdomen",
    "Extremities",   "Lymph Nodes", "Genitalia",   "Rectal", "Neurological"};

} // namespace

// Built once on first call. Each group's captions and codes are parallel lists, and its limit
// equals the number of columns its codes are stored in.
const std::vector<ProfileGroup>& NursingRecord::groups() {
    static const std::vector<ProfileGroup> all = {
        {QStringLiteral("Allergies:"),
         {QStringLiteral("Fish (tuna)"), QStringLiteral("Eggs"), QStringLiteral("Shrimps"),
          QStringLiteral("Crabs"), QStringLiteral("Chicken"), QStringLiteral("Salted Fish"),
          QStringLiteral("Anchovy Sauce"), QStringLiteral("Penicillin"), QStringLiteral("Aspirin"),
          QStringLiteral("Urobison (IVP)"), QStringLiteral("Pollens"), QStringLiteral("House Dust")},
         {QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3"), QStringLiteral("F4"),
          QStringLiteral("F5"), QStringLiteral("F6"), QStringLiteral("F7"), QStringLiteral("M1"),
          QStringLiteral("M2"), QStringLiteral("M3"), QStringLiteral("O1"), QStringLiteral("O2")},
         5,
         QStringLiteral("Choose only Five")},
        {QStringLiteral("Past History:"),
         {QStringLiteral("Measles"), QStringLiteral("Whooping Cough"), QStringLiteral("Mumps"),
          QStringLiteral("Chicken Pox"), QStringLiteral("Tonsilitis"), QStringLiteral("Scarlet Fever"),
          QStringLiteral("Diptheria"), QStringLiteral("Rhuematic Fever"), QStringLiteral("Typhoid Fever"),
          QStringLiteral("Malaria"), QStringLiteral("Pleurisy"), QStringLiteral("Asthma"),
          QStringLiteral("Influenza"), QStringLiteral("Arthritis"), QStringLiteral("Amoebiasis"),
          QStringLiteral("HIV"), QStringLiteral("Gonorrhea"), QStringLiteral("Syphilis")},
         numbered(18),
         4,
         QStringLiteral("Choose only Four")},
        {QStringLiteral("Family History:"),
         {QStringLiteral("Cancer"), QStringLiteral("Tuberculosis"), QStringLiteral("Kidney Disease"),
          QStringLiteral("Heart Disease"), QStringLiteral("Diabetes"), QStringLiteral("Henophilia"),
          QStringLiteral("Arthritis"), QStringLiteral("Nervous")},
         numbered(8),
         4,
         QStringLiteral("Choose only Four")},
        {QStringLiteral("Personal and Social History:"),
         {QStringLiteral("Smoking"), QStringLiteral("Alcohol Intake"),
          QStringLiteral("Use/Abuse of Prohibited Drugs")},
         numbered(3),
         3,
         QStringLiteral("Choose only Three")},
    };
    return all;
}

QString NursingRecord::textCaption(NurseProfile::Text text) {
    return QLatin1String(textCaptions[text]);
}

QString NursingRecord::textColumn(NurseProfile::Text text) {
    return QLatin1String(textColumns[text]);
}

QList<NurseShift> NursingRecord::shifts() {
    QList<NurseShift> out;
    for (const auto& r : c_.query(QStringLiteral("SELECT COALESCE(Shift, '') AS Shift,"
                                                 " COALESCE(StartTime, '') AS StartTime"
                                                 " FROM station.tbNurseShifts WHERE Status = '1'"
                                                 " ORDER BY ShiftID"))) {
        // Rows with a blank shift name are dropped; a start time not in "H:mm" form leaves starts
        // invalid.
        const QString name = r.text(QStringLiteral("Shift")).trimmed();
        if (!name.isEmpty())
            out << NurseShift{name, QTime::fromString(r.text(QStringLiteral("StartTime")).trimmed(),
                                                      QStringLiteral("H:mm"))};
    }
    // Those that say when they start in the order of the day; the others after them as listed.
    std::stable_sort(out.begin(), out.end(), [](const NurseShift& a, const NurseShift& b) {
        // Shifts with a start come before those without, and among those with one the earlier
        // comes first. The sort is stable, so ties and the shifts without a start keep the table's
        // ShiftID order.
        if (a.starts.isValid() != b.starts.isValid())
            return a.starts.isValid();
        return a.starts.isValid() && a.starts < b.starts;
    });
    return out;
}

// Expects shifts sorted by start, as shifts() returns them. With Day at 7:00, Evening at 15:00 and
// Night at 23:00, 16:00 gives Evening, and 3:00, before any start, gives Night, the day's last.
QString NursingRecord::shiftAt(const QList<NurseShift>& shifts, const QTime& time) {
    QString started, latest;
    for (const NurseShift& s : shifts) {
        if (!s.starts.isValid())
            continue;
        latest = s.name; // shifts come in the order of their start: the last is the day's last
        if (s.starts <= time)
            started = s.name;
    }
    // Empty only when no shift has a valid start, including an empty list.
    return started.isEmpty() ? latest : started;
}

// ---- notes ------------------------------------------------------------------------------------------

namespace {

NurseNote noteOf(const db::ResultSet::Row& r) {
    return {r.integer(QStringLiteral("NoteID")), r.dateTime(QStringLiteral("Transdate")),
            r.text(QStringLiteral("Dayshift")), r.text(QStringLiteral("Notes")),
            r.text(QStringLiteral("UserID"))};
}

// Ends in the IDNum filter so callers can append a further condition or an order.
const QString selectNotes = QStringLiteral(
    "SELECT NoteID, Transdate, COALESCE(Dayshift, '') AS Dayshift, Notes, COALESCE(UserID, '') AS UserID"
    " FROM station.tbNurseNotes WHERE IDNum = ?");

} // namespace

// Notes saved at the same time are ordered by NoteID, highest first.
QList<NurseNote> NursingRecord::notes(const QString& idNum) {
    QList<NurseNote> out;
    for (const auto& row :
         c_.query(selectNotes + QStringLiteral(" ORDER BY Transdate DESC, NoteID DESC"), {idNum.trimmed()}))
        out << noteOf(row);
    return out;
}

std::optional<NurseNote> NursingRecord::note(const QString& idNum, qint64 id) {
    // Filtering by visit as well means an id belonging to another visit gives nothing.
    const db::ResultSet rows =
        c_.query(selectNotes + QStringLiteral(" AND NoteID = ?"), {idNum.trimmed(), id});
    if (rows.isEmpty())
        return std::nullopt;
    return noteOf(rows.first());
}

qint64 NursingRecord::saveNote(const QString& idNum, const QString& text, const QString& shift,
                               const QString& employee, const QString& station) {
    // Both checks run before the transaction, so a rejected note writes nothing; the length counts
    // the QString characters of the untrimmed text.
    if (text.trimmed().isEmpty())
        throw db::DbError(QStringLiteral("No Data to Save?"));
    if (text.size() > maxNoteLength)
        throw db::DbError(QStringLiteral("A note is at most %1 characters; this one has %2.")
                              .arg(maxNoteLength)
                              .arg(text.size()));
    // commit is reached only when the insert did not throw.
    db::TransactionGuard transaction(c_);
    // insertRow returns the new row's NoteID, converted here to a 64-bit integer.
    const qint64 id = c_.insertRow(QStringLiteral("station.tbNurseNotes"),
                                   {{QStringLiteral("IDNum"), idNum.trimmed()},
                                    {QStringLiteral("Transdate"), c_.serverNow()},
                                    {QStringLiteral("Dayshift"), shift},
                                    {QStringLiteral("Notes"), text},
                                    {QStringLiteral("UserID"), employee},
                                    {QStringLiteral("StationID"), station}},
                                   QStringLiteral("NoteID"))
                          .toLongLong();
    transaction.commit();
    return id;
}

// ---- profile ----------------------------------------------------------------------------------------

NurseProfile NursingRecord::profile(const QString& hospNum, const QString& idNum) {
    NurseProfile p;
    // Reads the columns named prefix plus 1 to places, then keeps those of the group's codes that
    // appear among them. Walking the group's codes drops unknown codes and duplicates, so stored
    // "3" and "1" for past history come back as "1", "3".
    const auto take = [&](NurseProfile::Group group, const db::ResultSet::Row& row, int places) {
        const ProfileGroup& g = groups()[group];
        QStringList found;
        for (int i = 1; i <= places; ++i)
            found
                << row.text(QStringLiteral("%1%2").arg(QLatin1String(groupColumns[group])).arg(i)).trimmed();
        // In the order of the group, each code once; codes the group does not know are left out.
        for (const QString& code : g.codes)
            if (found.contains(code))
                p.codes[group] << code;
    };
    // Allergies are keyed by the patient alone, so every visit of the patient shares them; no row
    // leaves the group empty.
    const db::ResultSet allergies = c_.query(
        QStringLiteral("SELECT * FROM patient_data.tbPatientAllergy WHERE HospNum = ?"), {hospNum.trimmed()});
    if (!allergies.isEmpty())
        take(NurseProfile::Allergies, allergies.first(), 5);
    const db::ResultSet rows =
        c_.query(QStringLiteral("SELECT * FROM station.tbNurseProfile WHERE Hospnum = ? AND IDNum = ?"),
                 {hospNum.trimmed(), idNum.trimmed()});
    // Without a profile row for the visit, the history codes and all texts stay empty.
    if (!rows.isEmpty()) {
        const auto row = rows.first();
        take(NurseProfile::PastHistory, row, 4);
        take(NurseProfile::FamilyHistory, row, 4);
        take(NurseProfile::SocialHistory, row, 3);
        // Texts are returned untrimmed.
        for (int t = 0; t < NurseProfile::TextCount; ++t)
            p.texts[t] = row.text(QLatin1String(textColumns[t]));
    }
    return p;
}

void NursingRecord::saveProfile(const QString& hospNum, const QString& idNum, const NurseProfile& p,
                                const QString& employee) {
    // Columns per group, matching the places that profile reads.
    const int places[NurseProfile::GroupCount] = {5, 4, 4, 3};
    QVariantMap codes[NurseProfile::GroupCount];
    for (int group = 0; group < NurseProfile::GroupCount; ++group) {
        const ProfileGroup& g = groups()[static_cast<size_t>(group)];
        // Rebuilds the checked codes in the group's order. Past history {"3", "1"} becomes PH1 "1"
        // and PH2 "3", while PH3 and PH4 get the empty strings that value gives past the end.
        QStringList ordered;
        for (const QString& code : g.codes)
            if (p.codes[group].contains(code))
                ordered << code;
        // Unknown codes are dropped before counting, and the limit is checked before the
        // transaction, so an excess writes nothing.
        if (ordered.size() > g.limit)
            throw db::DbError(g.limitText);
        // The checked codes first, in the group's order; the other places empty.
        for (int i = 0; i < places[group]; ++i)
            codes[group].insert(QStringLiteral("%1%2").arg(QLatin1String(groupColumns[group])).arg(i + 1),
                                ordered.value(i));
    }
    db::TransactionGuard transaction(c_);
    // One server time stamps both the allergy row and the profile row.
    const QDateTime now = c_.serverNow();
    QVariantMap allergy = codes[NurseProfile::Allergies];
    allergy.insert(QStringLiteral("UserID"), employee);
    allergy.insert(QStringLiteral("Transdate"), now);
    const QVariantMap patientKey = {{QStringLiteral("HospNum"), hospNum.trimmed()}};
    // An update touching no row is taken as a missing row: the key is added and the row inserted.
    if (c_.updateRow(QStringLiteral("patient_data.tbPatientAllergy"), patientKey, allergy) == 0) {
        allergy.insert(patientKey);
        c_.insertRow(QStringLiteral("patient_data.tbPatientAllergy"), allergy);
    }
    QVariantMap row;
    // Allergy columns go to the patient table only; the visit row starts at past history.
    for (int group = NurseProfile::PastHistory; group < NurseProfile::GroupCount; ++group)
        row.insert(codes[group]);
    for (int t = 0; t < NurseProfile::TextCount; ++t)
        row.insert(QLatin1String(textColumns[t]), p.texts[t]);
    row.insert(QStringLiteral("Transdate"), now);
    row.insert(QStringLiteral("UserID"), employee);
    const QVariantMap visitKey = {{QStringLiteral("Hospnum"), hospNum.trimmed()},
                                  {QStringLiteral("IDNum"), idNum.trimmed()}};
    if (c_.updateRow(QStringLiteral("station.tbNurseProfile"), visitKey, row) == 0) {
        row.insert(visitKey);
        c_.insertRow(QStringLiteral("station.tbNurseProfile"), row);
    }
    // Nothing is committed unless both upserts ran.
    transaction.commit();
}

} // namespace opd::clinical
