/*
 * Runs catalogue files and a supplier's export through the import forms and checks the rows,
 * prompts, error files and settings that result. CatalogueFiles writes the files, drives the
 * catalogue form and turns table rows into comparable text; the fixtures supply the suppliers and
 * folders. A test puts its files in place before the form is made, scripts the expected prompts
 * before the click, and then reads Catalogi back. Two behaviours recur: the JUN reader inserts and
 * leaves known rows alone, while the KRU readers update by key and mark the row 'W'.
 */
#include "stock/CatalogueImport.h"
#include "stock/CatalogueReaders.h"
#include "stock/Catalogue.h"
#include "stock/InlzCtKr.h"
#include "stock/InlzCtOn.h"

#include "CatalogueFixture.h"
#include "CatalogueStockFixture.h"
#include "masterdata/MasterDataDemo.h"
#include "platform/core/DutchFormat.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Paths.h"
#include "platform/sys/WholeFile.h"
#include "platform/ui/ModalForms.h"
#include "shell/RovenaIni.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"

#include <QBuffer>
#include <algorithm>
#include <cerrno>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeView>

using namespace FormDriver;
using Kind = Prompts::Kind;

namespace
{

// Catalogue files in the parts catalogue folder, the import form run over them, the rows it wrote.
struct CatalogueFiles {
    static QString folder() { return Paths::partsCatalogueFolder(); }
    // The ASSERT ends this helper, not the calling test, which runs on without the file. An
    // existing file is truncated, so a second call replaces the earlier lines.
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // A file that cannot be opened gives the same empty bytes as an empty one; use QFile::exists
    // where a test must tell them apart.
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The definition and its lines belong together through the shared base name. Omschryving is
    // the text the form lists and Leverancier names the supplier whose reader is used, so the two
    // may differ. Calling this again with the same base replaces the lines for a second run.
    static void addCatalogue(const QString &base, const QString &omschrijving, const QString &leverancier,
                      const QByteArray &lines, const QString &ini = ".ini", const QString &txt = ".txt")
    {
        const QString definition = QDir(folder()).filePath(base + ini);
        IniFile(definition).writeString("INITIALISATIE", "Omschryving", omschrijving);
        IniFile(definition).writeString("INITIALISATIE", "Leverancier", leverancier);
        writeFile(QDir(folder()).filePath(base + txt), lines);
    }
    // "Code|Omschrijving|InkoopPrijs|VerkoopPrijs|Barcode|Gemuteerd" of the supplier key's rows.
    static QStringList rows(Database &db, const QString &levKey)
    {
        // Prices come out in Dutch notation and a NULL barcode as empty text, which is why a row
        // without one reads "FR-1|Regenjas|2,50|0,00||N". Sorting by code keeps the list
        // independent of the order of writing.
        QStringList out;
        for (const SqlRow &r : db.select("SELECT \"Code\", \"Omschrijving\", \"InkoopPrijs\", \"VerkoopPrijs\", "
                                           "\"Barcode\", \"Gemuteerd\" FROM \"Catalogi\" WHERE \"LevKey\" = ? "
                                           "ORDER BY \"Code\"",
                                           {levKey}))
            out << QStringList{r[0].toString(), r[1].toString(), DutchFormat::amount(r[2].toDouble()),
                               DutchFormat::amount(r[3].toDouble()), r[4].toString(), r[5].toString()}
                       .join(u'|');
        return out;
    }
    // Opens the form, ticks the catalogues of these descriptions and reads them.
    static void readTicked(const QStringList &ticked, PromptRecorder &prompts)
    {
        // The form fills its list while it is being created, so the catalogue files must already
        // be in the folder.
        auto form = ModalForms::create<TInlezenCatalogiOnderdelenForm>();
        activate(*form);
        for (int i = 0; i < form->OnderdeelCheckListBox->count(); ++i) {
            QListWidgetItem *item = form->OnderdeelCheckListBox->item(i);
            if (ticked.contains(item->text()))
                item->setCheckState(Qt::Checked);
        }
        // The closing message is scripted here, after whatever the caller expects. A test
        // therefore adds its own errors and warnings before this call and leaves the closing one
        // out.
        prompts.expect(Kind::Information, "Klaar met inlezen catalogi !");
        click(*form, "InlezenBitBtn");
        // Both buttons must be usable again after the run, also when catalogues were refused or
        // the folder was missing.
        EXPECT_TRUE(form->InlezenBitBtn->isEnabled());
        EXPECT_TRUE(form->SluitenBitBtn->isEnabled());
        EXPECT_EQ(prompts.shown().back().text, "Klaar met inlezen catalogi !");
    }
};

// CatalogueFixture supplies the database and CatalogueFiles the static file helpers. The four
// suppliers added here are the ones a run can find; a catalogue of another supplier, such as Agu,
// ends in an error prompt.
class CatalogueReadersTest : public CatalogueFixture, protected CatalogueFiles
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        // Each key is the first three letters in capitals: "Fast Rider" becomes FAS and "Hulzebos"
        // HUL, the same keys as their layouts have.
        int number = 0;
        for (const char *name : {"Juncker", "Kruitbosch", "Hulzebos", "Fast Rider"})
            db().exec("INSERT INTO \"LEVERAN\" (\"Nummer\", \"Naam\", \"LevKey\") VALUES (?, ?, ?)",
                      {++number, name, QString::fromLatin1(name).left(3).toUpper()});
        QDir().mkpath(folder());
    }
    // This overload hides the inherited two-argument one, so the static version has to be called
    // by its qualified name.
    QStringList rows(const QString &levKey) { return CatalogueFiles::rows(db(), levKey); }
};

