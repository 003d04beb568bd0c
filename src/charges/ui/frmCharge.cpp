/*
 * Provides the window for keying outpatient charges against one visit. It shows a patient header,
 * a reference grid of active charging codes, an editable grid of charge lines, and a footer with
 * the requesting doctor, remarks, an optional discount, the running total and the charges already
 * posted. The constructor creates the account checks, the time-rate rules, the entry arithmetic
 * and the item lookup, with the last two sharing one rules object, and then builds the widgets.
 * Form_Load must succeed before the handlers run, because they dereference the loaded visit. Each
 * cell edit passes through GridEntry's accept callback into accept(), which validates per column
 * and stores the line. recompute() then re-prices every line, applies the discount and refreshes
 * the total and the Save button.
 */
#include "frmCharge.h"

#include "PostedChargeActions.h"

#include "app/AccountChecks.h"
#include "app/ActionGuard.h"
#include "app/AppContext.h"
#include "app/DoctorName.h"
#include "app/EntryLines.h"
#include "app/KeyFilters.h"
#include "app/Messages.h"
#include "app/ui/GridEntry.h"
#include "app/ui/KeyFilterEventFilter.h"
#include "charges/ServiceAndDoctor.h"
#include "db/Connection.h"
#include "db/procs/BuildFile.h"
#include "db/procs/Station.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace opd::charges {

namespace {

const QString messageCaption = QStringLiteral("MESSAGE");

// Header fields are read-only and take no focus, so Tab skips them.
QLineEdit* lockedBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Produces the label text, for example "P " followed by the formatted amount 1,250.00 (the exact
// format comes from Money::formatted).
QString totalText(const app::Money& total) {
    return QStringLiteral("P ") + total.formatted();
}

} // namespace

// Builds the helpers in dependency order. rules_ must exist before entry_ and lookup_, which take
// *rules_. checks_ is needed later by Form_Load. dialogs_.pickers is dereferenced here and must be
// non-null.
frmCharge::frmCharge(app::AppContext& context, db::Connection& connection, ChargeDialogs dialogs,
                     QWidget* parent)
    : QWidget(parent), context_(context), connection_(connection), dialogs_(std::move(dialogs)) {
    setObjectName(QStringLiteral("frmCharge"));
    setWindowTitle(QStringLiteral("Post Charges"));
    checks_ = std::make_unique<app::AccountChecks>(connection_, context_.messages);
    rules_ = std::make_unique<TimeRateRules>(context_.settings, TimeRateRules::databaseSources(connection_));
    entry_ = std::make_unique<ChargeEntry>(context_.settings, *rules_);
    lookup_ = std::make_unique<ItemLookup>(connection_, context_.settings, *rules_, context_.messages,
                                           *dialogs_.pickers);
    // The widgets are built before the timer starts, so Picture1_ exists before the first timeout
    // calls swapPicture.
    buildControls();
    Timer1_.setInterval(500);
    connect(&Timer1_, &QTimer::timeout, this, &frmCharge::swapPicture);
    Timer1_.start();
}

// Decrements only when Form_Load counted this window, so a window whose load failed leaves the
// shared counter unchanged.
frmCharge::~frmCharge() {
    if (counted_)
        --context_.globals.chargeWindowsOpen;
}

// --- controls ---------------------------------------------------------------------------------------

void frmCharge::buildControls() {
    // The hidden label holds the station code set in Form_Load. It filters the posted-charges list
    // and goes into the cancel desk.
    lblDeptCode_ = new QLabel(this);
    lblDeptCode_->setObjectName(QStringLiteral("lblDeptCode"));
    lblDeptCode_->hide();

    auto* codes = new QGroupBox(QStringLiteral("CHARGING CODES"), this);
    codes->setObjectName(QStringLiteral("fraDept"));
    // A read-only, unselectable list of charging codes for reference, filled by LoadChargingCodes.
    grdRevenue_ = new QTableWidget(0, 2, codes);
    grdRevenue_->setObjectName(QStringLiteral("grdRevenue"));
    grdRevenue_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRevenue_->setFocusPolicy(Qt::NoFocus);
    grdRevenue_->setSelectionMode(QAbstractItemView::NoSelection);
    grdRevenue_->horizontalHeader()->hide();
    grdRevenue_->verticalHeader()->hide();
    grdRevenue_->setColumnWidth(0, 48);
    grdRevenue_->horizontalHeader()->setStretchLastSection(true);
    auto* deptHint =
        new QLabel(QStringLiteral("PRESS ENTER TO SEE ALL THE DEPARTMENTS UNDER COLUMN DEPT.CODE."), codes);
    deptHint->setWordWrap(true);
    auto* codesLayout = new QVBoxLayout(codes);
    codesLayout->addWidget(grdRevenue_, 1);
    codesLayout->addWidget(deptHint);
    codes->setFixedWidth(250);

    auto* right = new QVBoxLayout;
    right->addWidget(buildHeader());
    right->addWidget(buildEntry(), 1);
    right->addWidget(buildFooter());

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(codes);
    layout->addLayout(right, 1);
}

QWidget* frmCharge::buildHeader() {
    auto* frame3 = new QGroupBox(this);
    frame3->setObjectName(QStringLiteral("frame3"));
    auto* grid = new QGridLayout(frame3);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(2);
    txtPatient_ = lockedBox(frame3, "txtPatient");
    txtId_ = lockedBox(frame3, "txtId");
    txtPno_ = lockedBox(frame3, "txtPno");
    txtDateAdmitted_ = lockedBox(frame3, "txtDateAdmitted");
    txtDob_ = lockedBox(frame3, "txtDob");
    txtRoom_ = lockedBox(frame3, "txtRoom");
    txtDateDischarged_ = lockedBox(frame3, "txtDateDischarged");
    txtSex_ = lockedBox(frame3, "txtSex");
    txtStatus_ = lockedBox(frame3, "txtStatus");
    txtAge_ = lockedBox(frame3, "txtAge");
    txtCompanyName_ = lockedBox(frame3, "txtCompanyName");
    txtDoctor1_ = lockedBox(frame3, "txtDoctor1");
    txtDoctor2_ = lockedBox(frame3, "txtDoctor2");
    txtDoctor3_ = lockedBox(frame3, "txtDoctor3");
    // Each caption and box pair takes two grid columns: the caption sits at column*2 and the box
    // at column*2+1. For example, logical column 3 puts "Hospital#" at grid column 6 and its box
    // at 7. A span of 3 lets a box cover the next pair's columns.
    const auto put = [&](int row, int column, const char* caption, QWidget* box, int span = 1) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), frame3), row, column * 2);
        grid->addWidget(box, row, column * 2 + 1, 1, span);
    };
    put(0, 0, "Patient Name", txtPatient_, 3);
    put(0, 2, "OutPatient#", txtId_);
    put(0, 3, "Hospital#", txtPno_);
    put(1, 0, "Cons. Date", txtDateAdmitted_);
    put(1, 1, "Birthdate", txtDob_);
    put(1, 2, "Room #", txtRoom_);
    put(1, 3, "Discharge Date", txtDateDischarged_);
    put(2, 0, "Sex", txtSex_);
    put(2, 1, "Status", txtStatus_);
    put(2, 2, "Age", txtAge_);
    put(2, 3, "Company Name", txtCompanyName_);
    put(3, 0, "Admitting Dr.", txtDoctor1_, 3);
    put(3, 2, "Attending Dr.", txtDoctor2_, 3);
    txtDoctor3_->hide();
    // Only the box columns (1, 3, 5 and 7) stretch, so captions keep their natural width.
    for (int c = 1; c < 8; c += 2)
        grid->setColumnStretch(c, 1);
    return frame3;
}

