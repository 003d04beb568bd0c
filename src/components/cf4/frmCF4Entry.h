#pragma once

#include "ClaimForm.h"

#include <QDialog>

class QComboBox;
class QPlainTextEdit;

namespace opd::app {
class Messages;
}

namespace opd::components {

// The claim form's clinical record of one visit, typed and saved; the required parts are marked.
class frmCF4Entry : public QDialog {
    Q_OBJECT
  public:
    frmCF4Entry(db::Connection& connection, app::Messages& messages, const QString& idNum,
                QWidget* parent = nullptr);

    QString StationID;
    QString EmployeeCode;

  private:
    void cmdSave_Click();

    db::Connection& connection_;
    app::Messages& messages_;
    ClaimFormRecord record_;
    QPlainTextEdit* txtChiefComplaint_;
    QPlainTextEdit* txtPresentIllness_;
    QPlainTextEdit* txtPastHistory_;
    QPlainTextEdit* txtPhysicalExamination_;
    QPlainTextEdit* txtCourseInWard_;
    QComboBox* cboOutcome_;
};

} // namespace opd::components
