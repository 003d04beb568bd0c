#pragma once

#include "clinical/ClinicalVisit.h"
#include "clinical/ResultViews.h"

#include <QTabWidget>
#include <functional>

namespace opd::app {
struct AppContext;
}

namespace opd::clinical {

class ResultsTab;

// "&View  Results": a tab per department that returns results. Each tab lists the visit's results the
// first time it is shown after the visit was given, and again on "Refresh"; the laboratory tab opens
// the result viewer and the tabular view; X-ray, ultrasound, CT and echocardiography results print.
class ResultsPanel : public QTabWidget {
    Q_OBJECT
  public:
    using Reporter = std::function<void(const ReportRequest&)>;

    explicit ResultsPanel(app::AppContext& context, QWidget* parent = nullptr);

    void setReporter(Reporter reporter) { reporter_ = std::move(reporter); }
    // The visit whose results are shown; every tab lists again when next shown.
    void setVisit(const ClinicalVisit& visit);
    ResultsTab* tab(ResultDepartment department) const { return tabs_[int(department)]; }
    // Lists the department's results now.
    void load(ResultDepartment department);

  Q_SIGNALS:
    void exitRequested();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void loadCurrent();
    void print(ResultDepartment department, const QStringList& row);
    void viewLab(int index, const QString& reference, const QString& requestNum);
    void graph(const QString& labExamId);
    bool run(const QString& procedure, const std::function<void()>& action);

    app::AppContext& context_;
    Reporter reporter_;
    ClinicalVisit visit_;
    QList<ResultsTab*> tabs_;
    QList<bool> loaded_;
};

} // namespace opd::clinical
