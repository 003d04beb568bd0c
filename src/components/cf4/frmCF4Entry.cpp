/*
 * Dialog for typing one visit's claim-form record. The constructor loads the record once and fills
 * five text boxes and the outcome box from it. Save copies the fields back, writes them with the
 * station and employee the caller set, and accepts. If the write throws, accept() is never reached
 * and the dialog stays open.
 */
#include "frmCF4Entry.h"

#include "app/ActionGuard.h"
#include "app/Messages.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace opd::components {

namespace {

// Tab moves to the next field instead of typing a tab character, so the form can be walked with
// the keyboard.
QPlainTextEdit* textBox(QWidget* parent, const char* name, const QString& text) {
    auto* box = new QPlainTextEdit(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setTabChangesFocus(true);
    return box;
}

} // namespace

frmCF4Entry::frmCF4Entry(db::Connection& connection, app::Messages& messages, const QString& idNum,
                         QWidget* parent)
    : QDialog(parent), connection_(connection), messages_(messages),
      record_(ClaimForms(connection).load(idNum)) {
    setObjectName(QStringLiteral("frmCF4Entry"));
    setWindowTitle(QStringLiteral("CF4 Entries"));
    txtChiefComplaint_ = textBox(this, "txtChiefComplaint", record_.chiefComplaint);
    txtPresentIllness_ = textBox(this, "txtPresentIllness", record_.presentIllness);
    txtPastHistory_ = textBox(this, "txtPastHistory", record_.pastHistory);
    txtPhysicalExamination_ = textBox(this, "txtPhysicalExamination", record_.physicalExamination);
    txtCourseInWard_ = textBox(this, "txtCourseInWard", record_.courseInWard);
    cboOutcome_ = new QComboBox(this);
    cboOutcome_->setObjectName(QStringLiteral("cboOutcome"));
    // A blank first item, so a record without an outcome shows none. An outcome not in the list
    // leaves this blank item selected after setCurrentText.
    cboOutcome_->addItem(QString());
    cboOutcome_->addItems(ClaimFormRecord::outcomes);
    cboOutcome_->setCurrentText(record_.outcome);

    auto* form = new QFormLayout;
    // Shows the trimmed id the record was loaded with, not the caller's raw text.
    form->addRow(QStringLiteral("Admission # :"), new QLabel(record_.idNum, this));
    form->addRow(QStringLiteral("Chief Complaint *"), txtChiefComplaint_);
    form->addRow(QStringLiteral("History of Present Illness *"), txtPresentIllness_);
    form->addRow(QStringLiteral("Pertinent Past Medical History"), txtPastHistory_);
    form->addRow(QStringLiteral("Physical Examination *"), txtPhysicalExamination_);
    form->addRow(QStringLiteral("Course in the Ward"), txtCourseInWard_);
    form->addRow(QStringLiteral("Outcome *"), cboOutcome_);
    auto* buttons = new QDialogButtonBox(this);
    auto* save = buttons->addButton(QStringLiteral("&Save"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("cmdSave"));
    buttons->addButton(QStringLiteral("&Close"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("cmdClose"));
    // Save does not close the dialog through the button box; accept() is called only at the end of
    // cmdSave_Click, after the write succeeded.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        app::runAction(messages_, QStringLiteral("frmCF4Entry"), QStringLiteral("cmdSave_Click"),
                       [this] { cmdSave_Click(); });
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    // The starred fields are exactly the ones ClaimFormRecord::missing checks.
    layout->addWidget(new QLabel(QStringLiteral("* needed before the visit can be discharged"), this));
    layout->addWidget(buttons);
    resize(760, 620);
}

void frmCF4Entry::cmdSave_Click() {
    record_.chiefComplaint = txtChiefComplaint_->toPlainText();
    record_.presentIllness = txtPresentIllness_->toPlainText();
    record_.pastHistory = txtPastHistory_->toPlainText();
    record_.physicalExamination = txtPhysicalExamination_->toPlainText();
    record_.courseInWard = txtCourseInWard_->toPlainText();
    // The blank item saves as an empty outcome, which missing() then reports.
    record_.outcome = cboOutcome_->currentText();
    // StationID and EmployeeCode must be set before Save is pressed; Cf4Entry::showEntry copies
    // them in.
    ClaimForms(connection_).save(record_, StationID, EmployeeCode);
    messages_.information(QStringLiteral("CF4 entries were saved."), QStringLiteral("CF4 Entries"));
    accept();
}

} // namespace opd::components
