#pragma once

#include "clinical/SupplyRequest.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;

namespace opd::app {
class EntryLines;
class GridEntry;
class Messages;
struct SiteSettings;
} // namespace opd::app

namespace opd::clinical {

// "Pharmacy Request Entry" (frmPHEntry) and "Central Supply Request Entry" (frmCSREntry): one window for
// both desks. The nurse keys the items of the visit's request line by line without the mouse; "&Save"
// sends every complete line to the department in one go, "&Cancel" drops them. Modal, without a close
// box: Escape asks as "&Cancel" does.
class frmSupplyRequest : public QDialog {
    Q_OBJECT
  public:
    frmSupplyRequest(db::Connection& connection, const app::SiteSettings& settings, app::Messages& messages,
                     SupplyDesk desk, SupplyPickers pickers, QWidget* parent = nullptr);
    ~frmSupplyRequest() override;

    // The visit, the nurse and the station the request is made for; starts an empty request.
    void Form_Load(const SupplyVisit& visit, const QString& patientName, const QString& employeeCode,
                   const QString& stationCode);

    app::GridEntry& grid() const { return *mshflexEntry_; }
    const SupplyRequest& request() const { return *request_; }
    const SavedSupplyRequest& saved() const { return saved_; }

    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdDelete_Click();

  public Q_SLOTS:
    void reject() override; // Escape: as "&Cancel"

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    bool accept(int line, int column, QString& text);
    bool check(int line, int column, QString& text);
    bool isLocked(int line, int column) const;

    app::Messages& messages_;
    std::unique_ptr<SupplyRequest> request_;
    SupplyVisit visit_;
    QString employeeCode_;
    QString stationCode_;
    SavedSupplyRequest saved_;
    bool closing_ = false;

    app::EntryLines* lines_ = nullptr;
    app::GridEntry* mshflexEntry_ = nullptr;
    QLabel* lblPatient_ = nullptr;
    QLabel* lblMessage_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdDelete_ = nullptr;
};

} // namespace opd::clinical
