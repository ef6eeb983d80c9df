/*
 * Checks reading two-wheeler catalogues into the 2WIELERS table and cleaning articles without
 * stock out of it again. A catalogue is a group of files with one base name: an .ini that
 * describes it, a .vld that gives the column names and widths, and a .txt with fixed-width lines.
 * The helpers write these files into the bikes catalogue folder, tick catalogues in the real forms
 * by description and read the stored articles back as text. The files must exist before a form is
 * created, since its list is expected to be filled by then. Messages are part of the result,
 * because they say which catalogues or lines were left out.
 */
#include "stock/InlzCtTw.h"
#include "stock/OpCtTwAl.h"
#include "stock/OpscCtTw.h"
#include "stock/TwoWheelerCatalogueImport.h"

#include "CatalogueFixture.h"
#include "masterdata/MasterDataDemo.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Paths.h"
#include "platform/ui/ModalForms.h"
#include "stock/TwoWheelerStock.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"
#include "support/ShellEngineFixture.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>

using namespace FormDriver;
using Kind = Prompts::Kind;
using Answer = Prompts::Answer;

namespace
{

// Article number 10, supplier key 3, type 12, purchase price 8, RAI code 2.
const QByteArray Layout = "ArtikelNr,10\r\nLevKey,3\r\nType,12\r\nInkoopprys,8\r\nRAIcode,2\r\n";

// Builds one record for Layout: 10 + 3 + 12 + 8 + 2 = 35 characters and a line end. A negative
// width pads on the right and a positive one on the left, so 612,50 becomes two blanks and 612,50.
// Widths only pad: a value that is too long is not cut and would shift the columns after it.
QByteArray line(const char *nr, const char *levKey, const char *type, const char *price, const char *rai = "7")
{
    return QStringLiteral("%1%2%3%4%5\r\n")
        .arg(QString::fromLatin1(nr), -10)
        .arg(QString::fromLatin1(levKey), -3)
        .arg(QString::fromLatin1(type), -12)
        .arg(QString::fromLatin1(price), 8)
        .arg(QString::fromLatin1(rai), 2)
        .toLatin1();
}

QString folder() { return Paths::bikesCatalogueFolder(); }
QString path(const QString &name) { return QDir(folder()).filePath(name); }
// The assertion needs a void function and ends only this helper. An existing file is replaced, and
// the bytes are on disk when the QFile goes out of scope.
void writeFile(const QString &name, const QByteArray &bytes)
{
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}
// A missing file reads as empty, so a test that cares about the difference checks QFile::exists as
// well.
QByteArray readFile(const QString &name)
{
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// The data and layout files only when given.
void addCatalogue(const QString &base, const QString &merk, const QByteArray &data, const QByteArray &layout = Layout,
                  const QString &modeljaar = "2027", const QString &leverancier = "fietsgroothandel noord",
                  const QString &catalogus = "Fiets")
{
    // The description is the base name followed by fietsen, which is the text the tests tick and
    // find in the reports.
    IniFile(path(base + ".ini"))
        .writeStrings({{"INITIALISATIE", "Catalogus", catalogus},
                       {"INITIALISATIE", "Omschryving", base + " fietsen"},
                       {"INITIALISATIE", "Modeljaar", modeljaar},
                       {"INITIALISATIE", "Merk", merk},
                       {"INITIALISATIE", "Leverancier", leverancier}});
    // An empty layout or data writes nothing, but also removes nothing: a file left by an earlier
    // call with the same base name stays in place.
    if (!layout.isEmpty())
        writeFile(base + ".vld", layout);
    if (!data.isEmpty())
        writeFile(base + ".txt", data);
}
// Keeps the order of the list, so a comparison also checks the sorting.
QStringList offered(QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}
// Ticks the catalogues by description and reads them, the prompts answered by the recorder.
void import(const QStringList &ticked, PromptRecorder &prompts)
{
    // Messages are let through unscripted and compared afterwards through shown(), which suits
    // runs whose messages differ per case.
    prompts.allowUnscriptedMessages();
    auto form = ModalForms::create<TInlezenTweeWielerCatalogieForm>();
    activate(*form);
    // A description that is not in the list is passed over silently, so a misspelled one shows up
    // only as missing articles or messages.
    for (int i = 0; i < form->TweewielCheckListBox->count(); ++i)
        if (ticked.contains(form->TweewielCheckListBox->item(i)->text()))
            form->TweewielCheckListBox->item(i)->setCheckState(Qt::Checked);
    click(*form, "InlezenBitBtn");
}
// The fields of an article joined by "|", or "<none>".
QString article(Database &db, const QString &nr, const QString &levKey, const QString &fields)
{
    // The field names are split at the commas, trimmed and quoted as identifiers, since names
    // cannot be bound like the two key values.
    QStringList columns;
    for (const QString &field : fields.split(u','))
        columns << Database::quoteIdentifier(field.trimmed());
    const QList<SqlRow> rows = db.select(
        QStringLiteral("SELECT %1 FROM \"2WIELERS\" WHERE \"ArtikelNr\" = ? AND \"LevKey\" = ?").arg(columns.join(u", ")),
        {nr, levKey});
    // Keeps an article that does not exist apart from one whose field is NULL, which comes out as
    // null.
    if (rows.isEmpty())
        return QStringLiteral("<none>");
    QStringList values;
    for (const QVariant &v : rows.first())
        values << (v.isNull() ? QStringLiteral("null") : v.toString());
    return values.join(u'|');
}
// An article as the shop keeps it: its own group, VAT, kind and sales counters.
void addShopArticle(Database &db, const QString &nr, const QString &levKey, int aantal)
{
    // These values differ from what the import gives a new article, for instance group 3 and
    // subgroup 4 against 1 and 1, or Gebruikt against Nieuw. That way a reimport shows for each
    // field whether it was kept or replaced.
    db.exec("INSERT INTO \"2WIELERS\" (\"ArtikelNr\", \"LevKey\", \"Aantal\", \"Minimum\", \"GroepNr\", "
            "\"SubGroepNr\", \"Btw\", \"Artikelsoort\", \"VerkoopTeller1\", \"VerkoopTeller2\", \"ModelJaar\", "
            "\"Type\", \"Inkoopprys\") VALUES (?, ?, ?, 1, 3, 4, 2, 'Gebruikt', 5, 6, 2020, 'Oud', 250)",
            {nr, levKey, aantal});
}
// The brands and suppliers the catalogues name.
void addBrandsAndSuppliers(Database &db)
{
    // Gives Gazelle 1, Locomotief 2 and Batavus 3, the numbers expected in the Merk field after an
    // import.
    int number = 0;
    for (const char *brand : {"Gazelle", "Locomotief", "Batavus"})
        db.exec("INSERT INTO \"MERKEN\" (\"Nummer\", \"Merk\") VALUES (?, ?)", {++number, brand});
    // The second name is in capitals here and in lower case in addCatalogue's default, so each
    // import with that default also relies on suppliers being found regardless of case.
    db.exec("INSERT INTO \"LEVERAN\" (\"Nummer\", \"Naam\", \"LevKey\") VALUES (1, 'Gazelle', 'GAZ'), "
            "(2, 'Fietsgroothandel Noord', 'FGN')");
    // The folder has to exist before writeFile can create a file in it.
    QDir().mkpath(folder());
}

// Starts each test with the brands and suppliers in place, without which a catalogue would be
// skipped.
class TwoWheelerCatalogueTest : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        addBrandsAndSuppliers(db());
    }
    // Hides the free function of the same name, so the :: is needed to reach the one that takes a
    // database.
    QString article(const QString &nr, const QString &levKey, const QString &fields)
    {
        return ::article(db(), nr, levKey, fields);
    }
    void addArticle(const QString &nr, const QString &levKey, int aantal) { addShopArticle(db(), nr, levKey, aantal); }
    // Puts the kind before each text, as in error:Fout!, so one comparison covers the kind,
    // wording and order of the messages.
    static QStringList shownTexts(const PromptRecorder &prompts)
    {
        QStringList texts;
        for (const auto &p : prompts.shown())
            texts << Prompts::kindName(p.kind) + QLatin1Char(':') + p.text;
        return texts;
    }
};

