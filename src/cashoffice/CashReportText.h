#pragma once

#include "platform/core/Result.h"
#include "platform/print/ReceiptColumns.h"
#include "platform/print/ReceiptPrinterJob.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <functional>

// What the back office's reports on the receipt printer share: the header lines and logo of
// section KASSA, 42-character lines ending LF CR, and the four documents they are sent as.
namespace CashReportText
{

constexpr int Width = 42;

// The back office's clock: the date and time its reports print and the day its checks take as
// today. Tests set their own; an empty function restores the system clock.
QDateTime now();
void setClock(std::function<QDateTime()> clock);

inline const QString CutName = QStringLiteral("Snij papier + Reset kassabonprinter");

struct Settings {
    QStringList kop; // KOP1 .. KOP6 as stored
    bool logoOpBon = false;
    ReceiptCodePage codePage = ReceiptCodePage::Cp858;
};
// KOP1 .. KOP6 and LOGOOPBON of section KASSA, and the printer's code page.
Settings read();

// One report's bytes, built top to bottom.
class Builder
{
public:
    explicit Builder(const Settings &settings) : m_settings(settings) {}

    // The logo when asked, then every header line that is not empty, then an empty line.
    Builder &heading();
    // Program text or data text as one line; every text is encoded, so none carries a command.
    Builder &line(const QString &text, bool blankAfter = false);
    Builder &row(const ReceiptColumns &columns, bool blankAfter = false);
    Builder &rule(QChar c) { return line(QString(Width, c)); }
    // A report's last lines: its end title, then twelve blanks, the date and the time of now,
    // each between rules of "=", and an empty line.
    Builder &ending(const QString &endTitle, const QDateTime &now);
    ReceiptColumns columns() const { return ReceiptColumns(m_settings.codePage); }
    QByteArray bytes() const { return m_bytes; }

private:
    const Settings &m_settings;
    QByteArray m_bytes;
};

// The report as the four documents the receipt printer gets: printer selected, initialised, the
// text, then seven line feeds, the cut and the reset.
ReceiptPrinterJob job(const QByteArray &text);

// "###,##0.00" and "#,###,##0.00" with the program's separators.
QString amountA(double value);
QString amountB(double value);

} // namespace CashReportText
