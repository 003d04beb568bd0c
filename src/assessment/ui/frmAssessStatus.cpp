/*
 * Provides two modal windows over AssessmentStatus: a list of a visit's saved assessments, and a
 * credit-memo window for one paid assessment. frmAssessStatus keeps the last fetched rows in rows_
 * and mirrors them into grdTable_; the current row decides which buttons apply. Revoke first
 * reloads by state so that it acts on fresh data, then reloads by the search fields. frmCashCM
 * keeps its own copy of one row and loads that row's memo lines into lines_, with a parallel
 * selected_ flag list; it saves the chosen lines' assessment ids as one memo. Both windows ask the
 * user to confirm identity before writing, and print through PrintAssessmentSlip or
 * PrintCreditMemo followed by showReport.
 */
#include "frmAssessStatus.h"

#include "app/AppContext.h"
#include "app/KeyFilters.h"
#include "app/Messages.h"
#include "app/RevalidateUser.h"
#include "app/ui/ColourLegend.h"
#include "app/ui/KeyFilterEventFilter.h"
#include "assessment/AssessmentSlip.h"
#include "db/DbError.h"
#include "reports/ReportSession.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace opd::assessment {

namespace {

// Caption shared by every plain notice from both windows.
const QString messageCaption = QStringLiteral("Message");

// No button of these windows is pressed by Enter typed in a search box: a revoke or a memo is always
// asked for by its own key or click.
QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

// Builds a read-only table that selects one whole row at a time and has no row numbers; rows are
// the font height plus 8 pixels tall. The column count comes from the header list, so callers
// address columns by their position in it.
QTableWidget* table(QWidget* parent, const char* name, const QStringList& headers) {
    auto* t = new QTableWidget(0, headers.size(), parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setHorizontalHeaderLabels(headers);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 8);
    return t;
}

QString money(const app::Money& v) {
    return v.formatted();
}

// The user confirms who he is; the employee confirmed, or "" when he gave up.
QString confirmedEmployee(app::AppContext& context) {
    // With no current user there is nobody to confirm, so the result is empty and callers treat it
    // as a cancelled authentication.
    return context.currentUser ? app::ConfirmedEmployee(*context.currentUser) : QString();
}

// A ShowPrepared callback, when given, replaces the viewer entirely; otherwise the session's
// viewer opens under the given caption.
void showReport(app::AppContext& context, const ShowPrepared& show, const QString& caption) {
    if (show)
        show(caption);
    else
        reports::ReportSession::of(context).ShowReport(false, caption, false);
}

} // namespace

