/*
 * Puts a saved parts count back into the database, replacing the present one. act() runs through a
 * series of gates: a yes/no question, a typed word, the presence of the file, its size and its
 * contents. The database is touched only after the last gate, and each refusal after the
 * confirmation tells the user that nothing has changed.
 */
#include "stock/bupopnvo.h"

#include "platform/db/DbError.h"
#include "platform/ui/Prompts.h"
#include "shell/ZomDatM.h"
#include "stock/StockCountArchive.h"

#include <QFile>

namespace
{

// Must stay in upper case and without outer spaces, because the typed text is upper-cased and
// trimmed before the comparison.
const QString Word = QStringLiteral("LZFCCXW");

} // namespace

TBackupOphalenVoorraadOnderdelenForm::TBackupOphalenVoorraadOnderdelenForm()
    : StockCountBackupForm("BackupOphalenVoorraadOnderdelenForm",
                           QStringLiteral("Een backup van de voorraadopname onderdelen ophalen"),
                           QStringLiteral("Reserve kopie ophalen van drive"), "OphalenBitBtn",
                           QStringLiteral("&Reserve kopie ophalen"))
{
}

void TBackupOphalenVoorraadOnderdelenForm::act()
{
    if (!Prompts::yesNo(
            QStringLiteral("Let op! De bestaande gegevens worden overschreven, wilt u toch doorgaan ?")))
        return;
    const std::optional<QString> typed =
        Prompts::inputBox(QStringLiteral("Bevestiging"), QStringLiteral("Toets in: ") + Word, QString());
    // Cancelling the input box gives no value and ends quietly, just as a wrong word does.
    if (!typed || typed->toUpper().trimmed() != Word)
        return;
    const QString unchanged = QStringLiteral(" De voorraadopname is niet veranderd.");
    QFile file(archivePath());
    if (!file.exists()) {
        Prompts::error(QStringLiteral("Op drive %1 staat geen reserve kopie van de voorraadopname (%2).")
                           .arg(driveName(), StockCountArchive::FileName) +
                       unchanged);
        return;
    }
    // The size is checked before reading, so an oversized file is never loaded whole; the bound on
    // read() below still holds if the file grows in between.
    if (!file.open(QIODevice::ReadOnly) || file.size() > StockCountArchive::MaxSize) {
        Prompts::error(QStringLiteral("De reserve kopie op drive %1 is niet te lezen.").arg(driveName()) +
                       unchanged);
        return;
    }
    const StockCountArchive::Contents contents =
        StockCountArchive::read(file.read(StockCountArchive::MaxSize + 1));
    if (!contents.result) {
        Prompts::error(QStringLiteral("De reserve kopie op drive %1 is niet te gebruiken: %2.")
                           .arg(driveName(), contents.result.message) +
                       unchanged);
        return;
    }
    // The message in the handler says the count is unchanged, so replacePartsCounts() has to be
    // all or nothing when it throws.
    try {
        StockCount::replacePartsCounts(*RovenaDataModule->RovenaDataBase, contents.rows);
    } catch (const DatabaseError &error) {
        Prompts::error(QStringLiteral("De voorraadopname is niet teruggezet: %1.").arg(error.message()) +
                       unchanged);
        return;
    }
    Prompts::information(
        QStringLiteral("De voorraadopname is teruggezet: %1 artikelen.").arg(contents.rows.size()));
}
