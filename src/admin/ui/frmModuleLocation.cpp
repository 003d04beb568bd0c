/*
 * A dialog that sets this workstation's location. When the site uses classifications, it also
 * picks one from the active list and lets a user with the settings right maintain that shared
 * list. The location half reads and writes through location_, and cmdSave_Click confirms and saves
 * its choice. The classification half is a browse, new and edit state machine: mode_ decides which
 * controls are enabled, the picked fields hold the row chosen while browsing, and each change goes
 * through classifications_ before the grid and the lists reload. Two combo boxes move together by
 * index, a visible one with descriptions and a hidden one with IDs, so the chosen classification's
 * ID is read by position.
 */
#include "frmModuleLocation.h"

#include "app/Messages.h"
#include "app/SettingsStore.h"
#include "app/ui/KeyFilterEventFilter.h"
#include "db/DbError.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace opd::admin {

namespace {

// Used as the form name in every error report from this dialog.
const QString formName = QStringLiteral("frmModuleLocation");

// gridColumns comes last, so it equals the column count, 4. colFixed is hidden and only holds
// empty items.
enum GridColumn { colFixed, colID, colDescription, colStatus, gridColumns };

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QLineEdit* textBox(const QString& name, QWidget* parent) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(name);
    return t;
}

} // namespace

frmModuleLocation::frmModuleLocation(db::Connection& connection, app::Messages& messages,
                                     app::SettingsStore& settings, const app::SiteSettings& site,
                                     std::function<bool()> mayChangeClassifications,
                                     std::function<void()> locationSaved, QWidget* parent)
    : QDialog(parent), messages_(messages), classifications_(connection), location_(settings, site),
      mayChange_(std::move(mayChangeClassifications)), locationSaved_(std::move(locationSaved)) {
    setObjectName(formName);
    setWindowTitle(QStringLiteral("OPD Location"));
    createLocationControls();
    createClassificationControls();
    layOut();
    chainTabOrder();
    connectActions();
    Form_Load();
}

void frmModuleLocation::createLocationControls() {
    txtLocation_ = textBox(QStringLiteral("txtLocation"), this);
    // The key filter maps each typed character to upper case, so the location is entered in
    // capitals.
    app::KeyFilterEventFilter::install(txtLocation_,
                                       [](char16_t key) { return QChar(key).toUpper().unicode(); });
    lblLocationDept_ = new QLabel(QStringLiteral("Classification:"), this);
    lblLocationDept_->setObjectName(QStringLiteral("lblLocationDept"));
    cmbLocationDept_ = new QComboBox(this);
    cmbLocationDept_->setObjectName(QStringLiteral("cmbLocationDept"));
    cmbLocationDept_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The IDs of the listed classifications, kept at the same position as their descriptions.
    cmbLocationDeptID_ = new QComboBox(this);
    cmbLocationDeptID_->setObjectName(QStringLiteral("cmbLocationDeptID"));
    cmbLocationDeptID_->hide();
    cmdSave_ = button(QStringLiteral("cmdSave"), QStringLiteral("Save"), this);
    cmdExit_ = button(QStringLiteral("cmdExit"), QStringLiteral("Exit"), this);
    cmdBuild_ = button(QStringLiteral("cmdBuild"), QStringLiteral("Build Classification.."), this);
}

