/*
 * Lists out-patient visits and lets the user act on one of them. The search area's boxes, combos
 * and check boxes are read into an OutPatientFilter, and Load_Patient runs it through an
 * OutPatientListing that is created on first use; the rows go into the OutPatientListModel shown
 * in ListView1_. Picking a row, by double click or by moving with the keyboard, fills the patient
 * panel with the visit, its numbers and its photo, and the panel's buttons pass that picked visit
 * to hub_.commands. The constructor only builds and wires the controls: Form_Load applies rights,
 * fills the combos from the database and sets the dates. Database errors are reported with a
 * procedure name and a number, and the list is left as it was.
 */
#include "frmSearchOPD.h"

#include "app/AppContext.h"
#include "app/KeyFilters.h"
#include "app/Messages.h"
#include "app/ui/ColourLegend.h"
#include "app/ui/KeyFilterEventFilter.h"
#include "app/ui/TextBoxes.h"
#include "db/DbError.h"
#include "main/clsUserSetting.h"
#include "registry/OutPatientListing.h"
#include "registry/PatientPhotos.h"
#include "registry/RegistryHub.h"
#include "registry/SearchChoices.h"
#include "registry/TransactionChecks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTreeView>
#include <QVBoxLayout>

namespace opd::registry {

namespace {

// Used both as the form's object name and as the form name in every error report.
const QString formName = QStringLiteral("frmSearchOPD");
// Requested from menus_ while discharged visits are listed, and released when that box is cleared.
const QString receivableChargesMenu = QStringLiteral("mnuReceivableCharges");
// Twips per pixel at the platform's usual 96 dots per inch.
constexpr int twipsPerPixel = 15;

// Sets the object name and returns the same pointer with its own type, so a widget can be created,
// named and stored in one expression.
template <typename T> T* named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

// The caption's & mnemonic moves focus to the buddy widget.
QLabel* buddyLabel(const QString& caption, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    return label;
}

// The picture shown for a patient without a photo: a head and shoulders.
QPixmap placeholderPhoto() {
    // The size matches Picture1_'s fixed 120 by 140, so scaled contents show the placeholder
    // undistorted.
    QPixmap picture(120, 140);
    picture.fill(QColor(0xe4, 0xe9, 0xef));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xa8, 0xb6, 0xc6));
    painter.drawEllipse(QPointF(60, 52), 26, 30);
    // The shoulders start at y 92 and are 60 high, so they run past the 140-pixel bottom edge and
    // are cut off there.
    painter.drawRoundedRect(QRectF(18, 92, 84, 60), 36, 30);
    return picture;
}

