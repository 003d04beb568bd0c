/*
 * A modal dialog that enters or edits the discharge of one out-patient visit. The constructor
 * builds the widgets section by section. Form_Load fills them from the record DischargeService
 * loads, and cmdSave_Click copies them back into that same record_ and saves it, accepting only on
 * success. Lookups for the five doctor rows and five service rows go through clsCodeSearch,
 * falling back to codes the record already carries. Callers set EditAdmDateDcrDate and,
 * optionally, ValidateRequirements before calling Form_Load.
 */
#include "frmDischargeEntry.h"

#include "app/ActionGuard.h"
#include "app/AppContext.h"
#include "app/KeyFilters.h"
#include "app/Messages.h"
#include "app/RevalidateUser.h"
#include "app/ui/KeyFilterEventFilter.h"
#include "components/codesearch/clsCodeSearch.h"
#include "db/Connection.h"

#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace opd::registry {

namespace {

const QString formName = QStringLiteral("frmDischargeEntry");
const QString dateFormat = QStringLiteral("MM/dd/yyyy");

// Names a widget and returns the same pointer, so creation and naming fit in one expression.
template <typename T> T* named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// For example, indexed("txtDoctor", 3) gives "txtDoctor_3".
QString indexed(const char* name, int index) {
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

QPlainTextEdit* textBox(QWidget* parent, const char* name) {
    auto* box = named(new QPlainTextEdit(parent), QString::fromLatin1(name));
    // Tab moves the focus instead of typing a tab into the text.
    box->setTabChangesFocus(true);
    return box;
}

} // namespace

frmDischargeEntry::frmDischargeEntry(app::AppContext& context, db::Connection& connection,
                                     components::clsCodeSearch& codeSearch, QWidget* parent)
    : QDialog(parent), context_(context), connection_(connection), codeSearch_(codeSearch),
      service_(connection, context.settings, context.messages) {
    setObjectName(formName);
    setWindowTitle(QStringLiteral("Discharge Entry (Out-Patient Department)"));
    auto* left = new QVBoxLayout;
    left->addWidget(buildHeader());
    left->addWidget(buildDates());
    left->addWidget(buildCategory());
    auto* right = new QVBoxLayout;
    right->addWidget(buildCodes());
    right->addWidget(buildTexts(), 1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 2);
    columns->addLayout(right, 3);

    cmdSave_ = named(new QPushButton(QStringLiteral("&Save"), this), QStringLiteral("cmdSave"));
    cmdExit_ = named(new QPushButton(QStringLiteral("&Exit"), this), QStringLiteral("cmdExit"));
    // Neither button is auto-default, so Enter, which the event filter uses for code lookups,
    // presses neither Save nor Exit.
    cmdSave_->setAutoDefault(false);
    cmdExit_->setAutoDefault(false);
    // Errors thrown while saving are reported by runAction under cmdSave_Click.
    connect(cmdSave_, &QPushButton::clicked, this, [this] {
        app::runAction(context_.messages, formName, QStringLiteral("cmdSave_Click"),
                       [this] { cmdSave_Click(); });
    });
    // Exit rejects the dialog: nothing is saved and the caller does not refresh the list.
    connect(cmdExit_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave_);
    buttons->addWidget(cmdExit_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);
    resize(1280, 700);
}

QWidget* frmDischargeEntry::buildHeader() {
    auto* frame = new QGroupBox(QStringLiteral("Patient"), this);
    auto* grid = new QGridLayout(frame);
    QFont bold = font();
    bold.setBold(true);
    const char* captions[] = {"Last Name", "First Name", "Middle Name"};
    for (int i = 0; i < 3; ++i) {
        // Index 0, 1 and 2 hold the last, first and middle name, in the order Form_Load fills
        // them.
        lblPatientName_[size_t(i)] = named(new QLabel(frame), indexed("lblPatientName", i));
        lblPatientName_[size_t(i)]->setFont(bold);
        grid->addWidget(new QLabel(QString::fromLatin1(captions[i]), frame), 0, i);
        grid->addWidget(lblPatientName_[size_t(i)], 1, i);
    }
    optSex_[0] = named(new QRadioButton(QStringLiteral("Male"), frame), QStringLiteral("optSex_0"));
    optSex_[1] = named(new QRadioButton(QStringLiteral("Female"), frame), QStringLiteral("optSex_1"));
    for (QRadioButton* b : optSex_) {
        // Display only. Form_Load checks one button for "M" or "F", and leaves both unchecked for
        // any other value.
        b->setEnabled(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    lblBirthDate_[0] = named(new QLabel(frame), QStringLiteral("lblBirthDate_0"));
    lblBirthDate_[1] = named(new QLabel(frame), QStringLiteral("lblBirthDate_1"));
    lblHospitalNo_ = named(new QLabel(frame), QStringLiteral("lblHospitalNo"));
    lblAdmissionNo_ = named(new QLabel(frame), QStringLiteral("lblAdmissionNo"));
    auto* sex = new QHBoxLayout;
    sex->addWidget(optSex_[0]);
    sex->addWidget(optSex_[1]);
    grid->addLayout(sex, 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Birth Date / Age"), frame), 2, 1);
    auto* born = new QHBoxLayout;
    born->addWidget(lblBirthDate_[0]);
    born->addWidget(lblBirthDate_[1]);
    grid->addLayout(born, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("Hospital #"), frame), 3, 0);
    grid->addWidget(lblHospitalNo_, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Admission #"), frame), 4, 0);
    grid->addWidget(lblAdmissionNo_, 4, 1);
    return frame;
}

QWidget* frmDischargeEntry::buildDates() {
    auto* frame = new QGroupBox(QStringLiteral("Admission Information"), this);
    dtpAdmDate_ = named(new QDateEdit(frame), QStringLiteral("dtpAdmDate"));
    dtpAdmDate_->setDisplayFormat(dateFormat);
    // The admission date is always locked. The admission time and the discharge date and time
    // follow EditAdmDateDcrDate in Form_Load.
    dtpAdmDate_->setEnabled(false);
    dtpAdmTime_ = named(new QTimeEdit(frame), QStringLiteral("dtpAdmTime"));
    dtpAdmTime_->setDisplayFormat(QStringLiteral("hh:mm AP"));
    mskDcrDate_ = named(new QLineEdit(frame), QStringLiteral("mskDcrDate"));
    // Every digit is optional and a blank shows as a space. An empty field still holds its
    // slashes, which checkDischargeDate strips before testing for emptiness.
    mskDcrDate_->setInputMask(QStringLiteral("99/99/9999; "));
    // Lets eventFilter check the date when the field loses focus.
    mskDcrDate_->installEventFilter(this);
    connect(mskDcrDate_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The trimmed text is longer than 9 characters only once the last digit of the year is
        // typed, so partial entries are not checked while typing.
        if (text.trimmed().size() > 9)
            checkDischargeDate();
    });
    dtpDcrTime_ = named(new QTimeEdit(frame), QStringLiteral("dtpDcrTime"));
    dtpDcrTime_->setDisplayFormat(QStringLiteral("hh:mm AP"));
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("Admission Date"), frame), 0, 0);
    grid->addWidget(dtpAdmDate_, 0, 1);
    grid->addWidget(dtpAdmTime_, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Discharge Date"), frame), 1, 0);
    grid->addWidget(mskDcrDate_, 1, 1);
    grid->addWidget(dtpDcrTime_, 1, 2);
    return frame;
}

QWidget* frmDischargeEntry::buildCategory() {
    auto* panel = new QWidget(this);
    auto* fraPatientType =
        named(new QGroupBox(QStringLiteral("Patient Category"), panel), QStringLiteral("fraPatientType"));
    auto* types = new QVBoxLayout(fraPatientType);
    const char* categories[] = {"Consultation", "D.O.A / Natural Death", "For Admission", "DAMA/HAMA",
                                "For ER"};
    for (int i = 0; i < 5; ++i) {
        optPatient_[size_t(i)] = named(new QRadioButton(QString::fromLatin1(categories[i]), fraPatientType),
                                       indexed("optPatient", i));
        types->addWidget(optPatient_[size_t(i)]);
    }
    auto* fraER =
        named(new QGroupBox(QStringLiteral("Classification"), panel), QStringLiteral("fraERClassification"));
    auto* classes = new QGridLayout(fraER);
    const char* classifications[] = {
        "Adm. and Dcr.", "Stayed > 24 hrs.", "Expired", "HEMO",       "CIPD", "CAPD",    "APD",
        "Reffered",      "Sent Home",        "ESRD",    "Med. Cert.", "OWC",  "Referral"};
    for (int i = 0; i < 13; ++i) {
        OptERClass_[size_t(i)] =
            named(new QRadioButton(QString::fromLatin1(classifications[i]), fraER), indexed("OptERClass", i));
        // Seven rows per column: indexes 0 to 6 fill column 0 and 7 to 12 fill column 1. For
        // example, 9 ("ESRD") sits at row 2, column 1.
        classes->addWidget(OptERClass_[size_t(i)], i % 7, i / 7);
        // toggled also fires on unchecking; only the newly checked button calls
        // classificationChosen.
        connect(OptERClass_[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                classificationChosen(i);
        });
    }
    fraReason_ =
        named(new QGroupBox(QStringLiteral("Reason of Refferal"), panel), QStringLiteral("fraReason"));
    txtReasonofRefferal_ = named(new QLineEdit(fraReason_), QStringLiteral("txtReasonofRefferal"));
    (new QVBoxLayout(fraReason_))->addWidget(txtReasonofRefferal_);
    fraRefferedFrom_ =
        named(new QGroupBox(QStringLiteral("Reffered From"), panel), QStringLiteral("fraRefferedFrom"));
    txtRefferedFrom_ = named(new QLineEdit(fraRefferedFrom_), QStringLiteral("txtRefferedFrom"));
    (new QVBoxLayout(fraRefferedFrom_))->addWidget(txtRefferedFrom_);
    // Starts both referral boxes disabled and empty before any classification is loaded.
    classificationChosen(-1);

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(fraPatientType, 0, 0);
    grid->addWidget(fraER, 0, 1);
    grid->addWidget(fraReason_, 1, 0, 1, 2);
    grid->addWidget(fraRefferedFrom_, 2, 0, 1, 2);
    return panel;
}

QWidget* frmDischargeEntry::buildCodes() {
    auto* frame = new QGroupBox(QStringLiteral("Doctors and Services"), this);
    auto* grid = new QGridLayout(frame);
    // Index i holds a row's code box and index i + 5 its found name, for doctors and services
    // alike. Only indexes 0 to 4 have search buttons.
    for (int i = 0; i < 5; ++i) {
        txtDoctor_[size_t(i)] = named(new QLineEdit(frame), indexed("txtDoctor", i));
        txtDoctor_[size_t(i + 5)] = named(new QLineEdit(frame), indexed("txtDoctor", i + 5));
        cmdSearch_[size_t(i)] = named(new QPushButton(QStringLiteral("..."), frame), indexed("cmdSearch", i));
        txtService_[size_t(i)] = named(new QLineEdit(frame), indexed("txtService", i));
        txtService_[size_t(i + 5)] = named(new QLineEdit(frame), indexed("txtService", i + 5));
        cmdService_[size_t(i)] =
            named(new QPushButton(QStringLiteral("..."), frame), indexed("cmdService", i));
        for (QLineEdit* code : {txtDoctor_[size_t(i)], txtService_[size_t(i)]}) {
            code->setMaximumWidth(80);
            // Code boxes get the quote-key filter and this dialog's filter, which handles Enter.
            app::KeyFilterEventFilter::install(code, app::SafeQuoteKey);
            code->installEventFilter(this);
        }
        for (QLineEdit* name : {txtDoctor_[size_t(i + 5)], txtService_[size_t(i + 5)]}) {
            // Name boxes are filled only by Form_Load and by lookups, never typed into.
            name->setReadOnly(true);
            name->setFocusPolicy(Qt::NoFocus);
        }
        for (QPushButton* b : {cmdSearch_[size_t(i)], cmdService_[size_t(i)]}) {
            b->setMaximumWidth(30);
            b->setAutoDefault(false);
            // The search buttons take no focus, so Tab goes from field to field without stopping
            // on them.
            b->setFocusPolicy(Qt::NoFocus);
        }
        // A code changed by hand no longer names what was found for it.
        connect(txtDoctor_[size_t(i)], &QLineEdit::textEdited, txtDoctor_[size_t(i + 5)], &QLineEdit::clear);
        connect(txtService_[size_t(i)], &QLineEdit::textEdited, txtService_[size_t(i + 5)],
                &QLineEdit::clear);
        connect(cmdSearch_[size_t(i)], &QPushButton::clicked, this, [this, i] { lookUp(i, true); });
        connect(cmdService_[size_t(i)], &QPushButton::clicked, this, [this, i] { lookUp(i, false); });
        grid->addWidget(new QLabel(QStringLiteral("Doctor ID %1").arg(i + 1), frame), i, 0);
        grid->addWidget(txtDoctor_[size_t(i)], i, 1);
        grid->addWidget(cmdSearch_[size_t(i)], i, 2);
        grid->addWidget(txtDoctor_[size_t(i + 5)], i, 3);
        grid->addWidget(new QLabel(QStringLiteral("Service ID %1").arg(i + 1), frame), i, 4);
        grid->addWidget(txtService_[size_t(i)], i, 5);
        grid->addWidget(cmdService_[size_t(i)], i, 6);
        grid->addWidget(txtService_[size_t(i + 5)], i, 7);
    }
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(7, 1);
    return frame;
}

QWidget* frmDischargeEntry::buildTexts() {
    auto* panel = new QWidget(this);
    txtChiefComplaints_ = textBox(panel, "txtChiefComplaints");
    txtInitialDiagnosis_ = textBox(panel, "txtInitialDiagnosis");
    txtFindings_ = textBox(panel, "txtFindings");
    txtMedications_ = textBox(panel, "txtMedications");
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char*, QPlainTextEdit*> boxes[] = {{"Chief Complaints", txtChiefComplaints_},
                                                             {"Initial Diagnosis", txtInitialDiagnosis_},
                                                             {"Final Diagnosis/Findings", txtFindings_},
                                                             {"Medications", txtMedications_}};
    for (int i = 0; i < 4; ++i) {
        // Two by two: each label is on an even row with its box below it, in column i % 2. For
        // example, i = 2 puts the findings label at row 2, column 0 and its box at row 3.
        grid->addWidget(new QLabel(QString::fromLatin1(boxes[i].first), panel), (i / 2) * 2, i % 2);
        grid->addWidget(boxes[i].second, (i / 2) * 2 + 1, i % 2);
    }
    return panel;
}

bool frmDischargeEntry::Form_Load(const QString& hospNum, const QString& idNum) {
    // load takes the admission number first and the hospital number second, the reverse of this
    // method's parameters.
    const auto loaded = service_.load(idNum, hospNum);
    if (!loaded) {
        context_.messages.exclamation(
            QStringLiteral("This visit can no longer be found. Refresh the list of patients and try again."));
        return false;
    }
    record_ = *loaded;
    lblHospitalNo_->setText(record_.hospNum);
    lblAdmissionNo_->setText(record_.idNum);
    lblPatientName_[0]->setText(record_.lastName);
    lblPatientName_[1]->setText(record_.firstName);
    lblPatientName_[2]->setText(record_.middleName);
    optSex_[0]->setChecked(record_.sex == QLatin1String("M"));
    optSex_[1]->setChecked(record_.sex == QLatin1String("F"));
    lblBirthDate_[0]->setText(record_.birthDate.toString(dateFormat));
    lblBirthDate_[1]->setText(record_.age);
    dtpAdmDate_->setDate(record_.admitted.date());
    dtpAdmTime_->setTime(record_.admitted.time());
    // A visit not yet discharged is offered the server's current time as its discharge.
    const QDateTime discharge = record_.discharged.isValid() ? record_.discharged : connection_.serverNow();
    mskDcrDate_->setText(discharge.date().toString(dateFormat));
    dtpDcrTime_->setTime(discharge.time());
    for (int i = 0; i < 5; ++i) {
        txtDoctor_[size_t(i)]->setText(record_.doctorIds[size_t(i)]);
        txtDoctor_[size_t(i + 5)]->setText(record_.doctorNames[size_t(i)]);
        txtService_[size_t(i)]->setText(record_.serviceIds[size_t(i)]);
        txtService_[size_t(i + 5)]->setText(record_.serviceNames[size_t(i)]);
    }
    txtChiefComplaints_->setPlainText(record_.chiefComplaints);
    txtInitialDiagnosis_->setPlainText(record_.initialDiagnosis);
    txtFindings_->setPlainText(record_.findings);
    txtMedications_->setPlainText(record_.medications);
    // Checking a classification fires classificationChosen, which enables the referral boxes only
    // for the referred one. A classification of -1 checks none of the thirteen.
    optPatient_[size_t(record_.category)]->setChecked(true);
    if (record_.classification >= 0)
        OptERClass_[size_t(record_.classification)]->setChecked(true);
    // The referral texts are set after the classification, because classificationChosen clears
    // them for any classification other than referred.
    txtReasonofRefferal_->setText(record_.reasonOfReferral);
    txtRefferedFrom_->setText(record_.referredFrom);
    // EditAdmDateDcrDate is read here, so it must be set before Form_Load.
    for (QWidget* w : std::initializer_list<QWidget*>{dtpAdmTime_, mskDcrDate_, dtpDcrTime_})
        w->setEnabled(EditAdmDateDcrDate);
    return true;
}

void frmDischargeEntry::classificationChosen(int index) {
    // Any other index, -1 included, disables both referral boxes and clears them.
    const bool referred = index == DischargeRecord::referredClassification;
    fraReason_->setEnabled(referred);
    fraRefferedFrom_->setEnabled(referred);
    if (!referred) {
        txtReasonofRefferal_->clear();
        txtRefferedFrom_->clear();
    }
}

bool frmDischargeEntry::lookUp(int row, bool doctor) {
    // row is 0 to 4; the code's name box is at row + 5.
    QLineEdit* code = doctor ? txtDoctor_[size_t(row)] : txtService_[size_t(row)];
    QLineEdit* name = doctor ? txtDoctor_[size_t(row + 5)] : txtService_[size_t(row + 5)];
    bool found = false;
    // runAction reports any error thrown by the search. found then stays false, and the fallback
    // below is tried.
    app::runAction(context_.messages, formName,
                   doctor ? QStringLiteral("txtDoctor_KeyPress") : QStringLiteral("txtService_KeyPress"),
                   [&] {
                       // SearchMode is set before each search. The kind passed is 1 for doctors
                       // and 9 for services.
                       codeSearch_.SearchMode = true;
                       found = codeSearch_.SearchListing(code->text().trimmed(), doctor ? 1 : 9);
                   });
    if (!found) {
        // The search lists the doctors and services in use; one the visit already carries stays with its
        // name as read, though the doctor has left or the service is closed since.
        const QString typed = code->text().trimmed();
        // The comparison is trimmed and case-insensitive, and the code box takes the stored
        // spelling. For example, "d01" typed where the record has "D01 " becomes "D01".
        if (doctor ? record_.isRecordedDoctor(typed) : record_.isRecordedService(typed)) {
            const auto& ids = doctor ? record_.recordedDoctorIds : record_.recordedServiceIds;
            // The name is taken from the same position as the matching recorded id.
            const auto& names = doctor ? record_.doctorNames : record_.serviceNames;
            for (size_t i = 0; i < ids.size(); ++i)
                if (ids[i].trimmed().compare(typed, Qt::CaseInsensitive) == 0) {
                    code->setText(ids[i].trimmed());
                    name->setText(names[i]);
                    break;
                }
            focusNextChild();
            return true;
        }
        // The code is unknown both to the search and to the record: a message is shown and the
        // focus returns to the code box.
        context_.messages.plain(doctor ? QStringLiteral("Doctor Code Not Exist!!")
                                       : QStringLiteral("Service Code Not Exist!!"));
        code->setFocus();
        return false;
    }
    // A found doctor shows as "Last ,First"; a found service shows its name.
    const components::CodeRecord& r = doctor ? codeSearch_.DoctorRecord() : codeSearch_.ServiceRecord();
    code->setText(r.ResultCode);
    name->setText(doctor ? r.text(QStringLiteral("LastName")).trimmed() + QStringLiteral(" ,") +
                               r.text(QStringLiteral("FirstName")).trimmed()
                         : r.text(QStringLiteral("Service")));
    focusNextChild();
    return true;
}

QDateTime frmDischargeEntry::typedDischarge() const {
    const QDate date = QDate::fromString(mskDcrDate_->text().trimmed(), dateFormat);
    // A partial or invalid date gives a null QDateTime, which cmdSave_Click stores as no
    // discharge.
    return date.isValid() ? QDateTime(date, dtpDcrTime_->time()) : QDateTime();
}

bool frmDischargeEntry::checkDischargeDate() {
    const QString typed = mskDcrDate_->text();
    // Stripped on a copy, so the field's own text is untouched.
    if (QString(typed).remove(QLatin1Char('/')).trimmed().isEmpty())
        return true; // no discharge date: the record is saved without discharging
    const QDateTime admitted(dtpAdmDate_->date(), dtpAdmTime_->time());
    // The typed discharge is judged against the admission shown on the form and the server's
    // current time.
    if (DischargeService::isValidDischarge(typedDischarge(), admitted, connection_.serverNow()))
        return true;
    context_.messages.information(DischargeService::invalidDischargeDate, QStringLiteral("Message"));
    // Clearing leaves an empty date, which the next check accepts as "no discharge".
    mskDcrDate_->clear();
    mskDcrDate_->setFocus();
    return false;
}

void frmDischargeEntry::cmdSave_Click() {
    // The claim-form requirements are checked first, then the user must revalidate. Either failing
    // leaves the dialog open with nothing saved.
    if (ValidateRequirements && !ValidateRequirements())
        return;
    if (!context_.currentUser || !app::RevalidateUser(true, *context_.currentUser))
        return;
    // The form is copied into the record that Form_Load loaded, so fields not on the form keep
    // their values as read.
    record_.admitted = QDateTime(dtpAdmDate_->date(), dtpAdmTime_->time());
    record_.discharged = typedDischarge();
    // With no category checked, the loaded category stays. The classification is reset first, so
    // no checked classification saves as -1.
    for (int i = 0; i < 5; ++i)
        if (optPatient_[size_t(i)]->isChecked())
            record_.category = i;
    record_.classification = -1;
    for (int i = 0; i < 13; ++i)
        if (OptERClass_[size_t(i)]->isChecked())
            record_.classification = i;
    record_.reasonOfReferral = txtReasonofRefferal_->text();
    record_.referredFrom = txtRefferedFrom_->text();
    // Only the codes are copied back; the name arrays are left as they were loaded.
    for (int i = 0; i < 5; ++i) {
        record_.doctorIds[size_t(i)] = txtDoctor_[size_t(i)]->text().trimmed();
        record_.serviceIds[size_t(i)] = txtService_[size_t(i)]->text().trimmed();
    }
    record_.chiefComplaints = txtChiefComplaints_->toPlainText();
    record_.initialDiagnosis = txtInitialDiagnosis_->toPlainText();
    record_.findings = txtFindings_->toPlainText();
    record_.medications = txtMedications_->toPlainText();
    // Accepted only on a successful save; on failure the dialog stays open with the entries.
    if (service_.save(record_, context_.currentUser->EmployeeCode))
        accept();
}

bool frmDischargeEntry::eventFilter(QObject* watched, QEvent* event) {
    // A focus loss to a popup is ignored. Returning false lets the focus change go ahead after the
    // check.
    if (watched == mskDcrDate_ && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        checkDischargeDate();
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter in one of the ten code boxes is consumed here: an empty box moves the focus on,
        // any other runs the lookup. Other events go to QDialog::eventFilter.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            for (int i = 0; i < 5; ++i) {
                if (watched == txtDoctor_[size_t(i)] || watched == txtService_[size_t(i)]) {
                    auto* box = static_cast<QLineEdit*>(watched);
                    if (box->text().trimmed().isEmpty())
                        focusNextChild(); // an empty code is no code: move on
                    else
                        lookUp(i, watched == txtDoctor_[size_t(i)]);
                    return true;
                }
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace opd::registry