// One line of each sort: a header without a description, which is passed over; a complete row; a
// price in words, which is rejected; and a row with three commas, whose last column is the
// barcode, so J-3 gets sale price 0.
const QByteArray JunckerLines = "Code,,Inkoop,Verkoop,Barcode\n"
                                "J-1,Bel,1.45,3.50,8712340001594\n"
                                "J-2,Slot,twaalf,3.50,8712340001595\n"
                                "J-3,Lamp,4.10,8712340001596\n";
// A Fast Rider line: tab-separated, code in column 2, description 4, prices 14 and 32, unit count 40.
QByteArray fastRiderLine(const char *code, const char *purchase, const char *units)
{
    // With 42 columns, a tab still follows column 40, and without that tab the unit count would
    // not be seen. The sale price and barcode columns stay empty.
    QList<QByteArray> columns(42);
    columns[2] = code;
    columns[4] = "Regenjas";
    columns[14] = purchase;
    columns[40] = units;
    return columns.join('\t');
}

// K-1 ends in a ";" because the sale price counts only with a separator after it. K-2 has a
// purchase price that is no number and must be rejected.
const QByteArray KruitboschLines = "a;b;c;K-1;Ketting;11,40;8715560001450;22,95;\n"
                                   "a;b;c;K-2;Band;1,x;8715560001451;2,00;\n";

} // namespace

