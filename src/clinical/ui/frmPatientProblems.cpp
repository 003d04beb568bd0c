/*
 * Shows and edits one patient's problem list. It has a table of problems from PatientProblems, a
 * filter for resolved ones, an entry frame for the problem text, ICD-10 code and onset, and
 * buttons to add, save, toggle status and close. Form_Load labels the patient, fills the table and
 * resets the frame to a new entry; PatientName, HospNum and IDNum must be set before it runs.
 * Picking a row copies that problem into the frame and sets editing_ to its id. save adds a
 * problem when editing_ is 0 and otherwise corrects that id, then reloads the table and returns to
 * a new entry. Database work goes through app::runAction under this form's name.
 */
#include "frmPatientProblems.h"

#include "app/ActionGuard.h"
#include "app/Messages.h"
#include "components/icd/ICDCodeSearch.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/procs/BuildFileIcd.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace opd::clinical {

namespace {

const QString formName = QStringLiteral("frmPatientProblems");
const QString caption = QStringLiteral("Patient Problem");
const QString dateFormat = QStringLiteral("MM/dd/yyyy");

// The enum order must match the header labels and the texts array in LoadProblems, and ColumnCount
// sizes both.
enum Column { Problem, Code, Onset, Status, RecordedBy, RecordedOn, Resolved, ColumnCount };

} // namespace

frmPatientProblems::frmPatientProblems(db::Connection& connection, app::Messages& messages,
                                       components::ICDCodeSearch* icd, const QString& employeeCode,
                                       QWidget* parent)
    : QWidget(parent), connection_(connection), messages_(messages), icd_(icd), employeeCode_(employeeCode),
      problems_(connection) {
    setObjectName(formName);
    setWindowTitle(QStringLiteral("Patient Problem List"));
    createControls();
}

