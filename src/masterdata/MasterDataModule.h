#pragma once

// Declares the master-data tables (main groups, groups, subgroups and their ledger accounts,
// brands, suppliers, locks) and puts their maintenance forms behind the main-menu items. Safe to
// call more than once.
namespace MasterDataModule
{
void declare();
} // namespace MasterDataModule