frmAssessStatus::frmAssessStatus(app::AppContext& context, db::Connection& connection, ShowPrepared show,
                                 QWidget* parent)
    : QDialog(parent), context_(context), connection_(connection), status_(connection),
      show_(std::move(show)) {
    setObjectName(QStringLiteral("frmAssessStatus"));
    setWindowTitle(QStringLiteral("Assessment Status"));
    // txtSearch_ is never shown. It only holds the visit number given to Form_Load, which both
    // loads pass as their visit filter.
    txtSearch_ = new QLineEdit(this);
    txtSearch_->setObjectName(QStringLiteral("txtSearch"));
    txtSearch_->hide();
    txtSearchrRefNum_ = new QLineEdit(this);
    txtSearchrRefNum_->setObjectName(QStringLiteral("txtSearchrRefNum"));
    app::KeyFilterEventFilter::install(txtSearchrRefNum_, app::AllUppers);
    txtDescription_ = new QLineEdit(this);
    txtDescription_->setObjectName(QStringLiteral("txtDescription"));
    app::KeyFilterEventFilter::install(txtDescription_, app::AllUppers);
    // The twelve columns are addressed by position. Columns 1 and 5 both hold the assessment
    // number, 9 the hospital number and 11 the visit; 0, 3 and 10 stay blank. Columns 1, 3, 9 and
    // 10 are hidden below.
    grdTable_ =
        table(this, "grdTable",
              {QString(), QString(), QStringLiteral("Patient Name"), QString(), QStringLiteral("Description"),
               QStringLiteral("Assessment #"), QStringLiteral("Amount"), QStringLiteral("Status"),
               QStringLiteral("Paid"), QString(), QString(), QStringLiteral("Adm. #")});
    for (int c : {1, 3, 9, 10})
        grdTable_->setColumnHidden(c, true);
    grdTable_->setColumnWidth(0, 18);
    grdTable_->setColumnWidth(2, 260);
    grdTable_->setColumnWidth(4, 220);
    for (int c : {5, 6, 7, 8, 11})
        grdTable_->setColumnWidth(c, 110);
    grdTable_->installEventFilter(this);
    // Every change of current row, including the one showRows makes, decides again which buttons
    // apply.
    connect(grdTable_, &QTableWidget::currentCellChanged, this, [this] { rowChanged(); });
    // A double-click revokes only while rowChanged has left Revoke visible and enabled, that is,
    // only on a pending row.
    connect(grdTable_, &QTableWidget::cellDoubleClicked, this, [this] {
        if (cmdRevoke_->isVisible() && cmdRevoke_->isEnabled())
            cmdRevoke_Click();
    });
    // Each keystroke runs the search again. textEdited is not raised by setText or clear, so the
    // clearing in cmdRefresh_Click does not start a search.
    connect(txtSearchrRefNum_, &QLineEdit::textEdited, this, [this] { loadByFields(); });
    connect(txtDescription_, &QLineEdit::textEdited, this, [this] { loadByFields(); });
    // The list follows the typing; Enter takes the clerk to what was found.
    for (QLineEdit* box : {txtSearchrRefNum_, txtDescription_})
        connect(box, &QLineEdit::returnPressed, grdTable_, [this] { grdTable_->setFocus(); });

    cmdRevoke_ = button(this, "cmdRevoke", QStringLiteral("&Revoke"));
    cmdCreditMemo_ = button(this, "cmdCreditMemo", QStringLiteral("&Cash Credit Memo"));
    cmdReprint_ = button(this, "cmdReprint", QStringLiteral("Re&Print"));
    cmdRefresh_ = button(this, "cmdRefresh", QStringLiteral("Re&fresh"));
    cmdClose_ = button(this, "cmdClose", QStringLiteral("Cl&ose"));
    // Wraps a slot so that a DbError is reported through applicationError, under this window's
    // name and the slot's name, instead of leaving the slot. Other exception types are not caught
    // here.
    const auto guarded = [this](const char* name, void (frmAssessStatus::*slot)()) {
        return [this, name, slot] {
            try {
                (this->*slot)();
            } catch (const db::DbError& e) {
                context_.messages.applicationError(e.message(), QStringLiteral("frmAssessStatus"),
                                                   QString::fromLatin1(name), 0);
            }
        };
    };
    connect(cmdRevoke_, &QPushButton::clicked, this,
            guarded("cmdRevoke_Click", &frmAssessStatus::cmdRevoke_Click));
    connect(cmdCreditMemo_, &QPushButton::clicked, this,
            guarded("cmdCreditMemo_Click", &frmAssessStatus::cmdCreditMemo_Click));
    connect(cmdReprint_, &QPushButton::clicked, this,
            guarded("cmdReprint_Click", &frmAssessStatus::cmdReprint_Click));
    connect(cmdRefresh_, &QPushButton::clicked, this,
            guarded("cmdRefresh_Click", &frmAssessStatus::cmdRefresh_Click));
    // Close goes through closeEvent, so the button asks for confirmation just as the title-bar
    // close does.
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::close);

    auto* search = new QGridLayout;
    search->addWidget(new QLabel(QStringLiteral("Reference Number:"), this), 0, 0);
    search->addWidget(txtSearchrRefNum_, 0, 1);
    search->addWidget(new QLabel(QStringLiteral("Description:"), this), 0, 2);
    search->addWidget(txtDescription_, 0, 3);
    search->setColumnStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdRevoke_, cmdCreditMemo_, cmdReprint_, cmdRefresh_})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(grdTable_, 1);
    layout->addLayout(buttons);
    resize(1200, 560);
}

void frmAssessStatus::Form_Load(const QString& idNum) {
    // The visit number is stored trimmed, so both queries receive it without surrounding spaces.
    txtSearch_->setText(idNum.trimmed());
    loadByState();
    grdTable_->setFocus();
}

