// The sales of the hand terminal into the current receipt: fetched, checked whole, shown to the
// cashier, added on confirmation, and only then deleted on the terminal.
#include "till/TillEngine.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/ui/Prompts.h"
#include "till/DataCollectorLink.h"
#include "till/TillDevices.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>

namespace
{

// One line of the terminal's file: barcode;price;quantity;rest. Pieces between the third and the
// last separator are ignored.
struct SaleLine {
    int number = 0; // in the file, from 1
    QString text;   // as the file holds it, for the messages
    QString barcode;
    Money prijs;
    int aantal = 0;
    Money totaal;
};

// "Regel 3 van het bestand van de handterminal (...): " in front of what is wrong with the line.
QString whereIs(const SaleLine &sale)
{
    return QStringLiteral("Regel %1 van het bestand van de handterminal (%2): ")
        .arg(sale.number)
        .arg(sale.text);
}

QString refused(const SaleLine &sale, const AmountOutOfRange &error, const QString &what = QString())
{
    QString message = error.message();
    message[0] = message[0].toLower();
    return whereIs(sale) + what + message + QStringLiteral(" Er is niets ingelezen.");
}

// The sale lines, or the message that rejects the whole file.
std::optional<QString> readSales(QByteArray bytes, QList<SaleLine> &sales)
{
    // A terminal that writes UTF-8 may put a byte order mark in front; it is no part of the barcode.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // The terminal writes a price with a point for decimals, never with thousands or an exponent.
    static const QRegularExpression price(QStringLiteral("^-?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    const QList<QByteArray> lines = bytes.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList pieces =
            QString::fromLatin1(lines[i]).remove(QLatin1Char('\r')).split(QLatin1Char(';'));
        SaleLine sale;
        sale.number = i + 1;
        sale.text = QString::fromLatin1(lines[i]).trimmed();
        sale.barcode = pieces.value(0).trimmed();
        if (sale.barcode.isEmpty())
            continue;
        const QString priceText = pieces.value(1).trimmed();
        if (!price.match(priceText).hasMatch())
            return whereIs(sale) +
                   QStringLiteral("de prijs is geen bedrag met een punt voor de centen (zoals "
                                  "12.50). Er is niets ingelezen.");
        bool ok = false;
        sale.aantal = pieces.value(2).trimmed().toInt(&ok);
        if (!ok || sale.aantal == 0)
            return whereIs(sale) + QStringLiteral("het aantal is geen geheel getal. Er is niets ingelezen.");
        try {
            sale.prijs = Money::fromDouble(QLocale::c().toDouble(priceText));
            sale.totaal = sale.prijs * sale.aantal;
        } catch (const AmountOutOfRange &error) {
            return refused(sale, error);
        }
        sales << sale;
    }
    return std::nullopt;
}

// The lines the summary lists one by one.
constexpr qsizetype SummaryLines = 8;

QString amount(Money m)
{
    return DutchFormat::formatFloat(QStringLiteral("##,##0.00"), m.toDouble());
}

} // namespace

void TillEngine::dataCollectorImport()
{
    if (!settings.handterminal)
        return;
    if (!dataCollector)
        dataCollector = std::make_shared<DropFolderLink>();
    DataCollectorLink &link = *dataCollector;
    using namespace DataCollector;
    const auto open = [&] { link.HM_OpenCommPort(Port, BaudCode, DataBits, Parity, StopBits); };
    const auto eachStation = [&](const std::function<void(char)> &call) {
        for (const char station : Stations)
            call(station);
    };
    const auto warmStart = [&] {
        open();
        eachStation([&](char s) { link.HM_warm_start(Port, s); });
        link.HM_CloseCommPort(Port);
        open();
    };
    // The terminal's program runs again whatever became of the import.
    struct Restart {
        std::function<void()> run;
        ~Restart() { run(); }
    } restart{[&] {
        warmStart();
        eachStation([&](char s) { link.HM_run(Port, s, TerminalProgram); });
        link.HM_CloseCommPort(Port);
    }};

    const QString local = localCopy();
    QFile::remove(local);
    warmStart();
    eachStation([&](char s) { UploadTerminalFile(link, Port, s, RemoteFile, local); });
    link.HM_CloseCommPort(Port);

    QFile file(local);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();
    QFile::remove(local);
    if (bytes.trimmed().isEmpty()) {
        Prompts::information(QStringLiteral("Er is niets van de handterminal ontvangen."));
        return;
    }
    QList<SaleLine> sales;
    if (const std::optional<QString> rejected = readSales(bytes, sales)) {
        Prompts::error(*rejected);
        return;
    }

    QList<ReceiptLine> lines;
    QStringList summary;
    Money total;
    // The receipt's total with the lines must stay an amount too: checked here, before the cashier
    // is asked, not once the lines are being added.
    Money receiptTotal = bonnummer ? ReceiptStore::TotalenBerekenen(m_db, bonnummer).total : Money();
    for (const SaleLine &sale : sales) {
        const auto rows = m_db.select(
            QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8 FROM %9 WHERE UPPER(%10) = "
                           "UPPER(?) ORDER BY %1, %2")
                .arg(q(QStringLiteral("Code")), q(QStringLiteral("LevKey")), q(QStringLiteral("Omschryving")),
                     q(QStringLiteral("Inkoopprijs1")), q(QStringLiteral("Groep")),
                     q(QStringLiteral("SubGroep")), q(QStringLiteral("Btw")), q(QStringLiteral("VerkPrys")))
                .arg(q(QStringLiteral("ARTIKEL")), q(QStringLiteral("Barcode"))),
            {sale.barcode});
        if (rows.isEmpty()) {
            summary << QStringLiteral("%1   onbekend artikel, overgeslagen").arg(sale.barcode);
            continue;
        }
        const SqlRow &art = rows.first();
        ReceiptLine line;
        line.artikelCode = art[0].toString();
        line.levKey = art[1].toString();
        line.omschrijving = art[2].toString();
        line.aantal = sale.aantal;
        // The terminal's price is what the customer was charged.
        line.prijs = sale.prijs;
        line.totaal = sale.totaal;
        line.inkoopprijs = Money::fromDouble(art[3].toDouble());
        line.groep = art[4].toInt();
        line.subgroep = art[5].toInt();
        line.btwCode = art[6].isNull() ? 1 : art[6].toInt();
        line.barcode = sale.barcode;
        line.hfdGroep = 2;
        try {
            receiptTotal += line.totaal;
            total += line.totaal;
        } catch (const AmountOutOfRange &error) {
            Prompts::error(refused(sale, error, QStringLiteral("het totaal van de bon wordt te groot: ")));
            return;
        }
        lines << line;
        summary << QStringLiteral("%1   %2   %3 x %4 = %5   (artikelprijs %6)")
                       .arg(sale.barcode, line.omschrijving, QString::number(line.aantal), amount(line.prijs),
                            amount(line.totaal), amount(Money::fromDouble(art[7].toDouble())));
    }
    // A long file would push the question off the till's screen: the first lines, then the count.
    const qsizetype read = summary.size();
    if (read > SummaryLines) {
        summary = summary.mid(0, SummaryLines);
        summary << QStringLiteral("... en nog %1 regels").arg(read - SummaryLines);
    }
    summary
        << QString()
        << QStringLiteral("%1 regels ingelezen, %2 overgeslagen").arg(lines.size()).arg(read - lines.size())
        << QStringLiteral("Totaal ingelezen: ") + amount(total) << QString()
        << QStringLiteral("Correct ingelezen ?");
    if (!Prompts::yesNo(summary.join(QLatin1Char('\n'))))
        return;

    if (!lines.isEmpty()) {
        capture(QDateTime::currentDateTime());
        addLines(lines);
    }
    display(TillDevices::DisplayTeBetalen(totals.total));
    open();
    eachStation([&](char s) { link.HM_delete(Port, s, RemoteFile); });
    link.HM_CloseCommPort(Port);
}
