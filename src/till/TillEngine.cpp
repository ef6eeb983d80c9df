/*
 * Loads the settings the till runs on and keeps the state of the log-on and the current receipt.
 * readSettings has to succeed first, because it sets context.KassaNummer, on which the receipt and
 * session queries rely. A log-on runs from beginLogOn through the dialog's filling of context to
 * finishLogOn, after which resume can look up the cashier's open receipt. Writes on that receipt
 * go through onCurrentReceipt, which adjusts bonnummer, regel and totals when the store refuses
 * and then passes the refusal on.
 */
#include "till/TillEngine.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/Database.h"
#include "platform/print/ReceiptPrinterJob.h"
#include "shell/RovenaIni.h"
#include "till/TillCheckout.h"
#include "till/TillTables.h"
#include "till/WorkstationTill.h"

namespace
{
// Tens run from 1 to 7 and units from 1 to 3. A table row numbered 14 or 40 fits no place in the
// grid and is skipped by buttons().
const QList<int> ButtonNumbers{11, 12, 13, 21, 22, 23, 31, 32, 33, 41, 42, 43,
                               51, 52, 53, 61, 62, 63, 71, 72, 73};

// Falls back on the key's own default when no integer can be read; a default text that is no
// number would give 0.
int wholeOr(const RovenaSettings &ini, const RovenaIni::Key &key)
{
    return ini.readInteger(key).value_or(RovenaIni::Key(key).defaultText().toInt());
}
} // namespace

TillEngine::TillEngine(Database &db) : m_db(db)
{
}

std::optional<QString> TillEngine::readSettings()
{
    const RovenaSettings ini;
    // The loop below appends, so without clearing, a second call would leave twelve lines in each
    // list.
    settings.kop.clear();
    settings.voet.clear();
    for (int n = 1; n <= 6; ++n) {
        settings.kop << ini.read(RovenaIni::kassaKop(n));
        settings.voet << ini.read(RovenaIni::kassaVoet(n));
    }
    // The till cannot compute a line's VAT without both rates.
    for (const auto &[key, rate] : {std::pair{RovenaIni::Btw1, &settings.rates.btw1},
                                    std::pair{RovenaIni::Btw2, &settings.rates.btw2}}) {
        // Each rate is stored as soon as it is parsed. After a returned message the settings may
        // be partly filled, so the caller must not carry on with them.
        const std::optional<double> value = DutchFormat::parseAmount(ini.read(key));
        if (!value)
            return QStringLiteral("Het BTW-percentage %1 in [%2] van de instellingen is geen getal; "
                                  "kassa wordt niet opgestart!")
                .arg(key.keyName(), key.sectionName());
        *rate = *value;
    }
    settings.aantalNotas = ini.read(RovenaIni::KassaAantalNotas);
    // Written by hand, a large count would print that many receipts at every checkout.
    if (copiesOutOfRange(settings.aantalNotas))
        return copiesOutOfRangeMessage(RovenaIni::KassaAantalNotas, settings.aantalNotas) +
               QStringLiteral("; kassa wordt niet opgestart!");
    // On unless the setting reads exactly "NEE"; an unexpected text leaves the hand terminal on.
    settings.handterminal = ini.read(RovenaIni::KassaHandterminal) != QLatin1String("NEE");
    settings.bon = ini.read(RovenaIni::KassaBon) == QLatin1String("AAN");
    settings.hoofdgroepHand = wholeOr(ini, RovenaIni::KassaHoofdgroepHand);
    settings.groepHand = wholeOr(ini, RovenaIni::KassaGroepHand);
    settings.subgroepHand = wholeOr(ini, RovenaIni::KassaSubgroepHand);
    settings.logoOpBon = ini.isJa(RovenaIni::KassaLogoOpBon);
    settings.aanmeldenTransactie = ini.read(RovenaIni::KassaAanmelden) == QLatin1String("TRANSACTIE");
    settings.aanmeldenGrafisch = ini.isJa(RovenaIni::KassaAanmeldenGrafisch);

    const std::optional<int> till = WorkstationTill::number();
    if (!till)
        return WorkstationTill::invalidMessage();
    context.KassaNummer = *till;
    return std::nullopt;
}

std::optional<QString> TillEngine::oldOpenReceiptsNotice(const QDate &today)
{
    const QDate date = ReceiptStore::firstOpenOfAnotherDay(m_db, context.KassaNummer, today);
    if (!date.isValid())
        return std::nullopt;
    return QStringLiteral("Er zijn nog openstaande bonnen van: ") + DutchFormat::date(date) +
           QStringLiteral("\nDeze moeten eerst afgehandeld worden!");
}

