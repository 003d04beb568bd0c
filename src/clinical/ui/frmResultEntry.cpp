/*
 * Shows and saves the clinical result of one out-patient visit: its service lines with doctors and
 * times, the ICD-10 diagnoses, four timed texts, the profile fields and the laboratory results.
 * The installer sets HospNum and AdmissionNumber and then calls Form_Load, or openPicked does both
 * from the master search; Form_Load resets every picker to the server's time, then fills the boxes
 * from ResultEntry and enables Save. Edits are checked by serviceLeft, doctorLeft and
 * diagnosisEntered, which keep the accepted* arrays as the last codes looked up, so leaving an
 * unchanged box does nothing. cmdSave_Click rechecks the diagnoses, gathers the boxes with
 * collect, saves through ResultEntry and closes.
 */
#include "frmResultEntry.h"

#include "app/Messages.h"
#include "app/RevalidateUser.h"
#include "clinical/clsLaboratoryTabular.h"
#include "components/CurrentUser.h"
#include "components/codesearch/clsCodeSearch.h"
#include "components/icd/ICDCodeSearch.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTimeEdit>

namespace opd::clinical {

namespace {

// Serves as the object name and as the form name given with every database error report.
const QString formName = QStringLiteral("frmResultEntry");
// Time given to the pickers of every line that has no service.
const QTime lineDefaultTime(23, 59, 59);

// Puts the cursor at the start so a long value shows its beginning rather than its end.
void setBox(QLineEdit* box, const QString& text) {
    box->setText(text);
    box->setCursorPosition(0);
}

} // namespace

// Save starts disabled and is enabled only by a successful Form_Load. The signals are connected
// after buildLayout because they use the widgets it creates.
frmResultEntry::frmResultEntry(const Services& services, const Rights& rights, QWidget* parent)
    : QWidget(parent), s_(services), rights_(rights) {
    setObjectName(formName);
    setWindowTitle(QStringLiteral("OPD Result Entry"));
    buildLayout();
    cmdSave_->setEnabled(false);
    cmdCF4_->setEnabled(rights_.allowCF4Entries);
    connect(cmdSave_, &QPushButton::clicked, this, &frmResultEntry::cmdSave_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmResultEntry::cmdCancel_Click);
    // Passes the trimmed OPD number and does nothing while no claim-form handler is installed.
    connect(cmdCF4_, &QPushButton::clicked, this, [this] {
        if (openClaimForm)
            openClaimForm(txtOPDNum_->text().trimmed());
    });
    for (QPushButton* search : {cmdOK_, cmdLastName_})
        connect(search, &QPushButton::clicked, this, [this] {
            if (!openMasterSearch)
                return;
            // Both search buttons send the three name boxes; when nothing is picked the window
            // keeps what it shows.
            if (const auto picked = openMasterSearch(txtLastName_->text(), txtFirstName_->text(),
                                                     txtMiddleName_->text()))
                openPicked(*picked);
        });
    // Service and doctor boxes come in pairs: the code at 2k and the name at 2k+1, and only the
    // code box is connected. The line buttons put the focus in the code box first and ask for a
    // search, which opens the full listing.
    for (int k = 0; k < VisitResult::lines; ++k) {
        connect(txtService_[2 * k], &QLineEdit::editingFinished, this, [this, k] { serviceLeft(k, false); });
        connect(txtDoctor_[2 * k], &QLineEdit::editingFinished, this, [this, k] { doctorLeft(k, false); });
        connect(cmdService_[k], &QPushButton::clicked, this, [this, k] {
            txtService_[2 * k]->setFocus();
            serviceLeft(k, true);
        });
        connect(cmdDoctor_[k], &QPushButton::clicked, this, [this, k] {
            txtDoctor_[2 * k]->setFocus();
            doctorLeft(k, true);
        });
    }
    for (int k = 0; k < int(texts_.size()); ++k)
        connect(texts_[k].edit, &QPlainTextEdit::textChanged, this, [this, k] { textChanged(k); });
    // findChildren needs the widgets built, and covering every line edit lets eventFilter handle
    // Enter in each of them.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->installEventFilter(this);
}

frmResultEntry::~frmResultEntry() = default;

const QString frmResultEntry::noVisit =
    QStringLiteral("Hosp. # (%1) has no consultation to enter results for.");

// A blank number is ignored. The query takes the newest visit whose status is not 'R', and on
// equal AdmDate the higher IDNum wins. With no such visit, HospNum and the form are left as they
// were.
void frmResultEntry::openPicked(const QString& hospNum) {
    const QString number = hospNum.trimmed();
    if (number.isEmpty())
        return;
    const db::ResultSet latest = s_.connection.query(
        QStringLiteral("SELECT IDNum FROM patient_data.tbOutPatient WHERE HospNum = ? AND OPDStatus <> 'R' "
                       "ORDER BY AdmDate DESC, IDNum DESC LIMIT 1"),
        {number});
    if (latest.isEmpty()) {
        s_.messages.information(noVisit.arg(number));
        return;
    }
    HospNum = number;
    AdmissionNumber = latest.first().text(QStringLiteral("IDNum")).trimmed();
    Form_Load();
}

// Can run again for another patient. Lines and text times are reset to the server's time before
// anything is read; a blank HospNum stops there, leaving the form empty and Save disabled.
void frmResultEntry::Form_Load() {
    // Search works only when the installer has provided openMasterSearch.
    cmdOK_->setEnabled(bool(openMasterSearch));
    if (!openMasterSearch)
        cmdOK_->setToolTip(QStringLiteral("The master patient search is not available here."));
    // The server's clock, not the workstation's, is the default for every date and time on the
    // form.
    serverDate_ = s_.connection.serverNow();
    for (int k = 0; k < VisitResult::lines; ++k)
        resetLine(k);
    for (TextBox& t : texts_) {
        t.startDate = t.endDate = serverDate_.date();
        t.start->setTime(serverDate_.time());
        t.end->setTime(serverDate_.time());
    }
    // Disables the time editors of the texts that are still empty.
    for (int k = 0; k < int(texts_.size()); ++k)
        textChanged(k);
    if (HospNum.trimmed().isEmpty())
        return;
    try {
        // A database without the ICD-10 list gets it now, once, rather than at the first diagnosis.
        if (!db::build_file::icdCodesLoaded(s_.connection)) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            // The guard restores the cursor even if ensureLoaded throws.
            const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
            s_.icd.ensureLoaded();
        }
        // loadPatient fails silently; in that case the visit is already shown but loaded_ and Save
        // are left untouched.
        if (!loadVisit() || !loadPatient())
            return;
        loaded_ = true;
        // Only a user who may record results saves them, and only over a loaded visit.
        cmdSave_->setEnabled(rights_.viewResults);
        if (!rights_.viewResults)
            cmdSave_->setToolTip(QStringLiteral("Your user rights do not include saving results."));
        clsLaboratoryTabular tabular;
        tabular.AdmissionNumber = AdmissionNumber;
        tabular.Load_Results(s_.connection, *grdLabTabular_);
        txtService_[0]->setFocus();
    } catch (const db::DbError& e) {
        s_.messages.applicationError(e.message(), formName, QStringLiteral("LoadOtherInfo"), 1);
    }
}

