/*
 * Generates results for the completed laboratory, X-ray and ultrasound orders already in
 * station.tbNurseCommunicationFile, and adds a few results from other departments. Each lab order
 * is matched by its exact examination name against a fixed table of panels; a match gets one
 * generated value per analyte, drawn around its reference range, and any other lab examination
 * gets a single line of text chosen by words in its name. X-ray and ultrasound orders get a
 * findings and impression pair chosen by keywords. The analyte values are held by request number
 * until every batch is flushed, then joined to their results through the ResultIDs read back from
 * laboratory.tbLabResult. All draws come from one stream of their own, so a seed always yields the
 * same results for the same orders.
 */
#include "DepartmentResultDemo.h"

#include "cli/BatchInsert.h"

#include <QHash>
#include <cmath>

namespace opd::cli::demo {

namespace {

// A stream number of its own, different from every value of the Stream enumeration, so these draws
// do not shift the patients or the visits.
constexpr quint64 resultStream = 0x7e5u;

// One measured value of an examination: its unit, its range (a bound of 0 is no bound when the other
// is given) and how many decimals it is reported with. A text value has no unit and its normal text.
struct Analyte {
    const char* name;
    const char* unit;
    // For numeric analytes. When high is 0, the generator draws values between low and low * 2.2;
    // for HDL that gives 1.04 to 2.288.
    double low, high;
    // Used for both the reported value and the reference text, so "3.9 - 6.1" and a value such as
    // "5.27" show the same precision.
    int decimals;
    const char* normalText = nullptr; // a text result: what a normal one reads
    // Every text analyte in the table sets this along with normalText. Their low and high are 0,
    // and the numeric branch is skipped for them.
    const char* abnormalText = nullptr;
};

// Matched by exact name against the trimmed Description of an order. A lab examination with no
// panel falls through to oneLineResult.
struct Panel {
    const char* exam; // the demo's examination name
    std::vector<Analyte> analytes;
};

// Built once, on the first call. panelOf keeps pointers into this vector, which stays valid
// because the vector is a function-local static.
const std::vector<Panel>& panels() {
    // Analytes shared by several panels are defined once, so that a CBC and a CBC with platelets,
    // or a lipid profile and a single cholesterol test, report identical ranges.
    static const Analyte hgb{"HEMOGLOBIN", "g/L", 120, 160, 0}, hct{"HEMATOCRIT", "L/L", 0.37, 0.47, 2},
        wbc{"WBC COUNT", "x10^9/L", 5, 10, 1}, neu{"NEUTROPHILS", "", 0.50, 0.70, 2},
        lym{"LYMPHOCYTES", "", 0.20, 0.40, 2}, plt{"PLATELET COUNT", "x10^9/L", 150, 400, 0},
        chol{"TOTAL CHOLESTEROL", "mmol/L", 0, 5.2, 2}, tg{"TRIGLYCERIDES", "mmol/L", 0, 1.7, 2},
        hdl{"HDL CHOLESTEROL", "mmol/L", 1.04, 0, 2}, ldl{"LDL CHOLESTEROL", "mmol/L", 0, 3.4, 2};
    static const std::vector<Panel> all{
        {"COMPLETE BLOOD COUNT", {hgb, hct, wbc, neu, lym}},
        {"CBC WITH PLATELET COUNT", {hgb, hct, wbc, neu, lym, plt}},
        {"PLATELET COUNT", {plt}},
        {"HEMOGLOBIN AND HEMATOCRIT", {hgb, hct}},
        {"ERYTHROCYTE SEDIMENTATION RATE", {{"ESR", "mm/hr", 0, 20, 0}}},
        {"PROTHROMBIN TIME",
         {{"PROTHROMBIN TIME", "sec", 11, 13.5, 1}, {"INR", "", 0.8, 1.2, 2}, {"ACTIVITY", "%", 70, 120, 0}}},
        {"FASTING BLOOD SUGAR", {{"GLUCOSE (FASTING)", "mmol/L", 3.9, 6.1, 2}}},
        {"RANDOM BLOOD SUGAR", {{"GLUCOSE (RANDOM)", "mmol/L", 3.9, 7.8, 2}}},
        {"GLYCOSYLATED HEMOGLOBIN (HBA1C)", {{"HBA1C", "%", 4.0, 5.6, 1}}},
        {"BLOOD UREA NITROGEN", {{"BUN", "mmol/L", 2.5, 7.1, 2}}},
        {"CREATININE", {{"CREATININE", "umol/L", 53, 115, 0}}},
        {"BLOOD URIC ACID", {{"URIC ACID", "umol/L", 150, 420, 0}}},
        {"TOTAL CHOLESTEROL", {chol}},
        {"TRIGLYCERIDES", {tg}},
        {"HDL CHOLESTEROL", {hdl}},
        {"LDL CHOLESTEROL (DIRECT)", {ldl}},
        {"LIPID PROFILE", {chol, tg, hdl, ldl, {"VLDL CHOLESTEROL", "mmol/L", 0, 0.78, 2}}},
        {"SGPT (ALT)", {{"ALT (SGPT)", "U/L", 0, 41, 0}}},
        {"SGOT (AST)", {{"AST (SGOT)", "U/L", 0, 40, 0}}},
        {"SODIUM", {{"SODIUM", "mmol/L", 135, 145, 0}}},
        {"POTASSIUM", {{"POTASSIUM", "mmol/L", 3.5, 5.1, 1}}},
        {"CHLORIDE", {{"CHLORIDE", "mmol/L", 98, 107, 0}}},
        {"RETICULOCYTE COUNT", {{"RETICULOCYTES", "%", 0.5, 2.5, 1}}},
        {"PERIPHERAL BLOOD SMEAR",
         {{"RED CELLS", "", 0, 0, 0, "NORMOCYTIC, NORMOCHROMIC", "MICROCYTIC, HYPOCHROMIC"},
          {"WHITE CELLS", "", 0, 0, 0, "ADEQUATE, NO ABNORMAL CELLS", "LEUKOCYTOSIS WITH SHIFT TO THE LEFT"},
          {"PLATELETS", "", 0, 0, 0, "ADEQUATE", "DECREASED"}}},
        {"ACTIVATED PARTIAL THROMBOPLASTIN TIME", {{"APTT", "sec", 25, 35, 1}}},
        {"CLOTTING TIME AND BLEEDING TIME",
         {{"CLOTTING TIME", "min", 2, 8, 0}, {"BLEEDING TIME", "min", 1, 3, 1}}},
        {"D-DIMER", {{"D-DIMER", "mg/L FEU", 0, 0.5, 2}}},
        {"FIBRINOGEN", {{"FIBRINOGEN", "g/L", 2, 4, 2}}},
        {"MALARIAL SMEAR",
         {{"MALARIAL PARASITE", "", 0, 0, 0, "NO MALARIAL PARASITE SEEN",
           "PLASMODIUM FALCIPARUM, RING FORMS"}}},
        {"ORAL GLUCOSE TOLERANCE TEST (75 G)",
         {{"FASTING GLUCOSE", "mmol/L", 3.9, 6.1, 2}, {"2-HOUR GLUCOSE", "mmol/L", 0, 7.8, 2}}},
        {"ALKALINE PHOSPHATASE", {{"ALKALINE PHOSPHATASE", "U/L", 40, 129, 0}}},
        {"TOTAL PROTEIN, ALBUMIN AND GLOBULIN",
         {{"TOTAL PROTEIN", "g/L", 64, 83, 0},
          {"ALBUMIN", "g/L", 35, 52, 0},
          {"GLOBULIN", "g/L", 20, 35, 0}}},
        {"TOTAL AND DIRECT BILIRUBIN",
         {{"TOTAL BILIRUBIN", "umol/L", 0, 21, 1}, {"DIRECT BILIRUBIN", "umol/L", 0, 5, 1}}},
        {"IONIZED CALCIUM", {{"IONIZED CALCIUM", "mmol/L", 1.12, 1.32, 2}}},
        {"TOTAL CALCIUM", {{"TOTAL CALCIUM", "mmol/L", 2.15, 2.55, 2}}},
        {"MAGNESIUM", {{"MAGNESIUM", "mmol/L", 0.66, 1.07, 2}}},
        {"INORGANIC PHOSPHORUS", {{"PHOSPHORUS", "mmol/L", 0.81, 1.45, 2}}},
        {"AMYLASE", {{"AMYLASE", "U/L", 28, 100, 0}}},
        {"LIPASE", {{"LIPASE", "U/L", 13, 60, 0}}},
        {"CPK-MB", {{"CK-MB", "U/L", 0, 25, 0}}},
        {"TSH", {{"TSH", "mIU/L", 0.4, 4.0, 2}}},
        {"FREE T4", {{"FREE T4", "pmol/L", 12, 22, 1}}},
        {"URINALYSIS",
         {{"COLOR", "", 0, 0, 0, "YELLOW", "DARK YELLOW"},
          {"TRANSPARENCY", "", 0, 0, 0, "CLEAR", "SLIGHTLY TURBID"},
          {"PH", "", 5.0, 8.0, 1},
          {"SPECIFIC GRAVITY", "", 1.005, 1.030, 3},
          {"PROTEIN", "", 0, 0, 0, "NEGATIVE", "TRACE"},
          {"GLUCOSE", "", 0, 0, 0, "NEGATIVE", "1+"},
          {"PUS CELLS", "/hpf", 0, 5, 0},
          {"RED BLOOD CELLS", "/hpf", 0, 2, 0}}},
        {"FECALYSIS",
         {{"COLOR", "", 0, 0, 0, "BROWN", "YELLOW"},
          {"CONSISTENCY", "", 0, 0, 0, "FORMED", "LOOSE"},
          {"OVA OR PARASITES", "", 0, 0, 0, "NO OVA OR PARASITE SEEN", "ASCARIS LUMBRICOIDES OVA SEEN"}}},
    };
    return all;
}

// Examinations reported as one line, by a word of their name or their section.
const char* oneLineResult(const QString& exam, bool abnormal) {
    // The first matching word wins, so the order of the checks decides the text. A name containing
    // both CULTURE and ANTIGEN reads as a culture, and a GRAM STAIN reads as a smear.
    if (exam.contains(QLatin1String("CULTURE")))
        return abnormal ? "ESCHERICHIA COLI ISOLATED; SEE SENSITIVITY" : "NO GROWTH AFTER 48 HOURS";
    if (exam.contains(QLatin1String("BLOOD TYPING")))
        return abnormal ? "B RH POSITIVE" : "O RH POSITIVE";
    if (exam.contains(QLatin1String("PREGNANCY")))
        return abnormal ? "POSITIVE" : "NEGATIVE";
    if (exam.contains(QLatin1String("SMEAR")) || exam.contains(QLatin1String("STAIN")))
        return abnormal ? "SEE REMARKS" : "NO ORGANISM SEEN";
    // Pathology and cytology ignore the abnormal flag and always point to a separate report.
    if (exam.contains(QLatin1String("PATHOLOGY")) || exam.contains(QLatin1String("CYTOLOGY")))
        return "SEE HISTOPATHOLOGY REPORT";
    // Serology and antigen or antibody tests read REACTIVE or NON-REACTIVE. "ANTI-" catches any
    // name containing that prefix.
    for (const char* word : {"HEPATITIS", "HIV", "ANTI-", "RPR", "DENGUE", "TYPHIDOT", "LEPTOSPIRA", "SARS",
                             "ANTIGEN", "FACTOR", "COOMBS", "ANTIBODY", "OCCULT"})
        if (exam.contains(QLatin1String(word)))
            return abnormal ? "REACTIVE" : "NON-REACTIVE";
    // Any remaining examination gets a generic normal or abnormal line.
    return abnormal ? "ABNORMAL; SEE REMARKS" : "WITHIN NORMAL LIMITS";
}

struct Reading {
    const char* findings;
    const char* impression;
};

// Drawn uniformly, so about one chest film in four reads normal.
const Reading chestReadings[] = {
    {"Both lung fields are clear. The heart is not enlarged. The hemidiaphragms and costophrenic sulci are "
     "intact. The visualized bony thorax is unremarkable.",
     "NORMAL CHEST FINDINGS."},
    {"Hazy densities are seen in the right lower lung field. The heart is not enlarged. The costophrenic "
     "sulci are sharp.",
     "PNEUMONIA, RIGHT LOWER LOBE. SUGGEST FOLLOW-UP STUDY AFTER TREATMENT."},
    {"Fibrotic and nodular densities are seen in both upper lung fields. The heart and great vessels are "
     "within normal limits.",
     "PULMONARY TUBERCULOSIS, BOTH UPPER LOBES, ACTIVITY UNDETERMINED."},
    {"The lung fields are clear. The cardiac silhouette is enlarged with the apex displaced laterally. The "
     "aorta is tortuous.",
     "CARDIOMEGALY. ATHEROMATOUS AORTA."},
};
const Reading boneReadings[] = {
    {"No fracture or dislocation is seen. The joint spaces are preserved. The soft tissues are unremarkable.",
     "NO RADIOGRAPHIC EVIDENCE OF FRACTURE."},
    {"A linear lucency traverses the distal shaft without displacement. The joint spaces are preserved.",
     "NON-DISPLACED FRACTURE, DISTAL SHAFT."},
    {"Marginal osteophytes and narrowing of the joint spaces are seen. No fracture.",
     "DEGENERATIVE CHANGES."},
};
const Reading ultrasoundReadings[] = {
    {"The liver is normal in size with homogeneous echo pattern. The gallbladder is well distended with no "
     "stones. The pancreas, spleen and both kidneys are normal in size and echo pattern.",
     "NORMAL SONOGRAPHIC FINDINGS."},
    {"The liver is normal in size with diffusely increased parenchymal echogenicity. The gallbladder, "
     "pancreas, spleen and kidneys are unremarkable.",
     "FATTY LIVER, MILD."},
    {"The gallbladder contains several echogenic foci with posterior acoustic shadowing, the largest "
     "measuring 1.2 cm. The wall is not thickened.",
     "CHOLELITHIASIS."},
    {"The right kidney shows a 0.6 cm echogenic focus in the lower pole without hydronephrosis. The left "
     "kidney is unremarkable.",
     "NEPHROLITHIASIS, RIGHT."},
};

// A single entry, so every contrast study reads normal. A draw is still made, which keeps the
// stream advancing as for the other lists.
const Reading contrastReadings[] = {
    {"The contrast medium passes freely. The mucosal pattern is preserved. No filling defect, stricture or "
     "leak is seen.",
     "NORMAL CONTRAST STUDY."},
};
const Reading sinusReadings[] = {
    {"The paranasal sinuses are well aerated. The nasal septum is in the midline.",
     "NORMAL PARANASAL SINUSES."},
    {"Mucosal thickening with an air-fluid level is seen in the right maxillary sinus.",
     "ACUTE MAXILLARY SINUSITIS, RIGHT."},
};
const Reading pelvicReadings[] = {
    {"The uterus is anteverted and normal in size with a homogeneous myometrium. The endometrium measures "
     "0.8 cm. Both ovaries are normal. No adnexal mass or free fluid.",
     "NORMAL PELVIC SONOGRAM."},
    {"Single live intrauterine pregnancy in cephalic presentation. Fetal heart rate 142/min. The placenta is "
     "anterior, grade II, clear of the internal os. The amniotic fluid is adequate.",
     "SINGLE LIVE INTRAUTERINE PREGNANCY, ABOUT 32 WEEKS BY BIOMETRY."},
};
// The fallback for ultrasounds that match neither word list. Returning it makes no draw, unlike
// every other branch.
const Reading plainUltrasound = {
    "The structures examined are normal in size, shape and echo pattern. No mass, "
    "collection or abnormal flow is seen.",
    "NORMAL SONOGRAPHIC STUDY."};

// A plain substring test, true when any word occurs anywhere in the name.
bool mentions(const QString& exam, std::initializer_list<const char*> words) {
    for (const char* word : words)
        if (exam.contains(QLatin1String(word)))
            return true;
    return false;
}

// A reading that suits the examination.
const Reading& readingFor(const QString& exam, bool xray, Random& random) {
    // Works on the plain arrays above: std::size gives the bound and below() the index, one draw
    // per pick.
    const auto pick = [&random](const auto& list) -> const Reading& {
        return list[random.below(std::size(list))];
    };
    // The word lists are checked in order, so a name that mentions both CHEST and CONTRAST reads
    // as a chest film. X-rays matching no list get a bone reading.
    if (xray) {
        if (mentions(exam, {"CHEST", "APICOLORDOTIC", "THORAX"}))
            return pick(chestReadings);
        if (mentions(exam,
                     {"BARIUM", "ESOPHAGRAM", "UROGRAPHY", "IVP", "HYSTEROSALPINGO", "CONTRAST", "FISTULO"}))
            return pick(contrastReadings);
        if (mentions(exam, {"SINUS", "WATERS", "MASTOID"}))
            return pick(sinusReadings);
        return pick(boneReadings);
    }
    if (mentions(exam, {"ABDOMEN", "LIVER", "HEPATOBILIARY", "GALLBLADDER", "KUB", "KIDNEY", "RENAL"}))
        return pick(ultrasoundReadings);
    if (mentions(exam,
                 {"PELVIC", "TRANSVAGINAL", "OBSTETRIC", "BIOPHYSICAL", "CONGENITAL", "UTERUS", "FETAL"}))
        return pick(pelvicReadings);
    return plainUltrasound;
}

// The other departments' examinations: department, examination, findings, impression.
struct OtherResult {
    // This code decides the table: HS goes to cardio, PT to physical therapy, PULMO to pulmonary,
    // and CT or NU to radiology with RadioType 1 or 7.
    const char* department; // CT, NU, PULMO, HS, PT
    const char* exam;
    const char* findings;
    const char* impression;
};
const OtherResult otherResults[] = {
    {"CT", "CT SCAN OF THE HEAD, PLAIN",
     "No intra-axial or extra-axial hemorrhage. The ventricles and sulci are normal for age. No midline "
     "shift.",
     "NO ACUTE INTRACRANIAL ABNORMALITY."},
    {"CT", "CT SCAN OF THE WHOLE ABDOMEN WITH CONTRAST",
     "The appendix measures 1.1 cm with periappendiceal fat stranding. No free fluid.",
     "ACUTE APPENDICITIS."},
    {"NU", "THYROID SCAN WITH UPTAKE",
     "The thyroid gland is diffusely enlarged with homogeneous tracer uptake. 24-hour uptake is 62%.",
     "DIFFUSE TOXIC GOITER."},
    {"PULMO", "SPIROMETRY, PRE AND POST BRONCHODILATOR",
     "FEV1/FVC 0.64. FEV1 is 68% of predicted with 15% improvement after bronchodilator.",
     "MODERATE OBSTRUCTION WITH SIGNIFICANT BRONCHODILATOR RESPONSE."},
    {"HS", "2D ECHO WITH DOPPLER STUDY",
     "Normal left ventricular dimensions and wall motion. Ejection fraction 64% (Teichholz). Normal valves.",
     "NORMAL 2D ECHOCARDIOGRAPHIC STUDY."},
    {"HS", "12-LEAD ECG", "Sinus rhythm, rate 78/min. Normal axis. No ST-T changes.", "NORMAL ECG."},
    {"PT", "PHYSICAL THERAPY EVALUATION", "Ambulates with a cane; strength of the left lower limb 3/5.",
     "Right-handed patient with left hemiparesis; fair sitting and standing balance."},
};
// Picked uniformly for each physical therapy result, independently of the evaluation text.
const char* const rehabEndorsements[] = {
    "Continue home exercises twice a day; follow up after 10 sessions.",
    "Gait training with a quad cane; caregiver taught transfers.",
};

// Fixed notation with exactly the given decimals. The caller parses this text back into
// NumericValue, so the stored number equals the displayed, rounded one.
QString formatted(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

} // namespace

// Expects the orders and the doctors to be written already and runs on the caller's connection.
// Returns the departmental results written, counting the extra department results but not the
// analyte value rows, which only go to progress.
qint64 writeDepartmentResultDemo(db::Connection& c, quint64 seed, Stamp now,
                                 const std::function<void(const QString&)>& progress) {
    Random random(seed, resultStream);
    // At most 40 active doctors, ordered by DoctorID so that the same seed picks the same doctors.
    std::vector<QVariant> doctors;
    for (const auto row : c.query(QStringLiteral(
             "SELECT DoctorID FROM build_file.tbCoDoctor WHERE Status = 'A' ORDER BY DoctorID LIMIT 40")))
        doctors.push_back(row.value(QStringLiteral("DoctorID")));
    const QVariant none;
    // Yields a null doctor when none are active. In that case no draw is made, so the rest of the
    // stream shifts.
    const auto doctor = [&] { return doctors.empty() ? none : random.pick(doctors); };
    // Keyed by the exact panel names, which are compared with the trimmed Description of each
    // order.
    QHash<QString, const Panel*> panelOf;
    for (const Panel& p : panels())
        panelOf.insert(QString::fromLatin1(p.exam), &p);

    BatchInsert lab(c, QStringLiteral("laboratory.tbLabResult"),
                    {QStringLiteral("IDNum"), QStringLiteral("HospNum"), QStringLiteral("RequestNum"),
                     QStringLiteral("Reference"), QStringLiteral("LabExamID"), QStringLiteral("NormalValue"),
                     QStringLiteral("Result"), QStringLiteral("ResultDate"), QStringLiteral("UserID")});
    // Shared by radiology and pulmonary results. The values in every radio.add and pulmo.add call
    // must follow this order, with RadioType first for radiology.
    const QStringList interpreted{
        QStringLiteral("TransNum"),   QStringLiteral("IDNum"),         QStringLiteral("HospNum"),
        QStringLiteral("ItemID"),     QStringLiteral("ExamName"),      QStringLiteral("TransDate"),
        QStringLiteral("ResultDate"), QStringLiteral("RadiologistID"), QStringLiteral("Findings"),
        QStringLiteral("Impression"), QStringLiteral("FileNum"),       QStringLiteral("RoomID")};
    // RadioType comes before the shared columns, which is why every radio.add call starts with the
    // type code.
    BatchInsert radio(c, QStringLiteral("radiology.tbRadioResult"),
                      QStringList{QStringLiteral("RadioType")} + interpreted);
    BatchInsert pulmo(c, QStringLiteral("clinical_area.tbPulmoResult"), interpreted);
    BatchInsert heart(c, QStringLiteral("cardio.tbHrtResult"),
                      {QStringLiteral("RequestNum"), QStringLiteral("IDNum"), QStringLiteral("HospNum"),
                       QStringLiteral("ExamName"), QStringLiteral("TransDate"), QStringLiteral("ResultDate"),
                       QStringLiteral("Form"), QStringLiteral("AttendingDoctorID"),
                       QStringLiteral("CardiologistID"), QStringLiteral("Findings"),
                       QStringLiteral("Impression")});
    BatchInsert rehab(c, QStringLiteral("clinical_area.tbPTResult"),
                      {QStringLiteral("RefNum"), QStringLiteral("RequestNum"), QStringLiteral("IDNum"),
                       QStringLiteral("HospNum"), QStringLiteral("ExamName"), QStringLiteral("ResultDate"),
                       QStringLiteral("Result"), QStringLiteral("InitialEvaluation"),
                       QStringLiteral("Endorsement")});

    // The values of each laboratory result, kept until the results have their keys.
    struct Value {
        QString analyte, value, unit, reference;
        // Left null for text analytes. For numeric ones, low and high are null where the table
        // gives no bound.
        QVariant number, low, high;
    };
    // Rows with the same request number add to one list, and every lab result carrying that number
    // later receives the whole list.
    QHash<QString, std::vector<Value>> valuesOf; // by request number
    // written counts the result rows; files is one counter shared by radiology file numbers and
    // the other departments' numbers, so none repeats within a run.
    qint64 written = 0, files = 0;
    QString lastVisit;
    // Only completed rows with a result date are read. Ordering by IDNum keeps each visit's rows
    // together, which the once-per-visit check for other departments relies on.
    for (const auto row :
         c.query(QStringLiteral("SELECT IDNum, HospNum, RevenueID, ItemID, Description, RequestNum, "
                                "TransNum, ProcessDate, ResultDate, "
                                "ResultBy FROM station.tbNurseCommunicationFile WHERE RecordStatus = 'C' AND "
                                "ResultDate IS NOT NULL "
                                "AND RevenueID IN ('LB', 'XR', 'US') ORDER BY IDNum, CommunicationID"))) {
        const QVariant idNum = row.value(QStringLiteral("IDNum"));
        const QVariant hospNum = row.value(QStringLiteral("HospNum"));
        const QString dept = row.text(QStringLiteral("RevenueID"));
        const QString exam = row.text(QStringLiteral("Description")).trimmed();
        const QString requestNum = row.text(QStringLiteral("RequestNum"));
        const Stamp resulted = stampOf(row.dateTime(QStringLiteral("ResultDate")));
        // Orders without a process time are taken to have been processed one hour before the
        // result.
        const Stamp processed = row.isNull(QStringLiteral("ProcessDate"))
                                    ? resulted - hour
                                    : stampOf(row.dateTime(QStringLiteral("ProcessDate")));
        if (dept == QLatin1String("LB")) {
            QString normal, result;
            // value() returns nullptr for an unknown name, which sends the order to the one-line
            // branch.
            if (const Panel* p = panelOf.value(exam)) {
                std::vector<Value>& values = valuesOf[requestNum];
                QStringList summary;
                for (const Analyte& a : p->analytes) {
                    Value v;
                    v.analyte = QString::fromLatin1(a.name);
                    v.unit = QString::fromLatin1(a.unit);
                    // About 22% of the analytes come out abnormal. The flag is drawn before the
                    // value, for text analytes as well.
                    const bool abnormal = random.chance(0.22);
                    if (a.normalText) {
                        v.value = QString::fromLatin1(abnormal ? a.abnormalText : a.normalText);
                        v.reference = QString::fromLatin1(a.normalText);
                    } else {
                        const double low = a.low, high = a.high > 0 ? a.high : a.low * 2.2;
                        const double span = high - low;
                        // A normal value falls between 10% and 90% of the span. For fasting
                        // glucose (3.9 to 6.1, span 2.2) that is 4.12 to 5.88.
                        double x = low + span * (0.1 + 0.8 * random.unit());
                        // Only an analyte with a lower bound can go low, half the time. Without
                        // one the value always goes above high: for cholesterol (0 to 5.2) that is
                        // 5.46 to 8.06.
                        if (abnormal)
                            x = random.chance(a.low > 0 ? 0.5 : 0.0)
                                    ? low - span * (0.05 + 0.3 * random.unit())
                                    : high + span * (0.05 + 0.5 * random.unit());
                        // A low value can go below zero when the span is wide against the lower
                        // bound. Reticulocytes (0.5 to 2.5) can reach -0.2, which this clamps to
                        // 0.
                        x = std::max(x, 0.0);
                        v.value = formatted(x, a.decimals);
                        v.number = v.value.toDouble();
                        v.low = a.low > 0 ? QVariant(a.low) : none;
                        v.high = a.high > 0 ? QVariant(a.high) : none;
                        // Gives "3.9 - 6.1" for two bounds, "< 5.2" for an upper bound only, and
                        // "> 1.04" for HDL's lower bound only.
                        v.reference = a.low > 0 && a.high > 0
                                          ? formatted(a.low, a.decimals) + QStringLiteral(" - ") +
                                                formatted(a.high, a.decimals)
                                      : a.high > 0 ? QStringLiteral("< ") + formatted(a.high, a.decimals)
                                                   : QStringLiteral("> ") + formatted(a.low, a.decimals);
                    }
                    summary << v.value;
                    values.push_back(v);
                }
                // A single-analyte panel stores its value and reference directly. A panel with
                // several analytes stores its values joined by commas and an empty NormalValue,
                // leaving the detail to the value rows.
                result = p->analytes.size() == 1 ? summary.value(0) : summary.join(QStringLiteral(", "));
                normal = p->analytes.size() == 1 ? values.front().reference : QString();
            } else {
                // About 15% of these read abnormal. NormalValue always holds the normal line for
                // the same examination.
                result = QString::fromLatin1(oneLineResult(exam, random.chance(0.15)));
                normal = QString::fromLatin1(oneLineResult(exam, false));
            }
            // The "LB-" prefix on Reference is what the query for ResultIDs below selects on.
            // TransNum is padded to 8 digits.
            lab.add({idNum, hospNum, requestNum,
                     QStringLiteral("LB-") + padded(row.integer(QStringLiteral("TransNum")), 8),
                     row.value(QStringLiteral("ItemID")), normal, result, stampText(resulted),
                     row.value(QStringLiteral("ResultBy"))});
        } else {
            // RadioType 2 marks X-ray and 3 ultrasound. The process time becomes TransDate, and
            // every film gets a new F- file number.
            const bool xray = dept == QLatin1String("XR");
            const Reading& r = readingFor(exam, xray, random);
            radio.add({xray ? QStringLiteral("2") : QStringLiteral("3"), requestNum, idNum, hospNum,
                       row.value(QStringLiteral("ItemID")), exam, stampText(processed), stampText(resulted),
                       doctor(), QString::fromLatin1(r.findings), QString::fromLatin1(r.impression),
                       QStringLiteral("F-") + padded(++files, 6), QStringLiteral("OPD")});
        }
        ++written;
        // Now and then a visit also went to another department.
        const QString visitKey = idNum.toString();
        // Only on the first row of each visit, because the rows arrive grouped by IDNum. A visit
        // therefore gets at most one extra result, with a 20% chance.
        if (visitKey != lastVisit && random.chance(0.2)) {
            const OtherResult& o = otherResults[random.below(std::size(otherResults))];
            const QString dept2 = QString::fromLatin1(o.department);
            const QString number = dept2 + QLatin1Char('-') + padded(++files, 6);
            // The extra result is finished one to five hours after this order's result, but never
            // later than now. With a result at 10:00 and three hours drawn, it is done at 13:00
            // unless now is earlier.
            const Stamp done = std::min(now, resulted + random.between(1, 5) * hour);
            // The examination itself is dated 30 to 120 minutes before it is done.
            const QVariant taken = stampText(done - random.between(30, 120) * minute);
            const QString findings = QString::fromLatin1(o.findings),
                          impression = QString::fromLatin1(o.impression);
            // Form A for a 2D echo and B for the ECG.
            if (dept2 == QLatin1String("HS"))
                heart.add({number, idNum, hospNum, QString::fromLatin1(o.exam), taken, stampText(done),
                           QString::fromLatin1(o.exam).startsWith(QLatin1String("2D")) ? QStringLiteral("A")
                                                                                       : QStringLiteral("B"),
                           doctor(), doctor(), findings, impression});
            else if (dept2 == QLatin1String("PT"))
                rehab.add(
                    {QStringLiteral("PT") + padded(files, 6), number, idNum, hospNum,
                     QString::fromLatin1(o.exam), stampText(done), findings, impression,
                     QString::fromLatin1(rehabEndorsements[random.below(std::size(rehabEndorsements))])});
            else if (dept2 == QLatin1String("PULMO"))
                pulmo.add({number, idNum, hospNum, none, QString::fromLatin1(o.exam), taken, stampText(done),
                           doctor(), findings, impression, none, QStringLiteral("OPD")});
            else
                radio.add({dept2 == QLatin1String("CT") ? QStringLiteral("1") : QStringLiteral("7"), number,
                           idNum, hospNum, none, QString::fromLatin1(o.exam), taken, stampText(done),
                           doctor(), findings, impression, none, QStringLiteral("OPD")});
            ++written;
        }
        lastVisit = visitKey;
    }
    // Every batch is flushed before the query below reads ResultIDs back, so the lab results
    // written here are in the table when it runs.
    for (BatchInsert* b : {&lab, &radio, &pulmo, &heart, &rehab})
        b->flush();

    // The measured values under their results' keys.
    BatchInsert values(c, QStringLiteral("laboratory.tbLabResultValue"),
                       {QStringLiteral("ResultID"), QStringLiteral("LineNo"), QStringLiteral("Analyte"),
                        QStringLiteral("ResultValue"), QStringLiteral("NumericValue"), QStringLiteral("Unit"),
                        QStringLiteral("LowValue"), QStringLiteral("HighValue"),
                        QStringLiteral("ReferenceText")});
    // With no panel results, the query is skipped and the value batch stays empty.
    if (!valuesOf.isEmpty())
        for (const auto row :
             c.query(QStringLiteral("SELECT ResultID, RequestNum FROM laboratory.tbLabResult "
                                    "WHERE Reference LIKE 'LB-%' ORDER BY ResultID"))) {
            const auto found = valuesOf.constFind(row.text(QStringLiteral("RequestNum")));
            // Lab results whose request number had no panel values get no value rows.
            if (found == valuesOf.constEnd())
                continue;
            // LineNo restarts at 1 for each result and follows the order of the panel's analytes.
            int line = 0;
            for (const Value& v : *found)
                values.add({row.value(QStringLiteral("ResultID")), ++line, v.analyte, v.value, v.number,
                            v.unit.isEmpty() ? none : QVariant(v.unit), v.low, v.high, v.reference});
        }
    values.flush();
    // Reports both counts. The value rows are counted by the batch itself because the return value
    // leaves them out.
    if (progress)
        progress(QStringLiteral("Departmental results: %1, laboratory values: %2")
                     .arg(written)
                     .arg(values.rows()));
    return written;
}

} // namespace opd::cli::demo
