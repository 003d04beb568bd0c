/*
 * Builds the nurse's "Clinical Procedures" window for one out-patient visit. It has a read-only
 * header, a tab widget with the ten ordering commands, request status, results and the nursing
 * tabs, an Exit button, and F5–F11 shortcuts. open() stores the visit's numbers in the header and
 * starts a one-shot timer. The timer's timeout runs Get_PatientInfo, which loads the
 * ClinicalVisit, fills the header, refills the request lists and emits visitLoaded. Each command
 * checks the visit through ClinicalCommands and then calls the matching Openers callback;
 * setOpeners also decides which buttons are enabled. Closing asks about unsaved work held by child
 * widgets.
 */
#include "frmFinal.h"

#include "NursingTabs.h"
#include "RequestStatusTab.h"
#include "ResultsPanel.h"
#include "UnsavedWork.h"
#include "app/AccountChecks.h"
#include "app/ActionGuard.h"
#include "app/AppContext.h"
#include "app/Messages.h"
#include "clinical/ClinicalCommands.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "main/clsUserSetting.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace opd::clinical {

namespace {

const QString formName = QStringLiteral("frmFinal");
const QString messageTitle = QStringLiteral("Message");

// Only the exact text "True" grants a right: "true", " True" and an empty setting all count as not
// granted.
bool isTrue(const QString& setting) {
    return setting == QLatin1String("True"); // only the exact text enables
}

// The minimum width is three quarters of a capital M per character, plus 12 pixels. For example,
// 12 characters with a 10-pixel M gives 10*12*3/4+12 = 102. ClickFocus keeps keyboard focus from
// landing on these read-only boxes; they take focus only when clicked.
QLineEdit* headerBox(QWidget* parent, const char* name, int characters) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('M')) * characters * 3 / 4 + 12);
    return box;
}

// The commands of the ordering tab: caption, and the tip of one that is not available here.
struct CommandText {
    const char* caption;
    const char* idle;
};
// The index into this table is shared with cmdNextPatient_, the available[] flags in
// updateCommands and the cases of cmdNextPatient_Click. Reordering one of these means reordering
// all four. A null idle tip means a disabled button shows no tooltip.
const CommandText commands[10] = {
    {"Re-print Req. Form", "The request form is printed again from \"List of Requests / Orders\" on the "
                           "Request Status tab."},
    {"&Pharmacy", nullptr},
    {"&Central Supply", nullptr},
    {"Change &Diet", nullptr},
    {"Discharge Patient / Room Transfer",
     "Out-patients are discharged from the patient list's \"&Discharge\"."},
    {"Post Charges", nullptr},
    {"Send Clearance", "Sending a clearance is not allowed at this site (module settings)."},
    {"CASH Assessment Entry", nullptr},
    {"Notification for Hemo",
     "Notifications to the hemodialysis unit are not sent from the out-patient station."},
    {"Cytology && Surg. Pathology Exam.",
     "The cytology and surgical pathology form is not allowed at this site "
     "(module settings)."},
};

} // namespace

