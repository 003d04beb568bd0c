/*
 * Runs the modal cash-assessment entry: a header with patient, doctor, stat and total, a line grid
 * edited through app::GridEntry, and a footer for discount, mark-up and saving. accept checks each
 * grid cell and hands it to the acceptX method for its column. Those methods look lines up through
 * ItemLookup or clsRevenueCode, store them back into EntryLines, then call recompute or
 * ComputeTotal. recompute prices every line again through AssessmentEntry using the stat flag and
 * mark-up rate; ComputeTotal applies or clears the discount and refreshes the gross total.
 * DiscountRight must be set before Form_Load, Form_Load must run before exec, and save writes
 * through AssessmentSave, then prints or shows the number and accepts.
 */
#include "frmAssessment.h"

#include "app/AccountChecks.h"
#include "app/AppContext.h"
#include "app/DoctorName.h"
#include "app/EntryLines.h"
#include "app/KeyFilters.h"
#include "app/Messages.h"
#include "app/ui/GridEntry.h"
#include "app/ui/KeyFilterEventFilter.h"
#include "assessment/AssessmentSlip.h"
#include "charges/ChargeVisit.h"
#include "charges/ServiceAndDoctor.h"
#include "charges/ui/frmChargeSlipNo.h"
#include "charges/ui/frmOPDPackage.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/procs/BuildFile.h"
#include "reports/ReportSession.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace opd::assessment {

namespace {

const QString caption = QStringLiteral("Assessment");
// Most lines allowed outside PAX; buildGrid's complete rule and limitLines both enforce it.
constexpr int lineLimit = 8;

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Read-only boxes also refuse focus, so Tab skips them.
QLineEdit* box(QWidget* parent, const char* name, bool readOnly) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setReadOnly(readOnly);
    if (readOnly)
        b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The departments whose lines are keyed by amount: no items, no stock, not a doctor's and none of the
// examination departments.
bool enteredByAmount(const AssessmentLine& line) {
    static const QStringList examinations{"LB", "XR", "CT", "US", "HS", "AU", "PA",
                                          "NU", "PT", "DA", "DZ", "MN", "UR"};
    // A line must have a department to qualify; the flags compared here are the Y/N strings that
    // acceptDepartment writes.
    return line.hasDepartment() && line[WithItemsColumn] != QLatin1String("Y") &&
           line[SearchInventoryColumn] != QLatin1String("Y") && !line.isDoctor() &&
           !examinations.contains(line.department());
}

} // namespace

frmAssessment::frmAssessment(app::AppContext& context, db::Connection& connection, AssessmentDialogs dialogs,
                             QWidget* parent)
    : QDialog(parent), context_(context), connection_(connection), dialogs_(std::move(dialogs)) {
    setObjectName(QStringLiteral("frmAssessment"));
    setWindowTitle(QStringLiteral("Assessment Entry"));
    // A missing department search is replaced by one that always returns no pick, so
    // clsRevenueCode can call it whenever it likes.
    if (!dialogs_.departmentSearch)
        dialogs_.departmentSearch = [](const QString&, const QString&) { return std::optional<QString>(); };
    // entry_ and lookup_ hold references to *rules_, so rules_ is built first. lookup_
    // dereferences dialogs_.pickers, so the caller must supply pickers.
    rules_ = std::make_unique<charges::TimeRateRules>(context_.settings,
                                                      charges::TimeRateRules::databaseSources(connection_));
    entry_ = std::make_unique<AssessmentEntry>(context_.settings, *rules_);
    lookup_ = std::make_unique<charges::ItemLookup>(connection_, context_.settings, *rules_, context_.messages,
                                                    *dialogs_.pickers, charges::PricePath::Assessment);
    revenue_ =
        std::make_unique<charges::clsRevenueCode>(connection_, context_.messages, dialogs_.departmentSearch);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildHeader());
    layout->addWidget(buildGrid(), 1);
    layout->addWidget(buildFooter());
    resize(1180, 640);
    // The banner ticks every 100 ms. Form_Load starts it only when marking up is active; save and
    // close stop it.
    bannerTimer_.setInterval(100);
    connect(&bannerTimer_, &QTimer::timeout, this, &frmAssessment::tickBanner);
}

frmAssessment::~frmAssessment() = default;

