/*
 * Tops up each department's examination table with the extras below until it holds enough active
 * rows to fill a pick window, and adds endoscopy, MRI and mammography to the nurse's
 * other-department list. Each department's active count is read from the database once, then
 * advanced in memory as rows go in. A new examination is written straight into its table, with
 * every rate class priced from one base price, and its billing listing row is queued in a
 * BatchInsert that is flushed after the loop. Nothing runs when the revenue code table is empty,
 * and ids or departments already present are skipped.
 */
#include "PickDemo.h"

#include "cli/BatchInsert.h"
#include "db/procs/Catalogue.h"

#include <cmath>

namespace opd::cli::demo {

namespace {

namespace catalogue = db::catalogue;

// A window shows about twenty examinations; a department's list is filled up to this many.
constexpr int enough = 24;
// The price of a rate class against rate A, as the price lists have it.
constexpr double classFactor[] = {1.00, 1.10, 1.20, 1.30, 1.40, 0.90, 1.15, 1.05, 1.25, 0.95};
// One factor per rate column, so the pricing loop can index classFactor by the same position as
// catalogue::rateColumns.
static_assert(std::size(classFactor) == catalogue::rateColumns.size());

// One extra examination: its department code, which is also its revenue code and id prefix, its
// name, and its rate-A price in whole pesos.
struct Extra {
    const char* dept;
    const char* name;
    int price;
};

// More of what each department does, beyond the price lists' first examinations.
const Extra extras[] = {
    {"NU", "BRAIN PERFUSION SPECT", 16000},
    {"NU", "LUNG PERFUSION SCAN", 9500},
    {"NU", "LUNG VENTILATION SCAN", 9000},
    {"NU", "GALLIUM SCAN", 12500},
    {"NU", "MUGA SCAN", 15000},
    {"NU", "MECKEL'S DIVERTICULUM SCAN", 7500},
    {"NU", "LYMPHOSCINTIGRAPHY", 12000},
    {"NU", "SALIVARY GLAND SCAN", 7000},
    {"NU", "TESTICULAR SCAN", 7500},
    {"NU", "GI BLEEDING SCAN", 11000},
    {"NU", "THYROID UPTAKE (24 HOURS)", 2500},
    {"NU", "LIVER-SPLEEN SCAN", 8000},
    {"NU", "RENAL SCAN WITH CAPTOPRIL", 9500},
    {"NU", "MAG3 RENAL SCAN", 10500},
    {"NU", "THREE-PHASE BONE SCAN", 11500},
    {"NU", "WHITE BLOOD CELL SCAN", 18000},
    {"NU", "CISTERNOGRAPHY", 14000},
    {"NU", "DACRYOSCINTIGRAPHY", 6500},
    {"NU", "VOIDING CYSTOGRAPHY (RADIONUCLIDE)", 8500},
    {"NU", "RADIOACTIVE IODINE THERAPY (HIGH DOSE)", 45000},
    {"HS", "ELECTROCARDIOGRAM WITH INTERPRETATION", 650},
    {"HS", "PEDIATRIC ECG", 500},
    {"HS", "DOBUTAMINE STRESS ECHO", 9500},
    {"HS", "7-DAY EVENT MONITORING", 8500},
    {"HS", "48-HOUR HOLTER MONITORING", 6500},
    {"HS", "TILT TABLE TEST", 6000},
    {"HS", "CAROTID DOPPLER", 3800},
    {"HS", "ARTERIAL DOPPLER, LOWER EXTREMITIES", 4500},
    {"HS", "VENOUS DOPPLER, LOWER EXTREMITIES", 4500},
    {"HS", "PACEMAKER INTERROGATION", 2500},
    {"HS", "SIGNAL-AVERAGED ECG", 1500},
    {"HS", "CARDIOPULMONARY EXERCISE TEST", 8500},
    {"HS", "BUBBLE CONTRAST ECHO", 5500},
    {"AU", "HIGH-FREQUENCY AUDIOMETRY", 1200},
    {"AU", "PLAY AUDIOMETRY", 950},
    {"AU", "AUDITORY STEADY-STATE RESPONSE", 4500},
    {"AU", "VIDEONYSTAGMOGRAPHY", 5500},
    {"AU", "ELECTROCOCHLEOGRAPHY", 4800},
    {"AU", "TINNITUS EVALUATION", 1500},
    {"AU", "EUSTACHIAN TUBE FUNCTION TEST", 850},
    {"AU", "STAPEDIAL REFLEX DECAY", 650},
    {"AU", "HEARING AID EVALUATION", 1200},
    {"AU", "HEARING AID ADJUSTMENT", 800},
    {"AU", "EAR MOLD IMPRESSION", 900},
    {"AU", "COCHLEAR IMPLANT MAPPING", 3500},
    {"AU", "CENTRAL AUDITORY PROCESSING TEST", 3800},
    {"AU", "VESTIBULAR EVOKED MYOGENIC POTENTIAL", 4200},
    {"AU", "SOUND FIELD AUDIOMETRY", 950},
    {"AU", "SPEECH IN NOISE TEST", 850},
    {"AU", "BONE CONDUCTION AUDIOMETRY", 800},
    {"PA", "ARTERIAL BLOOD GAS SAMPLING", 900},
    {"PA", "BODY PLETHYSMOGRAPHY", 4500},
    {"PA", "BRONCHIAL CHALLENGE TEST", 5500},
    {"PA", "FRACTIONAL EXHALED NITRIC OXIDE", 2200},
    {"PA", "INCENTIVE SPIROMETRY TEACHING", 250},
    {"PA", "OVERNIGHT OXIMETRY", 1800},
    {"PA", "POLYSOMNOGRAPHY", 12500},
    {"PA", "CPAP TITRATION", 9500},
    {"PA", "LUNG VOLUMES BY NITROGEN WASHOUT", 3500},
    {"PA", "MAXIMAL RESPIRATORY PRESSURES", 1500},
    {"PA", "POSTURAL DRAINAGE", 450},
    {"PA", "HIGH-FLOW OXYGEN SETUP", 650},
    {"PA", "TRACHEOSTOMY CARE", 550},
    {"PA", "SUCTIONING", 300},
    {"PT", "PEDIATRIC DEVELOPMENTAL THERAPY", 750},
    {"PT", "VESTIBULAR REHABILITATION", 650},
    {"PT", "POST-STROKE REHABILITATION SESSION", 750},
    {"PT", "KINESIO TAPING", 450},
    {"PT", "DRY NEEDLING", 850},
    {"PT", "SHOCKWAVE THERAPY", 1800},
    {"PT", "LASER THERAPY", 650},
    {"PT", "PULMONARY REHABILITATION SESSION", 750},
    {"PT", "SPLINT FABRICATION", 1500},
    {"WC", "PELVIC EXAMINATION", 650},
    {"WC", "BREAST EXAMINATION", 450},
    {"WC", "FAMILY PLANNING COUNSELLING", 400},
    {"WC", "INJECTABLE CONTRACEPTIVE ADMINISTRATION", 350},
    {"WC", "POSTPARTUM CHECK-UP", 800},
    {"WC", "ENDOMETRIAL BIOPSY", 3800},
    {"WC", "CRYOTHERAPY OF THE CERVIX", 3500},
    {"WC", "HPV DNA TEST COLLECTION", 1200},
    {"WC", "MENOPAUSE CONSULTATION", 800},
    {"WC", "INFERTILITY WORK-UP CONSULTATION", 1200},
    {"WC", "FETAL BIOPHYSICAL PROFILE", 1800},
    {"WC", "KICK-COUNT TEACHING", 250},
    {"WC", "GESTATIONAL DIABETES SCREENING", 650},
    {"WC", "PRENATAL CLASS", 500},
    {"EY", "EGD WITH BANDING", 14500},
    {"EY", "COLONOSCOPY WITH BIOPSY", 16500},
    {"LR", "COLOR VISION TEST", 300},
    {"LR", "PACHYMETRY", 1200},
    {"LR", "GONIOSCOPY", 800},
    {"LR", "CORNEAL TOPOGRAPHY", 2500},
    {"LR", "SCHIRMER TEST", 350},
    {"LR", "CONTACT LENS FITTING", 1500},
    {"LR", "ORTHOPTIC EVALUATION", 900},
    {"LR", "LOW VISION ASSESSMENT", 1200},
    {"LR", "FLUORESCEIN ANGIOGRAPHY", 4500},
    {"LR", "B-SCAN ULTRASOUND OF THE EYE", 2500},
    {"LR", "YAG LASER CAPSULOTOMY", 8500},
    {"LR", "LASER PERIPHERAL IRIDOTOMY", 7500},
    {"LR", "PANRETINAL PHOTOCOAGULATION", 12000},
    {"LR", "INTRAVITREAL INJECTION", 9500},
    {"LR", "CHALAZION EXCISION", 3500},
    {"LR", "PTERYGIUM EXCISION", 9500},
    {"NE", "BRAINSTEM AUDITORY EVOKED POTENTIAL", 4500},
    {"NE", "VISUAL EVOKED POTENTIAL", 4000},
    {"NE", "SOMATOSENSORY EVOKED POTENTIAL", 5500},
    {"NE", "REPETITIVE NERVE STIMULATION", 4800},
    {"NE", "AMBULATORY EEG (24 HOURS)", 12500},
    {"NE", "TRANSCRANIAL DOPPLER", 5500},
    {"NE", "BOTULINUM TOXIN INJECTION", 18000},
    {"NE", "LUMBAR PUNCTURE", 3500},
    {"NE", "NEUROCOGNITIVE SCREENING", 1500},
    {"NE", "QUANTITATIVE SENSORY TESTING", 3800},
    {"NE", "SINGLE-FIBER EMG", 6500},
    {"NE", "TENSILON TEST", 2500},
    {"NE", "HEADACHE CLINIC ASSESSMENT", 1200},
    {"NE", "SLEEP STUDY CONSULTATION", 1500},
    {"NE", "EPILEPSY MONITORING CONSULTATION", 1500},
};

// The other departments the nurse's list offers besides those with a window of their own.
const char* const otherDepartments[][2] = {
    {"EY", "ENDOSCOPY"}, {"MI", "MAGNETIC RESONANCE IMAGING"}, {"MM", "MAMMOGRAPHY"}};

// Rounds to the nearest five pesos, halves away from zero, and formats with two decimals: 650 ×
// 1.15 = 747.5, 747.5 / 5 = 149.5, which rounds to 150, giving "750.00".
QVariant peso5(double amount) {
    return QString::number(std::round(amount / 5.0) * 5.0, 'f', 2);
}

// The department's table and how it names a row; the other revenues keep the department in each row.
const catalogue::ExamTable& tableOf(const QString& dept) {
    // Departments without a table of their own share the other-revenue table, so an unknown code
    // still gets a table rather than a null.
    const catalogue::ExamTable* t = catalogue::examTableOfDepartment(dept);
    return t ? *t : *catalogue::examTable(catalogue::otherRevenueListing);
}

// Counts the department's rows with status 'A' in its examination table.
int activeCount(db::Connection& c, const QString& dept) {
    const catalogue::ExamTable& t = tableOf(dept);
    // The shared table holds several departments, so its count is narrowed to rows whose
    // OtherSectionID is this department; a department's own table is counted whole.
    const bool bySection = catalogue::hasOtherSection(t);
    return c
        .scalar(QStringLiteral("SELECT COUNT(*) FROM build_file.%1 WHERE Status = 'A'%2")
                    .arg(QLatin1String(t.table),
                         bySection ? QStringLiteral(" AND OtherSectionID = ?") : QString()),
                bySection ? QVariantList{dept} : QVariantList{})
        .toInt();
}

} // namespace

void writePickDemo(db::Connection& c) {
    // Guard: with no revenue codes there are no price lists to extend.
    if (c.query(QStringLiteral("SELECT 1 FROM build_file.tbCoRevenueCode LIMIT 1")).isEmpty())
        return; // a hospital without its price lists
    BatchInsert listing(c, QStringLiteral("billing.tbBillExamListing"),
                        {QStringLiteral("RevenueID"), QStringLiteral("ItemID"),
                         QStringLiteral("IsPatientCard"), QStringLiteral("FixRate"),
                         QStringLiteral("RateH")});
    // Running count per department code: the active rows found in the database plus the rows added
    // so far in this call.
    QHash<QString, int> count;
    for (const Extra& e : extras) {
        const QString dept = QString::fromLatin1(e.dept);
        // Queried only on a department's first extra, so each department costs one COUNT query.
        if (!count.contains(dept))
            count.insert(dept, activeCount(c, dept));
        // Once a department reaches 24 rows, its remaining extras are passed over.
        if (count.value(dept) >= enough)
            continue;
        // Worked id: a department with 5 active rows gets its next extra as "NU0206", that is, 201
        // + 5, padded to four digits.
        const catalogue::ExamTable& t = tableOf(dept);
        // Numbered after the price lists' own, from 0201 on.
        const QString id =
            QStringLiteral("%1%2").arg(dept).arg(201 + count.value(dept), 4, 10, QLatin1Char('0'));
        // An id already in the table skips this extra and leaves the count unchanged.
        if (!c.query(QStringLiteral("SELECT 1 FROM build_file.%1 WHERE %2 = ?")
                         .arg(QLatin1String(t.table), QLatin1String(t.idColumn)),
                     {id})
                 .isEmpty())
            continue;
        // Columns and values are built in step, so the placeholder list below always matches the
        // row's length.
        QStringList columns{QString::fromLatin1(t.idColumn), QString::fromLatin1(t.nameColumn)};
        QVariantList row{id, QString::fromUtf8(e.name)};
        // Only the shared table needs the department stored in the row.
        if (catalogue::hasOtherSection(t)) {
            columns << QStringLiteral("OtherSectionID");
            row << dept;
        }
        // Every rate class is the base price times its factor, rounded to five pesos; for example,
        // 16000 × 1.10 = 17600.00.
        for (size_t i = 0; i < catalogue::rateColumns.size(); ++i) {
            columns << QString::fromLatin1(catalogue::rateColumns[i]);
            row << peso5(e.price * classFactor[i]);
        }
        QStringList marks;
        // One "?" per column, so all values are bound as parameters rather than spliced into the
        // SQL.
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        // Executed at once rather than batched, so the existence check for a later id sees this
        // row.
        c.execute(QStringLiteral("INSERT INTO build_file.%1 (%2) VALUES (%3)")
                      .arg(QLatin1String(t.table), columns.join(QStringLiteral(", ")),
                           marks.join(QStringLiteral(", "))),
                  row);
        // The listing row takes RateH from the seventh factor, 1.15: 16000 gives 18400.00.
        // IsPatientCard is 0 and FixRate is always "Y", because every extra has a price.
        listing.add({dept, id, 0, QStringLiteral("Y"), peso5(e.price * classFactor[6])});
        // Advances the in-memory count so the next extra for this department takes the next number
        // and is checked against the limit.
        count[dept] += 1;
    }
    // Writes the queued listing rows after all examination rows are in.
    listing.flush();
    // Each other department is inserted only if its RevenueID is not yet in the nurse's
    // other-exams table, so running this again adds nothing.
    for (const auto& [dept, name] : otherDepartments) {
        const QString id = QString::fromLatin1(dept);
        if (c.query(QStringLiteral("SELECT 1 FROM station.tbNurseOtherExams WHERE RevenueID = ?"), {id})
                .isEmpty())
            c.execute(
                QStringLiteral("INSERT INTO station.tbNurseOtherExams (RevenueID, ItemName) VALUES (?, ?)"),
                {id, QString::fromLatin1(name)});
    }
}

} // namespace opd::cli::demo