// The wait cursor while a listing runs.
class WaitCursor {
  public:
    // Restores the cursor on every way out of the scope, including Load_Patient's early return on
    // error; copying is deleted so that one override is never restored twice.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

// The create steps must all run before layOut and connectActions, which use every widget they
// make; the model is parented to the form.
frmSearchOPD::frmSearchOPD(app::AppContext& context, RegistryHub& hub,
                           const mainwindow::clsUserSetting& rights, mainwindow::MenuAccess* menus,
                           QWidget* parent)
    : QWidget(parent), context_(context), hub_(hub), rights_(rights), menus_(menus),
      model_(new OutPatientListModel(this)) {
    setObjectName(formName);
    setWindowTitle(QStringLiteral("Out-Patient List"));
    createSearchArea();
    createCommandColumn();
    createList();
    createPatientPanel();
    layOut();
    connectActions();
}

// --- the controls ---------------------------------------------------------------------------------

void frmSearchOPD::createSearchArea() {
    Frame1_ = named(new QFrame(this), QStringLiteral("Frame1"));
    Frame1_->setFrameShape(QFrame::StyledPanel);
    // Box 0 is the last name, box 1 the hospital number and box 2 the admission number, going by
    // the captions given in layOut.
    for (int i = 0; i < 3; ++i)
        txtSearch_[i] = named(new QLineEdit(Frame1_), QStringLiteral("txtSearch_%1").arg(i));
    // Names pass the name filter; digits pass too, since a number searches by card number.
    app::makeNameBox(txtSearch_[0],
                     [](char16_t key) { return key >= u'0' && key <= u'9' ? key : app::NameKeyFilter(key); });
    cboAddress_ = named(new QComboBox(Frame1_), QStringLiteral("cboAddress"));
    cboService_ = named(new QComboBox(Frame1_), QStringLiteral("cboService"));
    // Each combo's width is based on a fixed number of characters (24 and 18) and not on its
    // longest item, so long locale or service names don't widen the form.
    cboAddress_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboAddress_->setMinimumContentsLength(24);
    cboService_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboService_->setMinimumContentsLength(18);
    chkDischarged_ =
        named(new QCheckBox(QStringLiteral("Dischar&ged Patient"), Frame1_), QStringLiteral("chkDischarged"));
    chkView_ =
        named(new QCheckBox(QStringLiteral("&Revoked Registration"), Frame1_), QStringLiteral("chkView"));
    cmdClear_ = named(new QPushButton(QStringLiteral("&Clear Entries"), Frame1_), QStringLiteral("cmdClear"));
    lblReg_ = named(new QLabel(QStringLiteral("Reg. Date:"), Frame1_), QStringLiteral("lblReg"));
    dtpAdmDate_ = named(new QDateEdit(Frame1_), QStringLiteral("dtpAdmDate"));
    dtpAdmDateEnd_ = named(new QDateEdit(Frame1_), QStringLiteral("dtpAdmDateEnd"));
    for (QDateEdit* picker : {dtpAdmDate_, dtpAdmDateEnd_}) {
        picker->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        picker->setCalendarPopup(true);
    }
    // Filled with the pickers' dates in MM/dd/yyyy by Load_Patient and cleared by the check box
    // handlers.
    txtAdmDate_ = named(new QLineEdit(Frame1_), QStringLiteral("txtAdmDate"));
    txtAdmDateEnd_ = named(new QLineEdit(Frame1_), QStringLiteral("txtAdmDateEnd"));
    chkReportDate_ =
        named(new QCheckBox(QStringLiteral("Sort by Date"), Frame1_), QStringLiteral("chkReportDate"));
    chkPeriod_ = named(new QCheckBox(QStringLiteral("By Period"), Frame1_), QStringLiteral("chkPeriod"));
    lblCount_ = named(new QLabel(Frame1_), QStringLiteral("lblCount"));
    lblCount_->setToolTip(QStringLiteral("Record Count"));
    lblCount_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Shown by showLimitNote only when half of the listing is full.
    lblLimit_ = named(new QLabel(Frame1_), QStringLiteral("lblLimit"));
    lblLimit_->setWordWrap(true);
    lblLimit_->setVisible(false);

    // The date controls wait for "Dischar&ged Patient"; the text twins are never shown.
    for (QWidget* w : std::initializer_list<QWidget*>{lblReg_, dtpAdmDate_, dtpAdmDateEnd_, txtAdmDate_,
                                                      txtAdmDateEnd_, chkReportDate_, chkPeriod_})
        w->setVisible(false);
}

void frmSearchOPD::createCommandColumn() {
    fraCMD_ = named(new QFrame(this), QStringLiteral("fraCMD"));
    Command2_ = named(new QPushButton(QStringLiteral("&Search"), fraCMD_), QStringLiteral("Command2"));
    Command2_->setDefault(true);
    cmdClose_ = named(new QPushButton(QStringLiteral("Clos&e"), fraCMD_), QStringLiteral("cmdClose"));
    cmdNewRegistration_ = named(new QPushButton(QStringLiteral("&New Registration"), fraCMD_),
                                QStringLiteral("cmdNewRegistration"));
    chkPrintQueueNo_ = named(new QCheckBox(QStringLiteral("Auto Print Queue No."), fraCMD_),
                             QStringLiteral("chkPrintQueueNo"));
    // Starts from the hub's setting; toggling the box writes back to it (see connectActions).
    chkPrintQueueNo_->setChecked(hub_.autoPrintQueueNo);
}

void frmSearchOPD::createList() {
    ListView1_ = named(new QTreeView(this), QStringLiteral("ListView1"));
    ListView1_->setModel(model_);
    ListView1_->setRootIsDecorated(false);
    ListView1_->setUniformRowHeights(true);
    ListView1_->setAllColumnsShowFocus(true);
    ListView1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1_->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1_->header()->setSectionsClickable(true);
    ListView1_->header()->setSortIndicatorShown(true);
    ListView1_->header()->setStretchLastSection(false);
    // A width of 0 hides the column; any other width is converted from twips, e.g. 1500 twips
    // gives 100 pixels.
    for (int c = 0; c < OutPatientListModel::ColumnCount; ++c) {
        const int width = OutPatientListModel::widthTwips(c);
        if (width == 0)
            ListView1_->setColumnHidden(c, true);
        else
            ListView1_->setColumnWidth(c, width / twipsPerPixel);
    }
    // When the discharged visits are listed, when and how each left stands beside when it came.
    QHeaderView* header = ListView1_->header();
    // moveSection works on visual positions, so they are looked up afresh: first the discharge
    // date goes right after the consultation date, then the disposition right after the discharge
    // date. The logical column numbers stay the same.
    header->moveSection(header->visualIndex(OutPatientListModel::DischargeDate),
                        header->visualIndex(OutPatientListModel::ConsultationDate) + 1);
    header->moveSection(header->visualIndex(OutPatientListModel::Disposition),
                        header->visualIndex(OutPatientListModel::DischargeDate) + 1);
    // The discharge columns start hidden because "Discharged Patient" starts unchecked.
    showDischargeColumns(false);
    // The legend has a single entry and is shown only while the model colours rows, as set by
    // ColorListviewRow.
    legend_ = named(new app::ui::ColourLegend(
                        {{OutPatientListModel::incompleteVitalSignsColour, QStringLiteral("Incomplete vital signs")}},
                        app::ui::ColourLegend::Kind::Text, this),
                    QStringLiteral("lblLegend"));
    legend_->setVisible(false);

    // The "Loading" box is visible only while Load_Patient waits for its rows.
    fraLoad_ = named(new QFrame(this), QStringLiteral("fraLoad"));
    fraLoad_->setFrameShape(QFrame::Box);
    auto* loadLayout = new QVBoxLayout(fraLoad_);
    auto* loading = new QLabel(QStringLiteral("Loading."), fraLoad_);
    QFont bold = loading->font();
    bold.setBold(true);
    loading->setFont(bold);
    loadLayout->addWidget(loading);
    loadLayout->addWidget(new QLabel(QStringLiteral("Please wait ..."), fraLoad_));
    fraLoad_->setVisible(false);
}

void frmSearchOPD::createPatientPanel() {
    fraPatient_ = named(new QFrame(this), QStringLiteral("fraPatient"));
    fraPatient_->setFrameShape(QFrame::StyledPanel);
    Picture1_ = named(new QLabel(fraPatient_), QStringLiteral("Picture1"));
    Picture1_->setFixedSize(120, 140);
    Picture1_->setScaledContents(true);
    Picture1_->setCursor(Qt::PointingHandCursor);
    // eventFilter turns a click on the picture into the Photo command.
    Picture1_->installEventFilter(this);
    txtPatName_ = named(new QLineEdit(fraPatient_), QStringLiteral("txtPatName"));
    txtHospNum_ = named(new QLineEdit(fraPatient_), QStringLiteral("txtHospNum"));
    txtIDNum_ = named(new QLineEdit(fraPatient_), QStringLiteral("txtIDNum"));
    for (QLineEdit* box : {txtPatName_, txtHospNum_, txtIDNum_})
        box->setReadOnly(true);
    cmdHidePatient_ =
        named(new QPushButton(QStringLiteral("Close"), fraPatient_), QStringLiteral("cmdHidePatient"));
    cmdDischarge_ =
        named(new QPushButton(QStringLiteral("&Discharge"), fraPatient_), QStringLiteral("cmdDischarge"));
    // One button per command, keyed by the command id's int value; connectActions and applyRights
    // turn the key back into a PanelCommand.
    for (const auto& command : PatientPanelCommands::all()) {
        const int index = int(command.id);
        cmdCommand_.insert(index, named(new QPushButton(command.caption, fraPatient_),
                                        QStringLiteral("cmdCommand_%1").arg(index)));
    }
    fraPatient_->setVisible(false);
}

void frmSearchOPD::layOut() {
    // Row 0 holds the three search boxes, row 1 the locale (spanning three columns) and the
    // service, row 2 the check boxes and date controls, and row 3 the limit note and the count.
    auto* search = new QGridLayout(Frame1_);
    search->addWidget(buddyLabel(QStringLiteral("&Last Name:"), txtSearch_[0], Frame1_), 0, 0);
    search->addWidget(txtSearch_[0], 0, 1);
    search->addWidget(buddyLabel(QStringLiteral("&Hospital Num:"), txtSearch_[1], Frame1_), 0, 2);
    search->addWidget(txtSearch_[1], 0, 3);
    search->addWidget(buddyLabel(QStringLiteral("&Admission #:"), txtSearch_[2], Frame1_), 0, 4);
    search->addWidget(txtSearch_[2], 0, 5);
    search->addWidget(buddyLabel(QStringLiteral("L&ocale:"), cboAddress_, Frame1_), 1, 0);
    search->addWidget(cboAddress_, 1, 1, 1, 3);
    search->addWidget(buddyLabel(QStringLiteral("Service:"), cboService_, Frame1_), 1, 4);
    search->addWidget(cboService_, 1, 5);
    // The hidden date controls share this row with the check boxes and take up no space until they
    // are shown.
    auto* states = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{chkDischarged_, chkView_, lblReg_, dtpAdmDate_, chkReportDate_,
                                         chkPeriod_, dtpAdmDateEnd_, txtAdmDate_, txtAdmDateEnd_, cmdClear_})
        states->addWidget(w);
    states->addStretch(1);
    search->addLayout(states, 2, 0, 1, 6);
    // The count on a row of its own, so that the date controls never push it out of sight.
    auto* count = new QHBoxLayout;
    count->addWidget(lblLimit_, 1);
    count->addStretch(0);
    auto* countCaption = new QLabel(QStringLiteral("Records:"), Frame1_);
    // With a Maximum policy the caption and count keep their hint width, so lblLimit_, with
    // stretch 1, takes the rest of the row.
    for (QLabel* label : {countCaption, lblCount_})
        label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    count->addWidget(countCaption);
    count->addWidget(lblCount_);
    search->addLayout(count, 3, 0, 1, 6);
    // The three box columns share the spare width equally; the caption columns keep their hint
    // width.
    search->setColumnStretch(1, 1);
    search->setColumnStretch(3, 1);
    search->setColumnStretch(5, 1);

