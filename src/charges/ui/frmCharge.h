#pragma once

#include "charges/ChargeEntry.h"
#include "charges/ChargePosting.h"
#include "charges/ui/DiscountHolderPrompt.h"
#include "charges/ChargeVisit.h"
#include "charges/ItemLookup.h"
#include "charges/Packages.h"
#include "charges/RevenueCode.h"

#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace opd::app {
struct AppContext;
class AccountChecks;
class EntryLines;
class GridEntry;
} // namespace opd::app

namespace opd::charges {

// The dialogs the charge window opens, handed over by whoever opens it (the desktop's own, or a test's).
struct ChargeDialogs {
    std::shared_ptr<LookupPickers> pickers; // code search, doctors, drug list, specimens, doctors' fees
    clsRevenueCode::DepartmentSearch departmentSearch;
    // The discount type for a typed text: its code and description; nothing when none was chosen.
    std::function<std::optional<std::pair<QString, QString>>(const QString& text)> discountType;
    // The approval number prompt ("Approval Number") with the visit's current number; nothing when
    // cancelled. Unset: an input box.
    std::function<std::optional<QString>(const QString& current)> approvalNumber;
    // The patient card dialog, asked when the patient holds a card: the card accepted, or nothing.
    // Unset: the slip earns no card points.
    std::function<std::optional<CardAnswer>()> patientCard;
    // The package dialog: the package accepted, or nothing. Unset: "OPD PACKAGE" itself.
    std::function<std::optional<PackageAcceptance>()> package;
    // The ID number of a discount a law ties to a person (prompt, number offered); nothing when
    // cancelled. Unset: an input box.
    AskText discountIdNumber;
};

// "Post Charges": the services, examinations, doctors' fees, medicines and supplies charged to one
// out-patient visit, keyed line by line on one slip. The window is opened for one visit and keeps it,
// with its rate class and account, for its whole life.
class frmCharge : public QWidget {
    Q_OBJECT
  public:
    frmCharge(app::AppContext& context, db::Connection& connection, ChargeDialogs dialogs,
              QWidget* parent = nullptr);
    ~frmCharge() override;

    // The requesting doctor, set by the opener before Form_Load.
    QString DoctorID;
    QString Doctor;
    // Whether saving asks the person at the desk to confirm being the logged-in user (the user's rights).
    bool RevalidateUser = false;

    // Opens the window for a visit; false (after telling the user) when the visit cannot be opened.
    bool Form_Load(const QString& idNum, const QString& hospNum);
    // Totals the complete lines again and shows the total.
    void GetTotalCharges();

    const ChargeVisit& visit() const { return *visit_; }
    QList<ChargeLine> chargeLines() const;
    const QList<PackageComponent>& packageItems() const { return packageItems_; }
    // The discount rate chosen (the frame saved with "Discount" ticked); nothing without one.
    std::optional<app::Percent> discountRate() const { return discountRate_; }
    app::GridEntry& grid() const { return *mshflexEntry_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls();
    QWidget* buildHeader();
    QWidget* buildEntry();
    QWidget* buildFooter();
    void LoadChargingCodes();

    // Enter (or leaving a changed cell) on a column of a line.
    bool accept(int line, int column, QString& text);
    bool acceptDepartment(int line, QString& text);
    bool acceptItem(int line, QString& text);
    bool acceptQuantity(int line, QString& text);
    bool acceptUnitPrice(int line, QString& text);
    bool acceptAmount(int line, QString& text);

    ChargeLine lineAt(int line) const;
    void store(int line, const ChargeLine& charge);
    bool isOpenRate(int line) const;
    void recompute();
    void removePackageItems(const QString& revenueId, const QString& itemId);
    void lineDeleted(const QStringList& cells);

    void Command10_Click(); // "&Save / Print" (frmChargeSave.cpp)
    bool SaveCharges(ChargePosting& posting, const std::optional<QString>& approvalNumber);
    void Command14_Click(); // "&Delete"
    void Command12_Click(); // "E&xit"
    void chkDiscount_Click();
    void cmdDiscSearch_Click();
    void cmdDiscount_Click();
    void cmdDoctor_Click();
    void Command15_Click(); // "&View Packages"
    void addPackage(const PackageAcceptance& package);
    void Command13_Click(); // "&List of Charges Entered"
    void swapPicture();

    app::AppContext& context_;
    db::Connection& connection_;
    ChargeDialogs dialogs_;
    std::unique_ptr<app::AccountChecks> checks_;
    std::unique_ptr<TimeRateRules> rules_;
    std::unique_ptr<ChargeEntry> entry_;
    std::unique_ptr<ItemLookup> lookup_;
    std::optional<ChargeVisit> visit_;
    std::optional<app::Percent> discountRate_;
    DiscountHolder discountHolder_; // with discountRate_: the ID card the discount was given on
    QList<PackageComponent> packageItems_;
    bool counted_ = false;
    std::optional<app::Money> postedTotal_; // shown as the total until the lines change
    QString slipNumber_;                // the slip this window posted

    app::EntryLines* lines_ = nullptr;
    app::GridEntry* mshflexEntry_ = nullptr;
    QLabel* lblDeptCode_ = nullptr;
    QLineEdit* txtPatient_ = nullptr;
    QLineEdit* txtId_ = nullptr;
    QLineEdit* txtPno_ = nullptr;
    QLineEdit* txtDateAdmitted_ = nullptr;
    QLineEdit* txtDob_ = nullptr;
    QLineEdit* txtRoom_ = nullptr;
    QLineEdit* txtDateDischarged_ = nullptr;
    QLineEdit* txtSex_ = nullptr;
    QLineEdit* txtStatus_ = nullptr;
    QLineEdit* txtAge_ = nullptr;
    QLineEdit* txtCompanyName_ = nullptr;
    QLineEdit* txtDoctor1_ = nullptr;
    QLineEdit* txtDoctor2_ = nullptr;
    QLineEdit* txtDoctor3_ = nullptr;
    QLineEdit* txtDoctorID_ = nullptr;
    QPushButton* cmdDoctor_ = nullptr;
    QLineEdit* txtDoctor_ = nullptr;
    QPlainTextEdit* txtRemarks_ = nullptr;
    QLabel* lblTotalCharge_ = nullptr;
    QCheckBox* chkDiscount_ = nullptr;
    QGroupBox* fraDiscount_ = nullptr;
    QLineEdit* txtDiscType_ = nullptr;
    QPushButton* cmdDiscSearch_ = nullptr;
    QLineEdit* txtDiscTypeDesc_ = nullptr;
    QLineEdit* txtDiscountRate_ = nullptr;
    QPushButton* cmdDiscount_ = nullptr;
    QPushButton* Command14_ = nullptr;
    QPushButton* Command10_ = nullptr;
    QPushButton* Command12_ = nullptr;
    QPushButton* Command15_ = nullptr;
    QGroupBox* fraList_ = nullptr;
    QTableWidget* mshflexList_ = nullptr;
    QLabel* txtMessage_ = nullptr;
    QPushButton* Command13_ = nullptr;
    QPushButton* cmdOption0_ = nullptr;
    QPushButton* cmdOption1_ = nullptr;
    QTableWidget* grdRevenue_ = nullptr;
    QLabel* lblMessage_ = nullptr;
    QLabel* Picture1_ = nullptr;
    QTimer Timer1_;
    bool pictureOn_ = false;
};

} // namespace opd::charges
