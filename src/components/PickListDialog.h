#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace opd::app {
class Messages;
}

namespace opd::components {

// A column of a pick list.
struct PickListColumn {
    QString heading;
    int characters;      // room for this many capitals or digits; the widest text column stretches
    bool amount = false; // right-aligned
};

// A pick list over one list of rows: a box whose text narrows the rows to those whose names begin with
// it, and the rows, a page at a time. Typing narrows, Down goes into the list (Down on its last row
// brings the next page), Enter picks the current row (in the box: the first one), Escape cancels. The
// rows come from rowsFor(); a subclass keeps what it needs to hand back the row picked.
class PickListDialog : public QDialog {
    Q_OBJECT
  public:
    // Rows asked for at a time.
    static constexpr int pageSize = 100;

    // The row picked (as rowsFor numbered it), -1 when the user cancelled.
    int pickedRow() const { return picked_; }

  protected:
    PickListDialog(const QString& caption, const QList<PickListColumn>& columns, app::Messages& messages,
                   QWidget* parent);

    // The first `limit` rows whose names begin with text, each as the texts of its columns. Called again
    // with a larger limit for the next page: the rows before must come back the same.
    virtual QList<QStringList> rowsFor(const QString& text, int limit) = 0;

    // What the box is labelled and what the list says when nothing matches (%1: the text); by default
    // "&Name begins with:" and "Nothing begins with "%1".".
    void setPrompt(const QString& label, const QString& nothingFound);

    // Lists the rows for the text and shows it in the box; called by the subclass once it is made.
    void start(const QString& text);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void list(const QString& text);
    void more();
    void fill(const QList<QStringList>& rows, int from);
    void pick();

    app::Messages& messages_;
    QList<PickListColumn> columns_;
    QString text_;
    bool complete_ = false; // every row of the text is shown
    int picked_ = -1;
    QLineEdit* txtSearch_;
    QTableWidget* grdList_;
    QPushButton* cmdSelect_;
    QLabel* lblCount_;
    QLabel* lblSearch_;
    QString nothingFound_ = QStringLiteral("Nothing begins with \"%1\".");
};

} // namespace opd::components