    auto* commands = new QVBoxLayout(fraCMD_);
    commands->addWidget(Command2_);
    commands->addWidget(cmdClose_);
    commands->addWidget(cmdNewRegistration_);
    auto* hint = new QLabel(QStringLiteral("Click Patient Name for commands"), fraCMD_);
    hint->setWordWrap(true);
    commands->addWidget(hint);
    commands->addWidget(chkPrintQueueNo_);
    commands->addStretch(1);

    // The panel scrolls rather than squeezing its buttons on a short screen.
    auto* panelBody = new QWidget;
    auto* panel = new QVBoxLayout(panelBody);
    auto* scroll = named(new QScrollArea(fraPatient_), QStringLiteral("scrPatient"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    auto* frame = new QVBoxLayout(fraPatient_);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(scroll);
    auto* identity = new QGridLayout;
    identity->addWidget(Picture1_, 0, 0, 3, 1);
    identity->addWidget(txtPatName_, 0, 1, 1, 2);
    identity->addWidget(new QLabel(QStringLiteral("HospNum:"), fraPatient_), 1, 1);
    identity->addWidget(txtHospNum_, 1, 2);
    identity->addWidget(new QLabel(QStringLiteral("IDNum:"), fraPatient_), 2, 1);
    identity->addWidget(txtIDNum_, 2, 2);
    panel->addLayout(identity);
    // A group box is made when the first command of its group comes up, in the order of
    // PatientPanelCommands::all(); later commands of that group are added to the same box.
    QHash<QString, QVBoxLayout*> groups;
    for (const auto& command : PatientPanelCommands::all()) {
        if (!groups.contains(command.group)) {
            auto* box = new QGroupBox(command.group, fraPatient_);
            groups.insert(command.group, new QVBoxLayout(box));
            panel->addWidget(box);
        }
        groups.value(command.group)->addWidget(cmdCommand_.value(int(command.id)));
    }
    panel->addWidget(cmdDischarge_);
    panel->addWidget(cmdHidePatient_);
    panel->addStretch(1);
    scroll->setWidget(panelBody);
    // Minimum width is the body's hint plus the vertical scroll bar's width, so a scroll bar that
    // appears does not push buttons under the clipped right edge, since the horizontal bar is off.
    scroll->setMinimumWidth(panelBody->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());

    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(Frame1_);
    listColumn->addWidget(fraLoad_, 0, Qt::AlignHCenter);
    listColumn->addWidget(ListView1_, 1);
    listColumn->addWidget(legend_);
    auto* whole = new QHBoxLayout(this);
    // The list column gets all the spare width; the patient panel and the command column keep
    // their hint widths.
    whole->addLayout(listColumn, 1);
    whole->addWidget(fraPatient_);
    whole->addWidget(fraCMD_);
}

void frmSearchOPD::connectActions() {
    // search, unlike Load_Patient, also restores the model's default order.
    connect(Command2_, &QPushButton::clicked, this, &frmSearchOPD::search);
    for (QLineEdit* box : txtSearch_)
        connect(box, &QLineEdit::returnPressed, this, &frmSearchOPD::search);
    // Connected after search, so Qt runs the search first and then moves focus to the list.
    connect(txtSearch_[0], &QLineEdit::returnPressed, ListView1_, qOverload<>(&QWidget::setFocus));
    // Completes the hospital number in the box as soon as editing ends; currentFilter completes it
    // again when a search runs.
    connect(txtSearch_[1], &QLineEdit::editingFinished, this,
            [this] { app::completeHospitalNumber(txtSearch_[1], context_.connection()); });
    // Enter in the locale combo is handled in eventFilter.
    cboAddress_->installEventFilter(this);
    // Changing the service reloads the list at once; the combo's own fill in PopulateService
    // blocks signals so filling it does not trigger reloads.
    connect(cboService_, &QComboBox::currentIndexChanged, this, [this] { Load_Patient(); });
    // F5 reloads with the current filter while focus is anywhere inside the form.
    auto* refresh = new QShortcut(QKeySequence(Qt::Key_F5), this);
    refresh->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refresh, &QShortcut::activated, this, &frmSearchOPD::Load_Patient);

    connect(cmdClear_, &QPushButton::clicked, this, &frmSearchOPD::cmdClear_Click);
    connect(chkDischarged_, &QCheckBox::toggled, this, &frmSearchOPD::chkDischarged_Click);
    connect(chkReportDate_, &QCheckBox::toggled, this, &frmSearchOPD::chkReportDate_Click);
    connect(chkPeriod_, &QCheckBox::toggled, this, &frmSearchOPD::chkPeriod_Click);
    connect(chkPrintQueueNo_, &QCheckBox::toggled, this, [this](bool on) { hub_.autoPrintQueueNo = on; });
    connect(cmdClose_, &QPushButton::clicked, this, [this] {
        // Inside the main window the list lives in a sub-window, which closes with it.
        if (parentWidget() && parentWidget()->inherits("QMdiSubWindow"))
            parentWidget()->close();
        else
            close();
    });
    connect(cmdNewRegistration_, &QPushButton::clicked, this,
            [this] { hub_.commands.openNewRegistration(); });

    connect(ListView1_->header(), &QHeaderView::sectionClicked, this, &frmSearchOPD::ListView1_ColumnClick);
    // A double click anywhere on the list, on a row or not, as the user expects of it.
    ListView1_->viewport()->installEventFilter(this);
    ListView1_->installEventFilter(this);

    connect(cmdHidePatient_, &QPushButton::clicked, this, &frmSearchOPD::hidePatientPanel);
    // Escape only ever hides the patient panel; it does nothing when the panel is closed.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (fraPatient_->isVisible())
            hidePatientPanel();
    });
    connect(cmdDischarge_, &QPushButton::clicked, this, &frmSearchOPD::cmdDischarge_Click);
    for (auto it = cmdCommand_.cbegin(); it != cmdCommand_.cend(); ++it) {
        // The command is captured by value, so each button keeps its own command after the loop.
        const auto command = PanelCommand(it.key());
        connect(it.value(), &QPushButton::clicked, this, [this, command] { cmdCommand_Click(command); });
    }
}

