/*
 * Supplies the purchasing form tests with order lines written straight into BESTEL and with
 * readers that turn rows and grids into blank-separated text. Because setup bypasses the forms, a
 * test can start from any state, such as a closed line or a key in another case. The readers go to
 * the database or to the grid's model, so a whole result can be compared with one string list.
 */
#pragma once

#include "StockFixture.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/ModalForms.h"

#include <QAbstractItemModel>
#include <QDate>

// A shop with two-wheeler articles and order lines written directly, and readers of what the
// purchasing forms wrote.
class PurchasingFixture : public StockFixture
{
protected:
    // Both key fields are needed in the condition, since an article number may occur under more
    // than one LevKey.
    void setMinimum(const QString &artikelNr, const QString &levKey, int minimum)
    {
        db().exec("UPDATE \"2WIELERS\" SET \"Minimum\" = ? WHERE \"ArtikelNr\" = ? AND \"LevKey\" = ?",
                  {minimum, artikelNr, levKey});
    }
    void addLine(int nummer, const QString &artikelNr, const QString &levKey, int aantal, int geleverd,
                 int leverweek = 2610, const QString &open = "Ja")
    {
        // The open mark is written as passed and not derived from the quantities, so a caller who
        // wants a closed line must say "Nee". The parameters follow the column list, which puts
        // levKey last.
        db().exec("INSERT INTO \"BESTEL\" (\"Nummer\", \"GroepNr\", \"ArtikelNr\", \"Inkoopprys\", \"LeverancierNr\", "
                  "\"Verkoopprys\", \"Aantal\", \"Datum\", \"Leverweek\", \"Geleverd\", \"Open\", \"Hoofdgroep\", "
                  "\"LevKey\") VALUES (?, 1, ?, 600, 1, 999, ?, ?, ?, ?, ?, 1, ?)",
                  {nummer, artikelNr, aantal, QDate(2026, 3, 1), leverweek, geleverd, open, levKey});
    }
    // "Nummer ArtikelNr LevKey Aantal Leverweek Geleverd Open" of every line, by Nummer.
    QStringList lines()
    {
        // The fixed order by number lets tests compare the whole list, whatever order the rows
        // were written in.
        QStringList texts;
        for (const SqlRow &row :
             db().select("SELECT \"Nummer\", \"ArtikelNr\", \"LevKey\", \"Aantal\", \"Leverweek\", \"Geleverd\", "
                         "\"Open\" FROM \"BESTEL\" ORDER BY \"Nummer\""))
            texts << rowText(row);
        return texts;
    }
    // The form made and shown as the menu would.
    template <class Form> ModalForms::Holder<Form> open()
    {
        auto form = ModalForms::create<Form>();
        FormDriver::activate(*form);
        return form;
    }
    // The first columns of every row the grid lists, blank-separated.
    static QStringList gridRows(const DataGrid *grid, int columns)
    {
        // Reads through the model, so the texts are what the grid is given to show, in its row
        // order.
        const QAbstractItemModel *model = grid->model();
        QStringList rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < columns; ++column)
                cells << model->index(row, column).data().toString();
            rows << cells.join(' ');
        }
        return rows;
    }
    // A null or empty value becomes an empty text but keeps its separator, which shows up as two
    // blanks in a row.
    static QString rowText(const SqlRow &row)
    {
        QStringList parts;
        for (const QVariant &value : row)
            parts << value.toString();
        return parts.join(' ');
    }
    QVariant lineValue(int nummer, const QString &field)
    {
        // A column name cannot be bound, so it is quoted into the text, while the number is passed
        // as a parameter.
        return db().selectValue(
            QStringLiteral("SELECT %1 FROM \"BESTEL\" WHERE \"Nummer\" = ?").arg(Database::quoteIdentifier(field)),
            {nummer});
    }
};
