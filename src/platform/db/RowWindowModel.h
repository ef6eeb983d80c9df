#pragma once

#include <QAbstractTableModel>

// An item model that holds a window of a longer ordered list and reads on at either end: the rows
// after it through fetchMore, as Qt's views ask when scrolled down, and the rows before it through
// fetchBefore, which a DataGrid asks for when scrolled to its top. A grid over a growing table
// thus reads what it shows wherever in the list it opens, never the list up to there.
class RowWindowModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Rows before the first one held.
    virtual bool canFetchBefore() const { return false; }
    // Reads a window of the rows before the first one held and puts them above it; returns how
    // many came.
    virtual int fetchBefore() { return 0; }
};
