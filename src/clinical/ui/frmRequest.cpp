/*
 * Runs a request entry dialog for one department: a grid of order lines, a message box, a total
 * amount and the Accept, Delete and Exit buttons. Cells are edited through GridEntry under
 * EntryRules: most columns are locked, typing on each line stops at REMARKS, and acceptCell checks
 * every STAT and CODE value. A code goes to RequestEntry::enterCode, which fills the line, refuses
 * it or finds nothing. The total is recomputed from lines_ whenever the lines change. Accept hands
 * the lines to RequestEntry::accept and closes only if that does not throw; Exit and the close
 * button reject.
 */
#include "frmRequest.h"

#include "app/EntryLines.h"
#include "app/Messages.h"
#include "app/ui/GridEntry.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace opd::clinical {

namespace {

// The caption of the delete messages.
const QString messageCaption = QStringLiteral("MESSAGE");

// Makes the buttons named cmdOption_0 to cmdOption_2. Auto-default is off so that Return in the
// grid does not press one.
QPushButton* option(QWidget* parent, int index, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QStringLiteral("cmdOption_%1").arg(index));
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmRequest::frmRequest(db::Connection& connection, const app::SiteSettings& settings, app::Messages& messages,
                       OrderDesk& desk, const QString& dept, const QString& caption,
                       RequestEntry::Search search, QWidget* parent)
    : QDialog(parent), messages_(messages),
      entry_(std::make_unique<RequestEntry>(connection, settings, messages, desk, dept, std::move(search))) {
    setObjectName(QStringLiteral("frmRequest"));
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    // Thirteen headers in the order of the Request* column constants. The unnamed entries 8 to 11
    // get width 0 in setColumnWidths below.
    const QStringList headers = {QString(),
                                 QStringLiteral("CODE"),
                                 QStringLiteral("DESCRIPTION"),
                                 QStringLiteral("QTY"),
                                 QStringLiteral("AMOUNT"),
                                 QStringLiteral("SECTION"),
                                 QStringLiteral("STAT"),
                                 QStringLiteral("REMARKS"),
                                 QString(),
                                 QString(),
                                 QString(),
                                 QString(),
                                 QStringLiteral("PROCEDURE REASON")};
    lines_ = new app::EntryLines(headers, this);
    lines_->setHiddenColumns({RequestSpecimen, RequestTransplant, RequestDialysis, RequestAmPickup});
    // A line counts as complete only when its code, description, quantity and amount are all
    // filled.
    lines_->setCompleteRule(
        app::EntryLines::requireColumns({RequestCode, RequestDescription, RequestQty, RequestAmount}));
    app::EntryRules rules;
    // These columns are locked on every line, whatever the row.
    rules.locked = [](int, int column) {
        return column == RequestDescription || column == RequestQty || column == RequestAmount ||
               column == RequestSection || column == RequestProcedureReason;
    };
    // Typing on each line ends at REMARKS, so PROCEDURE REASON is never reached by typing.
    rules.lastColumn = [](int) { return int(RequestRemarks); };
    rules.accept = [this](int line, int column, QString& text) { return acceptCell(line, column, text); };
    // A code, or the first letters of a name; STAT is Y or N; remarks as the remarks dialog takes them.
    rules.maxLength = {{RequestCode, 30}, {RequestStat, 1}, {RequestRemarks, 100}};
    rules.hints = {
        {RequestCode,
         QStringLiteral("Type the Examination Code or First Letter(s) of the Examination name then "
                        "Press the <Enter> Key")},
        {RequestStat, QStringLiteral("Type [Y]-YES if the Exam. is STAT and [N]-NO if it is Routine")},
        {RequestRemarks, QStringLiteral("Type additional Remarks.....")}};
    mshflexEntry_ = new app::GridEntry(lines_, rules, this);
    mshflexEntry_->setObjectName(QStringLiteral("mshflexEntry"));
    mshflexEntry_->box()->setObjectName(QStringLiteral("txtEntry"));
    // Widths are counted in digit widths. For example, with a 7-pixel '0' the CODE column is 70
    // pixels and the window is 1050 pixels wide.
    const int ch = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    mshflexEntry_->setColumnWidths(
        {ch * 3, ch * 10, ch * 45, ch * 5, ch * 10, ch * 8, ch * 5, ch * 30, 0, 0, 0, 0, ch * 30});
    mshflexEntry_->view()->horizontalHeader()->setStretchLastSection(true);

    txtDept_ = new QLineEdit(entry_->dept(), this);
    txtDept_->setObjectName(QStringLiteral("txtDept"));
    txtDept_->hide();

    auto* messageFrame = new QGroupBox(QStringLiteral("Message"), this);
    lblMessage_ = new QLabel(mshflexEntry_->hint(), messageFrame);
    lblMessage_->setObjectName(QStringLiteral("lblMessage"));
    lblMessage_->setWordWrap(true);
    auto* messageLayout = new QVBoxLayout(messageFrame);
    messageLayout->addWidget(lblMessage_);
    // The message label follows the hint of the current cell.
    connect(mshflexEntry_, &app::GridEntry::hintChanged, lblMessage_, &QLabel::setText);

    txtGross_ = new QLineEdit(QStringLiteral("0.00"), this);
    txtGross_->setObjectName(QStringLiteral("txtGross"));
    txtGross_->setReadOnly(true);
    txtGross_->setFocusPolicy(Qt::NoFocus);
    txtGross_->setAlignment(Qt::AlignRight);
    txtGross_->setMaximumWidth(ch * 16);
    auto* totalLabel = new QLabel(QStringLiteral("Total Amount"), this);
    connect(mshflexEntry_, &app::GridEntry::linesChanged, this, &frmRequest::UpdateTotalAmount);
    connect(mshflexEntry_, &app::GridEntry::lineDeleted, this,
            [this](int, const QStringList& cells) { entry_->lineRemoved(cells.value(RequestCode)); });

    cmdAccept_ = option(this, 0, QStringLiteral("&Accept"));
    cmdExit_ = option(this, 1, QStringLiteral("&Exit"));
    cmdDelete_ = option(this, 2, QStringLiteral("&Delete"));
    cmdDelete_->setToolTip(QStringLiteral("Removes the current line (F3 does the same without asking)"));
    connect(cmdAccept_, &QPushButton::clicked, this, &frmRequest::cmdAccept_Click);
    connect(cmdExit_, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdDelete_, &QPushButton::clicked, this, &frmRequest::cmdDelete_Click);
    // F3 anywhere in the window deletes the current line.
    auto* f3 = new QShortcut(QKeySequence(Qt::Key_F3), this);
    // F3 goes straight to deleteCurrentLine, without the check and the question in
    // cmdDelete_Click.
    connect(f3, &QShortcut::activated, mshflexEntry_, &app::GridEntry::deleteCurrentLine);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(messageFrame, 1);
    bottom->addWidget(totalLabel);
    bottom->addWidget(txtGross_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdAccept_);
    buttons->addWidget(cmdDelete_);
    buttons->addWidget(cmdExit_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mshflexEntry_, 1);
    layout->addLayout(bottom);
    layout->addLayout(buttons);
    resize(ch * 150, 480);
    mshflexEntry_->setCurrent(0, RequestCode);
    mshflexEntry_->setFocus();
}

frmRequest::~frmRequest() = default;

bool frmRequest::acceptCell(int line, int column, QString& text) {
    // A blank STAT becomes N and lower case is raised, so "y" is stored as Y. Any other text stays
    // in the box while the hint is shown.
    if (column == RequestStat) {
        text = text.trimmed().toUpper();
        if (text.isEmpty())
            text = QStringLiteral("N");
        if (text == QLatin1String("Y") || text == QLatin1String("N"))
            return true;
        lblMessage_->setText(QStringLiteral("Type [Y]-YES if the Exam. is STAT and [N]-NO if it is Routine"));
        return false;
    }
    if (column != RequestCode)
        return true;
    const QString code = lines_->cell(line, RequestCode);
    // Coming back to a complete line and leaving its code unchanged skips the lookup, so the line
    // is not filled again.
    if (!code.isEmpty() && text.trimmed() == code && lines_->isComplete(line))
        return true; // the line's own code again: nothing to look up
    RequestEntry::CodeOutcome outcome = RequestEntry::NotFound;
    try {
        // An exception keeps the text in the box and is reported under txtEntry_KeyPress.
        outcome = entry_->enterCode(*lines_, line, text);
    } catch (const std::exception& e) {
        messages_.applicationError(QString::fromUtf8(e.what()), QStringLiteral("frmRequest"),
                                   QStringLiteral("txtEntry_KeyPress"), 0);
        return false;
    }
    if (outcome == RequestEntry::Filled) {
        // The box text becomes the code the line now holds, which may differ from the first
        // letters that were typed.
        text = lines_->cell(line, RequestCode);
        return true;
    }
    // A refused line was cleared: the box starts it again; a search that found nothing keeps the text.
    if (outcome == RequestEntry::Refused && line < lines_->lineCount())
        mshflexEntry_->setCurrent(line, RequestCode);
    return false;
}

void frmRequest::UpdateTotalAmount() {
    // The total is recomputed from all lines at each change rather than adjusted.
    txtGross_->setText(RequestEntry::total(*lines_));
}

void frmRequest::cmdDelete_Click() {
    const int line = mshflexEntry_->currentLine();
    // An unqualified line has nothing to delete; only a qualified line prompts for confirmation.
    if (!lines_->isQualified(line)) {
        messages_.information(QStringLiteral("Row cannot be deleted because there are no entries yet."),
                              messageCaption);
        mshflexEntry_->setFocus();
        return;
    }
    if (messages_.confirm(QStringLiteral("Are you sure to delete the request?"), messageCaption))
        mshflexEntry_->deleteCurrentLine();
    mshflexEntry_->setFocus();
}

void frmRequest::cmdAccept_Click() {
    // The lines as they stand: text typed in the box and never entered is no line.
    try {
        // A throw leaves the dialog open with its lines as they were.
        entry_->accept(*lines_);
    } catch (const std::exception& e) {
        messages_.applicationError(QString::fromUtf8(e.what()), QStringLiteral("frmRequest"),
                                   QStringLiteral("cmdOption_Click"), 0);
        return;
    }
    accept();
}

} // namespace opd::clinical
