/*
 * Builds the result window: a grid of patient details, a notice shown only when there are no
 * lines, a read-only results table and Print and Close buttons. fill turns the ordered lines into
 * rows, inserting a spanning heading row at each section change and an examination heading for
 * multi-value examinations, and colours flagged values. The Print button only emits
 * printRequested; the owner does the printing. Lines must arrive grouped by section and
 * examination, as LabResultInquiry::load orders them, or headings repeat.
 */
#include "frmLabResultViewer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace opd::components {

namespace {

// Columns follows the real columns, so it equals their count and sizes the table.
enum Column { ExamColumn, ResultColumn, FlagColumn, UnitColumn, RangeColumn, DateColumn, Columns };

QTableWidgetItem* cell(const QString& text, bool bold = false) {
    auto* item = new QTableWidgetItem(text);
    // Items are enabled and selectable but not editable.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (bold) {
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
    }
    return item;
}

} // namespace

frmLabResultViewer::frmLabResultViewer(const LabViewerHeader& h, const QList<LabValueLine>& lines,
                                       QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmLabResultViewer"));
    setWindowTitle(QStringLiteral("Laboratory Results"));
    auto* layout = new QVBoxLayout(this);

    auto* header = new QGridLayout;
    // put lays a right-aligned caption and a bold, selectable value into two adjacent columns, so
    // each pair takes columns 0-1, 2-3 or 4-5.
    const auto put = [&](int row, int column, const QString& caption, const QString& value,
                         const char* name) {
        auto* label = new QLabel(caption, this);
        auto* shown = new QLabel(value, this);
        shown->setObjectName(QString::fromLatin1(name));
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QFont f = shown->font();
        f.setBold(true);
        shown->setFont(f);
        header->addWidget(label, row, column, Qt::AlignRight);
        header->addWidget(shown, row, column + 1);
    };
    put(0, 0, QStringLiteral("Patient:"), h.patientName, "lblPatientName");
    put(0, 2, QStringLiteral("Hospital #:"), h.hospNum, "lblHospNum");
    put(0, 4, QStringLiteral("OPD #:"), h.idNum, "lblIdNum");
    put(1, 0, QStringLiteral("Age / Sex:"), h.age + QStringLiteral(" / ") + h.sex, "lblAgeSex");
    put(1, 2, QStringLiteral("Room:"), h.room, "lblRoom");
    put(1, 4, QStringLiteral("Charge Slip:"), h.csNumber, "lblCSNumber");
    put(2, 0, QStringLiteral("Request No.:"),
        h.requestNum.isEmpty() ? QStringLiteral("all requests of the slip") : h.requestNum, "lblRequestNum");
    // The patient-name value column gets twice the stretch of the other two value columns.
    header->setColumnStretch(1, 2);
    header->setColumnStretch(3, 1);
    header->setColumnStretch(5, 1);
    layout->addLayout(header);

    auto* none = new QLabel(this);
    none->setObjectName(QStringLiteral("lblNoResults"));
    none->setText(h.requestNum.isEmpty()
                      ? QStringLiteral("There are no laboratory results for charge slip %1.").arg(h.csNumber)
                      : QStringLiteral("There are no laboratory results for request %1.").arg(h.requestNum));
    // The notice shows only when there are no lines at all.
    none->setVisible(lines.isEmpty());
    layout->addWidget(none);

    // The table starts with no rows; fill inserts them.
    grdResults_ = new QTableWidget(0, Columns, this);
    grdResults_->setObjectName(QStringLiteral("grdResults"));
    grdResults_->setHorizontalHeaderLabels(
        {QStringLiteral("Examination"), QStringLiteral("Result"), QStringLiteral("Flag"),
         QStringLiteral("Unit"), QStringLiteral("Reference Range"), QStringLiteral("Result Date")});
    grdResults_->verticalHeader()->hide();
    grdResults_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdResults_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdResults_->setWordWrap(true);
    layout->addWidget(grdResults_, 1);

    auto* legend = new QLabel(QStringLiteral("Flags: H above the reference range, L below it."), this);
    auto* cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    auto* cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(legend, 1);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    // Signal to signal: a click only re-emits printRequested.
    connect(cmdPrint, &QPushButton::clicked, this, &frmLabResultViewer::printRequested);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    fill(lines);
    // fill must run first so hasResults_ is set; Print stays disabled for an empty result.
    cmdPrint->setEnabled(hasResults_);
    resize(900, 560);
    grdResults_->setFocus();
}

