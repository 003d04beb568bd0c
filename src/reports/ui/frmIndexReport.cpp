/*
 * Builds one dialog for the physician, service and disease index reports, with its object names,
 * labels and catalogue type picked by kind. The typed code goes through an IndexChoice, which asks
 * the injected Lookup function to resolve it. Enter, Tab and the search button all route to
 * validateCode, which copies the choice's box text and description back into the widgets and
 * enables OK only while the choice is valid. OK checks the period against the server date, finds
 * the catalogue entry for the kind and hands code, description and dates to runReport.
 */
#include "frmIndexReport.h"

#include "ReportDialogRun.h"
#include "app/AppContext.h"
#include "app/KeyFilters.h"
#include "app/Messages.h"
#include "app/ServerClock.h"
#include "app/ui/KeyFilterEventFilter.h"
#include "components/codesearch/clsCodeSearch.h"
#include "components/icd/ICDCodeSearch.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "reports/ReportDates.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace opd::reports {

namespace {

// Object names and captions for one kind: form and caption name the dialog, code and description
// name the two line edits, and the two labels sit beside them.
struct Names {
    const char* form;
    const char* caption;
    const char* code;
    const char* codeLabel;
    const char* description;
    const char* descriptionLabel;
};

// Disease breaks out of the switch to the shared return, so Disease and any value outside the two
// other cases get the disease names.
Names namesOf(IndexKind kind) {
    switch (kind) {
    case IndexKind::Physician:
        return {"frmPhysicianIndex", "Physician Index", "txtDrCode",
                "Doctor's Code",     "txtDrName",       "Doctor's Name"};
    case IndexKind::Service:
        return {"frmServiceIndex", "Service Index",         "txtServiceCode",
                "Service Code",    "txtServiceDescription", "Description"};
    case IndexKind::Disease:
        break;
    }
    return {"frmDiseaseIndex", "Disease Index",     "txtIcdCode",
            "ICD-10 Code",     "txtIcdDescription", "Description"};
}

// The report type used as the catalogue key in cmdOK_Click; it falls through to "Disease" the same
// way namesOf does.
QString typeOf(IndexKind kind) {
    switch (kind) {
    case IndexKind::Physician:
        return QStringLiteral("Physician");
    case IndexKind::Service:
        return QStringLiteral("Service");
    case IndexKind::Disease:
        break;
    }
    return QStringLiteral("Disease");
}

} // namespace

frmIndexReport::frmIndexReport(IndexKind kind, app::AppContext& context, ReportSession& session,
                               IndexChoice::Lookup lookup, QWidget* parent)
    : QDialog(parent), kind_(kind), context_(context), launcher_(session, context), choice_(kind),
      lookup_(std::move(lookup)) {
    const Names names = namesOf(kind);
    setObjectName(QLatin1String(names.form));
    setWindowTitle(QLatin1String(names.caption));
    // The server date is refreshed first, so today, the date limits and the later period check in
    // cmdOK_Click all use the server clock rather than the local one.
    app::RefreshServerDate(context.connection(), context.globals);
    const QDate today = context.globals.ServerDate.date();

    txtCode_ = new QLineEdit(this);
    txtCode_->setObjectName(QLatin1String(names.code));
    txtCode_->setMaxLength(10);
    // Typed letters are forced to upper case, and the dialog's own eventFilter also watches the
    // box so Enter and Tab validate instead of their usual action.
    app::KeyFilterEventFilter::install(txtCode_, &app::AllUppers);
    txtCode_->installEventFilter(this);
    txtDescription_ = new QLineEdit(this);
    txtDescription_->setObjectName(QLatin1String(names.description));
    txtDescription_->setReadOnly(true);
    txtDescription_->setFocusPolicy(Qt::NoFocus);
    txtDescription_->setMinimumWidth(320);
    cmdSearch_ = new QPushButton(QStringLiteral("..."), this);
    cmdSearch_->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch_->setToolTip(QStringLiteral("Choose from the list"));
    cmdSearch_->setFixedWidth(32);
    connect(cmdSearch_, &QPushButton::clicked, this, &frmIndexReport::cmdSearch_Click);
    // textEdited fires only on user typing, not on the setText calls in validateCode, so restoring
    // the box text there does not reset the choice it came from.
    connect(txtCode_, &QLineEdit::textEdited, this, [this](const QString& text) {
        choice_.edited(text);
        txtDescription_->setText(choice_.description());
        cmdOK_->setEnabled(choice_.valid());
    });

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QLatin1String(names.codeLabel), this), 0, 0);
    grid->addWidget(txtCode_, 0, 1);
    grid->addWidget(cmdSearch_, 0, 2);
    grid->addWidget(new QLabel(QLatin1String(names.descriptionLabel), this), 1, 0);
    grid->addWidget(txtDescription_, 1, 1, 1, 2);
    auto* period = new QHBoxLayout;
    // Both date boxes start on the server's today, may not go past it, and are watched by
    // eventFilter for Enter and for focus on the end date.
    for (int i = 0; i < 2; ++i) {
        dtpPeriod_[i] = reportDateEdit(this, i == 0 ? "dtpPeriod_0" : "dtpPeriod_1");
        dtpPeriod_[i]->setDate(today);
        dtpPeriod_[i]->setMaximumDate(today);
        dtpPeriod_[i]->installEventFilter(this);
        period->addWidget(dtpPeriod_[i]);
        if (i == 0)
            period->addWidget(new QLabel(QStringLiteral("to"), this));
    }
    period->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("Report Period"), this), 2, 0);
    grid->addLayout(period, 2, 1, 1, 2);

    QHBoxLayout* buttons = okCancelButtons(*this, [this] { cmdOK_Click(); });
    // The OK button is fetched by its object name from the row okCancelButtons builds, so the
    // validation code can enable it.
    cmdOK_ = findChild<QPushButton*>(QStringLiteral("cmdOK"));
    // OK starts disabled and is never the default button, so Enter in any box reaches eventFilter
    // and moves on instead of running the report.
    cmdOK_->setEnabled(false);
    cmdOK_->setDefault(false);
    cmdOK_->setAutoDefault(false);
    if (auto* cancel = findChild<QPushButton*>(QStringLiteral("cmdCancel")))
        cancel->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

