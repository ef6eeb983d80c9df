#pragma once

class QTableView;

// Widens every column of the grid that is narrower than its heading, so that no title is cut.
void widenToHeadings(QTableView *grid);
