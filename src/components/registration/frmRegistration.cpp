/*
 * A dialog that shows and collects a patient's details and a visit's services, doctors and
 * account, and hands them to RegistrationService to check and save. The constructor builds both
 * frames, fills the code boxes from the service's code lists, then shows the known patient or the
 * names typed in the search, and for an edit the stored visit, for a follow-up the last visit's
 * services and doctors. A snapshot of the form taken last lets Cancel ask before losing changes.
 * Service and doctor boxes are editable with matching popups; the event filter settles their typed
 * text on leaving them and on Tab, and any change of service reorders every doctor box. Save
 * gathers the entries, validates them, asks about another open visit, then registers or updates
 * and keeps the result for the caller.
 */
#include "frmRegistration.h"

#include "app/KeyFilters.h"
#include "app/Messages.h"
#include "app/NameText.h"
#include "app/ui/FormSnapshot.h"
#include "app/ui/KeyFilterEventFilter.h"
#include "app/ui/TextBoxes.h"
#include "db/DbError.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSysInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace opd::components {

namespace {

QLineEdit* lineEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// Typed letters become capitals, as the master file keeps names and addresses.
void capitals(QLineEdit* edit) {
    app::KeyFilterEventFilter::install(edit, [](char16_t key) { return QChar(key).toUpper().unicode(); });
}

// Editable so the clerk can type part of a name; NoInsert keeps typed text from ever becoming a
// new entry, and the popup offers every entry containing the text, whatever its case. Entry 0 is
// left blank by whoever fills the box.
QComboBox* codeBox(QWidget* parent, const QString& name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->completer()->setCompletionMode(QCompleter::PopupCompletion);
    box->completer()->setFilterMode(Qt::MatchContains);
    box->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    return box;
}

// The entries of a code box whose text contains the typed text, in the order of the box.
QList<int> matchingEntries(const QComboBox* box, const QString& typed) {
    // Starts at 1 to pass over the blank entry; typing "ology" among BLANK, CARDIOLOGY, NEUROLOGY
    // gives indexes 1 and 2.
    QList<int> found;
    for (int i = 1; i < box->count(); ++i)
        if (box->itemText(i).contains(typed, Qt::CaseInsensitive))
            found << i;
    return found;
}

QString chosenCode(const QComboBox* box) {
    // A typed text that names no entry chooses nothing.
    const int index = box->findText(box->currentText(), Qt::MatchFixedString);
    // Index 0 is the blank entry and -1 is no match; both give an empty code.
    return index <= 0 ? QString() : box->itemData(index).toString();
}

void choose(QComboBox* box, const QString& code) {
    // An empty code, or one no entry carries, leaves the blank entry chosen.
    const int index = code.isEmpty() ? 0 : box->findData(code);
    box->setCurrentIndex(index < 0 ? 0 : index);
}

} // namespace

