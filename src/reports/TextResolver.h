#pragma once

#include "ParameterValues.h"
#include "db/ResultSet.h"

#include <QHash>
#include <QString>
#include <QVariant>

namespace opd::reports {

// Fills the {Name} and {Name:format} placeholders of a layout text (never SQL). A name is looked up
// in the given row of a data set, then among the extra values (a group's count, the page numbers),
// the parameters, and the report's information texts. An unknown name stays as written, so that a
// misspelling shows on the page.
class TextResolver {
  public:
    TextResolver(const ParameterValues& parameters, const QHash<QString, QVariant>& information)
        : parameters_(parameters), information_(information) {}

    QString resolve(const QString& text, const db::ResultSet* set = nullptr, int row = -1,
                    const QHash<QString, QVariant>& extra = {}) const;
    // The report's title: the information text ReportTitle when the report was opened under one (a
    // menu entry's title), else the template's own title with its placeholders filled.
    QString title(const QString& templateTitle, const db::ResultSet* set = nullptr) const;
    // The value a name stands for, and whether it is known.
    QVariant lookup(const QString& name, const db::ResultSet* set, int row,
                    const QHash<QString, QVariant>& extra, bool* known) const;

  private:
    const ParameterValues& parameters_;
    const QHash<QString, QVariant>& information_;
};

} // namespace opd::reports
