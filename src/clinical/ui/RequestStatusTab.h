#pragma once

#include "clinical/RequestLog.h"

#include <QLabel>
#include <QWidget>
#include <array>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace opd::clinical {

// A ward report's caption on the request-status tab: pointed at (or focused) it is lit, clicked or
// Enter/Space runs the report.
class ReportLink : public QLabel {
    Q_OBJECT
  public:
    ReportLink(const QString& caption, QWidget* parent);
    void setLit(bool lit);

  Q_SIGNALS:
    void pointed();
    void activated();

  protected:
    void enterEvent(QEnterEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// "Request Status": the visit's processed, pending and resulted requests, the ward reports, and
// "Refresh" and "&Exit". A double-click (or Enter) on a pending request asks to cancel it.
class RequestStatusTab : public QWidget {
    Q_OBJECT
  public:
    enum Grid { Processed = 0, Pending = 1, WithResults = 2 };
    static constexpr int columnCount = 13;

    explicit RequestStatusTab(QWidget* parent = nullptr);

    // Refills the three lists from the log book (pending first, as the nurse looks there first).
    // Database failures throw; the lists then keep what they had.
    void load(RequestLog& log, const QString& idNum);
    QTableWidget* grid(int index) const { return grids_[size_t(index)]; }

  Q_SIGNALS:
    void cancelRequested(qint64 key);
    void reportRequested(int report);
    void refreshRequested();
    void exitRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void reset(QTableWidget* grid);
    void fill(QTableWidget* grid, const QList<RequestRow>& rows);
    void empty(QTableWidget* grid);
    void cancelAt(int row);
    void light(int report);

    std::array<QTableWidget*, 3> grids_{};
    std::array<ReportLink*, 7> lblReports_{};
    QFrame* pctMeter_ = nullptr;
    QProgressBar* ProgressBarMeter_ = nullptr;
    QLabel* lblMeter_ = nullptr;
    QPushButton* cmdView_[2] = {};
};

} // namespace opd::clinical
