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
#include <cmath>

namespace
{

// One line of the terminal's file: barcode;price;quantity;rest. Pieces between the third and the
// last separator are ignored.
struct SaleLine {
    int number = 0; // in the file, from 1
    QString barcode;
    Money prijs;
    int aantal = 0;
};

// The sale lines, or the message that rejects the whole file.
std::optional<QString> readSales(const QByteArray &bytes, QList<SaleLine> &sales)
{
    QLocale c = QLocale::c();
    // "1,000" is no price of the terminal's: it writes a point and never groups thousands.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    const QList<QByteArray> lines = bytes.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList pieces =
            QString::fromLatin1(lines[i]).remove(QLatin1Char('\r')).split(QLatin1Char(';'));
        SaleLine sale;
        sale.number = i + 1;
        sale.barcode = pieces.value(0).trimmed();
        if (sale.barcode.isEmpty())
            continue;
        const QString where = QStringLiteral("Regel %1 van het bestand van de handterminal (%2): ")
                                  .arg(sale.number)
                                  .arg(QString::fromLatin1(lines[i]).trimmed());
        bool ok = false;
        const double price = c.toDouble(pieces.value(1).trimmed(), &ok);
        // "nan" and "inf" read as numbers but are no price.
        if (!ok || !std::isfinite(price))
            return where + QStringLiteral("de prijs is geen getal. Er is niets ingelezen.");
        sale.prijs = Money::fromDouble(price);
        sale.aantal = pieces.value(2).trimmed().toInt(&ok);
        if (!ok || sale.aantal == 0)
            return where + QStringLiteral("het aantal is geen geheel getal. Er is niets ingelezen.");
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
        line.totaal = sale.prijs * sale.aantal;
        line.inkoopprijs = Money::fromDouble(art[3].toDouble());
        line.groep = art[4].toInt();
        line.subgroep = art[5].toInt();
        line.btwCode = art[6].isNull() ? 1 : art[6].toInt();
        line.barcode = sale.barcode;
        line.hfdGroep = 2;
        lines << line;
        total = total + line.totaal;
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
