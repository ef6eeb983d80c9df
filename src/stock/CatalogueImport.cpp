/*
 * Offers the lines of a wholesaler's article file to the catalogue table within one transaction.
 * importFile opens the file and hands it to importDevice, which decodes each line after the
 * header, lets CatalogueLayouts::read judge it and passes rows to CatalogueWriter::write. The
 * writer binds values by position, so the order in which write collects them must match the
 * statement texts built here. Counts and left-out lines gather in one result, from which
 * importFile writes the error file at the end.
 */
#include "stock/CatalogueImport.h"

#include "platform/core/TextEncoding.h"
#include "platform/core/TextRecord.h"
#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/sys/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace CatalogueLayouts;

namespace
{

const QString CatalogueTable = QStringLiteral("Catalogi");

const TableDef &catalogueDef(Database &db)
{
    const TableDef *def = db.tableDef(CatalogueTable);
    if (!def)
        throw DatabaseError(QStringLiteral("Unknown table: %1").arg(CatalogueTable));
    return *def;
}

// A field the table does not have gives 0, and fit takes 0 as no limit.
int fieldSize(const TableDef &def, const char *name)
{
    const FieldDef *f = def.field(QString::fromLatin1(name));
    return f ? f->size : 0;
}

// Texts longer than their field are cut, as a table cuts them.
QString fit(const QString &text, int size)
{
    return size > 0 && text.size() > size ? text.left(size) : text;
}

// The fields an update writes, one bit each.
enum UpdateField { SetDescription = 1, SetPurchase = 2, SetSale = 4, SetBarcode = 8, SetMarge = 16, Upsert = 32 };

} // namespace

// Database, layout and table definition are held by reference and must outlive the writer. The
// field sizes are read through m_def, so it has to stay declared before them. The insert must keep
// ending in "ON CONFLICT DO NOTHING", because upsertSql cuts that end off.
CatalogueWriter::CatalogueWriter(Database &db, const Layout &layout)
    : m_db(db), m_layout(layout), m_def(catalogueDef(db)), m_codeSize(fieldSize(m_def, "Code")),
      m_descriptionSize(fieldSize(m_def, "Omschrijving")), m_barcodeSize(fieldSize(m_def, "Barcode"))
{
    // A taken key inserts nothing instead of failing: on PostgreSQL a failed statement would end
    // the file's transaction.
    m_insertSql = QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7, %8, %9) VALUES (?, ?, ?, ?, ?, ?, 0, 'N') "
                                 "ON CONFLICT DO NOTHING")
                      .arg(Database::quoteIdentifier(CatalogueTable), q("Code"), q("LevKey"), q("Omschrijving"),
                           q("Barcode"), q("InkoopPrijs"), q("VerkoopPrijs"), q("Marge"), q("Gemuteerd"));
}

const QString &CatalogueWriter::upsertSql(int fields)
{
    // The Upsert bit keeps these statements apart from the plain updates in the same hash: fields
    // 30 is stored under 62 here and under 30 by updateSql.
    const int key = fields | Upsert;
    auto it = m_updates.find(key);
    if (it != m_updates.end())
        return *it;
    // Only "DO NOTHING" is chopped off; the "ON CONFLICT " left at the end then gains the key
    // columns and the SET list. In PostgreSQL xmax is 0 on a row just inserted but not on one the
    // conflict clause updated, so the returned boolean tells the two apart.
    QString insert = m_insertSql;
    insert.chop(QStringLiteral("DO NOTHING").size());
    return *m_updates.insert(key, insert.replace(QStringLiteral("ON CONFLICT "),
                                                 QStringLiteral("ON CONFLICT (%1, %2) DO UPDATE SET ")
                                                     .arg(q("Code"), q("LevKey"))) +
                                      setList(fields) + QStringLiteral(" RETURNING (xmax = 0)"));
}

