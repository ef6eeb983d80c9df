/*
 * Builds the journal for a checked period in one of two ways: as a report made from per-account
 * sums in work tables, or as an export file, in which case no report is returned. The constructor
 * reads the till's ledger account first. It cannot refuse to be constructed, so it reports failure
 * through NietOpenen, which the opener has to read before showing the form.
 */
#include "cashoffice/Journpst.h"

#include "cashoffice/JournalEntries.h"
#include "cashoffice/OnwJnpKs.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Prompts.h"
#include "shell/RovenaIni.h"
#include "shell/ZomDatM.h"

#include <QComboBox>

TJournaalPostenAanmakenForm *JournaalPostenAanmakenForm = nullptr;

TJournaalPostenAanmakenForm::TJournaalPostenAanmakenForm()
    : CashPeriodDialog("JournaalPostenAanmakenForm", QStringLiteral("Journaalposten aanmaken"), 0)
{
    UitvoerComboBox->addItem(QStringLiteral("Bestand"));
    const std::optional<int> account = RovenaSettings().readInteger(RovenaIni::KassaRekNrKassaJournaal);
    if (!account) {
        Prompts::error(QStringLiteral("Rekeningnr. Kassa in Kassa parameters is geen geheel getal"));
        NietOpenen = true;
        return;
    }
    RekNrKassa = *account;
}

bool TJournaalPostenAanmakenForm::toFile() const
{
    return UitvoerComboBox->currentText() == QLatin1String("Bestand");
}

std::unique_ptr<Report> TJournaalPostenAanmakenForm::createReport()
{
    if (!periodChecked())
        return nullptr;
    if (toFile()) {
        exportFile();
        return nullptr;
    }
    return postings();
}

std::unique_ptr<Report> TJournaalPostenAanmakenForm::postings()
{
    // entries is declared before scratch and so destroyed after it, which keeps the reference in
    // scratch valid while the tables are dropped. scratch in turn exists before PrepareTables(),
    // so an exception in any later step still drops them.
    JournalEntries entries(*RovenaDataModule->RovenaDataBase, RekNrKassa);
    // The sums live only as long as the run: the report takes them as rows.
    struct Scratch {
        JournalEntries &entries;
        ~Scratch()
        {
            // An exception leaving a destructor ends the program, so it has to stop here.
            try {
                entries.DestroyTables();
            } catch (const std::exception &) {
                // Dropping a table of this connection's own; nothing to tell the user.
            }
        }
    } scratch{entries};
    entries.PrepareTables();
    entries.postPeriod(vanaf(), totEnMet());
    const QList<JournalEntries::Account> accounts = entries.accounts();
    if (accounts.isEmpty())
        return nullptr;
    return std::make_unique<TJournaalPostenKassaQuickReport>(PeriodeVanafMaskEdit->text(),
                                                             PeriodeTotEnMetMaskEdit->text(), accounts);
}

void TJournaalPostenAanmakenForm::exportFile()
{
    const Result written =
        JournalEntries::BestandAanmaken(*RovenaDataModule->RovenaDataBase, vanaf(), totEnMet());
    if (!written) {
        Prompts::error(written.message);
        return;
    }
    Prompts::information(QStringLiteral("Bestand %1 is aangemaakt").arg(JournalEntries::exportName()));
}
