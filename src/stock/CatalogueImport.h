#pragma once

#include "stock/CatalogueLayouts.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class Database;
class QIODevice;
struct TableDef;

// Writes the lines of a wholesaler's file as rows of the parts catalogue under the layout's supplier
// key: an inserting layout leaves a row that exists as it is, an updating one replaces the layout's
// fields and marks the row "W". Statements are prepared once per run.
class CatalogueWriter
{
public:
    enum class Result { Inserted, Kept, Updated };

    CatalogueWriter(Database &db, const CatalogueLayouts::Layout &layout);
    // Throws DatabaseError.
    Result write(const CatalogueLayouts::Line &line);

private:
    const QString &updateSql(int fields);
    const QString &upsertSql(int fields); // PostgreSQL: insert, or update the row of that key
    static QString setList(int fields);

    Database &m_db;
    const CatalogueLayouts::Layout &m_layout;
    const TableDef &m_def;
    int m_codeSize, m_descriptionSize, m_barcodeSize;
    QString m_insertSql;
    QHash<int, QString> m_updates; // by the fields replaced
};

// One article file read into the catalogue.
struct CatalogueImportResult {
    int lines = 0; // every line of the file, header lines included
    int inserted = 0, kept = 0, updated = 0, skipped = 0, leftOut = 0;
    // Each left-out line, "Regel n: reason: text", as also written to the error file.
    QStringList leftOutLines;
    // Set when nothing was kept: the file could not be read or the database failed.
    QString failure;
    // The error file could not be written (the lines are left out all the same).
    QString errorFileFailure;
    bool succeeded() const { return failure.isEmpty(); }
};

namespace CatalogueImport
{

// Called after each line: lines done, lines in all.
using Progress = std::function<void(int done, int total)>;

// Reads the article file in one transaction: a database failure rolls back every row of the file.
// Left-out lines go, with their number and reason, to errorFile, which is removed when no line is
// left out. The file is Windows-1252 unless it is valid UTF-8; a CR before the line feed is dropped.
CatalogueImportResult importFile(Database &db, const CatalogueLayouts::Layout &layout, const QString &path,
                                 const QString &errorFile, const Progress &progress = {});
// The same over an open device, without an error file.
CatalogueImportResult importDevice(Database &db, const CatalogueLayouts::Layout &layout, QIODevice &device,
                                   const Progress &progress = {});

// "<folder>/<base>-Fout.txt" for an article file "<folder>/<base>.txt".
QString errorFileFor(const QString &articleFile);

} // namespace CatalogueImport
