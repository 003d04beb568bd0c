/*
 * Holds one typed value per template parameter field, seeded from each field's default, and
 * records whether a caller has assigned it. Values arrive by position or by name and pass through
 * convert, which turns them into the field's type or throws ReportError. Lookups by name ignore
 * case, and the first matching field wins. The values and assigned lists stay index-aligned with
 * the fields.
 */
#include "ParameterValues.h"

#include "ReportError.h"

#include <QDate>
#include <QDateTime>
#include <QLoggingCategory>

namespace opd::reports {

namespace {

Q_LOGGING_CATEGORY(lcParameters, "opd.reports.parameters")

QDate parseDate(const QString& text) {
    // The callers pass "mm/dd/yyyy"; the other forms come from the command line and the database.
    static const char* const formats[] = {"MM/dd/yyyy", "M/d/yyyy", "yyyy-MM-dd", "yyyy/MM/dd"};
    // Formats are tried in order and the first valid parse wins; the date-time form is the last
    // resort, and its time is dropped.
    for (const char* format : formats) {
        const QDate d = QDate::fromString(text, QLatin1String(format));
        if (d.isValid())
            return d;
    }
    const QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return dt.isValid() ? dt.date() : QDate();
}

} // namespace

ParameterValues::ParameterValues(QList<ParameterField> fields) : fields_(std::move(fields)) {
    for (const ParameterField& f : fields_) {
        // A default that does not convert throws here, so the construction itself fails.
        values_ << convert(f, f.defaultValue);
        assigned_ << false;
    }
}

QVariant ParameterValues::convert(const ParameterField& field, const QVariant& value) {
    // Null or whitespace-only text counts as empty; a date or number field then gets a typed null
    // instead of an error.
    const bool empty =
        value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
    switch (field.type) {
    case ParameterType::Text:
        // Text is kept as given, blanks included; only a null becomes a typed null string.
        return value.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(value.toString());
    case ParameterType::Date: {
        if (empty)
            return QVariant(QMetaType(QMetaType::QDate));
        QDate d;
        if (value.typeId() == QMetaType::QDate)
            d = value.toDate();
        else if (value.typeId() == QMetaType::QDateTime)
            d = value.toDateTime().date();
        else
            d = parseDate(value.toString().trimmed());
        if (!d.isValid())
            throw ReportError(
                QStringLiteral("The value \"%1\" for the parameter %2 is not a date (mm/dd/yyyy).")
                    .arg(value.toString(), field.name));
        return d;
    }
    case ParameterType::Number: {
        if (empty)
            return QVariant(QMetaType(QMetaType::Double));
        bool ok = false;
        // The value goes through its text form even when it is already a number. For example, "
        // 12.5 " gives 12.5, while "abc" fails and throws.
        const double n = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            throw ReportError(QStringLiteral("The value \"%1\" for the parameter %2 is not a number.")
                                  .arg(value.toString(), field.name));
        return n;
    }
    }
    // Reached only for a type outside the cases above; the result is a null QVariant.
    return {};
}

int ParameterValues::assignByPosition(const QVariantList& values) {
    // Example: five values for three fields assign the first three, and the call returns 2.
    const qsizetype n = std::min(values.size(), fields_.size());
    for (qsizetype i = 0; i < n; ++i) {
        values_[i] = convert(fields_[i], values[i]);
        assigned_[i] = true;
    }
    const int ignored = static_cast<int>(values.size() - n);
    if (ignored > 0)
        qCInfo(lcParameters) << ignored << "parameter value(s) beyond the template's" << fields_.size()
                             << "field(s) were ignored";
    return ignored;
}

int ParameterValues::index(const QString& name) const {
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void ParameterValues::assignByName(const QString& name, const QVariant& value) {
    const int i = index(name);
    // An unknown name throws here, whereas value and isAssigned return null and false for one.
    if (i < 0)
        throw ReportError(QStringLiteral("The report has no parameter named %1.").arg(name));
    values_[i] = convert(fields_[i], value);
    assigned_[i] = true;
}

QVariant ParameterValues::value(const QString& name) const {
    const int i = index(name);
    return i < 0 ? QVariant() : values_[i];
}

bool ParameterValues::has(const QString& name) const {
    return index(name) >= 0;
}

bool ParameterValues::isAssigned(const QString& name) const {
    const int i = index(name);
    return i >= 0 && assigned_[i];
}

} // namespace opd::reports
