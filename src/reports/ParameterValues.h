#pragma once

#include "ReportTemplate.h"

#include <QList>
#include <QVariant>

namespace opd::reports {

// The current values of a template's parameter fields. Callers give values by position, in the
// template's order of fields, or by name; each value is converted to its field's type (a date from
// "MM/dd/yyyy" text, a number from decimal text).
class ParameterValues {
  public:
    ParameterValues() = default;
    explicit ParameterValues(QList<ParameterField> fields);

    const QList<ParameterField>& fields() const { return fields_; }

    // Value i goes to field i while i is within the list; fields beyond the list keep what they hold,
    // values beyond the fields are ignored. Returns how many values were ignored.
    int assignByPosition(const QVariantList& values);
    // Throws ReportError for a name the template does not declare.
    void assignByName(const QString& name, const QVariant& value);

    // The typed value: a QDate, a double, a QString, or null.
    QVariant value(const QString& name) const;
    bool has(const QString& name) const;
    // Whether the field was given a value (rather than holding the template's default).
    bool isAssigned(const QString& name) const;

    // The value of a text as the field's type; throws ReportError when it is not one.
    static QVariant convert(const ParameterField& field, const QVariant& value);

  private:
    int index(const QString& name) const;

    QList<ParameterField> fields_;
    QVariantList values_;
    QList<bool> assigned_;
};

} // namespace opd::reports