// One run meets the different outcomes together: rows read, lines rejected, a supplier missing
// from the table and a supplier without a reader. None of them may stop the catalogues that
// follow.
TEST_F(CatalogueReadersTest, TheTickedCataloguesAreReadAndEveryLineLeftOutIsToldOnce)
{
    // Definition and article file named in capitals, as a Windows machine may have written them.
    addCatalogue("B_KRUITBOSCH", "Kruitbosch", "Kruitbosch", KruitboschLines, ".INI", ".TXT");
    // The base names start with a, B, c and so on to fix the order of the list, which follows the
    // file names ignoring case. A case-sensitive sort would put B_KRUITBOSCH first.
    addCatalogue("a_juncker", "Juncker catalogus", "Juncker", JunckerLines);
    addCatalogue("c_agu", "Agu", "Agu", "x\n");
    // The supplier table finds this name in spite of its capitals, but a reader is chosen by exact
    // name, so the catalogue is reported as having no reading routine.
    addCatalogue("d_hulzebos", "Hulzebos", "HULZEBOS", "H-1;Band;x;14,95\n");
    // This one is listed but never ticked, and must leave no row behind.
    addCatalogue("e_rema", "Rema", "Rema", "x;8712;R-1;Slot;4,10;8,95;\n");
    // A unit count of 0 would divide the price by nothing.
    const QByteArray noUnits = fastRiderLine("FR-2", "12.34", "0");
    addCatalogue("f_fastrider", "Fast Rider", "Fast Rider", fastRiderLine("FR-1", "7.50", "3") + "\n" + noUnits + "\n");

    auto form = ModalForms::create<TInlezenCatalogiOnderdelenForm>();
    EXPECT_EQ(form->windowTitle(), "Inlezen catalogi onderdelen");
    QStringList shown;
    for (int i = 0; i < form->OnderdeelCheckListBox->count(); ++i)
        shown << form->OnderdeelCheckListBox->item(i)->text();
    EXPECT_EQ(shown, QStringList({"Juncker catalogus", "Kruitbosch", "Agu", "Hulzebos", "Rema", "Fast Rider"}));
    EXPECT_EQ(form->LeverancierStatusBar->currentMessage(), "Maak een selectie, a.u.b.!");
    form.reset();

    PromptRecorder prompts;
    // The missing supplier is told at once, during the run, while the other problems are gathered
    // into one warning at the end. That makes the warning the second prompt, at index 1 below.
    prompts.expect(Kind::Error, "Fout! leverancier Agu niet aanwezig in leverancierstabel");
    prompts.expect(Kind::Warning, "Niet alles is ingelezen:");
    readTicked({"Juncker catalogus", "Kruitbosch", "Agu", "Hulzebos", "Fast Rider"}, prompts);

    const QString junckerErrors = QDir(folder()).filePath("a_juncker-Fout.txt");
    const QString kruitboschErrors = QDir(folder()).filePath("B_KRUITBOSCH-Fout.txt");
    const QString fastRiderErrors = QDir(folder()).filePath("f_fastrider-Fout.txt");
    // The whole text is compared here, since the expectation above gave just its opening words.
    // The report keeps the order of the list, and the unknown supplier is not repeated in it.
    EXPECT_EQ(prompts.texts().at(1), "Niet alles is ingelezen:\r"
                                     "Juncker catalogus: 1 regel niet ingelezen, zie " + junckerErrors + "\r"
                                     "Kruitbosch: 1 regel niet ingelezen, zie " + kruitboschErrors + "\r"
                                     "Hulzebos: niet ingelezen, er is geen inleesroutine voor leverancier HULZEBOS\r"
                                     "Fast Rider: 1 regel niet ingelezen, zie " + fastRiderErrors);
    EXPECT_EQ(readFile(junckerErrors), "Regel 3: inkoopprijs \"twaalf\" is geen getal: J-2,Slot,twaalf,3.50,8712340001595\r\n");
    EXPECT_EQ(readFile(kruitboschErrors), "Regel 2: inkoopprijs \"1,x\" is geen getal: a;b;c;K-2;Band;1,x;8715560001451;2,00;\r\n");
    EXPECT_EQ(readFile(fastRiderErrors), "Regel 2: aantal per eenheid is 0: " + noUnits + "\r\n");

    EXPECT_EQ(rows("JUN"), QStringList({"J-1|Bel|1,45|3,50|8712340001594|N", "J-3|Lamp|4,10|0,00|8712340001596|N"}));
    EXPECT_EQ(rows("KRU"), QStringList({"K-1|Ketting|11,40|22,95|8715560001450|N"}));
    // The listed 7.50 is for three units, so the row holds 7,50 / 3 = 2,50.
    EXPECT_EQ(rows("FAS"), QStringList({"FR-1|Regenjas|2,50|0,00||N"}));
    // Two rows of JUN, one of KRU and one of FAS: the total shows that nothing was written under
    // another key.
    EXPECT_EQ(count("Catalogi"), 4);
    // Nothing program-wide was switched for the layout with decimal points.
    EXPECT_EQ(DutchFormat::parseAmount("12,50"), 12.5);
}

// The same two catalogues are read twice with changed lines, to set the inserting reader against
// the updating one.
TEST_F(CatalogueReadersTest, ReadingAgainKeepsTheInsertedRowsAndMarksEveryUpdatedOne)
{
    addCatalogue("juncker", "Juncker", "Juncker", JunckerLines);
    addCatalogue("kruitbosch", "Kruitbosch", "Kruitbosch", KruitboschLines);
    {
        // Both files hold a bad line, so this run also gives a warning. Its text is not the
        // subject here, hence the unscripted messages are allowed.
        PromptRecorder prompts;
        prompts.allowUnscriptedMessages();
        readTicked({"Juncker", "Kruitbosch"}, prompts);
    }
    // Both fields get values other than a fresh row's, so that the second run shows which of them
    // an update resets and which it leaves alone.
    db().exec("UPDATE \"Catalogi\" SET \"NaarVoorraad\" = 'J', \"Marge\" = 5 WHERE \"Code\" = 'K-1'");
    // J-1 returns with every value changed; none of them may reach the table.
    addCatalogue("juncker", "Juncker", "Juncker", "J-1,Nieuwe bel,9.99,19.99,1\n");
    addCatalogue("kruitbosch", "Kruitbosch", "Kruitbosch",
                 "a;b;c;K-1;Andere ketting;12,00;;\n"
                 "a;b;c;K-3;Pomp;5,00;8715560001452;9,95;\n");
    PromptRecorder prompts;
    readTicked({"Juncker", "Kruitbosch"}, prompts);

    EXPECT_EQ(rows("JUN"), QStringList({"J-1|Bel|1,45|3,50|8712340001594|N", "J-3|Lamp|4,10|0,00|8712340001596|N"}));
    // K-1 keeps its description but takes over the new price. Its line has no barcode and no sale
    // price, and the old ones are cleared, not kept. K-3 is new and so stays 'N'.
    EXPECT_EQ(rows("KRU"), QStringList({"K-1|Ketting|12,00|0,00||W", "K-3|Pomp|5,00|9,95|8715560001452|N"}));
    // The flag set by hand survives the update, while the margin goes back to 0.
    EXPECT_EQ(catalogueValue("K-1", "KRU", "NaarVoorraad").toString(), "J");
    EXPECT_EQ(catalogueValue("K-1", "KRU", "Marge").toDouble(), 0);
    // No line was left out this time: the error files of the first run are gone.
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath("juncker-Fout.txt")));
}

