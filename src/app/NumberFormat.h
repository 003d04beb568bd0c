#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace opd::db {
class Connection;
}

namespace opd::app {

// The site's format of a registration number ("{yy}{seq:6}B"): {seq} or {seq:width} the running
// number (never cut when it outgrows its width), {yyyy}, {yy} and {mm} the date the number is given;
// anything else is literal. Parsed once, so that many numbers cost little.
class NumberFormat {
  public:
    explicit NumberFormat(const QString& format);
    QString operator()(qint64 sequence, int year, int month) const;
    QString operator()(qint64 sequence, const QDate& date) const { return (*this)(sequence, date.year(), date.month()); }

    // A number typed without its leading zeros ("1928") as the format writes it ("00001928"). Only a
    // format whose one running number stands with fixed text around it can be completed so; any other
    // text, or a format with a date in it, comes back as typed (trimmed).
    QString completeTyped(const QString& typed) const;

    // The site's format of hospital numbers; "{seq:8}" when the counters say nothing.
    static QString hospitalNumberFormat(db::Connection& connection);
    // A typed hospital number completed by the site's format, unless the number as typed is a
    // patient's own (numbers given before the format, or imported).
    static QString completeHospitalNumber(db::Connection& connection, const QString& typed);

  private:
    enum Kind { Literal, Sequence, Year, ShortYear, Month };
    struct Part {
        Kind kind;
        int width;
        QString text;
    };
    std::vector<Part> parts_;
};

} // namespace opd::app