// Reads the visit as of serverDate_. No result means a notification naming HospNum and no further
// loading.
bool frmResultEntry::loadVisit() {
    ResultEntry entry(s_.connection);
    const std::optional<VisitResult> r = entry.load(AdmissionNumber, serverDate_);
    if (!r) {
        s_.messages.information(QStringLiteral("Hosp. # (%1) was never an out-patient.").arg(HospNum),
                                QStringLiteral("Notification"));
        return false;
    }
    showResult(*r);
    return true;
}

// Each accepted* entry is set to the stored code so that leaving an unchanged box does not look it
// up again. Times are copied only for used lines; the rest keep what resetLine gave them until
// updateLinePickers disables them.
void frmResultEntry::showResult(const VisitResult& r) {
    setBox(txtOPDNum_, r.idNum);
    setBox(txtAdmissionDate_, r.admissionDate.isValid()
                                  ? r.admissionDate.toString(QStringLiteral("MM/dd/yyyy ( hh:mm:ss )"))
                                  : QString());
    causes_ = r.causes;
    for (int k = 0; k < VisitResult::lines; ++k) {
        setBox(txtService_[2 * k], r.serviceCodes[k]);
        setBox(txtService_[2 * k + 1], r.serviceNames[k]);
        acceptedServices_[k] = r.serviceCodes[k];
        setBox(txtDoctor_[2 * k], r.doctorCodes[k]);
        setBox(txtDoctor_[2 * k + 1], r.doctorNames[k]);
        acceptedDoctors_[k] = r.doctorCodes[k];
        if (r.lineUsed(k)) {
            lines_[k].startDate->setDate(r.serviceStart[k].date());
            lines_[k].startTime->setTime(r.serviceStart[k].time());
            lines_[k].endDate->setDate(r.serviceEnd[k].date());
            lines_[k].endTime->setTime(r.serviceEnd[k].time());
        }
    }
    updateLinePickers();
    for (int k = 0; k < VisitResult::diagnoses; ++k) {
        const QString code = r.diagnosisCodes[k];
        // The stored code is kept normalised for comparison but shown dotted; its description
        // comes from the database and stays empty when the code is not found.
        acceptedCodes_[k] = db::build_file::normalIcdCode(code);
        setBox(txtIcdCode_[2 * k], code.isEmpty() ? QString() : db::build_file::dottedIcdCode(code));
        const auto found =
            code.isEmpty() ? std::nullopt : db::build_file::sp_ICD_LoadICDCode(s_.connection, code);
        setBox(txtIcdCode_[2 * k + 1], found ? found->description : QString());
    }
    // The order must match texts_ and the target array in collect. A missing start or end keeps
    // the server time set by Form_Load.
    const TimedText* stored[] = {&r.admDiagnosis, &r.findings, &r.medication, &r.remarks};
    for (int k = 0; k < int(texts_.size()); ++k) {
        TextBox& t = texts_[k];
        t.edit->setPlainText(stored[k]->text);
        if (stored[k]->start.isValid()) {
            t.startDate = stored[k]->start.date();
            t.start->setTime(stored[k]->start.time());
        }
        if (stored[k]->end.isValid()) {
            t.endDate = stored[k]->end.date();
            t.end->setTime(stored[k]->end.time());
        }
        textChanged(k);
    }
    for (int k = 0; k < VisitResult::profileFields; ++k)
        profile_[k]->setPlainText(r.profile[k]);
}