QWidget* frmCharge::buildEntry() {
    auto* panel = new QWidget(this);
    QStringList headers{QStringLiteral("#"),         QStringLiteral("Dept.Code"),
                        QStringLiteral("Item Code"), QStringLiteral("Item Description"),
                        QStringLiteral("Quantity"),  QStringLiteral("Unit Price"),
                        QStringLiteral("Amount"),    QStringLiteral("Location"),
                        QStringLiteral("Stat")};
    // Pads the header list so that every line column, including the hidden data columns, has a
    // header entry.
    while (headers.size() < ChargeColumnCount)
        headers << QString();
    lines_ = new app::EntryLines(headers, this);
    QSet<int> hidden;
    // Columns from LocationColumn onward are kept but hidden. They carry per-line data such as the
    // price steps shown as tooltips and the open-rate flag.
    for (int c = LocationColumn; c < ChargeColumnCount; ++c)
        hidden.insert(c);
    lines_->setHiddenColumns(hidden);
    lines_->setToolTipColumn(UnitPriceColumn, PriceStepsColumn);
    lines_->setToolTipColumn(AmountColumn, PriceStepsColumn);
    // EntryLines treats a line as complete only when revenue, description, quantity and amount are
    // all filled.
    lines_->setCompleteRule(
        app::EntryLines::requireColumns({RevenueColumn, DescriptionColumn, QuantityColumn, AmountColumn}));

    app::EntryRules rules;
    // These rules are set before mshflexEntry_ is assigned. Until the grid exists, RevenueColumn
    // stands in as the current column.
    rules.locked = [this](int line, int column) {
        return entry_->isLocked(lineAt(line), mshflexEntry_ ? mshflexEntry_->currentColumn() : RevenueColumn,
                                column, isOpenRate(line));
    };
    // Where entry on a line stops depends on the line's content and its open-rate flag, as decided
    // by ChargeEntry.
    rules.lastColumn = [this](int line) { return entry_->lastColumn(lineAt(line), isOpenRate(line)); };
    rules.accept = [this](int line, int column, QString& text) { return accept(line, column, text); };
    // Caps typed length per column: 3 for the charging code, 8 for the item code and 35 for the
    // description.
    rules.maxLength = {{RevenueColumn, 3}, {ItemColumn, 8}, {DescriptionColumn, 35}};
    rules.numericColumns = {QuantityColumn};
    rules.hints = {
        {RevenueColumn, QStringLiteral("Type the Charging Code..(See Department Codes for the list)")},
        {ItemColumn, QStringLiteral("Type the Service Code or First letters of Service Name then Press "
                                    "the <Enter> Key")},
        {QuantityColumn, QStringLiteral("Type how many quantity to charge...")},
        {AmountColumn, QStringLiteral("Type the total amount to charge.....")}};
    mshflexEntry_ = new app::GridEntry(lines_, rules, panel);
    mshflexEntry_->view()->setObjectName(QStringLiteral("mshflexEntry"));
    mshflexEntry_->box()->setObjectName(QStringLiteral("txtEntry"));
    mshflexEntry_->setColumnWidths({40, 80, 100, 360, 90, 110, 120});
    // The deleted line's cells are forwarded so that any package components it brought in can be
    // dropped.
    connect(mshflexEntry_, &app::GridEntry::lineDeleted, this,
            [this](int, const QStringList& cells) { lineDeleted(cells); });
    // Any change to the lines refreshes the total label and the Save button.
    connect(mshflexEntry_, &app::GridEntry::linesChanged, this, &frmCharge::GetTotalCharges);

    auto* fraMessage = new QGroupBox(QStringLiteral("Message"), panel);
    fraMessage->setObjectName(QStringLiteral("fraMessage"));
    lblMessage_ = new QLabel(fraMessage);
    lblMessage_->setObjectName(QStringLiteral("lblMessage"));
    Picture1_ = new QLabel(fraMessage);
    Picture1_->setObjectName(QStringLiteral("Picture1"));
    auto* messageLayout = new QHBoxLayout(fraMessage);
    messageLayout->setContentsMargins(6, 2, 6, 2);
    messageLayout->addWidget(Picture1_);
    messageLayout->addWidget(lblMessage_, 1);
    // The grid's per-column hint text is shown in the message frame.
    connect(mshflexEntry_, &app::GridEntry::hintChanged, lblMessage_, &QLabel::setText);
    // Sets the first icon immediately instead of waiting half a second for the timer.
    swapPicture();

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(mshflexEntry_, 1);
    layout->addWidget(fraMessage);
    return panel;
}

