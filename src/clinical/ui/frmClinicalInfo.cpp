/*
 * Shows a read-only dialog with a patient's name, hospital number, birth date and age above a
 * table of the patient's consultations. setHospNum must be called before the dialog is first
 * shown. The first show event runs Form_Load once, which fills the identity boxes and then the
 * table from two queries. Each query reports its database error with its own step number and does
 * not stop the other, so a failed identity lookup still leaves the table filled.
 */
#include "frmClinicalInfo.h"

#include "app/Messages.h"
#include "db/DbError.h"
#include "registry/RegistrationHistory.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace opd::clinical {

namespace {

// Widths in pixels of the leading (hidden) column and the first columns of the result, widened where
// the text that fills them would not fit in the font in use; the last column stretches.
constexpr std::array<int, 7> columnWidths{0, 67, 133, 133, 133, 200, 300};
// Sample widest texts per column, measured in the grid's font; the empty ones leave the fixed
// width alone.
const std::array<const char*, 7> widestTexts{
    "", "00000000", "0000000000B", "00/00/0000 00:00 PM", "00/00/0000 00:00 PM", "00/00/0000 00:00 PM", ""};

} // namespace

frmClinicalInfo::frmClinicalInfo(db::Connection& connection, app::Messages& messages, QWidget* parent)
    : QDialog(parent), information_(connection), messages_(messages) {
    setObjectName(QStringLiteral("frmClinicalInfo"));
    setWindowTitle(QStringLiteral("Clinical Information"));
    createControls();
    layOut();
}

void frmClinicalInfo::createControls() {
    // Every identity box is read-only; the dialog only displays.
    auto locked = [this](const char* name) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        box->setReadOnly(true);
        return box;
    };
    txtLastName_ = locked("txtLastName");
    txtFirstName_ = locked("txtFirstName");
    txtMiddleName_ = locked("txtMiddleName");
    txtHospNum_ = locked("txtHospNum");
    txtBirthDate_ = locked("txtBirthDate");
    txtAge_ = locked("txtAge");

    grdConsultation_ = new QTableWidget(this);
    grdConsultation_->setObjectName(QStringLiteral("grdConsultation"));
    grdConsultation_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdConsultation_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdConsultation_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdConsultation_->verticalHeader()->hide();
    grdConsultation_->horizontalHeader()->setStretchLastSection(true);
    grdConsultation_->setWordWrap(false);
    grdConsultation_->setTabKeyNavigation(false);
}

void frmClinicalInfo::layOut() {
    auto* identity = new QGridLayout;
    // Each caption and box take two grid columns, so logical column 1 lands in grid columns 2 and
    // 3. The stretch gives the left box column twice the right one's share.
    auto put = [&](int row, int column, const QString& caption, QLineEdit* box) {
        identity->addWidget(new QLabel(caption, this), row, column * 2);
        identity->addWidget(box, row, column * 2 + 1);
    };
    put(0, 0, QStringLiteral("Last Name"), txtLastName_);
    put(0, 1, QStringLiteral("HospNum"), txtHospNum_);
    put(1, 0, QStringLiteral("First Name"), txtFirstName_);
    put(1, 1, QStringLiteral("BirthDate"), txtBirthDate_);
    put(2, 0, QStringLiteral("Middle Name"), txtMiddleName_);
    put(2, 1, QStringLiteral("Age"), txtAge_);
    identity->setColumnStretch(1, 2);
    identity->setColumnStretch(3, 1);

    auto* frame = new QGroupBox(QStringLiteral("List of Consultation"), this);
    frame->setObjectName(QStringLiteral("fraConsultation"));
    auto* inFrame = new QVBoxLayout(frame);
    inFrame->addWidget(grdConsultation_);

    auto* page = new QVBoxLayout(this);
    page->addLayout(identity);
    page->addWidget(frame, 1);
    resize(960, 520);
    grdConsultation_->setFocus();
}

void frmClinicalInfo::setHospNum(const QString& hospNum) {
    hospNum_ = hospNum;
    txtHospNum_->setText(hospNum);
}

void frmClinicalInfo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // loaded_ limits loading to the first show, so a dialog hidden and shown again keeps its data.
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
}

void frmClinicalInfo::Form_Load() {
    try {
        // When no identity is found, the boxes stay as they were, which is blank on first load.
        if (const auto found = information_.identity(hospNum_)) {
            txtLastName_->setText(found->lastName);
            txtFirstName_->setText(found->firstName);
            txtMiddleName_->setText(found->middleName);
            txtBirthDate_->setText(found->birthDate);
            txtAge_->setText(found->age);
        }
    } catch (const db::DbError& e) {
        messages_.applicationError(e.message(), QStringLiteral("frmClinicalInfo"),
                                   QStringLiteral("Form_Load"), 1);
    }

    grdConsultation_->clear();
    grdConsultation_->setRowCount(0);
    // If the consultation query fails, rows stays empty, giving a table with only the hidden
    // column and no rows.
    db::ResultSet rows;
    try {
        rows = information_.consultations(hospNum_);
    } catch (const db::DbError& e) {
        messages_.applicationError(e.message(), QStringLiteral("frmClinicalInfo"),
                                   QStringLiteral("Form_Load"), 2);
    }
    // The result's columns as they come, after a hidden leading column.
    grdConsultation_->setColumnCount(int(rows.columns().size()) + 1);
    grdConsultation_->setHorizontalHeaderLabels(QStringList{QString()} + rows.columns());
    grdConsultation_->setColumnHidden(0, true);
    const QFontMetrics metrics(grdConsultation_->font());
    // Column 0 is hidden, so widths start at 1, and only columns the result has are sized. For
    // example, grid column 2 takes the larger of 133 and the width of "0000000000B" plus 12
    // pixels.
    for (int c = 1; c < int(columnWidths.size()) && c < grdConsultation_->columnCount(); ++c)
        grdConsultation_->setColumnWidth(
            c, std::max(columnWidths[size_t(c)],
                        metrics.horizontalAdvance(QLatin1String(widestTexts[size_t(c)])) + 12));
    // The row height follows the font plus 6 pixels, so larger fonts are not clipped.
    grdConsultation_->verticalHeader()->setDefaultSectionSize(metrics.height() + 6);
    grdConsultation_->setRowCount(rows.size());
    // Value c of each row goes to grid column c + 1, after the hidden column.
    for (int r = 0; r < rows.size(); ++r) {
        const QVariantList& values = rows.values(r);
        for (int c = 0; c < values.size(); ++c)
            grdConsultation_->setItem(
                r, c + 1, new QTableWidgetItem(registry::RegistrationHistory::cellText(values[c])));
    }
    // The first visible cell of the first row becomes current, so keyboard moves start there.
    if (rows.size() > 0)
        grdConsultation_->setCurrentCell(0, 1);
}

} // namespace opd::clinical