void frmAssessStatus::loadByState() {
    // Lists the visit's assessments only and ignores the reference and description boxes.
    showRows(status_.ofVisit(txtSearch_->text()));
}

void frmAssessStatus::loadByFields() {
    // Filters by reference number and description within the visit held in txtSearch_. Empty boxes
    // are passed as they are, and AssessmentStatus::search decides what they match.
    showRows(status_.search(txtSearchrRefNum_->text(), txtSearch_->text(), txtDescription_->text()));
}

void frmAssessStatus::showRows(const QList<AssessmentSummary>& rows) {
    // The current assessment number is read before rows_ is replaced, because current() indexes
    // rows_. After the refill the same assessment is made current again if it is still listed,
    // otherwise the first row. Example: if row 3 showed 1234 and the new list has 1234 at row 0,
    // row 0 becomes current.
    const QString keep = current() ? current()->assessNum : QString();
    rows_ = rows;
    grdTable_->setRowCount(int(rows_.size()));
    // -1 stands for an empty list: no row is made current, and rowChanged then disables the row
    // buttons.
    int select = rows_.isEmpty() ? -1 : 0;
    for (int i = 0; i < rows_.size(); ++i) {
        const AssessmentSummary& s = rows_[i];
        // Cells follow the header order. The paid date is blank when the assessment has no valid
        // paid date.
        const QStringList cells{QString(),
                                s.assessNum,
                                s.patientName,
                                QString(),
                                s.description,
                                s.assessNum,
                                money(s.amount),
                                s.state,
                                s.paidDate.isValid() ? s.paidDate.toString(QStringLiteral("MM/dd/yyyy"))
                                                     : QString(),
                                s.hospNum,
                                QString(),
                                s.idNum};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Column 6 holds the amount and is right-aligned.
            if (c == 6)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdTable_->setItem(i, c, item);
        }
        if (s.assessNum == keep)
            select = i;
    }
    // The kept or first row becomes current on its patient-name column.
    if (select >= 0)
        grdTable_->setCurrentCell(select, 2);
    // Called directly because setCurrentCell raises no currentCellChanged when the current cell
    // stays the same, yet that row's state may have changed.
    rowChanged();
}

const AssessmentSummary* frmAssessStatus::current() const {
    const int row = grdTable_->currentRow();
    // Null when no row is current or the row lies outside rows_, so callers never index past the
    // list.
    return row >= 0 && row < rows_.size() ? &rows_[row] : nullptr;
}

void frmAssessStatus::rowChanged() {
    const AssessmentSummary* s = current();
    // No row: Revoke is shown but disabled and Credit Memo is hidden. Pending: Revoke is shown and
    // enabled. Paid (neither pending nor REVOKED): Revoke is hidden and Credit Memo shown.
    // REVOKED: Revoke is shown disabled and there is no Credit Memo. Reprint needs only a current
    // row.
    const bool paid = s && !s->isPending() && s->state != QLatin1String("REVOKED");
    cmdRevoke_->setVisible(!paid);
    cmdRevoke_->setEnabled(s && s->isPending());
    cmdCreditMemo_->setVisible(paid);
    cmdReprint_->setEnabled(s != nullptr);
}

void frmAssessStatus::cmdRefresh_Click() {
    // Reloads by state first, then clears the filters. clear() raises no textEdited, so the list
    // stays the unfiltered visit list.
    loadByState();
    txtSearchrRefNum_->clear();
    txtDescription_->clear();
}

void frmAssessStatus::cmdRevoke_Click() {
    // The number is read before the reload, which replaces rows_ and so leaves any pointer from
    // current() dangling.
    const QString number = current() ? current()->assessNum : QString();
    loadByState(); // the state as it is now
    const AssessmentSummary* s = nullptr;
    // The assessment is found again in the fresh rows. If it is gone or no longer pending, the
    // revoke is refused with cannotRevoke before the user is asked who he is.
    for (const AssessmentSummary& row : rows_)
        if (row.assessNum == number)
            s = &row;
    if (!s || !s->isPending()) {
        context_.messages.plain(AssessmentStatus::cannotRevoke, messageCaption);
        return;
    }
    // Identity is asked only after the state check, so nobody is prompted for an assessment that
    // cannot be revoked.
    const QString employee = confirmedEmployee(context_);
    if (employee.isEmpty()) {
        context_.messages.plain(QStringLiteral("User Authentication cancelled!"), messageCaption);
        return;
    }
    // StatusRefused carries a reason meant for the user and is shown as a plain message; other
    // exceptions are not caught here.
    try {
        status_.revoke(number, employee);
        context_.messages.plain(QStringLiteral("Assessment has been revoked."), messageCaption);
    } catch (const StatusRefused& e) {
        context_.messages.plain(e.text, messageCaption); // paid at the cashier meanwhile
    }
    // Whether revoked or refused, the list is reloaded by the search fields so the row shows its
    // new state, and the same assessment stays current if still listed.
    loadByFields();
}

