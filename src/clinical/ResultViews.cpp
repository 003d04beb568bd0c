/*
 * Describes each result department's tab and reads its results for a visit into rows of display
 * strings. resultDescriptions builds one fixed list whose order must follow the ResultDepartment
 * enumerators, because resultDescription indexes it by the enumerator's integer value.
 * ResultViews::list runs a query specific to the department and turns each row into cells in
 * heading order, formatting dates through when and joining imaging text through interpretation.
 * inquiry reads a single imaging result. The static report builders turn that result, a
 * heart-station row or a laboratory examination into a ReportRequest of report name and ordered
 * parameters, so they need no connection.
 */
#include "ResultViews.h"

#include "ClinicalVisit.h"
#include "app/DoctorName.h"
#include "app/GlobalValues.h"
#include "db/Connection.h"
#include "db/procs/BuildFile.h"

#include <QRegularExpression>

namespace opd::clinical {

namespace {

// The format of every date-time cell: a twelve-hour clock with an AM/PM marker, so a time of 14:05
// shows its hour as 02 and ends in PM.
const QString shown = QStringLiteral("MM/dd/yyyy hh:mm AP");

// A null or invalid stored date becomes an empty cell, so results without that date show a blank.
QString when(const db::ResultSet::Row& row, const QString& field) {
    const QDateTime t = row.dateTime(field);
    return t.isValid() ? t.toString(shown) : QString();
}

// The findings, then the impression under its heading.
QString interpretation(const db::ResultSet::Row& row) {
    // Both parts are trimmed first, so text made only of whitespace counts as empty and never
    // produces a heading.
    const QString findings = row.text(QStringLiteral("Findings")).trimmed();
    const QString impression = row.text(QStringLiteral("Impression")).trimmed();
    if (impression.isEmpty())
        return findings;
    // With findings "Clear" and impression "Normal" the result is "Clear", a blank line,
    // "IMPRESSION:", then "Normal" on the next line; with no findings the text starts at the
    // heading.
    return (findings.isEmpty() ? QString() : findings + QStringLiteral("\n\n")) +
           QStringLiteral("IMPRESSION:\n") + impression;
}

// %1 takes the result table and %2 an extra filter placed before ORDER BY. The first placeholder
// is always the visit's IDNum, so any filter's parameters must follow it in the bound list. The
// left join with COALESCE keeps a result whose radiologist is missing or unknown, giving empty
// name columns instead of dropping the row, and only results with a result date are listed.
const QString imagingFrom =
    QStringLiteral("SELECT r.TransNum, r.ExamName, r.TransDate, r.ResultDate, r.Findings, r.Impression, "
                   "COALESCE(d.LastName, '') AS LastName, COALESCE(d.FirstName, '') AS FirstName, "
                   "COALESCE(d.MiddleName, '') AS MiddleName FROM %1 r "
                   "LEFT JOIN build_file.tbCoDoctor d ON d.DoctorID = r.RadiologistID "
                   "WHERE r.IDNum = ? AND r.ResultDate IS NOT NULL %2 ORDER BY r.TransDate, r.ResultID");

// The RadioType value each department is stored under in radiology.tbRadioResult. Departments
// without one, Pulmonary included, get an empty string, which inquiry takes as "no imaging
// inquiry".
QString radioType(ResultDepartment d) {
    switch (d) {
    case ResultDepartment::CT:
        return QStringLiteral("1");
    case ResultDepartment::Xray:
        return QStringLiteral("2");
    case ResultDepartment::Ultrasound:
        return QStringLiteral("3");
    case ResultDepartment::Nuclear:
        return QStringLiteral("7");
    default:
        return QString();
    }
}

// Shared by every imaging tab; the eight headings match the eight cells that list builds for an
// imaging department.
QStringList imagingHeadings() {
    return {QStringLiteral("Trans. No"),      QStringLiteral("Exam. Name"),
            QStringLiteral("Trans. Date"),    QStringLiteral("Result Date"),
            QStringLiteral("DR. Lastname"),   QStringLiteral("DR. Firstname"),
            QStringLiteral("DR. Middlename"), QStringLiteral("Interpretation")};
}

// Captions and names are decoded as UTF-8 and object names as Latin-1. The headings and the
// Imaging details kind are the same for every imaging tab, so only the names, label indexes and
// prints flag differ.
ResultDescription imaging(ResultDepartment d, const char* caption, const char* name, const char* grid,
                          const char* prefix, QList<int> labels, const char* interp, const char* buttons,
                          bool prints) {
    return {d,
            QString::fromUtf8(caption),
            QString::fromUtf8(name),
            QString::fromLatin1(grid),
            QString::fromLatin1(prefix),
            std::move(labels),
            QString::fromLatin1(interp),
            QString::fromLatin1(buttons),
            imagingHeadings(),
            ResultDescription::Details::Imaging,
            prints};
}

// Whole years at the start of an age text ("34", "34 Y"); 0 when it has none.
int wholeYears(const QString& age) {
    // Static, so the pattern is compiled once. Leading whitespace is skipped and only the first
    // run of digits counts: "34 Y" gives 34, " 7" gives 7, "Y 34" gives 0. A run of digits too
    // long for an int also gives 0, because toInt fails.
    static const QRegularExpression digits(QStringLiteral("^\\s*(\\d+)"));
    const auto m = digits.match(age);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

const QList<ResultDescription>& resultDescriptions() {
    using D = ResultDepartment;
    using K = ResultDescription::Details;
    // Built on the first call and returned by reference, so callers may keep references to
    // entries. The entries must stay in the enum's order: Xray, Ultrasound, CT, Laboratory, Heart,
    // Rehab, Nuclear, Pulmonary. Laboratory has no info prefix, info labels or interpretation box,
    // and Rehab has no info labels.
    static const QList<ResultDescription> all{
        imaging(D::Xray, "&X-ray", "X-ray", "mshflexXray", "lblXrayInfo", {6, 7, 8, 9, 11}, "txtXrayInterp",
                "cmdResultX", true),
        imaging(D::Ultrasound, "&Ultrasound", "ultrasound", "mshflexUltra", "lblXrayInfo",
                {17, 16, 15, 14, 12}, "txtUltraInterp", "cmdResultU", true),
        imaging(D::CT, "CT-Scan", "CT scan", "mshflexCT", "lblXrayInfo", {29, 28, 27, 26, 24}, "txtCTInterp",
                "cmdCTexit", true),
        {D::Laboratory,
         QStringLiteral("La&boratory"), // Alt+L is the vital-signs tab of the window
         QStringLiteral("laboratory"),
         QStringLiteral("mshflexLab"),
         QString(),
         {},
         QString(),
         QStringLiteral("cmdExitResultL"),
         {QStringLiteral("Request No."), QStringLiteral("Result Date/Time"), QStringLiteral("Exam. Code"),
          QStringLiteral("Exam. Name"), QStringLiteral("Section Name"), QStringLiteral("Reference")},
         K::Laboratory,
         false},
        {D::Heart,
         QStringLiteral("Heart Station"),
         QStringLiteral("heart station"),
         QStringLiteral("mshflexHeart"),
         QStringLiteral("lblHEart"),
         {6, 7, 8, 9, 10, 11},
         QString(),
         QStringLiteral("cmdExitResultE"),
         {QStringLiteral("Trans. No"), QStringLiteral("Exam. Name"), QStringLiteral("Trans. Date"),
          QStringLiteral("Result Date"), QStringLiteral("FORM"), QStringLiteral("ATTN. DOCTOR"),
          QStringLiteral("CARDIOLOGIST")},
         K::Heart,
         true},
        {D::Rehab,
         QStringLiteral("Rehab. Medicine"),
         QStringLiteral("rehabilitation medicine"),
         QStringLiteral("mshflexPT"),
         QString(),
         {},
         QStringLiteral("txtPT"),
         QStringLiteral("cmdResultPT"),
         {QStringLiteral("REF. NO"), QStringLiteral("REQ. NO"), QStringLiteral("EXAM. NAME"),
          QStringLiteral("RESULT DATE"), QStringLiteral("RESULT"), QStringLiteral("INITIAL EVALUATION"),
          QStringLiteral("ENDORSEMENT")},
         K::Rehab,
         false},
        imaging(D::Nuclear, "Nuclear", "nuclear medicine", "mshflexNuclear", "lblNuclearInfo",
                {5, 6, 7, 8, 9}, "txtNucInterp", "cmdNuclear", false),
        imaging(D::Pulmonary, "Pulmonary", "pulmonary", "mshflexPulmo", "lblPulmoInfo", {5, 6, 7, 8, 9},
                "txtPulmoInterpretation", "cmdPulmo", false),
    };
    return all;
}

const ResultDescription& resultDescription(ResultDepartment department) {
    // A plain index by the enumerator's value with no bounds check; it returns the right entry
    // only while the list has one entry per enumerator, in the same order.
    return resultDescriptions()[int(department)];
}

ResultRows ResultViews::list(ResultDepartment department, const QString& idNum) const {
    // Trimmed once here; every query below binds this trimmed value.
    const QString id = idNum.trimmed();
    ResultRows rows;
    switch (department) {
    case ResultDepartment::Xray:
    case ResultDepartment::Ultrasound:
    case ResultDepartment::CT:
    case ResultDepartment::Nuclear:
    case ResultDepartment::Pulmonary: {
        const bool pulmonary = department == ResultDepartment::Pulmonary;
        // Only the nuclear and pulmonary lists show the reading doctor's middle name.
        const bool middle = pulmonary || department == ResultDepartment::Nuclear;
        // Pulmonary results live in their own table without a RadioType column, so that query gets
        // an empty filter and binds only the visit. The other imaging departments share
        // radiology.tbRadioResult and bind the visit and then their RadioType, in the placeholder
        // order of imagingFrom.
        const QString sql = pulmonary
                                ? imagingFrom.arg(QStringLiteral("clinical_area.tbPulmoResult"), QString())
                                : imagingFrom.arg(QStringLiteral("radiology.tbRadioResult"),
                                                  QStringLiteral("AND r.RadioType = ?"));
        const QVariantList params = pulmonary ? QVariantList{id} : QVariantList{id, radioType(department)};
        // Each row yields eight cells. For X-ray, ultrasound and CT the middle-name cell is left
        // empty rather than removed, so the interpretation stays in the eighth cell under its
        // heading.
        for (const auto row : c_.query(sql, params))
            rows << QStringList{row.text(QStringLiteral("TransNum")).trimmed(),
                                row.text(QStringLiteral("ExamName")).trimmed(),
                                when(row, QStringLiteral("TransDate")),
                                when(row, QStringLiteral("ResultDate")),
                                row.text(QStringLiteral("LastName")).trimmed(),
                                row.text(QStringLiteral("FirstName")).trimmed(),
                                middle ? row.text(QStringLiteral("MiddleName")).trimmed() : QString(),
                                interpretation(row)};
        break;
    }
    case ResultDepartment::Laboratory:
        // Unlike the imaging and heart queries, laboratory rows are not limited to results that
        // have a result date. A missing examination or section gives empty names through the left
        // joins and COALESCE.
        for (const auto row : c_.query(
                 QStringLiteral(
                     "SELECT r.RequestNum, r.ResultDate, r.LabExamID, COALESCE(e.LabExam, '') AS LabExam, "
                     "COALESCE(s.LabSection, '') AS SectionName, r.Reference FROM laboratory.tbLabResult r "
                     "LEFT JOIN build_file.tbCoLabExam e ON e.LabExamID = r.LabExamID "
                     "LEFT JOIN build_file.tbCoLabSection s ON s.LabSectionID = e.LabSectionID "
                     "WHERE r.IDNum = ? ORDER BY r.ResultDate, r.ResultID"),
                 {id}))
            rows << QStringList{row.text(QStringLiteral("RequestNum")).trimmed(),
                                when(row, QStringLiteral("ResultDate")),
                                row.text(QStringLiteral("LabExamID")).trimmed(),
                                row.text(QStringLiteral("LabExam")).trimmed(),
                                row.text(QStringLiteral("SectionName")).trimmed(),
                                row.text(QStringLiteral("Reference")).trimmed()};
        break;
    case ResultDepartment::Heart:
        // The doctor cells keep the codes as stored, not names. echoReport reads this row back by
        // position: form in the fifth cell, attending doctor in the sixth, cardiologist in the
        // seventh.
        for (const auto row :
             c_.query(QStringLiteral(
                          "SELECT RequestNum, ExamName, TransDate, ResultDate, Form, AttendingDoctorID, "
                          "CardiologistID FROM cardio.tbHrtResult WHERE IDNum = ? AND ResultDate IS NOT "
                          "NULL ORDER BY TransDate, ResultID"),
                      {id}))
            rows << QStringList{row.text(QStringLiteral("RequestNum")).trimmed(),
                                row.text(QStringLiteral("ExamName")).trimmed(),
                                when(row, QStringLiteral("TransDate")),
                                when(row, QStringLiteral("ResultDate")),
                                row.text(QStringLiteral("Form")).trimmed(),
                                row.text(QStringLiteral("AttendingDoctorID")).trimmed(),
                                row.text(QStringLiteral("CardiologistID")).trimmed()};
        break;
    case ResultDepartment::Rehab:
        // Rows without a result date are included here and show an empty date cell.
        for (const auto row :
             c_.query(QStringLiteral(
                          "SELECT RefNum, RequestNum, ExamName, ResultDate, Result, InitialEvaluation, "
                          "Endorsement FROM clinical_area.tbPTResult WHERE IDNum = ? ORDER BY ResultDate, "
                          "ResultID"),
                      {id}))
            rows << QStringList{row.text(QStringLiteral("RefNum")).trimmed(),
                                row.text(QStringLiteral("RequestNum")).trimmed(),
                                row.text(QStringLiteral("ExamName")).trimmed(),
                                when(row, QStringLiteral("ResultDate")),
                                row.text(QStringLiteral("Result")).trimmed(),
                                row.text(QStringLiteral("InitialEvaluation")).trimmed(),
                                row.text(QStringLiteral("Endorsement")).trimmed()};
        break;
    }
    return rows;
}

QString ResultViews::doctorName(const QString& doctorId) const {
    // Only the first row is used when the lookup returns several. A code that finds no row yields
    // an empty name.
    const db::ResultSet found = db::build_file::Doctor(c_, doctorId);
    if (found.isEmpty())
        return QString();
    return app::doctorName(app::DoctorNameOrder::FirstLast, found.first().text(QStringLiteral("LastName")),
                           found.first().text(QStringLiteral("FirstName")));
}

std::optional<ImagingInquiry> ResultViews::inquiry(ResultDepartment department,
                                                   const QString& transNum) const {
    const QString type = radioType(department);
    // Only X-ray, ultrasound and CT can be inquired. Laboratory, heart, rehabilitation and
    // pulmonary have no RadioType, and nuclear is excluded explicitly even though it has one. A
    // blank transaction number returns nothing without a query.
    if (type.isEmpty() || department == ResultDepartment::Nuclear || transNum.trimmed().isEmpty())
        return std::nullopt;
    const db::ResultSet found = c_.query(
        QStringLiteral("SELECT TransNum, ExamName, RoomID, TransDate, Findings, Impression, RadiologistID, "
                       "Radiologist2ID, FileNum, Remarks, XraySectionID FROM radiology.tbRadioResult "
                       "WHERE RadioType = ? AND TransNum = ?"),
        {type, transNum.trimmed()});
    if (found.isEmpty())
        return std::nullopt;
    // If several rows share the type and transaction number, only the first one returned is used.
    const auto row = found.first();
    ImagingInquiry i;
    i.transNum = row.text(QStringLiteral("TransNum")).trimmed();
    i.examination = row.text(QStringLiteral("ExamName")).trimmed();
    i.roomId = row.text(QStringLiteral("RoomID")).trimmed();
    i.transDate = row.dateTime(QStringLiteral("TransDate"));
    // Built the same way as the last cell of the imaging list.
    i.interpretation = interpretation(row);
    i.radiologist = row.text(QStringLiteral("RadiologistID")).trimmed();
    i.radiologist2 = row.text(QStringLiteral("Radiologist2ID")).trimmed();
    i.fileNum = row.text(QStringLiteral("FileNum")).trimmed();
    i.remarks = row.text(QStringLiteral("Remarks")).trimmed();
    i.xraySectionId = row.text(QStringLiteral("XraySectionID")).trimmed();
    return i;
}

ReportRequest ResultViews::imagingReport(ResultDepartment department, const ImagingInquiry& inquiry,
                                         const app::GlobalValues& g, const QString& idNum) {
    QString title;
    switch (department) {
    case ResultDepartment::Xray:
        // An X-ray result with no X-ray section gets "XRAY SECTION"; any section gives
        // "INTERPRETATION".
        title = inquiry.xraySectionId.isEmpty() ? QStringLiteral("XRAY SECTION")
                                                : QStringLiteral("INTERPRETATION");
        break;
    case ResultDepartment::Ultrasound:
        title = QStringLiteral("ULTRASOUND SECTION");
        break;
    default:
        // Every department other than X-ray and ultrasound gets the CT-scan title, including
        // nuclear or pulmonary if either is passed.
        title = QStringLiteral("CT-SCAN SECTION");
        break;
    }
    // Parameters are positional for the RadioResult report: title, hospital name and address, the
    // user's employee code, the trimmed visit, the RadioType value and the transaction number.
    return {QStringLiteral("RadioResult"),
            {title, g.HospitalName, g.HospitalAddress, g.EmployeeCode, idNum.trimmed(), radioType(department),
             inquiry.transNum},
            QString(),
            false};
}

std::optional<ReportRequest> ResultViews::echoReport(const QStringList& row, const ClinicalVisit& v,
                                                     const app::GlobalValues& g) {
    // Cells are read by position from a heart-station list row. value() gives an empty string for
    // a missing index, so a short row fails the form test and yields nothing instead of going out
    // of range.
    if (row.value(4).trimmed() != QLatin1String("A"))
        return std::nullopt;
    const QString request = row.value(0).trimmed();
    const QString attending = row.value(5).trimmed();
    const QString cardiologist = row.value(6).trimmed();
    // The split uses the whole years that lead the age text: "15 Y" gives 15 and the adult report,
    // while "14", or an age with no leading digits, gives the paediatric one. The two reports take
    // different parameter lists, and blank strings hold the positions each one leaves unfilled.
    if (wholeYears(v.age) > 14)
        return ReportRequest{QStringLiteral("Exam_2DEcho_Adult"),
                             {g.HospitalAddress, request, v.patientName, QString(), v.age, v.sex, attending,
                              QString(), cardiologist, QString(), v.birthDate, v.room,
                              v.order.attendingDoctor, QString()},
                             QStringLiteral("Echocardiographic Report"),
                             false};
    return ReportRequest{QStringLiteral("Exam_2DEcho_Pedia"),
                         {g.HospitalAddress, request, v.patientName, v.age, v.sex, QString(), attending,
                          cardiologist, QString(), v.birthDate},
                         QStringLiteral("Section of Pediatric Cardiology"),
                         false};
}

ReportRequest ResultViews::labGraph(const QString& idNum, const QString& labExamId) {
    // Both values are trimmed; the report receives the visit first and then the examination code.
    return {QStringLiteral("LaboratoryResult_InTabularFormat_Graph"),
            {idNum.trimmed(), labExamId.trimmed()},
            QString(),
            false};
}

} // namespace opd::clinical
