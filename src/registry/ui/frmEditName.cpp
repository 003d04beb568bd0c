/*
 * A dialog that renames one patient in two stages. First a hospital number is typed and looked up
 * through editing_, and the result is kept in found_. If that patient is editable, the current
 * names fill the read-only labels, the number box and Find are hidden, and the name frame and Save
 * are enabled. Save asks the user to revalidate, runs NameEditing's save checks against
 * found_.current, then saves and accepts the dialog only on a Renamed outcome. An event filter on
 * the boxes and the Save and Exit buttons shows a hint in lbl1_ on focus, selects a box's text,
 * and moves focus on Enter, Up and Down.
 */
#include "frmEditName.h"

#include "app/ColumnSizes.h"
#include "app/KeyFilters.h"
#include "app/Messages.h"
#include "app/RevalidateUser.h"
#include "app/ui/KeyFilterEventFilter.h"
#include "app/ui/TextBoxes.h"
#include "db/DbError.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace opd::registry {

namespace {

QLineEdit* textBox(const QString& name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    return box;
}

// Sunken panels for the current names, at least fifteen 'W' widths wide, so an empty label keeps
// its width before any lookup.
QLabel* nameLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 15);
    return label;
}

QToolButton* copyButton(const QString& name, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setArrowType(Qt::RightArrow);
    b->setFocusPolicy(Qt::NoFocus); // clicked, never tabbed to
    return b;
}