// The seven tabs must all exist before applyRights runs, because it enables tabs by position 0 to
// 6. The first three are added here, and whatever addNursingTabs adds takes positions 3 onward.
frmFinal::frmFinal(app::AppContext& context, const mainwindow::clsUserSetting& rights, QWidget* parent)
    : QWidget(parent), context_(context), rights_(rights) {
    setObjectName(formName);
    setWindowTitle(QStringLiteral("Clinical Procedures"));
    auto* layout = new QVBoxLayout(this);
    createHeader(layout);

    tabSSTab1_ = new QTabWidget(this);
    tabSSTab1_->setObjectName(QStringLiteral("tabSSTab1"));
    tabSSTab1_->addTab(createOrderingTab(), QStringLiteral("&Send Requests"));
    requestStatus_ = new RequestStatusTab(this);
    tabSSTab1_->addTab(requestStatus_, QStringLiteral("Request Status"));
    tabSSTab1_->addTab(createResultsTab(), QStringLiteral("&View  Results"));
    // The report callback reads openers_ each time it is called, so openers given later through
    // setOpeners reach the nursing tabs without rebuilding them.
    addNursingTabs(*this, *tabSSTab1_,
                   {context_, [this] { exitAsked(); },
                    [this](const ReportRequest& r) {
                        if (openers_.report)
                            openers_.report(r);
                    }});
    layout->addWidget(tabSSTab1_, 1);

    cmdExit_ = new QPushButton(QStringLiteral("&Exit"), this);
    cmdExit_->setObjectName(QStringLiteral("cmdExit"));
    cmdExit_->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cmdExit_);
    layout->addLayout(bottom);
    connect(cmdExit_, &QPushButton::clicked, this, &frmFinal::exitAsked);

    connect(requestStatus_, &RequestStatusTab::refreshRequested, this, &frmFinal::LoadRequestStatus);
    connect(requestStatus_, &RequestStatusTab::exitRequested, this, &frmFinal::exitAsked);
    connect(requestStatus_, &RequestStatusTab::cancelRequested, this, &frmFinal::cancelRequest);
    connect(requestStatus_, &RequestStatusTab::reportRequested, this, &frmFinal::wardReport);

    // A 1 ms single-shot timer runs the load from the event loop after the current event has
    // finished. Starting it again while it is pending restarts it rather than queuing a second
    // load. Each load also returns the results tab to its first page.
    Timer1_ = new QTimer(this);
    Timer1_->setSingleShot(true);
    Timer1_->setInterval(1);
    connect(Timer1_, &QTimer::timeout, this, [this] {
        Get_PatientInfo();
        tabSSTab2_->setCurrentIndex(0);
    });

    // F5 goes through the timer like open() does. F6 and F7 pass fromButton false, so they use the
    // key checks of ClinicalCommands rather than the button checks.
    const std::pair<int, std::function<void()>> keys[] = {
        {Qt::Key_F5, [this] { Timer1_->start(); }},      {Qt::Key_F6, [this] { pharmacy(false); }},
        {Qt::Key_F7, [this] { centralSupply(false); }},  {Qt::Key_F9, [this] { dischargeNoticeKey(); }},
        {Qt::Key_F11, [this] { statementOfAccount(); }},
    };
    for (const auto& [key, action] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        // WidgetWithChildrenShortcut makes the keys fire only while focus is inside this window,
        // so several of these windows can be open without their keys clashing.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    }

    applyRights();
    updateCommands();
}

void frmFinal::createHeader(QVBoxLayout* layout) {
    txtPatient_ = headerBox(this, "txtPatient", 34);
    txtId_ = headerBox(this, "txtId", 12);
    txtPno_ = headerBox(this, "txtPno", 12);
    txtSex_ = headerBox(this, "txtSex", 3);
    txtStatus_ = headerBox(this, "txtStatus", 10);
    txtDob_ = headerBox(this, "txtDob", 10);
    txtAge_ = headerBox(this, "txtAge", 4);
    txtRoom_ = headerBox(this, "txtRoom", 6);
    txtDateAdmitted_ = headerBox(this, "txtDateAdmitted", 10);
    txtDateDischarged_ = headerBox(this, "txtDateDischarged", 10);
    txtDoctor1_ = headerBox(this, "txtDoctor1", 30);
    txtCompanyName_ = headerBox(this, "txtCompanyName", 30);
    txtAdiet_ = headerBox(this, "txtAdiet", 16);
    auto* grid = new QGridLayout;
    // Each label sits in an even column with its box in the next column. A span of 3 lets the
    // name, doctor and company boxes cover columns 1–3 or 5–7.
    const auto put = [&](int row, int column, const char* caption, QLineEdit* box, int span = 1) {
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        label->setBuddy(box);
        grid->addWidget(label, row, column, Qt::AlignRight);
        grid->addWidget(box, row, column + 1, 1, span);
    };
    put(0, 0, "Patient Name", txtPatient_, 3);
    put(0, 4, "OutPatient#", txtId_);
    put(0, 6, "Hospital#", txtPno_);
    put(0, 8, "Room #", txtRoom_);
    put(1, 0, "Sex", txtSex_);
    put(1, 2, "Status", txtStatus_);
    put(1, 4, "Birthdate", txtDob_);
    put(1, 6, "Age", txtAge_);
    put(1, 8, "Diet", txtAdiet_);
    put(2, 0, "Cons. Date", txtDateAdmitted_);
    put(2, 2, "Discharge Date", txtDateDischarged_);
    put(2, 4, "Attending Dr.", txtDoctor1_, 3);
    put(3, 0, "Company Name", txtCompanyName_, 3);
    // Columns 3 and 5 take the spare width, and they hold only the spanned boxes and the Birthdate
    // box.
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);
    layout->addLayout(grid);
}