QWidget* frmCharge::buildFooter() {
    auto* footer = new QWidget(this);

    txtDoctorID_ = new QLineEdit(footer);
    txtDoctorID_->setObjectName(QStringLiteral("txtDoctorID"));
    txtDoctorID_->setMaximumWidth(90);
    // Upper-cases typed text. This form is also installed as an event filter so it can handle
    // Enter here; see eventFilter.
    app::KeyFilterEventFilter::install(txtDoctorID_, app::AllUppers);
    txtDoctorID_->installEventFilter(this);
    cmdDoctor_ = button(footer, "cmdDoctor", QStringLiteral("..."));
    cmdDoctor_->setMaximumWidth(32);
    txtDoctor_ = new QLineEdit(footer);
    txtDoctor_->setObjectName(QStringLiteral("txtDoctor"));
    txtDoctor_->setReadOnly(true);
    connect(cmdDoctor_, &QPushButton::clicked, this, &frmCharge::cmdDoctor_Click);
    txtRemarks_ = new QPlainTextEdit(footer);
    txtRemarks_->setObjectName(QStringLiteral("txtRemarks"));
    txtRemarks_->setTabChangesFocus(true);
    txtRemarks_->setMaximumHeight(48);

    chkDiscount_ = new QCheckBox(QStringLiteral("Discount"), footer);
    chkDiscount_->setObjectName(QStringLiteral("chkDiscount"));
    connect(chkDiscount_, &QCheckBox::clicked, this, &frmCharge::chkDiscount_Click);
    fraDiscount_ = new QGroupBox(QStringLiteral("Discount Type/Rate"), footer);
    fraDiscount_->setObjectName(QStringLiteral("fraDiscount"));
    txtDiscType_ = new QLineEdit(fraDiscount_);
    txtDiscType_->setObjectName(QStringLiteral("txtDiscType"));
    txtDiscType_->setMaximumWidth(80);
    app::KeyFilterEventFilter::install(txtDiscType_, app::AllUppers);
    txtDiscType_->installEventFilter(this);
    cmdDiscSearch_ = button(fraDiscount_, "cmdDiscSearch", QStringLiteral("..."));
    cmdDiscSearch_->setMaximumWidth(32);
    connect(cmdDiscSearch_, &QPushButton::clicked, this, &frmCharge::cmdDiscSearch_Click);
    txtDiscTypeDesc_ = new QLineEdit(fraDiscount_);
    txtDiscTypeDesc_->setObjectName(QStringLiteral("txtDiscTypeDesc"));
    txtDiscTypeDesc_->setReadOnly(true);
    // The rate starts at 20 and is validated only when the discount is saved.
    txtDiscountRate_ = new QLineEdit(QStringLiteral("20"), fraDiscount_);
    txtDiscountRate_->setObjectName(QStringLiteral("txtDiscountRate"));
    txtDiscountRate_->setMaximumWidth(60);
    txtDiscountRate_->installEventFilter(this);
    cmdDiscount_ = button(fraDiscount_, "cmdDiscount", QStringLiteral("&Save"));
    connect(cmdDiscount_, &QPushButton::clicked, this, &frmCharge::cmdDiscount_Click);
    auto* discountLayout = new QHBoxLayout(fraDiscount_);
    discountLayout->setContentsMargins(6, 2, 6, 2);
    discountLayout->addWidget(txtDiscType_);
    discountLayout->addWidget(cmdDiscSearch_);
    discountLayout->addWidget(txtDiscTypeDesc_, 1);
    discountLayout->addWidget(new QLabel(QStringLiteral("Rate %"), fraDiscount_));
    discountLayout->addWidget(txtDiscountRate_);
    discountLayout->addWidget(cmdDiscount_);
    // The discount frame stays hidden until chkDiscount is checked.
    fraDiscount_->hide();

    // The total starts at zero until Form_Load computes it.
    lblTotalCharge_ = new QLabel(totalText(app::Money()), footer);
    lblTotalCharge_->setObjectName(QStringLiteral("lblTotalCharge"));
    QFont big = lblTotalCharge_->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    lblTotalCharge_->setFont(big);
    lblTotalCharge_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    Command14_ = button(footer, "Command14", QStringLiteral("&Delete"));
    Command10_ = button(footer, "Command10", QStringLiteral("&Save / Print"));
    Command12_ = button(footer, "Command12", QStringLiteral("E&xit"));
    Command15_ = button(footer, "Command15", QStringLiteral("&View Packages"));
    Command13_ = button(footer, "Command13", QStringLiteral("&List of Charges Entered"));
    Command10_->setEnabled(false); // until a line is complete
    // The View Packages and List buttons are run through app::runAction, labelled with the form
    // and handler names. The other buttons call their handlers directly.
    connect(Command15_, &QPushButton::clicked, this, [this] {
        app::runAction(context_.messages, QStringLiteral("frmCharge"), QStringLiteral("Command15_Click"),
                       [this] { Command15_Click(); });
    });
    connect(Command13_, &QPushButton::clicked, this, [this] {
        app::runAction(context_.messages, QStringLiteral("frmCharge"), QStringLiteral("Command13_Click"),
                       [this] { Command13_Click(); });
    });
    connect(Command14_, &QPushButton::clicked, this, &frmCharge::Command14_Click);
    connect(Command10_, &QPushButton::clicked, this, &frmCharge::Command10_Click);
    connect(Command12_, &QPushButton::clicked, this, &frmCharge::Command12_Click);

    fraList_ = new QGroupBox(QStringLiteral("List of Charges Entered"), footer);
    fraList_->setObjectName(QStringLiteral("fraList"));
    // There are eight columns to match the eight values per row copied by Command13_Click. Column
    // 0 is hidden.
    mshflexList_ = new QTableWidget(0, 8, fraList_);
    mshflexList_->setObjectName(QStringLiteral("mshflexList"));
    mshflexList_->setHorizontalHeaderLabels({QString(), QStringLiteral("Dept."), QStringLiteral("Item. #"),
                                             QStringLiteral("Item Description"), QStringLiteral("QTY"),
                                             QStringLiteral("Amount"), QStringLiteral("ChargeSlip #"),
                                             QStringLiteral("PackageCode#")});
    mshflexList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mshflexList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    mshflexList_->setColumnHidden(0, true);
    mshflexList_->verticalHeader()->hide();
    mshflexList_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    mshflexList_->setMaximumHeight(150); // the lines being keyed keep most of the window
    mshflexList_->setEnabled(false);
    mshflexList_->hide();
    txtMessage_ = new QLabel(QStringLiteral("No Charges Entered........"), fraList_);
    txtMessage_->setObjectName(QStringLiteral("txtMessage"));
    cmdOption0_ = button(fraList_, "cmdOption_0", QStringLiteral("Re-print ChargeSlip"));
    cmdOption1_ = button(fraList_, "cmdOption_1", QStringLiteral("Cancel Charges"));
    // Hands the list and the reprint/cancel buttons to the shared posted-charge handling. The
    // callbacks supply the visit's id, the desk used for cancelling, and a reload that re-runs
    // Command13_Click after an action. They dereference visit_, so they are only valid after
    // Form_Load.
    wirePostedChargeList(context_, connection_, this,
                         {mshflexList_, cmdOption0_, cmdOption1_, 0, 6, -1, QStringLiteral("frmCharge"),
                          [this] { return visit_->idNum; },
                          [this] {
                              // With no current user, the employee code is empty.
                              return CancelDesk{context_.currentUser ? context_.currentUser->EmployeeCode
                                                                     : QString(),
                                                visit_->room, lblDeptCode_->text()};
                          },
                          [this] { Command13_Click(); }});
    auto* lblLabel =
        new QLabel(QStringLiteral("Double-click on the entry you want to be cancelled."), fraList_);
    lblLabel->setObjectName(QStringLiteral("lblLabel"));
    auto* listLayout = new QGridLayout(fraList_);
    listLayout->setContentsMargins(6, 2, 6, 2);
    listLayout->addWidget(txtMessage_, 0, 0, 1, 3);
    listLayout->addWidget(mshflexList_, 1, 0, 1, 3);
    listLayout->addWidget(lblLabel, 2, 0);
    listLayout->addWidget(cmdOption0_, 2, 1);
    listLayout->addWidget(cmdOption1_, 2, 2);

    auto* grid = new QGridLayout(footer);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Req. Doc."), footer), 0, 0);
    auto* doctor = new QHBoxLayout;
    doctor->addWidget(txtDoctorID_);
    doctor->addWidget(cmdDoctor_);
    doctor->addWidget(txtDoctor_, 1);
    grid->addLayout(doctor, 0, 1);
    grid->addWidget(chkDiscount_, 0, 2);
    grid->addWidget(lblTotalCharge_, 0, 3, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("REMARKS"), footer), 1, 0, Qt::AlignTop);
    grid->addWidget(txtRemarks_, 1, 1);
    grid->addWidget(fraDiscount_, 2, 0, 1, 4);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Command14_, Command10_, Command15_, Command13_, Command12_})
        buttons->addWidget(b);
    buttons->addStretch(1);
    grid->addLayout(buttons, 3, 0, 1, 4);
    grid->addWidget(fraList_, 4, 0, 1, 4);
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(3, 1);
    return footer;
}