void frmAssessStatus::cmdReprint_Click() {
    const AssessmentSummary* s = current();
    if (!s)
        return;
    // Any std::exception from printing or showing is reported with the assessment number, and the
    // window stays open.
    try {
        PrintAssessmentSlip(context_, s->assessNum, s->idNum);
        showReport(context_, show_, QStringLiteral("Print ChargeSlip"));
    } catch (const std::exception& e) {
        context_.messages.exclamation(QStringLiteral("The slip of assessment %1 could not be printed: %2")
                                          .arg(s->assessNum, QString::fromStdString(e.what())));
    }
}

void frmAssessStatus::cmdCreditMemo_Click() {
    const AssessmentSummary* s = current();
    if (!s)
        return;
    // Runs modally over this list; the list is not reloaded when the memo window closes.
    frmCashCM memo(context_, connection_, *s, show_, this);
    memo.exec();
}

void frmAssessStatus::closeEvent(QCloseEvent* event) {
    // closing_ makes the question come once: after an accepted close, later close events pass
    // straight through.
    if (!closing_) {
        // Ok is the default answer, so Enter confirms the close.
        const auto answer = context_.messages.show(
            {QStringLiteral("Are you sure to close this form?"), QStringLiteral("OPD Registration System"),
             app::Messages::Icon::Question, app::Messages::Buttons::OkCancel, app::Messages::Answer::Ok});
        if (answer != app::Messages::Answer::Ok) {
            event->ignore();
            return;
        }
    }
    closing_ = true;
    QDialog::closeEvent(event);
}

