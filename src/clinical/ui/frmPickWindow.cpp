/*
 * Builds and runs the pick dialog in one of two forms: a department's examination list described
 * by a PickWindowKind, or another department's services loaded as OtherDeptItem rows. Both
 * constructors call build to create the list, the hidden department box and the Exit button. They
 * then call fill with the item texts, which ticks each text ExamPicking already reports as
 * ordered. A click or Space flips an item and hands it to toggle, which asks ExamPicking to order
 * or un-order it and then shows the tick it returns. Exit, Escape on the list and reject all end
 * in cmdExit_Click.
 */
#include "frmPickWindow.h"

#include "app/Messages.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace opd::clinical {

// Only this constructor sets kind_, and whether kind_ is set is how toggle and cmdExit_Click tell
// an examination window from an other-department window.
frmPickWindow::frmPickWindow(db::Connection& connection, const app::SiteSettings& settings,
                             app::Messages& messages, OrderDesk& desk, const PickWindowKind& kind,
                             const QString& openedBy, QWidget* parent)
    : QDialog(parent), messages_(messages), desk_(desk), picking_(connection, settings, messages, desk),
      kind_(kind) {
    setObjectName(kind.window);
    setWindowTitle(kind.caption);
    // These flags leave the title bar without a close button, but Escape still reaches reject.
    if (!kind.closeBox)
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // openedBy becomes the hidden department box's text, which cmdExit_Click later hands to the
    // desk to un-tick the item that opened this window.
    build(kind.list, kind.deptBox, openedBy);
    fill(PickWindows::load(connection, kind));
}

// Leaves kind_ empty, so toggle sends ticks to pickOther and cmdExit_Click un-ticks nothing.
frmPickWindow::frmPickWindow(db::Connection& connection, const app::SiteSettings& settings,
                             app::Messages& messages, OrderDesk& desk, const QString& dept,
                             const QString& caption, QWidget* parent)
    : QDialog(parent), messages_(messages), desk_(desk), picking_(connection, settings, messages, desk),
      otherDept_(dept.trimmed()) {
    setObjectName(QStringLiteral("frmOtherDepartment"));
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    build(PickWindows::otherList, QString(), QString());
    // others_ keeps the items in list order, because toggle finds the item by the ticked row; the
    // texts must be added in that same order.
    others_ = PickWindows::loadOther(connection, otherDept_);
    QStringList texts;
    for (const OtherDeptItem& item : others_)
        texts << item.text();
    fill(texts);
}

void frmPickWindow::build(const QString& listName, const QString& deptBoxName, const QString& deptBoxText) {
    list_ = new QListWidget(this);
    list_->setObjectName(listName);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    list_->setFont(fixed);
    // Gives room for about 18 lines of the fixed-width font.
    list_->setMinimumHeight(list_->fontMetrics().height() * 18);
    // The filter sees Escape and Space on the list before QListWidget handles them.
    list_->installEventFilter(this);
    connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The tick is flipped first so that toggle reads the state the user asked for.
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        toggle(item);
    });
    deptBox_ = new QLineEdit(deptBoxText, this);
    deptBox_->setObjectName(deptBoxName.isEmpty() ? QStringLiteral("txtDept") : deptBoxName);
    deptBox_->hide();
    cmdExit_ = new QPushButton(QStringLiteral("&Exit"), this);
    cmdExit_->setObjectName(QStringLiteral("cmdExit"));
    cmdExit_->setAutoDefault(false);
    connect(cmdExit_, &QPushButton::clicked, this, &frmPickWindow::cmdExit_Click);
    auto* hint = new QLabel(QStringLiteral("Space or a click ticks an examination to order it; ticking it "
                                           "again takes it off the orders."),
                            this);
    hint->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(hint, 1);
    buttons->addWidget(cmdExit_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
}

void frmPickWindow::fill(const QStringList& texts) {
    list_->clear();
    // Wide enough for the longest item whole, its check box and the scroll bar.
    int widest = list_->fontMetrics().horizontalAdvance(QString(60, QLatin1Char('0')));
    for (const QString& text : texts)
        widest = std::max(widest, list_->fontMetrics().horizontalAdvance(text));
    list_->setMinimumWidth(widest + 4 * list_->fontMetrics().height() + 8);
    for (const QString& text : texts) {
        auto* item = new QListWidgetItem(text, list_);
        // The item is not user-checkable, so the box only shows state and every change goes
        // through the click handler or Space and then toggle.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(picking_.isOrdered(text) ? Qt::Checked : Qt::Unchecked);
    }
    if (list_->count() > 0)
        list_->setCurrentRow(0);
    list_->setFocus();
}

void frmPickWindow::toggle(QListWidgetItem* item) {
    const int row = list_->row(item);
    const bool checked = item->checkState() == Qt::Checked;
    try {
        PickMark mark;
        // Examination windows pick by kind, text and row; the other-department window passes the
        // OtherDeptItem at the ticked row.
        if (kind_)
            mark = picking_.pick(*kind_, item->text(), row, checked);
        else if (row >= 0 && row < others_.size())
            mark = picking_.pickOther(otherDept_, others_.at(row), row, checked);
        // The box shows what ExamPicking reports, which may differ from the flip the user made.
        item->setCheckState(mark.checked ? Qt::Checked : Qt::Unchecked);
    } catch (const std::exception& e) {
        // On failure the box goes back to whether the text is ordered, and the error is reported
        // under the list's name plus _Click.
        item->setCheckState(picking_.isOrdered(item->text()) ? Qt::Checked : Qt::Unchecked);
        messages_.applicationError(QString::fromUtf8(e.what()), objectName(),
                                   list_->objectName() + QStringLiteral("_Click"), 0);
    }
    // The desk is told after success and after failure alike.
    desk_.ordersChanged();
    // The remarks dialog has come and gone: the keys come back here.
    activateWindow();
    list_->setFocus();
}

void frmPickWindow::cmdExit_Click() {
    if (kind_)
        desk_.uncheckOtherDepartment(deptBox_->text());
    // Calls the base reject directly, because calling reject() would loop back into this method.
    QDialog::reject();
}

// The close box and Escape outside the list come here, so they un-tick the opening item just as
// Exit does.
void frmPickWindow::reject() {
    cmdExit_Click();
}

bool frmPickWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        cmdExit_Click();
        return true;
    }
    if (watched == list_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space && list_->currentItem()) {
        QListWidgetItem* item = list_->currentItem();
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        toggle(item);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace opd::clinical
