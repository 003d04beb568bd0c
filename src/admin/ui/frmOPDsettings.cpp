/*
 * Builds the stat-rate and mark-up settings dialog. createControls makes every widget with an
 * object name and wires the toggles, layOut places them, and Form_Load reads the stored values
 * through ModuleSettings into loaded_ and shows them. Every switch or mode change re-runs
 * refreshEnabled, which rebuilds the enabled state from typed(). Save passes typed(), loaded_ and
 * mode() to ModuleSettings::save, which throws DbError, returns a Refusal, or returns nothing when
 * the dialog may close. A refusal names a control by object name, so those names must match what
 * ModuleSettings reports.
 */
#include "frmOPDsettings.h"

#include "app/Messages.h"
#include "db/DbError.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace opd::admin {

namespace {

// Used both as the dialog's object name and as the form argument of every applicationError report.
const QString formName = QStringLiteral("frmOPDsettings");
// Shared by showValues and typed, so a time read from storage is written back in the same text
// form, for example 13:30:00.
const QString timeFormat = QStringLiteral("HH:mm:ss");

// Each factory sets the object name because cmdSaveSettings_Click finds the control named in a
// refusal with findChild.
QCheckBox* checkBox(const QString& name, const QString& caption, QWidget* parent) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

QRadioButton* option(const QString& name, const QString& caption, QWidget* parent) {
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    return o;
}

// Builds a right-aligned box for one rate, for example 12.5 or 100.25. The pattern rejects 1234
// and 1.234, but an empty box or a lone point still matches, so either can reach typed().
QLineEdit* numberBox(const QString& name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    // Only keys that form a number: up to three digits and two decimals.
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}(\\.\\d{0,2})?")), box));
    // Six characters is the longest text the pattern allows, as in 999.99.
    box->setMaxLength(6);
    // Sized to the sample 000.00 in the box's own font, plus 16 pixels for the frame and margins.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000.00")) + 16);
    box->setAlignment(Qt::AlignRight);
    return box;
}