bool frmSearchOPD::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the locale combo reloads the list, and returning true keeps the key from the combo.
    if (watched == cboAddress_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Load_Patient();
            return true;
        }
    }
    // Moving through the list with the keyboard picks the row it lands on.
    if (watched == ListView1_ && event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape && !key->isAutoRepeat() && ListView1_->currentIndex().isValid())
            pickRow(ListView1_->currentIndex().row());
    }
    // Returning true keeps the view from handling the double click as well.
    if (watched == ListView1_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // The press before it has made the clicked row current.
        ListView1_DblClick();
        return true;
    }
    // A click on the picture acts as the Photo button, but only while that button exists and is
    // enabled; the event is not consumed.
    if (watched == Picture1_ && event->type() == QEvent::MouseButtonRelease) {
        const QPushButton* photo = cmdCommand_.value(int(PanelCommand::Photo));
        if (photo && photo->isEnabled())
            cmdCommand_Click(PanelCommand::Photo);
    }
    return QWidget::eventFilter(watched, event);
}

// --- opening --------------------------------------------------------------------------------------

void frmSearchOPD::Form_Load() {
    // Rights come first so that the buttons are set before any listing; the combos are filled
    // before the first search reads their indexes.
    applyRights();
    PopulateAddresses();
    PopulateService();
    {
        const QSignalBlocker blockStart(dtpAdmDate_);
        const QSignalBlocker blockEnd(dtpAdmDateEnd_);
        dtpAdmDate_->setDate(today());
        dtpAdmDateEnd_->setDate(today());
    }
    // Report type "C" skips the first listing; any other value, empty included, lists at once.
    if (ReportType != QLatin1String("C"))
        Load_Patient();
}

