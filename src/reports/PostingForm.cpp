/*
 * Runs a posting from the dialog: it clears up an interrupted run, selects the invoice lines, has
 * an overview made of them and, after the output, asks whether to commit. createReport() fills
 * m_lines, m_upTo and, for a definitive run, m_target; afterOutput() and post() work from those
 * same values, so what is committed is what the overview showed. A set m_target is the sign that
 * the run is definitive, and m_ran tells whether the dialog may close. Failures come in as
 * exceptions and end as prompts.
 */
#include "reports/PostingForm.h"

#include "platform/db/Database.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "shell/Menu.h"
#include "shell/ZomDatM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

PostingForm::PostingForm(const char *objectName, const QString &caption)
{
    using FormWidgets::named;
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    PeriodeTotEnMetMaskEdit = named(new DateEdit, "PeriodeTotEnMetMaskEdit");
    PeriodeTotEnMetMaskEdit->setDate(QDate::currentDate());
    Fields = new QFormLayout;
    Fields->addRow(QStringLiteral("Doorboeken t/m afleverdatum"), PeriodeTotEnMetMaskEdit);
    SelectionLayout->addLayout(Fields);
    useUitvoerComboBox();
    OptiesGroupBox = named(new QGroupBox(QStringLiteral("Opties")), "OptiesGroupBox");
    KeuzeCheckBox = named(new QCheckBox(QStringLiteral("Proef doorboeking")), "KeuzeCheckBox");
    // Ticked from the start: until the user unticks it, createReport() makes no target and so no
    // new run can be posted.
    KeuzeCheckBox->setChecked(true);
    (new QVBoxLayout(OptiesGroupBox))->addWidget(KeuzeCheckBox);
    SelectionLayout->addWidget(OptiesGroupBox);
    VoortgangProgressBar = named(new QProgressBar, "VoortgangProgressBar");
    VoortgangProgressBar->setValue(0);
    SelectionLayout->addWidget(VoortgangProgressBar);
    InstellingenLabel = named(new QLabel, "InstellingenLabel");
    InstellingenLabel->setWordWrap(true);
    InstellingenLabel->hide();
    SelectionLayout->addWidget(InstellingenLabel);
    SluitenBitBtn = addSluitenButton();
    // After the run of the base, which shows or prints the overview and calls afterOutput().
    connect(DoorgaanBitBtn, &QPushButton::clicked, this, [this] {
        // m_ran is also set when there was nothing to post, so the dialog closes then too. A wrong
        // field, a failed recovery or a No to replacing a file leaves it false and the form open
        // for another try.
        if (m_ran)
            accept();
    });
}

