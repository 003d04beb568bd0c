#pragma once

#include "db/Connection.h"

#include <QString>
#include <QStringList>
#include <optional>

// The ICD-10 code list of build_file: build_file.tbCoICD10 holds one row per code (without its dot, as
// the visits store them), build_file.tbCoICD10Word one row per word of each description, so that a
// search by words reads only the codes that carry them.
namespace opd::db::build_file {

struct IcdCode {
    QString code;        // "A099", as stored
    QString description; // the short title
    bool billable = true;
    QString sex;            // "M", "F" or empty: who the code applies to
    QString allowAsPrimary; // "Y", or "N" for a code that is only used beside another one
};

// A typed code as stored: blanks and dots dropped, upper case ("a09.9 " -> "A099").
QString normalIcdCode(const QString& typed);
// The code as people read it: a dot after the category ("A099" -> "A09.9", "A09" stays).
QString dottedIcdCode(const QString& code);
// The words a description is found by: upper-cased runs of letters and digits, each once, without the
// little words that nearly every title has ("of", "and", "w", "with" ...).
QStringList icdWords(const QString& text);
// Whom a code applies to, from its chapter: pregnancy and the female organs "F", the male organs "M".
QString icdSex(const QString& code);
// "N" for the codes that only complete another diagnosis (manifestations and the organisms causing
// diseases classified elsewhere), else "Y".
QString icdAllowAsPrimary(const QString& description);

// Loads a code list file (tab-separated: code, description, billable, with a header line) into the
// empty tables, in one transaction; returns the number of codes. Throws DbError on a bad file.
int loadIcdCodes(Connection& c, const QString& path);
// Fills the word table from the codes already in tbCoICD10 (a database loaded before it existed).
void indexIcdWords(Connection& c);
bool icdCodesLoaded(Connection& c);

// One code by its stored or typed form; nothing when unknown. The kind ("Diagnosis") is kept for the
// callers that pass it; every kind reads the same list.
std::optional<IcdCode> sp_ICD_LoadICDCode(Connection& c, const QString& code, const QString& kind = {});

// The first `limit` billable codes for a typed text, in code order: a code prefix ("J20", "j20.1")
// lists the codes under it; otherwise every word typed must begin a word of the description
// ("acute bronch").
QList<IcdCode> searchIcdCodes(Connection& c, const QString& text, int limit);

} // namespace opd::db::build_file
