#pragma once

#include "LabResultInquiry.h"

#include <QWidget>

class QTableWidget;

namespace opd::components {

// Who and what the viewer shows results for.
struct LabViewerHeader {
    QString patientName, hospNum, idNum, room, age, sex, csNumber, requestNum;
};

// "Laboratory Results": the header of the patient, then the results by section: each examination with
// its values, units, reference ranges and a flag for a value out of range (H high, L low).
class frmLabResultViewer : public QWidget {
    Q_OBJECT
  public:
    frmLabResultViewer(const LabViewerHeader& header, const QList<LabValueLine>& lines,
                       QWidget* parent = nullptr);
    bool hasResults() const { return hasResults_; }

  Q_SIGNALS:
    void printRequested();

  private:
    void fill(const QList<LabValueLine>& lines);

    QTableWidget* grdResults_ = nullptr;
    bool hasResults_ = false;
};

} // namespace opd::components