void frmModuleLocation::createClassificationControls() {
    fraClassification_ = new QWidget(this);
    fraClassification_->setObjectName(QStringLiteral("fraClassification"));

    mshflexOrders_ = new QTableWidget(0, gridColumns, fraClassification_);
    mshflexOrders_->setObjectName(QStringLiteral("mshflexOrders"));
    mshflexOrders_->setHorizontalHeaderLabels(
        {QStringLiteral(" "), QStringLiteral("ID"), QStringLiteral("Description"), QStringLiteral("Status")});
    mshflexOrders_->setColumnHidden(colFixed, true);
    mshflexOrders_->setColumnWidth(colID, 40);
    mshflexOrders_->setColumnWidth(colStatus, 60);
    mshflexOrders_->horizontalHeader()->setSectionResizeMode(colDescription, QHeaderView::Stretch);
    mshflexOrders_->verticalHeader()->hide();
    mshflexOrders_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mshflexOrders_->setSelectionBehavior(QAbstractItemView::SelectRows);
    mshflexOrders_->setSelectionMode(QAbstractItemView::SingleSelection);
    mshflexOrders_->setTabKeyNavigation(false);

    fraEdit_ = new QWidget(fraClassification_);
    fraEdit_->setObjectName(QStringLiteral("fraEdit"));
    txtID_ = textBox(QStringLiteral("txtID"), fraEdit_);
    // The ID is shown but never typed: New fills it from nextId and a picked row fills it from the
    // grid. ClickFocus also keeps it off the Tab chain.
    txtID_->setReadOnly(true);
    txtID_->setFocusPolicy(Qt::ClickFocus);
    txtDescription_ = textBox(QStringLiteral("txtDescription"), fraEdit_);
    // Anything past 100 characters cannot be typed.
    txtDescription_->setMaxLength(100);
    optActive_ = new QRadioButton(QStringLiteral("Active"), fraEdit_);
    optActive_->setObjectName(QStringLiteral("optStatus_0"));
    optInactive_ = new QRadioButton(QStringLiteral("Inactive"), fraEdit_);
    optInactive_->setObjectName(QStringLiteral("optStatus_1"));
    // The button IDs 0 and 1 match the optStatus_0 and optStatus_1 names. The group is exclusive,
    // so checking Active here leaves exactly one choice set.
    auto* status = new QButtonGroup(fraEdit_);
    status->addButton(optActive_, 0);
    status->addButton(optInactive_, 1);
    optActive_->setChecked(true);

    cmdNew_ = button(QStringLiteral("cmdNew"), QStringLiteral("New"), fraClassification_);
    cmdEdit_ = button(QStringLiteral("cmdEdit"), QStringLiteral("Edit"), fraClassification_);
    cmdSaveClass_ = button(QStringLiteral("cmdSaveClass"), QStringLiteral("Save"), fraClassification_);
    cmdCancel_ = button(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), fraClassification_);
    // The section opens only for users with the settings right; they may delete what is not a default.
    cmdDelete_ = button(QStringLiteral("cmdDelete"), QStringLiteral("Delete"), fraClassification_);
}

void frmModuleLocation::layOut() {
    auto* location = new QGridLayout;
    location->addWidget(new QLabel(QStringLiteral("Location:"), this), 0, 0);
    location->addWidget(txtLocation_, 0, 1);
    location->addWidget(lblLocationDept_, 1, 0);
    location->addWidget(cmbLocationDept_, 1, 1);
    location->setColumnStretch(1, 1);

    auto* locationButtons = new QHBoxLayout;
    locationButtons->addWidget(cmdBuild_);
    locationButtons->addStretch();
    locationButtons->addWidget(cmdSave_);
    locationButtons->addWidget(cmdExit_);

    auto* edit = new QGridLayout(fraEdit_);
    edit->setContentsMargins(0, 0, 0, 0);
    edit->addWidget(new QLabel(QStringLiteral("ID:"), fraEdit_), 0, 0);
    edit->addWidget(txtID_, 0, 1);
    edit->addWidget(new QLabel(QStringLiteral("Description:"), fraEdit_), 1, 0);
    edit->addWidget(txtDescription_, 1, 1, 1, 3);
    edit->addWidget(optActive_, 2, 1);
    edit->addWidget(optInactive_, 2, 2);
    edit->setColumnStretch(3, 1);

    auto* classButtons = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(cmdNew_), static_cast<QWidget*>(cmdEdit_),
                       static_cast<QWidget*>(cmdSaveClass_), static_cast<QWidget*>(cmdCancel_),
                       static_cast<QWidget*>(cmdDelete_)})
        classButtons->addWidget(w);
    classButtons->addStretch();

    auto* classification = new QVBoxLayout(fraClassification_);
    classification->setContentsMargins(0, 0, 0, 0);
    classification->addWidget(mshflexOrders_);
    classification->addWidget(fraEdit_);
    classification->addLayout(classButtons);

    auto* window = new QVBoxLayout(this);
    // The window follows its contents: compact with the location only, taller with the classifications.
    window->setSizeConstraint(QLayout::SetFixedSize);
    window->addLayout(location);
    window->addLayout(locationButtons);
    window->addWidget(fraClassification_);
}

