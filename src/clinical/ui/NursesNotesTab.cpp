/*
 * Builds the nurses' notes page as an inner tab widget with two tabs: an entry form (server date,
 * shift, note text, Save) and a past-notes tab (a table of the visit's notes plus read-only boxes
 * for the chosen one). NursingTab::showEvent calls load(), which sets the date from the server
 * clock, fills the shift list once, presets the shift and refills the table through loadNotes().
 * Choosing a table row calls showNote(), which reads that note again by its id. save() writes the
 * note, disables Save for the rest of the window's life, clears the entry and reloads the table.
 */
#include "NursingTabs.h"

#include "app/ActionGuard.h"
#include "app/AppContext.h"
#include "app/Messages.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace opd::clinical {

namespace {

// Form name passed to app::runAction for every action of this tab.
const QString tabName = QStringLiteral("frmFinal");
// Twelve-hour time with AM/PM; the table and the past-note date box both use it, so they show the
// same text.
const QString noteTimeFormat = QStringLiteral("MM/dd/yyyy hh:mm:ss AP");

// A read-only line edit for fields that are only displayed.
QLineEdit* shownBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

} // namespace

NursesNotesTab::NursesNotesTab(NursingServices services, QWidget* parent)
    : NursingTab(std::move(services), parent) {
    setObjectName(QStringLiteral("tabNursesNotes"));
    auto* layout = new QVBoxLayout(this);
    inner_ = new QTabWidget(this);
    inner_->setObjectName(QStringLiteral("tabNotes"));

    auto* entry = new QWidget(inner_);
    auto* entryGrid = new QGridLayout(entry);
    txtDateNotes_ = shownBox(entry, QStringLiteral("txtDateNotes"));
    cboShift_ = new QComboBox(entry);
    cboShift_->setObjectName(QStringLiteral("cboShift"));
    txtNotesEntry_ = new QPlainTextEdit(entry);
    txtNotesEntry_->setObjectName(QStringLiteral("txtNotesEntry"));
    // Tab moves focus out of the note instead of inserting a tab character.
    txtNotesEntry_->setTabChangesFocus(true);
    // button() parents the button to this tab; adding it to entryGrid below reparents it into the
    // entry page.
    cmdSaveNotes_ = button(QStringLiteral("S&ave"), QStringLiteral("cmdSaveNotes"));
    auto* shiftLabel = new QLabel(QStringLiteral("S&hift"), entry);
    // The buddy lets the label's mnemonic (Alt+H) put focus on the shift box; the note label below
    // does the same for the note.
    shiftLabel->setBuddy(cboShift_);
    auto* noteLabel = new QLabel(QStringLiteral("N&ote"), entry);
    noteLabel->setBuddy(txtNotesEntry_);
    entryGrid->addWidget(new QLabel(QStringLiteral("Date"), entry), 0, 0);
    entryGrid->addWidget(txtDateNotes_, 0, 1);
    entryGrid->addWidget(shiftLabel, 0, 2);
    entryGrid->addWidget(cboShift_, 0, 3);
    entryGrid->addWidget(cmdSaveNotes_, 0, 5);
    entryGrid->addWidget(noteLabel, 1, 0, Qt::AlignTop);
    // The note spans columns 1 to 5 of row 1, and only column 4 stretches, so Save stays at the
    // right edge above it.
    entryGrid->addWidget(txtNotesEntry_, 1, 1, 1, 5);
    entryGrid->setColumnStretch(4, 1);
    inner_->addTab(entry, QStringLiteral("Nurses Notes"));

    auto* past = new QWidget(inner_);
    auto* pastLayout = new QVBoxLayout(past);
    // Starts with no rows; loadNotes() sets the row count.
    mshflexPrevNotes_ = new QTableWidget(0, 3, past);
    mshflexPrevNotes_->setObjectName(QStringLiteral("mshflexPrevNotes"));
    mshflexPrevNotes_->setHorizontalHeaderLabels(
        {QStringLiteral("Date / Time"), QStringLiteral("Shift"), QStringLiteral("Notes")});
    // Read-only with single whole-row selection, so currentCellChanged always names one note row
    // for showNote().
    mshflexPrevNotes_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mshflexPrevNotes_->setSelectionBehavior(QAbstractItemView::SelectRows);
    mshflexPrevNotes_->setSelectionMode(QAbstractItemView::SingleSelection);
    mshflexPrevNotes_->verticalHeader()->hide();
    mshflexPrevNotes_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    mshflexPrevNotes_->horizontalHeader()->setStretchLastSection(true);
    pastLayout->addWidget(mshflexPrevNotes_, 1);
    auto* shown = new QHBoxLayout;
    txtPrevDate_ = shownBox(past, QStringLiteral("txtPrevDate"));
    txtPrevShift_ = shownBox(past, QStringLiteral("txtPrevShift"));
    shown->addWidget(new QLabel(QStringLiteral("Date"), past));
    shown->addWidget(txtPrevDate_);
    shown->addWidget(new QLabel(QStringLiteral("Shift"), past));
    shown->addWidget(txtPrevShift_);
    shown->addStretch(1);
    pastLayout->addLayout(shown);
    txtPrevNotes_ = new QPlainTextEdit(past);
    txtPrevNotes_->setObjectName(QStringLiteral("txtPrevNotes"));
    txtPrevNotes_->setReadOnly(true);
    pastLayout->addWidget(txtPrevNotes_, 1);
    inner_->addTab(past, QStringLiteral("Past Notes"));
    layout->addWidget(inner_, 1);

    auto* cmdNotesExit = button(QStringLiteral("E&xit"), QStringLiteral("cmdNotesExit"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cmdNotesExit);
    layout->addLayout(bottom);

    connect(cmdSaveNotes_, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdNotesExit, &QPushButton::clicked, this, [this] { services_.exit(); });
    // Only the first argument of currentCellChanged (the new current row) is taken; the new row is
    // -1 when the current cell is cleared, and showNote() ignores it.
    connect(mshflexPrevNotes_, &QTableWidget::currentCellChanged, this, [this](int row) { showNote(row); });
}

// The stale flag is ignored: every showing re-reads the date and the notes.
void NursesNotesTab::load(bool) {
    app::runAction(services_.context.messages, tabName, QStringLiteral("LoadNotes"), [this] {
        // The server's clock sets both the date shown and the shift preset, not the workstation's
        // clock.
        const QDateTime now = connection().serverNow();
        txtDateNotes_->setText(now.toString(QStringLiteral("MM/dd/yyyy")));
        // The station's shifts are read once for the window (LoadShifts).
        if (!shiftsLoaded_) {
            shifts_ = NursingRecord(connection()).shifts();
            cboShift_->clear();
            for (const NurseShift& shift : shifts_)
                cboShift_->addItem(shift.name);
            shiftsLoaded_ = true;
        }
        // The shift is preset only while nothing is typed, so a shift the nurse picked for a note
        // in progress survives the tab being shown again.
        if (txtNotesEntry_->toPlainText().isEmpty())
            cboShift_->setCurrentText(NursingRecord::shiftAt(shifts_, now.time()));
        loadNotes();
    });
}

// Not wrapped in runAction itself; load() and save() call it from inside their own runAction.
void NursesNotesTab::loadNotes() {
    notes_ = NursingRecord(connection()).notes(idNum());
    // Blocks currentCellChanged while rows are rebuilt and the current cell is reset, so
    // showNote() does not run for every row.
    const QSignalBlocker quiet(mshflexPrevNotes_);
    mshflexPrevNotes_->setRowCount(static_cast<int>(notes_.size()));
    for (int row = 0; row < notes_.size(); ++row) {
        const NurseNote& n = notes_[row];
        // Only the note's first line goes in the table; a first line of 130 characters becomes its
        // first 117 plus "...", 120 in all.
        QString firstLine = n.text.section(QLatin1Char('\n'), 0, 0);
        if (firstLine.size() > 120)
            firstLine = firstLine.left(117) + QStringLiteral("...");
        mshflexPrevNotes_->setItem(row, 0, new QTableWidgetItem(n.written.toString(noteTimeFormat)));
        mshflexPrevNotes_->setItem(row, 1, new QTableWidgetItem(n.shift));
        mshflexPrevNotes_->setItem(row, 2, new QTableWidgetItem(firstLine));
    }
    // No row is left chosen after a reload, and the detail boxes are emptied to match.
    mshflexPrevNotes_->setCurrentCell(-1, -1);
    txtPrevDate_->clear();
    txtPrevShift_->clear();
    txtPrevNotes_->clear();
}

void NursesNotesTab::showNote(int row) {
    // Also rejects -1, which arrives when the current cell is cleared.
    if (row < 0 || row >= notes_.size())
        return;
    app::runAction(
        services_.context.messages, tabName, QStringLiteral("mshflexPrevNotes_Click"), [this, row] {
            // The note of the row clicked, read again by its own key.
            const std::optional<NurseNote> note = NursingRecord(connection()).note(idNum(), notes_[row].id);
            // If the note can no longer be read, the detail boxes keep what they showed before.
            if (!note)
                return;
            txtPrevDate_->setText(note->written.toString(noteTimeFormat));
            txtPrevShift_->setText(note->shift);
            txtPrevNotes_->setPlainText(note->text);
        });
}

QString NursesNotesTab::unsavedWork() const {
    // Whitespace-only text counts as nothing unsaved, the same test save() uses before writing.
    return txtNotesEntry_->toPlainText().trimmed().isEmpty() ? QString()
                                                              : QStringLiteral("the nurse's note being written");
}

void NursesNotesTab::save() {
    app::Messages& messages = services_.context.messages;
    const QString text = txtNotesEntry_->toPlainText();
    // An empty or blank note is not written; focus goes back to the entry so the nurse can type
    // one.
    if (text.trimmed().isEmpty()) {
        messages.information(QStringLiteral("No Data to Save?"));
        txtNotesEntry_->setFocus();
        return;
    }
    try {
        // The shift saved is the combo's text at this moment; the employee comes from
        // NursingTab::employee() and the station from the program's globals.
        NursingRecord(connection())
            .saveNote(idNum(), text, cboShift_->currentText(), employee(),
                      services_.context.globals.StationCode);
    } catch (const db::DbError& e) {
        // A busy database gets the connection's shared busy text; any other error shows its own
        // message after the caption.
        if (e.isBusy())
            messages.exclamation(db::Connection::busyMessage());
        else
            messages.exclamation(QStringLiteral("Error While Saving Nurse Notes   ") + e.message());
        // On failure Save stays enabled and the typed text is kept for another try.
        return;
    }
    // One note per opening of the window, as the nurses' station has always worked.
    cmdSaveNotes_->setEnabled(false);
    // The tooltip explains to the nurse why Save is now greyed out.
    cmdSaveNotes_->setToolTip(QStringLiteral("The note of this opening is saved; open the window again to "
                                             "write another."));
    // Clearing the entry makes unsavedWork() report nothing and lets load() preset the shift
    // again.
    txtNotesEntry_->clear();
    // The reload runs in its own runAction after the save has succeeded, so a failed reload is
    // reported apart from the saved note.
    app::runAction(messages, tabName, QStringLiteral("cmdSaveNotes_Click"), [this] { loadNotes(); });
}

} // namespace opd::clinical
