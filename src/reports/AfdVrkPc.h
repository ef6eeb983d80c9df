#pragma once

#include "reports/SalesReportForm.h"

#include <QVariantMap>
#include <QVector>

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

    // The rows of one run, kept by the run itself: a run on another workstation or connection
    // never sees them. MaakTempTabellen starts them empty for the chosen level,
    // VerwijderTempTabellen lets them go.
    void MaakTempTabellen();
    void VerwijderTempTabellen();

    static QString exportPath();

protected:
    std::unique_ptr<Report> createReport() override;

private:
    bool details() const;
    void writeExport(const QVector<QVariantMap> &lines);

    QVector<QVariantMap> m_rows;
};