frmRegistration::frmRegistration(db::Connection& connection, app::Messages& messages, Setup setup, QWidget* parent)
    : QDialog(parent), connection_(connection), messages_(messages), service_(connection), setup_(std::move(setup)) {
    setObjectName(QStringLiteral("frmRegistration"));
    setWindowTitle(isEdit() ? QStringLiteral("Edit Registration") : QStringLiteral("Out-Patient Registration"));

    auto* patientFrame = new QGroupBox(QStringLiteral("Patient"), this);
    patientFrame->setObjectName(QStringLiteral("fraPatient"));
    buildPatientFrame(patientFrame);
    auto* visitFrame = new QGroupBox(QStringLiteral("Consultation"), this);
    visitFrame->setObjectName(QStringLiteral("fraVisit"));
    buildVisitFrame(visitFrame);

    auto* buttons = new QDialogButtonBox(this);
    auto* save = buttons->addButton(QStringLiteral("&Save"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("cmdSave"));
    // Neither button is auto-default, so Enter in an entry does not press Save or Cancel.
    save->setAutoDefault(false);
    auto* cancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    // Save goes through cmdSave_Click, which accepts only after a successful save; Cancel goes
    // through the overridden reject.
    connect(save, &QPushButton::clicked, this, &frmRegistration::cmdSave_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* columns = new QHBoxLayout;
    columns->addWidget(patientFrame, 3);
    columns->addWidget(visitFrame, 2);
    auto* layout = new QVBoxLayout(this);
    lblHospNum_ = new QLabel(this);
    lblHospNum_->setObjectName(QStringLiteral("lblHospNum"));
    QFont bold = lblHospNum_->font();
    bold.setBold(true);
    lblHospNum_->setFont(bold);
    layout->addWidget(lblHospNum_);
    layout->addLayout(columns);
    layout->addWidget(buttons);

    // Must come before showPatient and showVisit, which choose entries by code or address index in
    // boxes that must already be filled.
    fillCodes();
    if (!setup_.hospNum.isEmpty()) {
        // A number that loads nothing leaves the patient entries blank, yet setup_.hospNum is
        // still what patientEntries saves.
        loadedPatient_ = service_.loadPatient(setup_.hospNum);
        if (loadedPatient_)
            showPatient(*loadedPatient_);
    } else {
        // The names typed in the master search, in the one spelling of names.
        txtLastName_->setText(app::normaliseName(setup_.lastName).simplified());
        txtFirstName_->setText(app::normaliseName(setup_.firstName).simplified());
        txtMiddleName_->setText(app::normaliseName(setup_.middleName).simplified());
        lblHospNum_->setText(QStringLiteral("New patient: the hospital number is given when the registration is saved."));
    }
    // A visit that does not load leaves the consultation entries at their defaults.
    if (isEdit()) {
        if (const auto v = service_.loadVisit(setup_.idNum))
            showVisit(*v);
    } else if (loadedPatient_) {
        // A follow-up: the services and doctors of the last visit are offered, and a visit of an
        // earlier day that was never discharged is told.
        offerLastVisit();
        if (const auto open = service_.olderOpenVisit(setup_.hospNum)) {
            const QString told = olderOpenVisitMessage(setup_.hospNum, *open);
            // The notice stays under the hospital number while the screen is open and is also
            // shown once in a message box.
            lblHospNum_->setText(lblHospNum_->text() + QLatin1Char('\n') + told);
            messages_.information(told, QStringLiteral("Registration"));
        }
    }
    // Both run after loading so the age label and the account list match what was shown.
    updateAge();
    updateAccount();
    (setup_.hospNum.isEmpty() ? txtLastName_ : static_cast<QWidget*>(cboService_[0]))->setFocus();
    // Taken after all loading, so only the clerk's own changes count as unsaved.
    opened_ = app::formSnapshot(this);
}

const QString frmRegistration::discardQuestion =
    QStringLiteral("What was typed in this registration is not saved. Close it and lose what was typed?");

void frmRegistration::reject() {
    // The question comes only when the form differs from its snapshot; No is the default, and any
    // answer but Yes keeps the screen open. Escape comes here too, as QDialog sends it to reject.
    if (app::formSnapshot(this) != opened_ &&
        messages_.question(discardQuestion, windowTitle(), app::Messages::Icon::Question,
                           app::Messages::Answer::No) != app::Messages::Answer::Yes)
        return;
    QDialog::reject();
}

void frmRegistration::buildPatientFrame(QWidget* frame) {
    txtLastName_ = lineEdit(frame, "txtLastName");
    txtFirstName_ = lineEdit(frame, "txtFirstName");
    txtMiddleName_ = lineEdit(frame, "txtMiddleName");
    for (QLineEdit* name : {txtLastName_, txtFirstName_, txtMiddleName_})
        app::makeNameBox(name, &app::NameKeyFilter);
    txtFirstName_->setToolTip(QStringLiteral("A suffix such as JR, SR or III goes with the first name."));
    optMale_ = new QRadioButton(QStringLiteral("&Male"), frame);
    optMale_->setObjectName(QStringLiteral("optMale"));
    optFemale_ = new QRadioButton(QStringLiteral("F&emale"), frame);
    optFemale_->setObjectName(QStringLiteral("optFemale"));
    auto* sexRow = new QHBoxLayout;
    sexRow->addWidget(optMale_);
    sexRow->addWidget(optFemale_);
    sexRow->addStretch();
    // Typed as the hospital writes dates; blank until the clerk enters one.
    txtBirthDate_ = new QLineEdit(frame);
    txtBirthDate_->setObjectName(QStringLiteral("txtBirthDate"));
    // Digits only, with blanks shown as underscores; a date left unfinished does not parse, so
    // birthDate() gives an invalid date.
    txtBirthDate_->setInputMask(QStringLiteral("99/99/9999;_"));
    txtBirthDate_->setMaximumWidth(110);
    txtBirthDate_->setToolTip(QStringLiteral("MM/DD/YYYY"));
    lblAge_ = new QLabel(frame);
    lblAge_->setObjectName(QStringLiteral("lblAge"));
    connect(txtBirthDate_, &QLineEdit::textChanged, this, &frmRegistration::updateAge);
    auto* birthRow = new QHBoxLayout;
    birthRow->addWidget(txtBirthDate_);
    birthRow->addWidget(new QLabel(QStringLiteral("Age:"), frame));
    birthRow->addWidget(lblAge_);
    birthRow->addStretch();
    cboCivilStatus_ = new QComboBox(frame);
    cboCivilStatus_->setObjectName(QStringLiteral("cboCivilStatus"));
    // The first entry is blank, which showPatient falls back to for a status not in the list.
    cboCivilStatus_->addItems({QString(), QStringLiteral("SINGLE"), QStringLiteral("MARRIED"),
                               QStringLiteral("WIDOWED"), QStringLiteral("SEPARATED"), QStringLiteral("CHILD")});
    txtHouseStreet_ = lineEdit(frame, "txtHouseStreet");
    txtBarangay_ = lineEdit(frame, "txtBarangay");
    cboAddress_ = codeBox(frame, QStringLiteral("cboAddress"));
    txtContactNumber_ = lineEdit(frame, "txtContactNumber");
    txtCardNumber_ = lineEdit(frame, "txtCardNumber");
    txtOccupation_ = lineEdit(frame, "txtOccupation");
    txtEmergencyContact_ = lineEdit(frame, "txtEmergencyContact");
    txtEmergencyContactNumber_ = lineEdit(frame, "txtEmergencyContactNumber");
    // Each box stops at its column's length.
    const QList<std::tuple<QLineEdit*, const char*, const char*>> columns = {
        {txtLastName_, "LastName", "Last Name"},
        {txtFirstName_, "FirstName", "First Name"},
        {txtMiddleName_, "MiddleName", "Middle Name"},
        {txtHouseStreet_, "HouseStreet", "House/Street"},
        {txtBarangay_, "Barangay", "Barangay"},
        {txtContactNumber_, "ContactNumber", "Contact No."},
        {txtCardNumber_, "CardNumber", "Card No."},
        {txtOccupation_, "Occupation", "Occupation"},
        {txtEmergencyContact_, "EmergencyContact", "In Case of Emergency"},
        {txtEmergencyContactNumber_, "EmergencyContactNumber", "Emergency Contact No."}};
    // The service gives each column's length, 0 when it does not know the column.
    for (const auto& [edit, column, field] : columns)
        app::limitLength(edit, service_.maxLength(QString::fromLatin1(column)), QString::fromLatin1(field));
    for (QLineEdit* edit : {txtHouseStreet_, txtBarangay_, txtOccupation_, txtEmergencyContact_})
        capitals(edit);
    for (QLineEdit* edit : {txtContactNumber_, txtCardNumber_, txtEmergencyContactNumber_})
        app::KeyFilterEventFilter::install(edit, [](char16_t key) {
            // Contact and card numbers take digits, plus, minus and space.
            return app::AllowOnlyKeys(app::digitsKeySet + QStringLiteral("+- "), key);
        });

    auto* form = new QFormLayout(frame);
    form->addRow(QStringLiteral("&Last Name:"), txtLastName_);
    form->addRow(QStringLiteral("&First Name:"), txtFirstName_);
    form->addRow(QStringLiteral("M&iddle Name:"), txtMiddleName_);
    form->addRow(QStringLiteral("Sex:"), sexRow);
    auto* birthLabel = new QLabel(QStringLiteral("&Birth Date:"), frame);
    birthLabel->setBuddy(txtBirthDate_);
    form->addRow(birthLabel, birthRow);
    form->addRow(QStringLiteral("Civil S&tatus:"), cboCivilStatus_);
    form->addRow(QStringLiteral("House/Street:"), txtHouseStreet_);
    form->addRow(QStringLiteral("Barangay:"), txtBarangay_);
    form->addRow(QStringLiteral("T&own/Province:"), cboAddress_);
    form->addRow(QStringLiteral("Contact No.:"), txtContactNumber_);
    form->addRow(QStringLiteral("Card No.:"), txtCardNumber_);
    form->addRow(QStringLiteral("Occupation:"), txtOccupation_);
    form->addRow(QStringLiteral("In Case of Emergency:"), txtEmergencyContact_);
    form->addRow(QStringLiteral("Emergency Contact No.:"), txtEmergencyContactNumber_);
}

void frmRegistration::buildVisitFrame(QWidget* frame) {
    auto* form = new QFormLayout(frame);
    cboRegistrationType_ = new QComboBox(frame);
    cboRegistrationType_->setObjectName(QStringLiteral("cboRegistrationType"));
    form->addRow(QStringLiteral("&Registration Type:"), cboRegistrationType_);
    for (int i = 0; i < RegistrationService::maxServices; ++i) {
        // The object names tell service boxes from doctor boxes in settleCodeBox's message.
        cboService_[i] = codeBox(frame, QStringLiteral("cboService_%1").arg(i));
        form->addRow(i == 0 ? QStringLiteral("Ser&vice:") : QStringLiteral("Service %1:").arg(i + 1),
                     cboService_[i]);
    }
    for (int i = 0; i < RegistrationService::maxDoctors; ++i) {
        cboDoctor_[i] = codeBox(frame, QStringLiteral("cboDoctor_%1").arg(i));
        form->addRow(i == 0 ? QStringLiteral("&Doctor:") : QStringLiteral("Doctor %1:").arg(i + 1), cboDoctor_[i]);
    }
    optPersonal_ = new QRadioButton(QStringLiteral("&Personal"), frame);
    optPersonal_->setObjectName(QStringLiteral("optPersonal"));
    optHMO_ = new QRadioButton(QStringLiteral("&HMO"), frame);
    optHMO_->setObjectName(QStringLiteral("optHMO"));
    optCompany_ = new QRadioButton(QStringLiteral("Compa&ny"), frame);
    optCompany_->setObjectName(QStringLiteral("optCompany"));
    optPersonal_->setChecked(true);
    // HMO cannot be picked by hand without the right, though showVisit can still check it for a
    // stored HMO visit.
    optHMO_->setEnabled(setup_.allowHMOTagging);
    auto* accountRow = new QHBoxLayout;
    accountRow->addWidget(optPersonal_);
    accountRow->addWidget(optHMO_);
    accountRow->addWidget(optCompany_);
    accountRow->addStretch();
    form->addRow(QStringLiteral("Account:"), accountRow);
    cboAccount_ = codeBox(frame, QStringLiteral("cboAccount"));
    form->addRow(QStringLiteral("HMO/Company:"), cboAccount_);
    txtApprovalNum_ = lineEdit(frame, "txtApprovalNum");
    capitals(txtApprovalNum_);
    app::limitLength(txtApprovalNum_, service_.maxLength(QStringLiteral("HMOApprovalNum")),
                     QStringLiteral("Approval No."));
    form->addRow(QStringLiteral("Approval No.:"), txtApprovalNum_);
    txtChiefComplaint_ = lineEdit(frame, "txtChiefComplaint");
    capitals(txtChiefComplaint_);
    app::limitLength(txtChiefComplaint_, service_.maxLength(QStringLiteral("ChiefComplaint")),
                     QStringLiteral("Chief Complaint"));
    form->addRow(QStringLiteral("Chief Compl&aint:"), txtChiefComplaint_);
    for (QRadioButton* option : {optPersonal_, optHMO_, optCompany_})
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                updateAccount();
        });
}

