#pragma once

#include "ICDCodeSearch.h"
#include "components/PickListDialog.h"

namespace opd::components {

// The ICD-10 pick list: billable codes (with their dot) and titles for a code prefix or for words of
// the title ("acute bronch"). Picked is the code the user took; nothing after a cancel.
class frmICDSearch : public PickListDialog {
    Q_OBJECT
  public:
    frmICDSearch(ICDCodeSearch& search, const QString& text, app::Messages& messages,
                 QWidget* parent = nullptr);

    std::optional<db::build_file::IcdCode> Picked() const;

    // The picker the module shows: this dialog, modal over the active window.
    static ICDCodeSearch::Picker picker(app::Messages& messages);

  protected:
    QList<QStringList> rowsFor(const QString& text, int limit) override;

  private:
    ICDCodeSearch& search_;
    QList<db::build_file::IcdCode> rows_;
};

} // namespace opd::components