QWidget* frmFinal::createOrderingTab() {
    auto* page = new QWidget(this);
    Frame2_ = new QGroupBox(QStringLiteral("Common Diagnostic Exams"), page);
    Frame2_->setObjectName(QStringLiteral("Frame2"));
    auto* frame = new QVBoxLayout(Frame2_);
    // This placeholder stays until setOrderSection replaces it.
    orderSection_ = new QLabel(QStringLiteral("The examination lists and the orders of this visit are not "
                                              "available yet."),
                               Frame2_);
    orderSection_->setObjectName(QStringLiteral("lblOrderSectionLater"));
    frame->addWidget(orderSection_, 1, Qt::AlignCenter);

    auto* buttons = new QGridLayout;
    for (int i = 0; i < 10; ++i) {
        auto* button = new QPushButton(QString::fromLatin1(commands[i].caption), page);
        button->setObjectName(QStringLiteral("cmdNextPatient_%1").arg(i));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, i] { cmdNextPatient_Click(i); });
        cmdNextPatient_[i] = button;
        // The ten buttons form two rows of five. Index 7, for example, goes to row 7/5 = 1, column
        // 7%5 = 2.
        buttons->addWidget(button, i / 5, i % 5);
    }
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Frame2_, 1);
    layout->addLayout(buttons);
    return page;
}

QWidget* frmFinal::createResultsTab() {
    // The panel is also kept as tabSSTab2_, so the load timer can reset its page to the first one.
    auto* panel = new ResultsPanel(context_, this);
    panel->setReporter([this](const ReportRequest& r) {
        if (openers_.report)
            openers_.report(r);
    });
    // The tabs list the visit the header has just loaded.
    connect(this, &frmFinal::visitLoaded, panel, [this, panel] { panel->setVisit(visit_); });
    connect(panel, &ResultsPanel::exitRequested, this, &frmFinal::exitAsked);
    tabSSTab2_ = panel;
    return panel;
}

void frmFinal::applyRights() {
    // VitalSigns is a bool while the other rights are text, so it is turned into "True" to go
    // through the same isTrue test.
    const QString tabs[7] = {rights_.SendRequest,    rights_.NursesActivityRequest,
                             rights_.ViewResults,    rights_.VitalSigns ? QStringLiteral("True") : QString(),
                             rights_.NursesNotes,    rights_.PatientProfile,
                             rights_.ClinicalSummary};
    for (int i = 0; i < 7; ++i)
        tabSSTab1_->setTabEnabled(i, isTrue(tabs[i]));
    Frame2_->setEnabled(isTrue(rights_.SendRequest));
    // Without the ClinicalProcedures right, the whole tab widget is disabled, whatever the
    // individual tabs allow.
    tabSSTab1_->setEnabled(isTrue(rights_.ClinicalProcedures));
    // If the tab currently shown has been disabled, the first enabled tab is selected instead.
    // When no tab is enabled, the current index stays as it is.
    if (!tabSSTab1_->isTabEnabled(tabSSTab1_->currentIndex()))
        for (int i = 0; i < 7; ++i)
            if (tabSSTab1_->isTabEnabled(i)) {
                tabSSTab1_->setCurrentIndex(i);
                break;
            }
}

