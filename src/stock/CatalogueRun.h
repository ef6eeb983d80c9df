#pragma once

#include "platform/ui/FormEvents.h"
#include "stock/CatalogueImport.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QProgressBar;
class QPushButton;

// A form that reads catalogues: while it reads, its buttons are disabled and it does not close.
class CatalogueImportDialog : public FormEvents<QDialog>
{
    Q_OBJECT
public:
    using FormEvents<QDialog>::FormEvents;
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

    // A run of the form: the buttons are disabled while it lives and come back however it ends.
    class Running
    {
    public:
        Running(CatalogueImportDialog &form, QList<QPushButton *> buttons);
        ~Running();
        Running(const Running &) = delete;
        Running &operator=(const Running &) = delete;

    private:
        CatalogueImportDialog &m_form;
        QList<QPushButton *> m_buttons;
    };

private:
    bool m_running = false;
};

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