void frmSearchOPD::applyRights() {
    cmdNewRegistration_->setEnabled(hub_.commands.newRegistrationEnabled(rights_));
    cmdDischarge_->setEnabled(hub_.commands.dischargeEnabled(rights_));
    for (auto it = cmdCommand_.cbegin(); it != cmdCommand_.cend(); ++it) {
        const auto command = PanelCommand(it.key());
        // Visibility and enabled state come from separate sources, so a button can be shown but
        // disabled.
        it.value()->setVisible(PatientPanelCommands::visible(command, rights_));
        it.value()->setEnabled(hub_.commands.enabled(command, rights_));
    }
    // The tooltip appears only when the photo command is allowed.
    Picture1_->setToolTip(hub_.commands.enabled(PanelCommand::Photo, rights_) ? QStringLiteral("Take a photo")
                                                                              : QString());
}

void frmSearchOPD::PopulateAddresses() {
    db::Connection* connection = context_.connection();
    // Blocked so that clearing and refilling the combo raises no change signals.
    const QSignalBlocker blocker(cboAddress_);
    cboAddress_->clear();
    zipCodes_.clear();
    // Index 0 is the "all" entry, so combo item i matches zipCodes_[i - 1]; the text and the value
    // are pushed together, so both stay matched even if the query fails part way.
    cboAddress_->addItem(SearchChoices::allLocales);
    if (connection) {
        try {
            for (const SearchChoice& choice : SearchChoices::locales(*connection)) {
                cboAddress_->addItem(choice.text);
                zipCodes_.push_back(choice.value);
            }
        } catch (const db::DbError& e) {
            reportError(e.message(), QStringLiteral("PopulateAddresses"), 2);
        }
    }
    cboAddress_->setCurrentIndex(0);
}

void frmSearchOPD::PopulateService() {
    db::Connection* connection = context_.connection();
    const QSignalBlocker blocker(cboService_);
    cboService_->clear();
    serviceIds_.clear();
    cboService_->addItem(SearchChoices::allServices);
    if (connection) {
        try {
            for (const SearchChoice& choice : SearchChoices::services(*connection)) {
                cboService_->addItem(choice.text);
                serviceIds_.push_back(choice.value);
            }
        } catch (const db::DbError& e) {
            reportError(e.message(), QStringLiteral("PopulateService"), 2);
        }
    }
    cboService_->setCurrentIndex(0);
}

