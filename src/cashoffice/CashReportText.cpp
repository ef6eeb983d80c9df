/*
 * Builds the bytes of a receipt-printer report and wraps them in a print job. read() supplies
 * settings that a Builder keeps by reference, so they must outlive it; heading(), the body lines
 * and ending() then append to one byte array in call order. job() adds the closing printer
 * commands, and now() gives the replaceable clock.
 */
#include "cashoffice/CashReportText.h"

#include "platform/core/DutchFormat.h"
#include "platform/print/EscPos.h"
#include "shell/RovenaIni.h"

namespace CashReportText
{

namespace
{
// Built on first use, so code running during static initialisation can already set or ask the
// clock.
std::function<QDateTime()> &currentClock()
{
    static std::function<QDateTime()> current;
    return current;
}
} // namespace

QDateTime now()
{
    return currentClock() ? currentClock()() : QDateTime::currentDateTime();
}

void setClock(std::function<QDateTime()> clock)
{
    currentClock() = std::move(clock);
}

Settings read()
{
    const RovenaSettings ini;
    Settings settings;
    // Empty header lines are kept here, so index 0 stays KOP1; heading() skips them when printing.
    for (int n = 1; n <= 6; ++n)
        settings.kop << ini.read(RovenaIni::kassaKop(n));
    settings.logoOpBon = ini.isJa(RovenaIni::KassaLogoOpBon);
    settings.codePage = configuredReceiptCodePage();
    return settings;
}

Builder &Builder::heading()
{
    if (m_settings.logoOpBon)
        m_bytes += EscPos::printStoredLogo();
    for (const QString &kop : m_settings.kop)
        if (!kop.isEmpty())
            line(kop);
    // This blank line follows even when all six header lines are empty.
    return line(QString());
}

Builder &Builder::line(const QString &text, bool blankAfter)
{
    m_bytes += encodeReceiptText(text, m_settings.codePage);
    m_bytes += blankAfter ? EscPos::blankLineEnd() : EscPos::lineEnd();
    return *this;
}

Builder &Builder::row(const ReceiptColumns &columns, bool blankAfter)
{
    m_bytes += columns.bytes();
    m_bytes += blankAfter ? EscPos::blankLineEnd() : EscPos::lineEnd();
    return *this;
}

Builder &Builder::ending(const QString &endTitle, const QDateTime &now)
{
    rule(QLatin1Char('='));
    line(endTitle);
    rule(QLatin1Char('='));
    line(QString(12, QLatin1Char(' ')) + DutchFormat::date(now.date()) + QLatin1Char(' ') +
         DutchFormat::shortTime(now.time()));
    rule(QLatin1Char('='));
    return line(QString());
}

ReceiptPrinterJob job(const QByteArray &text)
{
    ReceiptPrinterJob job;
    // The cut and reset go in under CutName, apart from the text, so the text must not end with
    // them itself.
    job.addTicket(text, CutName, EscPos::feedAndCut() + EscPos::initialise());
    return job;
}

QString amountA(double value)
{
    return DutchFormat::formatFloat(QStringLiteral("###,##0.00"), value);
}

QString amountB(double value)
{
    return DutchFormat::formatFloat(QStringLiteral("#,###,##0.00"), value);
}

} // namespace CashReportText
