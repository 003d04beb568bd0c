#pragma once

#include "UnsavedWork.h"

#include "clinical/OrderDesk.h"
#include "clinical/OrderPicking.h"
#include "clinical/RequestSaving.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTableWidget;

namespace opd::app {
struct AppContext;
class Messages;
} // namespace opd::app
namespace opd::components {
class CurrentUser;
}

namespace opd::clinical {

// A doctor picked from the doctors' code list.
struct PickedDoctor {
    QString code;
    QString firstName;
    QString lastName;
};

// What the order section works with: the connection, the switches, the messages, the logged-in user, and
// the dialogs and windows it opens, each a function so that tests can stand in for them.
struct OrderSectionServices {
    db::Connection* connection = nullptr;
    const app::SiteSettings* settings = nullptr;
    app::Messages* messages = nullptr;
    components::CurrentUser* user = nullptr;
    QString stationCode = QStringLiteral("OPD");
    OrderPicking::ClearanceCheck cleared;
    // The requesting doctor for a typed code or name; the doctors of the visit's service come first.
    std::function<std::optional<PickedDoctor>(const QString& typed, const QString& serviceId)> searchDoctor;
    std::function<std::optional<QString>(const QString& current)> askApprovalNumber; // nothing: cancelled
    std::function<OrderRemarks(const QString& idNum, const QString& examId, const QString& deptId)>
        askRemarks;
    std::function<void(const QString& idNum)> printRequestList;
    // The request entry by code ("LB", "XR", "US") and the pick windows of the other departments, opened
    // on the section's orders: while a function is unset its control stays disabled and says so. An
    // empty caption is the department's own.
    std::function<void(OrderDesk& desk, const QString& dept, const QString& caption)> openRequestEntry;
    std::function<void(OrderDesk& desk, OtherDeptStep step, const QString& item)> openOtherDepartment;

    // The desktop's: the code search's doctor list, the remarks dialog, the report viewer.
    // The department clearance comes from the nurse's window, which keeps the clearances.
    static OrderSectionServices fromContext(app::AppContext& context, OrderPicking::ClearanceCheck cleared);
};

// "&Send Requests": the nurse ticks examinations in the laboratory, X-ray and ultrasound lists, sees them
// as order lines with their price and remarks, and saves them as requests with the requesting doctor,
// after confirming who she is. A save that fails keeps every line so that it can be saved again.
class OrderSection : public QWidget, public OrderDesk, public UnsavedWork {
    Q_OBJECT
  public:
    explicit OrderSection(OrderSectionServices services, QWidget* parent = nullptr);
    ~OrderSection() override;
    QString unsavedWork() const override;

    // The visit the window was opened for, with the rate class it keeps; empties the orders.
    void setVisit(const OrderVisit& visit);
    // Reloads the lists and empties the orders and profile list.
    void LoadExamLists();
    // The laboratory's request entry by code, for the cytology and surgical pathology examinations:
    // the lines join the orders and are saved, and their results come back, as every laboratory
    // request's do.
    void openPathologyRequest();
    static const QString pathologyCaption;

    const OrderLines& orders() const;
    // The approval number of the last save.
    QString approvalNumber() const { return approvalNumber_; }

  Q_SIGNALS:
    // Requests were committed: time to list the visit's requests again.
    void requestsSaved();

  public:
    OrderPicking& picking() override { return *picking_; }
    void ordersChanged(const QList<OrderLine>& removed = {}) override;
    void uncheckOtherDepartment(const QString& item) override;

  private:
    OrderRemarks askRemarks(const QString& examId, const QString& deptId) override;
    void buildLayout();
    void openRequestEntry(const QString& dept, const QString& caption);
    QListWidget* makeList(const QString& name);
    void fillList(QListWidget* list, const QStringList& items);
    void listClicked(QListWidget* list, QListWidgetItem* item);
    void othersClicked(QListWidgetItem* item);
    void uncheckItem(const QString& listName, const QString& text);
    void showOrders();
    void removeCurrentLine();
    void cmdSave_Click();
    void txtDoctorID_Enter();
    void cmdOK_Click();
    void hideDoctorPanel();
    bool eventFilter(QObject* watched, QEvent* event) override;

    OrderSectionServices services_;
    std::unique_ptr<charges::TimeRateRules> rules_;
    std::unique_ptr<OrderPicking> picking_;
    std::unique_ptr<RequestSaving> saving_;
    QString approvalNumber_;
    OrderRemarks lastRemarks_;

    QListWidget* lstListLaboratory_;
    QListWidget* lstListXray_;
    QListWidget* lstListUltra_;
    QListWidget* lstListOthers_;
    QList<QPushButton*> searchButtons_;
    QTableWidget* mshflexOrders_;
    QTableWidget* mshflexProfileList_;
    QPushButton* cmdDelete_;
    QPushButton* cmdSave_;
    QFrame* pctRequestingDoctor_;
    QLineEdit* txtDoctorID_;
    QLineEdit* txtDoctor_;
    QPushButton* cmdOK_;
};

} // namespace opd::clinical
