/*
 * A nursing tab listing a patient's confinements beside their personal facts and showing the
 * chosen stay's clinical summary. load() refills the list and the labels only when told the data
 * is stale, and selects the current visit's row. view() renders the summary through the report
 * session into the embedded page view and keeps that report alive in summary_; print() passes the
 * same template and values to the window's report callback instead. Database and report work runs
 * inside runAction, which reports failures under the tab's name.
 */
#include "NursingTabs.h"

#include "app/ActionGuard.h"
#include "app/AppContext.h"
#include "app/Messages.h"
#include "db/Connection.h"
#include "reports/ReportSession.h"
#include "reports/ui/PageView.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace opd::clinical {

namespace {

const QString tabName = QStringLiteral("frmFinal");
const QString dateTimeFormat = QStringLiteral("MM/dd/yyyy hh:mm AP");
// The personal facts beside the list, and the names of their labels.
const char* const captions[8] = {"ADDRESS :",      "BIRTH PLACE :", "NATIONALITY :", "RELIGION :",
                                 "CIVIL STATUS :", "SPOUSE :",      "FATHER :",      "MOTHER :"};
// Parallel to captions; used only to name the value labels lblClinHEad_N.
const int labelIndexes[8] = {9, 12, 13, 14, 15, 16, 17, 18};

} // namespace