void frmFinal::updateCommands() {
    // Indexes 0, 4 and 8 are always disabled, and index 3 (Change Diet) is always enabled. The
    // others depend on their opener being set, and indexes 6 and 9 also need the site setting.
    const bool available[10] = {false,
                                bool(openers_.pharmacy),
                                bool(openers_.centralSupply),
                                true,
                                false,
                                bool(openers_.charges),
                                context_.settings.IsAllowSendClearance && bool(openers_.dischargeOrder),
                                bool(openers_.assessment),
                                false,
                                context_.settings.IsAllowSysAndPathExamForm && bool(openers_.pathology)};
    for (int i = 0; i < 10; ++i) {
        cmdNextPatient_[i]->setEnabled(available[i]);
        // A tip appears only on a disabled button that has idle text. For example, index 6 with
        // clearances off shows the clearance tip, while index 1 without a pharmacy opener shows
        // none.
        cmdNextPatient_[i]->setToolTip(
            available[i] || !commands[i].idle ? QString() : QString::fromLatin1(commands[i].idle));
    }
}

void frmFinal::setOpeners(Openers openers) {
    openers_ = std::move(openers);
    // Availability depends on which openers are set, so the buttons are rechecked every time the
    // openers change.
    updateCommands();
}

// A null section is ignored. A second call deletes the section given first, because that section
// is now orderSection_.
void frmFinal::setOrderSection(QWidget* section) {
    if (!section)
        return;
    Frame2_->layout()->replaceWidget(orderSection_, section);
    delete orderSection_;
    orderSection_ = section;
    // Reparenting hides a widget in Qt, so show() is needed at the end.
    section->setParent(Frame2_);
    // The section fills the frame and carries the frame's caption itself.
    Frame2_->layout()->setAlignment(section, Qt::Alignment());
    Frame2_->layout()->setContentsMargins(0, 0, 0, 0);
    Frame2_->setTitle(QString());
    Frame2_->setFlat(true);
    section->show();
}

void frmFinal::open(const QString& idNum, const QString& hospNum) {
    // The numbers go into the header boxes at once, because Get_PatientInfo reads IDNum() and
    // HospNum() from these boxes and not from visit_.
    txtId_->setText(idNum.trimmed());
    txtPno_->setText(hospNum.trimmed());
    visit_ = ClinicalVisit();
    visit_.idNum = idNum.trimmed();
    visit_.hospNum = hospNum.trimmed();
    Timer1_->start();
}

QString frmFinal::IDNum() const {
    return txtId_->text().trimmed();
}

QString frmFinal::HospNum() const {
    return txtPno_->text().trimmed();
}

// This wraps app::runAction with this form's name, so that a failure is reported under the form
// and procedure names.
bool frmFinal::run(const QString& procedure, const std::function<void()>& action) {
    return app::runAction(context_.messages, formName, procedure, action);
}

void frmFinal::Get_PatientInfo() {
    run(QStringLiteral("Get_PatientInfo"), [this] {
        db::Connection* connection = context_.connection();
        if (!connection)
            throw db::DbError(QStringLiteral("There is no connection to the database; log in again."));
        app::AccountChecks checks(*connection, context_.messages);
        visit_ = ClinicalVisit::load(*connection, context_.settings, checks, context_.messages, IDNum(),
                                     HospNum());
        // The header is filled first, then the request lists, and the signal comes last, so
        // listeners see the newly loaded visit_.
        showHeader();
        LoadRequestStatus();
        Q_EMIT visitLoaded(visit_.order);
    });
}

void frmFinal::showHeader() {
    const ClinicalVisit& v = visit_;
    txtPatient_->setText(v.patientName);
    // The cursor is moved to 0 so that a long name shows its beginning.
    txtPatient_->setCursorPosition(0);
    txtSex_->setText(v.sex);
    txtStatus_->setText(v.civilStatus);
    txtDob_->setText(v.birthDate);
    txtAge_->setText(v.age);
    txtRoom_->setText(v.room);
    txtDateAdmitted_->setText(v.admitted);
    txtDateDischarged_->setText(v.discharged);
    txtCompanyName_->setText(v.company);
    // The doctor box is blank only when both the id and the name are empty.
    txtDoctor1_->setText(v.doctor.id.isEmpty() && v.doctor.name.isEmpty() ? QString() : v.doctor.name);
    txtAdiet_->setText(v.diet);
}

