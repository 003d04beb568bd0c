/*
 * Lays out the nursing window's vital signs tab: five entry boxes, Save, Refresh and Exit buttons,
 * a table of the visit's earlier readings and a chart of them. Each box is checked through
 * VitalSignRules when Enter is pressed in it, and the whole entry is checked again on Save. A
 * warning the nurse has accepted for a given field and value is not asked again until the tab
 * reloads. Save stores the entry stamped with the server's time and reloads, which clears the
 * boxes, refills the table and redraws the chart.
 */
#include "NursingTabs.h"
#include "PressureBoxes.h"

#include "app/ActionGuard.h"
#include "app/AppContext.h"
#include "app/KeyFilters.h"
#include "app/Messages.h"
#include "app/ui/KeyFilterEventFilter.h"
#include "db/Connection.h"

#include <QChart>
#include <QChartView>
#include <QDateTimeAxis>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

namespace opd::clinical {

namespace {

// Form name passed to runAction together with each handler's name.
const QString tabName = QStringLiteral("frmFinal");
const QString messageTitle = QStringLiteral("Message");

QLineEdit* vitalBox(QWidget* parent, const QString& name, int characters) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(characters);
    // The width fits the maximum length plus three more digit widths and 12 pixels; for 3
    // characters that is six widths of '0' plus 12.
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (characters + 3) + 12);
    // Digits, the point, the slash and Backspace; letters have no effect.
    app::KeyFilterEventFilter::install(
        box, [](char16_t key) { return app::AllowOnlyKeys(QStringLiteral("0123456789./"), key); });
    return box;
}

} // namespace