// Sets the order of the values in the expected strings. In
// 2027|1|1|1|0|0|2|1|Nieuw|0|0|Orange|612.5|7 the fourth value is the brand, the seventh the
// supplier and the last the RAI code.
const char *const Filled = "ModelJaar, GroepNr, SubGroepNr, Merk, Aantal, Minimum, LeverancierNr, Btw, "
                           "Artikelsoort, VerkoopTeller1, VerkoopTeller2, Type, Inkoopprys, RAIcode";

} // namespace

TEST_F(TwoWheelerCatalogueTest, OffersOnlyBikeCataloguesInFileNameOrder)
{
    // Written out of order, so that b before c in the list shows sorting by file name. No data is
    // needed to be offered; only the Catalogus value Fiets counts, and lower case fiets does not
    // match.
    addCatalogue("c-sparta", "Gazelle", {});
    addCatalogue("a-lower", "Gazelle", {}, Layout, "2027", "Gazelle", "fiets");
    addCatalogue("b-gazelle", "Gazelle", {});
    addCatalogue("d-scooter", "Gazelle", {}, Layout, "2027", "Gazelle", "Scooter");
    auto importForm = ModalForms::create<TInlezenTweeWielerCatalogieForm>();
    EXPECT_EQ(importForm->windowTitle(), "Inlezen catalogi tweewielers");
    EXPECT_EQ(offered(importForm->TweewielCheckListBox), QStringList({"b-gazelle fietsen", "c-sparta fietsen"}));
    // The cleanup form must offer the same catalogues as the import form.
    auto cleanForm = ModalForms::create<TOpschonenTweewielerCatalogiForm>();
    EXPECT_EQ(offered(cleanForm->TweewielCheckListBox), QStringList({"b-gazelle fietsen", "c-sparta fietsen"}));
}

