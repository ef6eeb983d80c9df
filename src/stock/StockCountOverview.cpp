#include "stock/StockCountOverview.h"

#include "platform/db/DbError.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"
#include "stock/StockCountReport.h"

#include <QPushButton>

StockCountOverview::StockCountOverview(const StockCount::Kind &kind, const char *objectName,
                                       const QString &caption, int helpContext)
    : m_kind(kind)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    setHelpContext(this, helpContext);
    useUitvoerComboBox();
    SluitenBitBtn = addSluitenButton();
    // The run goes on after the output, so "&Doorgaan" runs it all.
    disconnect(DoorgaanBitBtn, &QPushButton::clicked, this, &ReportSelectionDialog::DoorgaanBitBtnClick);
    connect(DoorgaanBitBtn, &QPushButton::clicked, this, guardedSlot(this, &StockCountOverview::run));
}

std::unique_ptr<Report> StockCountOverview::createReport()
{
    Database &db = *RovenaDataModule->RovenaDataBase;
    StockCount::buildList(db, m_kind);
    m_built = true;
    std::unique_ptr<StockCountReport> report = makeReport();
    if (!report->hasLines())
        return nullptr;
    return report;
}

void StockCountOverview::run()
{
    if (!DoorgaanBitBtn->isEnabled())
        return;
    m_built = false;
    const bool output = DoorgaanBitBtnClick();
    if (!m_built)
        return;
    DoorgaanBitBtn->setEnabled(false);
    struct Finally {
        StockCountOverview *self;
        ~Finally()
        {
            self->dropList();
            self->DoorgaanBitBtn->setEnabled(true);
        }
    } finally{this};
    // What follows the output (the parts correction) needs the list on paper or screen first.
    if (output)
        afterReport();
}

void StockCountOverview::dropList()
{
    if (auto *shown = dynamic_cast<StockCountReport *>(report()))
        shown->TempTable.close();
    try {
        StockCount::dropList(*RovenaDataModule->RovenaDataBase, m_kind);
    } catch (const DatabaseError &) {
        // A list left behind is private to this connection and made afresh by the next run.
    }
}
