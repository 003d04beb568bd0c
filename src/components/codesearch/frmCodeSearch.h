#pragma once

#include "clsCodeSearch.h"
#include "components/PickListDialog.h"

namespace opd::components {

// The code search's pick list: the rows of one code list whose names begin with the typed value, with
// their code, name and the values that tell them apart (rates for examinations). Picked is the row the
// user took; nothing after a cancel.
class frmCodeSearch : public PickListDialog {
    Q_OBJECT
  public:
    frmCodeSearch(const CodeListing& listing, const CodeSearchRequest& request, app::Messages& messages,
                  QWidget* parent = nullptr);

    std::optional<CodeRecord> Picked() const;

    // The picker the module shows: this dialog, modal over the active window.
    static clsCodeSearch::Picker picker(app::Messages& messages);

  protected:
    QList<QStringList> rowsFor(const QString& text, int limit) override;

  private:
    const CodeListing& listing_;
    CodeSearchRequest request_;
    const CodeKind& kind_;
    QList<CodeRecord> rows_;
};

} // namespace opd::components
