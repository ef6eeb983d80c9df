#pragma once

#include "platform/core/Result.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// What the print dialogs of every subsystem share: the "Uitvoer" choice between the screen
// (the start value) and the printer, combo boxes that start with "Alle", and "&Doorgaan", which
// is disabled while the report runs. The report and the preview window are freed when the
// dialog closes; it does not close while the report runs. A dialog puts its own fields in
// SelectionLayout and builds its report in createReport().
class ReportSelectionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ReportSelectionDialog(QWidget *parent = nullptr);
    ~ReportSelectionDialog() override;

    static const QString Alle;
    // The items after "Alle", with "Alle" selected.
    static void fillWithAlle(QComboBox *combo, const QStringList &items);
    // True when the combo is at "Alle": no limit.
    static bool isAlle(const QComboBox *combo);

    QVBoxLayout *SelectionLayout = nullptr;
    QGroupBox *UitvoerRadioGroup = nullptr;
    QRadioButton *BeeldschermRadioButton = nullptr;
    QRadioButton *PrinterRadioButton = nullptr;
    QPushButton *DoorgaanBitBtn = nullptr;
    // A dialog whose "Uitvoer" is a combo box: useUitvoerComboBox() puts it in place of the radio
    // buttons, with "Beeldscherm" (chosen at first) and "Printer".
    QComboBox *UitvoerComboBox = nullptr;
    void useUitvoerComboBox();

    bool toScreen() const;
    Report *report() const { return m_report.get(); }
    TOrviconPreviewForm *previewForm() const { return m_preview; }

    // False when making or printing the report failed (the error has been shown).
    bool DoorgaanBitBtnClick();

    // Where "Printer" sends the laid-out report: printReportDocument, unless a test puts a
    // recorder in its place (an empty one puts it back). Returns the one it replaced.
    using Printer = std::function<Result(const ReportDocument &)>;
    static Printer setPrinter(Printer printer);

protected:
    // The report for the current choices; nullptr when there is nothing to print (after telling
    // the user why).
    virtual std::unique_ptr<Report> createReport() = 0;
    // Runs once the report was shown or printed, while the run still holds "&Doorgaan" and the
    // dialog: a run that goes on after its output (a question, the writing it confirms) does it here.
    // Not called when there was no report or its output failed.
    virtual void afterOutput() {}
    void done(int result) override;
    // "&Afsluiten" (SluitenBitBtn) beside "&Doorgaan": closes the dialog.
    QPushButton *addSluitenButton();

private:
    void release();

    std::unique_ptr<Report> m_report;
    QPointer<TOrviconPreviewForm> m_preview;
    bool m_running = false;
    QHBoxLayout *m_buttons = nullptr;
};