// Uses the server's date when the globals hold a valid one, and the local date otherwise.
QDate frmSearchOPD::today() const {
    const QDate server = context_.globals.ServerDate.date();
    return server.isValid() ? server : QDate::currentDate();
}

// --- listing ----------------------------------------------------------------------------------------

OutPatientFilter frmSearchOPD::currentFilter() const {
    OutPatientFilter f;
    f.lastName = txtSearch_[0]->text();
    // Uses the completed hospital number, which completeHospitalNumber also writes back into box
    // 1.
    f.hospNum = app::completeHospitalNumber(txtSearch_[1], context_.connection());
    f.idNum = txtSearch_[2]->text();
    // Index 0, the "all" entry, or an index outside the vector leaves the zip code unset; for
    // example, index 3 takes zipCodes_[2].
    if (const int i = cboAddress_->currentIndex(); i > 0 && size_t(i) <= zipCodes_.size())
        f.zipCode = zipCodes_[size_t(i - 1)];
    if (const int i = cboService_->currentIndex(); i > 0 && size_t(i) <= serviceIds_.size())
        f.serviceId = serviceIds_[size_t(i - 1)];
    f.discharged = chkDischarged_->isChecked();
    f.sortByDate = chkReportDate_->isChecked();
    f.byPeriod = chkPeriod_->isChecked();
    // The dates are copied even while the pickers are hidden; unchecking "Discharged Patient"
    // resets the start date to today.
    f.startDate = dtpAdmDate_->date();
    f.endDate = dtpAdmDateEnd_->date();
    f.revoked = chkView_->isChecked();
    return f;
}

// Lists and picks a newly registered visit by its admission number alone.
void frmSearchOPD::setRegisteredVisit(const QString& hospNum, const QString& admissionNumber) {
    HospNum = hospNum;
    AdmissionNumber = admissionNumber;
    // Only the admission number: any other search value left from before could hide the new visit.
    for (QLineEdit* box : txtSearch_)
        box->clear();
    txtSearch_[2]->setText(admissionNumber);
    chkDischarged_->setChecked(false);
    chkView_->setChecked(false);
    {
        const QSignalBlocker blockAddress(cboAddress_);
        const QSignalBlocker blockService(cboService_);
        cboAddress_->setCurrentIndex(0);
        cboService_->setCurrentIndex(0);
    }
    search();
    // Selects the row of the new visit and opens the patient panel on it.
    pickListed(admissionNumber);
}

void frmSearchOPD::Load_Patient() {
    db::Connection* connection = context_.connection();
    // Without a connection nothing changes: no cursor, no loading box, no listing.
    if (!connection)
        return;
    txtAdmDate_->setText(dtpAdmDate_->date().toString(QStringLiteral("MM/dd/yyyy")));
    txtAdmDateEnd_->setText(dtpAdmDateEnd_->date().toString(QStringLiteral("MM/dd/yyyy")));
    const OutPatientFilter filter = currentFilter();

    WaitCursor wait;
    fraLoad_->setVisible(true);
    // Lets the loading box paint before the listing blocks, without handling the user's clicks or
    // keys in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    db::ResultSet rows;
    try {
        // The listing object is made on the first load with the connection of that moment and
        // reused on later loads.
        if (!listing_)
            listing_ = std::make_unique<OutPatientListing>(*connection);
        rows = listing_->list(filter, context_.settings.IsAllowEROnOPDRegistrationList);
    } catch (const db::DbError& e) {
        // The list stays as it was.
        fraLoad_->setVisible(false);
        reportError(e.message(), QStringLiteral("Load_Patient"), 14);
        return;
    }
    // A search for revoked registrations leaves ReportType and the last-name box as they were. Any
    // other search records the filter's report type and clears a card number typed as the last
    // name once it has been used.
    if (!filter.revoked) {
        ReportType = filter.reportType();
        if (OutPatientListing::isCardNumber(filter.lastName))
            txtSearch_[0]->clear();
    }
    model_->load(rows);
    showDischargeColumns(filter.discharged);
    // ListView1_DblClick relies on this flag to tell the user there is nothing to select.
    blnRecord_ = !rows.isEmpty();
    lblCount_->setText(QString::number(rows.size()));
    showLimitNote(filter);
    // Section -1 clears the sort indicator, since a fresh listing has no column sort; search then
    // shows the default order.
    ListView1_->header()->setSortIndicator(-1, Qt::DescendingOrder);
    fraLoad_->setVisible(false);
    ColorListviewRow();
}

