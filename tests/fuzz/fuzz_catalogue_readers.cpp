// Arbitrary bytes as a wholesaler's article file, read by every layout and as the ordering-system
// export into a catalogue table: every line is written, passed over or left out with a reason, and
// the run never fails.
#include "FuzzCheck.h"
#include "platform/db/Database.h"
#include "stock/CatalogueImport.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{

Database &database()
{
    // The SQL drivers are plugins, which only an application object loads.
    static int argc = 1;
    static char name[] = "fuzz_catalogue_readers";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static QTemporaryDir dir;
    static std::unique_ptr<Database> db = [] {
        // The catalogue's fields as the stock subsystem declares them.
        TableDef catalogue;
        catalogue.name = QStringLiteral("Catalogi");
        catalogue.fields = {FieldDef::text("Code", 15),        FieldDef::text("LevKey", 3),
                            FieldDef::text("Omschrijving", 50), FieldDef::text("Barcode", 15),
                            FieldDef::number("InkoopPrijs"),    FieldDef::number("VerkoopPrijs"),
                            FieldDef::number("Marge"),          FieldDef::text("Gemuteerd", 1),
                            FieldDef::text("NaarVoorraad", 1)};
        catalogue.primaryKey = {QStringLiteral("Code"), QStringLiteral("LevKey")};
        TableDefs::add(catalogue);
        auto d = std::make_unique<Database>(ConnectionSettings::sqlite(dir.path()));
        d->createTable(catalogue);
        return d;
    }();
    return *db;
}

void readAs(const CatalogueLayouts::Layout &layout, const QByteArray &bytes)
{
    Database &db = database();
    // Undone afterwards, so each input starts from an empty table without a commit to disk.
    Transaction scratch(db);
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    int calls = 0;
    const CatalogueImportResult r =
        CatalogueImport::importDevice(db, layout, device, [&](int done, int total) {
            FUZZ_CHECK(done == ++calls && done <= total);
        });
    FUZZ_CHECK(r.succeeded());
    FUZZ_CHECK(r.lines == calls);
    FUZZ_CHECK(r.lines == r.inserted + r.kept + r.updated + r.skipped + r.leftOut);
    FUZZ_CHECK(r.leftOutLines.size() == r.leftOut);
    for (const QString &line : r.leftOutLines)
        FUZZ_CHECK(line.startsWith(QStringLiteral("Regel ")) && line.section(u':', 1, 1).trimmed().size() > 0);
    const QVariant rows = db.selectValue(QStringLiteral("SELECT COUNT(*) FROM \"Catalogi\""));
    FUZZ_CHECK(rows.toInt() == r.inserted);
    // What was stored fits its fields and holds real amounts.
    for (const SqlRow &row : db.select(QStringLiteral("SELECT \"Code\", \"Omschrijving\", \"Barcode\", "
                                                      "\"InkoopPrijs\", \"VerkoopPrijs\" FROM \"Catalogi\""))) {
        FUZZ_CHECK(row[0].toString().size() <= 15 && row[1].toString().size() <= 50 && row[2].toString().size() <= 15);
        FUZZ_CHECK(!row[1].toString().trimmed().isEmpty());
        FUZZ_CHECK(std::isfinite(row[3].toDouble()) && std::isfinite(row[4].toDouble()));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const CatalogueLayouts::Layout &layout : CatalogueLayouts::layouts())
        readAs(layout, bytes);
    readAs(CatalogueLayouts::orderingExport(), bytes);
    return 0;
}
