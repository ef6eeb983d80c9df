#pragma once

#include "platform/db/Query.h"
#include "platform/report/DatasetDataSource.h"
#include "platform/report/Report.h"

#include <optional>

class Database;

// The code range of the work-code list; a missing bound is no limit.
struct WorkCodeRange {
    std::optional<int> from;
    std::optional<int> to;
};

// "Codering overzicht": the work codes of the range in code order, each with its subgroup's name.
class TOverzichtCoderingQuickReport : public Report
{
public:
    TOverzichtCoderingQuickReport(Database &db, const WorkCodeRange &range);

    Query CoderingQuery;

    // Whether the range holds a code at all: an empty list prints nothing.
    static bool anyCodes(Database &db, const WorkCodeRange &range);

private:
    void layOut();

    QueryDataSource m_codes;
};
