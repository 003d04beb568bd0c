#pragma once

#include "clinical/ClinicalInformation.h"

#include <QDialog>

class QLineEdit;
class QTableWidget;

namespace opd::app {
class Messages;
}

namespace opd::clinical {

// "Clinical Information": a patient's identity and previous consultations, read-only, shown modally
// from the master patient search's "&Previous Records".
class frmClinicalInfo : public QDialog {
    Q_OBJECT
  public:
    frmClinicalInfo(db::Connection& connection, app::Messages& messages, QWidget* parent = nullptr);

    // The patient to look up; shown in txtHospNum. Set before the window is shown: it reads when it
    // first shows.
    void setHospNum(const QString& hospNum);
    QString HospNum() const { return hospNum_; }

    void Form_Load();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void createControls();
    void layOut();

    ClinicalInformation information_;
    app::Messages& messages_;
    QString hospNum_;
    bool loaded_ = false;

    QLineEdit* txtLastName_ = nullptr;
    QLineEdit* txtFirstName_ = nullptr;
    QLineEdit* txtMiddleName_ = nullptr;
    QLineEdit* txtHospNum_ = nullptr;
    QLineEdit* txtBirthDate_ = nullptr;
    QLineEdit* txtAge_ = nullptr;
    QTableWidget* grdConsultation_ = nullptr;
};

} // namespace opd::clinical