// Returns false without a message when the patient is not found. Sex fills neither radio button
// unless it is "M" or "F".
bool frmResultEntry::loadPatient() {
    const std::optional<ResultPatient> p = ResultEntry(s_.connection).patient(HospNum);
    if (!p)
        return false;
    setBox(txtLastName_, p->lastName);
    setBox(txtFirstName_, p->firstName);
    setBox(txtMiddleName_, p->middleName);
    setBox(txtHospNum_, p->hospNum);
    setBox(txtAddress_, p->address);
    setBox(txtBirthDate_, p->birthDate.isEmpty() ? QStringLiteral("__/__/____") : p->birthDate);
    setBox(txtAge_, p->age);
    optFemale_->setChecked(p->sex == QLatin1String("F"));
    optMale_->setChecked(p->sex == QLatin1String("M"));
    cmdLastName_->setEnabled(!p->lastName.isEmpty() && openMasterSearch);
    return true;
}

// Gives an empty string when neither button is checked; CheckServiceForPatient receives it as is.
QString frmResultEntry::sex() const {
    return optMale_->isChecked()     ? QStringLiteral("M")
           : optFemale_->isChecked() ? QStringLiteral("F")
                                     : QString();
}

void frmResultEntry::resetLine(int line) {
    lines_[line].startDate->setDate(serverDate_.date());
    lines_[line].endDate->setDate(serverDate_.date());
    lines_[line].startTime->setTime(lineDefaultTime);
    lines_[line].endTime->setTime(lineDefaultTime);
}

// A line counts as used only when both its code and name boxes hold non-blank text. The pickers of
// an unused line are disabled and reset, so collect and the stored times never see stale values.
void frmResultEntry::updateLinePickers() {
    for (int k = 0; k < VisitResult::lines; ++k) {
        const bool used = !txtService_[2 * k]->text().trimmed().isEmpty() &&
                          !txtService_[2 * k + 1]->text().trimmed().isEmpty();
        for (QWidget* w :
             {static_cast<QWidget*>(lines_[k].startDate), static_cast<QWidget*>(lines_[k].startTime),
              static_cast<QWidget*>(lines_[k].endDate), static_cast<QWidget*>(lines_[k].endTime)})
            w->setEnabled(used);
        if (!used)
            resetLine(k);
    }
}

