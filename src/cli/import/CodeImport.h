#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

namespace opd::db {
class Connection;
}

namespace opd::cli {

// One refused place of an import file.
struct ImportProblem {
    int line = 0;   // 0: the file as a whole
    QString column; // empty: the line as a whole
    QString reason;
    QString text() const;
};

// An import that was refused; nothing was written.
class ImportRefused : public std::runtime_error {
  public:
    explicit ImportRefused(QList<ImportProblem> problems)
        : std::runtime_error("import refused"), problems_(std::move(problems)) {}
    const QList<ImportProblem>& problems() const { return problems_; }

  private:
    QList<ImportProblem> problems_;
};

// One column an import kind reads. Values are cleaned before they are checked: control characters
// go, runs of blanks become one; names pass the same normalisation as the registration screen's.
struct ImportColumn {
    enum class Type {
        Code,  // an identifier, kept as typed (trimmed)
        Name,  // a person's name: normalised as registration does
        Text,  // any other text, in capitals
        Flag,  // Y/N, YES/NO, 1/0, TRUE/FALSE; read as "1" or "0" ("" when blank: the kind's default)
        Money,    // an amount, not negative, at most two decimals and what a money column holds
        Quantity, // a quantity, not negative, at most two decimals (999,999.99 at most)
        Date,  // MM/DD/YYYY or YYYY-MM-DD, read as YYYY-MM-DD
        Phone, // free text kept as typed (trimmed), e.g. contact numbers
    };
    QString name;
    Type type = Type::Text;
    int maxLength = 60;
    bool required = false;
    QString meaning; // for the README and --help
};

// A cleaned line of the file, its values by column name ("" when the column is absent or empty).
struct ImportRow {
    int line = 0;
    std::shared_ptr<const QHash<QString, qsizetype>> positions; // column name -> place in values
    QStringList values;
    QString operator[](const QString& column) const {
        const qsizetype at = positions ? positions->value(column, -1) : -1;
        return at < 0 ? QString() : values.at(at);
    }
};

struct ImportSummary {
    int added = 0;
    int updated = 0;
};

// progress(done, total) while rows are written.
using ImportProgress = std::function<void(qint64, qint64)>;

// What one kind of file fills: its columns, the key that identifies a row, its own checks and its
// writer. Rows whose key is already in the database are updated, the others added.
class ImportKind {
  public:
    virtual ~ImportKind() = default;
    virtual QString name() const = 0;
    virtual QString table() const = 0; // for the README: what the kind fills
    virtual QList<ImportColumn> columns() const = 0;
    // Columns whose values together identify a row; the same key twice in one file is refused.
    virtual QStringList key() const = 0;
    // Checks that need the database or more than one value; called inside the import's transaction.
    virtual void check(db::Connection& connection, const QList<ImportRow>& rows,
                       QList<ImportProblem>& problems);
    virtual ImportSummary write(db::Connection& connection, const QList<ImportRow>& rows,
                                const ImportProgress& progress) = 0;
};

// The kinds `opd-admin import` knows, in the order of the README.
const QList<std::shared_ptr<ImportKind>>& importKinds();
std::shared_ptr<ImportKind> importKind(const QString& name);

// Reads the file and writes all its rows in one transaction, or refuses it whole with every problem
// found (throws ImportRefused; a database failure throws DbError).
ImportSummary importCsv(db::Connection& connection, ImportKind& kind, const QByteArray& bytes,
                        const ImportProgress& progress = {});

// The cleaned value of one field and the reason it is refused, if it is.
QString cleanValue(const ImportColumn& column, const QString& raw, QString* refusal);

} // namespace opd::cli
