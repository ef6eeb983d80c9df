#pragma once

#include "insurance/InsuranceModule.h"

#include <QDialog>
#include <QList>
#include <QString>

class Database;
class InsurerRowsModel;
class QPushButton;
class QTableView;
class Table;

// The rows of one insurer in one of its tables, in an editable grid as a data-aware grid edits
// them: the changes to a row are kept until the cursor leaves the row (or the form closes) and
// are then posted; a row the table refuses (its key is taken) stays in edit with its message, so
// the user corrects it or drops it with Esc. Insert, or Down on the last row, adds a row;
// Ctrl+Delete deletes the current row after a question.
//
// Only the insurer's rows are read (a bound filter), and the insurer column shows the insurer and
// takes no input: a new row belongs to the insurer the form was opened for.
class InsurerRowsForm : public QDialog
{
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString caption; // empty: the field name
    };

    ~InsurerRowsForm() override;

    Table *RowsTable;
    QTableView *DBGrid1;
    QPushButton *AfsluitenBitBtn;

    int insurer() const { return m_insurer; }
    // Posts the row in edit; false (after its message) when the table refuses it.
    bool postRow();
    // Drops the changes of the row in edit (a new row goes).
    void cancelRow();
    // A new row below the others, the cursor in its first column that takes input.
    void appendRow();
    // The current row, after the question.
    void deleteRow();

    void done(int result) override;

protected:
    // The rows show in key order: within the insurer by the rest of the key.
    InsurerRowsForm(Database &database, const InsurerTables::Detail &detail, int insurer,
                    const char *objectName, const QString &caption, const QList<Column> &columns);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void currentRowChanged(int row, int previous);

    InsurerRowsModel *m_model;
    int m_insurer;
    bool m_movingBack = false;
};