void frmResultEntry::serviceLeft(int line, bool searchRequested) {
    // A pick list takes the focus from the box: that must not look the code up a second time.
    if (validating_)
        return;
    validating_ = true;
    // The guard clears the flag on every return path below.
    const auto done = qScopeGuard([this] { validating_ = false; });
    QLineEdit* code = txtService_[2 * line];
    QLineEdit* name = txtService_[2 * line + 1];
    const QString typed = code->text().trimmed();
    if (!searchRequested && typed == acceptedServices_[line])
        return;
    if (typed.isEmpty() && !searchRequested) {
        code->clear();
        name->clear();
        acceptedServices_[line].clear();
        updateLinePickers();
        return;
    }
    bool found = false;
    try {
        s_.codeSearch.SearchMode = true;
        // A search request sends empty text so that the listing opens unfiltered.
        found = s_.codeSearch.SearchListing(searchRequested ? QString() : typed, 9);
    } catch (const db::DbError& e) {
        s_.messages.applicationError(e.message(), formName, QStringLiteral("txtService_Validate"), 3);
    }
    const QString foundCode = found ? s_.codeSearch.ServiceRecord().ResultCode.trimmed() : QString();
    bool accepted = found;
    if (found) {
        // Refused always rejects the service; Ask accepts it only on Yes; any other verdict
        // accepts it.
        const ServiceCheck check = ResultEntry::CheckServiceForPatient(foundCode, sex(), txtAge_->text());
        if (check.verdict == ServiceCheck::Refused) {
            s_.messages.critical(check.message);
            accepted = false;
        } else if (check.verdict == ServiceCheck::Ask) {
            accepted = s_.messages.question(check.message) == app::Messages::Answer::Yes;
        }
    }
    if (!accepted) {
        code->setText(acceptedServices_[line]);
        if (acceptedServices_[line].isEmpty())
            name->clear();
        updateLinePickers();
        return;
    }
    // The comparison uses the text in the other code boxes, not acceptedServices_.
    for (int other = 0; other < VisitResult::lines; ++other) {
        if (other != line && txtService_[2 * other]->text().trimmed() == foundCode) {
            s_.messages.critical(QStringLiteral("Selected Services is already assigned to the patient"));
            code->clear();
            name->clear();
            acceptedServices_[line].clear();
            updateLinePickers();
            code->setFocus();
            return;
        }
    }
    setBox(code, foundCode);
    setBox(name, s_.codeSearch.ServiceRecord().text(QStringLiteral("Service")).trimmed());
    acceptedServices_[line] = foundCode;
    updateLinePickers();
}

// Works like serviceLeft without the patient check or the line pickers. A failed lookup or a
// duplicate restores the last accepted code but leaves the name box as it is.
void frmResultEntry::doctorLeft(int line, bool searchRequested) {
    // A pick list takes the focus from the box: that must not look the code up a second time.
    if (validating_)
        return;
    validating_ = true;
    const auto done = qScopeGuard([this] { validating_ = false; });
    QLineEdit* code = txtDoctor_[2 * line];
    QLineEdit* name = txtDoctor_[2 * line + 1];
    const QString typed = code->text().trimmed();
    if (!searchRequested && typed == acceptedDoctors_[line])
        return;
    if (typed.isEmpty() && !searchRequested) {
        code->clear();
        name->clear();
        acceptedDoctors_[line].clear();
        return;
    }
    bool found = false;
    try {
        s_.codeSearch.SearchMode = true;
        found = s_.codeSearch.SearchListing(searchRequested ? QString() : typed, 1);
    } catch (const db::DbError& e) {
        s_.messages.applicationError(e.message(), formName, QStringLiteral("txtDoctor_Validate"), 3);
    }
    if (!found) {
        code->setText(acceptedDoctors_[line]);
        return;
    }
    const auto& doctor = s_.codeSearch.DoctorRecord();
    const QString foundCode = doctor.ResultCode.trimmed();
    // As the entry always did: the first three doctors are compared.
    for (int other = 0; other < 3; ++other) {
        if (other != line && txtDoctor_[2 * other]->text().trimmed() == foundCode) {
            s_.messages.critical(QStringLiteral("Selected Doctor is already assigned to the patient"));
            code->setText(acceptedDoctors_[line]);
            code->setFocus();
            return;
        }
    }
    setBox(code, foundCode);
    // Shown as "LastName, FirstName".
    setBox(name, doctor.text(QStringLiteral("LastName")).trimmed() + QStringLiteral(", ") +
                     doctor.text(QStringLiteral("FirstName")).trimmed());
    acceptedDoctors_[line] = foundCode;
}

