/*
 * Shows a patient's posted charges in a read-only grid, in one of two kinds. Previous lists the
 * patient's charges at this station by hospital number and offers no actions. Receivable lists one
 * visit's charges, hides the visit column, and hands the grid, the reprint and revoke buttons and
 * a reload callback to wirePostedChargeList. Form_Load must run before LoadCharges because it sets
 * visit_. It also adds the window once to the shared count of open charge windows, and the
 * destructor takes it off again.
 */
#include "frmPreviousCharges.h"

#include "PostedChargeActions.h"
#include "app/ActionGuard.h"
#include "app/AppContext.h"
#include "app/Messages.h"
#include "db/Connection.h"
#include "db/procs/Station.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace opd::charges {

const QString frmPreviousCharges::noPatient = QStringLiteral("No Patient selected.");
const QString frmPreviousCharges::noRecords = QStringLiteral("No Records found.");

namespace {

// Order of the grid's columns; LoadCharges builds each row's cells in this same order. ColumnCount
// is the number of columns. KeyColumn stays hidden and holds the line key handed to the
// posted-charge actions.
enum Column {
    KeyColumn,
    DeptColumn,
    ItemColumnOf,
    DescriptionColumnOf,
    QtyColumn,
    AmountColumnOf,
    SlipColumn,
    VisitColumn,
    ColumnCount
};

// The header boxes are read-only and left out of the focus chain.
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

} // namespace

frmPreviousCharges::frmPreviousCharges(app::AppContext& context, db::Connection& connection, Kind kind,
                                       QWidget* parent)
    : QWidget(parent), context_(context), connection_(connection), kind_(kind) {
    setObjectName(kind == Kind::Previous ? QStringLiteral("frmPreviousCharges")
                                         : QStringLiteral("frmReceivableCharges"));
    setWindowTitle(QStringLiteral("Previous Charges"));
    buildControls();
}

// Only a window that Form_Load counted is taken off the count, so a window closed before loading
// leaves it as it was.
frmPreviousCharges::~frmPreviousCharges() {
    if (counted_)
        --context_.globals.chargeWindowsOpen;
}

