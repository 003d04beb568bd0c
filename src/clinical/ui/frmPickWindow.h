#pragma once

#include "clinical/ExamPicking.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace opd::clinical {

// A department's examination check list (physical therapy, CT scan, pulmonary, nuclear medicine, heart
// station, audiometry, women's centre, eye care), or the other-department window of a department's
// services. A tick orders the examination on the nurse's orders (ExamPicking), an un-tick takes it off
// again; the ticks always show what is ordered from the list. Space or a click ticks, "&Exit" (or
// Escape) closes; an examination window then un-ticks the other-departments item that opened it.
class frmPickWindow : public QDialog {
    Q_OBJECT
  public:
    // The examination window of a department, opened by the other-departments item `openedBy`.
    frmPickWindow(db::Connection& connection, const app::SiteSettings& settings, app::Messages& messages,
                  OrderDesk& desk, const PickWindowKind& kind, const QString& openedBy,
                  QWidget* parent = nullptr);
    // The services of another department `dept`, under the caption `caption`.
    frmPickWindow(db::Connection& connection, const app::SiteSettings& settings, app::Messages& messages,
                  OrderDesk& desk, const QString& dept, const QString& caption, QWidget* parent = nullptr);

    QListWidget* list() const { return list_; }
    void reject() override; // Escape and the close box: as "&Exit"

  private:
    void build(const QString& listName, const QString& deptBoxName, const QString& deptBoxText);
    void fill(const QStringList& texts);
    void toggle(QListWidgetItem* item);
    void cmdExit_Click();
    bool eventFilter(QObject* watched, QEvent* event) override;

    app::Messages& messages_;
    OrderDesk& desk_;
    ExamPicking picking_;
    std::optional<PickWindowKind> kind_; // an examination window; none: the other-department window
    QString otherDept_;
    QList<OtherDeptItem> others_;
    QListWidget* list_ = nullptr;
    QLineEdit* deptBox_ = nullptr;
    QPushButton* cmdExit_ = nullptr;
};

} // namespace opd::clinical
