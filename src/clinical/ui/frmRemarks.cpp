/*
 * Runs the Remarks Entry dialog for one examination and gathers the entries into an OrderRemarks.
 * The constructor builds the controls and loads the visit's recorded transplant and dialysis codes
 * into the two combo boxes. For department LB it also looks up the exam's specimens and applies
 * its stat rule. The specimen frame opens only when there are two or more specimens, and picking a
 * row stores that specimen's id and closes the frame. Command1_Click checks the procedure reason
 * and the specimen, fills remarks_, saves the visit's states, reads them back, and accepts.
 * Because reject does nothing, that accept is the only way the dialog closes.
 */
#include "frmRemarks.h"

#include "app/KeyFilters.h"
#include "app/Messages.h"
#include "app/ui/KeyFilterEventFilter.h"
#include "clinical/RemarksInfo.h"
#include "db/Connection.h"
#include "db/procs/BuildFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace opd::clinical {

namespace {

// A combo's index is the stored code: Non-Transplant is 0 and Transplant is 1. Command1_Click
// writes the index back as the code.
const QStringList transplantTexts = {QStringLiteral("Non-Transplant"), QStringLiteral("Transplant")};
const QStringList dialysisTexts = {QStringLiteral("None"), QStringLiteral("Pre-Dialysis"),
                                   QStringLiteral("Post-Dialysis")};

// Turns a stored code into its text. For example, " 2 " with dialysisTexts gives Post-Dialysis,
// while a non-number or an out-of-range code gives an empty string.
QString textOfCode(const QStringList& texts, const QString& code) {
    bool ok = false;
    const int i = code.trimmed().toInt(&ok);
    return ok && i >= 0 && i < texts.size() ? texts[i] : QString();
}

} // namespace

const QString frmRemarks::procedureReasonMissing = QStringLiteral("Please fill up procedure reason.");

