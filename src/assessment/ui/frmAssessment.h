#pragma once

#include "assessment/AssessmentEntry.h"
#include "assessment/AssessmentSave.h"
#include "charges/ItemLookup.h"
#include "charges/Packages.h"
#include "charges/RevenueCode.h"
#include "charges/ui/DiscountHolderPrompt.h"

#include <QDialog>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace opd::app {
struct AppContext;
class EntryLines;
class GridEntry;
} // namespace opd::app

namespace opd::assessment {

// The dialogs the assessment opens, handed over by whoever opens it (the desktop's own, or a test's).
struct AssessmentDialogs {
    std::shared_ptr<charges::LookupPickers> pickers;
    charges::clsRevenueCode::DepartmentSearch departmentSearch;
    std::function<std::optional<std::pair<QString, QString>>(const QString& text)> discountType;
    // Unset: "OPD PACKAGE" itself.
    std::function<std::optional<charges::PackageAcceptance>()> package;
    // The assessment number just saved, shown large (frmChargeSlipNo). Unset: that dialog.
    std::function<void(const QString& number)> showNumber;
    // Shows the prepared slip. Unset: the report viewer.
    std::function<void()> showSlip;
    // The ID number of a discount a law ties to a person (prompt, number offered). Unset: an input box.
    charges::AskText discountIdNumber;
};

// "Assessment Entry": what a cash patient is about to pay for — examinations, services, doctors' fees
// and supplies — priced, marked up for "Stat" or discounted, and saved as one assessment under a new
// number, with its slip. Opened for one visit and kept on it.
class frmAssessment : public QDialog {
    Q_OBJECT
  public:
    frmAssessment(app::AppContext& context, db::Connection& connection, AssessmentDialogs dialogs,
                  QWidget* parent = nullptr);
    ~frmAssessment() override;

    // Whether the user may give discounts here (the user's rights), set before Form_Load.
    bool DiscountRight = false;

    void Form_Load(const QString& hospNum, const QString& idNum, const QString& patientName);

    QList<AssessmentLine> assessmentLines() const;
    app::GridEntry& grid() const { return *grdTable_; }
    QString savedNumber() const { return savedNumber_; }

    void chkStat_Click();
    void CmdMarkUp_Click();
    void cmdPackage_Click();
    bool save(bool print);

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* buildHeader();
    QWidget* buildGrid();
    QWidget* buildFooter();

    bool accept(int line, int column, QString& text);
    bool acceptDepartment(int line, QString& text);
    bool acceptCode(int line, QString& text);
    bool acceptPrice(int line, QString& text);
    bool acceptQuantity(int line, QString& text);
    bool acceptStat(int line, QString& text);
    bool statPerLine(const AssessmentLine& line) const;
    bool acceptAmount(int line, QString& text);
    bool isLocked(int line, int column) const;
    int lastColumn(int line) const;
    bool amountTyped(int line) const;

    AssessmentLine lineAt(int line) const;
    void store(int line, const AssessmentLine& l);
    void recompute();
    // The mark-up typed in the box, as a rate (0 when it is no number).
    app::Percent markUpRate() const;
    void ComputeTotal();
    void limitLines(int line, int column);
    void tickBanner();
    void chkDiscount_Click();
    void cmdDiscSearch_Click();
    void cmdDiscSave_Click();
    void cmdDoctor_Click();
    void cmdClear_Click();
    bool askClose();

    app::AppContext& context_;
    db::Connection& connection_;
    AssessmentDialogs dialogs_;
    std::unique_ptr<charges::TimeRateRules> rules_;
    std::unique_ptr<AssessmentEntry> entry_;
    std::unique_ptr<charges::ItemLookup> lookup_;
    std::unique_ptr<charges::clsRevenueCode> revenue_;
    charges::VisitPricing pricing_;
    QString discountType_;
    charges::DiscountHolder discountHolder_; // the ID card the discount was given on
    bool markUpDone_ = false;
    bool closing_ = false;
    QString savedNumber_;
    QList<charges::PackageItem> unusedPackage_; // grdUnusedPackage
    QString bannerMessage_;
    int bannerTicks_ = 0;

    app::EntryLines* lines_ = nullptr;
    app::GridEntry* grdTable_ = nullptr;
    QLineEdit* txtSname_ = nullptr;
    QLineEdit* txtHospNum_ = nullptr;
    QLineEdit* txtIdnum_ = nullptr;
    QLineEdit* txtDoctorID_ = nullptr;
    QPushButton* cmdDoctor_ = nullptr;
    QLineEdit* txtDoctor_ = nullptr;
    QLineEdit* txtGross_ = nullptr;
    QCheckBox* chkStat_ = nullptr;
    QCheckBox* chkPortable_ = nullptr;
    QPushButton* cmdPackage_ = nullptr;
    QGroupBox* PcMarkUp_ = nullptr;
    QLineEdit* txtMarkUp_ = nullptr;
    QPushButton* CmdMarkUp_ = nullptr;
    QCheckBox* chkDiscount_ = nullptr;
    QGroupBox* fraDiscount_ = nullptr;
    QLineEdit* txtDiscType_ = nullptr;
    QPushButton* cmdDiscSearch_ = nullptr;
    QLineEdit* txtDiscTypeDesc_ = nullptr;
    QPushButton* cmdDiscSave_ = nullptr;
    QPushButton* cmdDiscCancel_ = nullptr;
    QWidget* Picture1_ = nullptr;
    QLabel* lblMessageRates_ = nullptr;
    QLabel* lblHint_ = nullptr;
    QPushButton* cmdClear_ = nullptr;
    QPushButton* cmdSavePrint_ = nullptr;
    QPushButton* cmdSave_ = nullptr;
    QPushButton* cmdClose_ = nullptr;
    QTimer bannerTimer_;
};

} // namespace opd::assessment
