#pragma once

#include "components/PickListDialog.h"
#include "db/ResultSet.h"

#include <QDialog>
#include <optional>
#include <utility>

class QTableWidget;

namespace opd::db {
class Connection;
}

namespace opd::charges {

// "Discount Type": the discount types (credit revenue codes of the discount group) to pick one from.
class frmDiscountType : public components::PickListDialog {
    Q_OBJECT
  public:
    frmDiscountType(db::Connection& connection, const QString& text, app::Messages& messages,
                    QWidget* parent = nullptr);
    // The code and description picked; nothing after a cancel.
    std::optional<std::pair<QString, QString>> Picked() const;

  protected:
    QList<QStringList> rowsFor(const QString& text, int limit) override;

  private:
    db::Connection& connection_;
    QList<QStringList> rows_;
};

// The doctor's professional fees, one picked by Up/Down and Enter or a double-click; Escape picks none.
class frmDoctorsFee : public QDialog {
    Q_OBJECT
  public:
    frmDoctorsFee(db::Connection& connection, const QString& doctorCode, const QString& doctorName,
                  QWidget* parent = nullptr);
    std::optional<double> SelectedDoctorFee;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void select();

    QTableWidget* mshFlexDoctorsFee_;
    db::ResultSet fees_;
};

} // namespace opd::charges
