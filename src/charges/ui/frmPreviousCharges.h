#pragma once

#include "charges/ChargeVisit.h"

#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace opd::app {
struct AppContext;
}
namespace opd::db {
class Connection;
}

namespace opd::charges {

// "Previous Charges": the charges already posted, outside the charge entry. Opened from the out-patient
// list for the picked patient (every visit's charges, newest first: a list to read), or as the
// receivable charges from the main window's menu for the picked visit, where a slip is re-printed and
// a line cancelled as from the charge entry's list, through the one cancellation routine.
class frmPreviousCharges : public QWidget {
    Q_OBJECT
  public:
    enum class Kind { Previous, Receivable };
    static const QString noPatient; // "No Patient selected."
    static const QString noRecords; // "No Records found."

    frmPreviousCharges(app::AppContext& context, db::Connection& connection, Kind kind,
                       QWidget* parent = nullptr);
    ~frmPreviousCharges() override;

    // Opens for the visit it was picked for; false (after telling the user) when there is none.
    bool Form_Load(const QString& idNum, const QString& hospNum);
    // Lists the charges again.
    void LoadCharges();

  private:
    void buildControls();

    app::AppContext& context_;
    db::Connection& connection_;
    Kind kind_;
    std::optional<ChargeVisit> visit_;
    bool counted_ = false;

    QLineEdit* txtPatient_ = nullptr;
    QLineEdit* txtId_ = nullptr;
    QLineEdit* txtPno_ = nullptr;
    QLineEdit* txtDateAdmitted_ = nullptr;
    QLineEdit* txtDob_ = nullptr;
    QLineEdit* txtRoom_ = nullptr;
    QLineEdit* txtSex_ = nullptr;
    QLineEdit* txtStatus_ = nullptr;
    QLineEdit* txtAge_ = nullptr;
    QLineEdit* txtDoctor1_ = nullptr;
    QTableWidget* grdPrevious_ = nullptr;
    QLabel* lblNoRecords_ = nullptr;
    QPushButton* cmdReprint_ = nullptr;
    QPushButton* cmdRevoke_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
};

} // namespace opd::charges
