#pragma once

#include "reports/PostcodeSales.h"
#include "reports/SalesReportForm.h"

class QComboBox;
class QProgressBar;

// "Afdrukken verkochte tweewielers per postcode": the selection of the two-wheeler sales overview,
// the level of detail and the output: the detail list, the totals per postcode and brand, or the
// export file C:\ZomVrkPC.CSV.
class TAfdrukkenVerkopenPostkodeForm : public SalesReportForm
{
    Q_OBJECT
public:
    TAfdrukkenVerkopenPostkodeForm();

    QComboBox *DetailComboBox;
    QProgressBar *VoortgangProgressBar;

    // The rows of one run at the chosen level, kept in memory by the run itself, so that a run on
    // another workstation or connection never meets them. MaakTempTabellen makes them from the
    // run's lines, VerwijderTempTabellen lets them go.
    void MaakTempTabellen(const PostcodeRows &lines);
    void VerwijderTempTabellen();

    static QString exportPath();

protected:
    // The opening: the fields with their lists and first choices.
    void FormCreate();
    std::unique_ptr<Report> createReport() override;

private:
    bool details() const;
    void writeExport(const PostcodeRows &lines);

    PostcodeRows m_rows;
};
