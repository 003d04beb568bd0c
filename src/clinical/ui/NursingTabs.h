#pragma once

#include "UnsavedWork.h"

#include "clinical/ClinicalSummary.h"
#include "clinical/NursingRecord.h"
#include "clinical/VitalSigns.h"
#include "clinical/WardReports.h"

#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QChartView;

namespace opd::app {
struct AppContext;
}

namespace opd::reports {
class PageView;
class Report;
} // namespace opd::reports

namespace opd::clinical {

class frmFinal;

// What the four nursing tabs share: the program's context, the window's exit and its report viewer.
struct NursingServices {
    app::AppContext& context;
    std::function<void()> exit;
    std::function<void(const ReportRequest&)> report;
};

// A nursing tab: it takes the visit the window loaded and loads its data when it is shown.
class NursingTab : public QWidget, public UnsavedWork {
    Q_OBJECT
  public:
    NursingTab(NursingServices services, QWidget* parent);
    void setVisit(const QString& idNum, const QString& hospNum);
    QString idNum() const { return idNum_; }
    QString hospNum() const { return hospNum_; }
    QString unsavedWork() const override { return {}; }

  protected:
    void showEvent(QShowEvent* event) override;
    // Loads the tab for the visit; stale is true the first time after the visit was set.
    virtual void load(bool stale) = 0;
    db::Connection& connection();
    QString employee() const;
    QPushButton* button(const QString& text, const QString& name);

    NursingServices services_;

  private:
    QString idNum_;
    QString hospNum_;
    bool stale_ = true;
};

// "Vita&L Signs": a reading typed box by box (each value checked on Enter), the visit's earlier
// readings, and a chart of them over time once there are two.
class VitalSignsTab : public NursingTab {
    Q_OBJECT
  public:
    VitalSignsTab(NursingServices services, QWidget* parent);
    void Get_VitalSigns();
    QString unsavedWork() const override;

  protected:
    void load(bool stale) override;

  private:
    bool acceptBox(VitalField field);
    bool confirmed(const VitalCheck& check, VitalField focus);
    void save();
    void showChart(const QList<VitalReading>& readings);
    QLineEdit* boxOf(VitalField field) const;

    QSet<QString> confirmed_; // values the nurse confirmed, as "field:value"
    QLineEdit* txtBloodPressure_[2] = {};
    QLineEdit* txtTemperature_ = nullptr;
    QLineEdit* txtPulserate_ = nullptr;
    QLineEdit* txtRespiratoryrate_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QStackedWidget* chartArea_ = nullptr;
    QChartView* chart_ = nullptr;
};

// "&Nurses Notes": a note for the shift, and the visit's past notes; clicking one shows that note.
class NursesNotesTab : public NursingTab {
    Q_OBJECT
  public:
    NursesNotesTab(NursingServices services, QWidget* parent);
    QString unsavedWork() const override;

  protected:
    void load(bool stale) override;

  private:
    void loadNotes();
    void save();
    void showNote(int row);

    QList<NurseNote> notes_;
    QTabWidget* inner_ = nullptr;
    QLineEdit* txtDateNotes_ = nullptr;
    QComboBox* cboShift_ = nullptr;
    QList<NurseShift> shifts_;
    bool shiftsLoaded_ = false;
    QPlainTextEdit* txtNotesEntry_ = nullptr;
    QPushButton* cmdSaveNotes_ = nullptr;
    QTableWidget* mshflexPrevNotes_ = nullptr;
    QLineEdit* txtPrevDate_ = nullptr;
    QLineEdit* txtPrevShift_ = nullptr;
    QPlainTextEdit* txtPrevNotes_ = nullptr;
};

// " Patient Pro&File": allergies, histories and the physical examination of the visit.
class PatientProfileTab : public NursingTab {
    Q_OBJECT
  public:
    PatientProfileTab(NursingServices services, QWidget* parent);
    void LoadProfile();
    // What the visit came for and how the patient came, as the window's header loaded them.
    void showAdmission(const QString& chiefComplaint, const QString& mannerOfAdmission);

  protected:
    void load(bool stale) override;

  private:
    void checked(int group, QCheckBox* box);
    void lock(bool locked);
    void save();

    QList<QCheckBox*> boxes_[NurseProfile::GroupCount];
    QPlainTextEdit* texts_[NurseProfile::TextCount] = {};
    QPushButton* cmdUpdate_ = nullptr;
    QPushButton* cmdSaveprofile_ = nullptr;
    QLineEdit* txtChiefComplaints_ = nullptr;
    QLineEdit* txtMannerOfAdmission_ = nullptr;
};

// "&Clinical Summary": the patient's stays, personal facts, and the summary of the chosen stay, shown
// and printed.
class ClinicalSummaryTab : public NursingTab {
    Q_OBJECT
  public:
    ClinicalSummaryTab(NursingServices services, QWidget* parent);

  protected:
    void load(bool stale) override;

  private:
    void view();
    void print();
    // The summary template's values for a stay of the patient.
    QVariantList values(const Confinement& stay) const;

    QList<Confinement> stays_;
    QTableWidget* mshflexClin_ = nullptr;
    QLabel* personal_[8] = {};
    // The summary of the chosen stay: the printed document, shown page by page.
    reports::PageView* rtbClinical_ = nullptr;
    std::shared_ptr<reports::Report> summary_;
    QPushButton* cmdView_ = nullptr;
    QPushButton* cmdPrint_ = nullptr;
};

// Puts the four tabs into the window's tab bar; each follows the visit the window loads.
void addNursingTabs(frmFinal& window, QTabWidget& tabs, const NursingServices& services);

} // namespace opd::clinical
