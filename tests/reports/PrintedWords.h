#pragma once

#include "support/PdfWords.h"

#include <QStringList>

// What a reader of the printed pages stumbles over: the words printed over each other, and each
// text of `apart` that is not found as a word of its own because it ran into its neighbour.
inline QStringList layoutFaults(const ReportDocument &document, const QStringList &apart)
{
    const std::vector<PdfWord> words = pdfWords(document);
    QStringList faults = overlappingWords(words);
    for (const QString &text : apart)
        if (std::none_of(words.begin(), words.end(), [&](const PdfWord &w) { return w.text == text; }))
            faults << QStringLiteral("'%1' runs into its neighbour").arg(text);
    return faults;
}
