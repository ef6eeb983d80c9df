/*
 * Deletes the articles that a derived form selects from ARTIKEL, row by row, with a progress bar.
 * A click on the clean-up button reads the keys that match selection(), asks for confirmation if
 * asksFirst() says so, and passes the deletes to RowBatches::run(). While that runs, m_running and
 * the disabled buttons keep the form from being closed or started again. The form closes itself
 * after a completed run, even if some rows failed.
 */
#include "stock/PartsCleanup.h"

#include "platform/db/Database.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "stock/RowBatches.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

bool confirmCleanup(int articles)
{
    // With nothing to delete there is no question, and false makes the caller stop as it does
    // after a "no".
    if (articles == 0) {
        Prompts::information(QStringLiteral("Er zijn geen artikelen zonder voorraad; er wordt niets verwijderd."));
        return false;
    }
    return Prompts::yesNo((articles == 1 ? QStringLiteral("Er wordt 1 artikel zonder voorraad verwijderd.")
                                         : QStringLiteral("Er worden %1 artikelen zonder voorraad verwijderd.").arg(articles)) +
                          QStringLiteral("\nWilt u doorgaan met opschonen ?"));
}

PartsCleanupForm::PartsCleanupForm(Database &database, const QStringList &head, const QStringList &tail)
    : m_database(&database)
{
    using FormWidgets::named;
    const QStringList middle = {QString(),
                                QStringLiteral("Artikelnummers waar nog voorraad van is worden dus niet "),
                                QStringLiteral("verwijderd !!!"),
                                QString(),
                                QStringLiteral("Vervolgens kunnen via 'inlezen van de catalogi' weer de "),
                                QStringLiteral("benodigde nieuwe artikelnummers ingelezen worden."),
                                QString()};
    Memo1 = named(new QPlainTextEdit((head + middle + tail).join(QLatin1Char('\n'))), "Memo1");
    Memo1->setReadOnly(true);
    OpschonenBitBtn = FormWidgets::button("OpschonenBitBtn", QStringLiteral("&Opschonen"));
    SluitenBitBtn = FormWidgets::button("SluitenBitBtn", QStringLiteral("&Afsluiten"));
    OpschonenProgressBar = named(new QProgressBar, "OpschonenProgressBar");
    OpschonenProgressBar->setValue(0);
    m_choiceRow = new QHBoxLayout;
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OpschonenBitBtn);
    buttons->addWidget(SluitenBitBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addLayout(m_choiceRow);
    layout->addWidget(OpschonenProgressBar);
    layout->addLayout(buttons);
    resize(520, 380);
    connect(OpschonenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &PartsCleanupForm::OpschonenBitBtnClick));
    // reject() is virtual, so this connection runs the override below with its check for a running
    // clean-up.
    connect(SluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void PartsCleanupForm::OpschonenBitBtnClick()
{
    Database &db = database();
    // Taken once, so that the select and every delete use the same condition and values.
    const Selection chosen = selection();
    const QList<SqlRow> keys = db.select(
        QStringLiteral("SELECT \"Code\", \"LevKey\" FROM \"ARTIKEL\" WHERE %1 ORDER BY \"Code\", \"LevKey\"")
            .arg(chosen.condition),
        chosen.values);
    // A form that does not ask goes on even with no keys: the run then has no rows and the form
    // closes.
    if (asksFirst() && !confirmCleanup(int(keys.size())))
        return;
    // Stock booked meanwhile by another workstation keeps its article.
    const QString remove =
        QStringLiteral("DELETE FROM \"ARTIKEL\" WHERE \"Code\" = ? AND \"LevKey\" = ? AND %1")
            .arg(chosen.condition);

    // Declared outside the block because it is read after it; the block's end removes the
    // hourglass before a warning can appear.
    RowBatches::Tally tally;
    {
        HourGlass hourGlass;
        m_running = true;
        OpschonenBitBtn->setEnabled(false);
        SluitenBitBtn->setEnabled(false);
        // At least 1, since a QProgressBar with the range 0 to 0 shows a busy indicator instead of
        // a position.
        OpschonenProgressBar->setRange(0, std::max<int>(1, keys.size()));
        OpschonenProgressBar->setValue(0);
        // Needed on both ways out: without it an exception would leave the buttons disabled and
        // the form impossible to close.
        const auto restore = [this] {
            OpschonenBitBtn->setEnabled(true);
            SluitenBitBtn->setEnabled(true);
            m_running = false;
        };
        try {
            tally = RowBatches::run(
                db, keys.size(),
                {[&](int i) {
                     // The values follow the order of the question marks: code, supplier key, then
                     // those of the condition, which stands last in the statement.
                     db.exec(remove, QVariantList{keys[i].value(0), keys[i].value(1)} + chosen.values);
                     return true;
                 },
                 {},
                 [this] {
                     OpschonenProgressBar->setValue(OpschonenProgressBar->value() + 1);
                     // Lets the bar repaint during the run, while key presses and mouse clicks are
                     // held back until later.
                     QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                 }});
        } catch (...) {
            // The exception is passed on after the form is usable again, so accept() is not
            // reached and the form stays open.
            restore();
            throw;
        }
        restore();
    }
    if (tally.failed > 0)
        Prompts::warning(
            QString::number(tally.failed) +
            QStringLiteral(" artikelen konden niet worden verwijderd; de andere zijn verwijderd."));
    accept();
}

void PartsCleanupForm::reject()
{
    // Escape waits for a run to end.
    if (!m_running)
        QDialog::reject();
}