void frmLabResultViewer::fill(const QList<LabValueLine>& lines) {
    hasResults_ = !lines.isEmpty();
    QString section, exam;
    QDateTime examDate;
    // add appends an empty row and returns its index.
    const auto add = [this] {
        const int r = grdResults_->rowCount();
        grdResults_->insertRow(r);
        return r;
    };
    for (int i = 0; i < lines.size(); ++i) {
        const LabValueLine& l = lines[i];
        // i == 0 forces a heading for the first line even when its section is empty, because
        // section also starts empty.
        if (i == 0 || l.section != section) {
            section = l.section;
            // exam is cleared so the first multi-value examination of a new section always gets
            // its heading, even if the previous section ended with the same examination name.
            exam.clear();
            const int r = add();
            QTableWidgetItem* item =
                cell(section.isEmpty() ? QStringLiteral("OTHER EXAMINATIONS") : section, true);
            item->setBackground(palette().alternateBase());
            grdResults_->setItem(r, 0, item);
            // The section heading spans every column.
            grdResults_->setSpan(r, 0, 1, Columns);
        }
        // An examination of several values gets a heading row; one of a single value of its own name is
        // that row.
        const bool single = l.analyte == l.exam;
        // A heading also repeats when the result date changes, so two results of the same
        // examination at different times appear under separate headings.
        if (!single && (l.exam != exam || l.resultDate != examDate)) {
            const int r = add();
            grdResults_->setItem(r, ExamColumn, cell(QStringLiteral("  ") + l.exam, true));
            grdResults_->setItem(r, DateColumn,
                                 cell(l.resultDate.toString(QStringLiteral("MM/dd/yyyy hh:mm AP"))));
        }
        exam = l.exam;
        examDate = l.resultDate;
        const int r = add();
        const bool flagged = !l.flag.isEmpty();
        // Two spaces of indent for a single-value line, six for a value under an examination
        // heading.
        grdResults_->setItem(r, ExamColumn,
                             cell((single ? QStringLiteral("  ") : QStringLiteral("      ")) + l.analyte));
        QTableWidgetItem* value = cell(l.value, flagged);
        QTableWidgetItem* flag = cell(l.flag, true);
        if (flagged) {
            // H is shown red and L, the other flag, blue.
            const QColor colour = l.flag == QLatin1String("H") ? QColor(180, 0, 0) : QColor(0, 0, 170);
            value->setForeground(colour);
            flag->setForeground(colour);
        }
        flag->setTextAlignment(Qt::AlignCenter);
        grdResults_->setItem(r, ResultColumn, value);
        grdResults_->setItem(r, FlagColumn, flag);
        grdResults_->setItem(r, UnitColumn, cell(l.unit));
        grdResults_->setItem(r, RangeColumn, cell(l.range));
        // A multi-value examination shows its date on the heading row, so its value rows leave it
        // blank.
        grdResults_->setItem(
            r, DateColumn,
            cell(single ? l.resultDate.toString(QStringLiteral("MM/dd/yyyy hh:mm AP")) : QString()));
    }
    // Columns are sized to their contents first, then the examination column takes the leftover
    // width, then rows grow to fit wrapped text.
    grdResults_->resizeColumnsToContents();
    grdResults_->horizontalHeader()->setSectionResizeMode(ExamColumn, QHeaderView::Stretch);
    grdResults_->resizeRowsToContents();
}

} // namespace opd::components