void frmRegistration::fillCodes() {
    codes_ = service_.loadCodeLists();
    // Registration types get no blank entry; the first type is chosen unless the setup says
    // otherwise.
    for (const auto& type : codes_.registrationTypes)
        cboRegistrationType_->addItem(type.name, type.code);
    // A one-based position: 2 picks the second type, while 0 or a number past the list keeps the
    // first.
    if (setup_.registrationTypePosition > 0 && setup_.registrationTypePosition <= cboRegistrationType_->count())
        cboRegistrationType_->setCurrentIndex(setup_.registrationTypePosition - 1);
    for (QComboBox* box : cboService_) {
        // Every service box gets the blank entry, then all services in the order they were loaded.
        box->addItem(QString(), QString());
        for (const auto& service : codes_.services)
            box->addItem(service.name, service.code);
    }
    // Fills the doctor boxes before any service is chosen, so they start with every doctor in
    // loaded order; only then is each service change connected to reorder them.
    orderDoctors();
    for (QComboBox* box : cboService_)
        connect(box, &QComboBox::currentIndexChanged, this, &frmRegistration::orderDoctors);
    // Each address entry carries its index into codes_.addresses and the blank one -1; its text
    // adds the zip code, as in "TOWN, PROVINCE (1234)".
    cboAddress_->addItem(QString(), -1);
    for (int i = 0; i < codes_.addresses.size(); ++i) {
        const auto& a = codes_.addresses[i];
        cboAddress_->addItem(a.extra.isEmpty() ? a.name : a.name + QStringLiteral(" (") + a.extra + QLatin1Char(')'), i);
    }
    // The dialog watches these boxes for leaving, Tab and Enter in eventFilter.
    for (QComboBox* box : cboService_)
        box->installEventFilter(this);
    for (QComboBox* box : cboDoctor_)
        box->installEventFilter(this);
    // The list of matches takes the keys while it is open.
    for (QComboBox* box : cboService_)
        codeBoxOfPopup_.insert(box->completer()->popup(), box);
    for (QComboBox* box : cboDoctor_)
        codeBoxOfPopup_.insert(box->completer()->popup(), box);
    for (auto it = codeBoxOfPopup_.cbegin(); it != codeBoxOfPopup_.cend(); ++it)
        it.key()->installEventFilter(this);
}

