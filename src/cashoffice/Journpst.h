#pragma once

#include "cashoffice/CashPeriodDialog.h"

// "Journaalposten aanmaken": the settled takings of a period as journal entries, listed per ledger
// account on screen or paper ("Beeldscherm", "Printer"), or written as the bookkeeping's import file
// ("Bestand"). The till's account comes from the till parameters when the form opens; a value that
// is no whole number keeps the form from opening.
class TJournaalPostenAanmakenForm : public CashPeriodDialog
{
    Q_OBJECT
public:
    TJournaalPostenAanmakenForm();

    bool NietOpenen = false;
    int RekNrKassa = 0;

    bool toFile() const;

protected:
    std::unique_ptr<Report> createReport() override;

private:
    std::unique_ptr<Report> postings();
    void exportFile();
};

extern TJournaalPostenAanmakenForm *JournaalPostenAanmakenForm;