// Each half of the list (ordinary and emergency-room visits) keeps its newest visits: when one is
// full, the list says so, lest an older visit seem missing.
void frmSearchOPD::showLimitNote(const OutPatientFilter& filter) {
    // A row with a blank emergency-room number counts as an ordinary visit; any other row counts
    // as an emergency-room visit.
    int ordinary = 0;
    int emergency = 0;
    for (int r = 0; r < model_->rowCount(); ++r)
        ++(model_->row(r).text[OutPatientListModel::ErNum].trimmed().isEmpty() ? ordinary : emergency);
    QStringList full;
    const QString limit = QString::number(OutPatientListing::halfLimit);
    // Listings of revoked registrations never show the note. With both halves full, the note reads
    // "Only the newest N visits and the newest N emergency-room visits are listed…".
    if (!filter.revoked && ordinary >= OutPatientListing::halfLimit)
        full << QStringLiteral("the newest %1 visits").arg(limit);
    if (!filter.revoked && emergency >= OutPatientListing::halfLimit)
        full << QStringLiteral("the newest %1 emergency-room visits").arg(limit);
    lblLimit_->setText(full.isEmpty()
                           ? QString()
                           : QStringLiteral("Only %1 are listed: narrow the search to see older ones.")
                                 .arg(full.join(QStringLiteral(" and "))));
    lblLimit_->setVisible(!full.isEmpty());
}

void frmSearchOPD::ColorListviewRow() {
    // Rows are coloured only when the setting allows it and "Discharged Patient" and "Revoked
    // Registration" are not both checked; the legend follows whatever the model ends up doing.
    const bool bothChecked = chkDischarged_->isChecked() && chkView_->isChecked();
    model_->setColourIncompleteVitalSigns(context_.settings.isAllowCodeIncVitalSigns && !bothChecked);
    legend_->setVisible(model_->colourIncompleteVitalSigns());
}

// Only the columns the model marks as discharge columns are touched; other hidden columns stay
// hidden.
void frmSearchOPD::showDischargeColumns(bool shown) {
    for (int c = 0; c < OutPatientListModel::ColumnCount; ++c)
        if (OutPatientListModel::isDischargeColumn(c))
            ListView1_->setColumnHidden(c, !shown);
}

void frmSearchOPD::Load_DefaultListViewOrder() {
    model_->defaultOrder();
    // Keeps the header's indicator in step with the order the model has chosen.
    ListView1_->header()->setSortIndicator(model_->sortKey(), model_->sortOrder());
}

void frmSearchOPD::search() {
    Load_Patient();
    Load_DefaultListViewOrder();
}

void frmSearchOPD::ListView1_ColumnClick(int column) {
    // The model chooses the new key and order itself, and the header then shows that choice.
    model_->headerClicked(column);
    ListView1_->header()->setSortIndicator(model_->sortKey(), model_->sortOrder());
}

// --- the search area's rules ---------------------------------------------------------------------

void frmSearchOPD::chkDischarged_Click(bool checked) {
    // Toggling empties the list at once, so no rows of the other kind sit under the changed
    // discharge columns; with blnRecord_ false, a double click reports that there are no records.
    model_->clear();
    showDischargeColumns(checked);
    blnRecord_ = false;
    lblCount_->clear();
    // menus_ may be null, in which case no menu is requested.
    if (menus_)
        menus_->setMenuRequested(receivableChargesMenu, checked);
    // Only the start date and "Sort by Date" appear here; "By Period" and the end date appear
    // through the handlers below.
    lblReg_->setVisible(checked);
    dtpAdmDate_->setVisible(checked);
    chkReportDate_->setVisible(checked);
    // Unchecking flows down: setChecked(false) on a box that was checked runs that box's own
    // handler, which hides what depends on it.
    if (!checked) {
        // Hidden boxes keep no tick: a later search would narrow by a date nobody sees.
        dtpAdmDate_->setDate(today());
        chkReportDate_->setChecked(false);
        chkPeriod_->setChecked(false);
        chkPeriod_->setVisible(false);
        dtpAdmDateEnd_->setVisible(false);
        txtAdmDateEnd_->clear();
    }
}

void frmSearchOPD::chkReportDate_Click(bool checked) {
    // "By Period" is shown only while sorting by date; unchecking the sort also unchecks and hides
    // the period controls.
    chkPeriod_->setVisible(checked);
    if (!checked) {
        dtpAdmDateEnd_->setVisible(false);
        chkPeriod_->setChecked(false);
        txtAdmDateEnd_->clear();
    }
}

void frmSearchOPD::chkPeriod_Click(bool checked) {
    // The end date is shown only while "By Period" is checked.
    dtpAdmDateEnd_->setVisible(checked);
    if (!checked)
        txtAdmDateEnd_->clear();
}

// Refills both combos from the database, which puts them back on "all", resets every check box
// (each changed one runs its handler) and both dates, then lists again.
void frmSearchOPD::cmdClear_Click() {
    for (QLineEdit* box : txtSearch_)
        box->clear();
    PopulateAddresses();
    PopulateService();
    chkDischarged_->setChecked(false);
    chkReportDate_->setChecked(false);
    chkPeriod_->setChecked(false);
    dtpAdmDate_->setDate(today());
    dtpAdmDateEnd_->setDate(today());
    chkView_->setChecked(false);
    search();
}