QString frmRegistration::doctorText(const RegistrationService::Code& doctor) {
    // Reads as "NAME - SPECIALTY  (ROOM)", each part only when it is set.
    QString text = doctor.name;
    if (!doctor.specialty.isEmpty())
        text += QStringLiteral(" - ") + doctor.specialty;
    if (!doctor.extra.isEmpty())
        text += QStringLiteral("  (") + doctor.extra + QLatin1Char(')');
    return text;
}

void frmRegistration::orderDoctors() {
    // The doctors of the services chosen come first, service by service; then everyone else.
    QStringList services;
    // Chosen services in box order, each once; a box showing typed but unsettled text counts only
    // by its current index.
    for (const QComboBox* box : cboService_)
        if (const QString code = box->currentIndex() > 0 ? box->currentData().toString() : QString();
            !code.isEmpty() && !services.contains(code))
            services << code;
    QList<const RegistrationService::Code*> ordered;
    // Each doctor lands in exactly one place: under its own service if that service is chosen,
    // otherwise in the rest; with services B then A chosen, B's doctors come first, then A's, then
    // all others in loaded order.
    for (const QString& service : services)
        for (const auto& doctor : codes_.doctors)
            if (doctor.serviceId == service)
                ordered << &doctor;
    for (const auto& doctor : codes_.doctors)
        if (!services.contains(doctor.serviceId))
            ordered << &doctor;
    for (QComboBox* box : cboDoctor_) {
        // The pick is kept by code across the rebuild, and signals stay blocked so clearing the
        // box sets nothing off.
        const QString chosen = box->currentIndex() > 0 ? box->currentData().toString() : QString();
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItem(QString(), QString());
        for (const auto* doctor : ordered)
            box->addItem(doctorText(*doctor), doctor->code);
        // Every doctor is back in the list, so the earlier pick is found again unless there was
        // none.
        choose(box, chosen);
    }
}

