/*
 * Loads an ICD-10 code list into build_file.tbCoICD10 with a word index in tbCoICD10Word, and
 * answers code lookups and searches from those tables. A code is normalized by removing spaces and
 * dots and upper-casing, so "a01.0" and "A010" are the same key. A description is split into
 * upper-case ASCII words, without stop words, for the index. loadIcdCodes writes codes and words
 * in one transaction through two BatchInsert writers, and indexIcdWords adds word rows for codes
 * already stored. searchIcdCodes tries, in turn, a plain listing, a code-prefix range and a word
 * search led by the rarest word.
 */
#include "BuildFileIcd.h"

#include "cli/BatchInsert.h"
#include "db/DbError.h"

#include <QFile>
#include <QSet>

namespace opd::db::build_file {

namespace {

// The columns of every SELECT on tbCoICD10 here, matching the fields that codeOf reads by name.
const QString columns = QStringLiteral("ICDCode, Description, Billable, Sex, AllowAsPrimary");

IcdCode codeOf(const ResultSet::Row& row) {
    // Every text field is trimmed, and Billable is read as a flag.
    return {row.text(QStringLiteral("ICDCode")).trimmed(), row.text(QStringLiteral("Description")).trimmed(),
            row.flag(QStringLiteral("Billable")), row.text(QStringLiteral("Sex")).trimmed(),
            row.text(QStringLiteral("AllowAsPrimary")).trimmed()};
}

bool inRange(const QString& category, const char* from, const char* to) {
    // A text comparison with inclusive bounds, so "N7A" falls between "N70" and "N98".
    return category >= QLatin1String(from) && category <= QLatin1String(to);
}

// The end of the range of texts beginning with a prefix of letters and digits.
QString pastPrefix(const QString& prefix) {
    // Raises the last character by one: "A01" gives "A02", so ">= 'A01' AND < 'A02'" selects every
    // text that begins with "A01". Every caller passes a non-empty text.
    QString end = prefix;
    end[end.size() - 1] = QChar(end.back().unicode() + 1);
    return end;
}

// A typed text that reads as the start of a code: a letter, a digit, then letters and digits.
bool looksLikeCode(const QString& normal, const QString& typed) {
    // Typed text with an inner space is taken as words, and the normalized form must have 2 to 7
    // characters. "e11.9" normalizes to "E119" and passes; "diabetes" fails because its second
    // character is not a digit.
    if (typed.trimmed().contains(QLatin1Char(' ')) || normal.size() < 2 || normal.size() > 7)
        return false;
    if (!normal[0].isLetter() || !normal[1].isDigit())
        return false;
    for (const QChar ch : normal)
        if (!ch.isLetterOrNumber())
            return false;
    return true;
}

} // namespace

QString normalIcdCode(const QString& typed) {
    // Drops whitespace and dots anywhere and upper-cases the rest: " j45.909 " becomes "J45909".
    QString code;
    for (const QChar ch : typed)
        if (!ch.isSpace() && ch != QLatin1Char('.'))
            code += ch.toUpper();
    return code;
}

QString dottedIcdCode(const QString& code) {
    const QString normal = normalIcdCode(code);
    // Puts a dot after the three-character category when anything follows it: "J45909" gives
    // "J45.909", while "J45" stays as it is.
    return normal.size() > 3 ? normal.left(3) + QLatin1Char('.') + normal.mid(3) : normal;
}

// Words so common in the titles that they find nothing: neither kept nor searched for.
bool isStopWord(const QString& word) {
    // The entries are upper case to match the words that icdWords builds.
    static const QSet<QString> stop{QStringLiteral("A"),   QStringLiteral("AN"),   QStringLiteral("AND"),
                                    QStringLiteral("AS"),  QStringLiteral("AT"),   QStringLiteral("BY"),
                                    QStringLiteral("FOR"), QStringLiteral("FROM"), QStringLiteral("IN"),
                                    QStringLiteral("O"),   QStringLiteral("OF"),   QStringLiteral("ON"),
                                    QStringLiteral("OR"),  QStringLiteral("THE"),  QStringLiteral("TO"),
                                    QStringLiteral("W"),   QStringLiteral("WITH"), QStringLiteral("WO")};
    return stop.contains(word);
}

QStringList icdWords(const QString& text) {
    QStringList words;
    QString word;
    const auto finish = [&] {
        if (!word.isEmpty() && !isStopWord(word) && !words.contains(word))
            words << word;
        word.clear();
    };
    // Only ASCII letters and digits make up words; every other character, accented letters
    // included, ends one. Stop words and repeats are dropped, so "Fracture of the femur, fracture"
    // gives FRACTURE and FEMUR.
    for (const QChar ch : text) {
        if (ch.isLetterOrNumber() && ch.unicode() < 128)
            word += ch.toUpper();
        else
            finish();
    }
    finish();
    return words;
}

QString icdSex(const QString& code) {
    // Decided from the three-character category alone, with female ranges tested first. A code in
    // none of the ranges gets an empty text, which the loader stores as NULL.
    const QString category = normalIcdCode(code).left(3);
    if (category.startsWith(QLatin1Char('O')) || inRange(category, "N70", "N98") ||
        inRange(category, "C51", "C58") || category == QLatin1String("D06") ||
        inRange(category, "D25", "D28") || inRange(category, "Z32", "Z37") ||
        category == QLatin1String("Z39") || category == QLatin1String("Z3A"))
        return QStringLiteral("F");
    if (inRange(category, "N40", "N53") || inRange(category, "C60", "C63") ||
        category == QLatin1String("D29") || category == QLatin1String("D40"))
        return QStringLiteral("M");
    return {};
}

QString icdAllowAsPrimary(const QString& description) {
    const QString d = description.toLower();
    // A case-insensitive test for either the abbreviated or the full phrase: a match gives "N",
    // and anything else gives "Y".
    return d.contains(QLatin1String("classd elswhr")) || d.contains(QLatin1String("classified elsewhere"))
               ? QStringLiteral("N")
               : QStringLiteral("Y");
}

int loadIcdCodes(Connection& c, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(
            QStringLiteral("The ICD-10 code list %1 cannot be read: %2").arg(path, file.errorString()));
    const QByteArray content = file.readAll();
    // The guard covers the writes to both tables; a later throw leaves commit unreached.
    TransactionGuard transaction(c);
    cli::BatchInsert codes(c, QStringLiteral("build_file.tbCoICD10"),
                           {QStringLiteral("ICDCode"), QStringLiteral("Description"),
                            QStringLiteral("Billable"), QStringLiteral("Sex"),
                            QStringLiteral("AllowAsPrimary")});
    cli::BatchInsert words(c, QStringLiteral("build_file.tbCoICD10Word"),
                           {QStringLiteral("Word"), QStringLiteral("ICDCode")});
    words.follows(codes);
    qsizetype start = 0;
    bool header = true;
    // Lines are cut at '\n' and a trailing '\r' is removed, so both Unix and Windows line ends are
    // read. Blank lines are skipped anywhere, including before the header.
    while (start < content.size()) {
        qsizetype end = content.indexOf('\n', start);
        if (end < 0)
            end = content.size();
        QByteArrayView line(content.constData() + start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype tab1 = line.indexOf('\t');
        const qsizetype tab2 = tab1 < 0 ? -1 : line.indexOf('\t', tab1 + 1);
        if (header) {
            header = false;
            // The first non-blank line must have two tabs and begin with the column name "code".
            // It is checked and never loaded.
            if (tab2 < 0 || line.first(tab1) != "code")
                throw DbError(QStringLiteral("%1 is not an ICD-10 code list: its first line must name the "
                                             "columns code, description and billable.")
                                  .arg(path));
            continue;
        }
        // A data line without two tabs stops the whole load, and the message names that line.
        if (tab2 < 0)
            throw DbError(QStringLiteral("%1: the line \"%2\" does not have three columns.")
                              .arg(path, QString::fromUtf8(line)));
        // The code is read as Latin-1 and normalized. The description is read as UTF-8, trimmed
        // and cut to 120 characters. Billable is 0 only for a trimmed "0"; any other value counts
        // as 1.
        const QString code = normalIcdCode(QString::fromLatin1(line.first(tab1)));
        const QString description =
            QString::fromUtf8(line.sliced(tab1 + 1, tab2 - tab1 - 1)).trimmed().left(120);
        const int billable = line.sliced(tab2 + 1).trimmed() == "0" ? 0 : 1;
        const QString sex = icdSex(code);
        codes.add({code, description, billable, sex.isEmpty() ? QVariant() : QVariant(sex),
                   icdAllowAsPrimary(description)});
        for (const QString& word : icdWords(description))
            words.add({word, code});
    }
    // Both writers flush before the commit so that their last buffered rows fall inside the
    // transaction. The value returned is the number of code rows, not word rows.
    codes.flush();
    words.flush();
    transaction.commit();
    return static_cast<int>(codes.rows());
}

void indexIcdWords(Connection& c) {
    // Adds the title words of every stored code, leaving existing word rows as they are; it opens
    // no transaction of its own.
    const ResultSet rows = c.query(QStringLiteral("SELECT ICDCode, Description FROM build_file.tbCoICD10"));
    cli::BatchInsert words(c, QStringLiteral("build_file.tbCoICD10Word"),
                           {QStringLiteral("Word"), QStringLiteral("ICDCode")});
    for (const auto& row : rows) {
        const QString code = row.text(QStringLiteral("ICDCode")).trimmed();
        for (const QString& word : icdWords(row.text(QStringLiteral("Description"))))
            words.add({word, code});
    }
    words.flush();
}

bool icdCodesLoaded(Connection& c) {
    return !c.query(QStringLiteral("SELECT ICDCode FROM build_file.tbCoICD10 LIMIT 1")).isEmpty();
}

std::optional<IcdCode> sp_ICD_LoadICDCode(Connection& c, const QString& code, const QString& /*kind*/) {
    // The kind argument is ignored. A code that normalizes to empty returns nothing without a
    // query; any other code is looked up exactly in its normalized form, billable or not.
    const QString normal = normalIcdCode(code);
    if (normal.isEmpty())
        return std::nullopt;
    const ResultSet rows = c.query(
        QStringLiteral("SELECT %1 FROM build_file.tbCoICD10 WHERE ICDCode = ?").arg(columns), {normal});
    if (rows.isEmpty())
        return std::nullopt;
    return codeOf(rows.first());
}

QList<IcdCode> searchIcdCodes(Connection& c, const QString& text, int limit) {
    QList<IcdCode> found;
    const QString normal = normalIcdCode(text);
    // An empty text lists the first limit billable codes in code order.
    if (normal.isEmpty()) {
        for (const auto& row :
             c.query(QStringLiteral("SELECT %1 FROM build_file.tbCoICD10 WHERE Billable = 1 "
                                    "ORDER BY ICDCode LIMIT ?")
                         .arg(columns),
                     {limit}))
            found << codeOf(row);
        return found;
    }
    // A code-like text reads the range of codes that begin with it: "E11" reads from "E11" up to
    // but not including "E12". The word search runs only when that range finds nothing.
    if (looksLikeCode(normal, text)) {
        for (const auto& row :
             c.query(QStringLiteral("SELECT %1 FROM build_file.tbCoICD10 WHERE ICDCode >= ? AND ICDCode < ? "
                                    "AND Billable = 1 ORDER BY ICDCode LIMIT ?")
                         .arg(columns),
                     {normal, pastPrefix(normal), limit}))
            found << codeOf(row);
        if (!found.isEmpty())
            return found;
    }
    // At most the first six distinct words take part; a text made only of stop words finds
    // nothing.
    QStringList words = icdWords(text).mid(0, 6);
    if (words.isEmpty())
        return found;
    // The word found in the fewest titles leads: its codes are read, and the other words are checked
    // on each of them in the word index. Counting stops at a few thousand: past that, any word will do.
    constexpr int counted_up_to = 5000;
    // One statement counts every word.
    QStringList counts;
    QVariantList countParams;
    for (const QString& word : words) {
        // Each count reads at most counted_up_to index rows of words that begin with the given
        // word, so a common prefix costs no more than that. The alias number keeps the derived
        // tables distinct.
        counts << QStringLiteral("(SELECT COUNT(*) FROM (SELECT ICDCode FROM build_file.tbCoICD10Word "
                                 "WHERE Word >= ? AND Word < ? LIMIT %1) x%2)")
                      .arg(counted_up_to)
                      .arg(counts.size());
        countParams << word << pastPrefix(word);
    }
    const ResultSet countRow =
        c.query(QStringLiteral("SELECT ") + counts.join(QStringLiteral(", ")), countParams);
    std::vector<std::pair<int, QString>> counted;
    for (int k = 0; k < words.size(); ++k) {
        // A word that begins no indexed word means no title can hold every word, so the search
        // ends empty.
        const int n = countRow.first().at(k).toInt();
        if (n == 0)
            return found;
        counted.emplace_back(n, words[k]);
    }
    // The stable sort keeps typed order among equal counts: counts of 12 for FEMUR and 900 for
    // FRACTURE put FEMUR first.
    std::stable_sort(counted.begin(), counted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QString sql = QStringLiteral("SELECT %1 FROM build_file.tbCoICD10 i WHERE Billable = 1").arg(columns);
    QVariantList params;
    // The rarest word fills an IN list of codes, and each other word adds a correlated EXISTS on
    // the same code. Every word is matched as a prefix, so "FRACT" finds FRACTURE.
    for (size_t k = 0; k < counted.size(); ++k) {
        const QString& word = counted[k].second;
        if (k == 0)
            sql += QStringLiteral(" AND i.ICDCode IN (SELECT ICDCode FROM build_file.tbCoICD10Word "
                                  "WHERE Word >= ? AND Word < ?)");
        else
            sql += QStringLiteral(
                " AND EXISTS (SELECT 1 FROM build_file.tbCoICD10Word w WHERE w.ICDCode = i.ICDCode "
                "AND w.Word >= ? AND w.Word < ?)");
        params << word << pastPrefix(word);
    }
    sql += QStringLiteral(" ORDER BY i.ICDCode LIMIT ?");
    // The limit is bound last, after the two range values of each word.
    params << limit;
    for (const auto& row : c.query(sql, params))
        found << codeOf(row);
    return found;
}

} // namespace opd::db::build_file
