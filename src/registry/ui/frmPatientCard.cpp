/*
 * Asks which loyalty card a charge's points go to. askPatientCard builds the dialog, seeds CardNo,
 * calls Form_Load, runs it modally and then reads the public result members. A card is taken only
 * through txtCardNo_Validate, which fills the holder and points and closes the dialog as accepted.
 * That lookup runs on Enter or Tab in the number box, or on "&Accept". "&Accept" with an empty box
 * closes without a card and without a question. "&Reject", Escape and the close box ask for
 * confirmation first.
 */
#include "frmPatientCard.h"

#include "app/Messages.h"
#include "db/DbError.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace opd::registry {

namespace {

const QString formName = QStringLiteral("frmPatientCard");

// Always two decimals, e.g. 12.5 gives "12.50".
QString pointsText(double points) {
    return QString::number(points, 'f', 2);
}

} // namespace

std::optional<PatientCardChoice> askPatientCard(db::Connection& connection, app::Messages& messages,
                                                QWidget* parent, const QString& cardNumber) {
    frmPatientCard dialog(connection, messages, parent);
    dialog.CardNo = cardNumber;
    dialog.Form_Load();
    dialog.exec();
    // The flag is read rather than exec's result; only a successful lookup sets it true.
    if (!dialog.Accepted)
        return std::nullopt;
    // The number comes from the card record found, not the raw text that was typed.
    return PatientCardChoice{dialog.CardNo, dialog.OddPoints, dialog.Points};
}

frmPatientCard::frmPatientCard(db::Connection& connection, app::Messages& messages, QWidget* parent)
    : QDialog(parent), connection_(connection), messages_(messages) {
    setObjectName(formName);
    setWindowTitle(QStringLiteral("Patient Card"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    createControls();
}

void frmPatientCard::createControls() {
    QFont boxFont(QStringLiteral("Century Gothic"), 12, QFont::Bold);
    QFont buttonFont(QStringLiteral("Century Gothic"));
    buttonFont.setPointSizeF(9.6);
    buttonFont.setBold(true);

    txtCardNo_ = new QLineEdit(this);
    txtCardNo_->setObjectName(QStringLiteral("txtCardNo"));
    txtCardNo_->setMaxLength(30); // tbMaster.CardNumber
    txtCardHolder_ = new QLineEdit(this);
    txtCardHolder_->setObjectName(QStringLiteral("txtCardHolder"));
    txtCardHolder_->setReadOnly(true);
    // Neither read-only box takes focus, so Tab goes from the number straight to "&Accept",
    // matching the tab order set below.
    txtCardHolder_->setFocusPolicy(Qt::NoFocus);
    txtPoints_ = new QLineEdit(this);
    txtPoints_->setObjectName(QStringLiteral("txtPoints"));
    txtPoints_->setReadOnly(true);
    txtPoints_->setFocusPolicy(Qt::NoFocus);
    txtPoints_->setAlignment(Qt::AlignRight);
    for (QLineEdit* box : {txtCardNo_, txtCardHolder_, txtPoints_}) {
        box->setFont(boxFont);
        box->setMinimumWidth(320);
    }

    cmdAccept_ = new QPushButton(QStringLiteral("&Accept"), this);
    cmdAccept_->setObjectName(QStringLiteral("cmdAccept"));
    cmdReject_ = new QPushButton(QStringLiteral("&Reject"), this);
    cmdReject_->setObjectName(QStringLiteral("cmdReject"));
    for (QPushButton* button : {cmdAccept_, cmdReject_}) {
        button->setFont(buttonFont);
        button->setAutoDefault(false);
        button->setMinimumWidth(110);
    }

    auto* form = new QFormLayout;
    const auto label = [&](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setFont(boxFont);
        return l;
    };
    form->addRow(label(QStringLiteral("Card No.:")), txtCardNo_);
    form->addRow(label(QStringLiteral("Card Holder:")), txtCardHolder_);
    form->addRow(label(QStringLiteral("Total Points:")), txtPoints_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAccept_);
    buttons->addWidget(cmdReject_);
    auto* page = new QVBoxLayout(this);
    page->addLayout(form);
    page->addLayout(buttons);
    // Together with the fixed-size window hint, the dialog keeps the size its contents need and
    // cannot be resized.
    page->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(txtCardNo_, cmdAccept_);
    setTabOrder(cmdAccept_, cmdReject_);
    // The dialog sees the number box's keys before the box does; eventFilter below handles them.
    txtCardNo_->installEventFilter(this);
    connect(cmdAccept_, &QPushButton::clicked, this, &frmPatientCard::cmdAccept_Click);
    connect(cmdReject_, &QPushButton::clicked, this, &frmPatientCard::reject);
}

void frmPatientCard::Form_Load() {
    // The outputs are reset so that a dialog shown again does not carry an earlier card.
    Accepted = false;
    OddPoints = 0;
    Points = 0;
    txtPoints_->setText(pointsText(0));
    txtCardNo_->setText(CardNo);
    txtCardNo_->setFocus();
}

bool frmPatientCard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtCardNo_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter, and Tab on to "&Accept", validate the number; a number not on file keeps the focus.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
            // An empty box just moves on. From there "&Accept" closes without a card.
            if (txtCardNo_->text().trimmed().isEmpty() || txtCardNo_Validate())
                focusNextChild();
            // The key is always consumed, so Tab never moves focus by itself, and a failed lookup
            // leaves the cursor in the box.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool frmPatientCard::txtCardNo_Validate() {
    const QString typed = txtCardNo_->text().trimmed();
    std::optional<PatientCards::Card> card;
    try {
        // The lookup uses the trimmed text, so " 123 " is looked up as "123".
        card = PatientCards(connection_).find(typed);
    } catch (const db::DbError& e) {
        // A database failure is reported, focus returns to the number, and the dialog stays open
        // with its outputs untouched.
        messages_.applicationError(e.message(), formName, QStringLiteral("txtCardNo_Validate"), 1);
        txtCardNo_->setFocus();
        return false;
    }
    if (!card) {
        messages_.information(QStringLiteral("Card number '%1' is not found on file.").arg(typed));
        // The holder is cleared, and the text is selected so the next scan or keystroke replaces
        // it.
        txtCardHolder_->clear();
        txtCardNo_->setFocus();
        txtCardNo_->selectAll();
        return false;
    }
    txtCardHolder_->setText(card->holder);
    txtPoints_->setText(pointsText(card->points));
    OddPoints = card->oddPoints;
    Points = card->points;
    Accepted = true;
    CardNo = card->cardNumber;
    // Ends exec at once; no click on "&Accept" is needed after a good number.
    done(QDialog::Accepted);
    return true;
}

void frmPatientCard::cmdAccept_Click() {
    // A non-empty box runs the same lookup as Enter does; if it fails, the dialog stays open.
    if (!txtCardNo_->text().trimmed().isEmpty()) {
        txtCardNo_Validate();
        return;
    }
    // Closing through done skips reject(), so an empty "&Accept" never asks the confirmation
    // question.
    Accepted = false;
    CardNo.clear();
    done(QDialog::Rejected);
}

void frmPatientCard::reject() {
    // Any answer other than Yes keeps the dialog open.
    if (messages_.question(QStringLiteral("This Patient will not Earned Points.Do You want to proceed?"),
                           QStringLiteral("Notification"),
                           app::Messages::Icon::Critical) != app::Messages::Answer::Yes)
        return;
    Accepted = false;
    QDialog::reject();
}

} // namespace opd::registry
