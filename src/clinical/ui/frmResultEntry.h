#pragma once

#include "clinical/ResultEntry.h"

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QTimeEdit;

namespace opd::app {
class Messages;
}
namespace opd::components {
class clsCodeSearch;
class CurrentUser;
class ICDCodeSearch;
} // namespace opd::components

namespace opd::clinical {

// "OPD Result Entry": the clinical outcome of one visit. Set HospNum and AdmissionNumber, then
// Form_Load. Save is offered only to a user with the right to record results and only once the
// visit has loaded; the save is all or nothing.
class frmResultEntry : public QWidget {
    Q_OBJECT
  public:
    struct Services {
        db::Connection& connection;
        app::Messages& messages;
        components::CurrentUser& user;
        components::clsCodeSearch& codeSearch;
        components::ICDCodeSearch& icd;
    };
    struct Rights {
        bool viewResults = false;     // may save results
        bool revalidateUser = false;  // asks who is at the desk before saving
        bool allowCF4Entries = false; // the claim-form button
    };

    frmResultEntry(const Services& services, const Rights& rights, QWidget* parent = nullptr);
    ~frmResultEntry() override;

    QString HospNum;
    QString AdmissionNumber;
    // The claim-form entry of the visit (set by the installer).
    std::function<void(const QString& idNum)> openClaimForm;
    // The master patient search opened on the three names typed (set by the installer; without it
    // "&Search" stays disabled): the hospital number of the patient picked, or nothing.
    std::function<std::optional<QString>(const QString& lastName, const QString& firstName,
                                         const QString& middleName)>
        openMasterSearch;
    // The patient picked in the master search: the window opens that patient's latest visit.
    void openPicked(const QString& hospNum);
    static const QString noVisit; // %1: the hospital number
    // Shows the out-patient list again once the window has closed (set by the installer).
    std::function<void()> onClosed;

    // Reads the visit, the patient, the examination and the laboratory results.
    void Form_Load();
    bool loaded() const { return loaded_; }

    void cmdSave_Click();
    void cmdCancel_Click();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct LinePickers {
        QDateEdit* startDate;
        QTimeEdit* startTime;
        QDateEdit* endDate;
        QTimeEdit* endTime;
    };
    struct TextBox {
        QPlainTextEdit* edit;
        QTimeEdit* start;
        QTimeEdit* end;
        QDate startDate, endDate; // kept with the text, not edited
    };

    void buildLayout();
    QWidget* patientFrame();
    QWidget* linesFrame();
    QWidget* diagnosisFrame();
    QWidget* resultTabs();
    QWidget* buttonRow();

    bool loadVisit();
    bool loadPatient();
    void showResult(const VisitResult& r);
    void serviceLeft(int line, bool searchRequested);
    void doctorLeft(int line, bool searchRequested);
    void diagnosisEntered(int index);
    void updateLinePickers();
    void resetLine(int line);
    void textChanged(int index);
    VisitResult collect() const;
    QString sex() const;
    bool diagnosesValid();

    Services s_;
    Rights rights_;
    bool loaded_ = false;
    bool saved_ = false;
    bool validating_ = false; // a service or doctor is being looked up
    QDateTime serverDate_;
    std::array<QString, 3> causes_;
    std::array<QString, VisitResult::lines> acceptedServices_, acceptedDoctors_;
    std::array<QString, VisitResult::diagnoses> acceptedCodes_;

    QLineEdit *txtLastName_, *txtFirstName_, *txtMiddleName_, *txtBirthDate_, *txtAge_, *txtAddress_;
    QLineEdit *txtHospNum_, *txtOPDNum_, *txtAdmissionDate_;
    QRadioButton *optMale_, *optFemale_;
    QPushButton *cmdLastName_, *cmdOK_, *cmdSave_, *cmdCancel_, *cmdCF4_;
    std::array<QLineEdit*, 10> txtService_{}, txtDoctor_{};
    std::array<QLineEdit*, 8> txtIcdCode_{};
    std::array<QPushButton*, VisitResult::lines> cmdService_{}, cmdDoctor_{};
    std::array<LinePickers, VisitResult::lines> lines_{};
    std::array<TextBox, 4> texts_{}; // initial diagnosis, findings, medication, remarks
    std::array<QPlainTextEdit*, VisitResult::profileFields> profile_{};
    QTabWidget* tabResult_;
    QTableWidget* grdLabTabular_;
};

} // namespace opd::clinical
