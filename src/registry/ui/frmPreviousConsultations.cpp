/*
 * Shows a patient's registration history in a non-modal window, built in three ordered steps.
 * createControls makes the widgets, layOut places them and connectActions wires them, each step
 * needing the one before it. The caller sets IdNumber, HospNumber and the hospital fields, then
 * calls Form_Load. Form_Load reads the identity by IdNumber and both lists by HospNumber through
 * the RegistrationHistory member, and each list is drawn by showLines. Printing takes the current
 * row of a grid and asks RegistrationHistory for a print request. It then prepares it in the
 * ReportSession, closes this window and shows the report.
 */
#include "frmPreviousConsultations.h"

#include "app/Messages.h"
#include "db/DbError.h"
#include "reports/ReportError.h"
#include "reports/ReportSession.h"

#include <QAction>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace opd::registry {

namespace {

// The grids' column widths in pixels (the hidden leading column first), widened where the text that
// fills them would not fit in the font in use; the last column stretches.
constexpr std::array<int, 7> columnWidths{0, 67, 120, 120, 120, 200, 400};
// Paired with columnWidths by index, and empty entries keep the fixed width. E.g. if "00000000"
// measures 70 px in the grid's font, column 1 gets max(67, 70 + 12) = 82.
const std::array<const char*, 7> widestTexts{
    "", "00000000", "0000000000B", "00/00/0000 00:00 PM", "00/00/0000 00:00 PM", "00/00/0000 00:00 PM", ""};

// Read-only, so the user can still select and copy the text but not change it.
QLineEdit* lockedBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    return box;
}

} // namespace

frmPreviousConsultations::frmPreviousConsultations(db::Connection& connection, app::Messages& messages,
                                                   reports::ReportSession& reports, QWidget* parent)
    : QWidget(parent, Qt::Window), history_(connection), messages_(messages), reports_(reports) {
    setObjectName(QStringLiteral("frmPreviousConsultations"));
    setWindowTitle(QStringLiteral("Patient Registration History"));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    createControls();
    layOut();
    connectActions();
}

void frmPreviousConsultations::createControls() {
    txtHospNum_ = lockedBox(this, "txtHospNum");
    txtFirstName_ = lockedBox(this, "txtFirstName");
    txtMiddleName_ = lockedBox(this, "txtMiddleName");
    txtLastName_ = lockedBox(this, "txtLastName");
    txtBirthDate_ = lockedBox(this, "txtBirthDate");
    txtBirthDate_->setPlaceholderText(QStringLiteral("mm/dd/yyyy"));
    txtAge_ = lockedBox(this, "txtAge");
    auto* sex = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        // Index 0 is "M" and 1 is "F"; loadIdentity checks 0 for a male patient.
        optSex_[i] = new QRadioButton(i == 0 ? QStringLiteral("M") : QStringLiteral("F"), this);
        optSex_[i]->setObjectName(QStringLiteral("optSex_%1").arg(i));
        // Read-only like the boxes: the sex shows, the user does not change it here.
        optSex_[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        optSex_[i]->setFocusPolicy(Qt::NoFocus);
        // The group is exclusive, so checking one option unchecks the other.
        sex->addButton(optSex_[i], i);
    }

    tabHistory_ = new QTabWidget(this);
    tabHistory_->setObjectName(QStringLiteral("tabHistory"));
    grdPreviousConsultations_ = createGrid(QStringLiteral("grdPreviousConsultations"));
    grdConfinementDI_ = createGrid(QStringLiteral("grdConfinementDI"));
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    cmdPrint_ = button("cmdPrint", QStringLiteral("Print"));
    cmdExit_ = button("cmdExit", QStringLiteral("Exit"));
    cmdPrintDI_ = button("cmdPrintDI", QStringLiteral("Print"));
    cmdExitDI_ = button("cmdExitDI", QStringLiteral("Exit"));

    mnuRefresh_ = new QAction(QStringLiteral("Refresh"), this);
    mnuRefresh_->setObjectName(QStringLiteral("mnuRefresh"));
    // Works while focus is anywhere inside this window.
    mnuRefresh_->setShortcut(Qt::Key_F5);
    mnuRefresh_->setShortcutContext(Qt::WindowShortcut);
}

QTableWidget* frmPreviousConsultations::createGrid(const QString& name) {
    auto* grid = new QTableWidget(this);
    grid->setObjectName(name);
    // The cells cannot be edited, and one whole row at a time is selected, so the current row is
    // exactly what print reads.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setWordWrap(false);
    // Tab leaves the grid instead of stepping through its cells.
    grid->setTabKeyNavigation(false);
    return grid;
}