TEST_F(TwoWheelerCatalogueTest, ANewCatalogueAddsItsRowsWithTheCataloguesValues)
{
    // One price has a decimal comma and the other is a whole number; both forms have to be
    // accepted.
    addCatalogue("gazelle", "GAZELLE", line("GZ-1", "FGN", "Orange", "612,50") + line("GZ-2", "FGN", "Miss", "285"));
    addCatalogue("loco", "Locomotief", line("LO-1", "FGN", "Stad", "300,00"));
    addCatalogue("batavus", "Batavus", line("BA-1", "FGN", "Mambo", "455,00"));
    PromptRecorder prompts;
    import({"gazelle fietsen", "loco fietsen", "batavus fietsen"}, prompts);
    EXPECT_EQ(shownTexts(prompts).join('\n').toStdString(), "information:Einde inlezen");
    // The brand is found ignoring case, but only its exact name clears the RAI code.
    EXPECT_EQ(article("GZ-1", "FGN", Filled), "2027|1|1|1|0|0|2|1|Nieuw|0|0|Orange|612.5|7");
    // The price of 300,00 is not taken for Locomotief, so a new article of that brand has purchase
    // price 0.
    EXPECT_EQ(article("LO-1", "FGN", Filled), "2027|1|1|2|0|0|2|1|Nieuw|0|0|Stad|0|0");
    EXPECT_EQ(article("BA-1", "FGN", Filled), "2027|1|1|3|0|0|2|1|Nieuw|0|0|Mambo|455|7");
    EXPECT_EQ(count("2WIELERS"), 4);
    // A catalogue without rejected lines leaves no error file behind.
    EXPECT_FALSE(QFile::exists(path("gazelle-Fout.txt")));
}

namespace
{

// Runs the reimport test once for each database engine in Engines. Members of the base are reached
// through this-> because the base depends on the template parameter.
template <class Engine> class TwoWheelerReimportTest : public ShellEngineFixture<Engine>
{
protected:
    void SetUp() override
    {
        // Both modules are declared before the base sets up, so that their tables are known when
        // the database is made.
        MasterDataModule::declare();
        StockModule::declare();
        ShellEngineFixture<Engine>::SetUp();
        // A skip or fatal failure in the base ends only the base's SetUp, not this one. Without
        // the return the next line would use a data module that may not be there.
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        addBrandsAndSuppliers(*RovenaDataModule->RovenaDataBase);
    }
};
TYPED_TEST_SUITE(TwoWheelerReimportTest, Engines, EngineNames);

} // namespace

