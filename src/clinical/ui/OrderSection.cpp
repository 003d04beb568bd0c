/*
 * Builds the visit window's order-entry section: four exam lists (laboratory, x-ray, ultrasound,
 * other departments), a grid of order lines, a grid of ordered profiles' members, and a
 * requesting-doctor panel. Picking rules and the order lines live in OrderPicking; this widget
 * turns clicks and key presses into its calls and redraws both grids with showOrders(). Saving
 * runs in steps: cmdSave_Click() checks the lines and pending duplicates and opens the doctor
 * panel, txtDoctorID_Enter() finds the doctor, and cmdOK_Click() confirms the user, takes an
 * approval number, asks about charges already made today, saves, emits requestsSaved, resets the
 * lists and prints. Service errors are shown through Messages::applicationError with "frmFinal"
 * and a procedure name.
 */
#include "OrderSection.h"

#include "app/ActionGuard.h"
#include "app/DoctorName.h"
#include "app/KeyFilters.h"
#include "app/Messages.h"
#include "app/RevalidateUser.h"
#include "app/SiteSettings.h"
#include "app/ui/KeyFilterEventFilter.h"
#include "charges/TimeRateRules.h"
#include "components/CurrentUser.h"
#include "db/DbError.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace opd::clinical {

namespace {

// One heading per order-grid column; column 0 is blank and kept hidden.
const QStringList orderHeadings = {QString(),
                                   QStringLiteral("DEPT"),
                                   QStringLiteral("CODE"),
                                   QStringLiteral("DESCRIPTION"),
                                   QStringLiteral("QTY"),
                                   QStringLiteral("AMOUNT"),
                                   QStringLiteral("SECTION"),
                                   QStringLiteral("STAT"),
                                   QStringLiteral("REMARKS"),
                                   QStringLiteral("LIST"),
                                   QStringLiteral("STRING"),
                                   QStringLiteral("INDEX"),
                                   QStringLiteral("SPECIMEN"),
                                   QStringLiteral("TRANSPLANT"),
                                   QStringLiteral("DIALYSIS"),
                                   QStringLiteral("AMPICKUP"),
                                   QStringLiteral("PROCEDURE REASON")};
// Caption of the message shown when no requesting doctor is given.
const QString doctorCaption = QStringLiteral("DoctorId");

// Made without a parent; the layout reparents it. Rows are the font's height plus 8 pixels, and
// cells are read-only with one whole row selected at a time.
QTableWidget* makeGrid(const QString& name, const QStringList& headings) {
    auto* grid = new QTableWidget(0, int(headings.size()));
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(headings);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setAlternatingRowColors(true);
    return grid;
}

} // namespace

OrderSection::OrderSection(OrderSectionServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
    setObjectName(QStringLiteral("fraOrders"));
    // Built in order of need: rules_ reads settings and the database, picking_ takes rules_ and
    // this widget, and buildLayout() must come before LoadExamLists(), which fills the lists and
    // draws the grids.
    rules_ = std::make_unique<charges::TimeRateRules>(
        *services_.settings, charges::TimeRateRules::databaseSources(*services_.connection));
    picking_ = std::make_unique<OrderPicking>(*services_.connection, *services_.settings, *rules_,
                                              *services_.messages, *this, services_.cleared);
    saving_ = std::make_unique<RequestSaving>(*services_.connection, *services_.settings);
    buildLayout();
    LoadExamLists();
}

OrderSection::~OrderSection() = default;

QString OrderSection::unsavedWork() const {
    int lines = 0;
    // Only lines with a code count; e.g. three coded lines give "3 order lines not yet saved",
    // none gives an empty string.
    for (const OrderLine& line : picking_->orders().lines())
        if (!line.code().isEmpty())
            ++lines;
    return lines == 0 ? QString()
                      : lines == 1 ? QStringLiteral("1 order line not yet saved")
                                   : QStringLiteral("%1 order lines not yet saved").arg(lines);
}

const OrderLines& OrderSection::orders() const {
    return picking_->orders();
}

