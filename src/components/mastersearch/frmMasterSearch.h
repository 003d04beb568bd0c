#pragma once

#include "MasterSearchCriteria.h"

#include <QDialog>
#include <QMap>
#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace opd::app {
class Messages;
}

namespace opd::components {

class clsPatientSearch;

// Looks for a patient in the master file before a new hospital number is made: by name and sex, by
// hospital number, or by birth date and age. The caller sets the public members, shows the dialog
// modally and reads the results afterwards.
class frmMasterSearch : public QDialog {
    Q_OBJECT
  public:
    // The grid's columns, as the search returns them.
    enum Column { colPatientName, colHospNum, colSex, colBirthDate, colAge, colAddress, colLastVisit };

    frmMasterSearch(clsPatientSearch& search, app::Messages& messages, QWidget* parent = nullptr);

    // Set before showing: the names to start with (a last name searches at once) and the grid column
    // whose value choosing a patient returns.
    QString LastName;
    QString FirstName;
    QString MiddleName;
    int ReturnColumn = colHospNum;

    // Left when the dialog closes: the value of ReturnColumn of the chosen row (empty when none was
    // chosen), the chosen row's first column (the patient's name), and "Y" when the user asked for the
    // previous records, "N" after a search.
    QString ReturnedValue;
    QString ChosenName;
    QString PreviousRecords;

    // "New &Registration": registers the patient with the names typed here.
    std::function<void(const QString& last, const QString& first, const QString& middle)> newRegistration;
    // "&Previous Records": shows the patient's earlier consultations for the value of ReturnColumn.
    // The button stays disabled while nothing is set here.
    std::function<void(const QString& value)> previousRecords;

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void createSearchTabs();
    void createButtonsAndGrid();
    void layOut();
    void installKeyRules();
    void connectActions();

    // Loading and the entry rules.
    void Form_Load();
    void tabSearch_Click(int index);
    void Option1_Click(const QString& sex);
    void optAge_Click(int index);
    void enableSearch();
    bool leaveNameBox(QLineEdit* box);
    bool leaveBirthYear();

    // The actions.
    void Command1_Search();
    void Command1_NewSearch();
    void Command1_NewRegistration();
    void cmdConsultation_Click();
    void grdPatient_Choose();

    MasterSearchEntries entries() const;
    bool runReported(const QString& procedure, const std::function<void()>& action);
    QString currentRowValue(int column) const;

    clsPatientSearch& search_;
    app::Messages& messages_;
    MasterSearchEntries::Mode mode_ = MasterSearchEntries::Mode::Name;
    QString chosenSex_;
    bool rowsFound_ = false;
    bool loaded_ = false;
    bool checkingEntry_ = false;
    static const QString spellingAdvice;

    QTabWidget* tabSearch_ = nullptr;
    std::array<QWidget*, 3> fraSearcher_{};
    std::array<QLineEdit*, 3> txtName_{};
    std::array<QRadioButton*, 2> Option1_{};
    QLineEdit* txtHospNum_ = nullptr;
    QLineEdit* txtBirthYear_ = nullptr;
    QComboBox* cboBirthMonth_ = nullptr;
    QComboBox* cboBirthDay_ = nullptr;
    std::array<QRadioButton*, 2> optAge_{};
    std::array<QLineEdit*, 3> txtAge_{};
    std::array<QPushButton*, 4> Command1_{};
    QPushButton* cmdConsultation_ = nullptr;
    QTableWidget* grdPatient_ = nullptr;
    QLabel* lblGuide_ = nullptr;
    QLabel* lblSpellingDoubt_ = nullptr;  // a last or middle name no patient has yet
    QMap<int, QString> spellingDoubts_;    // by name box (0 last, 2 middle)
};

} // namespace opd::components