void frmFinal::LoadRequestStatus() {
    run(QStringLiteral("LoadRequestStatus"), [this] {
        db::Connection* connection = context_.connection();
        if (!connection)
            return;
        RequestLog log(*connection);
        requestStatus_->load(log, IDNum());
    });
}

void frmFinal::cmdNextPatient_Click(int index) {
    // Indexes 0, 4 and 8 have no case and do nothing; their buttons are disabled by
    // updateCommands.
    switch (index) {
    case 1:
        pharmacy(true);
        break;
    case 2:
        centralSupply(true);
        break;
    case 3:
        changeDiet();
        break;
    case 5:
        postCharges();
        break;
    case 6:
        sendClearance();
        break;
    case 7:
        run(QStringLiteral("cmdNextPatient_Click"), [this] {
            if (openers_.assessment)
                openers_.assessment(visit_.order);
        });
        break;
    case 9:
        run(QStringLiteral("cmdNextPatient_Click"), [this] {
            if (openers_.pathology)
                openers_.pathology(visit_.order);
        });
        break;
    default:
        break;
    }
}

void frmFinal::pharmacy(bool fromButton) {
    // The capture by reference is used only while run executes synchronously.
    run(QStringLiteral("OpenPharmacyRequest"), [&] {
        ClinicalCommands checks(*context_.connection(), context_.messages);
        const bool go =
            fromButton ? checks.pharmacyButton(IDNum(), HospNum()) : checks.openPharmacy(IDNum(), HospNum());
        if (go) {
            if (openers_.pharmacy)
                openers_.pharmacy(visit_.order);
        }
    });
    // The request lists reload afterwards whether the screen opened, was refused or failed.
    LoadRequestStatus();
}

void frmFinal::centralSupply(bool fromButton) {
    run(QStringLiteral("OpenCentralSupplyRequest"), [&] {
        ClinicalCommands checks(*context_.connection(), context_.messages);
        const bool go = fromButton ? checks.centralSupplyButton(IDNum(), HospNum())
                                   : checks.openCentralSupply(IDNum(), HospNum());
        if (go) {
            if (openers_.centralSupply)
                openers_.centralSupply(visit_.order);
        }
    });
    LoadRequestStatus();
}

void frmFinal::postCharges() {
    // This path does not go through run: only a DbError is caught here, and it is shown with its
    // own prefix.
    try {
        db::Connection& c = *context_.connection();
        // The visit's doctor as it stands now: the charges name the one the nurse sees.
        visit_.doctor = ClinicalVisit::attendingDoctorOf(c, IDNum());
        // The order's doctor name is blanked whenever the doctor id is empty. This is stricter
        // than showHeader, which also needs the name to be empty.
        visit_.order.attendingDoctorId = visit_.doctor.id;
        visit_.order.attendingDoctor = visit_.doctor.id.isEmpty() ? QString() : visit_.doctor.name;
        if (ClinicalCommands(c, context_.messages).postCharges(IDNum(), HospNum()) && openers_.charges)
            openers_.charges(visit_.order);
    } catch (const db::DbError& e) {
        context_.messages.plain(QStringLiteral("Post Charges Nursing  ") + e.message());
    }
}

void frmFinal::sendClearance() {
    // The request lists are refreshed before the clearance is checked.
    LoadRequestStatus();
    run(QStringLiteral("cmdNextPatient_Click"), [this] {
        if (ClinicalCommands(*context_.connection(), context_.messages).sendClearance(IDNum()) &&
            openers_.dischargeOrder)
            openers_.dischargeOrder(visit_.order);
    });
}

void frmFinal::changeDiet() {
    run(QStringLiteral("cmdNextPatient_Click"), [this] {
        // Change Diet opens nothing. It rereads the visit's diet from the request log and shows it
        // in the header.
        visit_.diet = RequestLog(*context_.connection()).diet(IDNum());
        txtAdiet_->setText(visit_.diet);
    });
}

