#pragma once

#include "registry/PatientCards.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

namespace opd::app {
class Messages;
}

namespace opd::db {
class Connection;
}

namespace opd::registry {

// The card that earns a posting's points: its number and the odd points it carries.
struct PatientCardChoice {
    QString cardNumber;
    double oddPoints = 0;
    double points = 0;
};

// Asks at the desk which loyalty card earns the points of a charge. Nothing when the patient earns
// none (no card given, or the clerk rejected the question).
std::optional<PatientCardChoice> askPatientCard(db::Connection& connection, app::Messages& messages,
                                                QWidget* parent, const QString& cardNumber = {});

// "Patient Card": a card number typed or scanned is looked up; a card on file is taken at once.
class frmPatientCard : public QDialog {
    Q_OBJECT
  public:
    frmPatientCard(db::Connection& connection, app::Messages& messages, QWidget* parent = nullptr);

    // In: the number to show; out: the accepted number.
    QString CardNo;
    bool Accepted = false;
    double OddPoints = 0;
    double Points = 0;

    void Form_Load();
    // Escape, the close box and "&Reject" ask first.
    void reject() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void createControls();
    // A typed number: true when the card is on file (the dialog then closes with it).
    bool txtCardNo_Validate();
    void cmdAccept_Click();

    db::Connection& connection_;
    app::Messages& messages_;
    QLineEdit* txtCardNo_;
    QLineEdit* txtCardHolder_;
    QLineEdit* txtPoints_;
    QPushButton* cmdAccept_;
    QPushButton* cmdReject_;
};

} // namespace opd::registry
