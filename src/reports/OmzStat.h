#pragma once

#include "platform/core/Money.h"
#include "reports/SalesReportForm.h"

#include <QString>
#include <functional>

class Database;
class QLineEdit;
class QProgressBar;

// What the turnover statistics add up over the kept two-wheeler lines. A sale line (new, or used
// at a price of 0 or more) counts in purchase, sales and discount; a used line at a price below 0
// is a trade-in. Counts go -1 for a line at a negative price (a correction); VAT is that of the
// high rate in the sum of the lines with VAT code 1, rounded once.
struct TurnoverFigures {
    Money inkoop, verkoop, inruil, korting;
    int aantalInkoop = 0, aantalVerkoop = 0, aantalInruil = 0, aantalKorting = 0;
    Money btwInkoop, btwVerkoop, btwInruil, btwKorting;
};

// The figures of the lines that the statistics' selection keeps, at the high VAT rate btw1;
// step is called once per line read.
TurnoverFigures countTurnover(Database &db, const SalesReportSelection &selection, double btw1,
                              const std::function<void()> &step = {});

// "Omzet statistiek tweewielers": purchase, sales, trade-in and discount figures of a period and a
// group of two-wheelers on the screen. Nothing is printed or stored.
class TOmzetStatistiekTweewielersForm : public SalesReportForm
{
    Q_OBJECT
public:
    TOmzetStatistiekTweewielersForm();

    QProgressBar *OmzetProgressBar;
    QLineEdit *BedragInkoopEdit, *BedragVerkoopEdit, *BedragInruilEdit, *BedragKortingEdit;
    QLineEdit *AantalInkoopEdit, *AantalVerkoopEdit, *AantalInruilEdit, *AantalKortingEdit;
    QLineEdit *GemBedragInkoopEdit, *GemBedragVerkoopEdit, *GemBedragInruilEdit, *GemBedragKortingEdit;
    QLineEdit *BtwBedragInkoopEdit, *BtwBedragVerkoopEdit, *BtwBedragInruilEdit, *BtwBedragKortingEdit;
    QLineEdit *OpbrengstEdit, *GemOpbrengstEdit, *AfdrBtwEdit, *GemMargeEdit, *GemKortingEdit;

    // Derives the averages, profit, VAT to pay, margin and discount and shows them all.
    void VulScherm();

protected:
    // The opening: the fields with their lists and first choices.
    void FormCreate();
    // The focus on the group list.
    void FormShow() override;
    // "&Berekenen": the figures on the screen; there is no report.
    std::unique_ptr<Report> createReport() override;

private:
    TurnoverFigures m_figures;
};