// The encoding is worked out per file, so one run can mix them. A carriage return left on the line
// would show up in a barcode that ends it.
TEST_F(CatalogueReadersTest, WindowsAndUtf8FilesWithLineFeedsOrCrLfReadTheSame)
{
    // A lone \xe9 is not valid UTF-8, so these bytes have to be read in the Windows code page.
    addCatalogue("ansi", "Ansi", "Juncker", "J-1,Bel \xe9tag\xe8re,1.45,8712340001594\r\nJ-2,Caf\xe9,1.00,2.00,871\r\n");
    // No ";" follows 2,00, so the sale price does not count and the row shows 0,00.
    addCatalogue("utf8", "Utf8", "Kruitbosch", "a;b;c;K-1;Zadel \xc3\xa9tag\xc3\xa8re;1,00;871;2,00\n");
    // If the byte order mark were not dropped, it would become part of the first code and H-1
    // would not match.
    addCatalogue("bom", "Bom", "Hulzebos", "\xef\xbb\xbfH-1;Band caf\xc3\xa9;x;14,95\r\n");
    PromptRecorder prompts;
    readTicked({"Ansi", "Utf8", "Bom"}, prompts);
    EXPECT_EQ(rows("HUL"), QStringList({"H-1|Band caf\u00e9|0,00|14,95||N"}));
    EXPECT_EQ(rows("JUN"), QStringList({"J-1|Bel \u00e9tag\u00e8re|1,45|0,00|8712340001594|N",
                                        "J-2|Caf\u00e9|1,00|2,00|871|N"}));
    EXPECT_EQ(rows("KRU"), QStringList({"K-1|Zadel \u00e9tag\u00e8re|1,00|0,00|871|N"}));
}

// Code and barcode are cut to 15 characters and the description to 50. The line is still imported
// and no warning is expected.
TEST_F(CatalogueReadersTest, TextsLongerThanTheirFieldAreCut)
{
    const QByteArray code(20, 'C'), description(60, 'o'), barcode(20, '1');
    addCatalogue("juncker", "Juncker", "Juncker", code + "," + description + ",1.00,2.00," + barcode + "\n");
    PromptRecorder prompts;
    readTicked({"Juncker"}, prompts);
    EXPECT_EQ(rows("JUN"), QStringList({QString(15, u'C') + "|" + QString(50, u'o') + "|1,00|2,00|" +
                                        QString(15, u'1') + "|N"}));
}

// With no folder there is nothing to tick. The run still finishes with its usual closing message,
// which readTicked scripts after this one.
TEST_F(CatalogueReadersTest, AMissingCatalogueFolderIsToldAndTheRunEnds)
{
    QDir(folder()).removeRecursively();
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "Kan directory " + folder() + " niet vinden.");
    readTicked({}, prompts);
}

namespace
{

// The readers on either engine: on PostgreSQL a failed statement ends the whole transaction, so a
// catalogue must never leave the next one inside its failure.
template <class Engine> class CatalogueReadersEngineTest : public CatalogueStockFixture<Engine>, protected CatalogueFiles
{
protected:
    void SetUp() override
    {
        CatalogueStockFixture<Engine>::SetUp();
        // A skip or fatal failure inside the base SetUp returns from that function alone. Without
        // this check the inserts below would go on without a usable database.
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        // Found in the supplier table ignoring case.
        this->exec("INSERT INTO \"LEVERAN\" (\"Nummer\", \"Naam\", \"LevKey\") VALUES (11, 'JUNCKER', 'JUN'), "
                   "(12, 'kruitbosch', 'KRB')");
        QDir().mkpath(folder());
    }
    QStringList rows(const QString &levKey) { return CatalogueFiles::rows(this->db(), levKey); }
};
// Each test below runs once for every engine type in Engines.
TYPED_TEST_SUITE(CatalogueReadersEngineTest, Engines, EngineNames);

} // namespace