bool frmAssessStatus::eventFilter(QObject* watched, QEvent* event) {
    // Enter on the list revokes under the same visible-and-enabled condition as a double-click and
    // is then consumed; otherwise the key reaches the table as usual.
    if (watched == grdTable_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && cmdRevoke_->isVisible() &&
            cmdRevoke_->isEnabled()) {
            cmdRevoke_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- the credit memo ----------------------------------------------------------------------------------

frmCashCM::frmCashCM(app::AppContext& context, db::Connection& connection,
                     const AssessmentSummary& assessment, ShowPrepared show, QWidget* parent)
    : QDialog(parent), context_(context), connection_(connection), status_(connection),
      assessment_(assessment), show_(std::move(show)) {
    setObjectName(QStringLiteral("frmCashCM"));
    setWindowTitle(QStringLiteral("Cash Credit Memo"));
    // The leading spaces pad the label texts. The second label shows the assessment's state under
    // the "Payment:" caption.
    auto* patient = new QLabel(QStringLiteral(" ") + assessment_.patientName, this);
    patient->setObjectName(QStringLiteral("lblPatient_0"));
    auto* reference = new QLabel(QStringLiteral(" ") + assessment_.state, this);
    reference->setObjectName(QStringLiteral("lblPatient_1"));
    auto* guideline =
        new QLabel(QStringLiteral("Guideline: Click on the item to Select/Unselect........."), this);
    // These are the three colours that toggle paints: green for a selected state-"0" line, red for
    // state "1", olive for any other state.
    auto* legend = new app::ui::ColourLegend({{QColor(0x00, 0x80, 0x00), QStringLiteral("Selected Item")},
                                              {QColor(0xff, 0, 0), QStringLiteral("Processed CM by Cashier")},
                                              {QColor(0xc0, 0xc0, 0x00), QStringLiteral("Pending CM")}},
                                             app::ui::ColourLegend::Kind::Text, this);
    // Seven columns: the icon, item id, revenue id, description (which stretches), quantity,
    // amount and memo number.
    mshFlexCashCM_ =
        table(this, "mshFlexCashCM",
              {QString(), QStringLiteral("Code"), QStringLiteral("Dept."), QStringLiteral("Description"),
               QStringLiteral("Qty"), QStringLiteral("Amount"), QStringLiteral("CM #")});
    mshFlexCashCM_->setColumnWidth(0, 28);
    mshFlexCashCM_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    mshFlexCashCM_->installEventFilter(this);
    // A click anywhere on a row toggles it; toggle itself ignores lines not in state "0".
    connect(mshFlexCashCM_, &QTableWidget::cellClicked, this, [this](int row, int) { toggle(row); });
    // Re-print is allowed only on a line in state "2". The same test is repeated at the end of
    // toggle and in cmdReprint_Click.
    connect(mshFlexCashCM_, &QTableWidget::currentCellChanged, this, [this](int row) {
        cmdReprint_->setEnabled(row >= 0 && row < lines_.size() && lines_[row].state == QLatin1String("2"));
    });
    cmdSavePrint_ = button(this, "cmdSavePrint", QStringLiteral("Save/&Print"));
    cmdReprint_ = button(this, "cmdReprintCM", QStringLiteral("&Re-print CM"));
    cmdExit_ = button(this, "cmdExit", QStringLiteral("E&xit"));
    // On a DbError the window stays open with the chosen lines still chosen, so Save can be tried
    // again.
    connect(cmdSavePrint_, &QPushButton::clicked, this, [this] {
        try {
            cmdSavePrint_Click();
        } catch (const db::DbError& e) {
            context_.messages.exclamation(
                QStringLiteral("The credit memo could not be saved; nothing was written. Try again. (%1)")
                    .arg(e.message()));
        }
    });
    connect(cmdReprint_, &QPushButton::clicked, this, &frmCashCM::cmdReprint_Click);
    // Exit rejects; savedMemo() stays empty unless a save succeeded.
    connect(cmdExit_, &QPushButton::clicked, this, &QDialog::reject);

    auto* head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Patient:"), this), 0, 0);
    head->addWidget(patient, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Payment:"), this), 1, 0);
    head->addWidget(reference, 1, 1);
    head->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(legend, 1);
    buttons->addWidget(cmdReprint_);
    buttons->addWidget(cmdSavePrint_);
    buttons->addWidget(cmdExit_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(guideline);
    layout->addWidget(mshFlexCashCM_, 1);
    layout->addLayout(buttons);
    resize(860, 420);
    // Lines are loaded during construction, so the window is already filled when exec starts.
    load();
}

void frmCashCM::load() {
    // selected_ is rebuilt with one false per line. Every reload therefore drops earlier choices
    // and keeps lines_ and selected_ the same length.
    lines_ = status_.creditMemoLines(assessment_.assessNum);
    selected_ = QList<bool>(lines_.size(), false);
    mshFlexCashCM_->setRowCount(int(lines_.size()));
    for (int i = 0; i < lines_.size(); ++i) {
        const CreditMemoLine& l = lines_[i];
        const QStringList cells{
            QString(),       l.itemId,    l.revenueId, l.description, l.quantity.plain(),
            money(l.amount), l.memoNumber};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == 4 || c == 5)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            mshFlexCashCM_->setItem(i, c, item);
        }
        // Passing -1 - i asks toggle to paint row i without changing its selection: i = 0 gives
        // -1, and i = 2 gives -3.
        toggle(-1 - i); // draws the row
    }
    // Row 0 becomes current, so re-print is enabled at once if that line is in state "2".
    if (!lines_.isEmpty())
        mshFlexCashCM_->setCurrentCell(0, 1);
}

// A row of state "0" is chosen or not; others only drawn. A negative row only draws row -1 - row.
void frmCashCM::toggle(int row) {
    // The mapping -1 - row is its own inverse (-1 ↔ 0, -3 ↔ 2), so draw-only calls and real rows
    // never share a value.
    const bool drawOnly = row < 0;
    if (drawOnly)
        row = -1 - row;
    // Stops clicks or Space beyond the loaded lines. Space with no current row passes -1, which
    // reads as "draw row 0" and changes no selection.
    if (row >= lines_.size())
        return;
    const CreditMemoLine& l = lines_[row];
    if (!drawOnly && l.state == QLatin1String("0"))
        selected_[row] = !selected_[row];
    // Lines in state "0" keep the palette's text colour unless they are selected.
    QColor colour = palette().windowText().color();
    QIcon icon;
    if (l.state == QLatin1String("0")) {
        if (selected_[row])
            colour = QColor(0x00, 0x80, 0x00);
        icon =
            style()->standardIcon(selected_[row] ? QStyle::SP_DialogApplyButton : QStyle::SP_DialogNoButton);
    } else if (l.state == QLatin1String("1")) {
        colour = QColor(0xff, 0, 0);
        icon = style()->standardIcon(QStyle::SP_DialogCancelButton);
    } else {
        colour = QColor(0xc0, 0xc0, 0x00);
        icon = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    }
    // Each cell of the row must already exist, which load ensures by setting all seven items
    // before drawing.
    for (int c = 0; c < mshFlexCashCM_->columnCount(); ++c)
        mshFlexCashCM_->item(row, c)->setForeground(colour);
    mshFlexCashCM_->item(row, 0)->setIcon(icon);
    // Re-print is decided again for the current row, because toggle is also reached without any
    // change of current cell.
    const int current = mshFlexCashCM_->currentRow();
    cmdReprint_->setEnabled(current >= 0 && current < lines_.size() &&
                            lines_[current].state == QLatin1String("2"));
}

void frmCashCM::cmdSavePrint_Click() {
    // Only selected lines are sent, and only state-"0" lines can be selected; the memo gets their
    // assessment ids, not row numbers.
    QList<qint64> chosen;
    for (int i = 0; i < lines_.size(); ++i)
        if (selected_[i])
            chosen << lines_[i].assessmentId;
    if (chosen.isEmpty()) {
        context_.messages.plain(AssessmentStatus::nothingSelected, messageCaption);
        return;
    }
    // The memo is written on behalf of the employee who confirms his identity now, who must be the one
    // logged in.
    const QString employee = confirmedEmployee(context_);
    if (employee.isEmpty()) {
        context_.messages.plain(QStringLiteral("User Authentication cancelled!"), messageCaption);
        return;
    }
    try {
        // A StatusRefused is shown and the lines are reloaded, so their present states appear and
        // all choices are cleared.
        savedMemo_ = status_.saveCreditMemo(assessment_.assessNum, assessment_.patientName, chosen, employee);
    } catch (const StatusRefused& e) {
        context_.messages.plain(e.text, messageCaption);
        load();
        return;
    }
    // After success the list is reloaded before printing, and the window then closes with accept.
    // print reports its own failures, so a failed printout does not stop the close.
    context_.messages.plain(QStringLiteral("Item(s) Successfully Saved!\n\nCredit Memo #: %1").arg(savedMemo_),
                            messageCaption);
    load();
    print(savedMemo_);
    accept();
}

void frmCashCM::cmdReprint_Click() {
    const int row = mshFlexCashCM_->currentRow();
    // Repeats the state-"2" test, so nothing prints for a line of any other state.
    if (row >= 0 && row < lines_.size() && lines_[row].state == QLatin1String("2"))
        print(lines_[row].memoNumber);
}

void frmCashCM::print(const QString& memoNumber) {
    try {
        // The memo is printed by the assessment's payment reference and the memo number. Any
        // std::exception is reported with the memo number and goes no further.
        PrintCreditMemo(context_, assessment_.paymentRef, memoNumber);
        showReport(context_, show_, QStringLiteral("CASH CREDIT MEMO PRINTING"));
    } catch (const std::exception& e) {
        context_.messages.exclamation(QStringLiteral("Credit memo %1 could not be printed: %2")
                                          .arg(memoNumber, QString::fromStdString(e.what())));
    }
}

bool frmCashCM::eventFilter(QObject* watched, QEvent* event) {
    // Space toggles the current row and is consumed, so the table does not act on it as well.
    if (watched == mshFlexCashCM_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        toggle(mshFlexCashCM_->currentRow());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace opd::assessment
