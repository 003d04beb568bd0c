#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace opd::db {
class Connection;
}

namespace opd::components {

// One measured value of a laboratory result, as the result viewer lists it.
struct LabValueLine {
    QString section, exam, analyte, value, unit, range, flag;
    QString requestNum, reference;
    QDateTime resultDate;
};

// The laboratory results of a charge slip, or of one request on it, by section and examination, each
// value with its unit, its reference range and its flag.
class LabResultInquiry {
  public:
    explicit LabResultInquiry(db::Connection& connection) : c_(connection) {}

    // The visit's results under the charge slip csNumber; only those of requestNum when it is given.
    // A result kept without measured values shows as one line: the examination, its result and its
    // normal value.
    QList<LabValueLine> load(const QString& idNum, const QString& csNumber, const QString& requestNum) const;

    // "H" above the range, "L" below it, empty within it or for a value that is not a number; a
    // missing bound does not limit.
    static QString flag(const QVariant& value, const QVariant& low, const QVariant& high);
    // The value of a result text when it is a plain number ("5.2", "-1", "1,250"); nothing otherwise.
    static std::optional<double> number(const QString& text);
    // How a range reads: the laboratory's own text when it gave one (as its printouts show it), otherwise
    // from the bounds: "70 - 110", "< 200", "> 40".
    static QString range(const QVariant& low, const QVariant& high, const QString& text);

  private:
    db::Connection& c_;
};

} // namespace opd::components
