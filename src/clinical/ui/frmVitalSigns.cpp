/*
 * Keeps one patient's vital signs. A table lists the recorded readings, and a group of boxes below
 * either enters a new reading or corrects the one picked from the list. vitals_ does the database
 * work, and VitalSignRules checks an entry before it is saved. Form_Load reads IdNumber,
 * HospNumber and PxName, so these must be set before it runs; onChanged, when set, hears of every
 * save or delete. txtAction_ holds the mode ("New", "Edit" or, briefly, "Delete") and txtTransNum_
 * the number under edit. settled_ holds the entry text as last loaded, so closing can tell whether
 * unsaved typing would be lost.
 */
#include "frmVitalSigns.h"

#include "UnsavedWork.h"

#include "PressureBoxes.h"
#include "app/ActionGuard.h"
#include "app/KeyFilters.h"
#include "app/Messages.h"
#include "app/ui/KeyFilterEventFilter.h"
#include "db/Connection.h"
#include "db/DbError.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSysInfo>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace opd::clinical {

namespace {

// formName is passed with each handler name to app::runAction and app::reportCurrentException.
const QString formName = QStringLiteral("frmVitalSigns");
const QString timeFormat = QStringLiteral("hh:mm:ss AP");
const QString pickerFormat = QStringLiteral("MM/dd/yyyy hh:mm:ss AP");

// These are the table's column indexes, and ColumnCount (9) is the number of columns. The TransNum
// and IDnum columns hold the keys that currentTransNum and deleteReading read back from the
// current row.
enum Column { TimeStart, TimeEnd, BP, Temperature, PulseRate, RespRate, O2Sat, TransNum, IDnum, ColumnCount };

// The box takes at most characters characters. Its maximum width is the advance of characters+3
// zeros plus 12 pixels; for 3 characters that is six zeros' width plus 12.
QLineEdit* entryBox(QWidget* parent, const QString& name, int characters) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(characters);
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (characters + 3) + 12);
    return box;
}

// A date and time box that Tab and Enter leave (the arrow keys move between its parts), so that a
// reading is typed from the first box to the last without stopping in the pickers.
class TimePicker : public QDateTimeEdit {
  public:
    using QDateTimeEdit::QDateTimeEdit;

  protected:
    // QDateTimeEdit normally uses Tab to move between its own sections. Calling the QWidget
    // version instead makes Tab and Shift+Tab leave the picker.
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
    // Return and keypad Enter both move focus forward; every other key goes to the date-time
    // editor as usual.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            QWidget::focusNextPrevChild(true);
            return;
        }
        QDateTimeEdit::keyPressEvent(event);
    }
};

// Height and weight take digits, the point and the blank; anything else beeps and is dropped.
char16_t sizeKey(char16_t key) {
    // A key that is refused comes back as 0; only then does the beep sound, and the 0 is returned
    // to the key filter.
    const char16_t passed = app::AllowOnlyKeys(QStringLiteral("1234567890. "), key);
    if (passed == 0)
        QApplication::beep();
    return passed;
}

} // namespace

// The constructor only builds the controls; the table and boxes stay empty until Form_Load.
frmVitalSigns::frmVitalSigns(db::Connection& connection, app::Messages& messages, const QString& employeeCode,
                             QWidget* parent)
    : QWidget(parent), connection_(connection), messages_(messages), vitals_(connection),
      employeeCode_(employeeCode) {
    setObjectName(formName);
    setWindowTitle(QStringLiteral("Vital Signs"));
    createControls();
}

