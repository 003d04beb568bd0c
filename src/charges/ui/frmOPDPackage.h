#pragma once

#include "charges/Packages.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace opd::app {
class Messages;
struct SiteSettings;
} // namespace opd::app

namespace opd::charges {

// "OPD PACKAGE": the hospital's packages; clicking one lists its items (each can be left out when the
// site allows choosing), and "Accept " hands the taken items to the calling grid and the others to its
// unused package items. Nothing is handed over when the acceptance is refused.
class frmOPDPackage : public QDialog {
    Q_OBJECT
  public:
    // Who called: "Post Charges" or "Assessment".
    frmOPDPackage(db::Connection& connection, const app::SiteSettings& settings, app::Messages& messages,
                  const QString& chargesType, std::function<QString(const QString&)> pickSpecimen,
                  QWidget* parent = nullptr);

    QString ChargesType;
    // Set when "Accept " went through.
    PackageAcceptance Accepted;

    // Clicking a package and one of its items (also what the mouse does).
    void choosePackage(int row);
    void toggleItem(int row);
    void cmdAccept_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showItems();

    db::Connection& connection_;
    const app::SiteSettings& settings_;
    app::Messages& messages_;
    std::function<QString(const QString&)> pickSpecimen_;
    QList<PackageSummary> packages_;
    QList<PackageItem> items_;
    int chosen_ = -1;
    QTableWidget* mshflexPackage_;
    QTableWidget* mshflexPackageItems_;
    QLabel* lblInfo0_;
    QLabel* lblInfo1_;
    QPushButton* cmdAccept_;
    QPushButton* cmdExit_;
};

} // namespace opd::charges
