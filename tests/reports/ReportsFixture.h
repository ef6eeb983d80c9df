#pragma once

#include "masterdata/MasterDataModule.h"
#include "reports/ReportsModule.h"
#include "sales/SalesModule.h"
#include "stock/StockModule.h"
#include "support/ShellEngineFixture.h"
#include "workshop/WorkshopModule.h"

#include <QString>
#include <QVariantList>

// A throw-away shop with the tables of every subsystem the reports read, on either engine. A
// fixture fills it in fill(), once the shop is there.
template <class Engine> class ReportsFixture : public ShellEngineFixture<Engine>
{
protected:
    void SetUp() override
    {
        MasterDataModule::declare();
        StockModule::declare();
        SalesModule::declare();
        WorkshopModule::declare();
        ReportsModule::declare();
        ShellEngineFixture<Engine>::SetUp();
        if (ready())
            fill();
    }
    virtual void fill() {}
    bool ready() { return !this->IsSkipped() && !this->HasFatalFailure(); }

    Database &db() { return *RovenaDataModule->RovenaDataBase; }
    void exec(const char *sql, const QVariantList &params = {}) { db().exec(QString::fromUtf8(sql), params); }
};
