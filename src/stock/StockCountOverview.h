#pragma once

#include "platform/report/ReportSelectionDialog.h"
#include "stock/StockCount.h"

class StockCountReport;

// The overview of a stocktaking: "&Doorgaan" makes the list of count, stock and difference per
// article afresh (a scratch table of this workstation), prints or previews it, lets the form act on
// it (afterReport) and drops it.
class StockCountOverview : public ReportSelectionDialog
{
    Q_OBJECT
public:
    StockCountOverview(const StockCount::Kind &kind, const char *objectName, const QString &caption,
                       int helpContext);

    QPushButton *SluitenBitBtn;

    void run();

protected:
    virtual std::unique_ptr<StockCountReport> makeReport() = 0;
    // After the output went through, while the list still exists.
    virtual void afterReport() {}
    std::unique_ptr<Report> createReport() override;

private:
    void dropList();

    const StockCount::Kind &m_kind;
    bool m_built = false;
};
