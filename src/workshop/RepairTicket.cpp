/*
 * Turns a repair document into the bytes an ESC/POS receipt printer takes. readSettings loads and
 * tests the ini values. build asks copies how many tickets are wanted, has ticketLines compose one
 * and adds those same bytes for each copy. ticketLines writes through the local Ticket class,
 * which strings encoded text and printer commands together in one buffer, so the order of the
 * calls is the order on paper.
 */
#include "workshop/RepairTicket.h"

#include "platform/core/DutchFormat.h"
#include "platform/core/TextHelpers.h"
#include "platform/print/EscPos.h"
#include "platform/print/ReceiptColumns.h"
#include "shell/RovenaIni.h"

#include <algorithm>

namespace
{

using RepairTicket::Kind;
using RepairTicket::Line;

// The paper holds 40 characters: 31 for a description and 9 for its amount, which must add up to
// this width.
constexpr int Width = 40;
constexpr int DescriptionWidth = 31;
constexpr int AmountWidth = 9;
const QString AmountFormat = QStringLiteral("##,##0.00");
// 32 spaces and 8 signs fill the 40 characters, so the rule ends level with the amounts.
const QString UnderscoreLine = Spaties(32) + QString(8, QLatin1Char('_'));
const QString DoubleLine = Spaties(32) + QString(8, QLatin1Char('='));

// The leading spaces place the title on the 40 character line: ten before the 21 characters of the
// first one leave nine behind it.
QString title(Kind kind)
{
    switch (kind) {
    case Kind::Opdrachtbon:
        return QStringLiteral("          O P D R A C H T B O N");
    case Kind::Ontvangstbon:
        return QStringLiteral("          O N T V A N G S T B O N");
    case Kind::Prijsopgave:
        return QStringLiteral("            P R I J S O P G A V E");
    case Kind::Nota:
        return QStringLiteral("        R E P A R A T I E   N O T A");
    // No ticket has no title; copies returns 0 for it, so build does not get as far as composing
    // one.
    case Kind::GeenBon:
        break;
    }
    return {};
}

QString amount(Money value)
{
    return DutchFormat::formatFloat(AmountFormat, value.toDouble());
}

// Sorts its own copy, so the document keeps its sequence. The sort is stable: lines with the same
// volgNr stay as they were entered in the list.
QList<Line> inKeyOrder(QList<Line> lines)
{
    std::stable_sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) { return a.volgNr < b.volgNr; });
    return lines;
}

Money sum(const QList<Line> &lines)
{
    Money total;
    for (const Line &line : lines)
        total += line.prys;
    return total;
}

// Text is encoded for the printer's code page, while commands are added byte for byte. Most calls
// return the ticket itself, so they can be chained.
class Ticket
{
public:
    explicit Ticket(ReceiptCodePage codePage) : m_codePage(codePage) {}

    Ticket &text(const QString &text)
    {
        m_bytes += encodeReceiptText(text, m_codePage);
        return *this;
    }
    Ticket &command(const QByteArray &bytes)
    {
        m_bytes += bytes;
        return *this;
    }
    Ticket &line(const QString &text) { return this->text(text).command(EscPos::lineEnd()); }
    Ticket &lineThenBlank(const QString &text) { return this->text(text).command(EscPos::blankLineEnd()); }
    // The columns arrive already encoded, so they are added as a command and not encoded again.
    Ticket &row(const ReceiptColumns &columns) { return command(columns.bytes()).command(EscPos::lineEnd()); }
    ReceiptColumns columns() const { return ReceiptColumns(m_codePage); }
    QByteArray bytes() const { return m_bytes; }

    // A block of lines under its underlined heading, closed by its total.
    void block(const QString &heading, const QList<Line> &lines, bool amounts, const QString &totalLabel)
    {
        command(EscPos::lineEnd());
        command(EscPos::underlineOn()).text(heading).command(EscPos::underlineOff()).command(EscPos::lineEnd());
        for (const Line &l : inKeyOrder(lines)) {
            // Without amounts the description may use the full 40 characters. The total below is
            // printed either way, so the customer still sees what the labour costs together.
            if (amounts)
                row(columns().left(l.omschrijving, DescriptionWidth).right(amount(l.prys), AmountWidth));
            else
                row(columns().left(l.omschrijving, Width));
        }
        line(UnderscoreLine);
        // The total labels passed in are padded to 31 characters, so the amount falls in the same
        // 9 columns as those above it.
        row(columns().label(totalLabel).right(amount(sum(lines)), AmountWidth));
    }

private:
    ReceiptCodePage m_codePage;
    QByteArray m_bytes;
};

