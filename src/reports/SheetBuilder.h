#pragma once

#include "FilledReport.h"
#include "SheetDocument.h"
#include "TextResolver.h"

namespace opd::reports {

// Puts a filled report on one worksheet: the hospital's name and address and the title, then each
// block of the body in order; tables keep their headings, groups, subtotals and totals, and their
// cells keep the columns' types.
class SheetBuilder {
  public:
    explicit SheetBuilder(const FilledReport& report);
    SheetDocument build();

  private:
    void body(const FilledReport& filled, const TextResolver& resolver, const QList<Section>& sections);
    void table(const FilledReport& filled, const TextResolver& resolver, const Section& s);
    void chart(const FilledReport& filled, const TextResolver& resolver, const Section& s);
    void textRow(const QString& text, SheetCell::Style style);
    void widen(int column, double characters);

    const FilledReport& report_;
    TextResolver resolver_;
    SheetDocument sheet_;
};

} // namespace opd::reports