void frmVitalSigns::createControls() {
    auto* layout = new QVBoxLayout(this);

    auto* patient = new QGridLayout;
    lblPxName_ = new QLabel(this);
    lblPxName_->setObjectName(QStringLiteral("lblPxName"));
    QFont bold = lblPxName_->font();
    bold.setBold(true);
    // The patient's name is shown bold at 1.3 times the label's default point size.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    lblPxName_->setFont(bold);
    lblHospNum_ = new QLabel(this);
    lblHospNum_->setObjectName(QStringLiteral("lblHospNum"));
    lblIdNum_ = new QLabel(this);
    lblIdNum_->setObjectName(QStringLiteral("lblIdNum"));
    patient->addWidget(lblPxName_, 0, 0, 1, 4);
    patient->addWidget(new QLabel(QStringLiteral("Hosp. Number :"), this), 1, 0);
    patient->addWidget(lblHospNum_, 1, 1);
    patient->addWidget(new QLabel(QStringLiteral("ID Number :"), this), 1, 2);
    patient->addWidget(lblIdNum_, 1, 3);
    patient->setColumnStretch(4, 1);
    layout->addLayout(patient);

    mshflexVitalSigns_ = new QTableWidget(0, ColumnCount, this);
    mshflexVitalSigns_->setObjectName(QStringLiteral("mshflexVitalSigns"));
    mshflexVitalSigns_->setHorizontalHeaderLabels(
        {QStringLiteral("Time Start"), QStringLiteral("Time End"), QStringLiteral("BP"),
         QStringLiteral("Temperature"), QStringLiteral("Pulse Rate"), QStringLiteral("Resp. Rate"),
         QStringLiteral("O2 Sat"), QStringLiteral("Trans. Num."), QStringLiteral("ID Number")});
    // The table is read-only. Readings are changed through the entry boxes after Edit, and a
    // double click acts like Edit.
    mshflexVitalSigns_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mshflexVitalSigns_->setSelectionBehavior(QAbstractItemView::SelectRows);
    mshflexVitalSigns_->setSelectionMode(QAbstractItemView::SingleSelection);
    mshflexVitalSigns_->verticalHeader()->hide();
    mshflexVitalSigns_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(mshflexVitalSigns_, 1);
    connect(mshflexVitalSigns_, &QTableWidget::cellDoubleClicked, this, [this] { editReading(); });
    // Moving the current row re-checks whether Edit and Delete may be used.
    connect(mshflexVitalSigns_, &QTableWidget::currentCellChanged, this, [this] { updateButtons(); });

    auto* frame = new QGroupBox(QStringLiteral("Vital Signs Entry"), this);
    auto* grid = new QGridLayout(frame);
    txtAction_ = entryBox(frame, QStringLiteral("txtAction"), 8);
    // The action and transaction-number boxes are display only; NoFocus keeps Tab and clicks from
    // stopping in them.
    txtAction_->setReadOnly(true);
    txtAction_->setFocusPolicy(Qt::NoFocus);
    txtTransNum_ = entryBox(frame, QStringLiteral("txtTransNum"), 12);
    txtTransNum_->setReadOnly(true);
    txtTransNum_->setFocusPolicy(Qt::NoFocus);
    txtBP_[0] = entryBox(frame, QStringLiteral("txtBP_0"), 3);
    txtBP_[1] = entryBox(frame, QStringLiteral("txtBP_1"), 3);
    slashMovesToDiastolic(txtBP_[0], txtBP_[1]);
    txtTemperature_ = entryBox(frame, QStringLiteral("txtTemperature"), 5);
    txtPR_ = entryBox(frame, QStringLiteral("txtPR"), 3);
    txtRespRate_ = entryBox(frame, QStringLiteral("txtRespRate"), 3);
    txtO2Sat_ = entryBox(frame, QStringLiteral("txtO2Sat"), 5);
    txtHeight_ = entryBox(frame, QStringLiteral("txtHeight"), 6);
    txtWeight_ = entryBox(frame, QStringLiteral("txtWeight"), 7);
    // Height and weight get the sizeKey filter, which drops every key except digits, the point and
    // the blank.
    for (QLineEdit* box : {txtHeight_, txtWeight_})
        app::KeyFilterEventFilter::install(box, &sizeKey);
    dtpStart_ = new TimePicker(frame);
    dtpStart_->setObjectName(QStringLiteral("dtpVitalSigns_1"));
    dtpEnd_ = new TimePicker(frame);
    dtpEnd_->setObjectName(QStringLiteral("dtpVitalSigns_3"));
    // Both pickers show the full date and time and offer a calendar popup.
    for (QDateTimeEdit* picker : {dtpStart_, dtpEnd_}) {
        picker->setDisplayFormat(pickerFormat);
        picker->setCalendarPopup(true);
    }

    auto* pressure = new QHBoxLayout;
    pressure->addWidget(txtBP_[0]);
    pressure->addWidget(new QLabel(QStringLiteral("/"), frame));
    pressure->addWidget(txtBP_[1]);
    pressure->addStretch(1);
    const auto caption = [frame](const QString& text, QWidget* buddy) {
        auto* label = new QLabel(text, frame);
        label->setBuddy(buddy);
        return label;
    };
    grid->addWidget(caption(QStringLiteral("Action :"), txtAction_), 0, 0);
    grid->addWidget(txtAction_, 0, 1);
    grid->addWidget(caption(QStringLiteral("Trans. Num. :"), txtTransNum_), 0, 2);
    grid->addWidget(txtTransNum_, 0, 3);
    grid->addWidget(caption(QStringLiteral("&Blood Pressure"), txtBP_[0]), 1, 0);
    grid->addLayout(pressure, 1, 1);
    grid->addWidget(caption(QStringLiteral("&Temperature (\u00B0C)"), txtTemperature_), 1, 2);
    grid->addWidget(txtTemperature_, 1, 3);
    grid->addWidget(caption(QStringLiteral("&Pulse Rate"), txtPR_), 2, 0);
    grid->addWidget(txtPR_, 2, 1);
    grid->addWidget(caption(QStringLiteral("Resp. R&ate"), txtRespRate_), 2, 2);
    grid->addWidget(txtRespRate_, 2, 3);
    grid->addWidget(caption(QStringLiteral("O&2 Sat"), txtO2Sat_), 3, 0);
    grid->addWidget(txtO2Sat_, 3, 1);
    grid->addWidget(caption(QStringLiteral("T&ime Start"), dtpStart_), 4, 0);
    grid->addWidget(dtpStart_, 4, 1);
    grid->addWidget(caption(QStringLiteral("Time E&nd"), dtpEnd_), 4, 2);
    grid->addWidget(dtpEnd_, 4, 3);
    grid->addWidget(caption(QStringLiteral("Hei&ght (cm)"), txtHeight_), 5, 0);
    grid->addWidget(txtHeight_, 5, 1);
    grid->addWidget(caption(QStringLiteral("&Weight (lbs)"), txtWeight_), 5, 2);
    grid->addWidget(txtWeight_, 5, 3);
    grid->setColumnStretch(4, 1);
    layout->addWidget(frame);

    // Enter goes on to the next box, as the nurses type a reading in one go.
    for (QLineEdit* box :
         {txtBP_[0], txtBP_[1], txtTemperature_, txtPR_, txtRespRate_, txtO2Sat_, txtHeight_, txtWeight_})
        connect(box, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });

    // autoDefault is off, so Enter in a box moves on to the next box instead of pressing a button.
    const auto button = [this](const QString& text, const QString& name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    cmdDelete_ = button(QStringLiteral("&Delete"), QStringLiteral("cmdVSbtn_0"));
    cmdEdit_ = button(QStringLiteral("&Edit"), QStringLiteral("cmdVSbtn_1"));
    cmdRefresh_ = button(QStringLiteral("&Refresh"), QStringLiteral("cmdVSbtn_3"));
    cmdCancel_ = button(QStringLiteral("Cancel"), QStringLiteral("cmdCancelEditVitalSigns"));
    cmdSave_ = button(QStringLiteral("&Save"), QStringLiteral("cmdSaveVitalSign"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdDelete_, cmdEdit_, cmdRefresh_})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(cmdSave_);
    buttons->addWidget(cmdCancel_);
    layout->addLayout(buttons);

    connect(cmdEdit_, &QPushButton::clicked, this, [this] { editReading(); });
    connect(cmdDelete_, &QPushButton::clicked, this, [this] { deleteReading(); });
    connect(cmdRefresh_, &QPushButton::clicked, this, [this] {
        // Refresh reloads the table through app::runAction under the click's handler name.
        app::runAction(messages_, formName, QStringLiteral("cmdVSbtn_Click"), [this] { LoadVitalSigns(); });
    });
    connect(cmdSave_, &QPushButton::clicked, this, [this] { saveReading(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] {
        // Inside an MDI area the subwindow frame is closed; otherwise the widget closes itself.
        if (QWidget* frame = parentWidget(); frame && frame->inherits("QMdiSubWindow"))
            frame->close();
        else
            close();
    });
    // Escape closes the window as "Cancel" does, from any of its boxes.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // WidgetWithChildrenShortcut makes Escape fire only while focus is in this window or one of
    // its boxes.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, cmdCancel_, &QPushButton::click);
    const QList<QWidget*> order = {txtBP_[0],          txtBP_[1],  txtTemperature_, txtPR_,
                                   txtRespRate_,       txtO2Sat_,  dtpStart_,       dtpEnd_,
                                   txtHeight_,         txtWeight_, cmdSave_,        cmdCancel_,
                                   mshflexVitalSigns_, cmdEdit_,   cmdDelete_,      cmdRefresh_};
    // Each adjacent pair is chained: the reading boxes come first in typing order, then Save and
    // Cancel, then the table and its buttons.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// admission_ is loaded first because saveReading checks entries against it. LoadVitalSigns resets
// the entry boxes and does not touch height or weight, so the stored height and weight are filled
// in after it. settled_ is taken again at the end so those loaded values do not count as unsaved
// typing.
void frmVitalSigns::Form_Load() {
    admission_ = vitals_.admission(IdNumber);
    LoadVitalSigns();
    if (const auto size = vitals_.heightWeight(IdNumber)) {
        txtHeight_->setText(size->height.trimmed());
        txtWeight_->setText(size->weight.trimmed());
    }
    lblPxName_->setText(PxName);
    lblHospNum_->setText(HospNumber);
    lblIdNum_->setText(IdNumber);
    settled_ = entryText();
}

// Joins the trimmed text of the eight reading boxes with '|'; for example,
// "120|80|37.5||||170|150". The pickers are not included, so a change to the times alone never
// counts as unsaved.
QString frmVitalSigns::entryText() const {
    QStringList texts;
    for (const QLineEdit* box :
         {txtBP_[0], txtBP_[1], txtTemperature_, txtPR_, txtRespRate_, txtO2Sat_, txtHeight_, txtWeight_})
        texts << box->text().trimmed();
    return texts.join(QLatin1Char('|'));
}

void frmVitalSigns::closeEvent(QCloseEvent* event) {
    // The question is asked only when the boxes differ from settled_; a refusal keeps the window
    // open.
    if (entryText() != settled_ && !mayDiscard(messages_, {QStringLiteral("the vital signs being entered")},
                                               QStringLiteral("Message"))) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void frmVitalSigns::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A zero-delay timer sets focus after the show event's own handling has finished, so the
    // systolic box gets the focus.
    QTimer::singleShot(0, txtBP_[0], [box = txtBP_[0]] { box->setFocus(); });
}

QString frmVitalSigns::action() const {
    return txtAction_->text();
}

// Reloads the table from the database and makes row 0 current when there is one. It then resets
// the boxes to a new reading, which drops any correction in progress, and takes settled_ again.
void frmVitalSigns::LoadVitalSigns() {
    // Setting the row count to 0 first drops the old items before the table is resized for the new
    // list.
    mshflexVitalSigns_->setRowCount(0);
    const QList<VitalReading> readings = vitals_.readings(IdNumber);
    mshflexVitalSigns_->setRowCount(static_cast<int>(readings.size()));
    for (int row = 0; row < readings.size(); ++row) {
        const VitalReading& r = readings[row];
        const QString texts[ColumnCount] = {r.start.toString(timeFormat),
                                            r.end.toString(timeFormat),
                                            r.bp,
                                            r.temperature,
                                            r.pulseRate,
                                            r.respRate,
                                            r.o2Sat,
                                            QString::number(r.transNum),
                                            r.idNum};
        for (int column = 0; column < ColumnCount; ++column) {
            auto* item = new QTableWidgetItem(texts[column]);
            if (column == TimeStart || column == TimeEnd)
                item->setToolTip((column == TimeStart ? r.start : r.end).toString(pickerFormat));
            mshflexVitalSigns_->setItem(row, column, item);
        }
    }
    if (!readings.isEmpty())
        mshflexVitalSigns_->setCurrentCell(0, TimeStart);
    clearEntries();
    updateButtons();
    settled_ = entryText();
}

// Clears the reading boxes and the transaction number but leaves height and weight, which carry
// over from reading to reading. Both times are set from the server clock.
void frmVitalSigns::clearEntries() {
    txtAction_->setText(QStringLiteral("New"));
    for (QLineEdit* box :
         {txtBP_[0], txtBP_[1], txtTemperature_, txtPR_, txtRespRate_, txtO2Sat_, txtTransNum_})
        box->clear();
    const QDateTime now = connection_.serverNow();
    dtpStart_->setDateTime(now);
    dtpEnd_->setDateTime(now);
}

void frmVitalSigns::updateButtons() {
    // Only a listed reading can be corrected or deleted.
    const bool reading = currentTransNum() > 0;
    for (QPushButton* b : {cmdEdit_, cmdDelete_}) {
        b->setEnabled(reading);
        b->setToolTip(reading ? QString() : QStringLiteral("Pick a reading in the list first."));
    }
}

// Returns 0 when no row is current, when the cell is missing, or when its text is not a number, so
// 0 always means "no reading".
qint64 frmVitalSigns::currentTransNum() const {
    const int row = mshflexVitalSigns_->currentRow();
    if (row < 0 || row >= mshflexVitalSigns_->rowCount())
        return 0;
    const QTableWidgetItem* item = mshflexVitalSigns_->item(row, TransNum);
    return item ? item->text().toLongLong() : 0;
}

// Maps a checked field to the box that shows it, so passes can put focus there. A value not listed
// in the switch falls through to the systolic box.
QLineEdit* frmVitalSigns::boxOf(VitalField field) const {
    switch (field) {
    case VitalField::Systolic:
        return txtBP_[0];
    case VitalField::Diastolic:
        return txtBP_[1];
    case VitalField::Temperature:
        return txtTemperature_;
    case VitalField::PulseRate:
        return txtPR_;
    case VitalField::RespRate:
        return txtRespRate_;
    case VitalField::O2Sat:
        return txtO2Sat_;
    case VitalField::Height:
        return txtHeight_;
    case VitalField::Weight:
        return txtWeight_;
    }
    return txtBP_[0];
}

// Texts are taken as typed, without trimming. Height and weight are not part of VitalEntry;
// saveReading sends them separately as HeightWeight.
VitalEntry frmVitalSigns::entry() const {
    VitalEntry e;
    e.systolic = txtBP_[0]->text();
    e.diastolic = txtBP_[1]->text();
    e.temperature = txtTemperature_->text();
    e.pulseRate = txtPR_->text();
    e.respRate = txtRespRate_->text();
    e.o2Sat = txtO2Sat_->text();
    e.start = dtpStart_->dateTime();
    e.end = dtpEnd_->dateTime();
    return e;
}

// The reading is fetched again from the database instead of taken from the table, so a deletion
// made at another desk is noticed. In that case the table is reloaded. On success, settled_ is
// retaken after the boxes are filled, so an unchanged correction is not reported as unsaved.
void frmVitalSigns::editReading() {
    app::runAction(messages_, formName, QStringLiteral("cmdVSbtn_Click"), [this] {
        const qint64 number = currentTransNum();
        if (number <= 0)
            return;
        const std::optional<VitalReading> r = vitals_.reading(IdNumber, number);
        if (!r) {
            messages_.exclamation(
                QStringLiteral("This reading is no longer there: another desk has deleted it."),
                QStringLiteral("Message"));
            LoadVitalSigns();
            return;
        }
        txtAction_->setText(QStringLiteral("Edit"));
        txtTransNum_->setText(QString::number(number));
        // splitBloodPressure divides the stored pressure into systolic and diastolic parts; the
        // diastolic box is set only when a diastolic part is present.
        const PressureParts parts = splitBloodPressure(r->bp);
        txtBP_[0]->setText(parts.systolic);
        if (parts.diastolic)
            txtBP_[1]->setText(*parts.diastolic);
        txtTemperature_->setText(r->temperature);
        txtRespRate_->setText(r->respRate);
        txtPR_->setText(r->pulseRate);
        txtO2Sat_->setText(r->o2Sat);
        dtpStart_->setDateTime(r->start);
        dtpEnd_->setDateTime(r->end);
        settled_ = entryText();
        txtBP_[0]->setFocus();
    });
}

// Walks the checks in list order and stops at the first Refuse, or at the first Confirm the user
// declines, putting focus on that field's box. Other kinds of check pass without any message. The
// empty-entry refusal is shown as plain information; every other refusal is shown as an
// exclamation.
bool frmVitalSigns::passes(const QList<VitalCheck>& checks) {
    for (const VitalCheck& check : checks) {
        if (check.kind == VitalCheck::Kind::Refuse) {
            if (check.message == VitalSignRules::emptyEntryText)
                messages_.information(check.message);
            else
                messages_.exclamation(check.message, QStringLiteral("Message"));
            boxOf(check.field)->setFocus();
            return false;
        }
        if (check.kind == VitalCheck::Kind::Confirm &&
            !messages_.confirm(check.message, QStringLiteral("Message"))) {
            boxOf(check.field)->setFocus();
            return false;
        }
    }
    return true;
}

void frmVitalSigns::saveReading() {
    app::runAction(messages_, formName, QStringLiteral("cmdSaveVitalSign_Click"), [this] {
        const VitalEntry e = entry();
        QList<VitalCheck> checks =
            VitalSignRules::checkEntry(e, admission_, true, VitalSignRules::hypothermiaTemperature);
        // Height and weight are checked only while no refusal heads the list, and a failing result
        // is prepended so it is handled first. If height adds a refusal, weight is skipped. If
        // height adds a confirmation and weight also fails, weight's check ends up ahead of
        // height's.
        for (VitalField field : {VitalField::Height, VitalField::Weight})
            if (checks.isEmpty() || checks.first().kind != VitalCheck::Kind::Refuse)
                if (const VitalCheck c = VitalSignRules::checkValue(field, boxOf(field)->text());
                    !c.accepted())
                    checks.prepend(c);
        if (!passes(checks))
            return;
        const HeightWeight size{txtHeight_->text(), txtWeight_->text()};
        // The mode decides between an update and an insert. A correction whose reading has gone is
        // reported and is not added again as a new reading.
        if (txtAction_->text() == QLatin1String("Edit")) {
            if (vitals_.correct(IdNumber, txtTransNum_->text().trimmed().toLongLong(), e, employeeCode_,
                                size) == VitalSigns::Outcome::Gone)
                messages_.exclamation(QStringLiteral("This reading was deleted at another desk while you "
                                                     "corrected it; the correction was not saved."),
                                      QStringLiteral("Message"));
        } else {
            vitals_.add(IdNumber, e, employeeCode_, size);
            messages_.information(QStringLiteral("Vital signs successfully saved."));
        }
        // After either path, the table is reloaded, which returns the boxes to a new reading, and
        // onChanged is given IdNumber.
        LoadVitalSigns();
        if (onChanged)
            onChanged(IdNumber);
        txtBP_[0]->setFocus();
    });
}

void frmVitalSigns::deleteReading() {
    const qint64 number = currentTransNum();
    if (number <= 0)
        return;
    // The patient key for the delete comes from the row's ID column, not from IdNumber. The
    // removal also records the employee code and this machine's host name.
    const QString idNum = mshflexVitalSigns_->item(mshflexVitalSigns_->currentRow(), IDnum)->text();
    const bool yes = messages_.confirm(QStringLiteral("Are you sure you want to delete entry?"),
                                       QStringLiteral("Message"));
    if (yes) {
        // "Delete" is shown only while the removal runs; the reload at the end sets the mode back
        // to "New".
        txtAction_->setText(QStringLiteral("Delete"));
        try {
            const auto outcome = vitals_.remove(idNum, number, employeeCode_, QSysInfo::machineHostName());
            if (outcome == VitalSigns::Outcome::Done)
                messages_.information(QStringLiteral("Deleted VitalSigns Successfully"));
            else
                messages_.exclamation(
                    QStringLiteral("This reading had already been deleted at another desk."),
                    QStringLiteral("Message"));
            if (onChanged)
                onChanged(IdNumber);
        } catch (...) {
            // Nothing was deleted and nothing logged: the delete ran as one unit.
            app::reportCurrentException(messages_, formName, QStringLiteral("DeleteVitalSign"));
        }
    }
    // The table is reloaded whether the user confirmed or declined and whether the delete
    // succeeded or failed.
    app::runAction(messages_, formName, QStringLiteral("DeleteVitalSign"), [this] { LoadVitalSigns(); });
}

} // namespace opd::clinical
