/*
 * Guards an import form while it reads and tells afterwards what went wrong. A Running object on
 * the stack sets the form's flag and disables its buttons, CatalogueRunProgress drives the bar
 * from the importer's callback, and CatalogueRunReport collects the problems for one message. The
 * flag is what reject and closeEvent test, so a request to close is ignored until the Running
 * object is gone.
 */
#include "stock/CatalogueRun.h"

#include "platform/ui/Prompts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <memory>

void CatalogueImportDialog::reject()
{
    // QDialog sends the Escape key here too, so disabling the close button alone would not keep
    // the form open.
    if (!m_running)
        QDialog::reject();
}

void CatalogueImportDialog::closeEvent(QCloseEvent *event)
{
    if (m_running)
        event->ignore();
    else
        FormEvents<QDialog>::closeEvent(event);
}

CatalogueImportDialog::Running::Running(CatalogueImportDialog &form, QList<QPushButton *> buttons)
    : m_form(form), m_buttons(std::move(buttons))
{
    m_form.m_running = true;
    for (QPushButton *b : m_buttons)
        b->setEnabled(false);
}

CatalogueImportDialog::Running::~Running()
{
    m_form.m_running = false;
    // Enables every button it was given, whatever its state was before the run.
    for (QPushButton *b : m_buttons)
        b->setEnabled(true);
}

CatalogueRunProgress::CatalogueRunProgress(QProgressBar *bar) : m_bar(bar), m_styleSheet(bar->styleSheet())
{
    m_bar->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: yellow; }"));
    m_bar->setValue(0);
}

CatalogueRunProgress::~CatalogueRunProgress()
{
    m_bar->setValue(0);
    m_bar->setStyleSheet(m_styleSheet);
}

CatalogueImport::Progress CatalogueRunProgress::callback()
{
    // Repainting after every one of a few hundred thousand lines would cost more than the reading:
    // the window is brought up to date a few times a second.
    auto timer = std::make_shared<QElapsedTimer>();
    // The timer is shared so that copies of the callback count from the same moment.
    timer->start();
    return [bar = m_bar, timer](int done, int total) {
        // The last call, with done equal to total, gets through whatever the time, so the bar ends
        // full.
        if (done != total && timer->elapsed() < 100)
            return;
        timer->restart();
        // A maximum of 0 would turn the bar into a busy indicator; a total of 0 gives a range of 0
        // to 1 instead.
        bar->setMaximum(qMax(total, 1));
        bar->setValue(qMin(done, total));
        // Input waits until the run is over; the buttons are disabled meanwhile anyway.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

void CatalogueRunReport::add(const QString &catalogue, const CatalogueImportResult &result, const QString &errorFile)
{
    // A failure takes the place of the left-out count, so a catalogue adds one line at most.
    if (!result.succeeded()) {
        m_lines << QStringLiteral("%1: niet ingelezen, %2").arg(catalogue, result.failure);
        return;
    }
    if (result.leftOut == 0)
        return;
    QString line = QStringLiteral("%1: %2 %3 niet ingelezen, zie %4")
                       .arg(catalogue)
                       .arg(result.leftOut)
                       .arg(result.leftOut == 1 ? QStringLiteral("regel") : QStringLiteral("regels"), errorFile);
    if (!result.errorFileFailure.isEmpty())
        line += QStringLiteral(" (%1)").arg(result.errorFileFailure);
    m_lines << line;
}

void CatalogueRunReport::addWithoutReader(const QString &catalogue, const QString &supplier)
{
    m_lines << QStringLiteral("%1: niet ingelezen, er is geen inleesroutine voor leverancier %2")
                   .arg(catalogue, supplier);
}

void CatalogueRunReport::show() const
{
    if (!m_lines.isEmpty())
        Prompts::warning(QStringLiteral("Niet alles is ingelezen:\r") + m_lines.join(u'\r'));
}
