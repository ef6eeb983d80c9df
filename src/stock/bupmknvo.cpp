/*
 * Saves the counted parts stock to an archive on the chosen drive. The base form receives the
 * texts and the button name, and act() does the work: read the counts, build the archive in
 * memory, write it out and report the outcome.
 */
#include "stock/bupmknvo.h"

#include "platform/sys/Paths.h"
#include "platform/sys/WholeFile.h"
#include "platform/ui/Prompts.h"
#include "shell/BackupDriveComboBox.h"
#include "shell/ZomDatM.h"
#include "stock/StockCountArchive.h"

TBackupMakenVoorraadOnderdelenForm::TBackupMakenVoorraadOnderdelenForm()
    : StockCountBackupForm("BackupMakenVoorraadOnderdelenForm",
                           QStringLiteral("Een backup van de voorraadopname onderdelen maken"),
                           QStringLiteral("Reserve kopie maken op drive"), "MakenBitBtn",
                           QStringLiteral("&Reserve kopie maken"))
{
}

void TBackupMakenVoorraadOnderdelenForm::act()
{
    // Reading and building come before the drive is touched, so a failure in either leaves an
    // earlier copy as it was. An empty count isn't refused: it is written too and reported as 0
    // articles.
    const QList<StockCount::Row> rows = StockCount::readPartsCounts(*RovenaDataModule->RovenaDataBase);
    const QByteArray archive = StockCountArchive::write(rows);
    // Drive C's folder may not be there yet on a new workstation; another drive's folder is its
    // medium, which is in or not.
    if (BackupDriveComboBox->drive() == QLatin1Char('C'))
        Paths::makeDriveFolder(QLatin1Char('C'));
    if (const Result written = WholeFile::write(archivePath(), archive); !written) {
        Prompts::error(
            QStringLiteral("De reserve kopie van de voorraadopname is niet gemaakt op drive %1 (%2). "
                           "Een vorige reserve kopie is gebleven zoals hij was.")
                .arg(driveName(), written.message));
        return;
    }
    Prompts::information(
        QStringLiteral("De reserve kopie van de voorraadopname (%1 artikelen) is gemaakt op drive %2.")
            .arg(rows.size())
            .arg(driveName()));
}