QWidget* frmAssessment::buildHeader() {
    auto* header = new QGroupBox(this);
    header->setObjectName(QStringLiteral("fraHeader"));
    auto* grid = new QGridLayout(header);
    txtSname_ = box(header, "txtSname", false);
    // Thirty characters, the same cut Form_Load applies to the patient name it is given.
    txtSname_->setMaxLength(30);
    app::KeyFilterEventFilter::install(txtSname_, app::AllUppers);
    txtHospNum_ = box(header, "txtHospNum", true);
    txtIdnum_ = box(header, "txtIdnum", true);
    txtDoctorID_ = box(header, "txtDoctorID", false);
    txtDoctorID_->setMaximumWidth(90);
    app::KeyFilterEventFilter::install(txtDoctorID_, app::AllUppers);
    // Enter in the doctor box is handled in eventFilter.
    txtDoctorID_->installEventFilter(this);
    cmdDoctor_ = button(header, "cmdDoctor", QStringLiteral("..."));
    cmdDoctor_->setMaximumWidth(32);
    connect(cmdDoctor_, &QPushButton::clicked, this, &frmAssessment::cmdDoctor_Click);
    txtDoctor_ = box(header, "txtDoctor", true);
    txtGross_ = box(header, "txtGross", true);
    txtGross_->setAlignment(Qt::AlignRight);
    QFont big = txtGross_->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    txtGross_->setFont(big);
    chkStat_ = new QCheckBox(QStringLiteral("Stat"), header);
    chkStat_->setObjectName(QStringLiteral("chkStat"));
    // Connected to clicked, which setChecked does not raise, so code that ticks Stat itself calls
    // chkStat_Click as well.
    connect(chkStat_, &QCheckBox::clicked, this, &frmAssessment::chkStat_Click);
    chkPortable_ = new QCheckBox(QStringLiteral("Portable"), header);
    chkPortable_->setObjectName(QStringLiteral("chkPortable"));
    cmdPackage_ = button(header, "cmdPackage", QStringLiteral("&View Package"));
    connect(cmdPackage_, &QPushButton::clicked, this, &frmAssessment::cmdPackage_Click);

    grid->addWidget(new QLabel(QStringLiteral("Patient Name "), header), 0, 0);
    grid->addWidget(txtSname_, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Hosp. Num."), header), 0, 4);
    grid->addWidget(txtHospNum_, 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("Adm. Num."), header), 0, 6);
    grid->addWidget(txtIdnum_, 0, 7);
    grid->addWidget(new QLabel(QStringLiteral("Req. Doctor"), header), 1, 0);
    grid->addWidget(txtDoctorID_, 1, 1);
    grid->addWidget(cmdDoctor_, 1, 2);
    grid->addWidget(txtDoctor_, 1, 3, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Total Amount"), header), 1, 6);
    grid->addWidget(txtGross_, 1, 7);
    auto* ticks = new QHBoxLayout;
    ticks->addWidget(chkStat_);
    ticks->addWidget(chkPortable_);
    ticks->addWidget(cmdPackage_);
    ticks->addStretch(1);
    grid->addLayout(ticks, 2, 0, 1, 8);
    grid->setColumnStretch(3, 2);
    grid->setColumnStretch(5, 1);
    grid->setColumnStretch(7, 1);

    // The banner that announces the active rates, typing itself out.
    Picture1_ = new QWidget(this);
    // Holds the "Cash Patient" caption and the rates message that tickBanner fills; Form_Load
    // shows it only when the assessment marks up.
    Picture1_->setObjectName(QStringLiteral("Picture1"));
    auto* cash = new QLabel(QStringLiteral("Cash Patient"), Picture1_);
    QFont bold = cash->font();
    bold.setBold(true);
    cash->setFont(bold);
    lblMessageRates_ = new QLabel(Picture1_);
    lblMessageRates_->setObjectName(QStringLiteral("lblMessageRates"));
    lblMessageRates_->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    auto* banner = new QHBoxLayout(Picture1_);
    banner->setContentsMargins(4, 0, 4, 0);
    banner->addWidget(cash);
    banner->addWidget(lblMessageRates_, 1);
    grid->addWidget(Picture1_, 3, 0, 1, 8);
    return header;
}

QWidget* frmAssessment::buildGrid() {
    QStringList headers{QString(),
                        QStringLiteral("Department"),
                        QStringLiteral("Code"),
                        QStringLiteral("Particular"),
                        QStringLiteral("Price"),
                        QStringLiteral("Quantity"),
                        QStringLiteral("Amount")};
    // Blank headers pad up to StatColumn and then up to AssessmentColumnCount, so the titles line
    // up with the column constants. Stat, one blank, Discount and Disc. Amt follow StatColumn
    // directly, so the discount titles fit only while those columns sit right after it.
    while (headers.size() < StatColumn)
        headers << QString();
    headers << QStringLiteral("Stat") << QString() << QStringLiteral("Discount")
            << QStringLiteral("Disc. Amt");
    while (headers.size() < AssessmentColumnCount)
        headers << QString();
    lines_ = new app::EntryLines(headers, this);
    // Bookkeeping columns stay hidden, as does every column from LabSectionColumn on. The two
    // discount columns are hidden too when the site does not allow assessment discounts.
    QSet<int> hidden{WithItemsColumn, ZeroPriceColumn, SearchInventoryColumn, LocationColumn, SpecimenColumn};
    for (int c = LabSectionColumn; c < AssessmentColumnCount; ++c)
        hidden.insert(c);
    if (!context_.settings.isAllowAssessmentDiscount)
        hidden.unite({DiscountRateColumn, DiscountAmountColumn});
    lines_->setHiddenColumns(hidden);
    // Price and amount cells show the pricing steps as their tooltip.
    lines_->setToolTipColumn(PriceColumn, PriceStepsColumn);
    lines_->setToolTipColumn(AmountColumn, PriceStepsColumn);
    // Eight lines at most (but at PAX): the eighth never counts as complete, so no ninth is opened.
    const bool unlimited = context_.settings.isClient("PAX");
    // A line is complete only with a department, a code and an amount whose leading number is
    // above zero; outside PAX, line index 7 and later never qualify.
    lines_->setCompleteRule([unlimited](const app::EntryLines& l, int line) {
        return (unlimited || line < lineLimit - 1) && !l.cell(line, DepartmentColumn).trimmed().isEmpty() &&
               !l.cell(line, CodeColumn).trimmed().isEmpty() &&
               app::leadingNumber(l.cell(line, AmountColumn)) > 0;
    });
    app::EntryRules rules;
    // GridEntry consults these on each cell: isLocked decides whether a cell can be edited,
    // lastColumn where Enter leaves the line, and accept checks the typed text and may rewrite it.
    rules.locked = [this](int line, int column) { return isLocked(line, column); };
    rules.lastColumn = [this](int line) { return lastColumn(line); };
    rules.accept = [this](int line, int column, QString& text) { return accept(line, column, text); };
    // Department codes take at most 3 characters, item codes 10 and the stat mark 1.
    rules.maxLength = {{DepartmentColumn, 3}, {CodeColumn, 10}, {StatColumn, 1}};
    rules.numericColumns = {PriceColumn, QuantityColumn, AmountColumn};
    rules.hints = {
        {DepartmentColumn, QStringLiteral(" Press Enter to see all the Departments under column Dept.Code.")},
        {CodeColumn, QStringLiteral(" Type the code or the first letters of the name, then press Enter.")},
        {QuantityColumn, QStringLiteral(" Type the quantity, then press Enter.")},
        {AmountColumn, QStringLiteral(" Type the amount, then press Enter.")},
        {StatColumn, QStringLiteral(" Y: a stat examination, marked up; N: routine. Then press Enter.")}};
    grdTable_ = new app::GridEntry(lines_, rules, this);
    grdTable_->view()->setObjectName(QStringLiteral("grdTable"));
    grdTable_->box()->setObjectName(QStringLiteral("txtEntry"));
    grdTable_->setColumnWidths({30, 90, 90, 400, 90, 80, 100, 0, 0, 0, 0, 50, 0, 80, 90});
    // Each line change refreshes the total. A deleted line needs a full recompute, because
    // recompute prices all lines together.
    connect(grdTable_, &app::GridEntry::linesChanged, this, &frmAssessment::ComputeTotal);
    connect(grdTable_, &app::GridEntry::lineDeleted, this, [this] { recompute(); });
    return grdTable_;
}

QWidget* frmAssessment::buildFooter() {
    auto* footer = new QWidget(this);
    PcMarkUp_ = new QGroupBox(QStringLiteral("Mark Up %"), footer);
    PcMarkUp_->setObjectName(QStringLiteral("PcMarkUp"));
    txtMarkUp_ = box(PcMarkUp_, "txtMarkUp", false);
    // Default mark-up of 30; Form_Load sets 20 at ZOLT.
    txtMarkUp_->setText(QStringLiteral("30"));
    txtMarkUp_->setMaximumWidth(60);
    txtMarkUp_->installEventFilter(this);
    CmdMarkUp_ = button(PcMarkUp_, "CmdMarkUp", QStringLiteral("Mark Up"));
    connect(CmdMarkUp_, &QPushButton::clicked, this, &frmAssessment::CmdMarkUp_Click);
    auto* markUp = new QHBoxLayout(PcMarkUp_);
    markUp->addWidget(txtMarkUp_);
    markUp->addWidget(CmdMarkUp_);
    // Hidden until chkStat_Click shows it.
    PcMarkUp_->hide();

    chkDiscount_ = new QCheckBox(QStringLiteral("Discount"), footer);
    chkDiscount_->setObjectName(QStringLiteral("chkDiscount"));
    connect(chkDiscount_, &QCheckBox::clicked, this, &frmAssessment::chkDiscount_Click);
    fraDiscount_ = new QGroupBox(QStringLiteral("Discount Type/Rate"), footer);
    fraDiscount_->setObjectName(QStringLiteral("fraDiscount"));
    txtDiscType_ = box(fraDiscount_, "txtDiscType", false);
    txtDiscType_->setMaximumWidth(80);
    app::KeyFilterEventFilter::install(txtDiscType_, app::AllUppers);
    txtDiscType_->installEventFilter(this);
    cmdDiscSearch_ = button(fraDiscount_, "cmdDiscSearch", QStringLiteral("..."));
    cmdDiscSearch_->setMaximumWidth(32);
    connect(cmdDiscSearch_, &QPushButton::clicked, this, &frmAssessment::cmdDiscSearch_Click);
    txtDiscTypeDesc_ = box(fraDiscount_, "txtDiscTypeDesc", true);
    cmdDiscSave_ = button(fraDiscount_, "cmdDiscSave", QStringLiteral("&Save"));
    connect(cmdDiscSave_, &QPushButton::clicked, this, &frmAssessment::cmdDiscSave_Click);
    cmdDiscCancel_ = button(fraDiscount_, "cmdDiscCancel", QStringLiteral("&Cancel"));
    // Cancel unticks the box and runs the same handler a click would, since setChecked raises no
    // clicked.
    connect(cmdDiscCancel_, &QPushButton::clicked, this, [this] {
        chkDiscount_->setChecked(false);
        chkDiscount_Click();
    });
    auto* discount = new QHBoxLayout(fraDiscount_);
    discount->addWidget(txtDiscType_);
    discount->addWidget(cmdDiscSearch_);
    discount->addWidget(txtDiscTypeDesc_, 1);
    discount->addWidget(cmdDiscSave_);
    discount->addWidget(cmdDiscCancel_);
    fraDiscount_->hide();

    lblHint_ =
        new QLabel(QStringLiteral(" Press Enter to see all the Departments under column Dept.Code."), footer);
    lblHint_->setObjectName(QStringLiteral("lblHint"));
    // The hint follows the grid's current column.
    connect(grdTable_, &app::GridEntry::hintChanged, lblHint_, &QLabel::setText);
    cmdClear_ = button(footer, "cmdClear", QStringLiteral("Cl&ear"));
    cmdSavePrint_ = button(footer, "cmdSavePrint", QStringLiteral("Save/&Print"));
    cmdSave_ = button(footer, "cmdSave", QStringLiteral("&Save"));
    cmdClose_ = button(footer, "cmdClose", QStringLiteral("&Close"));
    connect(cmdClear_, &QPushButton::clicked, this, &frmAssessment::cmdClear_Click);
    connect(cmdSavePrint_, &QPushButton::clicked, this, [this] { save(true); });
    connect(cmdSave_, &QPushButton::clicked, this, [this] { save(false); });
    // closing_ is set before reject, so any close event that follows passes without a second
    // question.
    connect(cmdClose_, &QPushButton::clicked, this, [this] {
        if (askClose()) {
            closing_ = true;
            reject();
        }
    });

    auto* grid = new QGridLayout(footer);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(chkDiscount_, 0, 0);
    grid->addWidget(fraDiscount_, 0, 1);
    grid->addWidget(PcMarkUp_, 0, 2);
    grid->addWidget(lblHint_, 1, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {cmdClear_, cmdSavePrint_, cmdSave_, cmdClose_})
        buttons->addWidget(b);
    grid->addLayout(buttons, 2, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    return footer;
}

// --- loading ----------------------------------------------------------------------------------------

void frmAssessment::Form_Load(const QString& hospNum, const QString& idNum, const QString& patientName) {
    const app::SiteSettings& s = context_.settings;
    // The name is trimmed, cut to 30 characters and upper-cased, as the box's limit and key filter
    // would make it.
    txtSname_->setText(patientName.trimmed().left(30).toUpper());
    txtHospNum_->setText(hospNum.trimmed());
    txtIdnum_->setText(idNum.trimmed());
    txtDoctorID_->clear();
    txtDoctor_->clear();
    // The visit's account prices its items as it does in the charge window (Tamblor, the company's list,
    // company tag, VA, international); a cash assessment reads rate A, or G where the site says so.
    pricing_ = charges::VisitPricing();
    // A failed account check leaves pricing_ at its default, and so does a visit that is not
    // found. Any other exception leaves Form_Load.
    try {
        app::AccountChecks checks(connection_, context_.messages);
        if (const auto visit = charges::ChargeVisit::load(connection_, s, checks, idNum.trimmed(), hospNum.trimmed()))
            pricing_ = visit->pricing;
    } catch (const charges::AccountCheckFailed&) {
        // The check has told the user; the assessment prices as a cash visit.
    }
    // Whatever the visit's account set, the rate class and the visit keys are overwritten here, so
    // the assessment always prices at A or G.
    pricing_.rateClass = s.IsAllowOPDAssessmentRateG ? QStringLiteral("G") : QStringLiteral("A");
    pricing_.idNum = idNum.trimmed();
    pricing_.hospNum = hospNum.trimmed();
    // State from any earlier load is cleared here.
    lines_->clear();
    unusedPackage_.clear();
    discountType_.clear();
    markUpDone_ = false;
    if (s.isClient("ZOLT"))
        txtMarkUp_->setText(QStringLiteral("20"));

    // The Discount box needs both the site switch and the user's DiscountRight.
    chkDiscount_->setVisible(s.isAllowAssessmentDiscount && DiscountRight);

    // When the rules say that the server's current time, holidays included, is automatically stat,
    // Stat is ticked and its handler is run by hand, because setChecked raises no clicked.
    if (rules_->automaticStat(connection_.serverNow(), charges::fixedHolidays(connection_))) {
        chkStat_->setChecked(true);
        chkStat_Click();
    }
    Picture1_->setVisible(rules_->assessmentMarksUp());
    if (rules_->assessmentMarksUp()) {
        // The first tick runs at once, so the message starts before the first 100 ms have passed.
        tickBanner();
        bannerTimer_.start();
    }
    // Shows the total even for an empty grid.
    ComputeTotal();
    grdTable_->setCurrent(0, DepartmentColumn);
    grdTable_->setFocus();
}

// --- the lines --------------------------------------------------------------------------------------

AssessmentLine frmAssessment::lineAt(int line) const {
    return lines_->lineAs<AssessmentLine>(line);
}

void frmAssessment::store(int line, const AssessmentLine& l) {
    lines_->storeLine(line, l, DepartmentColumn);
}

QList<AssessmentLine> frmAssessment::assessmentLines() const {
    return lines_->linesAs<AssessmentLine>();
}

bool frmAssessment::amountTyped(int line) const {
    const AssessmentLine l = lineAt(line);
    // Doctors' fees and departments entered by amount take a typed amount; other lines get theirs
    // from recompute.
    return l.isDoctor() || enteredByAmount(l);
}

bool frmAssessment::isLocked(int line, int column) const {
    const AssessmentLine l = lineAt(line);
    // Department and code are always open. Price is open only on open-rate lines that are not a
    // doctor's, and quantity on every line but a doctor's. Amount is open only where amountTyped
    // holds, Stat only where statPerLine holds; every other column is locked.
    switch (column) {
    case DepartmentColumn:
    case CodeColumn:
        return false;
    case PriceColumn:
        return l.isDoctor() || l[OpenRateColumn] != QLatin1String("Y");
    case QuantityColumn:
        return l.isDoctor();
    case AmountColumn:
        return !amountTyped(line);
    case StatColumn:
        return !statPerLine(l);
    default:
        return true;
    }
}

bool frmAssessment::statPerLine(const AssessmentLine& line) const {
    // At NOVRA a laboratory examination is marked "Stat" line by line.
    return context_.settings.isClient("NOVRA") && line.isLaboratory() && !line.code().isEmpty();
}

int frmAssessment::lastColumn(int line) const {
    // Enter leaves the line after Stat on NOVRA laboratory lines, after Amount on lines keyed by
    // amount, and otherwise after Quantity.
    if (statPerLine(lineAt(line)))
        return StatColumn;
    return amountTyped(line) ? AmountColumn : QuantityColumn;
}

void frmAssessment::recompute() {
    // Works on a copy of all the lines: AssessmentEntry prices them again with the stat flag, the
    // current mark-up rate and the rules' moment. Each line is stored back before the total is
    // refreshed.
    QList<AssessmentLine> all = assessmentLines();
    entry_->recompute(all, chkStat_->isChecked(), markUpRate(), rules_->moment());
    for (int i = 0; i < all.size(); ++i)
        store(i, all[i]);
    ComputeTotal();
}

void frmAssessment::ComputeTotal() {
    QList<AssessmentLine> all = assessmentLines();
    // With the site switch off, the discount cells are left untouched and only the total is
    // computed.
    if (context_.settings.isAllowAssessmentDiscount) {
        if (!discountType_.isEmpty()) {
            // The callback gives each line its rate: zero for a special laboratory exam, otherwise
            // the rate for the discount type and the line's department, or zero when no rate is
            // found.
            const QString refusal = AssessmentEntry::applyDiscount(all, [this](const AssessmentLine& l) {
                // A special laboratory examination is never discounted.
                if (l.isLaboratory()) {
                    const auto special = db::build_file::LabExamIsSpecial(connection_, l.code());
                    if (!special.isEmpty() && special.first().flag(QStringLiteral("isSpecial")))
                        return app::Percent();
                }
                const auto rate = db::build_file::DiscountRate(connection_, discountType_, l.department());
                return rate.isEmpty() ? app::Percent() : app::Percent::fromDb(rate.first().value(QStringLiteral("Rate")));
            });
            // A refusal undoes the whole discount: the type is forgotten, the box unticked and
            // every discount cell cleared before the reason is shown.
            if (!refusal.isEmpty()) {
                discountType_.clear();
                chkDiscount_->setChecked(false);
                AssessmentEntry::clearDiscount(all);
                context_.messages.exclamation(refusal, caption);
            }
        } else {
            AssessmentEntry::clearDiscount(all);
        }
        for (int i = 0; i < all.size(); ++i)
            store(i, all[i]);
    }
    // The total is taken from the lines as they stand after any discount.
    txtGross_->setText(AssessmentEntry::money(AssessmentEntry::total(all)));
}

void frmAssessment::limitLines(int line, int column) {
    if (context_.settings.isClient("PAX") || line < lineLimit - 1 || column != lastColumn(line))
        return;
    // A zero-length timer defers the message and the move to Save until GridEntry has finished
    // with the accepted cell.
    QTimer::singleShot(0, this, [this] {
        context_.messages.plain(QStringLiteral("Data entry is limited to 8 items only."), caption);
        cmdSave_->setFocus();
    });
}

bool frmAssessment::accept(int line, int column, QString& text) {
    // Returns whether the cell is taken; an acceptX method may rewrite text to what the cell
    // should show. Columns without a handler take the text as typed.
    bool taken = true;
    switch (column) {
    case DepartmentColumn:
        taken = acceptDepartment(line, text);
        break;
    case CodeColumn:
        taken = acceptCode(line, text);
        break;
    case PriceColumn:
        taken = acceptPrice(line, text);
        break;
    case QuantityColumn:
        taken = acceptQuantity(line, text);
        break;
    case AmountColumn:
        taken = acceptAmount(line, text);
        break;
    case StatColumn:
        taken = acceptStat(line, text);
        break;
    default:
        break;
    }
    if (taken)
        limitLines(line, column);
    return taken;
}

bool frmAssessment::acceptDepartment(int line, QString& text) {
    // An unknown department refuses the cell.
    if (!revenue_->ValidateRevenue(text.trimmed().toUpper()))
        return false;
    AssessmentLine l = lineAt(line);
    // A different department starts the line over: earlier fields are dropped, and only the
    // department, its name, its flags and its location are set. Entering the same department again
    // keeps the line as it is.
    if (l.department() != revenue_->RevenueID()) {
        l = AssessmentLine();
        l[DepartmentColumn] = revenue_->RevenueID();
        l[ParticularColumn] = revenue_->Revenue();
        l[WithItemsColumn] = revenue_->WithItems() ? QStringLiteral("Y") : QStringLiteral("N");
        l[ZeroPriceColumn] = QStringLiteral("N");
        l[SearchInventoryColumn] = revenue_->SearchInventory() ? QStringLiteral("Y") : QStringLiteral("N");
        l[LocationColumn] = revenue_->LocationID();
        store(line, l);
        ComputeTotal();
    }
    // The cell shows RevenueID() instead of the typed text, whatever its case or padding.
    text = revenue_->RevenueID();
    return true;
}

bool frmAssessment::acceptCode(int line, QString& text) {
    // The lookup works on ChargeLine copies of all lines, so it sees the other lines too; the
    // result for this line is then copied back.
    QList<charges::ChargeLine> all;
    for (const AssessmentLine& l : assessmentLines())
        all.append(l.toChargeLine());
    const auto outcome = lookup_->lookUp(all, line, text, pricing_, rules_->moment());
    // Unchanged refuses the cell and leaves the line as it was.
    if (outcome.result == charges::LookupOutcome::Result::Unchanged)
        return false;
    AssessmentLine l = lineAt(line);
    l.takeFromChargeLine(all[line]);
    if (l.isDoctor()) {
        // A doctor's fee: "(PF) DR. " and the doctor's name; no price or quantity, the fee as amount.
        charges::clsDoctor doctor(connection_);
        doctor.setCode(l.code());
        l[ParticularColumn] = app::doctorName(app::DoctorNameOrder::Fee, doctor.LastName, doctor.FirstName);
        l[PriceColumn].clear();
        l[QuantityColumn].clear();
        // When the lookup left no amount, the pickers offer the doctor's fee; a declined pick
        // leaves the amount blank.
        if (l[AmountColumn].trimmed().isEmpty() && dialogs_.pickers) {
            if (const auto fee = dialogs_.pickers->pickDoctorFee(l.code(), l[ParticularColumn]))
                l[AmountColumn] = AssessmentEntry::money(*fee);
        }
    } else if (outcome.result == charges::LookupOutcome::Result::Filled &&
               l[QuantityColumn].trimmed().isEmpty()) {
        l[QuantityColumn] = QStringLiteral("1");
    }
    store(line, l);
    recompute();
    // Refused still stores and recomputes first, so whatever the lookup changed is shown. It then
    // refuses the cell, and may send the cursor back to the department.
    if (outcome.result == charges::LookupOutcome::Result::Refused) {
        if (outcome.backToDepartment)
            grdTable_->setCurrent(line, DepartmentColumn);
        return false;
    }
    text = l.code();
    return true;
}

bool frmAssessment::acceptPrice(int line, QString& text) {
    AssessmentLine l = lineAt(line);
    const auto price = app::Money::parse(text, QStringLiteral("Price"));
    // Negative prices are refused; unreadable text shows the parser's own error.
    if (!price || price->isNegative()) {
        context_.messages.plain(price ? QStringLiteral("Price should not be below Zero!") : price.error, caption);
        return false;
    }
    l[PriceColumn] = AssessmentEntry::money(*price);
    // A typed price becomes the base price and drops the price chain. The steps record just the
    // typed value for the tooltip.
    l[BasePriceColumn] = l[PriceColumn];
    l[PriceChainColumn].clear();
    l[PriceStepsColumn] = QStringLiteral("typed price=") + price->plain();
    if (l[QuantityColumn].trimmed().isEmpty())
        l[QuantityColumn] = QStringLiteral("1");
    store(line, l);
    text = l[PriceColumn];
    recompute();
    return true;
}

app::Percent frmAssessment::markUpRate() const {
    const auto rate = app::Money::parse(txtMarkUp_->text(), QStringLiteral("Mark Up"));
    // The parsed centavos are scaled by Percent::scale / 100 units per centavo. Example: "30"
    // parses to 3000 centavos, giving 3000 × (scale / 100) units. Negative or unreadable text
    // gives a default Percent().
    return rate && !rate->isNegative() ? app::Percent::fromUnits(rate->centavos() * (app::Percent::scale / 100))
                                       : app::Percent();
}

bool frmAssessment::acceptQuantity(int line, QString& text) {
    AssessmentLine l = lineAt(line);
    // A line with no code takes any quantity text unchecked.
    if (l.code().isEmpty())
        return true;
    const auto typed = app::Quantity::parse(text, QStringLiteral("Quantity"));
    if (!typed || !typed->isPositive()) {
        // An empty, zero or negative quantity asks for a quantity; unreadable text shows the
        // parser's error.
        context_.messages.plain(typed || text.trimmed().isEmpty() ? QStringLiteral("Input quantity.") : typed.error,
                                caption);
        return false;
    }
    const app::Quantity quantity = *typed;
    text = quantity.plain();
    // Stock is checked against the parsed quantity before it is stored, so a refusal keeps the old
    // quantity.
    const QString noStock = lookup_->stockRefusal(l.toChargeLine(), quantity);
    if (!noStock.isEmpty()) {
        context_.messages.critical(noStock, QStringLiteral("Notification"));
        return false;
    }
    l[QuantityColumn] = text.trimmed();
    // On NOVRA laboratory lines the stat mark starts from the Stat box and can then be changed in
    // the Stat column.
    if (statPerLine(l))
        l[StatColumn] = chkStat_->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    store(line, l);
    recompute();
    return true;
}

bool frmAssessment::acceptStat(int line, QString& text) {
    const QString mark = text.trimmed().toUpper();
    // Only Y or N is taken, after trimming and upper-casing.
    if (mark != QLatin1String("Y") && mark != QLatin1String("N")) {
        context_.messages.plain(QStringLiteral("Type Y for a stat examination, N for a routine one."), caption);
        return false;
    }
    AssessmentLine l = lineAt(line);
    l[StatColumn] = mark;
    text = mark;
    store(line, l);
    recompute();
    return true;
}

bool frmAssessment::acceptAmount(int line, QString& text) {
    AssessmentLine l = lineAt(line);
    const auto amount = app::Money::parse(text, QStringLiteral("Amount"));
    if (!amount || amount->isNegative()) {
        context_.messages.plain(amount ? QStringLiteral("Amount should not be below Zero!") : amount.error, caption);
        return false;
    }
    l[AmountColumn] = AssessmentEntry::money(*amount);
    store(line, l);
    text = l[AmountColumn];
    // A typed amount only refreshes the total; recompute is not run, so the amount is not priced
    // again here.
    ComputeTotal();
    return true;
}

// --- stat, mark-up, banner ----------------------------------------------------------------------------

void frmAssessment::chkStat_Click() {
    // Prices are worked out again first, so the grid shows the effect of Stat. The mark-up panel
    // opens only when the rules do not already mark up, no mark-up was applied yet, the site is
    // not VEK and Stat is ticked.
    recompute();
    if (!rules_->assessmentMarksUp() && !markUpDone_ && !context_.settings.isClient("VEK") &&
        chkStat_->isChecked()) {
        PcMarkUp_->show();
        txtMarkUp_->setFocus();
        txtMarkUp_->selectAll();
    }
}

void frmAssessment::CmdMarkUp_Click() {
    // Prices again with the rate now in the box and sets markUpDone_, so ticking Stat again does
    // not reopen the panel during this entry.
    recompute();
    PcMarkUp_->hide();
    markUpDone_ = true;
    cmdSave_->setFocus();
}

void frmAssessment::tickBanner() {
    // The category is read once a second; the message types itself out every tick.
    if (bannerTicks_++ % 10 == 0) {
        // A DbError empties the message, and typedBanner then works the label toward an empty
        // banner.
        try {
            bannerMessage_ = charges::TimeRateRules::bannerMessage(
                rules_->GetMarkUpCategory(rules_->moment(), charges::MarkUpLine{}));
        } catch (const db::DbError&) {
            bannerMessage_.clear(); // the banner waits for the database
        }
    }
    const QString next = charges::TimeRateRules::typedBanner(lblMessageRates_->text(), bannerMessage_);
    // The label is set only when the next text differs from the present one.
    if (next != lblMessageRates_->text())
        lblMessageRates_->setText(next);
}

// --- saving -------------------------------------------------------------------------------------------

bool frmAssessment::save(bool print) {
    // An open cell edit is committed first; if the grid refuses it, nothing is saved.
    if (!grdTable_->commit())
        return false;
    AssessmentHeader header;
    header.patientName = txtSname_->text();
    header.idNum = txtIdnum_->text();
    header.hospNum = txtHospNum_->text();
    header.doctorId = txtDoctorID_->text().trimmed();
    header.doctorName = txtDoctor_->text();
    // Empty when no user is logged in.
    header.employeeCode = context_.currentUser ? context_.currentUser->EmployeeCode : QString();
    header.discountType = discountType_;
    header.discountHolder = discountHolder_;
    header.stat = chkStat_->isChecked();
    header.pricing = pricing_;
    const QList<AssessmentLine> all = assessmentLines();
    AssessmentSave saving(connection_, context_.settings);
    try {
        // A refusal is shown plainly and nothing is saved. AssessmentRefused from save is shown
        // the same way, while a DbError gets the retry message and the lines stay as keyed.
        if (const QString refusal = saving.refusal(header, all); !refusal.isEmpty()) {
            context_.messages.plain(refusal, caption);
            return false;
        }
        savedNumber_ = saving.save(header, all);
    } catch (const AssessmentRefused& e) {
        context_.messages.plain(e.text, caption);
        return false;
    } catch (const db::DbError& e) {
        context_.messages.exclamation(
            QStringLiteral("The assessment could not be saved; nothing was written and the lines are kept. "
                           "Try again. (%1)")
                .arg(e.message()),
            caption);
        return false;
    }
    // From here on the save has succeeded: the banner stops and the name is cleared before
    // printing or showing the number.
    bannerTimer_.stop();
    txtSname_->clear();
    if (print) {
        // The assessment is saved: a failing printout does not undo it.
        try {
            PrintAssessmentSlip(context_, savedNumber_, header.idNum);
            // A showSlip callback replaces the report viewer.
            if (dialogs_.showSlip)
                dialogs_.showSlip();
            else
                reports::ReportSession::of(context_).ShowReport(false, QStringLiteral("Print ChargeSlip"),
                                                                false);
        } catch (const std::exception& e) {
            context_.messages.exclamation(
                QStringLiteral(
                    "Assessment %1 was saved, but its slip could not be printed: %2 Re-print it from "
                    "Assessment Status.")
                    .arg(savedNumber_, QString::fromStdString(e.what())),
                caption);
        }
    } else if (dialogs_.showNumber) {
        dialogs_.showNumber(savedNumber_);
    } else {
        // Without printing and without a showNumber callback, the saved number is shown modally in
        // frmChargeSlipNo.
        charges::frmChargeSlipNo number(savedNumber_, this);
        number.exec();
    }
    // closing_ is set so that closing the accepted dialog does not ask about unsaved lines.
    closing_ = true;
    QDialog::accept();
    return true;
}

bool frmAssessment::askClose() {
    // Lines keyed and not saved are named, and then Enter keeps the window open.
    int keyed = 0;
    // Only lines with a department count as keyed. Example: two such lines give "The 2 lines keyed
    // here are not saved and will be lost."
    for (const AssessmentLine& l : assessmentLines())
        if (l.hasDepartment())
            ++keyed;
    QString text = QStringLiteral("Are you sure to close this form?");
    if (keyed > 0)
        text += QStringLiteral("\n\n%1 keyed here %2 not saved and will be lost.")
                    .arg(keyed == 1 ? QStringLiteral("The line") : QStringLiteral("The %1 lines").arg(keyed),
                         keyed == 1 ? QStringLiteral("is") : QStringLiteral("are"));
    return context_.messages.show({text, QStringLiteral("OPD Registration System"), app::Messages::Icon::Question,
                                   app::Messages::Buttons::OkCancel,
                                   keyed > 0 ? app::Messages::Answer::Cancel : app::Messages::Answer::Ok}) ==
           app::Messages::Answer::Ok;
}

void frmAssessment::closeEvent(QCloseEvent* event) {
    // After a save or an answered Close button, closing_ skips the question.
    if (!closing_ && !askClose()) {
        event->ignore();
        return;
    }
    // The banner stops on every close that goes through.
    bannerTimer_.stop();
    QDialog::closeEvent(event);
}

bool frmAssessment::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses are handled here; every other event passes on.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == txtDoctorID_ && enter) {
        // Enter in the doctor box opens the doctor lookup unless the box holds "0", then moves to
        // the grid either way; the key is consumed.
        if (txtDoctorID_->text().trimmed() != QLatin1String("0"))
            cmdDoctor_Click();
        grdTable_->setFocus();
        return true;
    }
    if (watched == txtMarkUp_ && enter) {
        // Enter in the mark-up box applies the mark-up, just as the button does.
        CmdMarkUp_Click();
        return true;
    }
    if (watched == txtDiscType_ && enter) {
        // Enter in the discount-type box runs the discount search.
        cmdDiscSearch_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace opd::assessment