// An article the shop has takes what the catalogue carries and keeps the shop's own fields; a new
// one gets the defaults.
TYPED_TEST(TwoWheelerReimportTest, AReimportTakesTheCataloguesDataAndKeepsTheShopsOwn)
{
    if (this->IsSkipped())
        return;
    Database &db = *RovenaDataModule->RovenaDataBase;
    // Two articles the shop already has, with 2 and 1 in stock, year 2020, type Oud and price 250.
    // BA-2 is left out so that the same run also adds a new one.
    addShopArticle(db, "BA-1", "FGN", 2);
    addShopArticle(db, "LO-1", "FGN", 1);
    addCatalogue("batavus", "Batavus", line("BA-1", "FGN", "Mambo N7", "455,00") + line("BA-2", "FGN", "Finez", "1750"));
    addCatalogue("loco", "Locomotief", line("LO-1", "FGN", "Stad", "300,00"));
    PromptRecorder prompts;
    import({"batavus fietsen", "loco fietsen"}, prompts);
    // Taken from the catalogue are the year 2027, brand 3, supplier 2, type, price 455 and RAI
    // code 7. Kept are group 3 and 4, stock 2, minimum 1, Btw 2, Gebruikt and the counters 5 and
    // 6.
    EXPECT_EQ(article(db, "BA-1", "FGN", Filled), "2027|3|4|3|2|1|2|2|Gebruikt|5|6|Mambo N7|455|7");
    // The one catalogue whose prices are no purchase prices leaves the stored one.
    EXPECT_EQ(article(db, "LO-1", "FGN", Filled), "2027|3|4|2|1|1|2|2|Gebruikt|5|6|Stad|250|0");
    EXPECT_EQ(article(db, "BA-2", "FGN", Filled), "2027|1|1|3|0|0|2|1|Nieuw|0|0|Finez|1750|7");
}

TEST_F(TwoWheelerCatalogueTest, AnUnknownBrandOrSupplierSkipsItsCatalogueOnly)
{
    // The first catalogue has an unknown brand and the second an unknown supplier. The third is
    // good and comes last, so its article shows that the run went on.
    addCatalogue("a", "Onbekend", line("X-1", "FGN", "X", "1"));
    addCatalogue("b", "Batavus", line("X-2", "FGN", "X", "1"), Layout, "2027", "Niemand");
    addCatalogue("c", "Batavus", line("X-3", "FGN", "X", "1"));
    PromptRecorder prompts;
    import({"a fietsen", "b fietsen", "c fietsen"}, prompts);
    EXPECT_EQ(shownTexts(prompts), QStringList({"error:Fout! merk Onbekend niet aanwezig in merkentabel",
                                                "error:Fout! leverancier Niemand niet aanwezig in leverancierstabel",
                                                "information:Einde inlezen"}));
    // Only X-3 may have been added; the lines of the two skipped catalogues are well formed and
    // would otherwise have counted.
    EXPECT_EQ(count("2WIELERS"), 1);
    EXPECT_NE(article("X-3", "FGN", "Type"), "<none>");
}