void frmPreviousConsultations::layOut() {
    // The grey header with white captions.
    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("fraHeader"));
    QPalette grey = header->palette();
    grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    grey.setColor(QPalette::WindowText, Qt::white);
    header->setPalette(grey);
    header->setAutoFillBackground(true);
    auto* fields = new QGridLayout(header);
    auto caption = [header](const QString& text) {
        auto* label = new QLabel(text, header);
        // Each caption takes the header's palette, so it draws white on grey.
        label->setPalette(header->palette());
        return label;
    };
    fields->addWidget(caption(QStringLiteral("Hosp Num :")), 0, 0);
    fields->addWidget(txtHospNum_, 0, 1);
    fields->addWidget(caption(QStringLiteral("BirthDate :")), 0, 2);
    fields->addWidget(txtBirthDate_, 0, 3);
    fields->addWidget(caption(QStringLiteral("Last Name :")), 1, 0);
    fields->addWidget(txtLastName_, 1, 1);
    fields->addWidget(caption(QStringLiteral("Age :")), 1, 2);
    fields->addWidget(txtAge_, 1, 3);
    fields->addWidget(caption(QStringLiteral("First Name :")), 2, 0);
    fields->addWidget(txtFirstName_, 2, 1);
    fields->addWidget(caption(QStringLiteral("Sex :")), 2, 2);
    auto* sexRow = new QHBoxLayout;
    for (QRadioButton* option : optSex_) {
        // The radio buttons get the same white-on-grey palette as the captions.
        option->setPalette(header->palette());
        sexRow->addWidget(option);
    }
    sexRow->addStretch();
    fields->addLayout(sexRow, 2, 3);
    fields->addWidget(caption(QStringLiteral("Middle Name :")), 3, 0);
    fields->addWidget(txtMiddleName_, 3, 1);
    fields->setColumnStretch(1, 2);
    fields->setColumnStretch(3, 1);

    auto tab = [this](QTableWidget* grid, QPushButton* printButton, QPushButton* exitButton) {
        auto* page = new QWidget(tabHistory_);
        auto* column = new QVBoxLayout(page);
        column->addWidget(grid);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(printButton);
        buttons->addWidget(exitButton);
        column->addLayout(buttons);
        return page;
    };
    tabHistory_->addTab(tab(grdPreviousConsultations_, cmdPrint_, cmdExit_),
                        QStringLiteral("OPD Consultations"));
    tabHistory_->addTab(tab(grdConfinementDI_, cmdPrintDI_, cmdExitDI_),
                        QStringLiteral("In-Patient Confinement Discharge Instruction"));

    auto* menuBar = new QMenuBar(this);
    QMenu* menu = menuBar->addMenu(QStringLiteral("Menu"));
    menu->addAction(mnuRefresh_);
    // Also added to the window itself, so its shortcut belongs to this window.
    addAction(mnuRefresh_);

    auto* footer = new QLabel(
        QStringLiteral("Highlight consultation/confinement and click print to view  patient record."), this);
    footer->setObjectName(QStringLiteral("lblFooter"));

    auto* page = new QVBoxLayout(this);
    page->setMenuBar(menuBar);
    page->addWidget(header);
    page->addWidget(tabHistory_, 1);
    page->addWidget(footer);

    resize(1000, 600);
    // The keys move through the consultations at once.
    grdPreviousConsultations_->setFocus();
}

void frmPreviousConsultations::connectActions() {
    // Refresh reruns the whole Form_Load: identity and both lists.
    connect(mnuRefresh_, &QAction::triggered, this, &frmPreviousConsultations::Form_Load);
    connect(cmdPrint_, &QPushButton::clicked, this, [this] { print(List::Consultations); });
    connect(cmdPrintDI_, &QPushButton::clicked, this, [this] { print(List::Confinements); });
    connect(cmdExit_, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdExitDI_, &QPushButton::clicked, this, &QWidget::close);
}

// --- The loads --------------------------------------------------------------------------------------

void frmPreviousConsultations::Form_Load() {
    // Each load reports its own failure; the others still run, and the window stays usable.
    loadIdentity();
    // The identity is read by IdNumber, and both lists by HospNumber.
    loadList(List::Consultations);
    loadList(List::Confinements);
}

void frmPreviousConsultations::loadIdentity() {
    try {
        const auto identity = history_.identity(IdNumber);
        if (!identity)
            return; // the header is left as it was
        txtFirstName_->setText(identity->firstName);
        txtMiddleName_->setText(identity->middleName);
        txtLastName_->setText(identity->lastName);
        txtAge_->setText(identity->age);
        // A patient who is not male checks "F".
        optSex_[identity->male ? 0 : 1]->setChecked(true);
        // An invalid birth date leaves the box empty, so the placeholder shows.
        txtBirthDate_->setText(identity->birthDate.isValid()
                                   ? identity->birthDate.toString(QStringLiteral("MM/dd/yyyy"))
                                   : QString());
        txtHospNum_->setText(identity->hospNum);
    } catch (const db::DbError& e) {
        messages_.applicationError(e.message(), QStringLiteral("frmPreviousConsultations"),
                                   QStringLiteral("LoadPatientInfo"), 1);
    }
}

