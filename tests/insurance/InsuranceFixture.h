/*
 * Prepares a shop database with insurers and their detail tables for tests that run on either
 * engine, and turns those tables into one string for comparison. A test adds rows with addInsurer
 * and addTables, keeps allRows() as a snapshot, acts through a form and compares again. The string
 * has a fixed shape, with fields parted by a blank, rows by "|" and tables by " / ", so a test can
 * also split it to reach one row.
 */
#pragma once

#include "insurance/InsuranceModule.h"
#include "support/ShellEngineFixture.h"

#include <QStringList>

// A shop with the insurance tables on either engine, and the insurers' rows as text to compare.
template <class Engine> class InsuranceFixture : public ShellEngineFixture<Engine>
{
protected:
    void SetUp() override
    {
        // Comes before the base set-up, so that the insurance declarations are in place when it
        // runs.
        InsuranceModule::declare();
        ShellEngineFixture<Engine>::SetUp();
    }
    Database &db() { return *RovenaDataModule->RovenaDataBase; }

    void addInsurer(int nummer, const QString &naam)
    {
        db().exec(QStringLiteral("INSERT INTO \"VERZEKER\" (\"Nummer\", \"Naam\") VALUES (?, ?)"),
                  {nummer, naam});
    }
    // A coverage, a band and a range of both regions.
    void addTables(int insurer)
    {
        db().exec(QStringLiteral("INSERT INTO \"DEKKING\" (\"VerzekeraarNr\", \"Dekking\", \"Tabel\", "
                                 "\"DekkingsCode\", \"TariefCode\") VALUES (?, 'Diefstal', 1, '10', 'DF')"),
                  {insurer});
        db().exec(
            QStringLiteral("INSERT INTO \"PREMIE\" (\"Verzekeraar\", \"TabelNr\", \"Waarde\", \"PremieR1\", "
                           "\"PremieR2\", \"PremieR3\") VALUES (?, 1, 500, 40, 30, 20)"),
            {insurer});
        // The names are quoted because PostgreSQL folds unquoted ones to lower case, and these two
        // differ in their case.
        for (const char *table : {"RISICO", "Risico2"})
            db().exec(QStringLiteral("INSERT INTO \"%1\" (\"Verzekeraar\", \"VanPostcode\", \"TotPostcode\") "
                                     "VALUES (?, 1000, 1099)")
                          .arg(QString::fromLatin1(table)),
                      {insurer});
    }
    // The rows of a table in key order, one "field field ..." per row, joined by "|".
    QString rows(const InsurerTables::Detail &detail)
    {
        const TableDef *def = TableDefs::find(QString::fromLatin1(detail.table));
        QStringList columns;
        for (const FieldDef &f : def->fields)
            columns << Database::quoteIdentifier(f.name);
        QStringList out;
        // Sorted on the first three columns of the definition: without ORDER BY an engine may
        // return the rows in any order, and equal tables could then compare as different.
        for (const SqlRow &row :
             db().select(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                             .arg(columns.join(u", "), Database::quoteIdentifier(def->name),
                                  columns.mid(0, 3).join(u", ")))) {
            QStringList fields;
            for (const QVariant &v : row)
                fields << (v.isNull() ? QString() : v.toString());
            out << fields.join(u' ');
        }
        return out.join(u'|');
    }
    QString allRows()
    {
        QStringList all;
        // Part n of the text split on " / " belongs to element n of InsurerTables::All.
        for (const InsurerTables::Detail &detail : InsurerTables::All)
            all << rows(detail);
        return all.join(QStringLiteral(" / "));
    }
};