TEST_F(TwoWheelerCatalogueTest, FailedCataloguesAreNamedWithTheirOwnErrorFiles)
{
    // A field 2WIELERS does not know imports nothing; cut-off lines are rejected per catalogue.
    addCatalogue("a", "Batavus", line("A-1", "FGN", "A", "1"), "ArtikelNr,10\nLevKey,3\nPrys; DROP,12\n");
    // B-1 stops after 13 characters, just behind the supplier key and before the type. The good
    // line after it must still be read.
    addCatalogue("b", "Batavus", "B-1       FGN\r\n" + line("B-2", "FGN", "B", "2"));
    // Two rejects of different length, one ending within the type column and one within the
    // article number, which also brings out the plural in the report.
    addCatalogue("c", "Batavus", "C-1       FGN  C\r\n" + QByteArray("C-2\r\n") + line("C-3", "FGN", "C", "3"));
    addCatalogue("d", "Batavus", {}); // no data file: the next catalogue follows
    addCatalogue("e", "Batavus", line("E-1", "FGN", "E", "5"));
    // A leftover from an earlier run: reading e without rejects must remove it, or the user would
    // take old rejects for new ones.
    writeFile("e-Fout.txt", "an earlier run's rejects\n");
    PromptRecorder prompts;
    import({"a fietsen", "b fietsen", "c fietsen", "d fietsen", "e fietsen"}, prompts);
    const QStringList texts = shownTexts(prompts);
    // The problems of all four catalogues are gathered in one warning, followed by the closing
    // message. The assertion also guards the indexing below.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[1], "information:Einde inlezen");
    const QString report = texts[0];
    EXPECT_TRUE(report.startsWith("warning:Niet alles is ingelezen:")) << report.toStdString();
    EXPECT_TRUE(report.contains("a fietsen: niet ingelezen, de indeling noemt een veld")) << report.toStdString();
    EXPECT_TRUE(report.contains("b fietsen: 1 regel niet ingelezen, zie " + QDir::toNativeSeparators(path("b-Fout.txt"))));
    EXPECT_TRUE(report.contains("c fietsen: 2 regels niet ingelezen, zie " + QDir::toNativeSeparators(path("c-Fout.txt"))));
    EXPECT_TRUE(report.contains("d fietsen: niet ingelezen, bestand ")) << report.toStdString();
    // The report names only catalogues with a problem, so e must not appear in it.
    EXPECT_FALSE(report.contains("e fietsen"));
    EXPECT_EQ(article("A-1", "FGN", "Type"), "<none>");
    EXPECT_EQ(QStringList({article("B-2", "FGN", "Type"), article("C-3", "FGN", "Type"), article("E-1", "FGN", "Type")}),
              QStringList({"B", "C", "E"}));
    EXPECT_TRUE(readFile("b-Fout.txt").contains("B-1"));
    EXPECT_TRUE(readFile("c-Fout.txt").contains("C-1"));
    EXPECT_TRUE(readFile("c-Fout.txt").contains("C-2"));
    EXPECT_FALSE(QFile::exists(path("e-Fout.txt")));
}

TEST_F(TwoWheelerCatalogueTest, AnUnusableLayoutOrDataFileIsNamedInDutch)
{
    // The failure field holds the end of the report line, the part after niet ingelezen.
    struct Case {
        const char *what;
        QByteArray layout, data;
        QString failure;
    };
    // In the third case the type column is 300 wide, over the limit of 255, and the data line
    // really is that long, so only the layout can be the reason for the refusal.
    const QList<Case> cases = {
        {"empty layout", "\r\n", line("A-1", "FGN", "A", "1"), "de indeling is leeg"},
        {"no width", "ArtikelNr\r\nLevKey,3\r\n", line("A-1", "FGN", "A", "1"),
         "een regel van de indeling heeft geen breedte"},
        {"too wide", "ArtikelNr,10\r\nLevKey,3\r\nType,300\r\n", "A-1       FGN" + QByteArray(300, 'x') + "\r\n",
         "een kolom is langer dan 255 tekens"},
        {"empty data", Layout, "\r\n", "bestand " + QDir::toNativeSeparators(path("a.txt")) + " bevat geen regels"},
    };
    // The folder is not emptied between cases. That works because every case gives a layout and
    // data that are not empty, so the files of a are written anew each time.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        addCatalogue("a", "Batavus", c.data, c.layout);
        // A good catalogue after the bad one shows that the run continues.
        addCatalogue("b", "Batavus", line("B-1", "FGN", "B", "1"));
        PromptRecorder prompts;
        import({"a fietsen", "b fietsen"}, prompts);
        const QStringList texts = shownTexts(prompts);
        ASSERT_EQ(texts.size(), 2) << texts.join('\n').toStdString();
        // Compared as a whole, including the carriage return between the heading and the line
        // about the catalogue.
        EXPECT_EQ(texts[0], "warning:Niet alles is ingelezen:\ra fietsen: niet ingelezen, " + c.failure);
        EXPECT_EQ(texts[1], "information:Einde inlezen");
        EXPECT_EQ(article("A-1", "FGN", "Type"), "<none>");
        EXPECT_EQ(article("B-1", "FGN", "Type"), "B");
    }
}

