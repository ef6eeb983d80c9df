#pragma once

#include "stock/CatalogueImport.h"

#include <QStringList>

class QProgressBar;

// What the catalogue import forms share while they read: the progress bar, yellow during the run,
// one step per line, the window repainted as it goes; back to 0 and its colour afterwards.
class CatalogueRunProgress
{
public:
    explicit CatalogueRunProgress(QProgressBar *bar);
    ~CatalogueRunProgress();
    CatalogueRunProgress(const CatalogueRunProgress &) = delete;
    CatalogueRunProgress &operator=(const CatalogueRunProgress &) = delete;

    CatalogueImport::Progress callback();

private:
    QProgressBar *m_bar;
    QString m_styleSheet;
};

// The problems of a run, one line per catalogue, shown in one message before the run's closing one.
class CatalogueRunReport
{
public:
    // A catalogue that was read: its left-out lines or its failure, when there are any.
    void add(const QString &catalogue, const CatalogueImportResult &result, const QString &errorFile);
    // A ticked catalogue whose supplier has no reader.
    void addWithoutReader(const QString &catalogue, const QString &supplier);
    // Shows the message when there is anything to tell.
    void show() const;
    QStringList lines() const { return m_lines; }

private:
    QStringList m_lines;
};
