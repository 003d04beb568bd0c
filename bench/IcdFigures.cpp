// Figures of the ICD-10 search: the first page of the pick list for two words of a title, as a nurse
// types them ("acute bronch"), and the look-up of a typed code on Enter.
#include "Bench.h"

#include "db/procs/BuildFileIcd.h"

namespace opd::bench {

namespace {

constexpr int defaultSamples = 200;
constexpr int page = 100; // rows the pick list asks for at a time (PickListDialog::pageSize)

// Two words of titles spread over the list: the first word whole, the start of the second.
QStringList wordPairs(db::Connection& c) {
    QStringList pairs{QStringLiteral("acute bronch")};
    const auto rows =
        c.query(QStringLiteral("SELECT Description FROM build_file.tbCoICD10 WHERE Billable = 1 "
                               "ORDER BY ICDCode"));
    for (int i = 0; i < rows.size(); i += std::max(1, rows.size() / 40)) {
        const QStringList words = db::build_file::icdWords(rows.row(i).text(QStringLiteral("Description")));
        if (words.size() >= 2)
            pairs << words[0].toLower() + QLatin1Char(' ') + words[1].left(4).toLower();
    }
    return pairs;
}

QStringList typedCodes(db::Connection& c) {
    QStringList codes;
    const auto rows = c.query(QStringLiteral("SELECT ICDCode FROM build_file.tbCoICD10 WHERE Billable = 1 "
                                             "ORDER BY ICDCode"));
    for (int i = 0; i < rows.size(); i += std::max(1, rows.size() / 50)) {
        const QString code = rows.row(i).text(QStringLiteral("ICDCode"));
        // Typed as people type them: with the dot, in lower case, with a blank.
        codes << (i % 2 ? db::build_file::dottedIcdCode(code).toLower() : QLatin1Char(' ') + code);
    }
    return codes;
}

Measurement searchWords(Context& context) {
    db::Connection& c = context.connection;
    if (!db::build_file::icdCodesLoaded(c))
        return Measurement::skip(
            QStringLiteral("the database holds no ICD-10 codes (opd-admin demo loads them)"));
    const QStringList pairs = wordPairs(c);
    const int n = context.samples(defaultSamples);
    Measurement m;
    qint64 rows = 0;
    for (int i = 0; i < n; ++i) {
        const QString& text = pairs[i % pairs.size()];
        m.samplesMs.push_back(timeMs([&] { rows += db::build_file::searchIcdCodes(c, text, page).size(); }));
    }
    context.note(QStringLiteral("%1 searches over %2 word pairs, %3 codes on the first page on average")
                     .arg(n)
                     .arg(pairs.size())
                     .arg(double(rows) / n));
    return m;
}

Measurement validate(Context& context) {
    db::Connection& c = context.connection;
    if (!db::build_file::icdCodesLoaded(c))
        return Measurement::skip(
            QStringLiteral("the database holds no ICD-10 codes (opd-admin demo loads them)"));
    const QStringList codes = typedCodes(c);
    const int n = context.samples(defaultSamples * 5);
    Measurement m;
    int found = 0;
    for (int i = 0; i < n; ++i) {
        const QString& typed = codes[i % codes.size()];
        m.samplesMs.push_back(
            timeMs([&] { found += db::build_file::sp_ICD_LoadICDCode(c, typed).has_value(); }));
    }
    context.note(
        QStringLiteral("%1 look-ups of %2 typed codes, %3 found").arg(n).arg(codes.size()).arg(found));
    return m;
}

} // namespace

// The first page of ICD-10 codes for two words of a title.
Registration icdSearchWords("icd.search_words", [](Context& context) { return searchWords(context); });
// A typed code (with or without its dot, any case, blanks) looked up.
Registration icdValidate("icd.validate", [](Context& context) { return validate(context); });

} // namespace opd::bench
