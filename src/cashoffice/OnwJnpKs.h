#pragma once

#include "cashoffice/JournalEntries.h"
#include "platform/core/Money.h"
#include "platform/report/Report.h"

#include <QString>

// "Journaalposten kassa": the debit and credit total of each ledger account of the period's
// postings, in ascending account, and their totals.
class TJournaalPostenKassaQuickReport : public Report
{
public:
    // The period as the form shows it; the accounts as posted.
    TJournaalPostenKassaQuickReport(const QString &vanaf, const QString &totEnMet,
                                    QList<JournalEntries::Account> accounts);

    Money debetTotaal, creditTotaal;

private:
    RecordListDataSource m_rows;
};
