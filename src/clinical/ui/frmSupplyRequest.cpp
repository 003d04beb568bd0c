/*
 * A modal dialog for keying a pharmacy or central supply request for one visit, line by line, in
 * an editable grid. It owns a SupplyRequest that looks up codes, dosages and quantities and saves
 * the request. EntryLines holds the lines, and GridEntry edits them. GridEntry calls back isLocked
 * to learn which cells take typing and accept to check each typed cell. Form_Load sets the visit,
 * nurse and station and empties the lines, so it must run before the dialog is shown. Save and
 * Cancel set closing_ before they close the dialog, and closeEvent ignores any close while it is
 * false.
 */
#include "frmSupplyRequest.h"

#include "app/EntryLines.h"
#include "app/Messages.h"
#include "app/ui/GridEntry.h"
#include "db/DbError.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace opd::clinical {

namespace {

// Shown when the form loads; after that, GridEntry's hintChanged signal replaces it with the hint
// for the current column.
const QString openingHint =
    QStringLiteral("Type Item Code or first 4 letters of Item Name then Press <Enter>....");
const QString deleteCaption = QStringLiteral("MESSAGE");

// setAutoDefault(false) means Enter typed in the grid never presses Save, Cancel or Delete.
QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmSupplyRequest::frmSupplyRequest(db::Connection& connection, const app::SiteSettings& settings,
                                   app::Messages& messages, SupplyDesk desk, SupplyPickers pickers,
                                   QWidget* parent)
    : QDialog(parent), messages_(messages),
      request_(std::make_unique<SupplyRequest>(connection, settings, messages, desk, std::move(pickers))) {
    // The desk decides the object name here and, further down, whether the dosage column can be
    // typed.
    const bool pharmacy = request_->isPharmacy();
    setObjectName(pharmacy ? QStringLiteral("frmPHEntry") : QStringLiteral("frmCSREntry"));
    setWindowTitle(request_->caption());
    // CustomizeWindowHint with only WindowTitleHint gives a title bar with no close, minimise or
    // maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    lblPatient_ = new QLabel(this);
    lblPatient_->setObjectName(QStringLiteral("lblPatient"));
    QFont bold = lblPatient_->font();
    bold.setBold(true);
    lblPatient_->setFont(bold);
    layout->addWidget(lblPatient_);

    lines_ = new app::EntryLines(SupplyRequest::headers(), this);
    // The generic and unit price columns stay in the lines but are not shown.
    lines_->setHiddenColumns({SupplyGenericColumn, SupplyUnitPriceColumn});
    lines_->setCompleteRule(
        [desk](const app::EntryLines& l, int line) { return SupplyRequest::isComplete(l, line, desk); });
    app::EntryRules rules;
    rules.locked = [this](int line, int column) { return isLocked(line, column); };
    rules.lastColumn = [](int) { return int(SupplyRemarksColumn); };
    rules.accept = [this](int line, int column, QString& text) { return accept(line, column, text); };
    // Every column from the code column up to, but not including, remarks takes at most
    // SupplyRequest::maxTyped characters.
    for (int c = SupplyCodeColumn; c < SupplyRemarksColumn; ++c)
        rules.maxLength.insert(c, SupplyRequest::maxTyped);
    // Remarks are free text: taken whole, up to what the log book keeps.
    rules.maxLength.insert(SupplyRemarksColumn, SupplyRequest::maxRemarks);
    rules.numericColumns = {SupplyQuantityColumn, SupplyAmountColumn};
    rules.hints = {
        {SupplyCodeColumn,
         QStringLiteral("Type Item Code or first 4 or so letters of Item Name then Press <Enter>....")},
        {SupplyDescriptionColumn, QStringLiteral("Type the description of the item then Press <Enter>....")},
        {SupplyDosageColumn,
         QStringLiteral("Type Dosage Code or first letters of Dosage Name then Press <Enter>....")},
        {SupplyQuantityColumn, QStringLiteral("Type Quantity to request then Press <Enter>....")},
        {SupplyRemarksColumn, QStringLiteral("Type Addition Remarks and then Press <Enter>....")}};
    mshflexEntry_ = new app::GridEntry(lines_, rules, this);
    mshflexEntry_->view()->setObjectName(QStringLiteral("mshflexEntry"));
    mshflexEntry_->box()->setObjectName(QStringLiteral("txtEntry"));
    QFont entry(QStringLiteral("Arial"), 9);
    entry.setBold(true);
    mshflexEntry_->box()->setFont(entry);
    const int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    // One width per column, in units of the dialog font's 'M' width; for example, the third column
    // gets 44 em.
    mshflexEntry_->setColumnWidths({3 * em, 8 * em, 44 * em, 7 * em, 7 * em, 9 * em, 14 * em, 0, 0});
    layout->addWidget(mshflexEntry_, 1);

    lblMessage_ = new QLabel(openingHint, this);
    lblMessage_->setObjectName(QStringLiteral("lblMessage"));
    lblMessage_->setWordWrap(true);
    // The message label follows the grid's hint for whichever cell is current.
    connect(mshflexEntry_, &app::GridEntry::hintChanged, lblMessage_, &QLabel::setText);
    layout->addWidget(lblMessage_);

    cmdSave_ = button(this, "cmdMedOption_0", QStringLiteral("&Save"));
    cmdCancel_ = button(this, "cmdMedOption_1", QStringLiteral("&Cancel"));
    cmdDelete_ = button(this, "cmdMedOption_2", QStringLiteral("&Delete"));
    cmdDelete_->setToolTip(QStringLiteral("Deletes the current line (F3 deletes it without asking)."));
    connect(cmdSave_, &QPushButton::clicked, this, &frmSupplyRequest::cmdSave_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmSupplyRequest::cmdCancel_Click);
    connect(cmdDelete_, &QPushButton::clicked, this, &frmSupplyRequest::cmdDelete_Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {cmdSave_, cmdCancel_, cmdDelete_})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    // F3 anywhere in the window deletes the current line, as it does in the grid.
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    // The shortcut calls deleteCurrentLine directly and skips the emptiness check and the
    // confirmation that cmdDelete_Click makes.
    connect(f3, &QShortcut::activated, mshflexEntry_, &app::GridEntry::deleteCurrentLine);

    // The starting size is 95 'M' widths by 30 text lines.
    resize(95 * em, 30 * fontMetrics().height());
}

frmSupplyRequest::~frmSupplyRequest() = default;

void frmSupplyRequest::Form_Load(const SupplyVisit& visit, const QString& patientName,
                                 const QString& employeeCode, const QString& stationCode) {
    visit_ = visit;
    employeeCode_ = employeeCode;
    stationCode_ = stationCode;
    saved_ = SavedSupplyRequest();
    lblPatient_->setText(QStringLiteral("%1      Hosp. # %2      Adm. # %3      Stock location %4")
                             .arg(patientName.trimmed(), visit.hospNum.trimmed(), visit.idNum.trimmed(),
                                  request_->location()));
    lines_->clear();
    mshflexEntry_->setCurrent(0, SupplyCodeColumn);
    lblMessage_->setText(openingHint);
    mshflexEntry_->setFocus();
}

// Code, quantity and remarks are always typeable. Description is typeable only on a line that
// SupplyRequest::isFreeLine accepts, and dosage only on the pharmacy desk. Every other column,
// hidden ones included, is locked.
bool frmSupplyRequest::isLocked(int line, int column) const {
    switch (column) {
    case SupplyCodeColumn:
    case SupplyQuantityColumn:
    case SupplyRemarksColumn:
        return false;
    case SupplyDescriptionColumn:
        return !SupplyRequest::isFreeLine(*lines_, line);
    case SupplyDosageColumn:
        return !request_->isPharmacy();
    default:
        return true;
    }
}

// Any std::exception from a lookup becomes one message prefixed by the desk's wording. A
// db::DbError supplies its own message; for any other exception, what() is decoded as local 8-bit
// text. Returning false makes the grid refuse the typed text.
bool frmSupplyRequest::accept(int line, int column, QString& text) {
    // A lookup that fails is told; the cell is left as it was and the lines stay for another try.
    try {
        return check(line, column, text);
    } catch (const std::exception& e) {
        const QString what = request_->isPharmacy() ? QStringLiteral("Error While Selecting Medicine  ")
                                                    : QStringLiteral("Error While Selecting Supply  ");
        const auto* failure = dynamic_cast<const db::DbError*>(&e);
        messages_.plain(what + (failure ? failure->message() : QString::fromLocal8Bit(e.what())));
        return false;
    }
}

// The text is passed by reference, so SupplyRequest may rewrite what the cell will show. Columns
// without a lookup accept the text as typed.
bool frmSupplyRequest::check(int line, int column, QString& text) {
    switch (column) {
    case SupplyCodeColumn:
        return request_->acceptCode(*lines_, line, text, visit_);
    case SupplyDosageColumn:
        return request_->acceptDosage(*lines_, line, text);
    case SupplyQuantityColumn: {
        const bool taken = request_->acceptQuantity(*lines_, line, text);
        // Refused for want of stock: the dosage and quantity are keyed again.
        if (!taken && text.isEmpty() && request_->isPharmacy())
            mshflexEntry_->setCurrent(line, SupplyDosageColumn);
        return taken;
    }
    default:
        return true;
    }
}

// commit() first stores the cell being typed; if it fails, nothing is saved and the dialog stays
// open. On success, saved_ keeps the result for saved(). A refusal or a database error keeps both
// the dialog and its lines for another try.
void frmSupplyRequest::cmdSave_Click() {
    if (!mshflexEntry_->commit())
        return;
    try {
        saved_ = request_->save(*lines_, visit_, employeeCode_, stationCode_);
    } catch (const SupplyRequestRefused& e) {
        messages_.plain(e.message(), QStringLiteral("Message"));
        mshflexEntry_->setFocus();
        return;
    } catch (const db::DbError& e) {
        messages_.plain(QStringLiteral("Error While Saving Pharmacy Requests  ") + e.message());
        mshflexEntry_->setFocus();
        return;
    }
    // closing_ marks this close as one that was asked for before the dialog is accepted.
    closing_ = true;
    QDialog::accept();
}

// The confirmation defaults to Ok, and any other answer returns focus to the grid with the lines
// untouched.
void frmSupplyRequest::cmdCancel_Click() {
    const app::Messages::Answer answer = messages_.show(
        {QStringLiteral("Are you sure to close this form?"), QStringLiteral("OPD Registration System"),
         app::Messages::Icon::Question, app::Messages::Buttons::OkCancel, app::Messages::Answer::Ok});
    if (answer != app::Messages::Answer::Ok) {
        mshflexEntry_->setFocus();
        return;
    }
    closing_ = true;
    QDialog::reject();
}

// A line must pass isQualified, meaning it has entries, before deleting is offered. The deletion
// then also needs a confirmation.
void frmSupplyRequest::cmdDelete_Click() {
    const int line = mshflexEntry_->currentLine();
    if (!lines_->isQualified(line)) {
        messages_.information(QStringLiteral("Row cannot be deleted because there are no entries yet."),
                              deleteCaption);
    } else if (messages_.confirm(QStringLiteral("Are you sure to delete the request?"), deleteCaption)) {
        mshflexEntry_->deleteCurrentLine();
    }
    mshflexEntry_->setFocus();
}

// Escape and every other reject() route through the confirmation instead of closing at once.
void frmSupplyRequest::reject() {
    cmdCancel_Click();
}

// An ignored close event leaves the dialog open, for example when the system asks the window to
// close.
void frmSupplyRequest::closeEvent(QCloseEvent* event) {
    // Only "&Save" and "&Cancel" close the window.
    if (!closing_)
        event->ignore();
}

} // namespace opd::clinical