// Runs on Enter in a code box. From the first diagnosis the focus goes to the second code box,
// skipping the description; from the others it goes to the next widget. An invalid code leaves the
// focus in the box.
void frmResultEntry::diagnosisEntered(int index) {
    QLineEdit* code = txtIcdCode_[2 * index];
    QLineEdit* description = txtIcdCode_[2 * index + 1];
    const auto next = [&] {
        if (index == 0)
            txtIcdCode_[2]->setFocus();
        else
            focusNextChild();
    };
    if (code->text().trimmed().isEmpty()) {
        description->clear();
        acceptedCodes_[index].clear();
        next();
        return;
    }
    bool valid = false;
    try {
        valid = s_.icd.ValidateICDCode(code->text());
    } catch (const db::DbError& e) {
        s_.messages.applicationError(e.message(), formName, QStringLiteral("txtIcdCode_KeyPress"), 1);
    }
    if (!valid)
        return;
    // Copied from the search object, which holds the record that ValidateICDCode just found.
    const components::clsICDRecord icd = s_.icd.clsICD;
    // Another diagnosis counts as a duplicate only if its accepted code and the current text of
    // its box both match, so a code accepted and then retyped elsewhere does not block this one.
    for (int other = 0; other < VisitResult::diagnoses; ++other) {
        if (other != index && acceptedCodes_[other] == icd.ICDCode &&
            db::build_file::normalIcdCode(txtIcdCode_[2 * other]->text()) == icd.ICDCode) {
            s_.messages.exclamation(QStringLiteral("ICD Code %1 is already entered as Diagnosis ID %2.")
                                        .arg(icd.DottedCode())
                                        .arg(other + 1));
            return;
        }
    }
    // These are warnings only: after any one of them the code is still shown and accepted.
    if (optMale_->isChecked() && icd.Sex == QLatin1String("F"))
        s_.messages.exclamation(
            QStringLiteral("ICD Code %1 is only applied to female patients...").arg(icd.DottedCode()));
    else if (optFemale_->isChecked() && icd.Sex == QLatin1String("M"))
        s_.messages.exclamation(
            QStringLiteral("ICD code %1 is only applied to male patients...").arg(icd.DottedCode()));
    else if (index == 0 && icd.AllowAsPrimary != QLatin1String("Y"))
        s_.messages.exclamation(
            QStringLiteral("ICD Code %1 should not be used alone. It must always be used in "
                           "addition to a dagger code. Please enter the primary diagnosis "
                           "first...")
                .arg(icd.DottedCode()));
    setBox(code, icd.DottedCode());
    setBox(description, icd.Description);
    acceptedCodes_[index] = icd.ICDCode;
    next();
}

// Time editors are enabled only while the text holds something other than whitespace.
void frmResultEntry::textChanged(int index) {
    TextBox& t = texts_[index];
    const bool filled = !t.edit->toPlainText().trimmed().isEmpty();
    t.start->setEnabled(filled);
    t.end->setEnabled(filled);
}

// A code typed without Enter was never looked up: it is checked now, and one not in the list stops the save.
bool frmResultEntry::diagnosesValid() {
    // Codes equal to the accepted ones are skipped. A code that is found but not billable also
    // stops the save; a good one gets its description and is recorded as accepted, so the next
    // save skips it.
    for (int k = 0; k < VisitResult::diagnoses; ++k) {
        const QString code = db::build_file::normalIcdCode(txtIcdCode_[2 * k]->text());
        if (code.isEmpty() || code == acceptedCodes_[k])
            continue;
        const auto found = db::build_file::sp_ICD_LoadICDCode(s_.connection, code);
        if (!found || !found->billable) {
            s_.messages.exclamation(
                QStringLiteral("Diagnosis ID %1: %2 is not an ICD-10 code that can be recorded. "
                               "Press Enter in its box to choose one from the list.")
                    .arg(k + 1)
                    .arg(txtIcdCode_[2 * k]->text().trimmed()));
            txtIcdCode_[2 * k]->setFocus();
            return false;
        }
        setBox(txtIcdCode_[2 * k + 1], found->description);
        acceptedCodes_[k] = code;
    }
    return true;
}

