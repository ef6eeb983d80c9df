/*
 * Turns a receipt into the bytes for an ESC/POS printer and into the print jobs around them. load
 * reads a stored receipt with its lines, text lays one out row by row, and build repeats that text
 * for the wanted number of copies with a cut and, for a sale, the drawer pulse. The article lines
 * come from Receipt, but the payments, change and cashier's name are printed from Print, so a
 * caller that reprints a loaded receipt has to carry them over. Two further jobs open the drawer
 * without printing a receipt.
 */
#include "till/Kassabon.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/print/EscPos.h"
#include "platform/print/ReceiptColumns.h"
#include "platform/print/ReceiptEncoding.h"
#include "shell/RovenaIni.h"
#include "till/TillTables.h"

namespace
{

QString amount(const char *mask, Money value)
{
    return DutchFormat::formatFloat(QString::fromLatin1(mask), value.toDouble());
}

// A null column converts to 0, so an amount that was never filled in reads as zero.
Money money(const QVariant &value)
{
    return Money::fromDouble(value.toDouble());
}

} // namespace

namespace Kassabon
{

// The left join keeps a receipt whose cashier is no longer in the staff table; its name is then
// empty. A caller recognises an unknown number by bonnummer 0, as the default Receipt is returned.
Receipt load(Database &db, int bonnummer)
{
    Receipt receipt;
    // The first arg call fills %1 to %9 and the second %10 to %16, so a column added in the middle
    // renumbers both. The result is read by position below, in the order of the SELECT.
    const auto headers = db.select(
        QStringLiteral("SELECT H.%1, H.%2, H.%3, P.%4, H.%5, H.%6, H.%7, H.%8, H.%9, H.%10, H.%11, H.%12 "
                       "FROM %13 H LEFT JOIN %14 P ON P.%15 = H.%16 WHERE H.%1 = ?")
            .arg(q("Bonnummer"), q("KassaNr"), q("Datum"), q("Naam"), q("Tijd"), q("TotBedrag"),
                 q("Betaalwijze1"), q("BedrBetw1"), q("Betaalwijze2"))
            .arg(q("BedrBetw2"), q("Betaalwijze3"), q("BedrBetw3"),
                 Database::quoteIdentifier(TillTables::Headers), q("PERSONL"), q("Nummer"), q("Bediende")),
        {bonnummer});
    if (headers.isEmpty())
        return receipt;
    const SqlRow &h = headers.first();
    receipt.bonnummer = h[0].toInt();
    receipt.kassaNr = h[1].toInt();
    receipt.datum = Database::fromDb(FieldDef::date(QStringLiteral("Datum")), h[2]).toDate();
    receipt.bediende = h[3].toString();
    receipt.tijd = Database::fromDb(FieldDef::time(QStringLiteral("Tijd")), h[4]).toTime();
    receipt.total = money(h[5]);
    // Kind and amount alternate from column 6: the third payment, p = 2, is read from columns 10
    // and 11. Unused payments are appended too, which keeps the list at three.
    for (int p = 0; p < 3; ++p)
        receipt.payments.append({h[6 + 2 * p].toString(), money(h[7 + 2 * p])});
    receipt.wisselgeld = money(db.selectValue(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(q("Wisselgeld"), Database::quoteIdentifier(TillTables::Headers), q("Bonnummer")),
        {bonnummer}));
    // Sorted by line number, so a reprint shows the lines in the order they were numbered.
    // Quantity and VAT code are read as doubles and rounded to whole numbers.
    for (const SqlRow &row :
         db.select(QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %7 = ? ORDER BY %8")
                       .arg(q("Aantal"), q("Omschrijving"), q("Totaal"), q("BtwCode"), q("BtwBedr"),
                            Database::quoteIdentifier(TillTables::Lines), q("Bonnummer"), q("Bonregel")),
                   {bonnummer}))
        receipt.lines.append({int(std::llround(row[0].toDouble())), row[1].toString(), money(row[2]),
                              int(std::llround(row[3].toDouble())), money(row[4])});
    return receipt;
}

// Builds the receipt from top to bottom by appending to one byte array. The code page is fetched
// once, so all rows of a receipt are encoded alike.
QByteArray text(const Receipt &receipt, const Print &print)
{
    const ReceiptCodePage codePage = configuredReceiptCodePage();
    const auto data = [codePage](const QString &text) { return encodeReceiptText(text, codePage); };
    // A fresh column builder for each row, so no row carries over the columns of the one before.
    const auto row = [codePage] { return ReceiptColumns(codePage); };
    const QByteArray end = EscPos::lineEnd();

    QByteArray bytes;
    if (print.logo)
        bytes += EscPos::printStoredLogo();
    for (const QString &kop : print.kop)
        if (!kop.isEmpty())
            bytes += data(kop) + end;
    bytes += end;
    if (print.copy)
        bytes += data(QStringLiteral("           K A S S A B O N (KOPIE)")) + end;
    else
        bytes += EscPos::doubleSize() + data(QStringLiteral("       KASSABON")) + EscPos::normalSize() + end;
    bytes += end;
    bytes += data(QStringLiteral("Bonnummer : ") + QString::number(receipt.bonnummer)) + end;
    bytes += data(QStringLiteral("Bediende  : ") + print.bediende) + end;

    // The printed total and VAT are summed from the lines while these are printed; receipt.total
    // is not used. Lines with a VAT code other than 1 or 2 count in the total but in neither VAT
    // sum.
    Money total, vatHigh, vatLow;
    if (!receipt.lines.isEmpty()) {
        bytes += end;
        bytes += EscPos::underlineOn() + data(QStringLiteral("  # Omschrijving                    Bedrag")) +
                 EscPos::underlineOff() + end;
        for (const Line &line : receipt.lines) {
            // The widths 3 + 1 + 29 + 9 make a row of 42 columns. The payment rows use 4 + 29 + 9,
            // so their amounts line up under these; change the widths together.
            bytes += row()
                         .right(QString::number(line.aantal), 3)
                         .label(QStringLiteral(" "))
                         .left(line.omschrijving, 29)
                         .right(amount("##,##0.00", line.totaal), 9)
                         .bytes() +
                     end;
            total += line.totaal;
            if (line.btwCode == 1)
                vatHigh += line.btwBedr;
            else if (line.btwCode == 2)
                vatLow += line.btwBedr;
        }
    }
    bytes += data(QStringLiteral("                                 _________")) + end;
    bytes += row()
                 .label(QStringLiteral("    Totaal                 Euro  "))
                 .right(amount("##,##0.00", total), 9)
                 .bytes() +
             end;
    bytes += data(QStringLiteral("                                 =========")) + EscPos::blankLineEnd();

    const auto paymentRow = [&](const QString &kind, Money value) {
        return row()
                   .label(QStringLiteral("    "))
                   .left(kind, 29)
                   .right(amount("##,##0.00", value), 9)
                   .bytes() +
               end;
    };
    // Payments of zero are skipped, so the unused ones of the three leave no empty rows.
    for (const Payment &payment : print.payments)
        if (!payment.amount.isZero())
            bytes += paymentRow(payment.kind, payment.amount);
    if (!print.copy && !print.wisselgeld.isZero())
        bytes += paymentRow(QStringLiteral("Wisselgeld"), print.wisselgeld);

    const auto vatRow = [&](double rate, Money vat) {
        return row()
            .label(QStringLiteral("BTW "))
            .right(DutchFormat::formatFloat(QStringLiteral("#0.00"), rate), 5)
            .label(QStringLiteral(" % bedrag : "))
            .right(amount("###,##0.00", vat), 10)
            .bytes();
    };
    bytes += end;
    // Both VAT rows are printed even when their amount is zero.
    bytes += vatRow(print.rates.btw1, vatHigh) + end;
    bytes += vatRow(print.rates.btw2, vatLow) + EscPos::blankLineEnd();

    // A copy carries the moment of the sale, a first print the moment passed in by the caller; the
    // clock is not read here.
    const QDate datum = print.copy ? receipt.datum : print.now.date();
    const QTime tijd = print.copy ? receipt.tijd : print.now.time();
    bytes += end;
    bytes += data(QString(12, QLatin1Char(' ')) + datum.toString(QStringLiteral("dd-MM-yyyy")) +
                  QLatin1Char(' ') + tijd.toString(QStringLiteral("hh:mm"))) +
             end;
    for (const QString &voet : print.voet)
        if (!voet.isEmpty())
            bytes += data(voet) + end;
    return bytes;
}

// Out of range means below 0 or above MaxCopies, and the minus sign tells which end to take: " -2
// " is trimmed and gives 0, a number that is too large gives MaxCopies. A text that cannot be
// parsed falls through to 1.
int copies(const QString &aantalNotas)
{
    if (copiesOutOfRange(aantalNotas))
        return aantalNotas.trimmed().startsWith(u'-') ? 0 : MaxCopies;
    return parseWholeNumber(aantalNotas).value_or(1);
}

ReceiptPrinterJob build(const Receipt &receipt, const Print &print)
{
    const int n = copies(print.aantalNotas);
    // A sale opens the drawer even when the shop prints no receipt; a copy never does.
    if (n == 0)
        return print.copy ? ReceiptPrinterJob() : drawerAfterSale();
    // The text is made once and shared by all tickets, so the copies are byte for byte the same.
    const QByteArray lines = text(receipt, print);
    // The closing bytes and the document name given to addTicket depend on the same flag and must
    // be changed together.
    const QByteArray closing = print.copy ? EscPos::feedAndCut() + EscPos::initialise()
                                          : EscPos::feedAndCut() + EscPos::openDrawer();
    ReceiptPrinterJob job;
    for (int c = 0; c < n; ++c)
        job.addTicket(lines, print.copy ? CutName : CutAndDrawerName, closing);
    return job;
}

// The printer is selected first, because a device that is not selected ignores the commands sent
// after it.
ReceiptPrinterJob drawerAfterSale()
{
    ReceiptPrinterJob job;
    job.add(ReceiptPrinterJob::PrinterSelectedName, EscPos::selectPrinter());
    job.add(ReceiptPrinterJob::SettingsName, EscPos::initialise());
    job.add(DrawerName, EscPos::openDrawer());
    return job;
}

// Sends the pulse alone, without the select and initialise documents that drawerAfterSale puts
// before it.
ReceiptPrinterJob LadeOpenen()
{
    ReceiptPrinterJob job;
    job.add(NoSaleDrawerName, EscPos::openDrawer());
    return job;
}

} // namespace Kassabon