QTimeEdit* timePicker(const QString& name, QWidget* parent) {
    auto* t = new QTimeEdit(parent);
    t->setObjectName(name);
    t->setDisplayFormat(timeFormat);
    return t;
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// Form_Load must run after createControls and layOut, because it writes into the widgets they
// create.
frmOPDsettings::frmOPDsettings(db::Connection& connection, app::Messages& messages, QWidget* parent)
    : QDialog(parent), messages_(messages), settings_(connection) {
    setObjectName(formName);
    setWindowTitle(QStringLiteral("OPD Registration System's Settings"));
    createControls();
    layOut();
    Form_Load();
}

void frmOPDsettings::createControls() {
    // The stat switch and stat_ boxes live on the dialog, not in fraSettings_. refreshEnabled
    // disables the whole frame when stat is off, and a switch inside the frame could then never be
    // ticked again.
    chkOPStatRate_ = checkBox(QStringLiteral("chkOPStatRate"), QStringLiteral("Enable New Stat Rate"), this);
    fraSettings_ = new QGroupBox(QStringLiteral("OPD Registration System Settings"), this);
    fraSettings_->setObjectName(QStringLiteral("fraSettings"));
    QWidget* f = fraSettings_;
    chkHolidayRate_ = checkBox(QStringLiteral("chkHolidayRate"), QStringLiteral("Holiday Rate"), f);
    chkWeekendRate_ = checkBox(QStringLiteral("chkWeekendRate"), QStringLiteral("Weekend Rate"), f);
    chkAfterFivePmRate_ =
        checkBox(QStringLiteral("chkAfterFivePmRate"), QStringLiteral("After 5 Pm Rate"), f);
    chkAfterSixPmRate_ = checkBox(QStringLiteral("chkAfterSixPmRate"), QStringLiteral("After 6 Pm Rate"), f);
    fraRevenue_ = new QWidget(f);
    fraRevenue_->setObjectName(QStringLiteral("fraRevenue"));
    optChemOnly_ = option(QStringLiteral("optChemOnly"), QStringLiteral("Chemistry Lab Only"), fraRevenue_);
    optAllRevenues_ = option(QStringLiteral("optAllRevenues"), QStringLiteral("All Revenues"), fraRevenue_);
    // Default until Form_Load shows the stored choice.
    optChemOnly_->setChecked(true);

    // Each rate gets a pair of boxes: the percentage box keeps the base name, and the amount box
    // adds Money, as in txtHolidayRate and txtHolidayRateMoney.
    const auto boxes = [this](const QString& name, QWidget* parent) {
        return RateBoxes{numberBox(name, parent), numberBox(name + QStringLiteral("Money"), parent)};
    };
    stat_ = boxes(QStringLiteral("txtStatRate"), this);
    holiday_ = boxes(QStringLiteral("txtHolidayRate"), f);
    weekend_ = boxes(QStringLiteral("txtWeekendRate"), f);
    afterFive_ = boxes(QStringLiteral("txtAfterFivePmRate"), f);
    holidayWeekend_ = boxes(QStringLiteral("txtHolidayWeekend"), f);
    holidayAfterFive_ = boxes(QStringLiteral("txtHolidayAfterFive"), f);
    statWeekend_ = boxes(QStringLiteral("txtStatWeekend"), f);
    statAfterFive_ = boxes(QStringLiteral("txtStatAfterFive"), f);
    afterFiveWeekend_ = boxes(QStringLiteral("txtAfterFiveWeekend"), f);
    maximum_ = boxes(QStringLiteral("txtMaximumRate"), f);

    fraWeekendTime_ = new QGroupBox(QStringLiteral("Weekend Mark Up Time"), f);
    fraWeekendTime_->setObjectName(QStringLiteral("fraWeekendTime"));
    dtStartTime_ = timePicker(QStringLiteral("dtStartTime"), fraWeekendTime_);
    dtEndTime_ = timePicker(QStringLiteral("dtEndTime"), fraWeekendTime_);
    dtStartTime2_ = timePicker(QStringLiteral("dtStartTime2"), fraWeekendTime_);
    dtEndTime2_ = timePicker(QStringLiteral("dtEndTime2"), fraWeekendTime_);

    chkAssessment_ = checkBox(QStringLiteral("chkAssessment"), QStringLiteral("Assessment Mark-up"), this);
    chkPostCharge_ = checkBox(QStringLiteral("chkPostCharge"), QStringLiteral("Post Charge Mark-up"), this);
    OptPercentage_ = option(QStringLiteral("OptPercentage"), QStringLiteral("Percentage"), this);
    OptMoney_ = option(QStringLiteral("OptMoney"), QStringLiteral("Fixed Amount"), this);
    OptMoney_->setToolTip(
        QStringLiteral("Fixed amounts cannot be saved yet; the mark-ups are kept as percentages."));
    cmdSaveSettings_ = button(QStringLiteral("cmdSaveSettings"), QStringLiteral("&Save"), this);
    cmdExit_ = button(QStringLiteral("cmdExit"), QStringLiteral("&Exit"), this);

    // Every switch and mode change recomputes the enabled state. The two after-hours switches go
    // through their own handlers first, which keep them exclusive.
    for (QCheckBox* c : {chkOPStatRate_, chkHolidayRate_, chkWeekendRate_})
        connect(c, &QCheckBox::toggled, this, &frmOPDsettings::refreshEnabled);
    connect(chkAfterFivePmRate_, &QCheckBox::toggled, this, &frmOPDsettings::afterFiveToggled);
    connect(chkAfterSixPmRate_, &QCheckBox::toggled, this, &frmOPDsettings::afterSixToggled);
    for (QRadioButton* o : {OptPercentage_, OptMoney_})
        connect(o, &QRadioButton::toggled, this, &frmOPDsettings::refreshEnabled);
    connect(cmdSaveSettings_, &QPushButton::clicked, this, &frmOPDsettings::cmdSaveSettings_Click);
    // Exit closes without saving anything.
    connect(cmdExit_, &QPushButton::clicked, this, &QDialog::reject);
}

void frmOPDsettings::layOut() {
    auto* heading = new QLabel(QStringLiteral("OPD Stat Rate and Mark Up Settings"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    // The heading is 1.2 times the label font, for example 9 pt becomes 10.8 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    heading->setFont(bold);

    auto* top = new QGridLayout;
    top->addWidget(chkOPStatRate_, 0, 0);
    top->addWidget(stat_.percentage, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("%"), this), 0, 2);
    top->addWidget(stat_.amount, 0, 3);
    auto* modes = new QGroupBox(QStringLiteral("OPD Mark Up"), this);
    auto* modeRow = new QHBoxLayout(modes);
    modeRow->addWidget(OptPercentage_);
    modeRow->addWidget(OptMoney_);
    modeRow->addStretch();
    // The mode group spans rows 0 and 1 of column 4, the column that takes the spare width.
    top->addWidget(modes, 0, 4, 2, 1);
    top->setColumnStretch(4, 1);

    // Each rate: its caption (or check box), the percentage box, "%", the amount box.
    auto* rates = new QGridLayout;
    int row = 0;
    // The lambda captures row by reference, so each call fills the next grid row and advances it.
    const auto rateRow = [&](QWidget* caption, const RateBoxes& boxes) {
        rates->addWidget(caption, row, 0);
        rates->addWidget(boxes.percentage, row, 1);
        rates->addWidget(new QLabel(QStringLiteral("%"), fraSettings_), row, 2);
        rates->addWidget(boxes.amount, row, 3);
        ++row;
    };
    const auto label = [this](const char* text) { return new QLabel(QString::fromUtf8(text), fraSettings_); };
    rateRow(chkHolidayRate_, holiday_);
    rateRow(chkWeekendRate_, weekend_);
    rateRow(chkAfterFivePmRate_, afterFive_);
    auto* revenue = new QHBoxLayout(fraRevenue_);
    revenue->setContentsMargins(0, 0, 0, 0);
    revenue->addWidget(optChemOnly_);
    revenue->addWidget(optAllRevenues_);
    // The after-six row has no rate boxes of its own. The revenue options fill columns 1 to 4
    // instead, and row++ moves past it.
    rates->addWidget(chkAfterSixPmRate_, row, 0);
    rates->addWidget(fraRevenue_, row++, 1, 1, 4);
    rateRow(label("Holiday and Weekend Rate"), holidayWeekend_);
    rateRow(label("Holiday and After 5 / 6 PM Rate"), holidayAfterFive_);
    rateRow(label("Stat And Weekend Rate"), statWeekend_);
    rateRow(label("Stat And After 5 / 6 PM Rate"), statAfterFive_);
    rateRow(label("After 5 / 6 PM and Weekend Rate"), afterFiveWeekend_);
    rateRow(label("Maximum Rate"), maximum_);
    // The footnote spans the first four columns beneath the last rate.
    rates->addWidget(label("**Maximum Rate is any combination of three rates."), row++, 0, 1, 4);
    rates->setColumnStretch(4, 1);

    auto* times = new QGridLayout(fraWeekendTime_);
    times->addWidget(new QLabel(QStringLiteral("Mark Up Start Time:"), fraWeekendTime_), 0, 1);
    times->addWidget(new QLabel(QStringLiteral("Mark Up End Time:"), fraWeekendTime_), 0, 2);
    times->addWidget(new QLabel(QStringLiteral("Saturday Effectivity Time"), fraWeekendTime_), 1, 0);
    times->addWidget(dtStartTime_, 1, 1);
    times->addWidget(dtEndTime_, 1, 2);
    times->addWidget(new QLabel(QStringLiteral("Sunday Effectivity Time"), fraWeekendTime_), 2, 0);
    times->addWidget(dtStartTime2_, 2, 1);
    times->addWidget(dtEndTime2_, 2, 2);

    auto* frame = new QHBoxLayout(fraSettings_);
    frame->addLayout(rates);
    // The weekend window group sits beside the rates, pinned to the top.
    frame->addWidget(fraWeekendTime_, 0, Qt::AlignTop);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkAssessment_);
    buttons->addWidget(chkPostCharge_);
    buttons->addStretch();
    buttons->addWidget(cmdSaveSettings_);
    buttons->addWidget(cmdExit_);

    auto* window = new QVBoxLayout(this);
    window->addWidget(heading);
    window->addLayout(top);
    window->addWidget(fraSettings_);
    window->addLayout(buttons);
}

// If the read fails, loaded_ keeps its default-constructed values, and those are what showValues
// displays.
void frmOPDsettings::Form_Load() {
    try {
        loaded_ = settings_.load();
    } catch (const db::DbError& e) {
        messages_.applicationError(e.message(), formName, QStringLiteral("Form_Load"), 1);
        // Saving what was never read would overwrite the stored rates.
        cmdSaveSettings_->setEnabled(false);
        cmdSaveSettings_->setToolTip(
            QStringLiteral("The settings could not be read; close the window and open it again."));
    }
    // Setting the check boxes here fires their toggled handlers, which refresh the enabled state
    // several times over; only the last refresh matters.
    showValues(loaded_);
    // The rates are entered as percentages; the stored values stay in their boxes.
    OptPercentage_->setChecked(true);
    // Called explicitly because setChecked(true) emits no toggled signal when Percentage was
    // already checked, so the refresh would otherwise be skipped.
    refreshEnabled();
}

// Fills only the percentage boxes; the amount boxes stay empty.
void frmOPDsettings::showValues(const MarkUpSettings& s) {
    chkOPStatRate_->setChecked(s.stat);
    chkHolidayRate_->setChecked(s.holiday);
    chkWeekendRate_->setChecked(s.weekend);
    chkAfterFivePmRate_->setChecked(s.afterFive);
    // Only one after-hours window is shown ticked. A stored afterFive=true with afterSix=true
    // shows only After 5. After 5 is set first, so its handler has already cleared After 6 before
    // this line.
    chkAfterSixPmRate_->setChecked(s.afterSix && !s.afterFive);
    (s.chemistryOnly ? optChemOnly_ : optAllRevenues_)->setChecked(true);
    chkAssessment_->setChecked(s.assessment);
    chkPostCharge_->setChecked(s.postCharge);
    stat_.percentage->setText(s.statRate);
    holiday_.percentage->setText(s.holidayRate);
    weekend_.percentage->setText(s.weekendRate);
    afterFive_.percentage->setText(s.afterFiveRate);
    holidayWeekend_.percentage->setText(s.holidayAndWeekend);
    holidayAfterFive_.percentage->setText(s.holidayAndAfterFive);
    statWeekend_.percentage->setText(s.statAndWeekend);
    statAfterFive_.percentage->setText(s.statAndAfterFive);
    afterFiveWeekend_.percentage->setText(s.afterFiveAndWeekend);
    maximum_.percentage->setText(s.maximumRate);
    dtStartTime_->setTime(QTime::fromString(s.saturdayStart, timeFormat));
    dtEndTime_->setTime(QTime::fromString(s.saturdayEnd, timeFormat));
    dtStartTime2_->setTime(QTime::fromString(s.sundayStart, timeFormat));
    dtEndTime2_->setTime(QTime::fromString(s.sundayEnd, timeFormat));
}

// Reads the form back into settings. Only the percentage boxes are read, so anything typed into an
// amount box never reaches save.
MarkUpSettings frmOPDsettings::typed() const {
    MarkUpSettings s;
    s.stat = chkOPStatRate_->isChecked();
    s.holiday = chkHolidayRate_->isChecked();
    s.weekend = chkWeekendRate_->isChecked();
    s.afterFive = chkAfterFivePmRate_->isChecked();
    s.afterSix = chkAfterSixPmRate_->isChecked();
    s.chemistryOnly = optChemOnly_->isChecked();
    s.assessment = chkAssessment_->isChecked();
    s.postCharge = chkPostCharge_->isChecked();
    s.statRate = stat_.percentage->text();
    s.holidayRate = holiday_.percentage->text();
    s.weekendRate = weekend_.percentage->text();
    s.afterFiveRate = afterFive_.percentage->text();
    s.holidayAndWeekend = holidayWeekend_.percentage->text();
    s.holidayAndAfterFive = holidayAfterFive_.percentage->text();
    s.statAndWeekend = statWeekend_.percentage->text();
    s.statAndAfterFive = statAfterFive_.percentage->text();
    s.afterFiveAndWeekend = afterFiveWeekend_.percentage->text();
    s.maximumRate = maximum_.percentage->text();
    s.saturdayStart = dtStartTime_->time().toString(timeFormat);
    s.saturdayEnd = dtEndTime_->time().toString(timeFormat);
    s.sundayStart = dtStartTime2_->time().toString(timeFormat);
    s.sundayEnd = dtEndTime2_->time().toString(timeFormat);
    return s;
}

// When neither mode option is checked, the result is Percentage.
MarkUpMode frmOPDsettings::mode() const {
    return OptMoney_->isChecked() ? MarkUpMode::FixedAmount : MarkUpMode::Percentage;
}

// Disabling fraSettings_ disables everything inside it, so the frame's boxes depend on stat as
// well as on the conditions below. For example, holiday on and weekend off disables both
// holidayWeekend_ boxes. The combined stat rates test only their other switch, because stat
// already gates the frame.
void frmOPDsettings::refreshEnabled() {
    const MarkUpSettings s = typed();
    const bool percentage = mode() == MarkUpMode::Percentage;
    fraSettings_->setEnabled(s.stat);
    // Within a pair, the percentage box is editable only in Percentage mode and the amount box
    // only in Fixed Amount mode, and both only when the rate applies.
    const auto enable = [percentage](const RateBoxes& boxes, bool applies) {
        boxes.percentage->setEnabled(applies && percentage);
        boxes.amount->setEnabled(applies && !percentage);
    };
    enable(stat_, s.stat);
    enable(holiday_, s.holiday);
    enable(weekend_, s.weekend);
    enable(afterFive_, s.afterHours());
    enable(holidayWeekend_, s.holiday && s.weekend);
    enable(holidayAfterFive_, s.holiday && s.afterHours());
    enable(statWeekend_, s.weekend);
    enable(statAfterFive_, s.afterHours());
    enable(afterFiveWeekend_, s.afterHours() && s.weekend);
    // Maximum depends on nothing but the frame itself being enabled.
    enable(maximum_, true);
    fraWeekendTime_->setEnabled(s.weekend);
    optChemOnly_->setEnabled(s.afterHours());
    optAllRevenues_->setEnabled(s.afterHours());
}

// One after-hours window at a time: ticking one clears the other.
void frmOPDsettings::afterFiveToggled(bool on) {
    // Clearing the other box emits its toggled(false). Its handler then only refreshes, so the two
    // handlers never loop.
    if (on)
        chkAfterSixPmRate_->setChecked(false);
    refreshEnabled();
}

void frmOPDsettings::afterSixToggled(bool on) {
    if (on)
        chkAfterFivePmRate_->setChecked(false);
    refreshEnabled();
}

// Each outcome keeps the dialog open except success. A DbError leaves the stored settings as they
// were; a refusal reports which control to correct.
void frmOPDsettings::cmdSaveSettings_Click() {
    std::optional<ModuleSettings::Refusal> refusal;
    try {
        // loaded_ is passed along with the typed values, so save receives both the form's contents
        // and what was read at opening.
        refusal = settings_.save(typed(), loaded_, mode());
    } catch (const db::DbError& e) {
        messages_.applicationError(e.message() + QStringLiteral("\nNothing was saved; try again."), formName,
                                   QStringLiteral("cmdSaveSettings_Click"), 7);
        return;
    }
    if (refusal) {
        messages_.critical(refusal->message, QStringLiteral("Warning"));
        // findChild searches every descendant by object name. When no widget carries that name,
        // the user sees only the message.
        if (auto* box = findChild<QWidget*>(refusal->control)) {
            box->setFocus();
            // Selecting the text lets the next key press replace the rejected value.
            if (auto* line = qobject_cast<QLineEdit*>(box))
                line->selectAll();
        }
        return;
    }
    messages_.information(QStringLiteral("Data was successfully save."));
    // Closes with an accepted result only after a save with no refusal.
    accept();
}

} // namespace opd::admin