TillSessions::StartCheck TillEngine::sessionCheck(const QDate &today)
{
    return TillSessions::check(m_db, context.KassaNummer, today);
}

QList<TillEngine::Button> TillEngine::buttons()
{
    QList<Button> defined;
    const auto rows = m_db.select(QStringLiteral("SELECT \"Knop\", \"Sneltoets\", \"KnopTekst\", \"KnopKleur\", "
                                                 "\"TekstKleur\" FROM %1 ORDER BY \"Knop\"")
                                      .arg(Database::quoteIdentifier(TillTables::Buttons)));
    for (const SqlRow &row : rows) {
        if (!ButtonNumbers.contains(row[0].toInt()))
            continue;
        // The colours are read as 64 bits and then narrowed, so a value stored as 4294967295
        // becomes -1 with the same 32 bits.
        defined.append({row[0].toInt(), QStringLiteral("(%1) %2").arg(row[1].toString(), row[2].toString()),
                        qint32(row[3].toLongLong()), qint32(row[4].toLongLong())});
    }
    return defined;
}

// The receipt state goes back to none as well, so the next cashier does not inherit a receipt
// number, quantity or return mode. The database is not touched: an open receipt can still be found
// by resume().
void TillEngine::beginLogOn()
{
    context.Aangemeld = false;
    context.AanmeldPogingen = 0;
    context.logOnFailure.clear();
    bonnummer = 0;
    totals = {};
    retour = false;
    aantal = 1;
    regel = 0;
    nulBonMogelijk = true;
    opnieuwAanmelden = false;
}

bool TillEngine::finishLogOn()
{
    if (!context.Aangemeld)
        return false;
    const auto rows = m_db.select(QStringLiteral("SELECT \"Naam\" FROM \"PERSONL\" WHERE \"Nummer\" = ?"),
                                  {context.BediendeNummer});
    if (rows.isEmpty())
        return false;
    bediendeNaam = rows.first()[0].toString();
    return true;
}

// Needs the cashier's number in context. With no open receipt, bonnummer 0 makes recomputeTotals
// clear the totals without a query.
void TillEngine::resume()
{
    const QList<int> open = ReceiptStore::openReceipts(m_db, context.KassaNummer, context.BediendeNummer);
    bonnummer = open.isEmpty() ? 0 : open.last();
    recomputeTotals();
}

// Exceptions other than a conflict pass through unchanged, which lets onCurrentReceipt recognise
// the store's refusals.
void TillEngine::tillWrite(const std::function<void()> &write, const QString &notDone)
{
    try {
        write();
    } catch (const TransactionConflict &) {
        // The server's own text is English and says nothing to a cashier; the write was undone whole.
        throw DatabaseError(QStringLiteral("Een andere kassa schreef op hetzelfde moment dezelfde gegevens. ") +
                            notDone);
    }
}

void TillEngine::onCurrentReceipt(const std::function<void()> &write, const QString &notDone)
{
    // The view follows what the other workstation left; a failure reading it leaves what was shown,
    // since the refusal is what the cashier is told.
    const auto refresh = [this] {
        try {
            recomputeTotals();
        } catch (...) {
        }
    };
    try {
        tillWrite(write, notDone);
    } catch (const ReceiptStore::NotOpen &) {
        // Cleared before resume() is tried: if looking up the open receipts fails, the view is
        // empty instead of still showing the lost receipt.
        bonnummer = 0;
        regel = 0;
        totals = {};
        nulBonMogelijk = true;
        try {
            resume();
        } catch (...) {
        }
        // The inner handler has ended here, so this rethrows the store's refusal and not a failure
        // from resume().
        throw;
    } catch (const ReceiptStore::LineGone &) {
        // The receipt is still the current one, so its number stays and just the cursor goes back
        // to the last line.
        regel = 0;
        refresh();
        throw;
    } catch (const TillCheckout::TotalChanged &) {
        refresh();
        throw;
    }
}

bool TillEngine::anyOpenReceiptOfTill()
{
    return !ReceiptStore::openReceipts(m_db, context.KassaNummer).isEmpty();
}

void TillEngine::recomputeTotals()
{
    totals = bonnummer ? ReceiptStore::TotalenBerekenen(m_db, bonnummer) : ReceiptTotals{};
    // This switches the flag off but not on again; beginLogOn and the NotOpen handler set it to
    // true before resume() comes here.
    if (totals.lines > 0)
        nulBonMogelijk = false;
}

Result TillEngine::send(const ReceiptPrinterJob &job) const
{
    return job.printTo(printerName);
}
