#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace opd::db {

// A result read completely from the database. Fields are found by name without regard to case.
class ResultSet {
  public:
    class Row {
      public:
        Row(const ResultSet* set, int index) : set_(set), index_(index) {}
        QVariant value(const QString& field) const;
        QVariant at(int column) const;
        bool isNull(const QString& field) const { return value(field).isNull(); }
        // NULL reads as empty text, numbers as their plain decimal text, timestamps as "yyyy-MM-dd hh:mm:ss".
        QString text(const QString& field) const;
        // On when not zero: numbers, booleans, and texts such as "1", "True" (a "0", "False" or NULL is off).
        bool flag(const QString& field) const;
        double number(const QString& field) const;
        qint64 integer(const QString& field) const;
        QDateTime dateTime(const QString& field) const;
        QDate date(const QString& field) const { return dateTime(field).date(); }

      private:
        const ResultSet* set_;
        int index_;
    };

    ResultSet() = default;
    ResultSet(QStringList columns, std::vector<QVariantList> rows);

    int size() const { return static_cast<int>(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    const QStringList& columns() const { return columns_; }
    // -1 when the field is not in the result.
    int column(const QString& field) const;
    bool hasColumn(const QString& field) const { return column(field) >= 0; }

    Row row(int index) const { return Row(this, index); }
    // The first row; throws DbError when there is none.
    Row first() const;
    const QVariantList& values(int index) const { return rows_[static_cast<size_t>(index)]; }

    class const_iterator {
      public:
        const_iterator(const ResultSet* set, int index) : set_(set), index_(index) {}
        Row operator*() const { return Row(set_, index_); }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator!=(const const_iterator& other) const { return index_ != other.index_; }

      private:
        const ResultSet* set_;
        int index_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Value conversions shared with single-value reads.
    static QString toText(const QVariant& value);
    static bool toFlag(const QVariant& value);
    static QDateTime toDateTime(const QVariant& value);

  private:
    QStringList columns_;
    QHash<QString, int> index_; // lower-case name -> column
    std::vector<QVariantList> rows_;
};

} // namespace opd::db
