#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace opd::cli {

// A comma-separated file as spreadsheets save it (RFC 4180): quoted fields may hold commas, doubled
// quotes and line breaks; UTF-8 with or without a byte-order mark; Unix or Windows line ends. Lines
// without any field are skipped.
class CsvFile {
  public:
    struct Record {
        int line = 0; // where the record begins, counting from 1
        QStringList fields;
        QList<int> notUtf8; // positions of fields whose bytes are not UTF-8 text
    };

    static CsvFile parse(const QByteArray& bytes);

    // Empty when the file could be read as CSV; else why not (with the line).
    const QString& error() const { return error_; }
    // The first record (the column names) and the rest.
    bool isEmpty() const { return records_.isEmpty(); }
    const Record& header() const { return records_.first(); }
    QList<Record> rows() const { return records_.mid(1); }

  private:
    QList<Record> records_;
    QString error_;
};

} // namespace opd::cli
