/*
 * A dialog that lists the registration's required entries in a CheckListGrid, where the user ticks
 * or clears them, saves the whole list, or resets it to the system's defaults. loadGrid turns
 * RequiredEntry values into grid rows. cmdSave_Click reads the grid back in the same shape and
 * hands it to RequiredEntries::save, and Command1_Click asks RequiredEntries for the defaults and
 * reloads. Each database action asks for confirmation first. A DbError is reported through
 * Messages with the form and procedure names, and the dialog stays open.
 */
#include "FrmReqEntrySettings.h"

#include "CheckListGrid.h"
#include "app/Messages.h"
#include "db/DbError.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace opd::admin {

namespace {

// Used as the form name in every error report from this dialog.
const QString formName = QStringLiteral("FrmReqEntrySettings");

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

FrmReqEntrySettings::FrmReqEntrySettings(db::Connection& connection, app::Messages& messages,
                                         std::function<void()> entriesSaved, QWidget* parent)
    : QDialog(parent), messages_(messages), entries_(connection), entriesSaved_(std::move(entriesSaved)) {
    setObjectName(formName);
    setWindowTitle(QStringLiteral("Registration Required Entry Settings"));
    // The tick column has an empty heading.
    GrdReqEntrySettings_ =
        new CheckListGrid(QStringLiteral("GrdReqEntrySettings"),
                          {QString(), QStringLiteral("Code"), QStringLiteral("Menu Description")}, this);
    lblEmpty_ = new QLabel(
        QStringLiteral("No required entries are set yet: the registration makes only its own basic "
                       "checks. Press \"Set Default\" to start from the system's list."),
        this);
    lblEmpty_->setObjectName(QStringLiteral("lblEmpty"));
    lblEmpty_->setWordWrap(true);
    Command1_ = button(QStringLiteral("Command1"), QStringLiteral("Set Default"), this);
    cmdSave_ = button(QStringLiteral("cmdSave"), QStringLiteral("Save"), this);
    cmdCancel_ = button(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command1_);
    buttons->addStretch();
    buttons->addWidget(cmdSave_);
    buttons->addWidget(cmdCancel_);
    auto* window = new QVBoxLayout(this);
    window->addWidget(lblEmpty_);
    window->addWidget(GrdReqEntrySettings_);
    window->addLayout(buttons);
    resize(520, 560);

    connect(Command1_, &QPushButton::clicked, this, &FrmReqEntrySettings::Command1_Click);
    connect(cmdSave_, &QPushButton::clicked, this, &FrmReqEntrySettings::cmdSave_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
    loadGrid();
}

void FrmReqEntrySettings::loadGrid() {
    QList<RequiredEntry> list;
    try {
        list = entries_.list();
    } catch (const db::DbError& e) {
        messages_.applicationError(e.message(), formName, QStringLiteral("Form_Load"), 1);
    }
    QList<CheckListGrid::Row> rows;
    for (const RequiredEntry& e : list)
        rows.append({e.entryId, e.entry, e.required});
    GrdReqEntrySettings_->setRows(rows);
    // An empty list has nothing to save until the defaults are set.
    cmdSave_->setEnabled(!rows.isEmpty());
    lblEmpty_->setVisible(rows.isEmpty());
    cmdSave_->setToolTip(
        rows.isEmpty() ? QStringLiteral("The list is empty: press \"Set Default\" to fill it.") : QString());
    if (!rows.isEmpty())
        GrdReqEntrySettings_->setCurrentCell(0, CheckListGrid::colCode);
    GrdReqEntrySettings_->setFocus();
}

void FrmReqEntrySettings::cmdSave_Click() {
    // Declining leaves the grid as the user left it and the dialog open.
    if (!messages_.confirm(QStringLiteral("Are you sure you want to proceed with specified settings?")))
        return;
    QList<RequiredEntry> list;
    for (const CheckListGrid::Row& row : GrdReqEntrySettings_->rows())
        list.append({row.code, row.description, row.checked});
    try {
        entries_.save(list);
    } catch (const db::DbError& e) {
        // Returning here keeps the dialog open with the user's ticks, so the save can be tried
        // again.
        messages_.applicationError(e.message() + QStringLiteral("\nNo entry was changed; try again."),
                                   formName, QStringLiteral("cmdSave_Click"), 3);
        return;
    }
    // The callback may be empty, as the administration menu passes none. It runs only after a
    // successful save and before the dialog closes.
    if (entriesSaved_)
        entriesSaved_();
    messages_.information(QStringLiteral(
        "Successfully updated list of required entries for registration, please log out then log in "
        "account for the settings to take effect."));
    accept();
}

void FrmReqEntrySettings::Command1_Click() {
    if (!messages_.confirm(
            QStringLiteral("Are you sure you want to reset all settings to default?, all changes "
                           "will reverted back to default system setting.")))
        return;
    try {
        // The defaults are written through RequiredEntries, not into the grid.
        entries_.setDefaults();
    } catch (const db::DbError& e) {
        messages_.applicationError(e.message() + QStringLiteral("\nThe list was left as it was; try again."),
                                   formName, QStringLiteral("Command1_Click"), 4);
        return;
    }
    // Reloading from the database drops any unsaved ticks, and once the list has rows it enables
    // Save again.
    loadGrid();
    messages_.information(QStringLiteral("Successfully set default settings"));
}

} // namespace opd::admin
