/*
 * Compares the customer on each invoice line with the one on its invoice header and rewrites the
 * lines that differ. The button's slot disables both buttons and starts the check if the box is
 * ticked. The check reads all lines with one query, then walks them inside one transaction with an
 * inner transaction for each update. Counts and key violations are gathered on the way and
 * reported after the outer transaction has ended.
 */
#include "shell/ConsCntr.h"

#include "platform/db/Database.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace FormWidgets;

TConsistentieControleForm::TConsistentieControleForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConsistentieControleForm"));
    setWindowTitle(QStringLiteral("Consistentie controle"));
    // Closing deletes the form, so it must be created with new and its pointer not used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    FacturenCheckBox = named(new QCheckBox(QStringLiteral("Facturen controleren"), this), "FacturenCheckBox");
    FacturenCheckBox->setChecked(true);
    layout->addWidget(FacturenCheckBox);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    layout->addWidget(ProgressBar1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    UitvoerenBitBtn = button("UitvoerenBitBtn", QStringLiteral(" &Uitvoeren"), this);
    AfsluitenBitBtn = button("AfsluitenBitBtn", QStringLiteral(" &Afsluiten"), this);
    buttons->addWidget(UitvoerenBitBtn);
    buttons->addWidget(AfsluitenBitBtn);
    layout->addLayout(buttons);
    AlgemeneStatusBar = named(new QStatusBar(this), "AlgemeneStatusBar");
    AlgemeneStatusBar->setSizeGripEnabled(false);
    layout->addWidget(AlgemeneStatusBar);

    connect(UitvoerenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TConsistentieControleForm::UitvoerenBitBtnClick));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TConsistentieControleForm::status(const QString &text)
{
    AlgemeneStatusBar->showMessage(text);
}

void TConsistentieControleForm::UitvoerenBitBtnClick()
{
    UitvoerenBitBtn->setEnabled(false);
    AfsluitenBitBtn->setEnabled(false);
    // The destructor enables the buttons again on every way out, also when the check throws.
    struct Enable {
        TConsistentieControleForm *form;
        ~Enable()
        {
            form->UitvoerenBitBtn->setEnabled(true);
            form->AfsluitenBitBtn->setEnabled(true);
        }
    } enable{this};
    if (FacturenCheckBox->isChecked())
        ControleerFacturen();
}

void TConsistentieControleForm::ControleerFacturen()
{
    Database &db = *RovenaDataModule->RovenaDataBase;
    HourGlass hourGlass;
    // Each line with its header's customer, in the lines' own order; a line without header gets none.
    const QList<SqlRow> lines = db.select(QStringLiteral(
        "SELECT r.\"VerkoopNr\", r.\"VolgNr\", r.\"Klant\", h.\"Klant\", h.\"Nummer\" IS NOT NULL "
        "FROM \"FACTRGL\" r LEFT JOIN \"FACTUUR\" h ON h.\"Nummer\" = r.\"VerkoopNr\" "
        "ORDER BY r.\"VerkoopNr\", r.\"VolgNr\""));
    // The bar runs from 1 to the number of lines, matching position, which is raised before it is
    // shown. The empty text wipes the result of an earlier run.
    if (!lines.isEmpty()) {
        ProgressBar1->setRange(1, int(lines.size()));
        status(QString());
    }

    int fouten = 0;
    int zonderKop = 0;
    QStringList keyFouten;
    {
        // Holds all corrections together until the commit after the loop. Its block ends before
        // the message boxes, so no transaction stays open while one waits for the user.
        Transaction tx(db);
        int position = 0;
        for (const SqlRow &line : lines) {
            ProgressBar1->setValue(++position);
            if (!line[4].toBool()) {
                ++zonderKop; // left as it is: there is no customer to give it
                continue;
            }
            // The header's number is read as a double and rounded to a whole number, so that it
            // can be compared exactly with the line's.
            const qint64 klant = qRound64(line[3].toDouble());
            // The null test comes first because a null reads as 0 and would pass for equal to
            // customer 0.
            if (!line[2].isNull() && line[2].toLongLong() == klant)
                continue;
            // Counted before the update is tried, so a line that then fails on its key is in the
            // total too.
            ++fouten;
            status(QStringLiteral("Fout record bij factnr.: %1 ; Aantal fouten : %2")
                       .arg(line[0].toLongLong())
                       .arg(fouten));
            // Lets the status text and the bar repaint during the loop. User input is held back,
            // so nothing can be clicked while the transactions are open.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            // A transaction for this one update, so that a key violation undoes it alone and the
            // loop goes on with the next line.
            Transaction row(db);
            try {
                db.exec(QStringLiteral("UPDATE \"FACTRGL\" SET \"Klant\" = ? WHERE \"VerkoopNr\" = ? AND \"VolgNr\" = ?"),
                        {klant, line[0], line[1]});
                row.commit();
            } catch (const KeyViolation &) {
                row.rollback();
                keyFouten << line[0].toString();
            }
        }
        tx.commit();
    }
    // Messages wait until the transaction is gone.
    for (int i = 0; i < keyFouten.size(); ++i)
        Prompts::information(QStringLiteral("Keyfout bij schrijven factrgl.db"));
    // Also the result for an empty table. With faults found, the text of the last one stays, and
    // its number is the total.
    if (fouten == 0)
        status(QStringLiteral("Geen fouten gevonden!"));
    // Added to the text already shown; with no faults and three such lines it reads "Geen fouten
    // gevonden! ; Regels zonder factuur (ongewijzigd) : 3".
    if (zonderKop > 0)
        status(AlgemeneStatusBar->currentMessage() +
               QStringLiteral(" ; Regels zonder factuur (ongewijzigd) : %1").arg(zonderKop));
}
