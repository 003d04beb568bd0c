#pragma once

#include "components/registration/clsRegistration.h"
#include "registry/OutPatientFilter.h"
#include "registry/OutPatientListModel.h"
#include "registry/OutPatientListing.h"
#include "registry/OutPatientVisit.h"
#include "registry/PatientPanelCommands.h"

#include <QHash>
#include <QWidget>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace opd::app {
struct AppContext;
}
namespace opd::app::ui {
class ColourLegend;
}

namespace opd::mainwindow {
class MenuAccess;
class clsUserSetting;
} // namespace opd::mainwindow

namespace opd::registry {

struct RegistryHub;

// "Out-Patient List": the hub of the program. Lists the visits by the search values, and opens the
// patient panel for a picked visit, whose commands open the other screens for that visit.
class frmSearchOPD : public QWidget, public components::RegistrationOwner {
    Q_OBJECT
  public:
    // menus: the main window's menus, of which the list switches "Receivable Charges" (may be null).
    frmSearchOPD(app::AppContext& context, RegistryHub& hub, const mainwindow::clsUserSetting& rights,
                 mainwindow::MenuAccess* menus, QWidget* parent = nullptr);

    // Set by the caller before Form_Load: "Edit" from the main window; ReportType "C" opens without
    // listing. While listing, ReportType tells active ("A") from discharged ("D") visits.
    QString FormType;
    QString ReportType = QStringLiteral("A");

    // The picked visit.
    QString HospNum;
    QString AdmissionNumber;
    QString AdmDate;
    const OutPatientVisit& pickedVisit() const { return picked_; }

    void Form_Load();
    // After a new registration: the list searched by the new visit's admission number, the visit
    // picked.
    void setRegisteredVisit(const QString& hospNum, const QString& admissionNumber) override;
    void Load_Patient();
    // After a discharge was saved: the search emptied, the active visits listed again, the panel hidden.
    void dischargeSaved();
    // Back from a window the panel opened (the result entry): the list is the main window's again,
    // "Edit" listing the active visits, the search values kept and the visit the user had picked
    // picked again when it is still listed.
    void showActiveVisits();
    void PopulateAddresses();
    void PopulateService();
    void Load_DefaultListViewOrder();
    void ColorListviewRow();
    // The discharge date and disposition columns belong to the discharged list.
    void showDischargeColumns(bool shown);

    // Whether the last listing returned a row.
    bool hasRecords() const { return blnRecord_; }
    // The search values as the search area holds them.
    OutPatientFilter currentFilter() const;
    OutPatientListModel& model() { return *model_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void createSearchArea();
    void createCommandColumn();
    void createList();
    void createPatientPanel();
    void layOut();
    void connectActions();
    void applyRights();

    // The search.
    void search();
    void showLimitNote(const OutPatientFilter& filter);
    void chkDischarged_Click(bool checked);
    void chkReportDate_Click(bool checked);
    void chkPeriod_Click(bool checked);
    void cmdClear_Click();
    void ListView1_ColumnClick(int column);
    void ListView1_DblClick();
    QDate today() const;

    // The patient panel.
    void pickRow(int row);
    // Picks the listed row of the visit, when listed; the focus goes to the list.
    void pickListed(const QString& admissionNumber);
    void showPhoto(const QString& hospNum);
    void hidePatientPanel();
    void cmdCommand_Click(PanelCommand command);
    void cmdDischarge_Click();
    bool runTransactionChecks();

    void reportError(const QString& description, const QString& procedure, int line);

    app::AppContext& context_;
    RegistryHub& hub_;
    const mainwindow::clsUserSetting& rights_;
    mainwindow::MenuAccess* menus_;
    std::unique_ptr<OutPatientListing> listing_;
    OutPatientListModel* model_;
    OutPatientVisit picked_;
    bool blnRecord_ = false;
    // The zip codes and service ids of the drop-downs' entries after their first ("all") entry.
    std::vector<QString> zipCodes_;
    std::vector<QString> serviceIds_;

    QFrame* Frame1_;
    QLineEdit* txtSearch_[3];
    QComboBox* cboAddress_;
    QComboBox* cboService_;
    QCheckBox* chkDischarged_;
    QCheckBox* chkView_;
    QPushButton* cmdClear_;
    QLabel* lblReg_;
    QDateEdit* dtpAdmDate_;
    QDateEdit* dtpAdmDateEnd_;
    QLineEdit* txtAdmDate_;
    QLineEdit* txtAdmDateEnd_;
    QCheckBox* chkReportDate_;
    QCheckBox* chkPeriod_;
    QLabel* lblCount_;
    QLabel* lblLimit_;
    app::ui::ColourLegend* legend_ = nullptr;

    QFrame* fraCMD_;
    QPushButton* Command2_;
    QPushButton* cmdClose_;
    QPushButton* cmdNewRegistration_;
    QCheckBox* chkPrintQueueNo_;

    QTreeView* ListView1_;
    QFrame* fraLoad_;

    QFrame* fraPatient_;
    QLabel* Picture1_;
    QLineEdit* txtPatName_;
    QLineEdit* txtHospNum_;
    QLineEdit* txtIDNum_;
    QPushButton* cmdHidePatient_;
    QPushButton* cmdDischarge_;
    QHash<int, QPushButton*> cmdCommand_;
};

} // namespace opd::registry
