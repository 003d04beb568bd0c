/*
 * A dialog for choosing the specimen of an examination. LoadData reads the specimens of ItemID
 * through LabSpecimensOfExam. With one specimen it fills the box directly; with more it fills a
 * grid whose ID column is hidden and shows the grid. Picking a row by double-click or Enter copies
 * its ID into specimenId_ and its name into the box, then hides the grid. While there is more than
 * one specimen, clearing the box, or Browse on an empty box, shows the grid again. Escape and
 * reject are both ignored, so "&Enter" is the only way to close the dialog.
 */
#include "frmSpecimenEntry.h"

#include "db/procs/BuildFile.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace opd::app {

frmSpecimenEntry::frmSpecimenEntry(db::Connection& connection, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), connection_(connection) {
    setObjectName(QStringLiteral("frmSpecimenEntry"));
    setWindowTitle(QStringLiteral("Specimen Entry"));
    auto* band = new QLabel(QStringLiteral("Specimen Entry"), this);
    band->setObjectName(QStringLiteral("lblTitle"));
    band->setStyleSheet(
        QStringLiteral("background: #1f3b57; color: white; font-weight: bold; padding: 4px;"));
    txtSpecimen_ = new QLineEdit(this);
    txtSpecimen_->setObjectName(QStringLiteral("txtSpecimen"));
    txtSpecimen_->installEventFilter(this);
    cmdBrowse_ = new QPushButton(QStringLiteral("..."), this);
    cmdBrowse_->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse_->setAutoDefault(false);
    grdSpecimen_ = new QTableWidget(0, 2, this);
    grdSpecimen_->setObjectName(QStringLiteral("grdSpecimen"));
    grdSpecimen_->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("Specimen")});
    grdSpecimen_->setColumnHidden(0, true);
    grdSpecimen_->horizontalHeader()->setStretchLastSection(true);
    grdSpecimen_->verticalHeader()->setVisible(false);
    grdSpecimen_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSpecimen_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdSpecimen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSpecimen_->setMinimumSize(280, 160);
    grdSpecimen_->installEventFilter(this);
    auto* cmdEnter = new QPushButton(QStringLiteral("&Enter"), this);
    cmdEnter->setObjectName(QStringLiteral("cmdEnter"));
    cmdEnter->setAutoDefault(false);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Specimen:"), this));
    row->addWidget(txtSpecimen_, 1);
    row->addWidget(cmdBrowse_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdEnter);
    auto* layout = new QVBoxLayout(this);
    // A fixed height keeps the title band from growing when the list is hidden.
    band->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(band);
    layout->addLayout(row);
    layout->addWidget(grdSpecimen_, 1);
    layout->addStretch(0); // takes the list's room while the list is hidden
    layout->addLayout(buttons);

    connect(grdSpecimen_, &QTableWidget::cellDoubleClicked, this, [this](int r) { pick(r); });
    connect(cmdBrowse_, &QPushButton::clicked, this, [this] {
        if (Morethan1 && txtSpecimen_->text().isEmpty())
            showList();
    });
    connect(txtSpecimen_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Only an edit that empties the box forgets the chosen ID and reopens the list; other
        // typing keeps specimenId_.
        if (Morethan1 && text.isEmpty()) {
            specimenId_.clear();
            showList();
        }
    });
    connect(cmdEnter, &QPushButton::clicked, this, &QDialog::accept);
    // ItemID is still empty here, so this first call only resets the dialog. The caller sets
    // ItemID and calls LoadData again.
    LoadData();
}

void frmSpecimenEntry::LoadData() {
    // Every field is reset first, so a second call for another examination starts clean.
    Morethan1 = false;
    specimenId_.clear();
    txtSpecimen_->clear();
    grdSpecimen_->setRowCount(0);
    grdSpecimen_->hide();
    if (ItemID.trimmed().isEmpty())
        return;
    const auto rows = db::build_file::LabSpecimensOfExam(connection_, ItemID);
    // A single specimen is taken without asking and the box is locked; Morethan1 stays false.
    if (rows.size() == 1) {
        specimenId_ = rows.first().text(QStringLiteral("SpecimenID"));
        txtSpecimen_->setText(rows.first().text(QStringLiteral("Specimen")));
        txtSpecimen_->setReadOnly(true);
        return;
    }
    // The box is unlocked on the other paths, which undoes a lock left by an earlier one-specimen
    // load.
    txtSpecimen_->setReadOnly(false);
    // With no specimen, the box stays empty, the grid stays hidden and specimenId() is empty.
    if (rows.isEmpty())
        return;
    grdSpecimen_->setRowCount(int(rows.size()));
    int r = 0;
    for (const auto row : rows) {
        grdSpecimen_->setItem(r, 0, new QTableWidgetItem(row.text(QStringLiteral("SpecimenID"))));
        grdSpecimen_->setItem(r, 1, new QTableWidgetItem(row.text(QStringLiteral("Specimen"))));
        ++r;
    }
    Morethan1 = true;
    showList();
}

void frmSpecimenEntry::showList() {
    grdSpecimen_->setEnabled(true);
    grdSpecimen_->show();
    // Column 1 is made current because column 0, the ID, is hidden.
    grdSpecimen_->setCurrentCell(0, 1);
    grdSpecimen_->setFocus();
}

void frmSpecimenEntry::pick(int row) {
    // A row without items, as when no row is current or the grid is empty, is ignored.
    if (row < 0 || !grdSpecimen_->item(row, 0))
        return;
    specimenId_ = grdSpecimen_->item(row, 0)->text();
    txtSpecimen_->setText(grdSpecimen_->item(row, 1)->text());
    grdSpecimen_->hide();
    txtSpecimen_->setFocus();
}

bool frmSpecimenEntry::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == grdSpecimen_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter picks the row, as a double-click does.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            pick(grdSpecimen_->currentRow());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmSpecimenEntry::keyPressEvent(QKeyEvent* event) {
    // Escape does not close the dialog: a specimen is chosen, or the dialog is left by "&Enter".
    if (event->key() == Qt::Key_Escape) {
        // Accepting the event stops QDialog's own Escape handling, which would call reject.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace opd::app