// Each returned lookup fetches its search module from the context on every call, so a module that
// is missing throws DbError at validation time and not here.
IndexChoice::Lookup frmIndexReport::standardLookup(IndexKind kind, app::AppContext& context) {
    if (kind == IndexKind::Disease)
        // The ICD-10 code search validates the typed code with or without its dot (a category or a
        // text opens its pick list on it); "..." opens the list on everything. The box shows the code
        // as people read it ("J18.9"); the index compares codes without their dots.
        return [&context](const QString& typed, bool searchRequested) -> std::optional<IndexPick> {
            // An explicit search passes an empty code, so the ICD-10 pick list opens on every code
            // instead of on the typed text.
            auto* search = qobject_cast<components::ICDCodeSearch*>(context.module(QStringLiteral("ICD10")));
            if (!search)
                throw db::DbError(
                    QStringLiteral("The ICD-10 code search is not available; restart the program."));
            if (!search->ValidateICDCode(searchRequested ? QString() : typed))
                return std::nullopt;
            const QString code = search->clsICD.DottedCode();
            return IndexPick{code, code + QLatin1Char('-') + search->clsICD.Description.trimmed()};
        };
    // The searchRequested flag is ignored here: the typed text always goes to SearchListing, with
    // mode 1 for doctors and 9 for services.
    return [kind, &context](const QString& typed, bool) -> std::optional<IndexPick> {
        auto* search = qobject_cast<components::clsCodeSearch*>(context.module(QStringLiteral("CodeSearch")));
        if (!search)
            throw db::DbError(
                QStringLiteral("The code search module is not available; restart the program."));
        // SearchMode is set before every listing, since the module is shared through the context.
        search->SearchMode = true;
        const bool doctor = kind == IndexKind::Physician;
        if (!search->SearchListing(typed, doctor ? 1 : 9))
            return std::nullopt;
        const components::CodeRecord& r = doctor ? search->DoctorRecord() : search->ServiceRecord();
        const QString code = r.ResultCode.trimmed();
        if (doctor)
            return IndexPick{code, r.text(QStringLiteral("LastName")).trimmed() + QStringLiteral(", ") +
                                       r.text(QStringLiteral("FirstName")).trimmed()};
        return IndexPick{code, code + QLatin1Char('-') + r.text(QStringLiteral("Service")).trimmed()};
    };
}

// The flag set here is consumed by the one validateCode call that follows and cleared inside it.
void frmIndexReport::cmdSearch_Click() {
    searchRequested_ = true;
    txtCode_->setFocus();
    validateCode();
}

// Guarded against re-entry: moving focus or showing a message inside the call can deliver key or
// focus events that would call it again.
void frmIndexReport::validateCode() {
    if (validating_)
        return;
    validating_ = true;
    bool moveOn = false;
    try {
        moveOn = choice_.leave(txtCode_->text(), searchRequested_, lookup_);
    } catch (const db::DbError& e) {
        choice_.edited(QString());
        context_.messages.plain(e.message());
    }
    searchRequested_ = false;
    txtCode_->setText(choice_.boxText());
    txtDescription_->setText(choice_.description());
    cmdOK_->setEnabled(choice_.valid());
    // Focus goes to the start date only when the choice accepted the code; otherwise it stays in
    // the code box for another try.
    if (moveOn)
        dtpPeriod_[0]->setFocus();
    else
        txtCode_->setFocus();
    validating_ = false;
}

// Enter in the code box validates, and Enter in a date box moves to the next control; both are
// consumed so the dialog never sees them. Tab in the code box also validates, and focus moves only
// if the code was accepted.
bool frmIndexReport::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == txtCode_)
                validateCode();
            else
                focusNextChild();
            return true;
        }
        if (key == Qt::Key_Tab && watched == txtCode_) {
            validateCode();
            return true;
        }
    }
    // Entering the end date raises its minimum to the start date, so an end box showing an earlier
    // day is pulled up to the start date.
    if (event->type() == QEvent::FocusIn && watched == dtpPeriod_[1])
        dtpPeriod_[1]->setMinimumDate(dtpPeriod_[0]->date());
    return QDialog::eventFilter(watched, event);
}

// OK is re-checked against the choice, because it can be reached while the button is disabled. The
// period is checked before the catalogue lookup, and a kind with no catalogue entry returns
// without a message.
void frmIndexReport::cmdOK_Click() {
    if (!choice_.valid())
        return;
    ReportInputs inputs;
    inputs.start = dtpPeriod_[0]->date();
    inputs.end = dtpPeriod_[1]->date();
    if (!ReportDates::isValidPeriod(inputs.start, inputs.end, context_.globals.ServerDate.date())) {
        context_.messages.plain(QStringLiteral("Invalid Report Period..."));
        return;
    }
    const CatalogueEntry* entry = ReportCatalogue::find(ReportDialog::Index, typeOf(kind_));
    if (!entry)
        return;
    inputs.code = choice_.code();
    inputs.description = choice_.description();
    runReport(*this, launcher_, *entry, inputs,
              [this](const QString& description) { context_.messages.plain(description); });
}

} // namespace opd::reports
