#pragma once

#include "registry/RegistrationHistory.h"

#include <QWidget>
#include <array>

class QAction;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace opd::app {
class Messages;
}

namespace opd::db {
class Connection;
}

namespace opd::reports {
class ReportSession;
}

namespace opd::registry {

// "Patient Registration History": the patient of the visit picked in the out-patient list, the
// patient's out-patient consultations and in-patient confinements with discharge instructions or
// medicines, each list printable. Not modal; printing closes it before the report viewer opens.
class frmPreviousConsultations : public QWidget {
    Q_OBJECT
  public:
    frmPreviousConsultations(db::Connection& connection, app::Messages& messages,
                             reports::ReportSession& reports, QWidget* parent = nullptr);

    // Set before Form_Load: the picked visit and its patient, and the hospital for the discharge sheet.
    QString IdNumber;
    QString HospNumber;
    QString HospitalName;
    QString HospitalAddress;

    // Reads the identity and both lists; "Refresh" (F5) does the same again.
    void Form_Load();

  private:
    using List = RegistrationHistory::List;

    void createControls();
    QTableWidget* createGrid(const QString& name);
    void layOut();
    void connectActions();

    // The three loads.
    void loadIdentity();
    void loadList(List list);
    void showLines(QTableWidget* grid, const RegistrationHistory::Lines& lines);

    void print(List list);
    QTableWidget* grid(List list) const {
        return list == List::Consultations ? grdPreviousConsultations_ : grdConfinementDI_;
    }

    RegistrationHistory history_;
    app::Messages& messages_;
    reports::ReportSession& reports_;

    QLineEdit* txtHospNum_ = nullptr;
    QLineEdit* txtFirstName_ = nullptr;
    QLineEdit* txtMiddleName_ = nullptr;
    QLineEdit* txtLastName_ = nullptr;
    QLineEdit* txtBirthDate_ = nullptr;
    QLineEdit* txtAge_ = nullptr;
    std::array<QRadioButton*, 2> optSex_{};
    QTabWidget* tabHistory_ = nullptr;
    QTableWidget* grdPreviousConsultations_ = nullptr;
    QTableWidget* grdConfinementDI_ = nullptr;
    QPushButton* cmdPrint_ = nullptr;
    QPushButton* cmdExit_ = nullptr;
    QPushButton* cmdPrintDI_ = nullptr;
    QPushButton* cmdExitDI_ = nullptr;
    QAction* mnuRefresh_ = nullptr;
};

} // namespace opd::registry
