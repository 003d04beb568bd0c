/*
 * Gives the nursing tabs their shared behaviour and installs them in the window. setVisit() stores
 * the trimmed visit keys and marks the tab stale, and showEvent() calls the subclass's load() with
 * that flag once there is a visit and a connection, so each tab fetches its data only when it is
 * shown. addNursingTabs() creates the four pages and links each to the window's visitLoaded
 * signal.
 */
#include "NursingTabs.h"

#include "app/AppContext.h"
#include "db/DbError.h"
#include "frmFinal.h"

#include <QPushButton>
#include <QTabWidget>

namespace opd::clinical {

NursingTab::NursingTab(NursingServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {}

void NursingTab::setVisit(const QString& idNum, const QString& hospNum) {
    // The same visit read again (F5) keeps what the nurse is typing.
    if (idNum.trimmed() == idNum_ && hospNum.trimmed() == hospNum_)
        return;
    // Stored trimmed, so the comparison above matches on the next call even when the caller pads
    // the keys.
    idNum_ = idNum.trimmed();
    hospNum_ = hospNum.trimmed();
    stale_ = true;
    // A tab that is already visible gets no new show event, so showEvent() is called directly; the
    // null event skips QWidget's own handler.
    if (isVisible())
        showEvent(nullptr);
}

void NursingTab::showEvent(QShowEvent* event) {
    if (event)
        QWidget::showEvent(event);
    // With no visit or no connection nothing loads and stale_ is kept, so the load happens on a
    // later showing.
    if (idNum_.isEmpty() || !services_.context.connection())
        return;
    const bool stale = stale_;
    // Cleared before load(), so only the first load after a new visit gets true, even if that load
    // fails.
    stale_ = false;
    load(stale);
}

db::Connection& NursingTab::connection() {
    db::Connection* c = services_.context.connection();
    // Throws instead of returning null, so callers report it through their own error handling.
    if (!c)
        throw db::DbError(QStringLiteral("There is no database connection; log in again."));
    return *c;
}

QString NursingTab::employee() const {
    // The logged-in user's code is preferred; the globals' code is used when there is no current
    // user.
    return services_.context.currentUser ? services_.context.currentUser->EmployeeCode
                                         : services_.context.globals.EmployeeCode;
}

QPushButton* NursingTab::button(const QString& text, const QString& name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    // With auto-default off, Enter in a text box on the tab does not press this button.
    b->setAutoDefault(false);
    return b;
}

void addNursingTabs(frmFinal& window, QTabWidget& tabs, const NursingServices& services) {
    // pages and captions pair up by index, and the loop below covers all four of each.
    NursingTab* pages[] = {new VitalSignsTab(services, &tabs), new NursesNotesTab(services, &tabs),
                           new PatientProfileTab(services, &tabs), new ClinicalSummaryTab(services, &tabs)};
    const QString captions[] = {QStringLiteral("Vita&L Signs"), QStringLiteral("&Nurses Notes"),
                                QStringLiteral(" Patient Pro&File"), QStringLiteral("&Clinical Summary")};
    for (int i = 0; i < 4; ++i) {
        tabs.addTab(pages[i], captions[i]);
        QObject::connect(
            &window, &frmFinal::visitLoaded, pages[i],
            [page = pages[i]](const OrderVisit& visit) { page->setVisit(visit.idNum, visit.hospNum); });
    }
    // The cast holds because pages[2] was created as a PatientProfileTab.
    auto* profile = static_cast<PatientProfileTab*>(pages[2]);
    // Connected after the loop's connections to the same signal, so this runs after the profile's
    // setVisit(); it reads the header values from window.visit() rather than the signal's
    // argument.
    QObject::connect(&window, &frmFinal::visitLoaded, profile, [&window, profile] {
        profile->showAdmission(window.visit().chiefComplaint, window.visit().mannerOfAdmission);
    });
}

} // namespace opd::clinical