// The placeholders must come in the order in which write appends its values: description,
// purchase, sale, barcode. Marge and Gemuteerd are literals and bind nothing. Gemuteerd is set
// even when no bit is given, so the list is not empty.
QString CatalogueWriter::setList(int fields)
{
    QStringList sets;
    if (fields & SetDescription)
        sets << q("Omschrijving") + QStringLiteral(" = ?");
    if (fields & SetPurchase)
        sets << q("InkoopPrijs") + QStringLiteral(" = ?");
    if (fields & SetSale)
        sets << q("VerkoopPrijs") + QStringLiteral(" = ?");
    if (fields & SetBarcode)
        sets << q("Barcode") + QStringLiteral(" = ?");
    if (fields & SetMarge)
        sets << q("Marge") + QStringLiteral(" = 0");
    sets << q("Gemuteerd") + QStringLiteral(" = 'W'");
    return sets.join(u", ");
}

// The key's placeholders follow the SET list, so write appends code and supplier key after the
// field values. The result refers into the hash: use it before another field set is added, which
// may move it.
const QString &CatalogueWriter::updateSql(int fields)
{
    auto it = m_updates.find(fields);
    if (it != m_updates.end())
        return *it;
    return *m_updates.insert(fields, QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ? AND %4 = ?")
                                         .arg(Database::quoteIdentifier(CatalogueTable), setList(fields),
                                              q("Code"), q("LevKey")));
}

CatalogueWriter::Result CatalogueWriter::write(const Line &line)
{
    // Cut before both the insert and the key comparison, so an overlong code finds the row an
    // earlier run stored under the cut text.
    const QString code = fit(line.code, m_codeSize);
    const QString description = fit(line.description, m_descriptionSize);
    const QString barcode = fit(line.barcode, m_barcodeSize);
    if (m_layout.mode == Mode::Update) {
        int fields = 0;
        QVariantList values;
        // With this flag an empty text leaves the stored value alone. For a layout replacing
        // prices and barcode, a line without a sale price gives fields 2 + 8 = 10 and the values
        // purchase, barcode; without the flag it gives 2 + 4 + 8 + 16 = 30 and three values.
        const bool only = m_layout.replaceOnlyGiven;
        if (m_layout.replaces & Replace::Description) {
            fields |= SetDescription;
            values << description;
        }
        if (m_layout.replaces & Replace::Prices) {
            if (!only || !line.purchaseText.isEmpty()) {
                fields |= SetPurchase;
                values << line.purchase;
            }
            if (!only || !line.saleText.isEmpty()) {
                fields |= SetSale;
                values << line.sale;
            }
        }
        if ((m_layout.replaces & Replace::Barcode) && (!only || !line.barcode.isEmpty())) {
            fields |= SetBarcode;
            values << barcode;
        }
        if (!only)
            fields |= SetMarge;
        if (m_db.isPostgres()) {
            // One statement that finds the row through the key's index whatever the planner knows of
            // the table: a run that fills an empty catalogue in one transaction would otherwise keep
            // the plan made while the table was empty, a scan per line.
            const QVariantList row = {code, m_layout.levKey, description, barcode, line.purchase, line.sale};
            return m_db.selectValue(upsertSql(fields), row + values).toBool() ? Result::Inserted : Result::Updated;
        }
        values << code << m_layout.levKey;
        const QString &sql = updateSql(fields);
        if (m_db.exec(sql, values) > 0)
            return Result::Updated;
        if (m_db.exec(m_insertSql, {code, m_layout.levKey, description, barcode, line.purchase, line.sale}) > 0)
            return Result::Inserted;
        // Another workstation added the key meanwhile.
        m_db.exec(sql, values);
        return Result::Updated;
    }
    if (m_db.exec(m_insertSql, {code, m_layout.levKey, description, barcode, line.purchase, line.sale}) > 0)
        return Result::Inserted;
    // The insert counted no row, so the key exists and its row stays untouched.
    return Result::Kept;
}