TEST_F(TwoWheelerCatalogueTest, ABadModelYearOrAMissingLayoutEndsTheRun)
{
    // Both cases go wrong in catalogue b, between a, which has been read by then, and c, which
    // must not be reached.
    struct Case {
        const char *what;
        QByteArray layout;
        QString modeljaar;
        QString message;
    };
    const QList<Case> cases = {
        {"model year", Layout, "2027a", "Modeljaar \"2027a\" in " + QDir::toNativeSeparators(path("b.ini"))},
        {"layout", {}, "2027", "Bestand " + QDir::toNativeSeparators(path("b.vld")) + " niet gevonden."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Needed because an empty layout writes no .vld: the b.vld of the first case would
        // otherwise still be there and the second case would find its layout. The table is emptied
        // as well, so that the count below holds for each case.
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        db().exec("DELETE FROM \"2WIELERS\"");
        // One cut-off line and one good line, so a leaves both a reject to report and an article
        // to count.
        addCatalogue("a", "Batavus", "A-1\r\n" + line("A-2", "FGN", "A", "1"));
        addCatalogue("b", "Batavus", line("B-1", "FGN", "B", "1"), c.layout, c.modeljaar);
        addCatalogue("c", "Batavus", line("C-1", "FGN", "C", "1"));
        PromptRecorder prompts;
        import({"a fietsen", "b fietsen", "c fietsen"}, prompts);
        const QStringList texts = shownTexts(prompts);
        // Exactly two messages: the error that ends the run and the report on a. A closing message
        // would make it three.
        ASSERT_EQ(texts.size(), 2) << texts.join('\n').toStdString();
        EXPECT_TRUE(texts[0].startsWith("error:" + c.message)) << texts[0].toStdString();
        // The catalogue read before is not passed over; no closing message.
        EXPECT_TRUE(texts[1].contains("a fietsen: 1 regel niet ingelezen")) << texts[1].toStdString();
        EXPECT_EQ(count("2WIELERS"), 1); // a's good line; c is not read
        EXPECT_EQ(article("C-1", "FGN", "Type"), "<none>");
    }
}

namespace
{

// Starts with five articles of which only GONE may be cleaned up. Each of the others has its own
// reason to stay: negative stock, a bike, stock, or not being in the catalogue.
class TwoWheelerCleanupTest : public TwoWheelerCatalogueTest
{
protected:
    void SetUp() override
    {
        TwoWheelerCatalogueTest::SetUp();
        addArticle("GONE", "FGN", 0);
        addArticle("NEGATIVE", "FGN", -1);
        addArticle("HASBIKE", "FGN", 0);
        addArticle("INSTOCK", "FGN", 2);
        addArticle("OTHER", "GAZ", 0); // not in the catalogue
        // HASBIKE has Aantal 0 but still a bike row, which must be enough to keep it.
        db().exec("INSERT INTO \"SPECIFIC\" (\"ArtikelNr\", \"LevKey\", \"SpecNr\") VALUES ('HASBIKE', 'FGN', 1)");
        // This order line is not given an Open value, and it does not hold back the removal of
        // GONE.
        db().exec("INSERT INTO \"BESTEL\" (\"Nummer\", \"ArtikelNr\", \"LevKey\", \"Aantal\") VALUES (1, 'GONE', 'FGN', 2)");
    }
    // Sorted by the query, so the expected lists are alphabetical and do not depend on the order
    // of storage.
    QStringList articles()
    {
        QStringList keys;
        for (const SqlRow &row : db().select("SELECT \"ArtikelNr\" FROM \"2WIELERS\" ORDER BY \"ArtikelNr\""))
            keys << row.value(0).toString();
        return keys;
    }
    // Cleaning up removes articles only: the bike row stays, and so does the order line, even
    // though the article it names is gone.
    void untouched()
    {
        EXPECT_EQ(count("SPECIFIC"), 1);
        EXPECT_EQ(db().selectValue("SELECT \"ArtikelNr\" FROM \"BESTEL\"").toString(), "GONE");
    }
};

} // namespace

TEST_F(TwoWheelerCleanupTest, SelectiveCleanupReadsTheKeyInEitherColumnOrder)
{
    struct Case {
        const char *layout;
        QString data; // keys compared ignoring case
    };
    // Pads the number to 12 and the key to 3, so gone and fgn become gone, eight blanks, fgn and
    // rest. The word rest falls in the type column, which the line does not fill.
    auto keyFirst = [](const char *nr, const char *key) {
        return QStringLiteral("%1%2rest\n").arg(QLatin1String(nr), -12).arg(QLatin1String(key), -3);
    };
    // The same columns with the supplier key in front and a different line end.
    auto levKeyFirst = [](const char *nr, const char *key) {
        return QStringLiteral("%1%2rest\r\n").arg(QLatin1String(key), -3).arg(QLatin1String(nr), -12);
    };
    QString artikelFirst, levFirst;
    // OTHER is left out, so it must stay although its stock is 0. The other four are listed, which
    // leaves stock and bikes as the reason why three of them stay.
    for (const char *nr : {"gone", "NEGATIVE", "HASBIKE", "INSTOCK"}) {
        artikelFirst += keyFirst(nr, "fgn");
        levFirst += levKeyFirst(nr, "FGN");
    }
    // The second layout also has blanks around the comma and a field name in lower case, both of
    // which must be accepted.
    const QList<Case> cases = {{"ArtikelNr,12\nLevKey,3\nType,25\n", artikelFirst},
                               {"LevKey , 3\r\nartikelnr,12\r\nType,25\r\n", levFirst}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout);
        // The article exists in the first pass and has been cleaned up by the second. Deleting
        // before adding gives the same start in both, without a duplicate key.
        db().exec("DELETE FROM \"2WIELERS\" WHERE \"ArtikelNr\" = 'GONE'");
        addArticle("GONE", "FGN", 0);
        addCatalogue("cat", "Batavus", c.data.toUtf8(), c.layout);
        auto form = ModalForms::create<TOpschonenTweewielerCatalogiForm>();
        activate(*form);
        // Only one catalogue has been written, so it is the first item.
        form->TweewielCheckListBox->item(0)->setCheckState(Qt::Checked);
        PromptRecorder prompts;
        // The question and the closing message are scripted together because a single click brings
        // up both.
        prompts.expect(Kind::YesNo, "Wilt U cat fietsen opschonen ?", Answer::Yes);
        prompts.expect(Kind::Information, "cat fietsen; de artikelen met voorraad = 0 zijn verwijderd uit het "
                                          "artikelbestand van de tweewielers");
        click(*form, "OpschonenBitBtn");
        EXPECT_EQ(articles(), QStringList({"HASBIKE", "INSTOCK", "NEGATIVE", "OTHER"}));
        untouched();
    }
}

