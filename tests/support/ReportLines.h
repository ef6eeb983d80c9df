#pragma once

#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"

#include <QString>
#include <QStringList>

// Reads a report's text dump back as the lines a reader sees: each time the element `first`
// prints a new line starts with its text, and the texts of the elements in `then` that print
// after it follow, joined by blanks.
//   ReportLines printed(*report.prepare());
//   printed.lines("CodeQRDBText", {"VoorraadQRDBText"}) == {"A1 3", "A2 -2"}
class ReportLines
{
public:
    explicit ReportLines(const ReportDocument &document) : m_dump(reportTextDump(document)) {}

    QStringList lines(const QString &first, const QStringList &then = {}) const
    {
        QStringList result;
        for (const QString &line : m_dump.split(QLatin1Char('\n'))) {
            const QStringList parts = line.split(QLatin1Char('\t'));
            if (parts.size() < 5)
                continue;
            if (parts[1] == first)
                result << parts[4];
            else if (!result.isEmpty() && then.contains(parts[1]))
                result.last() += QLatin1Char(' ') + parts[4];
        }
        return result;
    }
    // The text of the element where it first prints; "(none)" when it never does.
    QString text(const QString &element) const
    {
        for (const QString &line : m_dump.split(QLatin1Char('\n'))) {
            const QStringList parts = line.split(QLatin1Char('\t'));
            if (parts.size() >= 5 && parts[1] == element)
                return parts[4];
        }
        return QStringLiteral("(none)");
    }
    const QString &dump() const { return m_dump; }

private:
    QString m_dump;
};