namespace CatalogueImport
{

namespace
{

// Counts lines as readLine will split them: "a\nb" has one line feed and an unfinished last line,
// so 2; an empty device gives 0 because last starts as a line feed. The position is put back for
// the reading that follows, so the device must be seekable.
int countLines(QIODevice &device)
{
    const qint64 start = device.pos();
    int lines = 0;
    char last = '\n';
    for (;;) {
        const QByteArray block = device.read(1 << 16);
        if (block.isEmpty())
            break;
        lines += int(block.count('\n'));
        last = block.back();
    }
    if (last != '\n')
        ++lines;
    device.seek(start);
    return lines;
}

} // namespace

CatalogueImportResult importDevice(Database &db, const Layout &layout, QIODevice &device, const Progress &progress)
{
    CatalogueImportResult result;
    const int total = countLines(device);
    const TextEncoding::Encoding encoding = detectEncoding(device);
    try {
        // Both objects live inside the try block, so an unknown table also ends up in
        // result.failure. Counts reached before a failure stay in the result although the rows are
        // rolled back; look at succeeded() first.
        Transaction transaction(db);
        CatalogueWriter writer(db, layout);
        while (!device.atEnd()) {
            QByteArray bytes = device.readLine();
            const int number = ++result.lines;
            if (bytes.endsWith('\n'))
                bytes.chop(1);
            if (bytes.endsWith('\r'))
                bytes.chop(1);
            if (number <= layout.headerLines) {
                ++result.skipped;
            } else {
                const QString text = TextEncoding::decode(bytes, encoding);
                const Outcome outcome = read(layout, text);
                switch (outcome.kind) {
                case Outcome::Kind::Skipped:
                    ++result.skipped;
                    break;
                case Outcome::Kind::LeftOut:
                    ++result.leftOut;
                    // Reason and text go in with one arg call, so a "%3" that the reason quotes
                    // from the file is not taken for a placeholder.
                    result.leftOutLines << QStringLiteral("Regel %1: %2: %3").arg(number).arg(outcome.reason, text);
                    break;
                case Outcome::Kind::Row:
                    switch (writer.write(outcome.line)) {
                    case CatalogueWriter::Result::Inserted: ++result.inserted; break;
                    case CatalogueWriter::Result::Kept: ++result.kept; break;
                    case CatalogueWriter::Result::Updated: ++result.updated; break;
                    }
                    break;
                }
            }
            if (progress)
                progress(number, total);
        }
        transaction.commit();
    } catch (const DatabaseError &e) {
        result.failure = QStringLiteral("databasefout: %1").arg(e.message());
    }
    return result;
}

// Only the last extension is dropped: "prijs.nl.csv" gives "prijs.nl-Fout.txt".
QString errorFileFor(const QString &articleFile)
{
    const QFileInfo info(articleFile);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("-Fout.txt"));
}

CatalogueImportResult importFile(Database &db, const Layout &layout, const QString &path, const QString &errorFile,
                                 const Progress &progress)
{
    CatalogueImportResult result;
    QFile file(path);
    if (!file.exists()) {
        result.failure = QStringLiteral("bestand %1 niet gevonden").arg(path);
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.failure = QStringLiteral("bestand %1 kan niet worden gelezen").arg(path);
        return result;
    }
    result = importDevice(db, layout, file, progress);
    file.close();
    // After a failure none of the file's rows are stored, so the lines left out until then are not
    // written either.
    if (!result.succeeded() || result.leftOut == 0) {
        QFile::remove(errorFile); // of an earlier run
        return result;
    }
    const QString text = result.leftOutLines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    const bool ansi = TextEncoding::representableInWindows1252(text);
    // The rows are committed by now, so a failed write goes to its own field and succeeded() stays
    // true.
    if (const ::Result written = WholeFile::write(errorFile, ansi ? TextEncoding::toWindows1252(text) : text.toUtf8());
        !written)
        result.errorFileFailure =
            QStringLiteral("foutbestand %1 kan niet worden geschreven: %2").arg(errorFile, written.message);
    return result;
}

} // namespace CatalogueImport
