#pragma once

#include "masterdata/MasterDataFixture.h"
#include "reports/ReportsModule.h"
#include "sales/SalesModule.h"
#include "shell/ShopSetup.h"
#include "stock/StockModule.h"
#include "workshop/WorkshopModule.h"

// The demo shop as the data-folder tool makes it: its company record, settings and stationery,
// master data, stock with its orders and bikes, sales, and repair orders.
class DemoShopFixture : public MasterDataFixture
{
protected:
    void SetUp() override
    {
        StockModule::declare();
        SalesModule::declare();
        WorkshopModule::declare();
        ReportsModule::declare();
        MasterDataFixture::SetUp();
        addShopCompany(db(), QStringLiteral("Rijwielhandel De Demo"), true);
        fillShopSettingsTables(db(), true);
        writeStartingSettingsFile(dataFolder(), QStringLiteral("Rijwielhandel De Demo"), true);
        fillMasterDataDemo(db());
        fillStockDemo(db());
        fillSalesDemo(db());
        fillWorkshopDemo(db());
    }
};
