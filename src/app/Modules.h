#pragma once

// The composition root: the one place that knows every subsystem. Each subsystem's module file
// declares its tables, its main-menu openers and its report dialogs; they are called here in
// dependency order, so a subsystem can replace or build on what the ones before it declared.
// The program, the data-folder tool and the tests of the whole program call this, nothing else.
// A new subsystem adds its call here and its library to ROVENA_SUBSYSTEMS in CMakeLists.txt.
#include "cashoffice/CashOfficeModule.h"
#include "insurance/InsuranceModule.h"
#include "masterdata/MasterDataModule.h"
#include "reports/ReportsModule.h"
#include "sales/SalesModule.h"
#include "shell/ShellModule.h"
#include "stock/StockModule.h"
#include "till/TillModule.h"
#include "workshop/WorkshopModule.h"

inline void declareModules()
{
    ShellModule::declare();
    MasterDataModule::declare();
    StockModule::declare();
    SalesModule::declare();
    WorkshopModule::declare();
    InsuranceModule::declare();
    TillModule::declare();
    CashOfficeModule::declare();
    ReportsModule::declare();
}
