#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace opd::app {

// The site's format of a registration number ("{yy}{seq:6}B"): {seq} or {seq:width} the running
// number (never cut when it outgrows its width), {yyyy}, {yy} and {mm} the date the number is given;
// anything else is literal. Parsed once, so that many numbers cost little.
class NumberFormat {
  public:
    explicit NumberFormat(const QString& format);
    QString operator()(qint64 sequence, int year, int month) const;
    QString operator()(qint64 sequence, const QDate& date) const { return (*this)(sequence, date.year(), date.month()); }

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