QListWidget* OrderSection::makeList(const QString& name) {
    auto* list = new QListWidget;
    list->setObjectName(name);
    list->setFont(QFont(QStringLiteral("Monospace")));
    // The event filter lets Space toggle the current item through eventFilter().
    list->installEventFilter(this);
    return list;
}

const QString OrderSection::pathologyCaption = QStringLiteral("Cytology & Surg. Pathology Exam.");

void OrderSection::openRequestEntry(const QString& dept, const QString& caption) {
    try {
        // Opens only when the service exists and picking_ allows that department; an exception
        // from either is reported rather than passed on.
        if (services_.openRequestEntry && picking_->mayOpenRequestEntry(dept))
            services_.openRequestEntry(*this, dept, caption);
    } catch (const std::exception& e) {
        services_.messages->applicationError(QString::fromUtf8(e.what()), QStringLiteral("frmFinal"),
                                             QStringLiteral("cmdSearch_Click"), 0);
    }
}

void OrderSection::openPathologyRequest() {
    // Pathology requests go through the laboratory department with their own caption.
    openRequestEntry(QStringLiteral("LB"), pathologyCaption);
}

void OrderSection::buildLayout() {
    lstListLaboratory_ = makeList(QStringLiteral("lstListLaboratory"));
    lstListXray_ = makeList(QStringLiteral("lstListXray"));
    lstListUltra_ = makeList(QStringLiteral("lstListUltra"));
    lstListOthers_ = makeList(QStringLiteral("lstListOthers"));
    // The other-departments list uses the section's font instead of the monospace one.
    lstListOthers_->setFont(font());
    auto* exams = new QGroupBox(QStringLiteral("Common Diagnostic Exams"));
    exams->setObjectName(QStringLiteral("Frame2"));
    auto* examsLayout = new QGridLayout(exams);
    const QList<QPair<QListWidget*, QString>> lists = {
        {lstListLaboratory_, QStringLiteral("La&boratory")},
        {lstListXray_, QStringLiteral("&X-ray")},
        {lstListUltra_, QStringLiteral("&Ultrasound")},
        {lstListOthers_, QStringLiteral("&Other Departments")}};
    const QStringList searchNames = {QStringLiteral("cmdSearchLaboratory"), QStringLiteral("cmdSearchXray"),
                                     QStringLiteral("cmdSearchUltra")};
    const QStringList searchCaptions = {QStringLiteral("Search Laboratory Exams"),
                                        QStringLiteral("Search Xray Exams"),
                                        QStringLiteral("Search Ultrasound Exams")};
    const QStringList depts = {QStringLiteral("LB"), QStringLiteral("XR"), QStringLiteral("US")};
    for (int i = 0; i < lists.size(); ++i) {
        auto* label = new QLabel(lists[i].second);
        label->setBuddy(lists[i].first);
        examsLayout->addWidget(label, 0, i);
        examsLayout->addWidget(lists[i].first, 1, i);
        // Only the first three lists get a search button; lists, searchNames, searchCaptions and
        // depts line up by index.
        if (i < 3) {
            auto* search = new QPushButton(searchCaptions[i]);
            search->setObjectName(searchNames[i]);
            searchButtons_ << search;
            examsLayout->addWidget(search, 2, i);
            // Copied per pass so each button's lambda keeps its own department code.
            const QString dept = depts[i];
            connect(search, &QPushButton::clicked, this, [this, dept] { openRequestEntry(dept, QString()); });
            // The search buttons are greyed out when there is no openRequestEntry service.
            search->setEnabled(bool(services_.openRequestEntry));
        }
    }
    for (int i = 0; i < 3; ++i)
        examsLayout->setColumnStretch(i, 3);
    examsLayout->setColumnStretch(3, 2);
    lstListOthers_->setEnabled(bool(services_.openOtherDepartment));
    // The click flips the check first, so listClicked() gets the state the nurse asked for; the
    // pick's outcome may then set it back.
    for (QListWidget* list : {lstListLaboratory_, lstListXray_, lstListUltra_})
        connect(list, &QListWidget::itemClicked, this, [this, list](QListWidgetItem* item) {
            item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            listClicked(list, item);
        });
    connect(lstListOthers_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        othersClicked(item);
    });

    mshflexOrders_ = makeGrid(QStringLiteral("mshflexOrders"), orderHeadings);
    // Column 0 and the columns from ListColumn to AmPickupColumn hold line data that is kept but
    // not shown.
    mshflexOrders_->setColumnHidden(0, true);
    for (int c = ListColumn; c <= AmPickupColumn; ++c)
        mshflexOrders_->setColumnHidden(c, true);
    const QList<QPair<int, int>> widths = {{DeptColumn, 45}, {CodeColumn, 70},    {DescriptionColumn, 200},
                                           {QtyColumn, 35},  {AmountColumn, 80},  {SectionColumn, 65},
                                           {StatColumn, 45}, {RemarksColumn, 140}};
    for (const auto& [column, width] : widths)
        mshflexOrders_->setColumnWidth(column, width);
    mshflexOrders_->horizontalHeader()->setStretchLastSection(true);
    mshflexOrders_->installEventFilter(this);
    // Double-click removes a line, the same as Delete, F3 and the Delete button.
    connect(mshflexOrders_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        mshflexOrders_->selectRow(row);
        removeCurrentLine();
    });
    mshflexProfileList_ = makeGrid(QStringLiteral("mshflexProfileList"),
                                   {QString(), QStringLiteral("ExamID"), QStringLiteral("ExamName"),
                                    QStringLiteral("ProfileID"), QStringLiteral("ProfileName")});
    mshflexProfileList_->setColumnHidden(0, true);
    mshflexProfileList_->horizontalHeader()->setStretchLastSection(true);
    for (const auto& [column, width] : QList<QPair<int, int>>{{1, 70}, {2, 150}, {3, 70}})
        mshflexProfileList_->setColumnWidth(column, width);

    cmdDelete_ = new QPushButton(QStringLiteral("&Delete"));
    cmdDelete_->setObjectName(QStringLiteral("cmdDelete"));
    cmdDelete_->setToolTip(
        QStringLiteral("Removes the chosen order line (double-click or Delete on the line does "
                       "the same)"));
    cmdSave_ = new QPushButton(QStringLiteral("&Save"));
    cmdSave_->setObjectName(QStringLiteral("cmdSave"));
    connect(cmdDelete_, &QPushButton::clicked, this, &OrderSection::removeCurrentLine);
    connect(cmdSave_, &QPushButton::clicked, this, &OrderSection::cmdSave_Click);

    pctRequestingDoctor_ = new QFrame;
    pctRequestingDoctor_->setObjectName(QStringLiteral("pctRequestingDoctor"));
    pctRequestingDoctor_->setFrameShape(QFrame::StyledPanel);
    txtDoctorID_ = new QLineEdit;
    txtDoctorID_->setObjectName(QStringLiteral("txtDoctorID"));
    txtDoctorID_->setMaximumWidth(120);
    txtDoctorID_->setToolTip(
        QStringLiteral("A doctor's code or the beginning of a name, then Enter; 0 to type a "
                       "doctor who is not on the list"));
    txtDoctor_ = new QLineEdit;
    txtDoctor_->setObjectName(QStringLiteral("txtDoctor"));
    txtDoctor_->setMinimumWidth(300);
    txtDoctor_->setMaxLength(120);
    // Typed doctor names pass through the app::SafeQuoteKey key filter.
    app::KeyFilterEventFilter::install(txtDoctor_, &app::SafeQuoteKey);
    cmdOK_ = new QPushButton(QStringLiteral("OK"));
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    auto* doctorLayout = new QHBoxLayout(pctRequestingDoctor_);
    auto* doctorTitle = new QLabel(QStringLiteral("   Requesting Doctor"));
    doctorTitle->setStyleSheet(QStringLiteral("font-weight: bold"));
    auto* doctorLabel = new QLabel(QStringLiteral("Re&q. Doctor"));
    doctorLabel->setBuddy(txtDoctorID_);
    doctorLayout->addWidget(doctorTitle);
    doctorLayout->addWidget(doctorLabel);
    doctorLayout->addWidget(txtDoctorID_);
    doctorLayout->addWidget(txtDoctor_, 1);
    doctorLayout->addWidget(cmdOK_);
    // Enter in either doctor box is handled in eventFilter().
    txtDoctorID_->installEventFilter(this);
    txtDoctor_->installEventFilter(this);
    connect(cmdOK_, &QPushButton::clicked, this, &OrderSection::cmdOK_Click);
    // Hidden until cmdSave_Click() has passed all its checks.
    pctRequestingDoctor_->hide();

    auto* ordersLabel = new QLabel(QStringLiteral("Orders (double-click or Delete removes a line)"));
    auto* bottom = new QHBoxLayout;
    auto* ordersBox = new QVBoxLayout;
    ordersBox->addWidget(ordersLabel);
    ordersBox->addWidget(mshflexOrders_);
    auto* profileBox = new QVBoxLayout;
    profileBox->addWidget(new QLabel(QStringLiteral("Members of the ordered profiles")));
    profileBox->addWidget(mshflexProfileList_);
    bottom->addLayout(ordersBox, 5);
    bottom->addLayout(profileBox, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pctRequestingDoctor_, 1);
    buttons->addStretch();
    buttons->addWidget(cmdDelete_);
    buttons->addWidget(cmdSave_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(exams, 3);
    layout->addLayout(bottom, 2);
    layout->addLayout(buttons);
}