// The updating catalogue's file stays the same between the runs, so its rows are marked for having
// been read again, not for a change in their values.
TYPED_TEST(CatalogueReadersEngineTest, ReadTwiceTheInsertingCatalogueKeepsItsRowsAndTheUpdatingOneMarksEveryRow)
{
    this->addCatalogue("juncker", "Juncker", "Juncker", JunckerLines);
    this->addCatalogue("kruitbosch", "Kruitbosch", "Kruitbosch", "a;b;c;K-1;Ketting;11,40;8715560001450;22,95;\n"
                                                                 "a;b;c;K-2;Band;4,10;;8,95;\n");
    {
        PromptRecorder prompts;
        // An expectation may match in the middle of a text: this line comes after the warning's
        // heading.
        prompts.expect(Kind::Warning, "Juncker: 1 regel niet ingelezen");
        this->readTicked({"Juncker", "Kruitbosch"}, prompts);
    }
    this->addCatalogue("juncker", "Juncker", "Juncker", "J-1,Nieuwe bel,9.99,19.99,1\n");
    PromptRecorder prompts;
    this->readTicked({"Juncker", "Kruitbosch"}, prompts);
    EXPECT_EQ(this->rows("JUN"),
              QStringList({"J-1|Bel|1,45|3,50|8712340001594|N", "J-3|Lamp|4,10|0,00|8712340001596|N"}));
    // The rows stand under KRU although the supplier table gives this supplier the key KRB: the
    // layout's own key is the one written.
    EXPECT_EQ(this->rows("KRU"),
              QStringList({"K-1|Ketting|11,40|22,95|8715560001450|W", "K-2|Band|4,10|8,95||W"}));
}

// The database refuses one row in the middle of the first catalogue, and the second catalogue must
// still be read and kept.
TYPED_TEST(CatalogueReadersEngineTest, ADatabaseFailureUndoesOnlyItsOwnCatalogue)
{
    // Both branches make an insert of J-2 fail with "weiger" in the error text, which the test
    // looks for in the warning. PostgreSQL does it with a check constraint, the other engine with
    // a trigger.
    if constexpr (TypeParam::postgres)
        this->exec("ALTER TABLE \"Catalogi\" ADD CONSTRAINT weiger CHECK (\"Code\" <> 'J-2')");
    else
        this->exec("CREATE TRIGGER weiger BEFORE INSERT ON \"Catalogi\" WHEN NEW.\"Code\" = 'J-2' "
                   "BEGIN SELECT RAISE(ABORT, 'weiger'); END");
    // J-1 goes in before the failure and J-3 would come after it. Neither may remain, as the whole
    // catalogue is undone.
    this->addCatalogue("juncker", "Juncker", "Juncker", "J-1,Bel,1.45,3.50,1\nJ-2,Slot,1.00,2.00,2\nJ-3,Lamp,1.00,2.00,3\n");
    this->addCatalogue("kruitbosch", "Kruitbosch", "Kruitbosch", KruitboschLines);
    PromptRecorder prompts;
    prompts.expect(Kind::Warning, "Juncker: niet ingelezen, databasefout: ");
    this->readTicked({"Juncker", "Kruitbosch"}, prompts);
    EXPECT_TRUE(prompts.texts().at(0).contains("weiger")) << prompts.texts().at(0).toStdString();
    EXPECT_EQ(this->rows("JUN"), QStringList());
    // K-1 is kept, which shows that the second catalogue's work did not end up inside the failed
    // transaction.
    EXPECT_EQ(this->rows("KRU"), QStringList({"K-1|Ketting|11,40|22,95|8715560001450|N"}));
}