void frmModuleLocation::chainTabOrder() {
    // Tab runs through the location part, then the classification part. Qt skips hidden and
    // disabled widgets, so the closed classification section takes no stops.
    const QList<QWidget*> order{txtLocation_,   cmbLocationDept_, cmdSave_,   cmdExit_,     cmdBuild_,
                                mshflexOrders_, txtDescription_,  optActive_, optInactive_, cmdNew_,
                                cmdEdit_,       cmdSaveClass_,    cmdCancel_, cmdDelete_};
    // Each call links one widget to the next, so the list must hold the focusable controls in the
    // wanted order.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void frmModuleLocation::connectActions() {
    // These widgets get the Enter handling in eventFilter. The buttons are not filtered, so Enter
    // keeps its usual behaviour on them.
    for (QWidget* w : {static_cast<QWidget*>(txtLocation_), static_cast<QWidget*>(cmbLocationDept_),
                       static_cast<QWidget*>(txtDescription_), static_cast<QWidget*>(optActive_),
                       static_cast<QWidget*>(optInactive_), static_cast<QWidget*>(mshflexOrders_)})
        w->installEventFilter(this);
    // The hidden ID combo follows the visible one by index.
    connect(cmbLocationDept_, &QComboBox::currentIndexChanged, this,
            &frmModuleLocation::cmbLocationDept_Click);
    connect(cmdSave_, &QPushButton::clicked, this, &frmModuleLocation::cmdSave_Click);
    connect(cmdExit_, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdBuild_, &QPushButton::clicked, this, &frmModuleLocation::cmdBuild_Click);
    connect(mshflexOrders_, &QTableWidget::itemSelectionChanged, this,
            &frmModuleLocation::mshflexOrders_Click);
    // A double-click edits only while Edit is enabled, that is, in Browse mode with a row picked.
    connect(mshflexOrders_, &QTableWidget::cellDoubleClicked, this, [this] {
        if (cmdEdit_->isEnabled())
            cmdEdit_Click();
    });
    connect(cmdNew_, &QPushButton::clicked, this, &frmModuleLocation::cmdNew_Click);
    connect(cmdEdit_, &QPushButton::clicked, this, &frmModuleLocation::cmdEdit_Click);
    connect(cmdSaveClass_, &QPushButton::clicked, this, &frmModuleLocation::cmdSaveClass_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmModuleLocation::cmdCancel_Click);
    connect(cmdDelete_, &QPushButton::clicked, this, &frmModuleLocation::cmdDelete_Click);
}

bool frmModuleLocation::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the grid edits the row; elsewhere it moves on to the next field.
            if (watched == mshflexOrders_) {
                if (cmdEdit_->isEnabled())
                    cmdEdit_Click();
            } else {
                focusNextChild();
            }
            // Consuming the key keeps it from reaching the dialog as a press of its default
            // button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- Loading ---------------------------------------------------------------------------------------

void frmModuleLocation::Form_Load() {
    // The stored location is shown even when the site is not classified.
    txtLocation_->setText(location_.storedLocation());
    const bool classified = location_.isClassified();
    lblLocationDept_->setVisible(classified);
    cmbLocationDept_->setVisible(classified);
    cmdBuild_->setVisible(classified);
    // Compact until the user with the right asks for the classifications.
    fraClassification_->hide();
    // The section is disabled as well as hidden, so its controls take no focus until
    // cmdBuild_Click opens it.
    fraClassification_->setEnabled(false);
    // Browse mode is set before any loading, so the buttons start in a consistent state even when
    // nothing loads.
    setMode(Mode::Browse);
    // Without classifications the grid and lists stay empty and the combo stays hidden.
    // cmdSave_Click then passes index -1.
    if (!classified)
        return;
    loadGrid();
    loadLists(0);
}

void frmModuleLocation::loadGrid() {
    std::vector<LocationClassification> rows;
    try {
        // After a failure the rows stay empty, so the grid is cleared rather than left stale.
        rows = classifications_.all();
    } catch (const db::DbError& e) {
        reportError(e.message(), QStringLiteral("LoadGrid"), 1);
    }
    // Blocking signals stops the refill from firing itemSelectionChanged, which would run
    // mshflexOrders_Click on half-built rows.
    const QSignalBlocker blocker(mshflexOrders_);
    mshflexOrders_->clearContents();
    mshflexOrders_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < mshflexOrders_->rowCount(); ++r) {
        const LocationClassification& c = rows[static_cast<size_t>(r)];
        mshflexOrders_->setItem(r, colFixed, new QTableWidgetItem);
        mshflexOrders_->setItem(r, colID, new QTableWidgetItem(QString::number(c.id)));
        mshflexOrders_->setItem(r, colDescription, new QTableWidgetItem(c.description));
        mshflexOrders_->setItem(r, colStatus, new QTableWidgetItem(c.status));
    }
    // Nothing is current afterwards, so nothing is picked until the user clicks a row.
    mshflexOrders_->setCurrentItem(nullptr);
}