void frmPreviousCharges::buildControls() {
    auto* header = new QGroupBox(this);
    header->setObjectName(QStringLiteral("frame3"));
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(2);
    txtPatient_ = lockedBox(header, "txtPatient");
    txtId_ = lockedBox(header, "txtId");
    txtPno_ = lockedBox(header, "txtPno");
    txtDateAdmitted_ = lockedBox(header, "txtDateAdmitted");
    txtDob_ = lockedBox(header, "txtDob");
    txtRoom_ = lockedBox(header, "txtRoom");
    txtSex_ = lockedBox(header, "txtSex");
    txtStatus_ = lockedBox(header, "txtStatus");
    txtAge_ = lockedBox(header, "txtAge");
    txtDoctor1_ = lockedBox(header, "txtDoctor1");
    // Each logical column takes two grid columns: the caption goes at column*2 and the box at
    // column*2+1. Column 2, for example, puts the caption at 4 and the box at 5; span 3 on the
    // name covers grid columns 1 to 3.
    const auto put = [&](int row, int column, const char* caption, QWidget* box, int span = 1) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), header), row, column * 2);
        grid->addWidget(box, row, column * 2 + 1, 1, span);
    };
    put(0, 0, "Patient Name", txtPatient_, 3);
    put(0, 2, "OutPatient#", txtId_);
    put(0, 3, "Hospital#", txtPno_);
    put(1, 0, "Cons. Date", txtDateAdmitted_);
    put(1, 1, "Birthdate", txtDob_);
    put(1, 2, "Room #", txtRoom_);
    put(1, 3, "Age", txtAge_);
    put(2, 0, "Sex", txtSex_);
    put(2, 1, "Status", txtStatus_);
    put(2, 2, "Admitting Dr.", txtDoctor1_, 3);
    // Stretches only the box columns 1, 3, 5 and 7, so the captions keep their natural width.
    for (int c = 1; c < 8; c += 2)
        grid->setColumnStretch(c, 1);

    grdPrevious_ = new QTableWidget(0, ColumnCount, this);
    grdPrevious_->setObjectName(QStringLiteral("grdPrevious"));
    grdPrevious_->setHorizontalHeaderLabels({QString(), QStringLiteral("Dept."), QStringLiteral("Item. #"),
                                             QStringLiteral("Item   Description"), QStringLiteral("QTY"),
                                             QStringLiteral("Amount"), QStringLiteral("ChargeSlip #"),
                                             QStringLiteral("OutPatient#")});
    grdPrevious_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPrevious_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPrevious_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPrevious_->setColumnHidden(KeyColumn, true);
    grdPrevious_->setTabKeyNavigation(false); // Tab goes on to the buttons
    grdPrevious_->setToolTip(
        QStringLiteral("Double-click or Delete cancels the line; Tab goes to the buttons."));
    grdPrevious_->verticalHeader()->hide();
    grdPrevious_->horizontalHeader()->setSectionResizeMode(DescriptionColumnOf, QHeaderView::Stretch);
    grdPrevious_->setColumnWidth(DeptColumn, 70);
    grdPrevious_->setColumnWidth(ItemColumnOf, 110);
    grdPrevious_->setColumnWidth(QtyColumn, 60);
    grdPrevious_->setColumnWidth(AmountColumnOf, 110);
    grdPrevious_->setColumnWidth(SlipColumn, 120);
    grdPrevious_->setColumnWidth(VisitColumn, 120);
    grdPrevious_->setColumnHidden(VisitColumn, kind_ == Kind::Receivable); // one visit: said in the header
    lblNoRecords_ = new QLabel(noRecords, this);
    lblNoRecords_->setObjectName(QStringLiteral("lblNoRecords"));
    lblNoRecords_->hide();

    cmdReprint_ = button(this, "cmdReprint", QStringLiteral("Re-print ChargeSlip"));
    cmdRevoke_ = button(this, "cmdRevoke", QStringLiteral("Revoke Charges"));
    cmdClose_ = button(this, "cmdClose", QStringLiteral("&Close"));
    connect(cmdClose_, &QPushButton::clicked, this, &QWidget::close);
    auto* hint = new QLabel(QStringLiteral("Double-click on the entry you want to be cancelled."), this);
    // The previous charges are a list to read; a visit's charges are cancelled from its receivable
    // charges (or its charge entry), with the right that window asks for.
    if (kind_ == Kind::Receivable) {
        // Wires the Receivable grid to reprint and revoke. The desk lambda runs when an action is
        // taken, reading the current user's employee code (empty with no user), the visit's room
        // and the station code, so visit_ must already be loaded. The last lambda reloads the list
        // afterwards.
        wirePostedChargeList(context_, connection_, this,
                             {grdPrevious_,
                              cmdReprint_,
                              cmdRevoke_,
                              KeyColumn,
                              SlipColumn,
                              VisitColumn,
                              objectName(),
                              {},
                              [this] {
                                  return CancelDesk{context_.currentUser ? context_.currentUser->EmployeeCode
                                                                         : QString(),
                                                    visit_->room, context_.globals.StationCode};
                              },
                              [this] { LoadCharges(); }});
    } else {
        // The Previous kind hides both buttons and the hint; LoadCharges also leaves the buttons
        // disabled for it.
        for (QWidget* w : std::initializer_list<QWidget*>{cmdReprint_, cmdRevoke_, hint})
            w->hide();
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(hint, 1);
    buttons->addWidget(cmdReprint_);
    buttons->addWidget(cmdRevoke_);
    buttons->addWidget(cmdClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(lblNoRecords_);
    layout->addWidget(grdPrevious_, 1);
    layout->addLayout(buttons);
}

bool frmPreviousCharges::Form_Load(const QString& idNum, const QString& hospNum) {
    // visit_ is assigned inside the condition. A blank ID skips the lookup, and a visit with no
    // header leaves visit_ empty; either way the window reports no patient and returns false.
    if (idNum.trimmed().isEmpty() || !(visit_ = ChargeVisit::header(connection_, idNum, hospNum))) {
        context_.messages.plain(noPatient, QStringLiteral("ERROR"));
        return false;
    }
    // counted_ makes a repeated Form_Load count the window once only.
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
    txtSex_->setText(v.sex);
    txtStatus_->setText(v.civilStatus);
    txtAge_->setText(v.age);
    // The requesting doctor is shown when there is one, otherwise the admitting doctor.
    txtDoctor1_->setText(v.requestingDoctor.isEmpty() ? v.admittingDoctor : v.requestingDoctor);
    LoadCharges();
    return true;
}

void frmPreviousCharges::LoadCharges() {
    const QString station = context_.globals.StationCode;
    // Previous asks for the patient's charges by hospital number and station; Receivable asks by
    // hospital number, visit ID and station.
    const db::ResultSet rows =
        kind_ == Kind::Previous
            ? db::station::PatientCharges(connection_, visit_->hospNum, station)
            : db::station::Opd_List_AllCharges(connection_, visit_->hospNum, visit_->idNum, station);
    const QLocale english(QLocale::English);
    grdPrevious_->setRowCount(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        // Each result row becomes a PostedCharge, and its fields fill the cells in Column order.
        const PostedCharge p = PostedCharge::fromListRow(rows, i);
        const QStringList cells{p.lineKey,
                                p.revenueId,
                                p.itemId,
                                p.description,
                                p.quantity.plain(),
                                p.amount.formatted(),
                                p.refNum,
                                p.idNum};
        for (int c = 0; c < ColumnCount; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == QtyColumn || c == AmountColumnOf)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdPrevious_->setItem(i, c, item);
        }
    }
    // With no rows the "No Records found." label shows, the grid and both buttons are disabled and
    // focus goes to Close. Otherwise the first row is selected and the grid takes focus.
    const bool any = rows.size() > 0;
    lblNoRecords_->setVisible(!any);
    grdPrevious_->setEnabled(any);
    cmdReprint_->setEnabled(any && kind_ == Kind::Receivable);
    cmdRevoke_->setEnabled(any && kind_ == Kind::Receivable);
    if (any) {
        grdPrevious_->selectRow(0);
        grdPrevious_->setFocus();
    } else {
        cmdClose_->setFocus();
    }
}

} // namespace opd::charges