VitalSignsTab::VitalSignsTab(NursingServices services, QWidget* parent)
    : NursingTab(std::move(services), parent) {
    setObjectName(QStringLiteral("tabVitalSigns"));
    auto* layout = new QVBoxLayout(this);
    auto* entry = new QGroupBox(QStringLiteral("Vital Signs"), this);
    auto* grid = new QGridLayout(entry);
    txtBloodPressure_[0] = vitalBox(entry, QStringLiteral("txtBloodPressure_0"), 3);
    txtBloodPressure_[1] = vitalBox(entry, QStringLiteral("txtBloodPressure_1"), 3);
    slashMovesToDiastolic(txtBloodPressure_[0], txtBloodPressure_[1]);
    txtTemperature_ = vitalBox(entry, QStringLiteral("txtTemperature"), 5);
    txtPulserate_ = vitalBox(entry, QStringLiteral("txtPulserate"), 3);
    txtRespiratoryrate_ = vitalBox(entry, QStringLiteral("txtRespiratoryrate"), 3);
    // The buddy makes the label's & shortcut move focus to its box.
    const auto label = [entry](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, entry);
        l->setBuddy(buddy);
        return l;
    };
    // Puts either the single box or a prepared layout (the two pressure boxes) in a row with its
    // unit and a trailing stretch, so the boxes keep their narrow width.
    const auto withUnit = [entry](QWidget* box, QLayout* before, const QString& unit) {
        auto* row = new QHBoxLayout;
        if (before)
            row->addLayout(before);
        else
            row->addWidget(box);
        if (!unit.isEmpty())
            row->addWidget(new QLabel(unit, entry));
        row->addStretch(1);
        return row;
    };
    auto* pressure = new QHBoxLayout;
    pressure->addWidget(txtBloodPressure_[0]);
    pressure->addWidget(new QLabel(QStringLiteral("/"), entry));
    pressure->addWidget(txtBloodPressure_[1]);
    grid->addWidget(label(QStringLiteral("&Blood Pressure"), txtBloodPressure_[0]), 0, 0);
    grid->addLayout(withUnit(nullptr, pressure, QStringLiteral("mmHg")), 0, 1);
    grid->addWidget(label(QStringLiteral("&Temperature"), txtTemperature_), 1, 0);
    grid->addLayout(withUnit(txtTemperature_, nullptr, QStringLiteral("\u00B0C")), 1, 1);
    grid->addWidget(label(QStringLiteral("&Pulse Rate"), txtPulserate_), 2, 0);
    grid->addLayout(withUnit(txtPulserate_, nullptr, QStringLiteral("/ min.")), 2, 1);
    grid->addWidget(label(QStringLiteral("Respirator&y Rate"), txtRespiratoryrate_), 3, 0);
    grid->addLayout(withUnit(txtRespiratoryrate_, nullptr, QStringLiteral("/ min.")), 3, 1);
    grid->setColumnStretch(1, 1);

    auto* cmdSave = button(QStringLiteral("&Save"), QStringLiteral("cmdSaveVitalSign"));
    auto* cmdRefresh = button(QStringLiteral("&Refresh"), QStringLiteral("cmdVitalExit_1"));
    auto* cmdExit = button(QStringLiteral("E&xit"), QStringLiteral("cmdVitalExit_0"));
    auto* top = new QHBoxLayout;
    top->addWidget(entry, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdRefresh);
    buttons->addWidget(cmdExit);
    buttons->addStretch(1);
    top->addLayout(buttons);
    layout->addLayout(top);

    auto* previous = new QGroupBox(QStringLiteral("Previous Vital Signs"), this);
    auto* lower = new QHBoxLayout(previous);
    grid_ = new QTableWidget(0, 6, previous);
    grid_->setObjectName(QStringLiteral("mshflexProcessed_3"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Date / Time"), QStringLiteral("Blood Pressure"),
                                      QStringLiteral("Temperature"), QStringLiteral("Respiratory Rate"),
                                      QStringLiteral("Pulse Rate"), QStringLiteral("Encoder")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    lower->addWidget(grid_, 1);
    chartArea_ = new QStackedWidget(previous);
    chartArea_->setObjectName(QStringLiteral("stkVitalChart"));
    auto* noChart =
        new QLabel(QStringLiteral("The chart shows once the visit has two readings."), chartArea_);
    noChart->setAlignment(Qt::AlignCenter);
    noChart->setWordWrap(true);
    chartArea_->addWidget(noChart);
    chart_ = new QChartView(chartArea_);
    chart_->setObjectName(QStringLiteral("chartVitalSigns"));
    chart_->setRenderHint(QPainter::Antialiasing);
    chart_->setMinimumWidth(420);
    chartArea_->addWidget(chart_);
    lower->addWidget(chartArea_, 1);
    layout->addWidget(previous, 1);

    // Enter in any box runs that box's check. Focus moves on only when the value passes or is
    // confirmed; otherwise confirmed() or acceptBox has already placed focus.
    const VitalField fields[] = {VitalField::Systolic, VitalField::Diastolic, VitalField::Temperature,
                                 VitalField::PulseRate, VitalField::RespRate};
    for (VitalField field : fields)
        connect(boxOf(field), &QLineEdit::returnPressed, this, [this, field] {
            if (acceptBox(field))
                focusNextChild();
        });
    connect(cmdSave, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdRefresh, &QPushButton::clicked, this, [this] {
        app::runAction(services_.context.messages, tabName, QStringLiteral("cmdVitalExit_Click"),
                       [this] { Get_VitalSigns(); });
    });
    connect(cmdExit, &QPushButton::clicked, this, [this] { services_.exit(); });
}

QLineEdit* VitalSignsTab::boxOf(VitalField field) const {
    switch (field) {
    case VitalField::Diastolic:
        return txtBloodPressure_[1];
    case VitalField::Temperature:
        return txtTemperature_;
    case VitalField::PulseRate:
        return txtPulserate_;
    case VitalField::RespRate:
        return txtRespiratoryrate_;
    // Systolic lands here, as does any other field value.
    default:
        return txtBloodPressure_[0];
    }
}

// Any non-blank box counts as unsaved work; the table and chart hold stored data and never do.
QString VitalSignsTab::unsavedWork() const {
    for (VitalField field : {VitalField::Systolic, VitalField::Diastolic, VitalField::Temperature,
                             VitalField::PulseRate, VitalField::RespRate})
        if (!boxOf(field)->text().trimmed().isEmpty())
            return QStringLiteral("the vital signs being entered");
    return {};
}

void VitalSignsTab::load(bool stale) {
    // Only a stale tab is fetched again; otherwise boxes and table stay as they are.
    if (stale)
        app::runAction(services_.context.messages, tabName, QStringLiteral("Get_VitalSigns"),
                       [this] { Get_VitalSigns(); });
}

void VitalSignsTab::Get_VitalSigns() {
    for (VitalField field : {VitalField::Systolic, VitalField::Diastolic, VitalField::Temperature,
                             VitalField::PulseRate, VitalField::RespRate})
        boxOf(field)->clear();
    // A reload forgets every accepted warning, so the next entry is questioned afresh.
    confirmed_.clear();
    txtBloodPressure_[0]->setFocus();
    const QList<VitalReading> readings = VitalSigns(connection()).readingsInOrder(idNum());
    // The table and chart both use this order; the chart's one-day test compares the first and
    // last reading.
    grid_->setRowCount(static_cast<int>(readings.size()));
    for (int row = 0; row < readings.size(); ++row) {
        const VitalReading& r = readings[row];
        // Cells follow the header order, which puts respiratory rate before pulse rate, unlike the
        // entry boxes.
        const QString texts[] = {r.start.toString(QStringLiteral("MM/dd/yyyy hh:mm AP")),
                                 r.bp,
                                 r.temperature,
                                 r.respRate,
                                 r.pulseRate,
                                 r.encoder};
        for (int column = 0; column < 6; ++column)
            grid_->setItem(row, column, new QTableWidgetItem(texts[column]));
    }
    showChart(readings);
}

bool VitalSignsTab::confirmed(const VitalCheck& check, VitalField focus) {
    // The key pairs the field's enum value with its trimmed text, e.g. value 2 and text " 250"
    // give "2:250". An accepted warning on that exact value is skipped next time, but a changed
    // value asks again.
    const QString key =
        QStringLiteral("%1:%2").arg(int(check.field)).arg(boxOf(check.field)->text().trimmed());
    // Refuse always stops with a message and focus on the given box; Confirm asks unless already
    // accepted; any other kind passes.
    if (check.kind == VitalCheck::Kind::Refuse) {
        services_.context.messages.exclamation(check.message, messageTitle);
        boxOf(focus)->setFocus();
        return false;
    }
    if (check.kind == VitalCheck::Kind::Confirm && !confirmed_.contains(key)) {
        if (!services_.context.messages.confirm(check.message, messageTitle)) {
            boxOf(focus)->setFocus();
            boxOf(focus)->selectAll();
            return false;
        }
        confirmed_.insert(key);
    }
    return true;
}

bool VitalSignsTab::acceptBox(VitalField field) {
    const bool pressure = field == VitalField::Systolic || field == VitalField::Diastolic;
    const VitalCheck check = VitalSignRules::checkValue(field, boxOf(field)->text());
    // A pressure warning to confirm sends focus to the systolic box even from the diastolic box,
    // since both make one reading; a refusal keeps focus on the box checked.
    if (!confirmed(check, pressure && check.kind == VitalCheck::Kind::Confirm ? VitalField::Systolic : field))
        return false;
    if (field == VitalField::Diastolic) {
        const QString s = txtBloodPressure_[0]->text().trimmed(), d = txtBloodPressure_[1]->text().trimmed();
        // Diastolic above systolic is refused only when both boxes hold text, compared as
        // integers: 80 over 120 fails, 120 over 80 passes.
        if (!s.isEmpty() && !d.isEmpty() && s.toInt() < d.toInt()) {
            services_.context.messages.exclamation(VitalSignRules::invalidEntryText, messageTitle);
            txtBloodPressure_[0]->setFocus();
            return false;
        }
    }
    return true;
}

void VitalSignsTab::save() {
    app::runAction(services_.context.messages, tabName, QStringLiteral("cmdSaveVitalSign_Click"), [this] {
        // Blood pressure and temperature are the minimum; focus goes to the first empty one of the
        // two.
        if (txtBloodPressure_[0]->text().trimmed().isEmpty() || txtTemperature_->text().trimmed().isEmpty()) {
            services_.context.messages.exclamation(QStringLiteral("Can't Save Incomplete Vital Signs"),
                                                   messageTitle);
            (txtBloodPressure_[0]->text().trimmed().isEmpty() ? txtBloodPressure_[0] : txtTemperature_)
                ->setFocus();
            return;
        }
        // Both time fields of the entry take the server's clock, not the workstation's.
        const QDateTime now = connection().serverNow();
        const VitalEntry e{txtBloodPressure_[0]->text(),
                           txtBloodPressure_[1]->text(),
                           txtTemperature_->text(),
                           txtPulserate_->text(),
                           txtRespiratoryrate_->text(),
                           QString(),
                           now,
                           now};
        // The whole-entry checks run in order; the first refusal or declined confirmation ends the
        // save with nothing written.
        for (const VitalCheck& check :
             VitalSignRules::checkEntry(e, VitalSigns(connection()).admission(idNum()), false))
            if (!confirmed(check, check.field))
                return;
        VitalSigns(connection()).add(idNum(), e, employee(), std::nullopt);
        // Reloading after the add clears the boxes and accepted warnings and shows the new reading
        // in the table and chart.
        Get_VitalSigns();
    });
}

void VitalSignsTab::showChart(const QList<VitalReading>& readings) {
    // With fewer than two readings, page 0 (the note) is shown and any earlier chart stays behind
    // it unchanged.
    if (readings.size() < 2) {
        chartArea_->setCurrentIndex(0);
        return;
    }
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Vital signs of the visit"));
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto* time = new QDateTimeAxis;
    // When the first and last readings share a date, the labels show only hh:mm AP and the date
    // appears once as the axis title; across days each label carries month and day.
    const bool oneDay = readings.first().start.date() == readings.last().start.date();
    time->setFormat(oneDay ? QStringLiteral("hh:mm AP") : QStringLiteral("MM/dd hh:mm"));
    time->setTitleText(oneDay ? readings.first().start.toString(QStringLiteral("MM/dd/yyyy")) : QString());
    auto* rates = new QValueAxis;
    // Fixed ranges: 0 to 220 on the left for pressures and rates, 34 to 42 degrees on the right
    // for temperature; the axes are not rescaled to the data.
    rates->setRange(0, 220);
    rates->setTitleText(QStringLiteral("mmHg, / min."));
    auto* degrees = new QValueAxis;
    degrees->setRange(34, 42);
    degrees->setTitleText(QStringLiteral("\u00B0C"));
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(rates, Qt::AlignLeft);
    chart->addAxis(degrees, Qt::AlignRight);
    const auto series = [&](const QString& name, QValueAxis* axis, auto value) {
        auto* line = new QLineSeries;
        line->setName(name);
        line->setPointsVisible(true);
        for (const VitalReading& r : readings) {
            // Values that do not parse as numbers are left out of that series. A reading with a
            // blank pulse makes the pulse line join its neighbours directly instead of dropping to
            // zero.
            bool ok = false;
            const double v = value(r).toDouble(&ok);
            if (ok)
                line->append(double(r.start.toMSecsSinceEpoch()), v);
        }
        chart->addSeries(line);
        line->attachAxis(time);
        line->attachAxis(axis);
    };
    series(QStringLiteral("Systolic"), rates,
           [](const VitalReading& r) { return splitBloodPressure(r.bp).systolic; });
    // A reading with no diastolic part yields an empty string, which fails to parse and is
    // skipped.
    series(QStringLiteral("Diastolic"), rates,
           [](const VitalReading& r) { return splitBloodPressure(r.bp).diastolic.value_or(QString()); });
    series(QStringLiteral("Pulse"), rates, [](const VitalReading& r) { return r.pulseRate; });
    series(QStringLiteral("Respiration"), rates, [](const VitalReading& r) { return r.respRate; });
    series(QStringLiteral("Temperature"), degrees, [](const VitalReading& r) { return r.temperature; });
    // The new chart is set before the old one is deleted, so the view never holds a deleted chart.
    QChart* old = chart_->chart();
    chart_->setChart(chart);
    delete old;
    chartArea_->setCurrentIndex(1);
}

} // namespace opd::clinical
