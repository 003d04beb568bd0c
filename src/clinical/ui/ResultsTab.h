#pragma once

#include "clinical/ResultViews.h"

#include <QWidget>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace opd::clinical {

// One department's tab of "&View  Results": the visit's results of the department, the details of the
// current result and the tab's buttons, laid out from the department's description. The laboratory
// tab also has the tabular view and the buttons that open the result viewer.
class ResultsTab : public QWidget {
    Q_OBJECT
  public:
    explicit ResultsTab(const ResultDescription& description, QWidget* parent = nullptr);

    const ResultDescription& description() const { return description_; }
    // The heart station shows its doctors' names, found by their codes.
    void setDoctorNames(std::function<QString(const QString&)> names) { doctorNames_ = std::move(names); }

    // Lists the rows (cells in the order of the headings), clears the details; says so when empty.
    void showRows(const ResultRows& rows);
    QStringList row(int index) const;
    QStringList currentRow() const;
    int rowCount() const;

    // Laboratory: the grid the tabular view fills, and the check once it is filled.
    QTableWidget* tabularGrid() const { return tabular_; }
    void tabularLoaded();
    QString labReference() const { return labReference_; }

  Q_SIGNALS:
    void refreshRequested();
    void exitRequested();
    void printRequested(const QStringList& row);
    // 0: the current request's results, printed; 1: the results of the charge slip.
    void labViewRequested(int index, const QString& reference, const QString& requestNum);
    void graphRequested(const QString& labExamId);

  private:
    QWidget* createDetails();
    QWidget* createLabButtons();
    QPushButton* button(int index, const QString& caption);
    void showDetails(int row);
    void clearDetails();
    void toggleTabular();
    void tabularClicked(int row);

    ResultDescription description_;
    std::function<QString(const QString&)> doctorNames_;
    QTableWidget* grid_ = nullptr;
    QLabel* none_ = nullptr;
    QList<QLabel*> info_;
    QList<QPlainTextEdit*> texts_;
    QPushButton* print_ = nullptr;
    QTableWidget* tabular_ = nullptr;
    QPushButton* labView_[2] = {};
    QPushButton* cmdTabular_ = nullptr;
    QString labReference_;
};

} // namespace opd::clinical