// True when the trimmed text parses as a number, so "00123" passes and "12A" fails, although the
// number box also lets letters in.
bool isNumeric(const QString& text) {
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

// The controls must exist before layOut and connectActions use them. The dialog opens in the
// lookup stage: the frame and Save stay disabled until a lookup succeeds, and Find stays disabled
// until the textChanged handler sees text.
frmEditName::frmEditName(db::Connection& connection, app::Messages& messages, components::CurrentUser& user,
                         bool revalidate, QWidget* parent)
    : QDialog(parent), connection_(connection), editing_(connection), messages_(messages), user_(user),
      revalidate_(revalidate) {
    setObjectName(QStringLiteral("frmEditName"));
    setWindowTitle(QStringLiteral("Edit Patient Name"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    createControls();
    layOut();
    connectActions();
    framePatient_->setEnabled(false);
    cmdSave_->setEnabled(false);
    cmdFind_->setEnabled(false);
    txtHospNum_->setFocus();
}

void frmEditName::createControls() {
    txtHospNum_ = textBox(QStringLiteral("txtHospNum"), this);
    // Only letters and digits reach the hospital number box.
    app::KeyFilterEventFilter::install(txtHospNum_, [](char16_t key) {
        return app::AllowOnlyKeys(app::lettersKeySet + app::digitsKeySet, key);
    });
    cmdFind_ = new QPushButton(QStringLiteral("&Find"), this);
    cmdFind_->setObjectName(QStringLiteral("cmdFind"));
    lblHospNum_ = new QLabel(this);
    lblHospNum_->setObjectName(QStringLiteral("lblHospNum"));

    framePatient_ = new QGroupBox(QStringLiteral("Patient Information"), this);
    framePatient_->setObjectName(QStringLiteral("framePatient"));
    lblLastName_ = nameLabel(QStringLiteral("lblLastName"), framePatient_);
    lblFirstName_ = nameLabel(QStringLiteral("lblFirstName"), framePatient_);
    lblMiddleName_ = nameLabel(QStringLiteral("lblMiddleName"), framePatient_);
    picture1_ = copyButton(QStringLiteral("picture1"), framePatient_);
    picture2_ = copyButton(QStringLiteral("picture2"), framePatient_);
    picture3_ = copyButton(QStringLiteral("picture3"), framePatient_);
    txtNewLastName_ = textBox(QStringLiteral("txtNewLastName"), framePatient_);
    txtNewFirstName_ = textBox(QStringLiteral("txtNewFirstName"), framePatient_);
    txtNewMiddleName_ = textBox(QStringLiteral("txtNewMiddleName"), framePatient_);
    for (QLineEdit* name : {txtNewLastName_, txtNewFirstName_, txtNewMiddleName_})
        app::makeNameBox(name, &app::NameEditorKeyFilter);
    // Each box stops at its column's length; the save refuses a longer name in any case.
    app::ColumnSizes sizes;
    // A database error while reading the column sizes is swallowed so the dialog still opens, and
    // the limits then come from a default-constructed ColumnSizes.
    try {
        sizes =
            app::ColumnSizes::read(connection_, QStringLiteral("patient_data"), QStringLiteral("tbMaster"));
    } catch (const db::DbError&) {
    }
    app::limitLength(txtHospNum_, sizes.of(QStringLiteral("HospNum")), QStringLiteral("Hospital Number"));
    app::limitLength(txtNewLastName_, sizes.of(QStringLiteral("LastName")), QStringLiteral("Last Name"));
    app::limitLength(txtNewFirstName_, sizes.of(QStringLiteral("FirstName")), QStringLiteral("First Name"));
    app::limitLength(txtNewMiddleName_, sizes.of(QStringLiteral("MiddleName")),
                     QStringLiteral("Middle Name"));

    cmdSave_ = new QPushButton(QStringLiteral("Sa&ve"), this);
    cmdSave_->setObjectName(QStringLiteral("cmdSave"));
    cmdCancel_ = new QPushButton(QStringLiteral("E&xit"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    lbl1_ = new QLabel(this);
    lbl1_->setObjectName(QStringLiteral("lbl1"));
    lbl1_->setWordWrap(true);
    // Keeps two lines of height for the hints, which wrap, so a longer hint does not push the
    // fixed-size dialog taller.
    lbl1_->setMinimumHeight(lbl1_->fontMetrics().height() * 2);
}

void frmEditName::layOut() {
    auto* number = new QHBoxLayout;
    number->addWidget(new QLabel(QStringLiteral("Hospital Number:"), this));
    number->addWidget(txtHospNum_);
    number->addWidget(cmdFind_);
    number->addWidget(lblHospNum_, 1);

    auto* names = new QGridLayout(framePatient_);
    names->addWidget(new QLabel(QStringLiteral("Current"), framePatient_), 0, 1);
    names->addWidget(new QLabel(QStringLiteral("New"), framePatient_), 0, 3);
    // Row 0 holds the headings. Each later row has a caption, the current name in column 1, its
    // copy arrow in column 2 and the new box in column 3. Only the two name columns stretch.
    const QList<std::tuple<const char*, QLabel*, QToolButton*, QLineEdit*>> rows{
        {"Last Name", lblLastName_, picture1_, txtNewLastName_},
        {"First Name", lblFirstName_, picture2_, txtNewFirstName_},
        {"Middle Name", lblMiddleName_, picture3_, txtNewMiddleName_}};
    for (int r = 0; r < rows.size(); ++r) {
        const auto& [caption, current, copy, typed] = rows[r];
        names->addWidget(new QLabel(QString::fromLatin1(caption), framePatient_), r + 1, 0);
        names->addWidget(current, r + 1, 1);
        names->addWidget(copy, r + 1, 2);
        names->addWidget(typed, r + 1, 3);
    }
    names->setColumnStretch(1, 1);
    names->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave_);
    buttons->addWidget(cmdCancel_);

    auto* window = new QVBoxLayout(this);
    window->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog
    window->addLayout(number);
    window->addWidget(framePatient_);
    window->addLayout(buttons);
    window->addWidget(lbl1_);

    // The labels and copy arrows are left out of the tab order. The arrows also take no focus at
    // all.
    setTabOrder(txtHospNum_, cmdFind_);
    setTabOrder(cmdFind_, txtNewLastName_);
    setTabOrder(txtNewLastName_, txtNewFirstName_);
    setTabOrder(txtNewFirstName_, txtNewMiddleName_);
    setTabOrder(txtNewMiddleName_, cmdSave_);
    setTabOrder(cmdSave_, cmdCancel_);
}

void frmEditName::connectActions() {
    // Only these six widgets get the filter, so cmdFind_ shows no hint and has no Enter handling
    // of its own.
    for (QWidget* w : {static_cast<QWidget*>(txtHospNum_), static_cast<QWidget*>(txtNewLastName_),
                       static_cast<QWidget*>(txtNewFirstName_), static_cast<QWidget*>(txtNewMiddleName_),
                       static_cast<QWidget*>(cmdSave_), static_cast<QWidget*>(cmdCancel_)})
        w->installEventFilter(this);
    connect(txtHospNum_, &QLineEdit::textChanged, this,
            [this](const QString& text) { cmdFind_->setEnabled(!text.isEmpty()); });
    connect(cmdFind_, &QPushButton::clicked, this, &frmEditName::txtHospNum_Enter);
    // Each arrow copies the current name into its new box, so a part that is not changing need not
    // be retyped.
    connect(picture1_, &QToolButton::clicked, this,
            [this] { txtNewLastName_->setText(lblLastName_->text()); });
    connect(picture2_, &QToolButton::clicked, this,
            [this] { txtNewFirstName_->setText(lblFirstName_->text()); });
    connect(picture3_, &QToolButton::clicked, this,
            [this] { txtNewMiddleName_->setText(lblMiddleName_->text()); });
    connect(cmdSave_, &QPushButton::clicked, this, &frmEditName::cmdSave_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// --- The entry rules --------------------------------------------------------------------------------

bool frmEditName::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        showHint(watched);
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, edit, &QLineEdit::selectAll); // after a click has placed the cursor
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        // Enter in the number box runs the lookup and is consumed. Other keys there go to
        // moveBetweenNames, which returns false for that box because it is not in the order list,
        // so typing goes on as usual.
        if (watched == txtHospNum_ && enter) {
            txtHospNum_Enter();
            return true;
        }
        return moveBetweenNames(watched, key);
    }
    return false;
}

// The Exit hint depends on whether Save is enabled, which happens only after a successful lookup.
void frmEditName::showHint(QObject* field) {
    if (field == txtHospNum_)
        lbl1_->setText(
            QStringLiteral("Type the hospital number of the patient whose name you want changed."));
    else if (field == txtNewLastName_)
        lbl1_->setText(QStringLiteral("Type the new last name of the patient."));
    else if (field == txtNewFirstName_)
        lbl1_->setText(QStringLiteral("Type the new first name of the patient."));
    else if (field == txtNewMiddleName_)
        lbl1_->setText(QStringLiteral("Type the new middle name of the patient."));
    else if (field == cmdSave_)
        lbl1_->setText(QStringLiteral("Updates the patient's name in the master file."));
    else if (field == cmdCancel_)
        lbl1_->setText(cmdSave_->isEnabled()
                           ? QStringLiteral("Exits this editing session without updating the patient's name.")
                           : QStringLiteral("Exits this editing session."));
}

// Enter or Down goes from the last to the first to the middle name and on to "Sa&ve"; Up goes back.
bool frmEditName::moveBetweenNames(QObject* watched, int key) {
    // Save is last, so at == size - 1 hands its keys back and Enter still reaches the button. Exit
    // is not in the list at all. For example, Down in the first name box (at 1) moves focus to the
    // middle name box (2). Up in the last name box (at 0) is consumed without moving.
    const QList<QWidget*> order{txtNewLastName_, txtNewFirstName_, txtNewMiddleName_, cmdSave_};
    const qsizetype at = order.indexOf(static_cast<QWidget*>(watched));
    if (at < 0 || at == order.size() - 1)
        return false;
    const bool forward = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down;
    if (forward) {
        order[at + 1]->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (key == Qt::Key_Up) {
        if (at > 0)
            order[at - 1]->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    return false;
}

// --- The actions ------------------------------------------------------------------------------------

void frmEditName::txtHospNum_Enter() {
    // The completed number returned here is what gets looked up. An empty or non-numeric result
    // returns without a message.
    const QString number = app::completeHospitalNumber(txtHospNum_, &connection_);
    if (number.trimmed().isEmpty() || !isNumeric(number))
        return;
    try {
        found_ = editing_.lookup(number);
    } catch (const db::DbError& e) {
        // found_ is not assigned when lookup throws, so it keeps its earlier value and the dialog
        // stays in the lookup stage.
        messages_.applicationError(e.message(), objectName(), QStringLiteral("txtHospNum_KeyPress"), 1);
        return;
    }
    // A patient that cannot be edited gets the lookup's own message, and the number box stays open
    // for another try.
    if (!found_.editable()) {
        messages_.plain(found_.message(), NameEditing::caption);
        return;
    }
    // Switches to the editing stage. Hiding the number box and Find limits the session to this one
    // patient, and Exit becomes Cancel.
    lblLastName_->setText(found_.current.last);
    lblFirstName_->setText(found_.current.first);
    lblMiddleName_->setText(found_.current.middle);
    lblHospNum_->setText(found_.hospNum.toUpper());
    cmdCancel_->setText(QStringLiteral("&Cancel"));
    txtHospNum_->hide();
    cmdFind_->hide();
    framePatient_->setEnabled(true);
    cmdSave_->setEnabled(true);
    txtNewLastName_->setFocus();
}

// Maps a check's focus field to its box. Field::None gives nullptr, so runChecks then leaves focus
// where it is.
QLineEdit* frmEditName::box(NameEditing::Field field) const {
    switch (field) {
    case NameEditing::Field::LastName:
        return txtNewLastName_;
    case NameEditing::Field::FirstName:
        return txtNewFirstName_;
    case NameEditing::Field::MiddleName:
        return txtNewMiddleName_;
    case NameEditing::Field::None:
        break;
    }
    return nullptr;
}

// Built in last, first, middle order, the same order used for found_.current in the checks.
PatientName frmEditName::typedNames() const {
    return {txtNewLastName_->text(), txtNewFirstName_->text(), txtNewMiddleName_->text()};
}

// Each check in turn: a refusal stops, a question stops unless answered Yes.
bool frmEditName::runChecks() {
    // Any check that is not a Question always stops the save. A Question defaults to No and goes
    // on only on Yes. For example, if a question answered Yes is followed by a plain check, the
    // save stops at the second check and focus moves to that check's box.
    for (const NameEditing::SaveCheck& check : NameEditing::saveChecks(found_.current, typedNames())) {
        bool goOn = false;
        if (check.kind == NameEditing::SaveCheck::Kind::Question)
            goOn = messages_.question(check.text, check.caption, app::Messages::Icon::Exclamation,
                                      app::Messages::Answer::No) == app::Messages::Answer::Yes;
        else
            messages_.plain(check.text, check.caption);
        if (!goOn) {
            if (QLineEdit* target = box(check.focus))
                target->setFocus();
            return false;
        }
    }
    return true;
}

void frmEditName::cmdSave_Click() {
    // Nothing is written unless the logged-in employee confirmed being at the desk.
    if (!app::RevalidateUser(revalidate_, user_))
        return;
    if (!runChecks())
        return;
    // Any std::exception from the save shows only the generic failure message, and the dialog
    // stays open with the typed names intact.
    NameEditing::SaveResult result;
    try {
        result = editing_.save(found_.hospNum, typedNames());
    } catch (const std::exception&) {
        messages_.plain(NameEditing::failureMessage, NameEditing::caption);
        return;
    }
    // Outcomes other than Renamed show the save's own message and leave the dialog open for
    // another try.
    if (result.outcome != NameEditing::SaveOutcome::Renamed) {
        messages_.plain(result.message, NameEditing::caption);
        return;
    }
    messages_.plain(NameEditing::successMessage, NameEditing::successCaption);
    // The dialog closes as Accepted only after a rename. Exit and Cancel both reject it.
    accept();
}

} // namespace opd::registry