void frmPreviousConsultations::loadList(List list) {
    try {
        // The lines are drawn first; the search below then moves the highlight off row 0.
        showLines(grid(list), history_.lines(list, HospNumber));
        // The consultation picked in the list is the one highlighted, ready to print.
        QTableWidget* g = grid(list);
        // Only the consultations list is searched. Grid column 2, which is each line's second
        // value, is compared with the trimmed IdNumber. The first match wins, and with no match
        // the highlight stays on row 0.
        for (int r = 0; list == List::Consultations && r < g->rowCount(); ++r)
            if (g->item(r, 2) && g->item(r, 2)->text() == IdNumber.trimmed()) {
                // Column 1 is used because column 0 is hidden.
                g->setCurrentCell(r, 1);
                break;
            }
    } catch (const db::DbError& e) {
        messages_.applicationError(e.message(), QStringLiteral("frmPreviousConsultations"),
                                   list == List::Consultations ? QStringLiteral("LoadConsultations")
                                                               : QStringLiteral("LoadConfinements"),
                                   1);
    }
}

// Both lists are cleared before they show what was read, so that a refresh never leaves lines that
// are no longer there; an empty list shows its headers only.
void frmPreviousConsultations::showLines(QTableWidget* grid, const RegistrationHistory::Lines& lines) {
    // Repainting is off while the grid is refilled, and turned back on at the end.
    grid->setUpdatesEnabled(false);
    grid->clear();
    // One extra leading column, hidden, keeps the data in columns 1 to n so they line up with
    // columnWidths.
    grid->setColumnCount(int(lines.headers.size()) + 1);
    grid->setHorizontalHeaderLabels(QStringList{QString()} + lines.headers);
    grid->setColumnHidden(0, true);
    const QFontMetrics metrics(grid->font());
    // Sets widths only for the columns listed in columnWidths, whatever the number of headers.
    for (int c = 1; c < int(columnWidths.size()); ++c)
        grid->setColumnWidth(c,
                             std::max(columnWidths[size_t(c)],
                                      metrics.horizontalAdvance(QLatin1String(widestTexts[size_t(c)])) + 12));
    // The row height follows the font: its height plus 6 pixels.
    grid->verticalHeader()->setDefaultSectionSize(metrics.height() + 6);
    grid->setRowCount(int(lines.rows.size()));
    for (int r = 0; r < lines.rows.size(); ++r) {
        const QStringList& row = lines.rows[r];
        // Each value shifts one column right, past the hidden column.
        for (int c = 0; c < row.size(); ++c)
            grid->setItem(r, c + 1, new QTableWidgetItem(row[c]));
    }
    // An empty list disables the grid and sets no current row, so print then finds nothing
    // selected.
    grid->setEnabled(!lines.rows.isEmpty());
    if (!lines.rows.isEmpty())
        grid->setCurrentCell(0, 1);
    grid->setUpdatesEnabled(true);
}

// --- Printing ---------------------------------------------------------------------------------------

void frmPreviousConsultations::print(List list) {
    QTableWidget* g = grid(list);
    QStringList row;
    // With no current row this is -1, the loop adds nothing, and printRequest receives an empty
    // row.
    const int current = g->currentRow();
    for (int c = 1; current >= 0 && c < g->columnCount(); ++c)
        row << (g->item(current, c) ? g->item(current, c)->text() : QString());
    const auto request =
        RegistrationHistory::printRequest(list, row, HospNumber, HospitalName, HospitalAddress);
    // No request means nothing printable was selected, and the window stays open.
    if (!request) {
        messages_.information(QStringLiteral("No record selected"));
        return;
    }
    try {
        // A report error shows as a warning and a database error as an application error. Either
        // returns before the close, leaving the window open.
        reports_.PrepareReport(reports_.templatePath(request->templateName), request->values);
    } catch (const reports::ReportError& e) {
        messages_.exclamation(e.message(), QStringLiteral("Report"));
        return;
    } catch (const db::DbError& e) {
        messages_.applicationError(e.message(), QStringLiteral("frmPreviousConsultations"),
                                   list == List::Consultations ? QStringLiteral("cmdPrint_Click")
                                                               : QStringLiteral("cmdPrintDI_Click"),
                                   2);
        return;
    }
    // The history closes before the report shows.
    close();
    reports_.ShowReport(false, request->caption, false);
}

} // namespace opd::registry
