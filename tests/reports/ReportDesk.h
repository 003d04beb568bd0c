// A report desk for tests that open report dialogs: a fresh database with the report fixture's hospital,
// the fixture's employee logged in, the shipped templates and a viewer that records what it is asked
// to show. A test class takes it as a second base, opens it in init() and closes it in cleanup().
#pragma once

#include "FakeCurrentUser.h"
#include "ReportFixture.h"
#include "ScriptedMessages.h"
#include "TestDatabase.h"
#include "app/AppContext.h"
#include "app/SettingsStore.h"
#include "reports/ReportSession.h"

#include <QCoreApplication>
#include <QDateTime>
#include <memory>

namespace opd::test {

class ReportDesk {
  protected:
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<ReportFixture> hospital;
    ScriptedMessages messages;
    app::MemorySettingsStore store;
    std::unique_ptr<app::AppContext> context;
    QList<reports::ViewerRequest> shown;

    reports::ReportSession& session() { return reports::ReportSession::of(*context); }

    void openDesk() {
        db = std::make_unique<TestDatabase>();
        hospital = std::make_unique<ReportFixture>(db->connection());
        messages = ScriptedMessages();
        shown.clear();
        context = std::make_unique<app::AppContext>(messages, store);
        auto user = std::make_unique<FakeCurrentUser>(db->url(), ReportFixture::employee);
        user->showmain();
        context->currentUser = std::move(user);
        context->globals.HospitalName = ReportFixture::hospitalName;
        context->globals.HospitalAddress = ReportFixture::hospitalAddress;
        context->globals.ServerDate = QDateTime::currentDateTime();
        session().setReportsFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/Reports"));
        session().setViewer([this](const reports::ViewerRequest& r) { shown << r; });
    }
    void closeDesk() {
        context.reset();
        hospital.reset();
        db.reset();
    }
};

} // namespace opd::test