// --- the patient panel ------------------------------------------------------------------------------

void frmSearchOPD::ListView1_DblClick() {
    if (!blnRecord_) {
        context_.messages.information(QStringLiteral("There are no records to select."),
                                      QStringLiteral("Message"));
        return;
    }
    // The mouse press before the double click has already made the clicked row current.
    if (ListView1_->currentIndex().isValid())
        pickRow(ListView1_->currentIndex().row());
}

void frmSearchOPD::pickRow(int row) {
    // A row outside the model is ignored.
    if (row < 0 || row >= model_->rowCount())
        return;
    // The picked visit is copied, and the form's HospNum, AdmissionNumber and AdmDate are set from
    // it.
    picked_ = model_->visit(row);
    HospNum = picked_.hospNum;
    AdmissionNumber = picked_.idNum;
    AdmDate = picked_.admDate;
    txtPatName_->setText(picked_.patientName);
    // Moves the cursor to the start so that a long name shows its beginning.
    txtPatName_->setCursorPosition(0); // a long name shows its start
    txtPatName_->setToolTip(picked_.patientName);
    txtHospNum_->setText(picked_.hospNum);
    txtIDNum_->setText(picked_.idNum);
    showPhoto(picked_.hospNum);
    fraPatient_->setVisible(true);
}

void frmSearchOPD::showPhoto(const QString& hospNum) {
    QImage photo;
    // Without a connection, or when the photo query fails, the placeholder is shown.
    if (db::Connection* connection = context_.connection()) {
        try {
            photo = PatientPhotos(*connection).photoOf(hospNum);
        } catch (const db::DbError& e) {
            reportError(e.message(), QStringLiteral("ListView1_DblClick"), 8);
        }
    }
    Picture1_->setPixmap(photo.isNull() ? placeholderPhoto() : QPixmap::fromImage(photo));
}

void frmSearchOPD::hidePatientPanel() {
    fraPatient_->setVisible(false);
}

void frmSearchOPD::cmdCommand_Click(PanelCommand command) {
    // Nothing happens when the list is empty or no visit has been picked.
    if (model_->rowCount() == 0 || !picked_.isValid())
        return;
    // Only the Transactions command waits on the checks; every other command opens directly.
    const bool go = command != PanelCommand::Transactions || runTransactionChecks();
    if (go)
        hub_.commands.open(command, picked_);
    // The photo just taken is shown: the panel stays open with it.
    if (command == PanelCommand::Photo) {
        showPhoto(picked_.hospNum);
        return;
    }
    // Every other command closes the panel afterwards, even when the transaction checks stopped
    // it.
    hidePatientPanel();
}

bool frmSearchOPD::runTransactionChecks() {
    db::Connection* connection = context_.connection();
    // Without a connection the checks fail, so Transactions does not open.
    if (!connection)
        return false;
    try {
        return TransactionChecks(*connection, context_.settings, context_.messages).passes(picked_);
    } catch (const db::DbError& e) {
        reportError(e.message(), QStringLiteral("cmdCommand_Click"), 4);
        return false;
    }
}

void frmSearchOPD::cmdDischarge_Click() {
    // The same guard as the panel commands: there must be rows and a picked visit.
    if (model_->rowCount() == 0 || !picked_.isValid())
        return;
    hub_.commands.openDischarge(picked_);
}

// After a discharge is saved, the search is emptied, the panel is closed, the pick is forgotten
// and the active visits are listed again.
void frmSearchOPD::dischargeSaved() {
    for (QLineEdit* box : txtSearch_)
        box->clear();
    chkDischarged_->setChecked(false);
    chkView_->setChecked(false);
    hidePatientPanel();
    picked_ = OutPatientVisit();
    search();
}

void frmSearchOPD::showActiveVisits() {
    FormType = QStringLiteral("Edit");
    ReportType = QStringLiteral("A");
    // Keeps the current admission number so the same visit can be picked again once the active
    // visits are listed.
    const QString admissionNumber = AdmissionNumber;
    chkDischarged_->setChecked(false);
    chkView_->setChecked(false);
    search();
    pickListed(admissionNumber);
}

// Picks the first row whose admission number matches exactly; with no match only the focus moves
// to the list.
void frmSearchOPD::pickListed(const QString& admissionNumber) {
    for (int row = 0; row < model_->rowCount(); ++row) {
        if (model_->row(row).text[OutPatientListModel::AdmissionNumber] == admissionNumber) {
            ListView1_->setCurrentIndex(model_->index(row, 0));
            pickRow(row);
            break;
        }
    }
    ListView1_->setFocus();
}

// Every error report carries this form's name along with the procedure name and number it is
// given.
void frmSearchOPD::reportError(const QString& description, const QString& procedure, int line) {
    context_.messages.applicationError(description, formName, procedure, line);
}

} // namespace opd::registry