ClinicalSummaryTab::ClinicalSummaryTab(NursingServices services, QWidget* parent)
    : NursingTab(std::move(services), parent) {
    setObjectName(QStringLiteral("tabClinicalSummary"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    // Four columns, matching the four texts load() writes per stay.
    mshflexClin_ = new QTableWidget(0, 4, this);
    mshflexClin_->setObjectName(QStringLiteral("mshflexClin"));
    mshflexClin_->setHorizontalHeaderLabels(
        {QStringLiteral("Admision No."), QStringLiteral("Admision Date/Time"),
         QStringLiteral("Discharged Date/Time"), QStringLiteral("Room No.")});
    mshflexClin_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mshflexClin_->setSelectionBehavior(QAbstractItemView::SelectRows);
    mshflexClin_->setSelectionMode(QAbstractItemView::SingleSelection);
    mshflexClin_->verticalHeader()->hide();
    mshflexClin_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    mshflexClin_->horizontalHeader()->setStretchLastSection(true);
    top->addWidget(mshflexClin_, 3);
    auto* info = new QGroupBox(QStringLiteral("Personal Information"), this);
    auto* grid = new QGridLayout(info);
    // Row i has the caption in column 0 and its value label in column 1; personal_ follows the
    // order of the values load() sets.
    for (int i = 0; i < 8; ++i) {
        personal_[i] = new QLabel(info);
        personal_[i]->setObjectName(QStringLiteral("lblClinHEad_%1").arg(labelIndexes[i]));
        personal_[i]->setWordWrap(true);
        grid->addWidget(new QLabel(QLatin1String(captions[i]), info), i, 0, Qt::AlignTop | Qt::AlignRight);
        grid->addWidget(personal_[i], i, 1);
    }
    grid->setColumnStretch(1, 1);
    top->addWidget(info, 2);
    layout->addLayout(top, 1);

    rtbClinical_ = new reports::PageView(this);
    rtbClinical_->setObjectName(QStringLiteral("rtbClinical"));
    layout->addWidget(rtbClinical_, 2);

    cmdView_ = button(QStringLiteral("&View"), QStringLiteral("cmdClinical_0"));
    cmdPrint_ = button(QStringLiteral("&Print..."), QStringLiteral("cmdClinical_2"));
    auto* cmdExit = button(QStringLiteral("E&xit"), QStringLiteral("cmdClinical_1"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdView_);
    buttons->addWidget(cmdPrint_);
    buttons->addStretch(1);
    buttons->addWidget(cmdExit);
    layout->addLayout(buttons);
    connect(cmdView_, &QPushButton::clicked, this, [this] { view(); });
    // A double-clicked row is current by then, so it views the same stay the button would.
    connect(mshflexClin_, &QTableWidget::cellDoubleClicked, this, [this] { view(); });
    connect(cmdPrint_, &QPushButton::clicked, this, [this] { print(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { services_.exit(); });
}

void ClinicalSummaryTab::load(bool stale) {
    // When not stale the list, labels and any shown summary are kept as they are.
    if (!stale)
        return;
    app::runAction(services_.context.messages, tabName, QStringLiteral("LoadConfinements"), [this] {
        // The page view lets go of the old pages before summary_ releases the report that owns
        // them.
        rtbClinical_->setDocument(nullptr);
        summary_.reset();
        ClinicalSummary summary(connection());
        stays_ = summary.confinements(hospNum());
        mshflexClin_->setRowCount(static_cast<int>(stays_.size()));
        int current = 0;
        for (int row = 0; row < stays_.size(); ++row) {
            const Confinement& c = stays_[row];
            const QString texts[] = {
                c.number, c.admitted.toString(dateTimeFormat),
                c.discharged.isValid() ? c.discharged.toString(dateTimeFormat) : QString(), c.room};
            for (int column = 0; column < 4; ++column)
                mshflexClin_->setItem(row, column, new QTableWidgetItem(texts[column]));
            // The row whose number equals the window's visit becomes current; with no match the
            // first row does.
            if (c.number == idNum())
                current = row;
        }
        const bool any = !stays_.isEmpty();
        // With no stays the list and both buttons are disabled and say why in their tooltips.
        for (QWidget* w : {static_cast<QWidget*>(mshflexClin_), static_cast<QWidget*>(cmdView_),
                           static_cast<QWidget*>(cmdPrint_)}) {
            w->setEnabled(any);
            w->setToolTip(any ? QString() : QStringLiteral("The patient has no stay to summarise."));
        }
        if (any)
            mshflexClin_->setCurrentCell(current, 0);
        // Personal facts are filled even when the patient has no stay.
        const PersonalInfo p = summary.personalInfo(hospNum());
        const QString values[8] = {p.address,     p.birthPlace, p.nationality, p.religion,
                                   p.civilStatus, p.spouse,     p.father,      p.mother};
        for (int i = 0; i < 8; ++i)
            personal_[i]->setText(values[i]);
    });
}

// The summary is the printed document itself, made by the report engine from its one template.
void ClinicalSummaryTab::view() {
    const int row = mshflexClin_->currentRow();
    // Also covers no selection, where currentRow() is -1.
    if (row < 0 || row >= stays_.size())
        return;
    app::runAction(services_.context.messages, tabName, QStringLiteral("cmdClinical_Click"), [this, row] {
        auto& session = reports::ReportSession::of(services_.context);
        session.PrepareReport(session.templatePath(ClinicalSummary::templateName), values(stays_[row]));
        // The report is taken from the session before it is released; the page view points at its
        // pages, so summary_ must hold it while they are shown.
        std::shared_ptr<reports::Report> report = session.CurrentReport();
        session.ReleaseReport();
        rtbClinical_->setDocument(&report->pages());
        summary_ = std::move(report);
    });
}

// Stay number, hospital number, hospital name and address, in the template's field order; view()
// and print() both use it.
QVariantList ClinicalSummaryTab::values(const Confinement& stay) const {
    return {stay.number, hospNum(), services_.context.globals.HospitalName,
            services_.context.globals.HospitalAddress};
}

void ClinicalSummaryTab::print() {
    const int row = mshflexClin_->currentRow();
    // Printing does nothing when the window gave no report callback.
    if (row < 0 || row >= stays_.size() || !services_.report)
        return;
    services_.report({ClinicalSummary::templateName, values(stays_[row]), QStringLiteral("Clinical Summary"),
                      false});
}

} // namespace opd::clinical