// keepId: the classification to keep chosen; 0 chooses the one stored for this workstation.
void frmModuleLocation::loadLists(qint64 keepId) {
    std::vector<LocationClassification> rows;
    try {
        rows = classifications_.active();
    } catch (const db::DbError& e) {
        reportError(e.message(), QStringLiteral("LoadList"), 1);
    }
    const int count = static_cast<int>(rows.size());
    // The stored position is the fallback, and a matching keepId overrides it. For example, keepId
    // 7 at position 2 gives chosen 2; if 7 is no longer in the active list, the stored position
    // stands.
    int chosen = location_.storedClassIndex(count);
    {
        // Signals stay blocked while both combos refill, so the two lists never disagree mid-way.
        const QSignalBlocker blockList(cmbLocationDept_);
        const QSignalBlocker blockIds(cmbLocationDeptID_);
        cmbLocationDept_->clear();
        cmbLocationDeptID_->clear();
        for (int i = 0; i < count; ++i) {
            const LocationClassification& c = rows[static_cast<size_t>(i)];
            cmbLocationDept_->addItem(c.description);
            cmbLocationDeptID_->addItem(QString::number(c.id));
            if (keepId != 0 && c.id == keepId)
                chosen = i;
        }
    }
    cmbLocationDept_->setCurrentIndex(chosen);
    // An unchanged index emits no signal, so this explicit call keeps the ID combo in step in
    // every case.
    cmbLocationDept_Click(chosen);
}

// --- The location ----------------------------------------------------------------------------------

void frmModuleLocation::cmbLocationDept_Click(int index) {
    // An index of -1 leaves the ID combo with no current item as well.
    cmbLocationDeptID_->setCurrentIndex(index);
}

void frmModuleLocation::cmdSave_Click() {
    // Without classifications the index is -1, whatever the combo holds.
    const int index = location_.isClassified() ? cmbLocationDept_->currentIndex() : -1;
    const LocationChoice choice =
        location_.choice(txtLocation_->text(), index, cmbLocationDept_->currentText());
    // Any answer but Yes cancels and leaves the dialog open.
    if (messages_.question(ModuleLocation::confirmationText(choice)) != app::Messages::Answer::Yes)
        return;
    // save reports failure by returning false. The dialog stays open so the user can try again.
    if (!location_.save(choice)) {
        messages_.exclamation(app::settingsNotSavedMessage());
        return;
    }
    // The callback is optional and runs only after a successful save.
    if (locationSaved_)
        locationSaved_();
    accept();
}

// --- The classifications ---------------------------------------------------------------------------

// The shared list is the site's: only users with the settings right change it.
bool frmModuleLocation::mayChangeClassifications() {
    // An empty callback denies access, just as one returning false does.
    if (mayChange_ && mayChange_())
        return true;
    messages_.exclamation(QStringLiteral("Access Denied!"), QStringLiteral("Message"));
    return false;
}

void frmModuleLocation::cmdBuild_Click() {
    // A second press hides the section without a rights check. Only opening it needs the right.
    if (!fraClassification_->isHidden()) {
        fraClassification_->hide();
        return;
    }
    if (!mayChangeClassifications())
        return;
    fraClassification_->setEnabled(true);
    fraClassification_->show();
    mshflexOrders_->setFocus();
}

void frmModuleLocation::mshflexOrders_Click() {
    // Selection changes outside Browse mode are ignored, so the edit fields keep the row being
    // edited.
    if (mode_ != Mode::Browse)
        return;
    const int row = mshflexOrders_->currentRow();
    // A current row whose ID cell is not selected, as after a click that deselects, counts as
    // nothing picked.
    const bool picked =
        row >= 0 && mshflexOrders_->item(row, colID) && mshflexOrders_->item(row, colID)->isSelected();
    if (!picked) {
        // pickedId_ 0 is the nothing-picked value, which turns Edit and Delete off through
        // enableButtons.
        pickedId_ = 0;
        enableButtons();
        return;
    }
    pickedId_ = mshflexOrders_->item(row, colID)->text().toLongLong();
    pickedDescription_ = mshflexOrders_->item(row, colDescription)->text();
    // Only the status text "A" counts as active. Any other status shows as Inactive.
    pickedWasActive_ = mshflexOrders_->item(row, colStatus)->text() == QLatin1String("A");
    txtID_->setText(QString::number(pickedId_));
    txtDescription_->setText(pickedDescription_);
    (pickedWasActive_ ? optActive_ : optInactive_)->setChecked(true);
    enableButtons();
}

