#pragma once

#include "clinical/ClinicalVisit.h"
#include "clinical/WardReports.h"

#include <QWidget>
#include <functional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QVBoxLayout;

namespace opd::app {
struct AppContext;
}

namespace opd::mainwindow {
class clsUserSetting;
}

namespace opd::clinical {

class RequestStatusTab;

// "Clinical Procedures": the nurse's window for one out-patient visit. It keeps the visit it was
// opened for (numbers, attending doctor, rate class) and never takes another's. Its header loads on the
// first tick after it is shown, so that the window paints first.
class frmFinal : public QWidget {
    Q_OBJECT
  public:
    // What the window opens for its visit; each is set by the subsystem that owns the screen. A
    // command whose screen is not there stays disabled and says so.
    struct Openers {
        std::function<void(const OrderVisit&)> pharmacy;       // frmPHEntry, modal
        std::function<void(const OrderVisit&)> centralSupply;  // frmCSREntry, modal
        std::function<void(const OrderVisit&)> assessment;     // "CASH ASSESSMENT ENTRY"
        std::function<void(const OrderVisit&)> charges;        // "POST CHARGES" with the attending doctor
        std::function<void(const OrderVisit&)> dischargeOrder; // frmHBPS for the visit, modal
        std::function<void(const OrderVisit&)> pathology;      // cytology and surgical pathology orders
        std::function<void(const ReportRequest&)> report;      // the report viewer
    };

    frmFinal(app::AppContext& context, const mainwindow::clsUserSetting& rights, QWidget* parent = nullptr);

    // The visit to open; the header loads on the next tick.
    void open(const QString& idNum, const QString& hospNum);
    QString IDNum() const;
    QString HospNum() const;

    void setOpeners(Openers openers);
    // The ordering section takes the place of tab 0's placeholder; it is given the visit each time
    // the header loads (visitLoaded).
    void setOrderSection(QWidget* section);
    const OrderVisit& orderVisit() const { return visit_.order; }
    const ClinicalVisit& visit() const { return visit_; }

  public Q_SLOTS:
    // Reloads the header, the rate class and the request lists (F5).
    void Get_PatientInfo();
    // Refills the three request lists.
    void LoadRequestStatus();

  Q_SIGNALS:
    void visitLoaded(const opd::clinical::OrderVisit& visit);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void createHeader(QVBoxLayout* layout);
    QWidget* createOrderingTab();
    QWidget* createResultsTab();
    void applyRights();
    void updateCommands();
    void showHeader();

    void cmdNextPatient_Click(int index);
    void pharmacy(bool fromButton);
    void centralSupply(bool fromButton);
    void postCharges();
    void sendClearance();
    void changeDiet();
    void cancelRequest(qint64 key);
    void wardReport(int report);
    void statementOfAccount();
    void dischargeNoticeKey();
    void exitAsked();
    // What the window's parts hold unsaved, and whether the user lets it go (asked: after "Exit").
    QStringList unsavedWork() const;
    bool mayClose(bool asked);
    bool run(const QString& procedure, const std::function<void()>& action);

    app::AppContext& context_;
    const mainwindow::clsUserSetting& rights_;
    Openers openers_;
    ClinicalVisit visit_;
    QTimer* Timer1_ = nullptr;
    bool exitConfirmed_ = false; // "Exit" was answered: the close asks nothing more

    QLineEdit* txtPatient_ = nullptr;
    QLineEdit* txtId_ = nullptr;
    QLineEdit* txtPno_ = nullptr;
    QLineEdit* txtSex_ = nullptr;
    QLineEdit* txtStatus_ = nullptr;
    QLineEdit* txtDob_ = nullptr;
    QLineEdit* txtAge_ = nullptr;
    QLineEdit* txtRoom_ = nullptr;
    QLineEdit* txtDateAdmitted_ = nullptr;
    QLineEdit* txtDateDischarged_ = nullptr;
    QLineEdit* txtDoctor1_ = nullptr;
    QLineEdit* txtCompanyName_ = nullptr;
    QLineEdit* txtAdiet_ = nullptr;
    QTabWidget* tabSSTab1_ = nullptr;
    QTabWidget* tabSSTab2_ = nullptr;
    QGroupBox* Frame2_ = nullptr;
    QWidget* orderSection_ = nullptr;
    RequestStatusTab* requestStatus_ = nullptr;
    QPushButton* cmdNextPatient_[10] = {};
    QPushButton* cmdExit_ = nullptr;
};

} // namespace opd::clinical