void frmFinal::cancelRequest(qint64 key) {
    app::Messages& messages = context_.messages;
    if (messages.question(QStringLiteral("Are you sure you want to Cancel this request?")) ==
        app::Messages::Answer::Yes) {
        components::CurrentUser* user = context_.currentUser.get();
        const QString employee = user ? user->EmployeeCode.trimmed() : QString();
        // The user must identify again, and the returned id must equal the logged-in employee
        // code, which must not be empty. If either check fails, nothing is cancelled and nothing
        // is reloaded.
        if (!user || user->ValidateUserID(employee, false).trimmed() != employee || employee.isEmpty())
            return; // someone else identified: nothing is cancelled, nothing reloaded
        try {
            const RequestLog::Revoke outcome =
                RequestLog(*context_.connection()).revoke(IDNum(), key, employee);
            // Only the outcomes NoLongerPending and NotFound produce a message; any other outcome
            // is silent.
            if (outcome == RequestLog::Revoke::NoLongerPending)
                messages.exclamation(RequestLog::noLongerPendingMessage, messageTitle);
            else if (outcome == RequestLog::Revoke::NotFound)
                messages.exclamation(RequestLog::notFoundMessage, messageTitle);
        } catch (const db::DbError& e) {
            messages.plain(QStringLiteral("Error While Canceling Request  ") + e.message());
        }
    }
    // The lists also reload when the user answers No to the question.
    LoadRequestStatus();
}

void frmFinal::wardReport(int report) {
    run(QStringLiteral("lblReports_Click"), [&] {
        if (!openers_.report)
            return;
        // The day's reports use the server's date of now, not of the last save.
        const QDate today = context_.connection()->serverNow().date();
        openers_.report(WardReports::ward(report, context_.globals, IDNum(), today));
    });
}

void frmFinal::statementOfAccount() {
    // The rights check comes before run, so a user without the right gets only the information
    // message.
    if (!rights_.ViewSOA) {
        context_.messages.information(
            QStringLiteral("You dont have rights to view the patient's statement of account."));
        return;
    }
    run(QStringLiteral("ShowSOA"), [this] {
        if (openers_.report)
            openers_.report(WardReports::statementOfAccount(
                context_.globals, IDNum(),
                context_.currentUser ? context_.currentUser->EmployeeName : QString()));
    });
}

void frmFinal::dischargeNoticeKey() {
    // The discharge order goes through "Send Clearance", which names the visit and checks its requests;
    // this key only says so.
    context_.messages.information(QStringLiteral("Discharge notice for OPD is disabled"),
                                  QStringLiteral("STOP"));
}

QStringList frmFinal::unsavedWork() const {
    QStringList found;
    // findChildren searches all descendants, so any part of the window that implements UnsavedWork
    // is asked, including widgets added by setOrderSection.
    for (QWidget* part : findChildren<QWidget*>())
        if (const auto* work = dynamic_cast<const UnsavedWork*>(part))
            if (const QString what = work->unsavedWork(); !what.isEmpty())
                found << what;
    return found;
}

bool frmFinal::mayClose(bool asked) {
    return mayDiscard(context_.messages, unsavedWork(), messageTitle, asked);
}

void frmFinal::exitAsked() {
    if (!unsavedWork().isEmpty()) {
        if (!mayClose(true))
            return;
    } else if (context_.messages.question(QStringLiteral("Do you want to Exit?"), messageTitle) !=
               app::Messages::Answer::Yes) {
        return;
    }
    exitConfirmed_ = true;
    // Inside an MDI area, closing the sub-window removes the frame as well. Its closeEvent reaches
    // this widget with exitConfirmed_ already set, so no second question is asked.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

void frmFinal::closeEvent(QCloseEvent* event) {
    if (!exitConfirmed_ && !mayClose(false)) {
        event->ignore();
        return;
    }
    // The flag is reset so that a later close asks again.
    exitConfirmed_ = false;
    QWidget::closeEvent(event);
}

} // namespace opd::clinical
