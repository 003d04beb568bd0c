/*
 * Writes nursing rows for the newest 400 visits: vital-sign courses, shift notes and nursing
 * profiles, plus allergies and problem lists once per patient. One seeded generator makes every
 * choice, visit by visit. Rows collect in five batch inserts that are flushed at the end, and the
 * count returned is the sum over all five.
 */
#include "NursingDemo.h"

#include "cli/BatchInsert.h"

#include <QSet>

namespace opd::cli::demo {

namespace {

constexpr quint64 nursingStream = 131;
// A fixed cap, so the work does not grow with the size of the demo.
constexpr int newestVisits = 400;

const char* const noteTexts[] = {
    "Received patient ambulatory, conscious and coherent. Vital signs taken and recorded.",
    "Patient complained of headache, pain scale 4/10. Attending physician informed; for monitoring.",
    "Due medications given as ordered. No untoward reaction noted.",
    "Specimen for CBC and urinalysis collected and sent to the laboratory.",
    "Patient resting comfortably. Instructed to report any \"chest tightness\" or difficulty of breathing.",
    "Health teaching done on proper hand washing and oral fluid intake.",
    "Referred to OB-GYN clinic as per attending physician's order.",
    "Patient's relative at bedside. Due for repeat vital signs after 30 minutes.",
};
// The empty entries leave the matching examination field blank in some profiles.
const char* const skin[] = {"Warm to touch, no lesions", "Pale, dry", "Good turgor, no rashes", ""};
const char* const thorax[] = {"Clear breath sounds", "Symmetrical chest expansion",
                              "Wheezes on both lung fields", ""};
const char* const abdomen[] = {"Soft, non-tender", "Flabby, normoactive bowel sounds",
                               "Tender at epigastric area", ""};
const char* const neuro[] = {"Conscious, coherent, oriented to time, place and person", "Alert", ""};
const char* const allergyCodes[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "M1", "M2", "M3", "O1", "O2"};

struct Problem {
    const char* text;
    const char* code;
};
// Each problem pairs its text with an ICD-10 code; Smoker has none.
const Problem problems[] = {
    {"Essential hypertension", "I10"},
    {"Type 2 diabetes mellitus", "E119"},
    {"Bronchial asthma", "J45909"},
    {"Gastroesophageal reflux disease", "K219"},
    {"Low back pain", "M545"},
    {"Dyslipidemia", "E785"},
    {"Allergic rhinitis", "J309"},
    {"Osteoarthritis of the knee", "M170"},
    {"Smoker", ""},
};

} // namespace

qint64 writeNursingDemo(db::Connection& c, quint64 seed, Stamp now) {
    Random random(seed, nursingStream);
    QSet<QString> knownCodes;
    // Only the problem codes the loaded ICD-10 list really has are kept. Any other code is written
    // as null rather than as a code the list lacks.
    for (const auto row :
         c.query(QStringLiteral("SELECT ICDCode FROM build_file.tbCoICD10 WHERE ICDCode IN "
                                "('I10', 'E119', 'J45909', 'K219', 'M545', 'E785', 'J309', 'M170')")))
        knownCodes.insert(row.text(QStringLiteral("ICDCode")));

    BatchInsert vitals(c, QStringLiteral("station.tbNurseVitalSigns"),
                       {QStringLiteral("Idnum"), QStringLiteral("TransDate"), QStringLiteral("TransDateEnd"),
                        QStringLiteral("BP"), QStringLiteral("Temperature"), QStringLiteral("PulseRate"),
                        QStringLiteral("RespRate"), QStringLiteral("O2Sat"), QStringLiteral("NInitial")});
    BatchInsert notes(c, QStringLiteral("station.tbNurseNotes"),
                      {QStringLiteral("IDNum"), QStringLiteral("Transdate"), QStringLiteral("Dayshift"),
                       QStringLiteral("Notes"), QStringLiteral("UserID"), QStringLiteral("StationID")});
    BatchInsert profiles(c, QStringLiteral("station.tbNurseProfile"),
                         {QStringLiteral("Hospnum"), QStringLiteral("IDNum"), QStringLiteral("PH1"),
                          QStringLiteral("FH1"), QStringLiteral("PSH1"), QStringLiteral("BriefHistory"),
                          QStringLiteral("PEskin"), QStringLiteral("PEthorax"), QStringLiteral("PEabdomen"),
                          QStringLiteral("PEneurological"), QStringLiteral("Transdate"),
                          QStringLiteral("UserID")});
    BatchInsert allergies(c, QStringLiteral("patient_data.tbPatientAllergy"),
                          {QStringLiteral("HospNum"), QStringLiteral("Allergy1"), QStringLiteral("Allergy2"),
                           QStringLiteral("UserID"), QStringLiteral("Transdate")});
    BatchInsert problemRows(c, QStringLiteral("patient_data.tbPatientProblem"),
                            {QStringLiteral("HospNum"), QStringLiteral("IDNum"), QStringLiteral("Problem"),
                             QStringLiteral("ICDCode"), QStringLiteral("OnsetDate"), QStringLiteral("Status"),
                             QStringLiteral("ResolvedDate"), QStringLiteral("RecordedBy"),
                             QStringLiteral("RecordedDate")});

    const QVariant nurse = QStringLiteral("NURSE");
    const QVariant null;
    QSet<QString> patientsDone;
    // Visits come newest first, so the first visit met for a patient is that patient's newest one,
    // and the allergy and problem rows below hang on it.
    const auto visits = c.query(QStringLiteral("SELECT o.IDNum, o.HospNum, o.AdmDate, o.ChiefComplaint"
                                               " FROM patient_data.tbOutPatient o WHERE o.OPDStatus <> 'R'"
                                               " ORDER BY o.AdmDate DESC LIMIT %1")
                                    .arg(newestVisits));
    for (const auto v : visits) {
        const QString id = v.text(QStringLiteral("IDNum"));
        const QString hospNum = v.text(QStringLiteral("HospNum"));
        const Stamp admitted = stampOf(v.dateTime(QStringLiteral("AdmDate")));
        // Readings through the visit: a course that rises or settles.
        if (random.chance(0.6)) {
            const int readings = random.between(2, 4);
            // Diastolic sits 35 to 55 below systolic: a systolic of 140 with a gap of 45 gives a
            // BP of 140/95.
            int systolic = random.between(100, 160), diastolic = systolic - random.between(35, 55);
            // Temperature starts at 36.4 plus tenths: a draw of 12 gives 37.6.
            double temperature = 36.4 + random.below(25) / 10.0;
            int pulse = random.between(64, 104);
            for (int r = 0; r < readings; ++r) {
                // Each reading lies a multiple of its own random gap after admission: the third
                // reading with a gap of 40 comes 120 minutes in.
                const Stamp taken = admitted + (r + 1) * random.between(25, 70) * minute;
                // A reading that would fall after now is not written, and the rest of that visit's
                // course is dropped.
                if (taken > now)
                    break;
                vitals.add({id, stampText(taken), stampText(taken + 5 * minute),
                            QStringLiteral("%1/%2").arg(systolic).arg(diastolic),
                            QString::number(temperature, 'f', 1), QString::number(pulse),
                            QString::number(random.between(16, 22)), QString::number(random.between(95, 100)),
                            nurse});
                // The drifts lean downward (systolic moves by -12 to +6), so most courses settle.
                // Temperature is held between 35.8 and 40.5.
                systolic += random.between(-12, 6);
                diastolic += random.between(-6, 3);
                temperature = std::clamp(temperature + random.between(-5, 3) / 10.0, 35.8, 40.5);
                pulse += random.between(-8, 5);
            }
        }
        // About 35% of visits get one or two notes.
        if (random.chance(0.35)) {
            const int count = random.between(1, 2);
            for (int n = 0; n < count; ++n) {
                const Stamp written = admitted + (n + 1) * random.between(20, 90) * minute;
                if (written > now)
                    break;
                // The hour of day taken from the stamp picks the shift: 16:30 gives hour 16 and
                // the 3PM - 11PM shift, while 02:00 falls in the night shift.
                const int hourOfDay = static_cast<int>((written % day) / hour);
                const QString shift = hourOfDay >= 7 && hourOfDay < 15    ? QStringLiteral("7AM - 3PM")
                                      : hourOfDay >= 15 && hourOfDay < 23 ? QStringLiteral("3PM - 11PM")
                                                                          : QStringLiteral("11PM - 7AM");
                notes.add({id, stampText(written), shift,
                           QString::fromUtf8(noteTexts[random.below(std::size(noteTexts))]), nurse,
                           QStringLiteral("OPD")});
            }
        }
        // About a quarter of visits get a nursing profile. Its brief history is the visit's chief
        // complaint, and PSH1 is filled in about 30% of profiles.
        if (random.chance(0.25))
            profiles.add({hospNum, id, QString::number(random.between(1, 18)),
                          QString::number(random.between(1, 8)),
                          random.chance(0.3) ? QVariant(QString::number(random.between(1, 3))) : null,
                          v.text(QStringLiteral("ChiefComplaint")),
                          QString::fromLatin1(skin[random.below(std::size(skin))]),
                          QString::fromLatin1(thorax[random.below(std::size(thorax))]),
                          QString::fromLatin1(abdomen[random.below(std::size(abdomen))]),
                          QString::fromLatin1(neuro[random.below(std::size(neuro))]),
                          stampText(admitted + 15 * minute), nurse});
        // Allergies and problems are written once per patient, at the first (newest) visit met.
        if (patientsDone.contains(hospNum))
            continue;
        patientsDone.insert(hospNum);
        if (random.chance(0.15)) {
            const int first = random.below(std::size(allergyCodes));
            // The second code is found by stepping past the first and wrapping round the twelve
            // codes: a first of 11 with a step of 1 gives index 0. It is written in 40% of allergy
            // rows.
            const int second =
                (first + 1 + random.below(std::size(allergyCodes) - 1)) % int(std::size(allergyCodes));
            allergies.add({hospNum, QString::fromLatin1(allergyCodes[first]),
                           random.chance(0.4) ? QVariant(QString::fromLatin1(allergyCodes[second])) : null,
                           nurse, stampText(admitted)});
        }
        if (random.chance(0.3)) {
            const int count = random.between(1, 3);
            // Problems are consecutive entries from a random start, wrapping round the list: a
            // start of 7 with a count of 3 gives entries 7, 8 and 0.
            const int start = random.below(std::size(problems));
            for (int k = 0; k < count; ++k) {
                const Problem& p = problems[(start + k) % std::size(problems)];
                const QString code = QString::fromLatin1(p.code);
                // Onset lies 30 to 3000 days before the visit; only the first ten characters of
                // the stamp text are kept.
                const Stamp onset = admitted - random.between(30, 3000) * day;
                // One problem in five is resolved, with a resolved date 1 to 20 days before
                // admission; active problems get a null date.
                const bool resolved = random.chance(0.2);
                problemRows.add(
                    {hospNum, id, QString::fromLatin1(p.text),
                     knownCodes.contains(code) ? QVariant(code) : null, stampText(onset).left(10),
                     resolved ? QStringLiteral("R") : QStringLiteral("A"),
                     resolved ? QVariant(stampText(admitted - random.between(1, 20) * day).left(10)) : null,
                     nurse, stampText(admitted + 20 * minute)});
            }
        }
    }
    for (BatchInsert* b : {&vitals, &notes, &profiles, &allergies, &problemRows})
        b->flush();
    // The total counts rows across all five tables, not visits.
    return vitals.rows() + notes.rows() + profiles.rows() + allergies.rows() + problemRows.rows();
}

} // namespace opd::cli::demo