// The recovery waits for the first show because makeTarget() is pure virtual and cannot be called
// from this constructor. Later show events only lay out the tab order again.
void PostingForm::showEvent(QShowEvent *event)
{
    ReportSelectionDialog::showEvent(event);
    if (!m_recovered) {
        // Set before the work, so that a show event arriving while recover() has a prompt open
        // does not start a second recovery.
        m_recovered = true;
        // A posting stopped halfway is finished or undone before anything else; without its
        // journal there is nothing to say, and what it left goes at the next definitive run.
        std::unique_ptr<PostingTarget> target = makeTarget();
        if (!target->journals().isEmpty())
            recover(*target);
    }
    // The target's fields join the form after the shared controls were made; the tab key goes down
    // the form as it reads: the fields, "Proef doorboeking", "Uitvoer", then the buttons.
    QList<QWidget *> order;
    for (int row = 0; row < Fields->rowCount(); ++row)
        if (QLayoutItem *item = Fields->itemAt(row, QFormLayout::FieldRole); item && item->widget())
            order << item->widget();
    order << KeuzeCheckBox << UitvoerComboBox << DoorgaanBitBtn << SluitenBitBtn;
    // Set pair by pair from the front, a-b, b-c, c-d: Qt places the second widget behind the
    // first, so another order of calls would break the chain.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// The text is kept in m_refusal and tested only when the trial box is unticked, so a trial still
// runs while the setting is wrong.
void PostingForm::refuseDefinitiveRun(const QString &message)
{
    m_refusal = message;
    InstellingenLabel->setText(message);
    InstellingenLabel->show();
}

// True means that nothing stands in the way, also when there was nothing to recover. After a
// PostingStuck the answer is false even if the user had the rows unmarked, so a definitive run has
// to be started again.
bool PostingForm::recover(PostingTarget &target)
{
    try {
        const QString message = target.recover(*RovenaDataModule->RovenaDataBase);
        if (!message.isEmpty())
            Prompts::warning(message);
        return true;
    } catch (const PostingStuck &e) {
        offerWayOut(target, e);
    } catch (const PostingFailure &e) {
        Prompts::error(e.message());
    } catch (const DatabaseError &e) {
        Prompts::error(e.message());
    }
    return false;
}

void PostingForm::offerWayOut(PostingTarget &target, const PostingStuck &stuck)
{
    // With part of the run already in the target, taking the marks off would let the same lines be
    // posted a second time, so here the user only gets the message.
    if (!stuck.canUnmark()) {
        Prompts::error(stuck.message() +
                       QStringLiteral(" Een deel ervan staat al in het doel; los op wat hierboven "
                                      "staat, dan wordt ze afgemaakt bij de volgende doorboeking."));
        return;
    }
    if (!Prompts::yesNo(
            stuck.message() +
            QStringLiteral("\rEr staat nog niets van deze doorboeking in het doel. Wilt U de factuurregels "
                           "ervan weer als niet geboekt opslaan, zodat ze bij de volgende doorboeking "
                           "opnieuw worden genomen?")))
        return;
    try {
        Prompts::information(target.unmark(*RovenaDataModule->RovenaDataBase, stuck.journalPath()));
    } catch (const PostingFailure &e) {
        Prompts::error(e.message());
    } catch (const DatabaseError &e) {
        Prompts::error(e.message());
    }
}

bool PostingForm::dateIsValid(const QString &message)
{
    if (PeriodeTotEnMetMaskEdit->hasValidDate())
        return true;
    Prompts::information(message);
    PeriodeTotEnMetMaskEdit->setFocus(Qt::OtherFocusReason);
    return false;
}

// Null means that there is no overview to put out; the user has been told why, or has just
// answered No.
std::unique_ptr<Report> PostingForm::createReport()
{
    // Reset before the first check, so that a run that stops early leaves no target or lines of
    // the previous run for afterOutput() to post.
    m_ran = false;
    m_target.reset();
    m_lines.clear();
    VoortgangProgressBar->setValue(0);
    if (!fieldsAreValid())
        return nullptr;
    const bool trial = KeuzeCheckBox->isChecked();
    if (!trial && !m_refusal.isEmpty()) {
        Prompts::warning(m_refusal + QStringLiteral(" Definitief doorboeken kan niet."));
        return nullptr;
    }
    // A stopped run is dealt with before the lines are taken, so they are the ones still unposted.
    std::unique_ptr<PostingTarget> target;
    if (!trial) {
        target = makeTarget();
        if (!recover(*target))
            return nullptr;
    }
    m_upTo = PeriodeTotEnMetMaskEdit->date();
    m_lines = InvoicePosting::select(*RovenaDataModule->RovenaDataBase, m_upTo);
    if (m_lines.isEmpty()) {
        // An empty selection counts as a finished run, unlike the other early returns.
        m_ran = true;
        Prompts::information(QStringLiteral("Er zijn geen factuurregels om door te boeken"));
        return nullptr;
    }
    if (!trial) {
        try {
            // Prepared before the overview is made, so that a target that cannot take the lines is
            // reported before anything is printed.
            target->prepare(m_lines);
            const QString question = target->replaceQuestion();
            if (!question.isEmpty() && !Prompts::yesNo(question))
                return nullptr;
            // Handed over only after prepare() succeeded and a question, if there was one, got a
            // Yes; on the earlier returns the local target is simply destroyed.
            m_target = std::move(target);
        } catch (const PostingFailure &e) {
            Prompts::error(e.message());
            return nullptr;
        }
    }
    m_ran = true;
    return makeOverview(m_lines, m_upTo, trial);
}

void PostingForm::afterOutput()
{
    if (toScreen() && previewForm())
        previewForm()->waitUntilClosed();
    // A trial has no target and ends here.
    if (!m_target)
        return;
    if (Prompts::yesNo(QStringLiteral("Wilt U de factuurregels als geboekt opslaan")))
        post();
    m_target.reset();
}

// Calls commit() again for as long as it throws PostingAskAgain and the user agrees; a normal
// return or any other exception ends the loop. Handlers are tried from the top, so a type has to
// stand above its own base classes, with std::exception last.
void PostingForm::post()
{
    QString failure;
    try {
        // Never 0 here, as createReport() sets no target for an empty selection; a maximum of 0
        // would turn the bar into a busy indicator.
        VoortgangProgressBar->setMaximum(int(m_lines.size()));
        PostingRun run;
        run.progress = [this](int done) { VoortgangProgressBar->setValue(done); };
        run.breakAt = breakAt;
        run.told = [](const QString &message) { Prompts::warning(message); };
        run.gebruiker = Hoofdmenu ? Hoofdmenu->Gebruiker : QString();
        for (;;) {
            try {
                run.commit(*RovenaDataModule->RovenaDataBase, m_lines, m_upTo, *m_target);
                return;
            } catch (const PostingAskAgain &) {
                // Another run's file stands there now: the user says again whether it may go.
                const QString question = m_target->replaceQuestion();
                // An empty question means that nothing needs replacing any more, and commit() is
                // tried again without a prompt.
                if (!question.isEmpty() && !Prompts::yesNo(question)) {
                    VoortgangProgressBar->setValue(0);
                    Prompts::information(QStringLiteral("Er is niets doorgeboekt."));
                    return;
                }
            }
        }
    } catch (const PostingStuck &e) {
        VoortgangProgressBar->setValue(0);
        // Needs the target still, which is why afterOutput() lets go of it only after post() has
        // returned.
        offerWayOut(*m_target, e);
        return;
    } catch (const KeyViolation &) {
        failure = QStringLiteral("Keyfout bij schrijven factrgl.db");
    } catch (const InvoicePosting::ChangedMeanwhile &) {
        failure = InvoicePosting::ChangedMeanwhileMessage;
    } catch (const PostingFailure &e) {
        failure = e.message();
    } catch (const TransactionConflict &) {
        failure =
            QStringLiteral("De doorboeking kwam twee keer in botsing met een andere werkplek. Er is niets "
                           "doorgeboekt; probeer het opnieuw.");
    } catch (const DatabaseError &e) {
        failure = e.message();
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    // Shown once the transaction is gone: nothing of the run is kept.
    VoortgangProgressBar->setValue(0);
    Prompts::error(failure);
}
