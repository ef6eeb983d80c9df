#include "stock/bupmknvo.h"

#include "platform/ui/Prompts.h"
#include "shell/ZomDatM.h"
#include "stock/StockCountArchive.h"

#include <QSaveFile>

TBackupMakenVoorraadOnderdelenForm::TBackupMakenVoorraadOnderdelenForm()
    : StockCountBackupForm("BackupMakenVoorraadOnderdelenForm",
                           QStringLiteral("Een backup van de voorraadopname onderdelen maken"),
                           QStringLiteral("Reserve kopie maken op drive"), "MakenBitBtn",
                           QStringLiteral("&Reserve kopie maken"))
{
}

void TBackupMakenVoorraadOnderdelenForm::act()
{
    const QList<StockCount::Row> rows = StockCount::readPartsCounts(*RovenaDataModule->RovenaDataBase);
    const QByteArray archive = StockCountArchive::write(rows);
    QSaveFile file(archivePath());
    if (!file.open(QIODevice::WriteOnly) || file.write(archive) != archive.size() || !file.commit()) {
        Prompts::error(
            QStringLiteral("De reserve kopie van de voorraadopname is niet gemaakt op drive %1: %2")
                .arg(driveName(), file.errorString()));
        return;
    }
    Prompts::information(
        QStringLiteral("De reserve kopie van de voorraadopname (%1 artikelen) is gemaakt op drive %2.")
            .arg(rows.size())
            .arg(driveName()));
}
