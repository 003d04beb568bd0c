/*
 * Writes demo in-patient confinements. About one patient in forty gets one to three stays, spread
 * between registration and the present moment. Each stay writes an admission row and an
 * admitting-diagnosis history row. A stay that has ended also gets a final diagnosis, and most
 * ended stays get discharge instructions and medicines. Each table has its own BatchInsert, and
 * all four are flushed at the end.
 */
#include "ConfinementDemo.h"

#include "cli/BatchInsert.h"

namespace opd::cli::demo {

namespace {

constexpr quint64 confinementStream = 101;

// The admitting and final lists have the same number of entries and are read by the same index, so
// each final diagnosis follows the admitting one at the same position.
const char* const admittingDiagnoses =
    "COMMUNITY-ACQUIRED PNEUMONIA, MODERATE RISK|DENGUE FEVER WITH WARNING SIGNS|ACUTE GASTROENTERITIS WITH "
    "MODERATE DEHYDRATION|HYPERTENSIVE URGENCY|ACUTE APPENDICITIS|PREGNANCY UTERINE, 39 WEEKS AOG, IN LABOR|"
    "URINARY TRACT INFECTION, COMPLICATED|DIABETIC FOOT INFECTION|BRONCHIAL ASTHMA IN ACUTE EXACERBATION|"
    "CHEST PAIN, TO CONSIDER ACUTE CORONARY SYNDROME|CEREBROVASCULAR DISEASE, INFARCT";
const char* const finalDiagnoses =
    "COMMUNITY-ACQUIRED PNEUMONIA, MODERATE RISK, RESOLVED|DENGUE HEMORRHAGIC FEVER, RECOVERED|ACUTE "
    "GASTROENTERITIS, RESOLVED|HYPERTENSIVE URGENCY, CONTROLLED|ACUTE APPENDICITIS, S/P APPENDECTOMY|"
    "G1P1 (1001) SPONTANEOUS VAGINAL DELIVERY|PYELONEPHRITIS, IMPROVED|DIABETIC FOOT INFECTION, S/P "
    "DEBRIDEMENT|"
    "BRONCHIAL ASTHMA, CONTROLLED|UNSTABLE ANGINA, STABILIZED|CEREBROVASCULAR DISEASE, INFARCT, IMPROVED";
const char* const instructions =
    "TAKE MEDICINES AS PRESCRIBED; DO NOT SKIP DOSES|RETURN TO THE OUT-PATIENT DEPARTMENT FOR FOLLOW-UP|"
    "KEEP THE WOUND CLEAN AND DRY; CHANGE DRESSING DAILY|INCREASE FLUID INTAKE|MONITOR BLOOD PRESSURE TWICE "
    "A "
    "DAY AND RECORD|AVOID STRENUOUS ACTIVITY FOR TWO WEEKS|RETURN AT ONCE FOR FEVER, BLEEDING OR DIFFICULTY "
    "OF "
    "BREATHING|CHECK BLOOD SUGAR BEFORE MEALS|BRING THE DISCHARGE SUMMARY ON THE NEXT VISIT";
const char* const diets =
    "LOW SALT, LOW FAT DIET|DIABETIC DIET, 1800 KCAL|SOFT DIET|DIET AS TOLERATED|HIGH FIBER DIET";
// Medicine, dosage, frequency.
const char* const medicines[][3] = {
    {"CEFUROXIME 500 MG TAB", "1 TAB", "TWICE A DAY FOR 7 DAYS"},
    {"PARACETAMOL 500 MG TAB", "1 TAB", "EVERY 4 HOURS AS NEEDED"},
    {"AMLODIPINE 10 MG TAB", "1 TAB", "ONCE A DAY"},
    {"METFORMIN 500 MG TAB", "1 TAB", "TWICE A DAY AFTER MEALS"},
    {"FERROUS SULFATE 325 MG TAB", "1 TAB", "ONCE A DAY"},
    {"OMEPRAZOLE 40 MG CAP", "1 CAP", "BEFORE BREAKFAST"},
    {"MEFENAMIC ACID 500 MG CAP", "1 CAP", "THREE TIMES A DAY AS NEEDED"},
    {"SALBUTAMOL INHALER 100 MCG", "2 PUFFS", "EVERY 6 HOURS AS NEEDED"},
    {"CLOPIDOGREL 75 MG TAB", "1 TAB", "ONCE A DAY"},
    {"ORAL REHYDRATION SALTS", "1 SACHET", "AFTER EACH LOOSE STOOL"},
};

} // namespace

qint64 writeConfinementDemo(db::Connection& c, quint64 seed, const std::vector<Patient>& patients, Stamp now,
                            const std::function<void(const QString&)>& progress) {
    Random random(seed, confinementStream);
    std::vector<QVariant> doctors;
    // Only active doctors, in id order. With none found, stays get a null DoctorID.
    for (const auto row :
         c.query(QStringLiteral("SELECT DoctorID FROM build_file.tbCoDoctor WHERE Status = 'A'"
                                " ORDER BY DoctorID")))
        doctors.emplace_back(row.text(QStringLiteral("DoctorID")));
    const std::vector<QVariant> admitting = listOf(admittingDiagnoses);
    const std::vector<QVariant> finals = listOf(finalDiagnoses);
    const std::vector<QVariant> instruction = listOf(instructions);
    const std::vector<QVariant> diet = listOf(diets);
    const QVariant none;
    const QVariant nurse = QStringLiteral("ARS");

    BatchInsert admission(c, QStringLiteral("patient_data.tbPatient"),
                          {QStringLiteral("IDNum"), QStringLiteral("HospNum"), QStringLiteral("AdmDate"),
                           QStringLiteral("DcrDate"), QStringLiteral("BillingDate"), QStringLiteral("RoomID"),
                           QStringLiteral("DoctorID")});
    BatchInsert history(c, QStringLiteral("patient_data.tbPatientHistory"),
                        {QStringLiteral("IDNum"), QStringLiteral("HospNum"), QStringLiteral("AdmDiagnosis"),
                         QStringLiteral("FinalDiagnosis"), QStringLiteral("Transdate")});
    history.follows(admission);
    BatchInsert instructionRows(c, QStringLiteral("station.tbNurseDischargeInstructions"),
                                {QStringLiteral("IDNum"), QStringLiteral("Instruction"),
                                 QStringLiteral("Diet"), QStringLiteral("FollowUpDate"),
                                 QStringLiteral("NurseID"), QStringLiteral("TransDate")});
    BatchInsert medicineRows(c, QStringLiteral("station.tbNurseDischargeMedications"),
                             {QStringLiteral("IDNum"), QStringLiteral("Medicine"), QStringLiteral("Dosage"),
                              QStringLiteral("Frequency"), QStringLiteral("Quantity"),
                              QStringLiteral("NurseID"), QStringLiteral("TransDate")});

    qint64 written = 0;
    for (const Patient& p : patients) {
        // About one patient in forty is admitted at all.
        if (!random.chance(1.0 / 40))
            continue;
        // One to three stays between registering and now, in order.
        const int stays = 1 + random.below(3);
        std::vector<Stamp> admitted;
        for (int s = 0; s < stays; ++s)
            admitted.push_back(p.created +
                               Stamp(random.unit() * double(std::max<Stamp>(now - p.created, day))));
        // Sorting puts the stays in time order, so their ids ascend with admission time.
        std::sort(admitted.begin(), admitted.end());
        for (const Stamp at : admitted) {
            // The id is built from the running count of stays over all patients, so ids are
            // unique. The count is also what is returned.
            const QVariant idNum = QString(padded(++written, 7) + QLatin1Char('A'));
            // A stay lasts 2 to 9 days plus 0 to 8 hours. When that ends after now, the stay is
            // still open, with no discharge or billing time, no final diagnosis and no
            // instructions.
            const Stamp left = at + random.between(2, 9) * day + random.between(0, 8) * hour;
            const bool stillAdmitted = left > now;
            // Billing is set two hours before discharge, the final diagnosis three hours before,
            // and the instructions and medicines one hour before.
            admission.add({idNum, p.hospNum, stampText(at), stillAdmitted ? none : QVariant(stampText(left)),
                           stillAdmitted ? none : QVariant(stampText(left - 2 * hour)),
                           QString(QStringLiteral("W") + padded(random.between(101, 340), 3)),
                           doctors.empty() ? none : random.pick(doctors)});
            const int pick = random.below(int(admitting.size()));
            history.add({idNum, p.hospNum, admitting[size_t(pick)], none, stampText(at + hour)});
            if (stillAdmitted)
                continue;
            // The final diagnosis is a second history row for the stay, with a null admitting
            // diagnosis. The modulo keeps the index inside the final list.
            history.add(
                {idNum, p.hospNum, none, finals[size_t(pick) % finals.size()], stampText(left - 3 * hour)});
            // Most discharges leave instructions and medicines; a few leave none.
            if (random.chance(0.15))
                continue;
            // The diet and the follow-up visit are written once, with the first instruction.
            const QVariant followUp = stampText((left / day + random.between(7, 14)) * day + 8 * hour);
            const int lines = random.between(1, 3);
            for (int i = 0; i < lines; ++i)
                instructionRows.add({idNum, random.pick(instruction), i == 0 ? random.pick(diet) : none,
                                     i == 0 ? followUp : none, nurse, stampText(left - hour)});
            // Zero to four medicine lines, each for 7 to 30 units, so a discharge can have
            // instructions but no medicines.
            for (int i = random.between(0, 4); i > 0; --i) {
                const auto& m = medicines[random.below(std::size(medicines))];
                medicineRows.add({idNum, QString::fromLatin1(m[0]), QString::fromLatin1(m[1]),
                                  QString::fromLatin1(m[2]), random.between(7, 30), nurse,
                                  stampText(left - hour)});
            }
        }
    }
    // The batches are flushed in the order the tables were opened, admissions first.
    admission.flush();
    history.flush();
    instructionRows.flush();
    medicineRows.flush();
    if (progress)
        progress(QStringLiteral("Confinements: %1").arg(written));
    return written;
}

} // namespace opd::cli::demo
