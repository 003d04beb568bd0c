#pragma once

#include <QDialog>
#include <QTimer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace opd::db {
class Connection;
}

namespace opd::app {

class Messages;

// "Search Department": the user picks a revenue (department) code by typing the first letters of its
// name or code. Valid tells whether one was picked; ResultCode holds the last code picked in this
// program run, so a caller must honour Valid and write nothing after a cancel.
class frmSearch : public QDialog {
    Q_OBJECT
  public:
    frmSearch(db::Connection& connection, Messages& messages, QWidget* parent = nullptr);

    QString SearchCaption;
    QString Criteria;
    QString Query; // kept for callers that set it; the listing does not use it
    bool Valid = false;
    QString ResultCode;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void list(const QString& text);
    void rowChanged();
    void select();
    void cancel();

    db::Connection& connection_;
    Messages& messages_;
    QLineEdit* txtSearchStr_;
    QTableWidget* grdDispWindow_;
    QPushButton* cmdSelect_;
    QCheckBox* chkAutoSearch_;
    QLabel* picture_;
    QTimer blink_;
    bool blinkOn_ = false;
    bool typed_ = false;   // a key other than Down or Enter was pressed in the box
    bool copying_ = false; // the grid is writing the box: no new listing
};

} // namespace opd::app