void frmRegistration::offerLastVisit() {
    const auto last = service_.lastVisit(setup_.hospNum);
    if (!last)
        return;
    // value(i) gives an empty code past the end of the lists, so unused boxes stay blank, as do
    // codes no longer offered.
    for (int i = 0; i < RegistrationService::maxServices; ++i)
        choose(cboService_[i], last->serviceIds.value(i));
    for (int i = 0; i < RegistrationService::maxDoctors; ++i)
        choose(cboDoctor_[i], last->doctorIds.value(i));
}

QString frmRegistration::olderOpenVisitMessage(const QString& hospNum, const RegistrationService::OpenVisit& open) {
    return QStringLiteral("Hospital # %1 still has an open visit of an earlier day: Admission # %2, registered "
                          "%3. It was never discharged.")
        .arg(hospNum, open.idNum, open.admDate.toString(QStringLiteral("MM/dd/yyyy h:mm AP")));
}

void frmRegistration::updateAccount() {
    // With Personal checked the kind is never used, as no account is added.
    const QString kind = optHMO_->isChecked() ? QStringLiteral("HMO") : QStringLiteral("COMPANY");
    // Taken before the list is rebuilt: a choice that is still offered for the new kind stays, and
    // otherwise the box goes blank, as when HMO changes to Company.
    const QString current = chosenCode(cboAccount_);
    cboAccount_->clear();
    cboAccount_->addItem(QString(), QString());
    if (!optPersonal_->isChecked())
        for (const auto& account : codes_.accounts)
            if (account.extra == kind)
                cboAccount_->addItem(account.name, account.code);
    choose(cboAccount_, current);
    cboAccount_->setEnabled(!optPersonal_->isChecked());
    // The approval number means something only for an HMO account.
    txtApprovalNum_->setEnabled(optHMO_->isChecked());
}

