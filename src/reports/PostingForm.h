#pragma once

#include "platform/report/ReportSelectionDialog.h"
#include "reports/InvoicePosting.h"
#include "reports/PostingTarget.h"

#include <functional>
#include <memory>

class DateEdit;
class QCheckBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QProgressBar;

// What both posting forms share: the delivery date up to which invoice lines are taken, the
// output, "Proef doorboeking" (a trial only prints the overview) and the run. The lines are worked
// out once; the overview lays out from them. A definitive run asks "Wilt U de factuurregels als
// geboekt opslaan" once the overview is printed or its preview closed, before anything is written;
// Yes then marks exactly the rows shown, writes them into the target as it is at that moment and
// commits the marks in one unit (PostingRun), so that a failure anywhere leaves no marks and the
// target as it was. A run stopped halfway (the program killed, the machine off) is finished or
// undone when the form opens and before a definitive run. The form closes after a run.
class PostingForm : public ReportSelectionDialog
{
    Q_OBJECT
public:
    DateEdit *PeriodeTotEnMetMaskEdit;
    QGroupBox *OptiesGroupBox;
    QCheckBox *KeuzeCheckBox;
    QProgressBar *VoortgangProgressBar;
    QPushButton *SluitenBitBtn;
    // Names a setting that keeps a definitive run from starting.
    QLabel *InstellingenLabel;

    // Tests break a definitive run here to see that nothing of it is kept.
    using Step = PostingStep;
    std::function<void(Step)> breakAt;

protected:
    PostingForm(const char *objectName, const QString &caption);
    QFormLayout *Fields;

    // A setting the target needs is missing or wrong: a definitive run is refused with this text.
    void refuseDefinitiveRun(const QString &message);
    // Each field in turn; the first wrong one shows its message and gets the focus.
    virtual bool fieldsAreValid() = 0;
    virtual std::unique_ptr<PostingTarget> makeTarget() = 0;
    virtual std::unique_ptr<Report> makeOverview(const QVector<InvoicePosting::Line> &lines, const QDate &upTo,
                                                 bool trial) = 0;
    bool dateIsValid(const QString &message);

    std::unique_ptr<Report> createReport() override;
    void showEvent(QShowEvent *event) override;
    void afterOutput() override;

private:
    void post();
    // A run stopped earlier finished or undone, the user told; false when it cannot be.
    bool recover(PostingTarget &target);
    // A stopped run that cannot be finished: said, with the way out when there is one.
    void offerWayOut(PostingTarget &target, const PostingStuck &stuck);

    QVector<InvoicePosting::Line> m_lines;
    QDate m_upTo;
    std::unique_ptr<PostingTarget> m_target;
    QString m_refusal;
    bool m_ran = false;
    bool m_recovered = false;
};
