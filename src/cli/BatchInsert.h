#pragma once

#include "db/Connection.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>
#include <algorithm>
#include <initializer_list>

namespace opd::cli {

// Multi-row INSERT: one statement carries many rows, which cuts the round trips to a server and the
// per-statement overhead. Statement texts depend only on the table, the columns and the number of rows,
// so prepared statements are reused.
class BatchInsert {
  public:
    BatchInsert(db::Connection& connection, const QString& table, const QStringList& columns,
                const QString& tail = {})
        : connection_(connection), table_(table), columns_(columns), tail_(tail),
          rowsPerStatement_(rowsPerStatement(connection.backend(), static_cast<int>(columns.size()))) {
        values_.reserve(rowsPerStatement_ * columns_.size());
    }

    void add(std::initializer_list<QVariant> row) {
        Q_ASSERT(static_cast<qsizetype>(row.size()) == columns_.size());
        for (const QVariant& value : row)
            values_.append(value);
        if (++pending_ == rowsPerStatement_)
            flush();
    }
    void add(const QVariantList& row) {
        Q_ASSERT(row.size() == columns_.size());
        values_.append(row);
        if (++pending_ == rowsPerStatement_)
            flush();
    }

    // Rows that reference rows of another batch are written after them.
    void follows(BatchInsert& parent) { parent_ = &parent; }

    void flush() {
        if (pending_ == 0)
            return;
        if (parent_)
            parent_->flush();
        connection_.execute(statement(pending_), values_);
        written_ += pending_;
        pending_ = 0;
        values_.clear();
    }

    qint64 rows() const { return written_ + pending_; }

  private:
    // A server pays a round trip per statement: 200 rows each. SQLite runs in the process, and its Qt
    // driver spends time per bound value that grows with the number of values in the statement: about
    // 250 values each is fastest there.
    static int rowsPerStatement(db::Backend backend, int columns) {
        const int values = backend == db::Backend::Sqlite ? 250 : 30000;
        return std::clamp(values / columns, 1, 200);
    }

    const QString& statement(int rows) {
        QString& text = statements_[rows];
        if (text.isEmpty()) {
            QString one = QStringLiteral("(?");
            for (qsizetype i = 1; i < columns_.size(); ++i)
                one += QStringLiteral(", ?");
            one += QLatin1Char(')');
            QStringList tuples;
            for (int i = 0; i < rows; ++i)
                tuples << one;
            text = QStringLiteral("INSERT INTO %1 (%2) VALUES %3%4")
                       .arg(table_, columns_.join(QStringLiteral(", ")), tuples.join(QStringLiteral(", ")),
                            tail_);
        }
        return text;
    }

    db::Connection& connection_;
    QString table_;
    QStringList columns_;
    QString tail_;
    int rowsPerStatement_;
    int pending_ = 0;
    qint64 written_ = 0;
    QVariantList values_;
    QHash<int, QString> statements_;
    BatchInsert* parent_ = nullptr;
};

} // namespace opd::cli