QString individu(const RepairTicket::Customer &klant)
{
    return klant.voorNaam.isEmpty() ? klant.naam : klant.voorNaam + QLatin1Char(' ') + klant.naam;
}

// Expects the postcode without a space: 1234AB is printed as "1234 AB" before the town. With no
// postcode the town stands alone, without leading spaces.
QString pcWp(const RepairTicket::Customer &klant)
{
    if (klant.pc.isEmpty())
        return klant.plaats;
    return klant.pc.left(4) + QLatin1Char(' ') + klant.pc.mid(4, 2) + QLatin1Char(' ') + klant.plaats;
}

} // namespace

Result RepairTicket::readSettings(Settings &settings)
{
    const RovenaSettings ini;
    // Filled apart and copied to the caller at the end, so a failure halfway leaves the caller's
    // settings as they were.
    Settings read;
    for (int n = 1; n <= 6; ++n) {
        read.kop << ini.read(RovenaIni::werkplaatsKop(n));
        read.voet << ini.read(RovenaIni::werkplaatsVoet(n));
    }
    const QString aantalNotas = ini.read(RovenaIni::WerkplaatsAantalNotas);
    // Written by hand, a large count would print that many tickets of every note.
    if (copiesOutOfRange(aantalNotas))
        return Result::failure(copiesOutOfRangeMessage(RovenaIni::WerkplaatsAantalNotas, aantalNotas) +
                               QStringLiteral("; de bon wordt niet afgedrukt."));
    // Parsed only after the range test has passed. The result may be empty, which copies treats as
    // one ticket.
    read.aantalNotas = parseWholeNumber(aantalNotas);
    read.arbeidsloon = ini.isJa(RovenaIni::WerkplaatsArbeidsloon);
    read.logoOpBon = ini.isJa(RovenaIni::WerkplaatsLogoOpBon);
    // Pairs each key with the field it fills, so both rates go through the same test; a rate that
    // cannot be read stops the printing instead of counting as zero.
    const std::pair<RovenaIni::Key, double *> rates[] = {{RovenaIni::Btw1, &read.btw1}, {RovenaIni::Btw2, &read.btw2}};
    for (const auto &[key, rate] : rates) {
        const std::optional<double> value = DutchFormat::parseAmount(ini.read(key).trimmed());
        if (!value)
            return Result::failure(
                QStringLiteral("De instelling %1 in rovena.ini is geen getal.").arg(key.keyName()));
        *rate = *value;
    }
    read.codePage = configuredReceiptCodePage();
    settings = read;
    return Result::success();
}

int RepairTicket::copies(Kind kind, const Settings &settings)
{
    if (kind == Kind::GeenBon)
        return 0;
    // Only a repair note follows the setting. An absent count, 0 or 1 falls through to one ticket,
    // and the other kinds get one whatever is set.
    if (kind == Kind::Nota && settings.aantalNotas && *settings.aantalNotas > 1)
        return *settings.aantalNotas;
    return 1;
}