TEST_F(TwoWheelerCleanupTest, SelectiveCleanupRefusesALayoutItCannotRead)
{
    // In turn: another column before the key, a width that is not a number, no supplier key, a
    // supplier key of 4 instead of 3, and a layout that ends after the article number.
    for (const char *layout : {"Type,25\nArtikelNr,12\nLevKey,3\n", "ArtikelNr,twaalf\nLevKey,3\n",
                               "ArtikelNr,12\nType,3\n", "ArtikelNr,12\nLevKey,4\n", "ArtikelNr,12\n"}) {
        SCOPED_TRACE(layout);
        // The line would match GONE if it were read as 12 and 3 characters, so the five remaining
        // articles come from the refusal and not from a key that was not found.
        addCatalogue("cat", "Batavus", "GONE        FGN\n", layout);
        auto form = ModalForms::create<TOpschonenTweewielerCatalogiForm>();
        activate(*form);
        form->TweewielCheckListBox->item(0)->setCheckState(Qt::Checked);
        PromptRecorder prompts;
        prompts.expect(Kind::YesNo, "opschonen ?", Answer::Yes);
        prompts.expect(Kind::Error, "De indeling " + QDir::toNativeSeparators(path("cat.vld")) + " is niet bruikbaar");
        click(*form, "OpschonenBitBtn");
        EXPECT_EQ(count("2WIELERS"), 5);
    }
}

