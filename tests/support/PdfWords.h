#pragma once

#include "platform/report/ReportOutput.h"

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <optional>
#include <vector>

// The words of a printed page as a reader of the PDF finds them: pdftotext's word boxes, in points.
struct PdfWord {
    int page = 0;
    QString text;
    QRectF box;
};

inline bool havePdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// The document written to a PDF and read back with `pdftotext -bbox`; empty when either fails.
inline std::vector<PdfWord> pdfWords(const ReportDocument &document)
{
    std::vector<PdfWord> words;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("document.pdf"));
    if (!writeReportPdf(document, pdf))
        return words;
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000))
        return words;
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    int page = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.push_back({page, m.captured(5), QRectF(topLeft, bottomRight)});
    }
    return words;
}

// Every pair of words of one page that print over each other, as "page: 'a' over 'b'". A box runs
// from the font's ascent to its descent, so the boxes of rows set one font size apart share a
// strip of the font's leading (an eighth of their height): words over each other share more than
// a quarter of it.
inline QStringList overlappingWords(const std::vector<PdfWord> &words)
{
    QStringList pairs;
    for (size_t i = 0; i < words.size(); ++i)
        for (size_t j = i + 1; j < words.size(); ++j) {
            if (words[i].page != words[j].page)
                continue;
            const QRectF common = words[i].box.intersected(words[j].box);
            const double lower = std::min(words[i].box.height(), words[j].box.height());
            if (common.width() > 1.0 && common.height() > lower / 4)
                pairs << QStringLiteral("%1: '%2' over '%3'").arg(words[i].page).arg(words[i].text, words[j].text);
        }
    return pairs;
}