// An updating reader's run writes each line by key: on a catalogue that grows from nothing within
// the run's one transaction, each line must still be one probe of the key, never a scan of the rows,
// whatever the planner was told of the table before the run (here: analysed while empty).
TYPED_TEST(CatalogueReadersEngineTest, AnUpdatingRunFindsEachRowByItsKey)
{
    Database &db = this->db();
    // The statistics are taken while the table is empty, the moment at which a scan looks cheapest
    // to a planner.
    db.exec(TypeParam::postgres ? "ANALYZE \"Catalogi\"" : "ANALYZE");
    // PostgreSQL passes on its activity counters with a delay. The forced flush makes this
    // session's scans visible, so that the two readings can be compared. The lambda is called on
    // that engine alone.
    const auto scans = [&db] {
        db.exec("SELECT pg_stat_force_next_flush()");
        return db.selectValue("SELECT seq_scan FROM pg_stat_user_tables WHERE relid = '\"Catalogi\"'::regclass")
            .toLongLong();
    };
    const qint64 scansBefore = TypeParam::postgres ? scans() : 0;
    QByteArray lines;
    // arg puts the number in both places of the line: 7 gives K-7 and "Ketting 7". The barcode is
    // empty, and the closing ";" makes the sale price count.
    for (int i = 0; i < 2000; ++i)
        lines += QStringLiteral("a;b;c;K-%1;Ketting %1;11,40;;22,95;\n").arg(i).toLatin1();
    // The first pass inserts all 2000 rows and the second updates them all, so the search by key
    // is tested on a growing table and on a full one.
    for (int run = 0; run < 2; ++run) {
        // A new buffer for each pass starts reading at the first byte again.
        QBuffer file(&lines);
        file.open(QIODevice::ReadOnly);
        QList<QPair<QString, QVariantList>> writes;
        // Keeps each statement with its bound values, so that one can be explained afterwards
        // exactly as it was run. The test's own statistics queries are left out.
        db.setStatementObserver([&](const QString &sql, const QVariantList &params) {
            if (!sql.startsWith("SELECT pg_"))
                writes.append({sql, params});
        });
        const CatalogueImportResult r = CatalogueImport::importDevice(db, *CatalogueLayouts::find("Kruitbosch"), file);
        // The observer must be gone before the EXPLAIN below. Otherwise that query would be
        // appended to writes while references into the list are in use, and the observer would
        // outlive the list it captures.
        db.setStatementObserver({});
        EXPECT_EQ(r.inserted, run == 0 ? 2000 : 0);
        EXPECT_EQ(r.updated, run == 0 ? 0 : 2000);
        ASSERT_FALSE(writes.isEmpty());
        if constexpr (!TypeParam::postgres) {
            // The update by key searches the key's index.
            auto update = std::find_if(writes.rbegin(), writes.rend(),
                                       [](const auto &w) { return w.first.startsWith("UPDATE"); });
            ASSERT_NE(update, writes.rend());
            const auto &[sql, params] = *update;
            QStringList plan;
            // The last column of SQLite's query plan is the readable step: SEARCH stands for a
            // lookup through an index or key, SCAN for a walk over the rows.
            for (const SqlRow &row : db.select("EXPLAIN QUERY PLAN " + sql, params))
                plan << row.last().toString();
            EXPECT_TRUE(plan.join('\n').contains("SEARCH")) << plan.join('\n').toStdString();
            EXPECT_FALSE(plan.join('\n').contains("SCAN ")) << plan.join('\n').toStdString();
        }
    }
    // A scan per line would be thousands; the run's own reads are a few at most.
    if constexpr (TypeParam::postgres)
        EXPECT_LT(scans() - scansBefore, 10);
    // K-0 sorts first as text. The 'W' comes from the second pass, and the sale price is still
    // there because this layout supplies one.
    EXPECT_EQ(this->rows("KRU").first(), "K-0|Ketting 0|11,40|22,95||W");
}

namespace
{

// Adds an export folder and a different stored folder to the reader fixture. The setting starts on
// the stored one, so a test can see whether a run replaced it.
class KruitboschExportTest : public CatalogueReadersTest
{
protected:
    void SetUp() override
    {
        CatalogueReadersTest::SetUp();
        QDir().mkpath(exportFolder());
        QDir().mkpath(storedFolder());
        writeIni("ONDERDELEN", "MAPKRUITBOSCH", storedFolder());
    }
    // cleanPath resolves the "..", so the paths in expected messages have the same form as those
    // the program shows.
    QString exportFolder() const { return QDir::cleanPath(dataFolder() + "/../KOBS/Export"); }
    QString storedFolder() const { return QDir::cleanPath(dataFolder() + "/../KOBS/Oud"); }
    // The settings are opened anew on each call, so the answer is what the ini file holds now, not
    // what it held before the form ran.
    QString storedSetting() const { return RovenaSettings(iniPath()).read(RovenaIni::OnderdelenMapKruitbosch); }
    // Opens the form, chooses the export folder and starts; the form's result.
    int start()
    {
        auto form = ModalForms::create<TInlezenKruitboschForm>();
        activate(*form);
        // The form must open on the folder from the ini file before another one is chosen.
        EXPECT_EQ(QDir(form->map()), QDir(storedFolder()));
        form->KiesMap(exportFolder());
        click(*form, "StartBitBtn");
        EXPECT_TRUE(form->StartBitBtn->isEnabled());
        // -1 means that the form stayed open after the click. The result alone would not show
        // this, since a dialog that was never finished reports 0, the same as a rejected one.
        return form->isVisible() ? -1 : form->result();
    }
};

} // namespace

