#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace opd::db {
class Connection;
}

namespace opd::app {

// "Specimen Entry": the specimen of a laboratory examination that can be taken from more than one.
// The caller sets ItemID, runs LoadData and shows the dialog only when Morethan1; an examination with
// one specimen gets it without a question, one with none gets an empty specimen.
class frmSpecimenEntry : public QDialog {
    Q_OBJECT
  public:
    explicit frmSpecimenEntry(db::Connection& connection, QWidget* parent = nullptr);

    QString ItemID;
    bool Morethan1 = false;

    void LoadData();
    // The specimen chosen for the line ("" when none).
    QString specimenId() const { return specimenId_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override {} // closed by "&Enter" only

  private:
    void pick(int row);
    void showList();

    db::Connection& connection_;
    QLineEdit* txtSpecimen_;
    QPushButton* cmdBrowse_;
    QTableWidget* grdSpecimen_;
    QString specimenId_;
};

} // namespace opd::app
