/*
 * Marks the common and stat laboratory, X-ray and ultrasound examinations, builds the lipid
 * profile from its four members, and lists the departments for other examinations. Other
 * examinations already present stop the whole function, so it runs once.
 */
#include "OrderDemo.h"

namespace opd::cli::demo {

namespace {

bool isEmpty(db::Connection& c, const QString& table) {
    return c.query(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(table)).isEmpty();
}

} // namespace

void writeOrderDemo(db::Connection& c) {
    // Tests the table this function fills last, so a database that already has it is left
    // unchanged.
    if (!isEmpty(c, QStringLiteral("station.tbNurseOtherExams")))
        return;
    // The first examinations of each department's list are its common ones.
    const QList<QPair<const char*, const char*>> common = {
        {"tbCoLabExam", "LabExamID"}, {"tbCoXrayExam", "XRayExamID"}, {"tbCoUltraExam", "UltraExamID"}};
    // The rows are chosen in a subquery because PostgreSQL's UPDATE takes no ORDER BY or LIMIT.
    // The first 30 active examinations by ID in each list become common.
    for (const auto& [table, id] : common)
        c.execute(
            QStringLiteral("UPDATE build_file.%1 SET Common = 'Y' WHERE %2 IN (SELECT %2 FROM build_file.%1 "
                           "WHERE Status = 'A' ORDER BY %2 LIMIT ?)")
                .arg(QLatin1String(table), QLatin1String(id)),
            {30});
    // The lipid profile is ordered for its members; it is listed with them.
    const QStringList members = {QStringLiteral("TOTAL CHOLESTEROL"), QStringLiteral("TRIGLYCERIDES"),
                                 QStringLiteral("HDL CHOLESTEROL"),
                                 QStringLiteral("LDL CHOLESTEROL (DIRECT)")};
    // The join yields one row for each profile and member pair found, so a missing profile or
    // member inserts nothing.
    for (const QString& member : members)
        c.execute(
            QStringLiteral("INSERT INTO build_file.tbCoLabProfile (ProfileID, ExamID) SELECT p.LabExamID, "
                           "e.LabExamID FROM build_file.tbCoLabExam p, build_file.tbCoLabExam e WHERE "
                           "p.LabExam = 'LIPID PROFILE' AND e.LabExam = ?"),
            {member});
    // The profile and its members are marked common by name, on top of the first 30 by ID marked
    // above.
    c.execute(
        QStringLiteral("UPDATE build_file.tbCoLabExam SET Common = 'Y' WHERE LabExam IN ('LIPID PROFILE', "
                       "'TOTAL CHOLESTEROL', 'TRIGLYCERIDES', 'HDL CHOLESTEROL', 'LDL CHOLESTEROL (DIRECT)', "
                       "'URINALYSIS')"));
    c.execute(QStringLiteral(
        "UPDATE build_file.tbCoLabExam SET Stat = 'Y' WHERE LabExam = 'COMPLETE BLOOD COUNT'"));
    c.execute(QStringLiteral(
        "UPDATE build_file.tbCoLabExam SET Stat = 'N' WHERE LabExam = 'GLYCOSYLATED HEMOGLOBIN (HBA1C)'"));
    const QList<QPair<const char*, const char*>> others = {
        {"AU", "AUDIOMETRY"}, {"CT", "CT SCAN"},          {"HS", "HEART STATION"},
        {"LR", "EYE CARE"},   {"NE", "NEUROLOGY"},        {"NU", "NUCLEAR MEDICINE"},
        {"PA", "PULMONARY"},  {"PT", "PHYSICAL THERAPY"}, {"WC", "WOMEN'S CENTRE"}};
    // Nine other-examination departments, each stored as a revenue ID with its name.
    for (const auto& [id, name] : others)
        c.execute(QStringLiteral("INSERT INTO station.tbNurseOtherExams (RevenueID, ItemName) VALUES (?, ?)"),
                  {QString::fromLatin1(id), QString::fromLatin1(name)});
}

} // namespace opd::cli::demo