// The header's price column is no number, yet no warning is expected: the export's first line is
// passed over, not tried as a row.
TEST_F(KruitboschExportTest, AnExportOfOnlyItsHeaderImportsNothingAndStoresTheFolder)
{
    writeFile(exportFolder() + "/ARTIKELEN.TXT", "Artikelnr^Omschrijving^Prijs^x^EAN^\r\n");
    writeFile(exportFolder() + "/artikel-oud.csv", "");
    writeFile(exportFolder() + "/prijzen.txt", "");
    auto form = ModalForms::create<TInlezenKruitboschForm>();
    form->KiesMap(exportFolder());
    QStringList files;
    for (int i = 0; i < form->FileListBox->count(); ++i)
        files << form->FileListBox->item(i)->text();
    // The list takes names that begin with "artikel", in .txt and .csv and in any case, and leaves
    // prijzen.txt out. Sorting ignores case: "-" comes before "e", so artikel-oud.csv is first.
    EXPECT_EQ(files, QStringList({"artikel-oud.csv", "ARTIKELEN.TXT"}));
    form.reset();

    PromptRecorder prompts;
    prompts.expect(Kind::Information, "Kruitbosch is ingelezen");
    EXPECT_EQ(start(), QDialog::Accepted);
    EXPECT_EQ(count("Catalogi"), 0);
    // Comparing as QDir lets two spellings of the same path count as equal.
    EXPECT_EQ(QDir(storedSetting()), QDir(exportFolder()));
}

TEST_F(KruitboschExportTest, TheFolderMovedToInTheFolderViewIsTheOneRead)
{
    writeFile(exportFolder() + "/Artikelen.txt", "Artikelnr^Omschrijving^Prijs^x^EAN^\r\n"
                                                 "K-1^Ketting^12,10^x^8715560009999^\r\n");
    auto form = ModalForms::create<TInlezenKruitboschForm>();
    activate(*form);
    // As the arrow keys move it: the view's current folder changes, nothing is clicked.
    auto *folders = static_cast<QFileSystemModel *>(form->DirectoryListBox1->model());
    // Changing the current index must be enough to update both map() and the file list. If the
    // form listened to clicks alone, the import would read the stored folder.
    form->DirectoryListBox1->setCurrentIndex(folders->index(exportFolder()));
    EXPECT_EQ(QDir(form->map()), QDir(exportFolder()));
    ASSERT_EQ(form->FileListBox->count(), 1);
    EXPECT_EQ(form->FileListBox->item(0)->text(), "Artikelen.txt");
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "Kruitbosch is ingelezen");
    click(*form, "StartBitBtn");
    EXPECT_EQ(rows("KRU"), QStringList({"K-1|Ketting|12,10|0,00|8715560009999|N"}));
    EXPECT_EQ(QDir(storedSetting()), QDir(exportFolder()));
}

// The four data lines cover an update, an insert, a rejected price and a line without a
// description. The last is passed over and not counted, so the warning speaks of one line.
TEST_F(KruitboschExportTest, AnExistingRowKeepsItsDescriptionAndLosesItsSalePrice)
{
    addCatalogueRow("K-1", "KRU", "Ketting 9-speed", "8715560001450", 22.95, 11.40);
    writeFile(exportFolder() + "/Artikelen.txt", "Artikelnr^Omschrijving^Prijs^x^EAN^\r\n"
                                                 "K-1^Andere ketting^12,10^x^8715560009999^rest\r\n"
                                                 "K-2^Pomp^5,00^x^8715560001452\r\n"
                                                 "K-3^Bel^vijf^x^8715560001453^\r\n"
                                                 "K-4^^1,00^x^1^\r\n");
    PromptRecorder prompts;
    // A rejected line does not fail the import: the warning comes first, then the usual message,
    // and the form still closes as accepted.
    prompts.expect(Kind::Warning, "Kruitbosch: 1 regel niet ingelezen, zie " + exportFolder() + "/Artikelen-Fout.txt");
    prompts.expect(Kind::Information, "Kruitbosch is ingelezen");
    EXPECT_EQ(start(), QDialog::Accepted);
    // The export has no sale price, so K-1 drops from 22,95 to 0,00, while its price and barcode
    // are replaced. K-2 loses its barcode because no "^" follows it.
    EXPECT_EQ(rows("KRU"), QStringList({"K-1|Ketting 9-speed|12,10|0,00|8715560009999|W", "K-2|Pomp|5,00|0,00||N"}));
    EXPECT_EQ(readFile(exportFolder() + "/Artikelen-Fout.txt"),
              "Regel 4: inkoopprijs \"vijf\" is geen getal: K-3^Bel^vijf^x^8715560001453^\r\n");
}

