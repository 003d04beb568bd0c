#pragma once

#include "reports/ReportSession.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace opd::app {
class Messages;
}

namespace opd::reports {

class PageView;

// The report viewer: the current report's pages with zoom and page navigation, an optional group
// tree, printing, an export to a spreadsheet file, and a toolbar that can be hidden. Modal; it lets
// the report go when it closes.
class frmReportViewer : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool ShowGroupTree MEMBER ShowGroupTree)
    Q_PROPERTY(bool DirectPrint MEMBER DirectPrint)
    Q_PROPERTY(QString ExportReportCaption MEMBER ExportReportCaption)
  public:
    frmReportViewer(ReportSession& session, app::Messages& messages, QWidget* parent = nullptr);
    ~frmReportViewer() override;

    bool ShowGroupTree = false;
    bool DirectPrint = false;
    QString ExportReportCaption;

    // Reads the current report's pages and shows them (or prints them at once with DirectPrint).
    // False when the report could not be read; the error has been shown.
    bool Form_Load();

    void cmdPrint_Click();
    void cmdToggle_Click();
    // The export picture: a save dialog, then the spreadsheet under the chosen name.
    void exportToExcel();
    void saveAsPdf();

    PageView* view() const { return view_; }

    // Tests replace the save dialog and the printer.
    std::function<QString(QWidget* parent, const QString& caption, const QString& proposed,
                          const QString& filter)>
        chooseSaveFile;
    std::function<bool(const PageDocument& document, bool direct)> print;

  protected:
    void done(int result) override;
    void showEvent(QShowEvent* event) override;

  private:
    void showPageNumber();
    QString startFolder() const;
    // The save dialogs' proposed file: the export caption and the report's date, in startFolder().
    QString proposedFile() const;
    // What the user is told after an export: where the file is.
    static QString savedMessage(const QString& file);

    ReportSession& session_;
    app::Messages& messages_;
    std::shared_ptr<Report> report_;
    QWidget* toolbar_;
    QToolButton* cmdToggle_;
    QPushButton* cmdPrint_;
    QToolButton* imgExport_;
    QComboBox* cboZoom_;
    QLabel* lblPage_;
    QTreeWidget* groupTree_;
    PageView* view_;
};

} // namespace opd::reports
