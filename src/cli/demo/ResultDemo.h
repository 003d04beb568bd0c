#pragma once

#include "DemoBasics.h"

#include <QStringList>
#include <QVariantList>

namespace opd::cli::demo {

// The result entered for a discharged demo visit: one to three real ICD-10 codes that suit the visit's
// service (so that the disease index and the causes of consultation have real data), and the first
// service's start and end times. Kept on the visit rows as they are written.
class ResultDemo {
  public:
    explicit ResultDemo(quint64 seed);

    // The columns of the visit rows that the result fills.
    static QStringList columns();
    // Their values for a visit of the service (index in the demo's services); nulls when not discharged.
    QVariantList forVisit(int service, Stamp admitted, Stamp discharged);

  private:
    Random random_;
};

} // namespace opd::cli::demo