TEST_F(TwoWheelerCleanupTest, FullCleanupAsksThenKeepsStockNegativeStockBikesAndOpenOrders)
{
    // Without this open line OTHER would go too, as it has no stock and no bike, and the question
    // would count 2 articles instead of 1.
    db().exec("INSERT INTO \"BESTEL\" (\"Nummer\", \"ArtikelNr\", \"LevKey\", \"Aantal\", \"Open\") VALUES "
              "(2, 'OTHER', 'GAZ', 1, 'Ja')");
    auto form = ModalForms::create<TOpschonenTweewielersAllesForm>();
    EXPECT_TRUE(form->Memo1->toPlainText().startsWith(
        "Dit programma verwijdert alle artikelnummers van tweewielers uit \nhet systeem, waarvan de voorraad = 0.\n\n"));
    activate(*form);
    {
        // Answering No must leave all five articles and keep the form open, which is why the same
        // form can be used again below.
        PromptRecorder prompts;
        prompts.expect(Kind::YesNo, "Er wordt 1 artikel zonder voorraad verwijderd.\nWilt u doorgaan met opschonen ?",
                       Answer::No);
        click(*form, "OpschonenBitBtn");
        EXPECT_EQ(articles().size(), 5);
        EXPECT_TRUE(form->isVisible());
    }
    PromptRecorder prompts;
    prompts.expect(Kind::YesNo, "Er wordt 1 artikel zonder voorraad verwijderd.", Answer::Yes);
    // The question comes again with the same count; after Yes only GONE is removed and the form
    // closes itself.
    click(*form, "OpschonenBitBtn");
    EXPECT_EQ(articles(), QStringList({"HASBIKE", "INSTOCK", "NEGATIVE", "OTHER"}));
    EXPECT_EQ(count("SPECIFIC"), 1);
    // Two order lines: the one from SetUp that names GONE and the one added here for OTHER.
    EXPECT_EQ(count("BESTEL"), 2);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(TwoWheelerCatalogueTest, TheDemoCatalogueReadsIntoTheDemoShop)
{
    // Clears the rows from SetUp so that the demo data can bring its own brands and suppliers.
    // Their numbering differs: Batavus is 3 in the fixture but 2 in the demo shop, as the expected
    // values below show.
    db().exec("DELETE FROM \"MERKEN\"");
    db().exec("DELETE FROM \"LEVERAN\"");
    fillMasterDataDemo(db());
    fillTwoWheelerDemo(db());
    // Taken after the demo stock is filled, so that the difference below counts only articles the
    // import added.
    const int before = count("2WIELERS");
    writeTwoWheelerCatalogueDemoFiles(dataFolder());
    PromptRecorder prompts;
    import({"Batavus stadsfietsen 2027"}, prompts);
    EXPECT_EQ(shownTexts(prompts), QStringList({"information:Einde inlezen"}));
    EXPECT_EQ(count("2WIELERS"), before + 11);
    // New articles start with Aantal 0, so the 1 here belongs to an article the demo shop already
    // had; the import has kept its stock.
    EXPECT_EQ(article("BT-MAMBO-N7", "BAT", "Aantal, ModelJaar, Merk"), "1|2027|2");
    // This catalogue also fills the sales price and the Uitvoering, columns that the Layout used
    // by the other tests does not have.
    EXPECT_EQ(article("BT-DAM-26", "BAT", "Type, Verkoopprys, Uitvoering"), "Dam 26 inch tiener|499|Meisjes");
}
