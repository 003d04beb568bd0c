/*
 * Fills the build_file code tables that the code search reads: addresses, doctors, services,
 * dosages and the examination tables of each department. Every row goes through one insert helper
 * that adds the schema prefix. Doctors and exams include inactive rows and rows that share names,
 * so a search must tell status and near matches apart. The exam rows get their rates from their
 * place in the list, and other revenues alternate their fixed-rate flag, so adding or reordering
 * rows changes the numbers the tests expect.
 */
#pragma once

#include "TestDatabase.h"

#include <QString>
#include <QVariantMap>

namespace opd::test {

// A small code-table fixture for the code search: a few rows of every list, with inactive rows, rows of
// other departments and names holding quotes, "%" and "_".
inline void addCodeSearchFixture(db::Connection& c) {
    // Prefixes every table with the build_file schema.
    auto add = [&c](const char* table, const QVariantMap& values) {
        c.insertRow(QStringLiteral("build_file.") + QLatin1String(table), values);
    };
    const QString A = QStringLiteral("A"), I = QStringLiteral("I");
    for (const auto& [town, province] :
         {std::pair{"MAKATI CITY", "METRO MANILA"}, {"MALOLOS", "BULACAN"}, {"QUEZON CITY", "METRO MANILA"}})
        add("tbCoAddress", {{QStringLiteral("Town"), QLatin1String(town)},
                            {QStringLiteral("Province"), QLatin1String(province)},
                            {QStringLiteral("ZipCode"), QStringLiteral("1200")}});
    // Every doctor gets the same middle name, so only last and first names tell them apart.
    auto doctor = [&](const char* id, const char* last, const char* first, const QString& status) {
        add("tbCoDoctor", {{QStringLiteral("DoctorID"), QLatin1String(id)},
                           {QStringLiteral("LastName"), QLatin1String(last)},
                           {QStringLiteral("FirstName"), QLatin1String(first)},
                           {QStringLiteral("MiddleName"), QStringLiteral("CRUZ")},
                           {QStringLiteral("Status"), status}});
    };
    doctor("D001", "SANTOS", "JUAN", A);
    doctor("D002", "SANTIAGO", "MARIA", A);
    // Inactive, and shares the last name SANTOS with D001.
    doctor("D003", "SANTOS", "ANA", I);
    // A quote in the name, for searches that must not break on it.
    doctor("D004", "O'HARA", "LIZA", A);
    for (const auto& [id, name] :
         {std::pair{"S01", "MEDICINE"}, {"S02", "PEDIATRICS"}, {"S03", "MEDICAL GENETICS"}})
        add("tbCoService", {{QStringLiteral("ServiceID"), QLatin1String(id)},
                            {QStringLiteral("Service"), QLatin1String(name)}});
    // The last value of each tuple is the number of doses a day, stored as Frequency.
    for (const auto& [id, name, perDay] :
         {std::tuple{"BID", "TWICE A DAY", 2}, {"TID", "THREE TIMES A DAY", 3}, {"PRN", "AS NEEDED", 1}})
        add("tbCoDosage", {{QStringLiteral("DosageID"), QLatin1String(id)},
                           {QStringLiteral("Dosage"), QLatin1String(name)},
                           {QStringLiteral("Frequency"), perDay}});

    // One examination per department; the laboratory and the other revenues have more.
    struct Exam {
        const char* table;
        const char* idColumn;
        const char* nameColumn;
        const char* id;
        const char* name;
        const char* section; // OtherSectionID, or the laboratory section
        const char* status;
    };
    // OR03 to OR06 hold a quote, "%" and "_"; AXB TEST differs from A_B TEST only where the
    // underscore stands, so a search that let "_" act as a LIKE wildcard would match both.
    const Exam exams[] = {
        {"tbCoAudioExam", "AudioExamID", "AudioExam", "AU01", "PURE TONE AUDIOMETRY", nullptr, "A"},
        {"tbCoCTExam", "CTExamID", "ctExam", "CT01", "CT SCAN, HEAD PLAIN", nullptr, "A"},
        {"tbCoHSExam", "HSExamID", "hsExam", "HS01", "ECG 12 LEADS", nullptr, "A"},
        {"tbCoLabExam", "LabExamID", "LabExam", "LB01", "CBC", "HEM", "A"},
        {"tbCoLabExam", "LabExamID", "LabExam", "LB02", "CHOLESTEROL", "CHE", "A"},
        {"tbCoLabExam", "LabExamID", "LabExam", "LB03", "CREATININE", "CHE", "I"},
        {"tbCoNuclearExam", "NuclearExamID", "nuclearExam", "NU01", "THYROID SCAN", nullptr, "A"},
        {"tbCoOtherRevenue", "OtherRevenueID", "OtherRevenue", "OR01", "ECG READING", "HS", "A"},
        {"tbCoOtherRevenue", "OtherRevenueID", "OtherRevenue", "OR02", "NEBULIZATION", "PA", "A"},
        {"tbCoOtherRevenue", "OtherRevenueID", "OtherRevenue", "OR03", "O'NEIL KIT", "CS", "A"},
        {"tbCoOtherRevenue", "OtherRevenueID", "OtherRevenue", "OR04", "50% PACK", "CS", "A"},
        {"tbCoOtherRevenue", "OtherRevenueID", "OtherRevenue", "OR05", "A_B TEST", "CS", "A"},
        {"tbCoOtherRevenue", "OtherRevenueID", "OtherRevenue", "OR06", "AXB TEST", "CS", "A"},
        {"tbCoPTExam", "PTExamID", "PTExam", "PT01", "ULTRASOUND THERAPY", nullptr, "A"},
        {"tbCoRTSExam", "RTSExamID", "RtsExam", "PA01", "SPIROMETRY", "PA", "A"},
        {"tbCoRTSExam", "RTSExamID", "RtsExam", "RT01", "SPUTUM INDUCTION", "RT", "A"},
        {"tbCoUltraExam", "UltraExamID", "UltraExam", "US01", "WHOLE ABDOMEN", nullptr, "A"},
        {"tbCoXrayExam", "XRayExamID", "XrayExam", "XR01", "CHEST PA", nullptr, "A"},
    };
    // n counts from 1 across the whole list, not per table, so rates follow position: HS01 is
    // third, giving RateA 300, RateB 310, RateSA 350, RateF 280.
    int n = 0;
    for (const Exam& e : exams) {
        ++n;
        QVariantMap row{{QLatin1String(e.idColumn), QLatin1String(e.id)},
                        {QLatin1String(e.nameColumn), QLatin1String(e.name)},
                        {QStringLiteral("Status"), QLatin1String(e.status)},
                        {QStringLiteral("RateA"), 100.0 * n},
                        {QStringLiteral("RateB"), 100.0 * n + 10},
                        {QStringLiteral("RateSA"), 100.0 * n + 50},
                        {QStringLiteral("RateF"), 100.0 * n - 20}};
        // The section goes to LabSectionID for laboratory rows and to OtherSectionID for the
        // others that have one.
        if (e.section)
            row.insert(QLatin1String(e.table) == QLatin1String("tbCoLabExam")
                           ? QStringLiteral("LabSectionID")
                           : QStringLiteral("OtherSectionID"),
                       QLatin1String(e.section));
        if (QLatin1String(e.table) == QLatin1String("tbCoOtherRevenue"))
            row.insert(QStringLiteral("Fixrate"), n % 2 ? QStringLiteral("N") : QStringLiteral("Y"));
        add(e.table, row);
    }
}

} // namespace opd::test
