#include "till/TillInvoice.h"

#include "platform/db/Database.h"
#include "platform/db/DocumentLock.h"
#include "platform/db/RowWriter.h"
#include "platform/db/SqlName.h"
#include "sales/DocumentMoves.h"
#include "sales/PartLineStock.h"
#include "sales/SalesTables.h"
#include "till/TillTables.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace
{

Money money(const QVariant &value)
{
    return Money::fromDouble(value.toDouble());
}

// The receipt line holds 40 characters of text.
constexpr int LineText = 40;

// What was paid already, taken off the invoice's lines it paid for: per group and VAT code of
// the lines that go the payment's way (not a trade-in against a payment), in proportion to their
// amounts, the last share taking the cents the rounding left. The day report then counts in each
// group and VAT rate only what the till took, and no article for a share: its quantity is 0.
QList<ReceiptLine> paidAlready(const QList<ReceiptLine> &invoiceLines, Money paid,
                               const TillInvoice::HandGroups &hand, int klant, int nummer)
{
    QList<ReceiptLine> shares;
    for (const ReceiptLine &line : invoiceLines) {
        if (line.totaal.isZero() || (line.totaal.cents() > 0) != (paid.cents() > 0))
            continue;
        auto same = std::find_if(shares.begin(), shares.end(), [&line](const ReceiptLine &s) {
            return std::tie(s.hfdGroep, s.groep, s.subgroep, s.btwCode) ==
                   std::tie(line.hfdGroep, line.groep, line.subgroep, line.btwCode);
        });
        if (same == shares.end()) {
            ReceiptLine share;
            share.hfdGroep = line.hfdGroep;
            share.groep = line.groep;
            share.subgroep = line.subgroep;
            share.btwCode = line.btwCode;
            share.totaal = line.totaal;
            shares << share;
        } else {
            same->totaal += line.totaal;
        }
    }
    if (shares.isEmpty()) {
        // No line goes the payment's way: the manual line's groups, without VAT.
        ReceiptLine share;
        share.hfdGroep = hand.hoofdgroep;
        share.groep = hand.groep;
        share.subgroep = hand.subgroep;
        share.btwCode = 0;
        share.totaal = paid;
        shares << share;
    }
    __int128 base = 0;
    for (const ReceiptLine &share : shares)
        base += share.totaal.cents();
    Money left = paid;
    QList<ReceiptLine> result;
    for (int i = 0; i < shares.size(); ++i) {
        ReceiptLine line = shares[i];
        Money part = left;
        if (i + 1 < shares.size()) {
            // paid x this share's amount / all of them, to the cent, a half away from zero; the
            // ratio is positive and below one, so the part stays within the paid amount.
            const __int128 numerator = __int128(paid.cents()) * line.totaal.cents();
            __int128 cents = numerator / base;
            const __int128 rest = numerator % base;
            if (2 * (rest < 0 ? -rest : rest) >= base)
                cents += numerator < 0 ? -1 : 1;
            part = Money::fromCents(qint64(cents));
            // Shares rounded up may not take more than is left: none turns against the payment.
            if (std::abs(part.cents()) > std::abs(left.cents()))
                part = left;
        }
        left -= part;
        if (part.isZero())
            continue;
        line.omschrijving = QStringLiteral("Reeds betaald");
        line.aantal = 0;
        line.prijs = line.totaal = -part;
        line.klant = klant;
        line.factuurNr = nummer;
        result << line;
    }
    return result;
}

} // namespace

