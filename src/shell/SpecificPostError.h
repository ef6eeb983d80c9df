#pragma once

#include "platform/db/Table.h"

// The post-error rule of the data module's SpecificTable: a taken specimen number moves on to the
// next one; a deadlock or a lock wait that ran out is raised as it is (TransactionConflict,
// LockTimeout); any other failure is raised with the reason the record was not stored, for the form
// to show once the save's transaction is gone.
Table::PostErrorAction SpecificTablePostError(Table &table, const DatabaseError &error);