QDate frmRegistration::birthDate() const {
    // Unfinished or impossible dates such as 02/30/2000 give an invalid QDate.
    return QDate::fromString(txtBirthDate_->text(), QStringLiteral("MM/dd/yyyy"));
}

void frmRegistration::updateAge() {
    // The age is reckoned against this computer's date, not the server's.
    lblAge_->setText(RegistrationService::ageText(birthDate(), QDate::currentDate()));
}

void frmRegistration::showPatient(const PatientRecord& p) {
    lblHospNum_->setText(QStringLiteral("Hospital #: ") + p.hospNum);
    txtLastName_->setText(p.lastName);
    txtFirstName_->setText(p.firstName);
    txtMiddleName_->setText(p.middleName);
    optMale_->setChecked(p.sex == QLatin1String("M"));
    optFemale_->setChecked(p.sex == QLatin1String("F"));
    txtBirthDate_->setText(p.birthDate.isValid() ? p.birthDate.toString(QStringLiteral("MM/dd/yyyy")) : QString());
    // A status not in the list shows the blank entry.
    cboCivilStatus_->setCurrentIndex(qMax(0, cboCivilStatus_->findText(p.civilStatus)));
    txtHouseStreet_->setText(p.houseStreet);
    txtBarangay_->setText(p.barangay);
    // The address is found by town and province; when several match, the last one wins, and with
    // no match the box stays as it was.
    for (int i = 0; i < codes_.addresses.size(); ++i)
        if (codes_.addresses[i].town == p.town && codes_.addresses[i].province == p.province)
            cboAddress_->setCurrentIndex(cboAddress_->findData(i));
    txtContactNumber_->setText(p.contactNumber);
    txtCardNumber_->setText(p.cardNumber);
    txtOccupation_->setText(p.occupation);
    txtEmergencyContact_->setText(p.emergencyContact);
    txtEmergencyContactNumber_->setText(p.emergencyContactNumber);
}

void frmRegistration::showVisit(const VisitRecord& v) {
    lblHospNum_->setText(QStringLiteral("Hospital #: %1    OUTPATIENT #: %2").arg(v.hospNum, v.idNum));
    // The registration type is found by its number as text, which visitEntries turns back into a
    // number with toInt.
    choose(cboRegistrationType_, QString::number(v.registrationType));
    for (int i = 0; i < RegistrationService::maxServices; ++i)
        choose(cboService_[i], v.serviceIds.value(i));
    for (int i = 0; i < RegistrationService::maxDoctors; ++i)
        choose(cboDoctor_[i], v.doctorIds.value(i));
    // Checking the option already refreshes the account list through its toggled handler; the call
    // after it covers the case where Personal stays checked.
    optPersonal_->setChecked(v.account == VisitRecord::Account::Personal);
    optHMO_->setChecked(v.account == VisitRecord::Account::HMO);
    optCompany_->setChecked(v.account == VisitRecord::Account::Company);
    updateAccount();
    // The account can be chosen only after the list holds the accounts of the visit's kind.
    choose(cboAccount_, v.accountNum);
    txtApprovalNum_->setText(v.hmoApprovalNum);
    txtChiefComplaint_->setText(v.chiefComplaint);
}