namespace TillInvoice
{

QList<ReceiptLine> lines(Database &db, int nummer, const HandGroups &hand)
{
    const std::optional<QVariant> status = DocumentLock::lockHeader(
        db, SalesTables::Header, QStringLiteral("Nummer"), nummer, QStringLiteral("Status"));
    // Only an invoice: an order's payment would belong to no invoice.
    if (!status || status->toInt() <= 0)
        throw Refused(QStringLiteral("Factuur niet gevonden!"));
    // Its credit invoice has undone it: the settlement would refuse its lines.
    if (RowWriter::exists(db, SalesTables::Header, {{QStringLiteral("GecrediteerdeFactuur"), nummer}}))
        throw Refused(DocumentMoves::AlreadyCreditedMessage);
    const auto invoice = db.select(
        QStringLiteral("SELECT F.%1, B.%1, F.%2 FROM %3 F LEFT JOIN %4 B ON B.%5 = %7 WHERE F.%6 = ?")
            .arg(q(QStringLiteral("Bedrag")), q(QStringLiteral("Klant")), q(SalesTables::Header),
                 q(SalesTables::Payments), q(QStringLiteral("FactuurNr")), q(QStringLiteral("Nummer")),
                 SalesTables::asWholeNumber(db.isPostgres(), QStringLiteral("F.") + q("Nummer"))),
        {nummer});
    const Money paid = money(invoice.first()[1]);
    if ((money(invoice.first()[0]) - paid).isZero())
        throw Refused(PaidMessage);
    const int onOpenReceipt =
        db.selectValue(
              QStringLiteral("SELECT COUNT(*) FROM %1 L JOIN %2 H ON H.%3 = L.%3 WHERE L.%4 = ? AND H.%5 = ?")
                  .arg(q(TillTables::Lines), q(TillTables::Headers), q(QStringLiteral("Bonnummer")),
                       q(QStringLiteral("FactuurNr")), q(QStringLiteral("Status"))),
              {nummer, ReceiptStatus::Open})
            .toInt();
    if (onOpenReceipt > 0)
        throw Refused(QStringLiteral("Deze factuur staat al op een open kassabon!"));

    QList<ReceiptLine> receipt;
    const int klant = invoice.first()[2].toInt();
    const auto bookings = db.select(
        QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM %7 WHERE %8 = ? ORDER BY %1")
            .arg(q(QStringLiteral("VolgNr")), q(QStringLiteral("Hoofdgroep")), q(QStringLiteral("Groep")),
                 q(QStringLiteral("SubGroep")), q(QStringLiteral("Klant")), q(QStringLiteral("Korting")),
                 q(SalesTables::Bookings), q(QStringLiteral("VerkoopNr"))),
        {nummer});
    for (const SqlRow &booking : bookings) {
        const int volgNr = booking[0].toInt();
        const int hoofdgroep = booking[1].toInt();
        const auto lineOf = [&](const QString &table, const QString &fields) {
            const auto rows = db.select(
                QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?")
                    .arg(fields, q(table), q(QStringLiteral("FactuurNr")), q(QStringLiteral("VolgNr"))),
                {nummer, volgNr});
            return rows.isEmpty() ? SqlRow() : rows.first();
        };
        ReceiptLine line;
        line.aantal = 1;
        if (hoofdgroep == 1) {
            const SqlRow r = lineOf(SalesTables::TwoWheelerLines,
                                    QStringLiteral("%1, %2, %3, %4, %5, %6, %7")
                                        .arg(q(QStringLiteral("ArtikelNr")), q(QStringLiteral("LevKey")),
                                             q(QStringLiteral("SpecificatieNr")), q(QStringLiteral("Type")),
                                             q(QStringLiteral("Prys")), q(QStringLiteral("InkoopPrys")),
                                             q(QStringLiteral("Btw"))));
            if (r.isEmpty())
                continue;
            line.artikelCode = r[0].toString();
            line.levKey = r[1].toString();
            line.specificatieNr = r[2].toInt();
            line.omschrijving = r[3].toString().left(LineText);
            line.korting = money(booking[5]);
            line.prijs = line.totaal = money(r[4]) - line.korting;
            line.inkoopprijs = money(r[5]);
            line.btwCode = r[6].toInt();
        } else if (hoofdgroep == 2) {
            const SqlRow r = lineOf(SalesTables::PartLines,
                                    QStringLiteral("%1, %2, %3, %4, %5, %6")
                                        .arg(q(QStringLiteral("ArtikelNr")), q(QStringLiteral("LevKey")),
                                             q(QStringLiteral("Omschrijving")), q(QStringLiteral("Prys")),
                                             q(QStringLiteral("InkoopPrys")), q(QStringLiteral("Btw"))));
            if (r.isEmpty())
                continue;
            const auto [pieces, text] = PartLineStock::splitDescription(r[2].toString());
            line.artikelCode = r[0].toString();
            line.levKey = r[1].toString();
            line.omschrijving = text.left(LineText);
            line.aantal = qMax(1, pieces);
            line.totaal = money(r[3]);
            line.prijs = Money::fromDouble(line.totaal.toDouble() / line.aantal);
            line.inkoopprijs = money(r[4]);
            line.btwCode = r[5].toInt();
        } else if (hoofdgroep == 3) {
            const SqlRow r = lineOf(SalesTables::LabourLines,
                                    QStringLiteral("%1, %2, %3, %4")
                                        .arg(q(QStringLiteral("CodeNr")), q(QStringLiteral("Omschrijving")),
                                             q(QStringLiteral("Prys")), q(QStringLiteral("Btw"))));
            if (r.isEmpty())
                continue;
            line.artikelCode = r[0].isNull() ? QString() : r[0].toString();
            line.omschrijving = r[1].toString().left(LineText);
            line.prijs = line.totaal = money(r[2]);
            line.btwCode = r[3].toInt();
        } else
            continue;
        line.hfdGroep = hoofdgroep;
        line.groep = booking[2].toInt();
        line.subgroep = booking[3].toInt();
        line.klant = booking[4].toInt();
        line.factuurNr = nummer;
        line.factuurVolgNr = volgNr;
        receipt << line;
    }
    // What was paid already is taken off, so the receipt asks only what is still open.
    if (!paid.isZero())
        receipt << paidAlready(receipt, paid, hand, klant, nummer);
    return receipt;
}

} // namespace TillInvoice