void frmModuleLocation::cmdNew_Click() {
    if (mode_ != Mode::Browse || !mayChangeClassifications())
        return;
    qint64 next = 0;
    try {
        // The next ID is fetched before the mode changes, so a failure leaves Browse mode
        // untouched.
        next = classifications_.nextId();
    } catch (const db::DbError& e) {
        reportError(e.message(), QStringLiteral("cmdNew_Click"), 1);
        return;
    }
    setMode(Mode::New);
    txtID_->setText(QString::number(next));
    txtDescription_->clear();
    optActive_->setChecked(true);
    // The description is what the user types first.
    txtDescription_->setFocus();
}

void frmModuleLocation::cmdEdit_Click() {
    // The rights check comes last, so the refusal appears only when the action could otherwise go
    // ahead.
    if (mode_ != Mode::Browse || !hasPickedRow() || !mayChangeClassifications())
        return;
    setMode(Mode::Edit);
    txtDescription_->setFocus();
    txtDescription_->selectAll();
}

void frmModuleLocation::cmdSaveClass_Click() {
    if (mode_ == Mode::Browse || !mayChangeClassifications())
        return;
    const QString description = txtDescription_->text().trimmed();
    // A description of spaces only counts as empty, because of the trim above.
    if (description.isEmpty()) {
        messages_.exclamation(QStringLiteral("Please enter the description."), QStringLiteral("Message"));
        txtDescription_->setFocus();
        return;
    }
    if (messages_.question(QStringLiteral("Are you sure you want to Update/Save Changes?")) !=
        app::Messages::Answer::Yes)
        return;
    // The chosen classification's ID is read before saving. A new or changed entry can shift
    // positions in the active list, so loadLists finds the ID again by value.
    const qint64 chosenId = cmbLocationDeptID_->currentText().toLongLong();
    try {
        // saveEdit gets the old ID, status and description along with the new status and
        // description.
        if (mode_ == Mode::New)
            classifications_.add(description, optActive_->isChecked());
        else
            classifications_.saveEdit(
                {pickedId_, pickedWasActive_, pickedDescription_, optActive_->isChecked(), description});
    } catch (const db::DbError& e) {
        reportError(e.message(), QStringLiteral("cmdSaveClass_Click"), 2);
        return;
    }
    // loadLists refreshes the combos first. cmdCancel_Click then returns to Browse mode and
    // reloads the grid.
    loadLists(chosenId);
    cmdCancel_Click();
}

void frmModuleLocation::cmdCancel_Click() {
    setMode(Mode::Browse);
    // Resetting pickedId_ clears the pick, since loadGrid leaves no row current.
    pickedId_ = 0;
    txtID_->clear();
    txtDescription_->clear();
    loadGrid();
    enableButtons();
    mshflexOrders_->setFocus();
}

void frmModuleLocation::cmdDelete_Click() {
    if (mode_ != Mode::Browse || !hasPickedRow() || !mayChangeClassifications())
        return;
    // Default items are refused before any confirmation is asked.
    if (LocationClassifications::isDefaultItem(pickedId_)) {
        messages_.exclamation(LocationClassifications::defaultItemsRefusal);
        return;
    }
    if (!messages_.confirm(QStringLiteral("Are you sure you want to Delete this item?")))
        return;
    // Read before deleting, so the chosen classification stays chosen if it survives; deleting the
    // chosen one makes loadLists fall back to the stored position.
    const qint64 chosenId = cmbLocationDeptID_->currentText().toLongLong();
    try {
        classifications_.remove(pickedId_);
    } catch (const db::DbError& e) {
        reportError(e.message(), QStringLiteral("cmdDelete_Click"), 1);
        return;
    }
    loadLists(chosenId);
    cmdCancel_Click();
}

void frmModuleLocation::setMode(Mode mode) {
    mode_ = mode;
    const bool editing = mode != Mode::Browse;
    fraEdit_->setEnabled(editing);
    // The grid is disabled while editing, so the row being edited cannot change underneath the
    // edit fields.
    mshflexOrders_->setEnabled(!editing);
    enableButtons();
}

// Buttons are enabled only when they can act.
void frmModuleLocation::enableButtons() {
    // New is enabled only while browsing. Edit and Delete also need a picked row, and Save and
    // Cancel only work while editing.
    const bool editing = mode_ != Mode::Browse;
    cmdNew_->setEnabled(!editing);
    cmdEdit_->setEnabled(!editing && hasPickedRow());
    cmdSaveClass_->setEnabled(editing);
    cmdCancel_->setEnabled(editing);
    cmdDelete_->setEnabled(!editing && hasPickedRow());
}

void frmModuleLocation::reportError(const QString& description, const QString& procedure, int line) {
    // Each caller passes its own procedure name and step number, so a report shows where it
    // failed.
    messages_.applicationError(description, formName, procedure, line);
}

} // namespace opd::admin
