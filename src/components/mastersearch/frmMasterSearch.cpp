/*
 * A dialog that finds a patient in the master file by name and sex, by hospital number, or by
 * birth date and age, and returns the chosen row. Construction builds the three search tabs, the
 * buttons and the result grid, lays them out, installs the key rules and connects the slots. On
 * the first show only, the boxes are filled from LastName, FirstName and MiddleName, and a search
 * runs at once when a last name is given. Command1_Search gathers the boxes into
 * MasterSearchEntries, turns them into a fixed search through masterSearchFor and
 * clsPatientSearch::ExecuteCommand, and fills the grid. Choosing a row checks unpaid bills, sets
 * ReturnedValue and ChosenName and accepts; New Registration and Previous Records hand control to
 * callbacks instead.
 */
#include "frmMasterSearch.h"

#include "app/AccountChecks.h"
#include "app/KeyFilters.h"
#include "app/Messages.h"
#include "app/ui/KeyFilterEventFilter.h"
#include "app/ui/TextBoxes.h"
#include "clsPatientSearch.h"
#include "db/DbError.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace opd::components {

namespace {

// The values follow the order in which layOut adds the pages and also index fraSearcher_, so a tab
// index from currentChanged can be compared with them directly.
enum Tab { tabNames, tabHospNum, tabBirth };
// Indices into Command1_, in the order of the captions set in createButtonsAndGrid.
enum Button { cmdSearch, cmdNewSearch, cmdClose, cmdNewRegistration };

const QString guideText =
    QStringLiteral("Computer records indicate that the following patient may have been confined in this "
                   "hospital. Please verify "
                   "this with the patient/guardian, be certain to check the name, date of birth and address. "
                   "If the patient(s) "
                   "displayed does not match the current admission, press ESC or Click on the 'Close' botton "
                   "to continue. If the "
                   "patient appears on the list,  highlight the name and press ENTER or double click...");

const QString newRegistrationQuestion =
    QStringLiteral("There is at least one record that matches your search criteria.") + QLatin1Char('\n') +
    QStringLiteral(
        "You can choose to use that registration by double-click on the person's name on the list.") +
    QLatin1Char('\n') + QStringLiteral("Are you sure you want to create a new hospital no. instead?");

QLineEdit* textBox(const QString& name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

QRadioButton* option(const QString& name, const QString& caption, QWidget* parent) {
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    return o;
}

QComboBox* numberList(const QString& name, int last, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    // The empty first item makes index 0 mean "no choice", which New Search restores. Every other
    // item's text is its number, so the item at index 3 reads "3".
    list->addItem(QString()); // nothing chosen
    for (int n = 1; n <= last; ++n)
        list->addItem(QString::number(n));
    return list;
}

// Unchecks the options of a group, which an exclusive group does not allow by a click.
void clearOptions(QButtonGroup* group) {
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons())
        b->setChecked(false);
    // Exclusivity is switched back on so that a later click again unchecks the other option in the
    // group.
    group->setExclusive(true);
}

bool isEnterKey(QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Typing in the search boxes: capitals, and no apostrophe.
char16_t capitalsWithoutApostrophe(char16_t key) {
    // The apostrophe maps to 0 and every other key to its upper case; for example 'a' gives 'A'.
    return key == u'\'' ? char16_t(0) : QChar(key).toUpper().unicode();
}

} // namespace

frmMasterSearch::frmMasterSearch(clsPatientSearch& search, app::Messages& messages, QWidget* parent)
    : QDialog(parent), search_(search), messages_(messages) {
    setObjectName(QStringLiteral("frmMasterSearch"));
    setWindowTitle(QStringLiteral("Master Patient Search"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setSizeGripEnabled(false);
    // The order matters: layOut places the widgets created by the first two calls, and
    // installKeyRules walks findChildren, so every widget has to exist before it runs.
    createSearchTabs();
    createButtonsAndGrid();
    layOut();
    installKeyRules();
    connectActions();
}

void frmMasterSearch::createSearchTabs() {
    tabSearch_ = new QTabWidget(this);
    tabSearch_->setObjectName(QStringLiteral("tabSearch"));
    // One page per Tab value, each later enabled or disabled as a whole by tabSearch_Click.
    for (int i = 0; i < 3; ++i) {
        fraSearcher_[i] = new QWidget(tabSearch_);
        fraSearcher_[i]->setObjectName(QStringLiteral("fraSearcher_%1").arg(i));
    }

    for (int i = 0; i < 3; ++i)
        txtName_[i] = textBox(QStringLiteral("txtName_%1").arg(i), fraSearcher_[tabNames]);
    Option1_[0] = option(QStringLiteral("Option1_0"), QStringLiteral("&Male"), fraSearcher_[tabNames]);
    Option1_[1] = option(QStringLiteral("Option1_1"), QStringLiteral("F&emale"), fraSearcher_[tabNames]);
    // The group gives these buttons no ids; the sex code reaches Option1_Click through the lambdas
    // in connectActions.
    auto* sex = new QButtonGroup(fraSearcher_[tabNames]);
    sex->setObjectName(QStringLiteral("Option1"));
    sex->addButton(Option1_[0]);
    sex->addButton(Option1_[1]);

    txtHospNum_ = textBox(QStringLiteral("txtHospNum"), fraSearcher_[tabHospNum]);

    txtBirthYear_ = textBox(QStringLiteral("txtBirthYear"), fraSearcher_[tabBirth]);
    // Four characters, the length of a year; isAcceptableBirthYear checks the range when the box
    // is left.
    txtBirthYear_->setMaxLength(4);
    cboBirthMonth_ = numberList(QStringLiteral("cboBirthMonth"), 12, fraSearcher_[tabBirth]);
    cboBirthDay_ = numberList(QStringLiteral("cboBirthDay"), 31, fraSearcher_[tabBirth]);
    optAge_[0] = option(QStringLiteral("optAge_0"), QStringLiteral("Equal to"), fraSearcher_[tabBirth]);
    optAge_[1] = option(QStringLiteral("optAge_1"), QStringLiteral("Between"), fraSearcher_[tabBirth]);
    auto* age = new QButtonGroup(fraSearcher_[tabBirth]);
    age->setObjectName(QStringLiteral("optAge"));
    // The ids 0 and 1 are the same indices that optAge_Click receives.
    age->addButton(optAge_[0], 0);
    age->addButton(optAge_[1], 1);
    for (int i = 0; i < 3; ++i) {
        txtAge_[i] = textBox(QStringLiteral("txtAge_%1").arg(i), fraSearcher_[tabBirth]);
        txtAge_[i]->setMaxLength(3);
    }
}

void frmMasterSearch::createButtonsAndGrid() {
    const char* captions[] = {"&Search", "&New Search", "&Close", "New &Registration"};
    for (int i = 0; i < 4; ++i) {
        Command1_[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        Command1_[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
    }
    cmdConsultation_ = new QPushButton(QStringLiteral("&Previous Records"), this);
    cmdConsultation_->setObjectName(QStringLiteral("cmdConsultation"));

    // One column for each column constant up to colLastVisit. The header labels are listed in the
    // order of the constants used for the widths below.
    grdPatient_ = new QTableWidget(0, colLastVisit + 1, this);
    grdPatient_->setObjectName(QStringLiteral("grdPatient"));
    grdPatient_->setHorizontalHeaderLabels({QStringLiteral("Patient Name"), QStringLiteral("HospNum"),
                                            QStringLiteral("Sex"), QStringLiteral("BirthDate"),
                                            QStringLiteral("Age"), QStringLiteral("Address"),
                                            QStringLiteral("LastVisit")});
    grdPatient_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPatient_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPatient_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPatient_->setTabKeyNavigation(false);
    grdPatient_->verticalHeader()->hide();
    // Widths fixed from the font: sizing them from the rows would walk every row on each search.
    const QFontMetrics metrics = grdPatient_->fontMetrics();
    // Each width is the sample text's width in the grid's font plus 12 pixels of margin; the
    // samples are never shown.
    const auto width = [&](const char* sample) {
        return metrics.horizontalAdvance(QString::fromLatin1(sample)) + 12;
    };
    grdPatient_->setColumnWidth(colPatientName, width("DELA CRUZ-SANTOS, MARIA CRISTINA ABC"));
    grdPatient_->setColumnWidth(colHospNum, width("0000000000"));
    grdPatient_->setColumnWidth(colSex, width("Sex"));
    grdPatient_->setColumnWidth(colBirthDate, width("00/00/00000"));
    grdPatient_->setColumnWidth(colAge, width("Age00"));
    grdPatient_->setColumnWidth(colAddress, width("000 STREET, BARANGAY, TOWN, PROVINCE"));
    grdPatient_->setColumnWidth(colLastVisit, width("00/00/00000"));
    // At least 60 widths of 'M' wide and 14 text lines high, so the grid keeps its size whatever a
    // search returns.
    grdPatient_->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('M')) * 60, metrics.height() * 14);

    lblGuide_ = new QLabel(guideText, this);
    lblGuide_->setObjectName(QStringLiteral("lblGuide"));
    lblGuide_->setWordWrap(true);
}

void frmMasterSearch::layOut() {
    auto* names = new QGridLayout(fraSearcher_[tabNames]);
    // Alt + the underlined letter puts the cursor in the box.
    const char* nameCaptions[] = {"&Last Name", "&First Name", "M&iddle Name"};
    for (int i = 0; i < 3; ++i) {
        auto* caption = new QLabel(QString::fromLatin1(nameCaptions[i]), fraSearcher_[tabNames]);
        caption->setBuddy(txtName_[i]);
        names->addWidget(caption, i, 0);
        names->addWidget(txtName_[i], i, 1, 1, 3);
    }
    names->addWidget(Option1_[0], 3, 1);
    names->addWidget(Option1_[1], 3, 2);
    names->setColumnStretch(3, 1);
    // Stays hidden until leaveNameBox records a spelling doubt for the last or middle name.
    lblSpellingDoubt_ = new QLabel(fraSearcher_[tabNames]);
    lblSpellingDoubt_->setObjectName(QStringLiteral("lblSpellingDoubt"));
    lblSpellingDoubt_->setWordWrap(true);
    lblSpellingDoubt_->setStyleSheet(QStringLiteral("color: #a00000;"));
    lblSpellingDoubt_->hide();
    names->addWidget(lblSpellingDoubt_, 4, 0, 1, 4);

    auto* number = new QGridLayout(fraSearcher_[tabHospNum]);
    number->addWidget(new QLabel(QStringLiteral("Hospital Number"), fraSearcher_[tabHospNum]), 0, 0);
    number->addWidget(txtHospNum_, 0, 1);
    number->setColumnStretch(2, 1);
    number->setRowStretch(1, 1);

    auto* birth = new QGridLayout(fraSearcher_[tabBirth]);
    birth->addWidget(new QLabel(QStringLiteral("Year"), fraSearcher_[tabBirth]), 0, 0);
    birth->addWidget(txtBirthYear_, 0, 1);
    birth->addWidget(new QLabel(QStringLiteral("Month"), fraSearcher_[tabBirth]), 0, 2);
    birth->addWidget(cboBirthMonth_, 0, 3);
    birth->addWidget(new QLabel(QStringLiteral("Day"), fraSearcher_[tabBirth]), 0, 4);
    birth->addWidget(cboBirthDay_, 0, 5);
    birth->addWidget(optAge_[0], 1, 0);
    birth->addWidget(txtAge_[0], 1, 1);
    birth->addWidget(optAge_[1], 2, 0);
    birth->addWidget(txtAge_[1], 2, 1);
    birth->addWidget(new QLabel(QStringLiteral("and"), fraSearcher_[tabBirth]), 2, 2);
    birth->addWidget(txtAge_[2], 2, 3);
    birth->setColumnStretch(6, 1);

    tabSearch_->addTab(fraSearcher_[tabNames], QStringLiteral("Name"));
    tabSearch_->addTab(fraSearcher_[tabHospNum], QStringLiteral("Hospital Number"));
    tabSearch_->addTab(fraSearcher_[tabBirth], QStringLiteral("Birth Date and Age"));

    auto* buttons = new QVBoxLayout;
    // The buttons are stacked in a different order from Command1_: Previous Records sits in the
    // middle and Close comes last.
    for (QPushButton* b : {Command1_[cmdSearch], Command1_[cmdNewSearch], cmdConsultation_,
                           Command1_[cmdNewRegistration], Command1_[cmdClose]})
        buttons->addWidget(b);
    buttons->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(tabSearch_, 1);
    top->addLayout(buttons);

    auto* guide = new QGroupBox(QStringLiteral("Guideline:"), this);
    guide->setObjectName(QStringLiteral("fraGuide"));
    auto* guideLayout = new QVBoxLayout(guide);
    guideLayout->addWidget(lblGuide_);

    auto* window = new QVBoxLayout(this);
    // SetFixedSize makes the dialog take its layout's size hint and refuse resizing.
    window->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog
    window->addLayout(top);
    window->addWidget(grdPatient_);
    window->addWidget(guide);

    // The tab order runs through the entries of all three pages, then the buttons, then the grid.
    // Because only the current page is enabled, focus moves skip the widgets of the other pages.
    const QList<QWidget*> order{txtName_[0],          txtName_[1],
                                txtName_[2],          Option1_[0],
                                Option1_[1],          txtHospNum_,
                                txtBirthYear_,        cboBirthMonth_,
                                cboBirthDay_,         optAge_[0],
                                txtAge_[0],           optAge_[1],
                                txtAge_[1],           txtAge_[2],
                                Command1_[cmdSearch], Command1_[cmdNewSearch],
                                cmdConsultation_,     Command1_[cmdNewRegistration],
                                Command1_[cmdClose],  grdPatient_};
    // Each widget is chained to the one before it, which gives one continuous tab order.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void frmMasterSearch::installKeyRules() {
    // The name boxes get the shared name filter; the number, year and age boxes get capitals
    // without the apostrophe.
    for (QLineEdit* box : txtName_)
        app::makeNameBox(box, app::NameKeyFilter);
    for (QLineEdit* box : {txtHospNum_, txtBirthYear_, txtAge_[0], txtAge_[1], txtAge_[2]})
        app::KeyFilterEventFilter::install(box, capitalsWithoutApostrophe);
    // Enter moves on from every entry; the grid chooses with it, and the buttons press.
    for (QWidget* w : findChildren<QWidget*>()) {
        // Push buttons are left out so that Enter keeps its normal meaning on them. Every other
        // focusable child sends its events to eventFilter first, both for Enter and for the
        // focus-out checks; widgets created after this call would not be filtered.
        if (w->focusPolicy() != Qt::NoFocus && !qobject_cast<QPushButton*>(w))
            w->installEventFilter(this);
    }
}

void frmMasterSearch::connectActions() {
    connect(tabSearch_, &QTabWidget::currentChanged, this, &frmMasterSearch::tabSearch_Click);
    // QAbstractButton::clicked is not emitted by setChecked, so the unchecking in clearOptions
    // never reaches Option1_Click or optAge_Click.
    connect(Option1_[0], &QRadioButton::clicked, this, [this] { Option1_Click(QStringLiteral("M")); });
    connect(Option1_[1], &QRadioButton::clicked, this, [this] { Option1_Click(QStringLiteral("F")); });
    connect(optAge_[0], &QRadioButton::clicked, this, [this] { optAge_Click(0); });
    connect(optAge_[1], &QRadioButton::clicked, this, [this] { optAge_Click(1); });
    // textEdited and activated fire only on the user's own edits and choices, so Form_Load filling
    // the names and New Search clearing the boxes do not re-enable Search.
    for (QLineEdit* box : {txtName_[0], txtName_[1], txtName_[2], txtHospNum_, txtBirthYear_, txtAge_[0],
                           txtAge_[1], txtAge_[2]})
        connect(box, &QLineEdit::textEdited, this, &frmMasterSearch::enableSearch);
    for (QComboBox* list : {cboBirthMonth_, cboBirthDay_})
        connect(list, &QComboBox::activated, this, &frmMasterSearch::enableSearch);

    connect(Command1_[cmdSearch], &QPushButton::clicked, this, &frmMasterSearch::Command1_Search);
    connect(Command1_[cmdNewSearch], &QPushButton::clicked, this, &frmMasterSearch::Command1_NewSearch);
    // Close rejects directly, and the leave checks skip their work when Close holds the focus.
    connect(Command1_[cmdClose], &QPushButton::clicked, this, &QDialog::reject);
    connect(Command1_[cmdNewRegistration], &QPushButton::clicked, this,
            &frmMasterSearch::Command1_NewRegistration);
    connect(cmdConsultation_, &QPushButton::clicked, this, &frmMasterSearch::cmdConsultation_Click);
    connect(grdPatient_, &QTableWidget::cellDoubleClicked, this, &frmMasterSearch::grdPatient_Choose);
}

// --- Loading and the entry rules ------------------------------------------------------------------

void frmMasterSearch::showEvent(QShowEvent* event) {
    // Form_Load runs on the first show rather than in the constructor, so the caller can set
    // LastName and the other names between construction and showing. loaded_ keeps it from running
    // again if the dialog is shown a second time.
    QDialog::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        Form_Load();
    }
}

void frmMasterSearch::Form_Load() {
    // setCurrentIndex emits currentChanged only when the index actually changes, so
    // tabSearch_Click is called directly to enable the page and set the mode even when the names
    // tab is already current.
    tabSearch_->setCurrentIndex(tabNames);
    tabSearch_Click(tabNames);
    ReturnedValue.clear();
    ChosenName.clear();
    // These stay disabled until a search has run; Command1_Search enables them.
    Command1_[cmdNewRegistration]->setEnabled(false);
    cmdConsultation_->setEnabled(false);
    for (QLineEdit* box : txtAge_)
        box->setEnabled(false);
    grdPatient_->setEnabled(false);
    txtName_[0]->setText(LastName);
    txtName_[1]->setText(FirstName);
    txtName_[2]->setText(MiddleName);
    txtName_[0]->setFocus();
    // Names that are only spaces do not start the automatic search.
    if (!LastName.trimmed().isEmpty())
        Command1_Search();
}

void frmMasterSearch::tabSearch_Click(int index) {
    // Only the current page's frame is enabled, so the leave checks, which test isEnabled, and the
    // tab order both pass over the hidden boxes.
    for (int i = 0; i < 3; ++i)
        fraSearcher_[i]->setEnabled(i == index);
    // The birth-date tab counts as Name mode, so the hospital-number box is left out of searches
    // made from it.
    mode_ = index == tabHospNum ? MasterSearchEntries::Mode::Number : MasterSearchEntries::Mode::Name;
}

void frmMasterSearch::Option1_Click(const QString& sex) {
    // Clicking the sex already held changes nothing. For example, with M held, a click on M leaves
    // Search as it was, while a click on F enables Search and makes F the sex searched for.
    if (sex != chosenSex_)
        enableSearch();
    chosenSex_ = sex;
}

void frmMasterSearch::optAge_Click(int index) {
    // The disabled boxes keep their text, and entries() still reads all three; the age option
    // chooses which of them the search uses.
    txtAge_[0]->setEnabled(index == 0);
    txtAge_[1]->setEnabled(index == 1);
    txtAge_[2]->setEnabled(index == 1);
    enableSearch();
}

void frmMasterSearch::enableSearch() {
    Command1_[cmdSearch]->setEnabled(true);
}

bool frmMasterSearch::eventFilter(QObject* watched, QEvent* event) {
    // Enter on the grid chooses its current row; on any other filtered widget it moves the focus
    // on. Returning true consumes the key, so Enter typed in a box never presses a default button.
    if (isEnterKey(event)) {
        if (watched == grdPatient_)
            grdPatient_Choose();
        else
            focusNextChild();
        return true;
    }
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Another window taking the focus (a message box among them) is not leaving the box.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        // Only the last-name and middle-name boxes are checked on leaving. The results are not
        // used here, because a failed check restores the focus itself.
        if (watched == txtName_[0] || watched == txtName_[2])
            leaveNameBox(static_cast<QLineEdit*>(watched));
        else if (watched == txtBirthYear_)
            leaveBirthYear();
    }
    return false;
}

// A failed check keeps the focus in the box. Closing needs no check, and neither does a box that
// was hidden by a change of tab.
const QString frmMasterSearch::spellingAdvice =
    QStringLiteral(" Check it; if it is right, go on: nothing else is needed.");

bool frmMasterSearch::leaveNameBox(QLineEdit* box) {
    // checkingEntry_ blocks a nested check while one is running. The skipped cases return true, as
    // if the box passed.
    if (checkingEntry_ || !isVisible() || !box->isVisible() || !box->isEnabled() ||
        QApplication::focusWidget() == Command1_[cmdClose])
        return true;
    checkingEntry_ = true;
    // The guard clears the flag on every exit, including an exception that runReported lets
    // through.
    const auto done = qScopeGuard([this] { checkingEntry_ = false; });
    const bool lastName = box == txtName_[0];
    const QString name = box->text().trimmed();
    bool ok = true;
    const bool ran = runReported(QStringLiteral("txtName_LostFocus"), [&] {
        app::AccountChecks checks(search_.database(), messages_);
        // Empty names and names with a suffix go through ValidatePatientName, and any doubt shown
        // for this box is removed. Keys 0 and 2 match the box indices in txtName_.
        if (name.isEmpty() || app::AccountChecks::hasNameSuffix(name)) {
            ok = checks.ValidatePatientName(name, !lastName, lastName);
            spellingDoubts_.remove(lastName ? 0 : 2);
        } else {
            // A name no patient has yet is said beside the boxes, not asked in a box of its own: the
            // keys the clerk types on go on into the next box.
            const QString doubt = checks.spellingDoubt(name, lastName);
            if (doubt.isEmpty())
                spellingDoubts_.remove(lastName ? 0 : 2);
            else
                spellingDoubts_.insert(lastName ? 0 : 2, doubt + spellingAdvice);
        }
        // The label is rebuilt each time from every doubt still held, one per line, and hidden
        // once none remain.
        lblSpellingDoubt_->setText(QStringList(spellingDoubts_.values()).join(QLatin1Char('\n')));
        lblSpellingDoubt_->setVisible(!spellingDoubts_.isEmpty());
    });
    // The focus goes back only when the check ran and failed; after a database error, which
    // runReported has already reported, the focus moves on. The zero-delay timer applies the focus
    // after the current focus change has finished.
    if (ran && !ok)
        QTimer::singleShot(0, box, [box] { box->setFocus(Qt::OtherFocusReason); });
    return ok;
}

bool frmMasterSearch::leaveBirthYear() {
    if (checkingEntry_ || !isVisible() || !txtBirthYear_->isVisible() || !txtBirthYear_->isEnabled() ||
        QApplication::focusWidget() == Command1_[cmdClose])
        return true;
    // An empty box passes, and so does any year from 1800 to the current year; "1799" is refused.
    if (isAcceptableBirthYear(txtBirthYear_->text(), QDate::currentDate().year()))
        return true;
    // The flag stays set while the message box is open, so a focus-out caused during that time
    // starts no second check.
    checkingEntry_ = true;
    messages_.critical(QStringLiteral("Invalid year of birth..."));
    checkingEntry_ = false;
    QTimer::singleShot(0, txtBirthYear_, [this] { txtBirthYear_->setFocus(Qt::OtherFocusReason); });
    return false;
}

void frmMasterSearch::keyPressEvent(QKeyEvent* event) {
    // Escape belongs to "&Previous Records"; while that cannot run, Escape closes, as the guide says.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Only a bare Escape is handled here; Escape with a modifier goes to QDialog as usual.
        if (cmdConsultation_->isEnabled())
            cmdConsultation_->click();
        else
            reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// --- The actions ------------------------------------------------------------------------------------

MasterSearchEntries frmMasterSearch::entries() const {
    // The entries are copied exactly as typed; trimming and choosing which ones apply are left to
    // masterSearchFor.
    MasterSearchEntries e;
    e.mode = mode_;
    e.lastName = txtName_[0]->text();
    e.firstName = txtName_[1]->text();
    e.middleName = txtName_[2]->text();
    e.sex = chosenSex_;
    e.hospNum = txtHospNum_->text();
    e.birthYear = txtBirthYear_->text();
    e.birthMonth = cboBirthMonth_->currentText();
    e.birthDay = cboBirthDay_->currentText();
    // With neither option checked, ageOption stays None, which masterSearchFor turns into ages 0
    // and 0, meaning any age.
    if (optAge_[0]->isChecked())
        e.ageOption = MasterSearchEntries::AgeOption::EqualTo;
    else if (optAge_[1]->isChecked())
        e.ageOption = MasterSearchEntries::AgeOption::Between;
    e.age = txtAge_[0]->text();
    e.ageFrom = txtAge_[1]->text();
    e.ageTo = txtAge_[2]->text();
    return e;
}

void frmMasterSearch::Command1_Search() {
    // Search stays disabled until an entry changes again. New Registration becomes available after
    // every search, even one that finds no rows. Previous Records is enabled only when a callback
    // is set, and PreviousRecords is reset to "N" on each search.
    Command1_[cmdSearch]->setEnabled(false);
    Command1_[cmdNewRegistration]->setEnabled(true);
    cmdConsultation_->setEnabled(bool(previousRecords));
    PreviousRecords = QStringLiteral("N");
    if (mode_ == MasterSearchEntries::Mode::Number) {
        tabSearch_->setCurrentIndex(tabHospNum);
        // The number is completed in the box before entries() reads it, so the completed text is
        // what gets searched.
        app::completeHospitalNumber(txtHospNum_, &search_.database());
    }

    db::ResultSet rows;
    // On a database error, the grid and rowsFound_ keep the previous search's state.
    if (!runReported(QStringLiteral("Command1_Click"),
                     [&] { rows = search_.ExecuteCommand(masterSearchFor(entries())); }))
        return;
    grdPatient_->clearContents();
    grdPatient_->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const QVariantList& values = rows.values(r);
        // Values are copied by position. Extra result columns are dropped and missing ones leave
        // empty cells; for example, a row with 9 values fills all 7 columns and ignores the last
        // 2.
        for (int c = 0; c < grdPatient_->columnCount() && c < values.size(); ++c)
            grdPatient_->setItem(r, c, new QTableWidgetItem(db::ResultSet::toText(values[c])));
    }
    // rowsFound_ later decides whether New Registration asks for confirmation first.
    rowsFound_ = !rows.isEmpty();
    grdPatient_->setEnabled(rowsFound_);
    if (rowsFound_) {
        grdPatient_->setFocus();
        // Selecting the first row means Enter, through eventFilter, chooses it straight away.
        grdPatient_->setCurrentCell(0, colPatientName);
    }
}

void frmMasterSearch::Command1_NewSearch() {
    // Clearing the boxes does not emit textEdited, so Search stays as it was; the grid and the
    // button states are left unchanged too.
    for (QLineEdit* box : {txtName_[0], txtName_[1], txtName_[2], txtHospNum_, txtBirthYear_, txtAge_[0],
                           txtAge_[1], txtAge_[2]})
        box->clear();
    spellingDoubts_.clear();
    lblSpellingDoubt_->clear();
    lblSpellingDoubt_->hide();
    cboBirthMonth_->setCurrentIndex(0);
    cboBirthDay_->setCurrentIndex(0);
    // The options are cleared, but the sex chosen last still applies until another is chosen.
    clearOptions(Option1_[0]->group());
    clearOptions(optAge_[0]->group());
    for (QLineEdit* box : txtAge_)
        box->setEnabled(false);
}

QString frmMasterSearch::currentRowValue(int column) const {
    const int row = grdPatient_->currentRow();
    // currentRow is -1 when no row is current, and a cell without an item also gives an empty
    // text.
    const QTableWidgetItem* item = row >= 0 ? grdPatient_->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

void frmMasterSearch::grdPatient_Choose() {
    // ReturnColumn picks the cell whose text is returned, and an empty cell there counts as no
    // choice.
    const QString value = currentRowValue(ReturnColumn);
    if (value.isEmpty()) {
        messages_.plain(QStringLiteral("You must choose a name from the list"),
                        QStringLiteral("Notification"));
        return;
    }
    // The bills are the patient's: asked by the row's hospital number whatever column is returned.
    if (!runReported(QStringLiteral("grdPatient_DblClick"), [&] {
            // The result of CheckUnpaidBills is not examined; only a DbError stops the choice.
            app::AccountChecks(search_.database(), messages_).CheckUnpaidBills(currentRowValue(colHospNum));
        }))
        return;
    ReturnedValue = value;
    ChosenName = currentRowValue(colPatientName);
    accept();
}

void frmMasterSearch::cmdConsultation_Click() {
    if (!previousRecords)
        return;
    // PreviousRecords is set and the row's value read before reject, so the caller sees "Y" after
    // the dialog returns, and the dialog is already closed when the callback runs.
    PreviousRecords = QStringLiteral("Y");
    const QString value = currentRowValue(ReturnColumn);
    reject();
    previousRecords(value);
}

void frmMasterSearch::Command1_NewRegistration() {
    // The question is asked only when the last search found rows. It defaults to Cancel, and both
    // No and Cancel keep the dialog open.
    if (rowsFound_) {
        const app::Messages::Answer answer = messages_.show(
            {newRegistrationQuestion, QStringLiteral("Verification"), app::Messages::Icon::Exclamation,
             app::Messages::Buttons::YesNoCancel, app::Messages::Answer::Cancel});
        if (answer != app::Messages::Answer::Yes)
            return;
    }
    // The callback receives the names as typed, untrimmed. The dialog is accepted even with no
    // callback set, and ReturnedValue then stays empty.
    if (newRegistration)
        newRegistration(txtName_[0]->text(), txtName_[1]->text(), txtName_[2]->text());
    accept();
}

// A database failure ends the action with the common error report.
bool frmMasterSearch::runReported(const QString& procedure, const std::function<void()>& action) {
    // Only DbError is caught and reported; any other exception passes to the caller. A false
    // return tells the caller to stop its action.
    try {
        action();
        return true;
    } catch (const db::DbError& e) {
        messages_.applicationError(e.message(), objectName(), procedure, 1);
        return false;
    }
}

} // namespace opd::components