// Alternates between two standard icons at 20x20. With the 500 ms timer, each icon shows for half
// a second.
void frmCharge::swapPicture() {
    pictureOn_ = !pictureOn_;
    const QStyle::StandardPixmap icon = pictureOn_ ? QStyle::SP_MessageBoxInformation : QStyle::SP_ArrowRight;
    Picture1_->setPixmap(style()->standardIcon(icon).pixmap(20, 20));
}

// --- loading ----------------------------------------------------------------------------------------

bool frmCharge::Form_Load(const QString& idNum, const QString& hospNum) {
    // An AccountCheckFailed exception aborts the load. A null result means the visit row was not
    // found.
    try {
        visit_ = ChargeVisit::load(connection_, context_.settings, *checks_, idNum, hospNum);
    } catch (const AccountCheckFailed&) {
        return false; // the check has told the user
    }
    if (!visit_) {
        context_.messages.exclamation(
            QStringLiteral("This visit can no longer be found. Refresh the list of patients and try again."));
        return false;
    }
    // Counts the window once, even if Form_Load runs again, so the destructor's single decrement
    // keeps the counter balanced.
    if (!counted_) {
        ++context_.globals.chargeWindowsOpen;
        counted_ = true;
    }
    const ChargeVisit& v = *visit_;
    txtPatient_->setText(v.patientName);
    txtId_->setText(v.idNum);
    txtPno_->setText(v.hospNum);
    txtDateAdmitted_->setText(v.consultationDate);
    txtDob_->setText(v.birthDate);
    txtRoom_->setText(v.room);
    txtDateDischarged_->setText(v.dischargeDate);
    txtSex_->setText(v.sex);
    txtStatus_->setText(v.civilStatus);
    txtAge_->setText(v.age);
    txtCompanyName_->setText(v.company);
    txtDoctor1_->setText(v.admittingDoctor);
    txtDoctor2_->setText(v.attendingDoctor);
    lblDeptCode_->setText(context_.globals.StationCode);

    // A blank DoctorID, or one that matches the visit's requesting doctor, shows the visit's own
    // doctor. Otherwise the trimmed DoctorID and Doctor are shown. For example, " D01 " against a
    // visit doctor "D02" shows D01.
    const bool ownDoctor = DoctorID.trimmed().isEmpty() || DoctorID.trimmed() == v.requestingDoctorId;
    txtDoctorID_->setText(ownDoctor ? v.requestingDoctorId : DoctorID.trimmed());
    txtDoctor_->setText(ownDoctor ? v.requestingDoctor : Doctor);
    txtRemarks_->clear();

    // Clears the lines, the package components and the discount so that nothing from an earlier
    // visit carries into the new totals.
    lines_->clear();
    packageItems_.clear();
    discountRate_.reset();
    LoadChargingCodes();
    // The discount box is hidden for client "VEK" or when IsAllowOPDShowDiscount is off.
    chkDiscount_->setVisible(!context_.settings.isClient("VEK") && context_.settings.IsAllowOPDShowDiscount);
    GetTotalCharges();
    // Command13_Click sets postedTotal_ and recomputes, so right after loading, the label shows
    // the posted total rather than the (empty) new lines' total.
    Command13_Click();
    // Keying starts on the first line's charging-code cell.
    mshflexEntry_->setCurrent(0, RevenueColumn);
    lblMessage_->setText(mshflexEntry_->hint());
    return true;
}