PatientRecord frmRegistration::patientEntries() const {
    // Starting from the loaded record keeps the stored values of fields this screen has no entry
    // for.
    PatientRecord p = loadedPatient_.value_or(PatientRecord());
    p.hospNum = setup_.hospNum;
    p.lastName = txtLastName_->text();
    p.firstName = txtFirstName_->text();
    p.middleName = txtMiddleName_->text();
    // With neither option checked the sex stays empty for validate to report.
    p.sex = optMale_->isChecked() ? QStringLiteral("M") : optFemale_->isChecked() ? QStringLiteral("F") : QString();
    p.birthDate = birthDate();
    p.civilStatus = cboCivilStatus_->currentText();
    p.houseStreet = txtHouseStreet_->text();
    p.barangay = txtBarangay_->text();
    const int address = cboAddress_->currentData().toInt();
    // The blank entry carries -1, so with no address chosen the loaded record's town, province and
    // zip code are kept.
    if (address >= 0 && address < codes_.addresses.size()) {
        p.town = codes_.addresses[address].town;
        p.province = codes_.addresses[address].province;
        p.zipCode = codes_.addresses[address].extra;
    }
    p.contactNumber = txtContactNumber_->text();
    p.cardNumber = txtCardNumber_->text();
    p.occupation = txtOccupation_->text();
    p.emergencyContact = txtEmergencyContact_->text();
    p.emergencyContactNumber = txtEmergencyContactNumber_->text();
    return p;
}

VisitRecord frmRegistration::visitEntries() const {
    VisitRecord v;
    v.idNum = setup_.idNum;
    v.hospNum = setup_.hospNum;
    v.registrationType = cboRegistrationType_->currentData().toInt();
    // Codes are taken in box order with blanks and repeats dropped: services A, blank, A, B save
    // as A, B.
    for (const QComboBox* box : cboService_)
        if (const QString code = chosenCode(box); !code.isEmpty() && !v.serviceIds.contains(code))
            v.serviceIds << code;
    for (const QComboBox* box : cboDoctor_)
        if (const QString code = chosenCode(box); !code.isEmpty() && !v.doctorIds.contains(code))
            v.doctorIds << code;
    v.account = optHMO_->isChecked()       ? VisitRecord::Account::HMO
                : optCompany_->isChecked() ? VisitRecord::Account::Company
                                           : VisitRecord::Account::Personal;
    // A personal visit saves no account number here.
    v.accountNum = v.account == VisitRecord::Account::Personal ? QString() : chosenCode(cboAccount_);
    v.hmoApprovalNum = v.account == VisitRecord::Account::HMO ? txtApprovalNum_->text() : QString();
    v.chiefComplaint = txtChiefComplaint_->text();
    v.userId = setup_.userId;
    // The name of the computer the registration was saved from.
    v.hostName = QSysInfo::machineHostName();
    return v;
}

void frmRegistration::cmdSave_Click() {
    const PatientRecord p = patientEntries();
    const VisitRecord v = visitEntries();
    try {
        // The required entries are read again at each save, inside the try so a database error
        // there is caught too.
        const QStringList problems =
            service_.validate(p, v, QDate::currentDate(), service_.requiredEntries());
        if (!problems.isEmpty()) {
            // All problems show at once, one per line, and the screen stays open.
            messages_.information(problems.join(QLatin1Char('\n')), QStringLiteral("Registration"));
            return;
        }
        // Only a new visit is checked for another open visit today; saying No leaves the screen
        // open.
        if (!isEdit() && !confirmAnotherVisit())
            return;
        if (isEdit()) {
            service_.updateVisit(p, v);
            // An edit's result carries just the two numbers; admDate stays unset and newPatient
            // false.
            RegistrationService::Result r;
            r.hospNum = p.hospNum;
            r.idNum = v.idNum;
            result_ = r;
        } else {
            result_ = service_.registerVisit(p, v);
            messages_.information(registeredMessage(result_->hospNum, result_->idNum),
                                  QStringLiteral("Registration"));
        }
    } catch (const db::DbError& e) {
        // On either error result_ is not touched and the screen stays open, so the clerk can try
        // again.
        messages_.applicationError(e.message(), QStringLiteral("frmRegistration"), QStringLiteral("cmdSave_Click"), 2);
        return;
    } catch (const std::invalid_argument& e) {
        messages_.information(QString::fromUtf8(e.what()), QStringLiteral("Registration"));
        return;
    }
    // Reached only after a save succeeded, so a caller sees result() set exactly when the dialog
    // is accepted.
    accept();
}

QString frmRegistration::registeredMessage(const QString& hospNum, const QString& idNum) {
    return QStringLiteral("Registered: Hospital # %1, Admission # %2").arg(hospNum, idNum);
}