// Service and doctor boxes are read untrimmed. Line times are filled only where lineUsed holds,
// and causes_ passes through unchanged from the loaded visit. Each text pairs its stored date with
// the edited time.
VisitResult frmResultEntry::collect() const {
    VisitResult r;
    r.hospNum = HospNum.trimmed();
    r.idNum = txtOPDNum_->text().trimmed();
    for (int k = 0; k < VisitResult::lines; ++k) {
        r.serviceCodes[k] = txtService_[2 * k]->text();
        r.serviceNames[k] = txtService_[2 * k + 1]->text();
        r.doctorCodes[k] = txtDoctor_[2 * k]->text();
        r.doctorNames[k] = txtDoctor_[2 * k + 1]->text();
        if (r.lineUsed(k)) {
            r.serviceStart[k] = QDateTime(lines_[k].startDate->date(), lines_[k].startTime->time());
            r.serviceEnd[k] = QDateTime(lines_[k].endDate->date(), lines_[k].endTime->time());
        }
    }
    for (int k = 0; k < VisitResult::diagnoses; ++k)
        r.diagnosisCodes[k] = db::build_file::normalIcdCode(txtIcdCode_[2 * k]->text());
    r.causes = causes_;
    TimedText* target[] = {&r.admDiagnosis, &r.findings, &r.medication, &r.remarks};
    for (int k = 0; k < int(texts_.size()); ++k) {
        const TextBox& t = texts_[k];
        *target[k] = {t.edit->toPlainText(), QDateTime(t.startDate, t.start->time()),
                      QDateTime(t.endDate, t.end->time())};
    }
    for (int k = 0; k < VisitResult::profileFields; ++k)
        r.profile[k] = profile_[k]->toPlainText();
    return r;
}

// Order of steps: loaded visit and right, revalidation, diagnoses, the ResultEntry check, then the
// save; any failure leaves the form open and filled.
void frmResultEntry::cmdSave_Click() {
    if (!loaded_ || !rights_.viewResults)
        return;
    if (!app::RevalidateUser(rights_.revalidateUser, s_.user))
        return;
    if (!diagnosesValid())
        return;
    const VisitResult r = collect();
    const QString broken = ResultEntry::check(r);
    if (!broken.isEmpty()) {
        s_.messages.exclamation(broken);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        ResultEntry(s_.connection).save(r);
    } catch (const db::DbError& e) {
        // The cursor is restored before the messages so that they are not shown under a wait
        // cursor; a busy database gets the connection's own message.
        QApplication::restoreOverrideCursor();
        s_.messages.critical(e.isBusy() ? db::Connection::busyMessage() : e.message());
        s_.messages.information(
            QStringLiteral("An error has occured while saving the data. Please click on SAVE to try again."),
            QStringLiteral("Notification"));
        return;
    }
    QApplication::restoreOverrideCursor();
    // Starts at 1: the findings, medication and remarks are cleared, while the initial diagnosis
    // stays.
    for (int k = 1; k < int(texts_.size()); ++k)
        texts_[k].edit->clear();
    s_.messages.information(QStringLiteral("Data Successfully saved!"));
    // Set before close so that closeEvent does not ask for confirmation.
    saved_ = true;
    close();
}

void frmResultEntry::cmdCancel_Click() {
    close();
}

void frmResultEntry::closeEvent(QCloseEvent* event) {
    // An unsaved window closes only on OK, which is the default button; any other answer keeps it
    // open.
    if (!saved_ && s_.messages.show({QStringLiteral("Are you sure to close this form?"),
                                     QStringLiteral("OPD Registration System"), app::Messages::Icon::Question,
                                     app::Messages::Buttons::OkCancel, app::Messages::Answer::Ok}) !=
                       app::Messages::Answer::Ok) {
        event->ignore();
        return;
    }
    event->accept();
    if (onClosed)
        QMetaObject::invokeMethod(qApp, onClosed, Qt::QueuedConnection); // after the window is gone
}

// Enter moves to the next field; in a diagnosis code box it looks the code up first.
bool frmResultEntry::eventFilter(QObject* watched, QEvent* event) {
    // A diagnosis box returns at once because diagnosisEntered moves the focus itself. In a
    // service or doctor code box the lookup runs before the focus moves; the editingFinished that
    // follows finds the code unchanged and does nothing. Every other key passes on to QWidget.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            for (int k = 0; k < VisitResult::diagnoses; ++k) {
                if (watched == txtIcdCode_[2 * k]) {
                    diagnosisEntered(k);
                    return true;
                }
            }
            for (int k = 0; k < VisitResult::lines; ++k) {
                if (watched == txtService_[2 * k])
                    serviceLeft(k, false);
                else if (watched == txtDoctor_[2 * k])
                    doctorLeft(k, false);
            }
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace opd::clinical