void frmCharge::Command13_Click() {
    // Loads every charge already posted for this visit at this station. Value 4 is the quantity
    // and value 5 the amount.
    const auto rows =
        db::station::Opd_List_AllCharges(connection_, visit_->hospNum, visit_->idNum, lblDeptCode_->text());
    mshflexList_->setRowCount(rows.size());
    const QLocale english(QLocale::English);
    app::Money posted;
    for (int i = 0; i < rows.size(); ++i) {
        const QVariantList& values = rows.values(i);
        posted += app::Money::fromDb(values.value(5));
        // Copies at most eight values per row. A row with fewer values leaves the remaining cells
        // unset.
        for (int c = 0; c < 8 && c < values.size(); ++c) {
            QString text = values[c].toString();
            if (c == 4 || c == 5)
                text = c == 5 ? app::Money::fromDb(values[c]).formatted() : app::Quantity::fromDb(values[c]).plain();
            auto* item = new QTableWidgetItem(text);
            if (c == 4 || c == 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            mshflexList_->setItem(i, c, item);
        }
    }
    // With no rows, the "No Charges Entered" message replaces the grid and both option buttons are
    // disabled.
    const bool any = rows.size() > 0;
    txtMessage_->setVisible(!any);
    mshflexList_->setVisible(any);
    mshflexList_->setEnabled(any);
    // Selecting the first row gives reprint and cancel a default target.
    if (any)
        mshflexList_->selectRow(0);
    cmdOption0_->setEnabled(any);
    cmdOption1_->setEnabled(any);
    // For example, posted rows of 150.00 and 50.00 make the label read 200.00 until the next line
    // change. GetTotalCharges consumes this value only once.
    postedTotal_ = posted;
    GetTotalCharges();
}

void frmCharge::LoadChargingCodes() {
    // Lists only revenue codes whose OPDActive is 'Y', ordered by RevenueID. COALESCE makes a NULL
    // flag count as inactive.
    const auto rows =
        connection_.query(QStringLiteral("SELECT RevenueID, ItemName FROM build_file.tbCoRevenueCode"
                                         " WHERE COALESCE(OPDActive, '') = 'Y' ORDER BY RevenueID"));
    grdRevenue_->setRowCount(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        // The code column shows the id followed by " -", for example "LAB -".
        grdRevenue_->setItem(i, 0,
                             new QTableWidgetItem(rows.row(i).text(QStringLiteral("RevenueID")) + " -"));
        grdRevenue_->setItem(i, 1, new QTableWidgetItem(rows.row(i).text(QStringLiteral("ItemName"))));
    }
}

// --- the lines --------------------------------------------------------------------------------------

ChargeLine frmCharge::lineAt(int line) const {
    return lines_->lineAs<ChargeLine>(line);
}

void frmCharge::store(int line, const ChargeLine& charge) {
    lines_->storeLine(line, charge, RevenueColumn);
}

QList<ChargeLine> frmCharge::chargeLines() const {
    return lines_->linesAs<ChargeLine>();
}

bool frmCharge::isOpenRate(int line) const {
    // Only an exact "Y" in the hidden flag column marks a line as open-rate.
    return lines_->cell(line, OpenRateColumn) == QLatin1String("Y");
}

// Amounts are recomputed at the rules' current moment before the discount is applied, so the
// discount always works on fresh amounts. Every line is then written back and the total refreshed.
void frmCharge::recompute() {
    QList<ChargeLine> all = chargeLines();
    entry_->recomputeAmounts(all, rules_->moment());
    ChargeEntry::applyDiscount(all, discountRate_);
    for (int i = 0; i < all.size(); ++i)
        store(i, all[i]);
    GetTotalCharges();
}

void frmCharge::GetTotalCharges() {
    const QList<ChargeLine> all = chargeLines();
    // postedTotal_ is one-shot. It is reset here, so the next call totals the keyed lines with the
    // discount.
    if (postedTotal_) {
        // Right after the list of posted charges is shown, the total is theirs.
        lblTotalCharge_->setText(totalText(*postedTotal_));
        postedTotal_.reset();
    } else {
        lblTotalCharge_->setText(totalText(ChargeEntry::total(all, discountRate_)));
    }
    // "&Save / Print" is there once a line is complete.
    Command10_->setEnabled(
        std::any_of(all.begin(), all.end(), [](const ChargeLine& l) { return l.isComplete(); }));
}

// Returning false refuses the entry and the cell keeps its old value. On true, text may be
// rewritten to what the cell should display. Columns without a handler accept the text as typed.
bool frmCharge::accept(int line, int column, QString& text) {
    switch (column) {
    case RevenueColumn:
        return acceptDepartment(line, text);
    case ItemColumn:
        return acceptItem(line, text);
    case QuantityColumn:
        return acceptQuantity(line, text);
    case UnitPriceColumn:
        return acceptUnitPrice(line, text);
    case AmountColumn:
        return acceptAmount(line, text);
    default:
        return true;
    }
}

// The code is trimmed and upper-cased. An empty code opens the department search. When no search
// dialog is configured, this acts like a cancelled search.
bool frmCharge::acceptDepartment(int line, QString& text) {
    text = text.trimmed().toUpper();
    if (text.isEmpty()) {
        const std::optional<QString> picked =
            dialogs_.departmentSearch ? dialogs_.departmentSearch(QStringLiteral("Search Department"), {})
                                      : std::nullopt;
        if (!picked)
            return false; // a cancelled search leaves the cell as it was
        text = picked->trimmed();
    }
    // A picked code is trimmed but not upper-cased before this activity check.
    if (!lookup_->isActiveDepartment(text)) {
        context_.messages.exclamation(QStringLiteral("Department Code Not Exist!!!"));
        return false;
    }
    ChargeLine charge = lineAt(line);
    // Re-entering the same code leaves the line untouched.
    if (charge.revenueId() != text) {
        // Another department: nothing of the item keyed for the old one stays on the line.
        removePackageItems(charge.revenueId(), charge.itemId());
        // Clears every cell from the item code to the last column, hidden data included.
        charge.clear(ItemColumn, ChargeColumnCount - 1);
        charge[RevenueColumn] = text;
        store(line, charge);
        GetTotalCharges();
    }
    return true;
}

bool frmCharge::acceptItem(int line, QString& text) {
    // The lookup receives a copy of every line. Only the edited line is read back and stored.
    QList<ChargeLine> all = chargeLines();
    const ChargeLine before = all[line];
    const auto at = rules_->moment();
    const LookupOutcome outcome = lookup_->lookUp(all, line, text, visit_->pricing, at);
    if (outcome.result == LookupOutcome::Result::Unchanged)
        return false;
    // When the item changed, the old item's package components are dropped before the new ones are
    // appended, so a package is never counted twice.
    if (before.itemId() != all[line].itemId())
        removePackageItems(before.revenueId(), before.itemId());
    packageItems_.append(outcome.packageItems);
    ChargeLine& charge = all[line];
    // A freshly filled line that is not a doctor line and has no quantity defaults to 1.
    if (outcome.result == LookupOutcome::Result::Filled && !charge.isDoctor() &&
        charge[QuantityColumn].trimmed().isEmpty())
        charge[QuantityColumn] = QStringLiteral("1");
    store(line, charge);
    recompute();
    // A refused lookup has still stored and recomputed the line. The entry is refused, and the
    // cursor may be sent back to the charging-code cell.
    if (outcome.result == LookupOutcome::Result::Refused) {
        if (outcome.backToDepartment)
            mshflexEntry_->setCurrent(line, RevenueColumn);
        return false;
    }
    text = outcome.box;
    return true;
}

bool frmCharge::acceptQuantity(int line, QString& text) {
    ChargeLine charge = lineAt(line);
    // Before an item is chosen, the quantity is accepted as typed and nothing is stored.
    if (charge.itemId().isEmpty())
        return true;
    // Doctor lines store the trimmed quantity without validation, stock checks or recompute.
    if (charge.isDoctor()) {
        charge[QuantityColumn] = text.trimmed();
        store(line, charge);
        return true;
    }
    const auto at = rules_->moment();
    // enterQuantity writes the normalized quantity into the line or returns the refusal text.
    const QString refusal = entry_->enterQuantity(charge, text, at);
    if (!refusal.isEmpty()) {
        context_.messages.plain(refusal);
        return false;
    }
    // The stock check uses the quantity as stored on the line, not the raw typed text.
    const QString noStock = lookup_->stockRefusal(charge, app::Quantity::ofCell(charge[QuantityColumn]));
    if (!noStock.isEmpty()) {
        context_.messages.critical(noStock, QStringLiteral("Notification"));
        // The line cannot be charged at this quantity: it stays incomplete until a smaller one is typed.
        charge[QuantityColumn].clear();
        charge[AmountColumn].clear();
        store(line, charge);
        GetTotalCharges();
        return false;
    }
    store(line, charge);
    // The box is given the stored form, so the cell shows the normalized quantity.
    text = charge[QuantityColumn];
    recompute();
    return true;
}

bool frmCharge::acceptUnitPrice(int line, QString& text) {
    ChargeLine charge = lineAt(line);
    // enterUnitPrice validates against the rules' current moment and writes the price into the
    // line. A non-empty result is the message to show, and the cell is refused.
    if (const QString refusal = entry_->enterUnitPrice(charge, text, rules_->moment()); !refusal.isEmpty()) {
        context_.messages.plain(refusal);
        return false;
    }
    store(line, charge);
    text = charge[UnitPriceColumn];
    recompute();
    return true;
}

bool frmCharge::acceptAmount(int line, QString& text) {
    ChargeLine charge = lineAt(line);
    // enterAmount writes the amount into the line. A non-empty result refuses the cell.
    if (const QString refusal = entry_->enterAmount(charge, text); !refusal.isEmpty()) {
        context_.messages.plain(refusal);
        return false;
    }
    store(line, charge);
    text = charge[AmountColumn];
    recompute();
    return true;
}

void frmCharge::removePackageItems(const QString& revenueId, const QString& itemId) {
    // Acts only for a non-empty item in a package department. It removes every component whose
    // trimmed packageId equals itemId exactly.
    if (itemId.isEmpty() || !db::build_file::IsPackageDepartment(connection_, revenueId))
        return;
    packageItems_.removeIf([&](const PackageComponent& p) { return p.packageId.trimmed() == itemId; });
}

void frmCharge::lineDeleted(const QStringList& cells) {
    // Cells are trimmed here. The line is already gone, so recompute only refreshes the remaining
    // amounts and total.
    removePackageItems(cells.value(RevenueColumn).trimmed(), cells.value(ItemColumn).trimmed());
    recompute();
}

// --- buttons and keys -------------------------------------------------------------------------------

void frmCharge::Command14_Click() {
    const int line = mshflexEntry_->currentLine();
    // Only a qualified line can be deleted, and only after the user confirms.
    if (!lines_->isQualified(line)) {
        context_.messages.plain(QStringLiteral("Row cannot be deleted because there are no entries yet."),
                                messageCaption);
        return;
    }
    if (!context_.messages.confirm(QStringLiteral("Are you sure to delete the request?"), messageCaption))
        return;
    mshflexEntry_->deleteCurrentLine();
}

void frmCharge::Command12_Click() {
    // OK is the default answer. Any other answer keeps the window open.
    const auto answer = context_.messages.show(
        {QStringLiteral("Are you sure to close this program?"), QStringLiteral("OPD Registration System"),
         app::Messages::Icon::Question, app::Messages::Buttons::OkCancel, app::Messages::Answer::Ok});
    if (answer != app::Messages::Answer::Ok)
        return;
    // Hosted in an MDI area, the subwindow frame is closed so that it goes away together with the
    // form.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void frmCharge::chkDiscount_Click() {
    if (chkDiscount_->isChecked()) {
        fraDiscount_->show();
        txtDiscType_->setFocus();
        return;
    }
    fraDiscount_->hide();
    // discountHolder_ is kept. Only the rate is dropped before re-pricing.
    discountRate_.reset(); // the lines go back to their gross
    recompute();
}

void frmCharge::cmdDiscSearch_Click() {
    // On a choice, the code and description are filled. Otherwise the description is cleared,
    // which makes cmdDiscount_Click refuse until a type is picked. Focus then moves to the rate
    // either way.
    if (const auto chosen = pickDiscountType(connection_, txtDiscType_->text(), dialogs_.discountType)) {
        txtDiscType_->setText(chosen->first);
        txtDiscTypeDesc_->setText(chosen->second);
    } else {
        txtDiscTypeDesc_->clear();
    }
    txtDiscountRate_->setFocus();
    txtDiscountRate_->selectAll();
}

void frmCharge::cmdDiscount_Click() {
    // The description is filled only by the search, so a typed code that was never looked up is
    // refused.
    if (txtDiscType_->text().trimmed().isEmpty() || txtDiscTypeDesc_->text().trimmed().isEmpty()) {
        context_.messages.plain(QStringLiteral("Please specify Discount Type!"));
        txtDiscType_->setFocus();
        return;
    }
    if (const QString refusal = discountRateRefusal(txtDiscountRate_->text()); !refusal.isEmpty()) {
        context_.messages.plain(refusal);
        txtDiscountRate_->setFocus();
        txtDiscountRate_->selectAll();
        return;
    }
    // Asks for the discount holder's id. Cancelling leaves the discount off and returns focus to
    // the type.
    const std::optional<DiscountHolder> holder =
        askDiscountHolder(context_.messages, connection_, txtDiscType_->text(), visit_->hospNum,
                          dialogs_.discountIdNumber, this);
    if (!holder) {
        txtDiscType_->setFocus();
        return;
    }
    discountHolder_ = *holder;
    fraDiscount_->hide();
    // The rate takes effect only here, after the type, rate and holder have all passed.
    discountRate_ = discountRateOf(txtDiscountRate_->text());
    recompute();
    mshflexEntry_->refresh();
}

void frmCharge::cmdDoctor_Click() {
    // Searches starting from the typed id. A cancelled search leaves both doctor fields as they
    // were.
    const auto doctor = dialogs_.pickers->searchDoctor(txtDoctorID_->text().trimmed());
    if (!doctor)
        return;
    txtDoctorID_->setText(doctor->code);
    txtDoctor_->setText(app::doctorName(app::DoctorNameOrder::LastFirstMiddle, doctor->lastName,
                                        doctor->firstName, doctor->middleName));
}

bool frmCharge::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter in the doctor id runs the search unless the id is "0", then always moves to remarks
    // and consumes the key.
    if (watched == txtDoctorID_ && enter) {
        if (txtDoctorID_->text().trimmed() != QLatin1String("0"))
            cmdDoctor_Click();
        txtRemarks_->setFocus();
        return true;
    }
    if (watched == txtDiscType_ && key == Qt::Key_Escape) {
        fraDiscount_->hide();
        // setChecked does not emit clicked, so the handler is called directly to hide the frame
        // and drop the discount.
        chkDiscount_->setChecked(false);
        chkDiscount_Click();
        return true;
    }
    // Enter in the type runs the search. Enter in the rate only moves focus to the Save button; it
    // does not save.
    if ((watched == txtDiscType_ || watched == txtDiscountRate_) && enter) {
        if (watched == txtDiscType_)
            cmdDiscSearch_Click();
        else
            cmdDiscount_->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmCharge::keyPressEvent(QKeyEvent* event) {
    // F3 deletes the current grid line directly, without the check and confirmation asked by the
    // Delete button.
    if (event->key() == Qt::Key_F3) {
        mshflexEntry_->deleteCurrentLine();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmCharge::closeEvent(QCloseEvent* event) {
    // Stops the icon timer once the window closes.
    Timer1_.stop();
    QWidget::closeEvent(event);
}

} // namespace opd::charges