frmRemarks::frmRemarks(db::Connection& connection, app::Messages& messages, const QString& idNum,
                       const QString& examId, const QString& deptId, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), connection_(connection),
      messages_(messages), idNum_(idNum), examId_(examId.trimmed()), deptId_(deptId.trimmed()) {
    setObjectName(QStringLiteral("frmRemarks"));
    setWindowTitle(QStringLiteral("Remarks Entry"));
    setModal(true);

    optRoutine_ = new QRadioButton(QStringLiteral("&Routine"));
    optRoutine_->setObjectName(QStringLiteral("Option1_0"));
    optStat_ = new QRadioButton(QStringLiteral("S&tat"));
    optStat_->setObjectName(QStringLiteral("Option1_1"));
    optRoutine_->setChecked(true);
    chkAMPickUp_ = new QCheckBox(QStringLiteral("In &AM Pick UP"));
    chkAMPickUp_->setObjectName(QStringLiteral("chkAMPickUp"));
    lblSpecimen_ = new QLabel;
    lblSpecimen_->setObjectName(QStringLiteral("lblSpecimen_1"));
    lblSpecimen_->setMinimumWidth(220);
    cmdSpecimen_ = new QPushButton(QStringLiteral("..."));
    cmdSpecimen_->setObjectName(QStringLiteral("cmdSpecimen"));
    cmdSpecimen_->setToolTip(QStringLiteral("Choose the specimen"));
    fraSpecimen_ = new QFrame;
    fraSpecimen_->setObjectName(QStringLiteral("fraSpecimen"));
    fraSpecimen_->setFrameShape(QFrame::StyledPanel);
    // Column 1 holds the specimen id and column 2 the name shown; columns 0 and 1 are hidden, and
    // pickSpecimen reads both 1 and 2.
    mshflexSpecimen_ = new QTableWidget(0, 3);
    mshflexSpecimen_->setObjectName(QStringLiteral("mshflexSpecimen"));
    mshflexSpecimen_->setHorizontalHeaderLabels({QString(), QString(), QStringLiteral("List of Specimens")});
    mshflexSpecimen_->setColumnHidden(0, true);
    mshflexSpecimen_->setColumnHidden(1, true);
    mshflexSpecimen_->horizontalHeader()->setStretchLastSection(true);
    mshflexSpecimen_->verticalHeader()->hide();
    mshflexSpecimen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mshflexSpecimen_->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* specimenBox = new QVBoxLayout(fraSpecimen_);
    specimenBox->addWidget(new QLabel(QStringLiteral("Select a Specimen")));
    specimenBox->addWidget(mshflexSpecimen_);
    fraSpecimen_->hide();

    cboTransplant_ = new QComboBox;
    cboTransplant_->setObjectName(QStringLiteral("cboTransplant"));
    cboTransplant_->addItems(transplantTexts);
    cboDialysis_ = new QComboBox;
    cboDialysis_->setObjectName(QStringLiteral("cboDialysis"));
    cboDialysis_->addItems(dialysisTexts);
    txtRemarks_ = new QLineEdit;
    txtRemarks_->setObjectName(QStringLiteral("txtRemarks"));
    // Both boxes take 100 characters, the same limit frmRequest sets on its REMARKS column.
    txtRemarks_->setMaxLength(100);
    txtProcedureRemarks_ = new QLineEdit;
    txtProcedureRemarks_->setObjectName(QStringLiteral("txtProcedureRemarks"));
    txtProcedureRemarks_->setMaxLength(100);
    for (QLineEdit* box : {txtRemarks_, txtProcedureRemarks_}) {
        box->setMinimumWidth(420);
        app::KeyFilterEventFilter::install(box, &app::SafeQuoteKey);
    }
    Command1_ = new QPushButton(QStringLiteral("&Enter"));
    Command1_->setObjectName(QStringLiteral("Command1"));
    // Return on the focused button presses it; Return in the other fields is taken by eventFilter
    // instead.
    Command1_->setAutoDefault(true);

    auto* options = new QHBoxLayout;
    options->addWidget(optRoutine_);
    options->addWidget(optStat_);
    options->addWidget(chkAMPickUp_);
    options->addStretch();
    auto* specimen = new QHBoxLayout;
    specimen->addWidget(lblSpecimen_, 1);
    specimen->addWidget(cmdSpecimen_);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Specimen"), specimen);
    form->addRow(QStringLiteral("Transplant"), cboTransplant_);
    form->addRow(QStringLiteral("Dialysis"), cboDialysis_);
    form->addRow(QStringLiteral("Remarks ( Excluding Additional Requests )"), txtRemarks_);
    form->addRow(QStringLiteral("Procedure Reason"), txtProcedureRemarks_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(options);
    layout->addLayout(form);
    layout->addWidget(fraSpecimen_);
    layout->addWidget(Command1_, 0, Qt::AlignRight);

    // The visit's states as last recorded.
    QString transplant, dialysis;
    // loadOtherInfo fills both codes through the pointers.
    RemarksInfo::loadOtherInfo(connection_, idNum_, &transplant, &dialysis);
    // A non-editable combo keeps its current entry when the text matches no item, so an empty or
    // unknown code leaves the first entry shown.
    cboTransplant_->setCurrentText(textOfCode(transplantTexts, transplant));
    cboDialysis_->setCurrentText(textOfCode(dialysisTexts, dialysis));
    // Only department LB gets a specimen and a stat rule. In every other department the specimen
    // row stays disabled and Routine stays checked until the nurse picks Stat.
    const bool laboratory = deptId_ == QLatin1String("LB");
    lblSpecimen_->setEnabled(laboratory);
    cmdSpecimen_->setEnabled(laboratory);
    if (laboratory) {
        const db::ResultSet specimens = db::build_file::LabSpecimensOfExam(connection_, examId_);
        // Remembered so that loadSpecimens and Command1_Click know a choice is required.
        multipleSpecimens_ = specimens.size() >= 2;
        if (specimens.isEmpty()) {
            // An exam with no specimens records the id "0".
            remarks_.specimen = QStringLiteral("0");
            lblSpecimen_->setText(QStringLiteral("None"));
        } else if (specimens.size() == 1) {
            remarks_.specimen = specimens.first().text(QStringLiteral("SpecimenID")).trimmed();
            lblSpecimen_->setText(specimens.first().text(QStringLiteral("Specimen")).trimmed());
        } else {
            // Left empty so that Command1_Click refuses to finish until a row is picked.
            remarks_.specimen.clear();
            lblSpecimen_->setText(QStringLiteral("(choose one)"));
            // Opens the list at once, so the nurse starts by choosing the specimen.
            loadSpecimens();
        }
        // Can check Stat before the nurse first sees the dialog.
        applyStatRule();
    }

    cmdSpecimen_->setAutoDefault(false);
    // isVisibleTo is used because the dialog itself is not shown yet. Focus goes to the remarks
    // only when the specimen list is closed.
    if (!fraSpecimen_->isVisibleTo(this))
        txtRemarks_->setFocus();

    // The "..." button reopens the list; with one specimen or none it only hides the frame.
    connect(cmdSpecimen_, &QPushButton::clicked, this, &frmRemarks::loadSpecimens);
    connect(mshflexSpecimen_, &QTableWidget::cellClicked, this, [this](int row, int) { pickSpecimen(row); });
    connect(chkAMPickUp_, &QCheckBox::clicked, this, &frmRemarks::chkAMPickUp_Click);
    connect(Command1_, &QPushButton::clicked, this, &frmRemarks::Command1_Click);
    // Return in each of these controls is handled by eventFilter.
    for (QWidget* w : {static_cast<QWidget*>(optRoutine_), static_cast<QWidget*>(optStat_),
                       static_cast<QWidget*>(chkAMPickUp_), static_cast<QWidget*>(cboTransplant_),
                       static_cast<QWidget*>(cboDialysis_), static_cast<QWidget*>(txtRemarks_),
                       static_cast<QWidget*>(txtProcedureRemarks_), static_cast<QWidget*>(mshflexSpecimen_)})
        w->installEventFilter(this);
}

// With rule.known false the options stay as they are. Fixed Routine disables Stat and fixed Stat
// disables Routine. For example, a rule fixed to None with statByTime true checks Stat and leaves
// both options enabled.
void frmRemarks::applyStatRule() {
    const StatRule rule = RemarksInfo::statRule(connection_, examId_);
    if (!rule.known)
        return;
    optStat_->setEnabled(rule.fixed != StatRule::Fixed::Routine);
    optRoutine_->setEnabled(rule.fixed != StatRule::Fixed::Stat);
    if (rule.fixed == StatRule::Fixed::Stat || (rule.fixed == StatRule::Fixed::None && rule.statByTime))
        optStat_->setChecked(true);
    else
        optRoutine_->setChecked(true);
}

void frmRemarks::loadSpecimens() {
    // Rows are cleared first, so repeated calls do not stack duplicate rows.
    mshflexSpecimen_->setRowCount(0);
    if (!multipleSpecimens_) {
        fraSpecimen_->hide();
        return;
    }
    // Queries the specimens again rather than reusing the constructor's result.
    const db::ResultSet rows = db::build_file::LabSpecimensOfExam(connection_, examId_);
    for (const auto& row : rows) {
        const int r = mshflexSpecimen_->rowCount();
        mshflexSpecimen_->insertRow(r);
        mshflexSpecimen_->setItem(r, 1,
                                  new QTableWidgetItem(row.text(QStringLiteral("SpecimenID")).trimmed()));
        mshflexSpecimen_->setItem(r, 2, new QTableWidgetItem(row.text(QStringLiteral("Specimen")).trimmed()));
    }
    fraSpecimen_->show();
    mshflexSpecimen_->setFocus();
    // Starts on the first row's visible name cell, so Return picks it at once.
    mshflexSpecimen_->setCurrentCell(0, 2);
}

void frmRemarks::pickSpecimen(int row) {
    // Guards against the row from currentRow, which is -1 when no row is current.
    if (row < 0 || row >= mshflexSpecimen_->rowCount())
        return;
    // The id comes from the hidden column, and the name goes to the label.
    remarks_.specimen = mshflexSpecimen_->item(row, 1)->text();
    lblSpecimen_->setText(mshflexSpecimen_->item(row, 2)->text());
    fraSpecimen_->hide();
    // Moves focus on to the field after the specimen row.
    cboTransplant_->setFocus();
}

// Checking AM pick-up writes a fixed remark, forces Routine and disables Stat. Unchecking clears
// the remarks box, including anything typed, and enables Stat again; for LB it then re-applies the
// stat rule, which may disable one option again.
void frmRemarks::chkAMPickUp_Click() {
    if (chkAMPickUp_->isChecked()) {
        txtRemarks_->setText(QStringLiteral("In AM PICK UP"));
        optStat_->setEnabled(false);
        optRoutine_->setChecked(true);
    } else {
        txtRemarks_->clear();
        optStat_->setEnabled(true);
        if (deptId_ == QLatin1String("LB"))
            applyStatRule();
    }
}

void frmRemarks::Command1_Click() {
    // Departments in this list need a procedure reason; other departments may leave it empty.
    static const QStringList needReason = {QStringLiteral("XR"), QStringLiteral("US"), QStringLiteral("CT"),
                                           QStringLiteral("MM"), QStringLiteral("WC")};
    if (needReason.contains(deptId_) && txtProcedureRemarks_->text().trimmed().isEmpty()) {
        messages_.information(procedureReasonMissing);
        txtProcedureRemarks_->setFocus();
        return;
    }
    // Sends the nurse back to the specimen list instead of accepting.
    if (deptId_ == QLatin1String("LB") && multipleSpecimens_ && remarks_.specimen.isEmpty()) {
        messages_.information(QStringLiteral("Please choose the specimen of the examination."));
        loadSpecimens();
        return;
    }
    // Uses Y or N, the same letters frmRequest's STAT column takes.
    remarks_.stat = optStat_->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    remarks_.remarks = txtRemarks_->text();
    // indexOf gives -1 only for text not in the list; in that case remarks_ keeps its earlier
    // value.
    if (const int t = int(transplantTexts.indexOf(cboTransplant_->currentText())); t >= 0)
        remarks_.transplant = QString::number(t);
    if (const int d = int(dialysisTexts.indexOf(cboDialysis_->currentText())); d >= 0)
        remarks_.dialysis = QString::number(d);
    try {
        // Saved and then read back, so remarks_ carries the values as they are stored.
        RemarksInfo::saveOtherInfo(connection_, idNum_, remarks_.transplant, remarks_.dialysis);
        RemarksInfo::loadOtherInfo(connection_, idNum_, &remarks_.transplant, &remarks_.dialysis);
    } catch (const std::exception& e) {
        // The line keeps what the nurse chose; the visit's states are recorded at the next "Enter".
        messages_.applicationError(QString::fromUtf8(e.what()), QStringLiteral("frmRemarks"),
                                   QStringLiteral("SaveOtherInfo"), 0);
    }
    remarks_.amPickup = chkAMPickUp_->isChecked();
    remarks_.procedureReason = txtProcedureRemarks_->text().trimmed();
    // The only call that closes the dialog, since reject does nothing.
    accept();
}

bool frmRemarks::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return picks the current specimen in the list, finishes in the last field, or otherwise
        // moves focus to the next control. The key is consumed in every case.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == mshflexSpecimen_)
                pickSpecimen(mshflexSpecimen_->currentRow());
            else if (watched == txtProcedureRemarks_)
                Command1_Click(); // the last field: Enter finishes
            else
                focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace opd::clinical
