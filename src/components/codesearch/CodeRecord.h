#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace opd::components {

// One row of a code list as the caller reads it after a pick: the code (ResultCode) and the record's
// named values (Town, LastName, LabExam, RateA, ...). Names are found without regard to case; a name
// the record does not carry reads as nothing.
struct CodeRecord {
    QString ResultCode;
    QList<QPair<QString, QVariant>> values;

    bool isEmpty() const { return ResultCode.isEmpty() && values.isEmpty(); }
    bool has(const QString& name) const {
        for (const auto& [key, value] : values)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    QVariant value(const QString& name) const {
        for (const auto& [key, value] : values)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
    // NULL and missing read as "" and 0.
    QString text(const QString& name) const { return value(name).toString(); }
    double number(const QString& name) const { return value(name).toDouble(); }
};

} // namespace opd::components