// The time is passed in rather than read here, so the same document, settings and time give the
// same bytes.
QByteArray RepairTicket::ticketLines(const Document &document, const Settings &settings, const QDateTime &now)
{
    Ticket ticket(settings.codePage);
    if (settings.logoOpBon)
        ticket.command(EscPos::printStoredLogo());
    for (int n = 0; n < settings.kop.size() && n < 6; ++n) {
        const QString &kop = settings.kop.at(n);
        // An empty heading line takes no paper. The blank line after the sixth is therefore left
        // out too when the sixth is empty.
        if (kop.isEmpty())
            continue;
        if (n < 5)
            ticket.line(kop);
        else
            ticket.lineThenBlank(kop);
    }
    ticket.command(EscPos::lineEnd());

    const bool nota = document.kind == Kind::Nota;
    // This number is used twice, in large print at the top and in the barcode, so the two agree.
    const int number = nota ? document.factuurNummer : document.orderNummer;
    // Double height covers the digits only; normal mode is restored before the line ends.
    ticket.text(QStringLiteral("Bonnummer : "))
        .command(EscPos::doubleHeight())
        .text(QString::number(number))
        .command(EscPos::normalMode())
        .command(EscPos::blankLineEnd());
    ticket.line(title(document.kind)).command(EscPos::lineEnd());
    ticket.line(QStringLiteral("Rep. nr. : ") + document.reparatieNummer);
    ticket.line(QStringLiteral("Monteur  : ") + document.monteur);
    ticket.lineThenBlank(QStringLiteral("Klaar    : ") + DutchFormat::date(document.reparatieDatum));

    const Customer &klant = document.klant;
    ticket.line(QStringLiteral("Nummer   : ") + QString::number(klant.nummer));
    ticket.line(QStringLiteral("Naam     : ") + individu(klant));
    ticket.line(QStringLiteral("Adres    : ") + klant.straat + QLatin1Char(' ') + klant.hsnr);
    ticket.line(QStringLiteral("Plaats   : ") + pcWp(klant));
    ticket.lineThenBlank(QStringLiteral("Telefoon : ") + klant.kengetal + QLatin1Char(' ') + klant.telefoon);

    ticket.line(QStringLiteral("Framenr  : ") + document.frameNr);
    if (!document.kenteken.isEmpty())
        ticket.line(QStringLiteral("Kenteken : ") + document.kenteken);
    ticket.line(QStringLiteral("Merk/Type: ") + document.merk + QLatin1Char(' ') + document.type);

    // A document without work lines gets neither the heading nor a zero total; the same holds for
    // material.
    if (!document.arbeid.isEmpty())
        ticket.block(QStringLiteral("Werkzaamheden"), document.arbeid, settings.arbeidsloon,
                     QStringLiteral("Totaal arbeidsloon             "));
    if (!document.materiaal.isEmpty())
        ticket.block(QStringLiteral("Materiaal"), document.materiaal, true,
                     QStringLiteral("Totaal materiaal               "));

    ticket.line(UnderscoreLine);
    // The label is 31 characters wide like the block totals. The double strike commands stand
    // around the amount and are switched off again, so the lines after it print normally.
    ticket.row(ticket.columns()
                   .label(QStringLiteral("TE BETALEN                Euro "))
                   .command(EscPos::doubleStrikeOn())
                   .right(amount(sum(document.arbeid) + sum(document.materiaal)), AmountWidth)
                   .command(EscPos::doubleStrikeOff()));
    ticket.lineThenBlank(DoubleLine);

    // VAT per rate on the sum of that code's lines, not per line.
    const std::pair<int, double> rates[] = {{1, settings.btw1}, {2, settings.btw2}};
    for (const auto &[code, rate] : rates) {
        // Prices include VAT, so the tax is taken out of the sum: 121.00 at a rate of 21 holds
        // 21.00, printed as over 100.00. Lines with another code, such as 0, count in the amount
        // to pay but in neither VAT line.
        Money including;
        for (const QList<Line> *lines : {&document.arbeid, &document.materiaal})
            for (const Line &l : *lines)
                if (l.btw == code)
                    including += l.prys;
        const Money vat = including.vatIncluded(rate);
        // The parts take 4, 5, 9, 9, 3 and 8 characters, 38 together, so the line stays within the
        // paper.
        ticket.command(ticket.columns()
                           .label(QStringLiteral("BTW "))
                           .right(DutchFormat::formatFloat(QStringLiteral("#0.00"), rate), 5)
                           .label(QStringLiteral(" % over: "))
                           .right(amount(including - vat), AmountWidth)
                           .label(QStringLiteral("  ="))
                           .right(DutchFormat::formatFloat(QStringLiteral("#,##0.00"), vat.toDouble()), 8)
                           .bytes());
        // The second rate closes the group with a blank line.
        ticket.command(code == 1 ? EscPos::lineEnd() : EscPos::blankLineEnd());
    }

    if (!document.extraTekst.isEmpty())
        ticket.lineThenBlank(document.extraTekst);

    const QString digits = QString::number(number);
    // "{A" selects code set A of Code 128. The letter keeps an invoice and an order with the same
    // number apart, and the number is padded to ten digits: order 1234 becomes O0000001234.
    const QString code = QStringLiteral("{A") + (nota ? QLatin1Char('F') : QLatin1Char('O')) + Nullen(10 - digits.size()) + digits;
    ticket.command(EscPos::barcodeTextBelow())
        .command(EscPos::barcodeHeight50())
        .command(EscPos::code128(code.toLatin1()))
        .command(EscPos::lineEnd());

    ticket.line(Spaties(12) + DutchFormat::date(now.date()) + QLatin1Char(' ') + DutchFormat::shortTime(now.time()));
    // Footer lines follow the heading's rule: at most six, with empty ones skipped.
    for (int n = 0; n < settings.voet.size() && n < 6; ++n)
        if (!settings.voet.at(n).isEmpty())
            ticket.line(settings.voet.at(n));
    return ticket.bytes();
}

ReceiptPrinterJob RepairTicket::build(const Document &document, const Settings &settings, const QDateTime &now)
{
    ReceiptPrinterJob job;
    const int count = copies(document.kind, settings);
    // For no ticket the job is returned empty, without composing anything.
    if (count == 0)
        return job;
    // Composed once, before the loop, so all copies are identical down to the printed time.
    const QByteArray lines = ticketLines(document, settings, now);
    for (int copy = 0; copy < count; ++copy)
        job.addTicket(lines);
    return job;
}