void OrderSection::setVisit(const OrderVisit& visit) {
    // The same visit read again (F5) keeps what was ordered and not yet saved; another visit starts
    // afresh.
    const bool sameVisit = !visit.idNum.trimmed().isEmpty() &&
                           picking_->visit().idNum.trimmed() == visit.idNum.trimmed();
    // picking_ always gets the new visit data, even for the same id; the lists, which also reset
    // picking_, reload only for another visit.
    picking_->setVisit(visit);
    if (!sameVisit)
        LoadExamLists();
}

void OrderSection::fillList(QListWidget* list, const QStringList& items) {
    list->clear();
    for (const QString& text : items) {
        auto* item = new QListWidgetItem(text, list);
        // ItemIsUserCheckable is left out, so Qt does not toggle the check itself; the click
        // handlers and Space in eventFilter() do it, exactly once.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
}

void OrderSection::LoadExamLists() {
    // Remarks and picked orders are dropped before the lists are read again.
    lastRemarks_ = {};
    picking_->reset();
    db::Connection& c = *services_.connection;
    try {
        // Each list is read before it is cleared, so if one read throws, that list and the ones
        // after it keep their old items; the grids are still redrawn.
        fillList(lstListLaboratory_, ExamLists::load(c, ExamList::Laboratory));
        fillList(lstListXray_, ExamLists::load(c, ExamList::Xray));
        fillList(lstListUltra_, ExamLists::load(c, ExamList::Ultrasound));
        fillList(lstListOthers_, ExamLists::loadOthers(c));
    } catch (const std::exception& e) {
        services_.messages->applicationError(QString::fromUtf8(e.what()), QStringLiteral("frmFinal"),
                                             QStringLiteral("LoadExamLists"), 0);
    }
    showOrders();
}

OrderRemarks OrderSection::askRemarks(const QString& examId, const QString& deptId) {
    // Kept so cmdOK_Click() takes its transplant and dialysis codes from the most recent answer.
    lastRemarks_ = services_.askRemarks(picking_->visit().idNum, examId, deptId);
    return lastRemarks_;
}

void OrderSection::listClicked(QListWidget* list, QListWidgetItem* item) {
    ExamList which;
    // The list is known by its object name; a name ExamLists does not recognise is ignored.
    if (!ExamLists::fromName(list->objectName(), &which))
        return;
    try {
        const PickOutcome out =
            picking_->pick(which, item->text(), list->row(item), item->checkState() == Qt::Checked);
        item->setCheckState(out.checked ? Qt::Checked : Qt::Unchecked);
        for (const OrderLine& line : out.uncheckedLines)
            uncheckItem(line[ListColumn], line[StringColumn]);
    } catch (const std::exception& e) {
        // After a failure the check mark is set to whether the orders really hold that code.
        item->setCheckState(
            picking_->orders().contains(ExamLists::department(which), ExamLists::codeOf(item->text()))
                ? Qt::Checked
                : Qt::Unchecked);
        services_.messages->applicationError(QString::fromUtf8(e.what()), QStringLiteral("frmFinal"),
                                             list->objectName() + QStringLiteral("_Click"), 0);
    }
    showOrders();
}

void OrderSection::othersClicked(QListWidgetItem* item) {
    try {
        const OtherDeptStep step =
            picking_->pickOtherDepartment(item->text(), item->checkState() == Qt::Checked);
        // Refused unchecks the item, Nothing does nothing, and any other step is handed to
        // openOtherDepartment when that service exists.
        if (step == OtherDeptStep::Refused)
            item->setCheckState(Qt::Unchecked);
        else if (step != OtherDeptStep::Nothing && services_.openOtherDepartment)
            services_.openOtherDepartment(*this, step, item->text());
    } catch (const std::exception& e) {
        item->setCheckState(Qt::Unchecked);
        services_.messages->applicationError(QString::fromUtf8(e.what()), QStringLiteral("frmFinal"),
                                             QStringLiteral("lstListOthers_Click"), 0);
    }
}

void OrderSection::ordersChanged(const QList<OrderLine>& removed) {
    // Unchecks the list items behind the removed lines, then redraws.
    for (const OrderLine& line : removed)
        uncheckItem(line[ListColumn], line[StringColumn]);
    showOrders();
}

void OrderSection::uncheckOtherDepartment(const QString& item) {
    // Qt::MatchFixedString compares the whole text without regard to case.
    for (QListWidgetItem* i : lstListOthers_->findItems(item.trimmed(), Qt::MatchFixedString))
        i->setCheckState(Qt::Unchecked);
}

void OrderSection::uncheckItem(const QString& listName, const QString& text) {
    // A line stores its source list's object name in ListColumn and the item text in StringColumn;
    // only the three exam lists are searched.
    for (QListWidget* list : {lstListLaboratory_, lstListXray_, lstListUltra_})
        if (list->objectName() == listName)
            for (QListWidgetItem* item : list->findItems(text, Qt::MatchExactly))
                item->setCheckState(Qt::Unchecked);
}

void OrderSection::showOrders() {
    const OrderLines& lines = picking_->orders();
    // Repainting is paused while every cell is replaced.
    mshflexOrders_->setUpdatesEnabled(false);
    // The grid always shows one row: an empty one when nothing is ordered.
    mshflexOrders_->setRowCount(std::max(1, lines.size()));
    for (int r = 0; r < mshflexOrders_->rowCount(); ++r)
        for (int c = 0; c < OrderColumnCount; ++c) {
            // Every cell is new; the blank placeholder row gets empty text.
            auto* cell = new QTableWidgetItem(r < lines.size() ? lines.at(r)[c] : QString());
            cell->setToolTip(cell->text()); // a long remark is read whole here
            if (c == AmountColumn || c == QtyColumn)
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            mshflexOrders_->setItem(r, c, cell);
        }
    mshflexOrders_->setUpdatesEnabled(true);
    const QList<ProfileMember>& members = picking_->profileMembers();
    // The profile grid has exactly one row per member, and none when there are no members.
    mshflexProfileList_->setRowCount(int(members.size()));
    for (int r = 0; r < members.size(); ++r) {
        const ProfileMember& m = members[r];
        const QStringList cells = {QString(), m.examId, m.examName, m.profileId, m.profileName};
        for (int c = 0; c < cells.size(); ++c)
            mshflexProfileList_->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
}

void OrderSection::removeCurrentLine() {
    const int row = mshflexOrders_->currentRow();
    // Also rejects the blank placeholder row: with no orders the grid's row 0 fails row >= 0
    // lines.
    if (row < 0 || row >= picking_->orders().size())
        return;
    const OrderLine line = picking_->removeLine(row);
    uncheckItem(line[ListColumn], line[StringColumn]);
    showOrders();
    // Keeps the same row, or the last one; removing row 2 of three lines leaves rows 0 and 1, so
    // row 1 is chosen.
    mshflexOrders_->setCurrentCell(std::min(row, mshflexOrders_->rowCount() - 1), DescriptionColumn);
}

void OrderSection::cmdSave_Click() {
    app::Messages& m = *services_.messages;
    const QList<OrderLine>& lines = picking_->orders().lines();
    // An empty refusal means the lines may be saved; a blank request is warned about, any other
    // reason only informs.
    const QString why = RequestSaving::refusal(lines);
    if (why == RequestSaving::blankRequest) {
        m.exclamation(why);
        return;
    }
    if (!why.isEmpty()) {
        m.information(why);
        return;
    }
    try {
        // Each pending duplicate is shown, and any one of them stops the save.
        const QStringList pending = saving_->SameRequestPending(picking_->visit().idNum, lines);
        for (const QString& text : pending)
            m.information(text);
        if (!pending.isEmpty())
            return;
    } catch (const std::exception& e) {
        // A check that could not be made never lets the request through.
        m.applicationError(QString::fromUtf8(e.what()), QStringLiteral("frmFinal"),
                           QStringLiteral("SameRequestPending"), 0);
        return;
    }
    // The name box stays locked until "0" is typed or a doctor is found.
    txtDoctor_->setEnabled(false);
    pctRequestingDoctor_->show();
    txtDoctorID_->setFocus();
    txtDoctorID_->selectAll();
}

void OrderSection::txtDoctorID_Enter() {
    const QString typed = txtDoctorID_->text().trimmed();
    // "0" unlocks the name box for a doctor who is not on the list.
    if (typed == QLatin1String("0")) {
        txtDoctor_->setEnabled(true);
        txtDoctor_->clear();
        txtDoctor_->setFocus();
        return;
    }
    std::optional<PickedDoctor> doctor;
    try {
        // Searches by the typed text and the visit's service; with no searchDoctor service the
        // doctor stays empty and the no-doctor message follows.
        if (services_.searchDoctor)
            doctor = services_.searchDoctor(typed, picking_->visit().serviceId);
    } catch (const std::exception& e) {
        services_.messages->applicationError(QString::fromUtf8(e.what()), QStringLiteral("frmFinal"),
                                             QStringLiteral("txtDoctorID_KeyPress"), 0);
        return;
    }
    if (!doctor) {
        services_.messages->critical(RequestSaving::noDoctor, doctorCaption);
        return;
    }
    txtDoctor_->setEnabled(false);
    // The found doctor's name fills the locked box and the code box is replaced with the doctor's
    // own code.
    txtDoctor_->setText(
        app::doctorName(app::DoctorNameOrder::FirstLast, doctor->lastName, doctor->firstName));
    txtDoctorID_->setText(doctor->code);
    cmdOK_->setFocus();
}

// Closes and empties the doctor panel; the order lines stay.
void OrderSection::hideDoctorPanel() {
    pctRequestingDoctor_->hide();
    txtDoctorID_->clear();
    txtDoctor_->clear();
}

void OrderSection::cmdOK_Click() {
    app::Messages& m = *services_.messages;
    // An empty name covers both a search never made and a blank name typed after "0".
    if (txtDoctor_->text().trimmed().isEmpty()) {
        m.critical(RequestSaving::noDoctor, doctorCaption);
        return;
    }
    // Only the logged-in employee, confirmed again, saves requests.
    if (!services_.user || !app::RevalidateUser(true, *services_.user)) {
        // A failed confirmation closes the panel and keeps the lines unsaved.
        hideDoctorPanel();
        return;
    }
    const OrderVisit& visit = picking_->visit();
    std::optional<QString> approval;
    // Asked only when the setting allows; otherwise approval stays empty and is saved that way.
    if (services_.settings->isAllowPromptApprovalNumEntry) {
        try {
            approval = services_.askApprovalNumber
                           ? services_.askApprovalNumber(saving_->currentApprovalNumber(visit.idNum))
                           : std::nullopt;
        } catch (...) {
            app::reportCurrentException(m, app::approvalNumberModule, app::approvalNumberProcedure);
            return;
        }
        // A cancelled or blank number stops the save with the panel left open.
        if (!approval || approval->trimmed().isEmpty()) {
            m.information(RequestSaving::noApprovalNumber);
            return;
        }
        approvalNumber_ = approval->trimmed();
    }
    RequestSave save;
    save.hospNum = visit.hospNum;
    save.idNum = visit.idNum;
    save.lines = picking_->orders().lines();
    save.doctorId = txtDoctorID_->text();
    save.doctorName = txtDoctor_->text();
    save.employeeCode = services_.user->EmployeeCode;
    save.stationCode = services_.stationCode;
    save.transplantCode = lastRemarks_.transplant;
    save.dialysisCode = lastRemarks_.dialysis;
    save.approvalNumber = approval;

    // An examination the site charges at once that already stands charged to the visit today is
    // charged again only when the nurse says so.
    try {
        // A No to any exam stops the whole save; No is the default answer.
        for (const charges::ExamCharge& exam : saving_->chargedAgainToday(save))
            if (!m.confirm(charges::ChargedToday::question(exam.description), charges::ChargedToday::caption,
                           app::Messages::Icon::Question, app::Messages::Answer::No)) {
                hideDoctorPanel();
                mshflexOrders_->setFocus();
                return;
            }
    } catch (const std::exception& e) {
        m.applicationError(QString::fromUtf8(e.what()), QStringLiteral("frmFinal"),
                           QStringLiteral("SaveRequest"), 0);
        return;
    }

    // Save is greyed out during the write and enabled again on every path below.
    cmdSave_->setEnabled(false);
    SavedRequests saved;
    try {
        saved = saving_->SaveRequest(save);
    } catch (const RequestRefused& e) {
        cmdSave_->setEnabled(true);
        hideDoctorPanel();
        m.information(e.message());
        return;
    } catch (const std::exception& e) {
        // Nothing was written; the lines stay for another try.
        cmdSave_->setEnabled(true);
        m.applicationError(QString::fromUtf8(e.what()), QStringLiteral("frmFinal"),
                           QStringLiteral("SaveRequest"), 0);
        return;
    }
    // After a successful save the panel closes, the signal goes out, and LoadExamLists() clears
    // the orders before the charge message and printing.
    hideDoctorPanel();
    Q_EMIT requestsSaved();
    LoadExamLists();
    cmdSave_->setEnabled(true);
    lstListLaboratory_->setFocus();
    if (const QString charged = RequestSaving::chargedMessage(saved); !charged.isEmpty())
        m.information(charged);
    try {
        if (services_.printRequestList)
            services_.printRequestList(visit.idNum);
    } catch (const std::exception& e) {
        // A failed print still reports that the requests were saved.
        m.exclamation(QStringLiteral("The requests were saved, but their list could not be printed: ") +
                      QString::fromUtf8(e.what()));
    }
}

bool OrderSection::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses are handled here; every other event goes to the base filter.
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter in the code box searches for the doctor and is consumed.
    if (watched == txtDoctorID_ && enter) {
        txtDoctorID_Enter();
        return true;
    }
    if (watched == txtDoctor_ && enter) {
        // Enter in the name box only moves focus to OK; it does not save.
        cmdOK_->setFocus();
        return true;
    }
    // Delete or F3 on the grid removes the current line.
    if (watched == mshflexOrders_ && (key == Qt::Key_Delete || key == Qt::Key_F3)) {
        removeCurrentLine();
        return true;
    }
    auto* list = qobject_cast<QListWidget*>(watched);
    // Space flips the current item and follows the click path; returning true stops the list from
    // handling Space again.
    if (list && key == Qt::Key_Space && list->currentItem()) {
        QListWidgetItem* item = list->currentItem();
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        if (list == lstListOthers_)
            othersClicked(item);
        else
            listClicked(list, item);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace opd::clinical
