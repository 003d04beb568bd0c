#pragma once

#include "clsListDrugs.h"
#include "components/PickListDialog.h"

namespace opd::components {

// The list of a location's medicines or supplies: code, name, generic name, unit, stock on hand and
// selling prices, by name or by generic name. PickedCode is empty after a cancel.
class frmListDrugs : public PickListDialog {
    Q_OBJECT
  public:
    frmListDrugs(db::Connection& connection, const DrugListRequest& request, app::Messages& messages,
                 QWidget* parent = nullptr);

    QString PickedCode() const;

    // The picker the drug lists show: this dialog, modal over the active window.
    static clsListDrugs::Picker picker(app::Messages& messages);

  protected:
    QList<QStringList> rowsFor(const QString& text, int limit) override;

  private:
    db::Connection& connection_;
    DrugListRequest request_;
    QStringList codes_;
};

} // namespace opd::components