void frmPatientProblems::createControls() {
    auto* layout = new QVBoxLayout(this);
    lblPatient_ = new QLabel(this);
    lblPatient_->setObjectName(QStringLiteral("lblPatient"));
    QFont bold = lblPatient_->font();
    bold.setBold(true);
    lblPatient_->setFont(bold);
    layout->addWidget(lblPatient_);

    grdProblems_ = new QTableWidget(0, ColumnCount, this);
    grdProblems_->setObjectName(QStringLiteral("grdProblems"));
    grdProblems_->setHorizontalHeaderLabels({QStringLiteral("Problem"), QStringLiteral("ICD-10"),
                                             QStringLiteral("Onset"), QStringLiteral("Status"),
                                             QStringLiteral("Recorded By"), QStringLiteral("Recorded On"),
                                             QStringLiteral("Resolved")});
    // The table is read-only; every change goes through the entry frame and Save.
    grdProblems_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdProblems_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdProblems_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdProblems_->verticalHeader()->hide();
    grdProblems_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdProblems_->horizontalHeader()->setSectionResizeMode(Problem, QHeaderView::Stretch);
    layout->addWidget(grdProblems_, 1);
    // Any change of current cell copies the row into the frame. LoadProblems and newEntry block
    // the table's signals, so their own moves do not trigger this.
    connect(grdProblems_, &QTableWidget::currentCellChanged, this, [this] { pickRow(); });

    chkResolved_ = new QCheckBox(QStringLiteral("Show &resolved problems"), this);
    chkResolved_->setObjectName(QStringLiteral("chkResolved"));
    layout->addWidget(chkResolved_);
    // Toggling the filter reloads the table, keeping the current problem selected if it is still
    // listed.
    connect(chkResolved_, &QCheckBox::toggled, this, [this] {
        app::runAction(messages_, formName, QStringLiteral("chkResolved_Click"), [this] { LoadProblems(); });
    });

    auto* frame = new QGroupBox(QStringLiteral("Problem"), this);
    auto* grid = new QGridLayout(frame);
    lblMode_ = new QLabel(frame);
    lblMode_->setObjectName(QStringLiteral("lblMode"));
    txtProblem_ = new QLineEdit(frame);
    txtProblem_->setObjectName(QStringLiteral("txtProblem"));
    txtProblem_->setMaxLength(PatientProblems::maxProblemLength);
    txtICDCode_ = new QLineEdit(frame);
    txtICDCode_->setObjectName(QStringLiteral("txtICDCode"));
    txtICDCode_->setMaxLength(10);
    // The code box is limited to about nine capital Ms wide.
    txtICDCode_->setMaximumWidth(txtICDCode_->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 9);
    cmdFind_ = new QPushButton(QStringLiteral("&Find..."), frame);
    cmdFind_->setObjectName(QStringLiteral("cmdFind"));
    cmdFind_->setAutoDefault(false);
    // Without a search, Enter in the code box still calls findCode, which then returns at once.
    if (!icd_) {
        cmdFind_->setEnabled(false);
        cmdFind_->setToolTip(QStringLiteral("The ICD-10 search is not available; type the code."));
    }
    lblICDDescription_ = new QLabel(frame);
    lblICDDescription_->setObjectName(QStringLiteral("lblICDDescription"));
    lblICDDescription_->setWordWrap(true);
    chkOnset_ = new QCheckBox(QStringLiteral("&Onset known:"), frame);
    chkOnset_->setObjectName(QStringLiteral("chkOnset"));
    dtpOnset_ = new QDateEdit(frame);
    dtpOnset_->setObjectName(QStringLiteral("dtpOnset"));
    dtpOnset_->setDisplayFormat(dateFormat);
    dtpOnset_->setCalendarPopup(true);
    dtpOnset_->setEnabled(false);
    // The date is editable only while the onset is marked as known. save sends no date when the
    // box is unchecked.
    connect(chkOnset_, &QCheckBox::toggled, dtpOnset_, &QWidget::setEnabled);

    auto* problemLabel = new QLabel(QStringLiteral("&Problem:"), frame);
    problemLabel->setBuddy(txtProblem_);
    auto* codeLabel = new QLabel(QStringLiteral("&ICD-10 Code:"), frame);
    codeLabel->setBuddy(txtICDCode_);
    grid->addWidget(lblMode_, 0, 0, 1, 4);
    grid->addWidget(problemLabel, 1, 0);
    grid->addWidget(txtProblem_, 1, 1, 1, 3);
    grid->addWidget(codeLabel, 2, 0);
    auto* code = new QHBoxLayout;
    code->addWidget(txtICDCode_);
    code->addWidget(cmdFind_);
    code->addWidget(lblICDDescription_, 1);
    grid->addLayout(code, 2, 1, 1, 3);
    grid->addWidget(chkOnset_, 3, 0);
    grid->addWidget(dtpOnset_, 3, 1);
    grid->setColumnStretch(3, 1);
    layout->addWidget(frame);
    // Typing in the code box clears the description, since it may no longer match the code.
    connect(txtICDCode_, &QLineEdit::textEdited, this, [this] { lblICDDescription_->clear(); });
    connect(txtICDCode_, &QLineEdit::returnPressed, this, [this] { findCode(); });
    connect(txtProblem_, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });

    const auto button = [this](const QString& text, const QString& name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    cmdNew_ = button(QStringLiteral("&New"), QStringLiteral("cmdNew"));
    cmdSave_ = button(QStringLiteral("&Save"), QStringLiteral("cmdSave"));
    cmdStatus_ = button(QStringLiteral("Mark R&esolved"), QStringLiteral("cmdStatus"));
    cmdClose_ = button(QStringLiteral("&Close"), QStringLiteral("cmdClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdNew_);
    buttons->addWidget(cmdSave_);
    buttons->addWidget(cmdStatus_);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose_);
    layout->addLayout(buttons);
    connect(cmdNew_, &QPushButton::clicked, this, [this] { newEntry(); });
    connect(cmdFind_, &QPushButton::clicked, this, [this] { findCode(); });
    connect(cmdSave_, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdStatus_, &QPushButton::clicked, this, [this] { toggleStatus(); });
    connect(cmdClose_, &QPushButton::clicked, this, [this] {
        // Inside an MDI area, closing the frame removes the sub-window along with this form.
        if (QWidget* frame = parentWidget(); frame && frame->inherits("QMdiSubWindow"))
            frame->close();
        else
            close();
    });
}

void frmPatientProblems::Form_Load() {
    lblPatient_->setText(
        QStringLiteral("%1    Hospital No.: %2    Visit: %3").arg(PatientName, HospNum, IDNum));
    LoadProblems();
    newEntry();
}

void frmPatientProblems::LoadProblems() {
    // The id of the selected problem is remembered before shown_ is replaced, so the same problem
    // can be reselected afterwards.
    const qint64 keep = currentId();
    shown_ = problems_.list(HospNum, chkResolved_->isChecked());
    // The blocker keeps the rebuild and the reselection from calling pickRow, so the entry frame
    // keeps whatever it holds.
    const QSignalBlocker quiet(grdProblems_);
    grdProblems_->setRowCount(static_cast<int>(shown_.size()));
    int current = -1;
    for (int row = 0; row < shown_.size(); ++row) {
        const PatientProblem& p = shown_[row];
        const QString code = p.icdCode.isEmpty() ? QString() : db::build_file::dottedIcdCode(p.icdCode);
        const QString texts[ColumnCount] = {p.problem,
                                            code,
                                            p.onset.isValid() ? p.onset.toString(dateFormat) : QString(),
                                            p.active ? QStringLiteral("Active") : QStringLiteral("Resolved"),
                                            p.recordedByName.isEmpty() ? p.recordedBy : p.recordedByName,
                                            p.recorded.toString(QStringLiteral("MM/dd/yyyy hh:mm AP")),
                                            p.resolved.isValid() ? p.resolved.toString(dateFormat)
                                                                 : QString()};
        for (int column = 0; column < ColumnCount; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            // The ICD description is shown only as the code cell's tooltip.
            if (column == Code)
                item->setToolTip(p.icdDescription);
            if (!p.active)
                item->setForeground(Qt::gray);
            grdProblems_->setItem(row, column, item);
        }
        if (p.id == keep)
            current = row;
    }
    // If the remembered problem is no longer listed, current stays at -1, which leaves no row
    // selected and Mark Resolved disabled.
    grdProblems_->setCurrentCell(current, current < 0 ? -1 : 0);
    cmdStatus_->setEnabled(current >= 0);
}

qint64 frmPatientProblems::currentId() const {
    const int row = grdProblems_->currentRow();
    // The result is 0 when no row is current or the row is out of range. 0 is also the value
    // editing_ uses for a new entry.
    return row >= 0 && row < shown_.size() ? shown_[row].id : 0;
}

void frmPatientProblems::newEntry() {
    // editing_ = 0 is what makes save add a problem rather than correct one.
    editing_ = 0;
    lblMode_->setText(QStringLiteral("New problem"));
    txtProblem_->clear();
    txtICDCode_->clear();
    lblICDDescription_->clear();
    chkOnset_->setChecked(false);
    // The onset defaults to the server's date, not the workstation's.
    dtpOnset_->setDate(connection_.serverNow().date());
    {
        // The blocker keeps the cleared selection from calling pickRow.
        const QSignalBlocker quiet(grdProblems_);
        grdProblems_->setCurrentCell(-1, -1);
    }
    cmdStatus_->setEnabled(false);
    cmdStatus_->setToolTip(QStringLiteral("Pick a problem in the list first."));
    txtProblem_->setFocus();
}

void frmPatientProblems::pickRow() {
    const int row = grdProblems_->currentRow();
    // A current row of -1 (no selection) or one beyond shown_ is ignored, and the frame is left
    // unchanged.
    if (row < 0 || row >= shown_.size())
        return;
    const PatientProblem& p = shown_[row];
    editing_ = p.id;
    lblMode_->setText(QStringLiteral("Correcting the problem recorded %1 by %2")
                          .arg(p.recorded.toString(QStringLiteral("MM/dd/yyyy")),
                               p.recordedByName.isEmpty() ? p.recordedBy : p.recordedByName));
    txtProblem_->setText(p.problem);
    showCode(p.icdCode.isEmpty() ? QString() : db::build_file::dottedIcdCode(p.icdCode), p.icdDescription);
    chkOnset_->setChecked(p.onset.isValid());
    // When the onset is unknown, the date box keeps its previous date; it is disabled by the
    // unchecked box.
    if (p.onset.isValid())
        dtpOnset_->setDate(p.onset);
    cmdStatus_->setEnabled(true);
    cmdStatus_->setToolTip({});
    cmdStatus_->setText(p.active ? QStringLiteral("Mark R&esolved") : QStringLiteral("Mark Activ&e"));
}

void frmPatientProblems::showCode(const QString& code, const QString& description) {
    txtICDCode_->setText(code);
    lblICDDescription_->setText(description);
}

void frmPatientProblems::findCode() {
    if (!icd_)
        return;
    app::runAction(messages_, formName, QStringLiteral("cmdFind_Click"), [this] {
        // An empty box searches by the problem's words.
        const QString text =
            txtICDCode_->text().trimmed().isEmpty() ? txtProblem_->text() : txtICDCode_->text();
        if (text.trimmed().isEmpty())
            return;
        // The code and description are filled in only when ValidateICDCode succeeds. Otherwise the
        // boxes stay as they are.
        if (icd_->ValidateICDCode(text))
            showCode(icd_->clsICD.DottedCode(), icd_->clsICD.Description);
        txtICDCode_->setFocus();
    });
}

void frmPatientProblems::save() {
    app::runAction(messages_, formName, QStringLiteral("cmdSave_Click"), [this] {
        const ProblemEntry entry{txtProblem_->text(), txtICDCode_->text(),
                                 chkOnset_->isChecked() ? dtpOnset_->date() : QDate()};
        // refusal returns a message when the entry cannot be saved. Focus goes to the code box if
        // the message mentions "ICD-10", and to the problem box otherwise.
        if (const auto why = problems_.refusal(HospNum, entry, editing_)) {
            messages_.exclamation(*why, caption);
            (why->contains(QLatin1String("ICD-10")) ? txtICDCode_ : txtProblem_)->setFocus();
            return;
        }
        if (editing_ == 0) {
            problems_.add(HospNum, IDNum, entry, employeeCode_);
        } else if (problems_.correct(editing_, entry, employeeCode_) == PatientProblems::Outcome::Gone) {
            messages_.exclamation(QStringLiteral("This problem is no longer on the list."), caption);
        }
        LoadProblems();
        newEntry();
    });
}

void frmPatientProblems::toggleStatus() {
    const int row = grdProblems_->currentRow();
    if (row < 0 || row >= shown_.size())
        return;
    // The problem is copied because LoadProblems replaces shown_ while the lambda still uses p.
    const PatientProblem p = shown_[row];
    const QString question = p.active ? QStringLiteral("Mark \"%1\" as resolved today?").arg(p.problem)
                                      : QStringLiteral("Make \"%1\" active again?").arg(p.problem);
    // The question is asked before runAction, so declining touches nothing and does not reload.
    if (!messages_.confirm(question, caption))
        return;
    app::runAction(messages_, formName, QStringLiteral("cmdStatus_Click"), [this, &p] {
        try {
            problems_.setActive(p.id, !p.active, employeeCode_);
        } catch (const db::DbError& e) {
            // A busy error is rethrown for runAction to handle and skips the reload. Any other
            // DbError is shown here, and the table still reloads.
            if (e.isBusy())
                throw;
            messages_.exclamation(e.message(), caption);
        }
        LoadProblems();
    });
}

} // namespace opd::clinical
