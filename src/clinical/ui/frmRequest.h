#pragma once

#include "clinical/RequestEntry.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace opd::app {
class EntryLines;
class GridEntry;
} // namespace opd::app

namespace opd::clinical {

// "Request Entry": the nurse keys one department's examinations by code or by the first letters of their
// name, one per line, and "&Accept" puts them on the orders of the nurse's window, where they are saved
// with the others. Enter on CODE looks the text up (a pick list when it is a name), fills the line and
// asks for the remarks; F3 or "&Delete" removes a line; "&Exit" leaves without ordering anything.
class frmRequest : public QDialog {
    Q_OBJECT
  public:
    frmRequest(db::Connection& connection, const app::SiteSettings& settings, app::Messages& messages,
               OrderDesk& desk, const QString& dept, const QString& caption, RequestEntry::Search search,
               QWidget* parent = nullptr);
    ~frmRequest() override;

    app::GridEntry& grid() const { return *mshflexEntry_; }
    const RequestEntry& entry() const { return *entry_; }

  private:
    bool acceptCell(int line, int column, QString& text);
    void cmdAccept_Click();
    void cmdDelete_Click();
    void UpdateTotalAmount();

    app::Messages& messages_;
    std::unique_ptr<RequestEntry> entry_;
    app::EntryLines* lines_ = nullptr;
    app::GridEntry* mshflexEntry_ = nullptr;
    QLineEdit* txtDept_ = nullptr;
    QLabel* lblMessage_ = nullptr;
    QLineEdit* txtGross_ = nullptr;
    QPushButton* cmdAccept_ = nullptr;
    QPushButton* cmdExit_ = nullptr;
    QPushButton* cmdDelete_ = nullptr;
};

} // namespace opd::clinical
