/*
 * Sets each section to the larger of its present width and its heading's size hint.
 */
#include "platform/ui/GridHeadings.h"

#include <QHeaderView>
#include <QTableView>
#include <algorithm>

void widenToHeadings(QTableView *grid)
{
    QHeaderView *header = grid->horizontalHeader();
    for (int i = 0; i < header->count(); ++i)
        header->resizeSection(i, std::max(header->sectionSize(i), header->sectionSizeHint(i)));
}