bool frmRegistration::confirmAnotherVisit() {
    // A patient not yet in the master file has no visit to repeat.
    if (setup_.hospNum.isEmpty())
        return true; // a new patient has no visit yet
    const auto open = service_.openVisitToday(setup_.hospNum);
    if (!open)
        return true;
    // No is the default, so pressing Enter does not add a second visit.
    return messages_.question(
               QStringLiteral("Hospital # %1 already has an open visit today: Admission # %2, registered "
                              "at %3.\nRegister another visit?")
                   .arg(setup_.hospNum, open->idNum, open->admDate.toString(QStringLiteral("h:mm AP"))),
               QStringLiteral("Registration"), app::Messages::Icon::Question,
               app::Messages::Answer::No) == app::Messages::Answer::Yes;
}

// A code box's text on leaving it: an entry's whole name stays; a part of names takes the highlighted
// match, or the first the list offers; a text that matches nothing is said at once.
bool frmRegistration::settleCodeBox(QComboBox* box) {
    const QString typed = box->currentText().trimmed();
    // Clearing the text clears the choice.
    if (typed.isEmpty()) {
        box->setCurrentIndex(0);
        return true;
    }
    // A whole name typed in any case picks that entry; index 0, the blank entry, never counts.
    if (const int exact = box->findText(typed, Qt::MatchFixedString); exact > 0) {
        box->setCurrentIndex(exact);
        return true;
    }
    QString highlighted;
    if (QCompleter* completer = box->completer(); completer && completer->popup()->isVisible()) {
        // The row the clerk moved to; without one, the first match the list shows.
        const QModelIndex current = completer->popup()->currentIndex();
        if (current.isValid())
            highlighted = current.data().toString();
        // The popup's rows are texts, so the highlighted row is found again in the box by its
        // text.
        completer->popup()->hide();
    }
    const int highlightedIndex =
        highlighted.isEmpty() ? -1 : box->findText(highlighted, Qt::MatchFixedString);
    const QList<int> matches = matchingEntries(box, typed);
    // A highlighted row wins; otherwise the first entry containing the text, so "ology" among
    // CARDIOLOGY and NEUROLOGY picks CARDIOLOGY. Changing a service box this way reorders the
    // doctors.
    if (highlightedIndex > 0 || !matches.isEmpty()) {
        box->setCurrentIndex(highlightedIndex > 0 ? highlightedIndex : matches.first());
        return true;
    }
    const bool service = box->objectName().startsWith(QLatin1String("cboService"));
    // A text that matches nothing is cleared and the clerk is told at once, and focus goes back to
    // the box.
    box->setCurrentIndex(0);
    box->setEditText(QString());
    messages_.information(QStringLiteral("\"%1\" matches no %2.")
                              .arg(typed, service ? QStringLiteral("service") : QStringLiteral("doctor")),
                          QStringLiteral("Registration"));
    box->setFocus();
    return false;
}

bool frmRegistration::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        auto* box = qobject_cast<QComboBox*>(watched);
        // Focus leaving for the box's own popup or for another window leaves the text alone;
        // settling_ keeps the message box and the refocus inside settleCodeBox from starting a
        // second settle.
        if (box && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && !settling_) {
            settling_ = true;
            settleCodeBox(box);
            settling_ = false;
        }
    }
    // Tab and Shift+Tab leave a code box, or its list of matches, with the text settled first.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        QComboBox* box = qobject_cast<QComboBox*>(watched);
        if (!box)
            box = codeBoxOfPopup_.value(watched);
        // Tab is always taken here, so focus moves only when the text settled and stays in the box
        // otherwise.
        if (box && (key == Qt::Key_Tab || key == Qt::Key_Backtab)) {
            settling_ = true;
            const bool settled = settleCodeBox(box);
            settling_ = false;
            if (settled) {
                if (key == Qt::Key_Tab)
                    focusNextChild();
                else
                    focusPreviousChild();
            }
            return true;
        }
    }
    // Enter in a code box moves on, as in every entry screen.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Only the box itself, not its popup, so Enter in an open popup still picks the row; the
        // focus move that follows then settles the text through the focus-out branch.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && qobject_cast<QComboBox*>(watched)) {
            focusNextChild();
            return true;
        }
    }
    // Every other event takes the dialog's usual handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace opd::components