TEST_F(KruitboschExportTest, AnErrorFileThatCannotBeWrittenSaysWhy)
{
    // The rejects' file cannot take the place of a folder of that name: the report says so with the
    // system's reason, the folder and the imported line stay.
    QDir().mkpath(exportFolder() + "/Artikelen-Fout.txt/oud");
    writeFile(exportFolder() + "/Artikelen.txt", "Artikelnr^Omschrijving^Prijs^x^EAN^\r\n"
                                                 "K-2^Pomp^5,00^x^8715560001452\r\n"
                                                 "K-3^Bel^vijf^x^8715560001453^\r\n");
    PromptRecorder prompts;
    // The system's wording for EISDIR is fetched at run time, since it can differ between
    // platforms.
    prompts.expect(Kind::Warning, "Kruitbosch: 1 regel niet ingelezen, zie " + exportFolder() +
                                      "/Artikelen-Fout.txt (foutbestand " + exportFolder() +
                                      "/Artikelen-Fout.txt kan niet worden geschreven: " +
                                      WholeFile::systemReason(EISDIR) + ")");
    prompts.expect(Kind::Information, "Kruitbosch is ingelezen");
    EXPECT_EQ(start(), QDialog::Accepted);
    EXPECT_EQ(rows("KRU"), QStringList({"K-2|Pomp|5,00|0,00||N"}));
    // The folder inside proves that the program did not clear the directory away to make room for
    // its error file.
    EXPECT_TRUE(QFileInfo(exportFolder() + "/Artikelen-Fout.txt/oud").isDir());
}

// The export folder exists but is empty. The form stays open, hence -1, so that another folder can
// be chosen, and the choice is not stored.
TEST_F(KruitboschExportTest, AMissingExportChangesNeitherCatalogueNorSetting)
{
    addCatalogueRow("K-1", "KRU", "Ketting 9-speed", "8715560001450", 22.95, 11.40);
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "Export-bestand van Kruitbosch niet gevonden!; Er is niets ingelezen!");
    EXPECT_EQ(start(), -1);
    EXPECT_EQ(rows("KRU"), QStringList({"K-1|Ketting 9-speed|11,40|22,95|8715560001450|N"}));
    EXPECT_EQ(storedSetting(), storedFolder());
}

namespace
{

// Fills the shop with the demo data and then writes the demo files, so the catalogues meet both
// known and new rows. The inserts need the database, so the base SetUp comes first.
class CatalogueDemoFilesTest : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        writeDeliveredMainGroups(db());
        fillMasterDataDemo(db());
        fillCatalogueDemo(db());
        writeCatalogueReaderDemoFiles(dataFolder());
    }
};

} // namespace

TEST_F(CatalogueDemoFilesTest, TheDemoCataloguesAndExportReadWithoutALineLeftOut)
{
    {
        // The inner block destroys this form and its recorder before the second form gets a
        // recorder of its own.
        auto form = ModalForms::create<TInlezenCatalogiOnderdelenForm>();
        activate(*form);
        // This is an ASSERT because the loop below takes items 0 and 1 without looking whether
        // they exist.
        ASSERT_EQ(form->OnderdeelCheckListBox->count(), 2);
        for (int i = 0; i < 2; ++i)
            form->OnderdeelCheckListBox->item(i)->setCheckState(Qt::Checked);
        PromptRecorder prompts;
        // The closing message is the single prompt scripted: a line left out would bring a warning
        // as well.
        prompts.expect(Kind::Information, "Klaar met inlezen catalogi !");
        click(*form, "InlezenBitBtn");
    }
    // Known to the inserting reader: unchanged; known to the updating one: marked.
    EXPECT_EQ(catalogueValue("10-2815", "JUN", "InkoopPrijs").toDouble(), 9.80);
    EXPECT_EQ(catalogueValue("10-2817", "JUN", "Omschrijving").toString(), "Buitenband 28 x 1 3/8 cr\u00e8me");
    EXPECT_EQ(catalogueValue("CN-HG54", "SHI", "Gemuteerd").toString(), "W");
    EXPECT_EQ(catalogueValue("CN-HG54", "SHI", "Barcode").toString(), "4689960001034");
    // This article was not in the demo catalogue before, so it was inserted and carries no mark,
    // unlike CN-HG54 above.
    EXPECT_EQ(catalogueValue("BR-MT200", "SHI", "Gemuteerd").toString(), "N");

    // No folder is chosen here: the one the form opens with must already hold the demo export.
    auto form = ModalForms::create<TInlezenKruitboschForm>();
    activate(*form);
    PromptRecorder prompts;
    prompts.expect(Kind::Information, "Kruitbosch is ingelezen");
    click(*form, "StartBitBtn");
    EXPECT_EQ(catalogueValue("B40622", "KRU", "InkoopPrijs").toDouble(), 21.90);
    EXPECT_EQ(catalogueValue("SL8022", "KRU", "Gemuteerd").toString(), "N");
}
