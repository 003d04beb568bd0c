#pragma once

#include <QTableWidget>

namespace opd::admin {

// A list of items, each with a tick in its first column: a click on the tick column or Space on a
// row flips it. Columns: the tick, the code, the description.
class CheckListGrid : public QTableWidget {
    Q_OBJECT
  public:
    struct Row {
        QString code;
        QString description;
        bool checked = false;
    };
    enum Column { colCheck, colCode, colDescription };

    CheckListGrid(const QString& name, const QStringList& headings, QWidget* parent = nullptr);

    void setRows(const QList<Row>& rows);
    QList<Row> rows() const;
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    // Flips a row as the user's click does.
    void toggle(int row);

  Q_SIGNALS:
    void rowToggled(int row);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace opd::admin
