/*
 * Exercises the Table cursor on each engine in Engines: editing and posting, moving through rows,
 * ranges, filters, locating, master-detail links, scratch tables and transactions, with a few
 * checks of Query beside it. Most tests fill their tables through the cursor itself, then walk it
 * or open a second cursor or connection to see what was really stored. A record goes from insert()
 * or edit() through field values to post() or cancel(), and a failed post leaves it open for
 * correction. Several later steps count on rows left by earlier steps in the same test, so their
 * order matters.
 */
#include "platform/db/DbTestSupport.h"
#include "platform/db/TestTables.h"

#include "platform/db/Query.h"

#include <ctime>

template <class E> class TableTest : public DbTest<E>
{
protected:
    void createTables() override
    {
        registerTestTables();
        for (const char *name : {"KLANT", "2WIELERS", "SPECIFIC", "RGLONDER", "SYSTEEM"})
            this->db->createTable(QString::fromLatin1(name));
    }

    // naam is a QVariant so that a test can pass a null one and get a customer without a name. The
    // cursor is left on the new row.
    void addCustomer(Table &t, int nummer, const QVariant &naam, const QString &plaats = {})
    {
        t.insert();
        t.field("Nummer").setValue(nummer);
        t.field("Naam").setValue(naam);
        t.field("Plaats").setValue(plaats);
        t.post();
    }

    void addBike(Table &t, const QString &lev, const QString &art, const QString &type = {})
    {
        t.insert();
        t.field("LevKey").setValue(lev);
        t.field("ArtikelNr").setValue(art);
        t.field("Type").setValue(type);
        t.post();
    }

    // Walks from the first row to the last in the current order, within the range and filters in
    // force. The cursor ends at eof, so a test that needs a certain row has to move there again.
    QStringList column(Table &t, const QString &field)
    {
        QStringList out;
        for (t.first(); !t.eof(); t.next())
            out << t.field(field).asString();
        return out;
    }
};
TYPED_TEST_SUITE(TableTest, Engines, EngineNames);

TYPED_TEST(TableTest, PostCancelAndFieldAccess)
{
    Table t(*this->db, "klant");
    t.open();
    EXPECT_TRUE(t.isEmpty());
    EXPECT_TRUE(t.eof());

    t.insert();
    EXPECT_EQ(t.state(), Table::State::Insert);
    t.field("Nummer").setValue(7);
    t.field("Naam").setValue("Jansen-Van Der Heijden-Oosterbroek-X"); // longer than 30
    // Text with a decimal comma is turned into the number 12.5, which displayText() then shows
    // with two decimals as 12,50.
    t.field("geld crediet").setValue("12,5");
    t.field("Datum").setValue(QDate(2024, 2, 29));
    t.field("contant").setValue(true);
    t.field("User").setValue("piet");
    t.post();
    EXPECT_EQ(t.state(), Table::State::Browse);
    // The text is cut after the 30th character, the b of "Oosterb", and the cursor shows the cut
    // value straight after the post.
    EXPECT_EQ(t.field("Naam").asString(), QString("Jansen-Van Der Heijden-Oosterb"));
    EXPECT_DOUBLE_EQ(t.field("geld crediet").asFloat(), 12.5);
    EXPECT_EQ(t.field("geld crediet").displayText(), QString("12,50"));
    EXPECT_EQ(t.field("Datum").asDate(), QDate(2024, 2, 29));
    EXPECT_EQ(t.field("Datum").asString(), QString("29-02-2024"));
    EXPECT_TRUE(t.field("contant").asBoolean());
    EXPECT_EQ(t.field("User").asString(), QString("piet"));
    // NULL fields read as 0, empty text and a null date
    EXPECT_EQ(t.field("Mailcode1").asInteger(), 0);
    EXPECT_EQ(t.field("Plaats").asString(), QString());
    EXPECT_TRUE(t.field("Opmerking").isNull());

    t.edit();
    t.field("Naam").setValue("Pietersen");
    t.cancel();
    EXPECT_EQ(t.field("Naam").asString(), QString("Jansen-Van Der Heijden-Oosterb"));

    // Cancelling an insert drops the new record and brings the cursor back to the row it came
    // from, customer 7.
    t.insert();
    t.field("Nummer").setValue(8);
    t.cancel();
    EXPECT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.field("Nummer").asInteger(), 7);

    t.edit();
    t.field("Naam").setValue("Pietersen");
    t.post();
    // A second cursor reads the table for itself, so it shows what the post stored and not what t
    // holds in its buffer.
    Table other(*this->db, "KLANT");
    other.open();
    EXPECT_EQ(other.field("Naam").asString(), QString("Pietersen"));
    EXPECT_THROW(other.field("Naam").setValue("x"), DatabaseError); // not in edit mode
    EXPECT_THROW(other.field("Bestaatniet"), DatabaseError);

    // moving away posts a changed record and drops an untouched one
    other.edit();
    other.field("Plaats").setValue("Ede");
    other.first();
    EXPECT_EQ(other.state(), Table::State::Browse);
    t.refresh();
    EXPECT_EQ(t.field("Plaats").asString(), QString("Ede"));
    other.insert();
    other.first();
    EXPECT_EQ(other.recordCount(), 1);

    other.deleteRecord();
    EXPECT_TRUE(other.isEmpty());
    t.refresh();
    EXPECT_TRUE(t.isEmpty());
}

TYPED_TEST(TableTest, DuplicateKeyLeavesRecordInInsertState)
{
    Table t(*this->db, "KLANT");
    t.open();
    this->addCustomer(t, 1, "Eerste");
    t.insert();
    t.field("Nummer").setValue(1);
    t.field("Naam").setValue("Tweede");
    try {
        t.post();
        FAIL() << "no key violation";
    } catch (const KeyViolation &e) {
        EXPECT_STREQ(e.what(), "Key violation.");
    }
    // The typed values survive the failed post, so only the number has to change before posting
    // again.
    EXPECT_EQ(t.state(), Table::State::Insert);
    EXPECT_EQ(t.field("Naam").asString(), QString("Tweede"));
    t.field("Nummer").setValue(2);
    t.post();
    EXPECT_EQ(t.recordCount(), 2);

    // a changed key that collides is a key violation as well, and the edit stays open
    t.findKey({2});
    t.edit();
    t.field("Nummer").setValue(1);
    EXPECT_THROW(t.post(), KeyViolation);
    EXPECT_EQ(t.state(), Table::State::Edit);
    t.cancel();
}

TYPED_TEST(TableTest, NavigatesAcrossWindowsBothWays)
{
    Table t(*this->db, "KLANT");
    t.open();
    {
        Transaction tx(*this->db);
        // The 240 filled names share seven values, "Naam 0" to "Naam 6", so about 34 rows tie on
        // each name. The other 60 are NULL.
        for (int i = 1; i <= 300; ++i) // every fifth name empty (NULL): those sort first
            this->addCustomer(t, i, i % 5 ? QVariant(QString("Naam %1").arg(i % 7)) : QVariant());
        tx.commit();
    }
    EXPECT_EQ(t.recordCount(), 300);
    int expected = 1;
    for (t.first(); !t.eof(); t.next())
        ASSERT_EQ(t.field("Nummer").asInteger(), expected++);
    EXPECT_EQ(expected, 301);
    EXPECT_EQ(t.field("Nummer").asInteger(), 300); // Eof stays on the last record
    // The forward walk left expected at 301. Counting down before each comparison makes the first
    // one 300 and ends at 1.
    for (t.last(); !t.bof(); t.prior())
        ASSERT_EQ(t.field("Nummer").asInteger(), --expected);
    EXPECT_EQ(expected, 1);
    t.first();
    // From row 1, 150 steps lead to row 151. Going back 200 meets the start after 150, and
    // moveBy() returns the steps really taken, with bof set.
    EXPECT_EQ(t.moveBy(150), 150);
    EXPECT_EQ(t.field("Nummer").asInteger(), 151);
    EXPECT_EQ(t.moveBy(-200), -150);
    EXPECT_TRUE(t.bof());

    // secondary, case-insensitive index: ties ordered by key, across windows
    t.setIndexName("NaamIdx");
    QStringList seen;
    int lastNummer = 0;
    QString lastNaam;
    int count = 0;
    for (t.first(); !t.eof(); t.next(), ++count) {
        const QString naam = t.field("Naam").asString();
        ASSERT_EQ(t.field("Naam").isNull(), count < 60) << count;
        ASSERT_GE(naam, lastNaam);
        // A NULL name reads as empty text and equals the initial lastNaam, so the first 60 rows
        // are checked for rising numbers as well.
        if (naam == lastNaam) {
            ASSERT_GT(t.field("Nummer").asInteger(), lastNummer);
        }
        lastNaam = naam;
        lastNummer = t.field("Nummer").asInteger();
    }
    EXPECT_EQ(count, 300);
    // Prepending turns the backward walk into forward order. Comparing the two lists shows a row
    // that is skipped or repeated among equal names when a window is fetched from either side.
    QList<int> backwards;
    for (t.last(); !t.bof(); t.prior())
        backwards.prepend(t.field("Nummer").asInteger());
    QList<int> forwards;
    for (t.first(); !t.eof(); t.next())
        forwards << t.field("Nummer").asInteger();
    EXPECT_EQ(backwards.size(), 300);
    EXPECT_EQ(backwards, forwards);
}

TYPED_TEST(TableTest, RangesOnCompositeKeyWithPartialKeys)
{
    Table t(*this->db, "2WIELERS");
    t.open();
    {
        Transaction tx(*this->db);
        for (const char *lev : {"BAT", "GAZ", "SPA"})
            for (int i = 0; i < 100; ++i)
                this->addBike(t, lev, QString("A%1").arg(i, 3, 10, QChar('0')));
        tx.commit();
    }
    // With only the first key field given, the range takes in each ArtikelNr of that LevKey.
    t.setRange({"GAZ"}, {"GAZ"});
    EXPECT_EQ(t.recordCount(), 100);
    QStringList arts = this->column(t, "ArtikelNr");
    ASSERT_EQ(arts.size(), 100);
    EXPECT_EQ(arts.first(), QString("A000"));
    EXPECT_EQ(arts.last(), QString("A099"));
    // Walking backwards must stop at the lower bound and not run on into the BAT rows.
    int back = 0;
    for (t.last(); !t.bof(); t.prior()) {
        ASSERT_EQ(t.field("LevKey").asString(), QString("GAZ"));
        ++back;
    }
    EXPECT_EQ(back, 100);

    t.setRange({"GAZ", "A010"}, {"GAZ", "A019"});
    EXPECT_EQ(this->column(t, "ArtikelNr"),
              QStringList({"A010", "A011", "A012", "A013", "A014", "A015", "A016", "A017", "A018", "A019"}));
    // The bounds are compared as whole keys: the last two BAT rows, then the first two GAZ rows.
    // Comparing ArtikelNr on its own would find nothing, since A098 comes after A001.
    t.setRange({"BAT", "A098"}, {"GAZ", "A001"});
    EXPECT_EQ(this->column(t, "ArtikelNr"), QStringList({"A098", "A099", "A000", "A001"}));
    // A partial upper bound includes the rows that begin with it, so all 100 SPA rows count along
    // with the 100 of GAZ.
    t.setRange({"GAZ"}, {"SPA"});
    EXPECT_EQ(t.recordCount(), 200);
    EXPECT_TRUE(t.findKey({"SPA", "A050"}));
    EXPECT_EQ(t.field("ArtikelNr").asString(), QString("A050"));
    EXPECT_FALSE(t.findKey({"BAT", "A050"})); // outside the range
    // A partial key finds the first row that begins with it, here A000.
    EXPECT_TRUE(t.findKey({"SPA"}));
    EXPECT_EQ(t.field("ArtikelNr").asString(), QString("A000"));
    t.cancelRange();
    EXPECT_EQ(t.recordCount(), 300);
    // "A0995" sorts behind A099, the last GAZ article, so the nearest row at or after it is the
    // first one of SPA.
    t.findNearest({"GAZ", "A0995"});
    EXPECT_EQ(t.field("LevKey").asString(), QString("SPA"));
    EXPECT_EQ(t.field("ArtikelNr").asString(), QString("A000"));
    // No key follows ZZZ, so the cursor ends on the last row, SPA A099.
    t.findNearest({"ZZZ"});
    EXPECT_EQ(t.field("ArtikelNr").asString(), QString("A099"));
}

TYPED_TEST(TableTest, PrefixFilterMatchesTypedTextLiterally)
{
    Table t(*this->db, "KLANT");
    t.open();
    // Names come in pairs that tell a literal character from a pattern: if the % in "100%" were a
    // wildcard, "1000 fietsen" would match too, and "a_" would find "axb".
    const QStringList names = {"O'Brien",      "Obrien",     "100% fiets",
                               "1000 fietsen", "a_b",        "axb",
                               "back\\slash",  "backxslash", "\"; DROP TABLE \"KLANT\"; --",
                               "Ëlla",         "ella"};
    for (int i = 0; i < names.size(); ++i)
        this->addCustomer(t, i + 1, names[i]);
    struct Case {
        QString prefix;
        QStringList expected;
    };
    const QList<Case> cases = {{"O'", {"O'Brien"}},
                               {"100%", {"100% fiets"}},
                               {"a_", {"a_b"}},
                               {"back\\", {"back\\slash"}},
                               {"\"; DROP TABLE", {"\"; DROP TABLE \"KLANT\"; --"}},
                               {"%", {}},
                               {"_", {}}};
    t.setIndexName("NaamIdx");
    for (const Case &c : cases) {
        // Both ways of comparing have to take the characters literally, so each prefix runs with
        // and without regard to case and must give the same rows.
        for (bool ci : {false, true}) {
            t.setPrefixFilter("Naam", c.prefix, ci);
            EXPECT_EQ(this->column(t, "Naam"), c.expected) << c.prefix.toStdString() << " ci=" << ci;
        }
    }
    // Ignoring case also ignores accents, so ËL finds "ella" too. The two tie in the index and
    // come in order of Nummer, 10 before 11.
    t.setPrefixFilter("Naam", "ËL", true);
    EXPECT_EQ(this->column(t, "Naam"), QStringList({"Ëlla", "ella"}));
    t.setPrefixFilter("Naam", "Ël", false);
    EXPECT_EQ(this->column(t, "Naam"), QStringList({"Ëlla"}));
    t.clearFilters();
    EXPECT_EQ(t.recordCount(), names.size());
    // The name that reads as a DROP statement was handled as a plain value, both when stored and
    // when used as a prefix.
    EXPECT_TRUE(this->db->tableExists("KLANT"));
}

TYPED_TEST(TableTest, ContainsFiltersMatchEveryTextLiterallyAndCombineWithOtherFilters)
{
    Table t(*this->db, "KLANT");
    t.open();
    const QStringList names = {"FIETSBEL", "Bel fiets rood", "100% fiets", "a_b fiets", "axb fiets",
                               "O'Brien",  "",               "Ëlla"};
    // Odd positions live in Ede: "Bel fiets rood", "a_b fiets", "O'Brien" and "Ëlla". The combined
    // filters below rely on this split.
    for (int i = 0; i < names.size(); ++i)
        this->addCustomer(t, i + 1, names[i], i % 2 ? "Ede" : "Epe");
    // A customer with a NULL name must stay out of each contains result, even that of the empty
    // word.
    this->addCustomer(t, 20, QVariant());
    struct Case {
        QStringList words;
        QStringList expected;
    };
    const QList<Case> cases = {
        {{"fiets"}, {"FIETSBEL", "Bel fiets rood", "100% fiets", "a_b fiets", "axb fiets"}},
        {{"fiets", "BEL"}, {"FIETSBEL", "Bel fiets rood"}},
        {{"%"}, {"100% fiets"}},
        {{"_"}, {"a_b fiets"}},
        {{"'"}, {"O'Brien"}},
        {{"ella"}, {"Ëlla"}},
        // An empty word keeps every row that has a text.
        {{""}, {"FIETSBEL", "Bel fiets rood", "100% fiets", "a_b fiets", "axb fiets", "O'Brien", "Ëlla"}},
    };
    for (const Case &c : cases) {
        t.clearFilters();
        // Filters on the same field add up: "fiets" alone leaves five names, and "BEL" on top of
        // it leaves two.
        for (const QString &word : c.words)
            t.addContainsFilter("Naam", word);
        EXPECT_EQ(this->column(t, "Naam"), c.expected) << c.words.join(u'|').toStdString();
    }
    t.clearFilters();
    // Ede leaves four rows, "fiets" two of them, and the prefix "a" only "a_b fiets"; "axb fiets"
    // passes both text filters but lives in Epe.
    t.addFilter("Plaats", Table::FilterOp::Equal, "Ede");
    t.addContainsFilter("Naam", "fiets");
    t.setPrefixFilter("Naam", "a");
    EXPECT_EQ(this->column(t, "Naam"), QStringList({"a_b fiets"}));
    // Removes the contains filter and the prefix filter on Naam together, while the one on Plaats
    // stays.
    t.removeFilters("Naam");
    EXPECT_EQ(this->column(t, "Naam"), QStringList({"Bel fiets rood", "a_b fiets", "O'Brien", "Ëlla"}));
    t.removeFilters("Plaats");
    // One more than the list of names, for the customer whose name is NULL.
    EXPECT_EQ(t.recordCount(), names.size() + 1);
}

TYPED_TEST(TableTest, CaseInsensitiveLocateKnowsDiacritics)
{
    Table t(*this->db, "KLANT");
    t.open();
    this->addCustomer(t, 1, "Aarts", "Ede");
    this->addCustomer(t, 2, "Ëlla", "Zwolle");
    this->addCustomer(t, 3, "Müller", "Épe");
    // The first option ignores case and accents, the second accepts a value that merely begins
    // with the text, as "mul" does for Müller.
    EXPECT_TRUE(t.locate("Naam", "ëlla", {true, false}));
    EXPECT_EQ(t.field("Nummer").asInteger(), 2);
    EXPECT_FALSE(t.locate("Naam", "ëlla")); // case matters without the option
    EXPECT_TRUE(t.locate("Naam", "ELLA", {true, false}));
    EXPECT_EQ(t.field("Nummer").asInteger(), 2);
    EXPECT_TRUE(t.locate("Naam", "mul", {true, true}));
    EXPECT_EQ(t.field("Nummer").asInteger(), 3);
    EXPECT_TRUE(t.locate({"Naam", "Plaats"}, {"MÜLLER", "epe"}, {true, false}));
    // Both values exist, but in different rows; they have to match within one row.
    EXPECT_FALSE(t.locate({"Naam", "Plaats"}, {"MÜLLER", "Ede"}, {true, false}));
    EXPECT_TRUE(t.locate("Nummer", 1));
    EXPECT_EQ(t.field("Naam").asString(), QString("Aarts"));

    // the case-insensitive index orders accents with their base letter
    t.setIndexName("NaamIdx");
    // Sorted by character code, Ë would come after M. The index places it as an E, between Aarts
    // and Müller.
    EXPECT_EQ(this->column(t, "Naam"), QStringList({"Aarts", "Ëlla", "Müller"}));
    EXPECT_TRUE(t.findKey({"ELLA"}));
    EXPECT_EQ(t.field("Nummer").asInteger(), 2);
}

TYPED_TEST(TableTest, DetailFollowsMaster)
{
    Table master(*this->db, "KLANT");
    Table detail(*this->db, "RGLONDER");
    master.open();
    detail.open();
    for (int i = 1; i <= 3; ++i) {
        this->addCustomer(master, i * 10, QString("K%1").arg(i));
        // Customer 10 gets one line, 20 two and 30 three, so the number of detail rows tells which
        // master row is being followed.
        for (int v = 1; v <= i; ++v) {
            detail.insert();
            detail.field("FactuurNr").setValue(i * 10);
            detail.field("VolgNr").setValue(v);
            detail.field("Omschrijving").setValue(QString("regel %1.%2").arg(i).arg(v));
            detail.post();
        }
    }
    // Each pair names the detail's field first and the master's second. From here on moving the
    // master is enough; the detail is never refreshed by hand.
    detail.setMasterLink(&master, {{"FactuurNr", "Nummer"}});
    master.first();
    EXPECT_EQ(this->column(detail, "Omschrijving"), QStringList({"regel 1.1"}));
    master.next();
    EXPECT_EQ(detail.recordCount(), 2);
    master.last();
    EXPECT_EQ(this->column(detail, "Omschrijving"), QStringList({"regel 3.1", "regel 3.2", "regel 3.3"}));
    detail.insert(); // a new detail row takes the master's key
    detail.field("VolgNr").setValue(4);
    detail.post();
    // The test never set FactuurNr on this row; 30 is the Nummer of the master's current row.
    EXPECT_EQ(detail.field("FactuurNr").asInteger(), 30);
    EXPECT_EQ(detail.recordCount(), 4);
    master.first();
    EXPECT_EQ(detail.recordCount(), 1);
}

TYPED_TEST(TableTest, FixedFieldListHidesOtherFields)
{
    Table full(*this->db, "KLANT");
    full.open();
    this->addCustomer(full, 1, "Bakker", "Ede");
    Table restricted(*this->db, "KLANT");
    restricted.setFieldList({"Nummer", "Naam"});
    restricted.open();
    EXPECT_EQ(restricted.fieldCount(), 2);
    EXPECT_EQ(restricted.field("Naam").asString(), QString("Bakker"));
    EXPECT_THROW(restricted.field("Plaats"), DatabaseError);
    // Saving through the short list may write only the fields it knows. If it wrote a whole row,
    // Plaats would be lost, which the check on full would show.
    restricted.edit();
    restricted.field("Naam").setValue("Visser");
    restricted.post();
    full.refresh();
    EXPECT_EQ(full.field("Naam").asString(), QString("Visser"));
    EXPECT_EQ(full.field("Plaats").asString(), QString("Ede")); // untouched
    restricted.setIndexName("PlaatsIdx");                       // an index over hidden fields still orders
    EXPECT_EQ(restricted.field("Naam").asString(), QString("Visser"));
}

TYPED_TEST(TableTest, PostErrorHandlerRetriesBoundedly)
{
    Table t(*this->db, "SPECIFIC");
    t.open();
    for (int nr = 1; nr <= 3; ++nr) {
        t.insert();
        t.field("ArtikelNr").setValue("FIETS");
        t.field("LevKey").setValue("GAZ");
        t.field("SpecNr").setValue(nr);
        t.post();
    }
    int calls = 0;
    // The handler changes the record that failed and asks for another try. SpecNr 1, 2 and 3 are
    // taken, so it is called three times and the post succeeds with 4. Any other error is passed
    // on.
    t.setOnPostError([&](Table &table, const DatabaseError &e) {
        ++calls;
        if (e.message() != QLatin1String("Key violation."))
            return Table::PostErrorAction::Fail;
        table.field("SpecNr").setValue(table.field("SpecNr").asInteger() + 1);
        return Table::PostErrorAction::Retry;
    });
    t.insert();
    t.field("ArtikelNr").setValue("FIETS");
    t.field("LevKey").setValue("GAZ");
    t.field("SpecNr").setValue(1);
    t.post();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(t.field("SpecNr").asInteger(), 4);

    // a handler that keeps asking for a retry is stopped
    calls = 0;
    // Nothing changes between the tries, so number 2 stays taken. After MaxPostRetries calls the
    // key violation reaches the caller, and the record is still open.
    t.setOnPostError([&](Table &, const DatabaseError &) {
        ++calls;
        return Table::PostErrorAction::Retry;
    });
    t.insert();
    t.field("ArtikelNr").setValue("FIETS");
    t.field("LevKey").setValue("GAZ");
    t.field("SpecNr").setValue(2);
    EXPECT_THROW(t.post(), KeyViolation);
    EXPECT_EQ(calls, Table::MaxPostRetries);
    EXPECT_EQ(t.state(), Table::State::Insert);

    // Abort gives the caller OperationAborted in place of the key violation. The same open record
    // is posted here, still with number 2.
    t.setOnPostError([](Table &, const DatabaseError &) { return Table::PostErrorAction::Abort; });
    EXPECT_THROW(t.post(), OperationAborted);
    EXPECT_EQ(t.state(), Table::State::Insert);
    // Without this the record would stay open. The count of 4 is the three first rows and the one
    // that got number 4.
    t.cancel();
    EXPECT_EQ(t.recordCount(), 4);
}

TYPED_TEST(TableTest, ScratchTableIsPrivateToItsConnection)
{
    TableDef scratch = lineDef().renamed("TempTab19216801");
    this->db->createScratchTable(scratch);
    Table t(*this->db, "TempTab19216801");
    t.open();
    t.insert();
    t.field("FactuurNr").setValue(1);
    t.field("VolgNr").setValue(1);
    t.post();

    auto second = this->connect();
    // The first connection's scratch table is invisible here, so a second one can be made under
    // the same name.
    EXPECT_FALSE(second->tableExists("TempTab19216801"));
    second->createScratchTable(scratch);
    Table other(*second, "TempTab19216801");
    other.open();
    EXPECT_TRUE(other.isEmpty());
    other.insert();
    other.field("FactuurNr").setValue(1); // same key, other table
    other.field("VolgNr").setValue(1);
    other.post();
    other.close();
    second->dropScratchTable("TempTab19216801");
    // Dropping the second connection's table leaves the row in the first one's.
    EXPECT_EQ(t.recordCount(), 1);
    this->db->dropScratchTable("TempTab19216801");
    EXPECT_FALSE(this->db->tableExists("TempTab19216801"));
}

TYPED_TEST(TableTest, InterruptedTransactionLeavesNoRow)
{
    Table t(*this->db, "RGLONDER");
    t.open();
    auto addLine = [&](int nr) {
        t.insert();
        t.field("FactuurNr").setValue(100);
        t.field("VolgNr").setValue(nr);
        t.post();
    };
    try {
        // tx goes out of scope through the exception without a commit, which undoes both lines.
        Transaction tx(*this->db);
        addLine(1);
        addLine(2);
        throw std::runtime_error("power cut");
    } catch (const std::runtime_error &) {
    }
    // The cursor posted rows that no longer exist, so it has to read the table again.
    t.refresh();
    EXPECT_EQ(t.recordCount(), 0);

    {
        Transaction outer(*this->db);
        addLine(1);
        try {
            Transaction inner(*this->db);
            addLine(2);
            addLine(1); // key violation inside the inner step
            inner.commit();
        } catch (const KeyViolation &) {
            // The failed post left t in insert state, and the transaction does not close that
            // record.
            t.cancel();
        }
        outer.commit();
    }
    // Another connection sees only what was committed, so its count does not depend on this
    // cursor.
    auto second = this->connect();
    EXPECT_EQ(second->selectValue("SELECT COUNT(*) FROM \"RGLONDER\"").toInt(), 1);

    // numbering by trying inside one transaction: a taken key does not spoil the transaction
    {
        Transaction tx(*this->db);
        t.insert();
        t.field("FactuurNr").setValue(100);
        // The loop ends at the first free number: 1 is taken by the step above, so it stops at 2.
        // The record stays in insert state after each violation, so only VolgNr has to be set
        // again.
        for (int nr = 1;; ++nr) {
            t.field("VolgNr").setValue(nr);
            try {
                t.post();
                break;
            } catch (const KeyViolation &) {
            }
        }
        EXPECT_EQ(t.field("VolgNr").asInteger(), 2);
        t.edit();
        t.field("VolgNr").setValue(1); // re-keying onto a taken key
        EXPECT_THROW(t.post(), KeyViolation);
        t.cancel();
        tx.commit();
    }
    EXPECT_EQ(second->selectValue("SELECT COUNT(*) FROM \"RGLONDER\"").toInt(), 2);
}

TYPED_TEST(TableTest, EmptyTableAndQuery)
{
    Table t(*this->db, "KLANT");
    t.open();
    this->addCustomer(t, 1, "O'Neill", "Ede");
    this->addCustomer(t, 2, "Smit", "Epe");
    Query q(*this->db);
    // Naam is used both as a column and in the condition, so %2 occurs twice. Only the name
    // matches, since no customer has number 99.
    q.setSql(QString("SELECT %1, %2 FROM %3 WHERE %2 = :naam OR %1 = :nummer")
                 .arg(Query::quoteIdentifier("Nummer"), Query::quoteIdentifier("Naam"),
                      Query::quoteIdentifier("KLANT")));
    // A parameter can be bound with or without its colon; both forms are used here.
    q.bindValue(":naam", "O'Neill");
    q.bindValue("nummer", 99);
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.field("Naam").asString(), QString("O'Neill"));
    q.next();
    EXPECT_TRUE(q.eof());

    Query bad(*this->db);
    bad.setSql("SELECT * FROM \"BESTAATNIET\"");
    try {
        bad.open();
        FAIL();
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().contains("BESTAATNIET")) << e.what();
        // The message names the missing table but not the server's address.
        EXPECT_FALSE(e.message().contains("127.0.0.1"));
    }
    // The range shows customer 2 alone, yet emptyTable() removes the rows outside it as well, so
    // the count is 0.
    t.setRange({2}, {2});
    t.emptyTable();
    EXPECT_EQ(this->db->selectValue("SELECT COUNT(*) FROM \"KLANT\"").toInt(), 0);
}

// The workstation in Amsterdam, the server's sessions in New York: a stored moment keeps its
// wall-clock time, as dates and times do.
TYPED_TEST(TableTest, TimestampsKeepTheirTimeWhateverTheTimeZones)
{
    // Being the first local, it is destroyed last, so the time zones are put back after the
    // connections made below are gone.
    struct Environment {
        // The old values are saved here, before the constructor's body replaces them.
        QByteArray tz = qgetenv("TZ"), pgtz = qgetenv("PGTZ");
        Environment()
        {
            qputenv("TZ", "Europe/Amsterdam");
            qputenv("PGTZ", "America/New_York");
            // The C library keeps the zone it has read, so it has to be told that TZ changed.
            tzset();
        }
        ~Environment()
        {
            // A null value means the variable was not set at all, which is not the same as set but
            // empty, so it is removed again.
            tz.isNull() ? qunsetenv("TZ") : qputenv("TZ", tz);
            pgtz.isNull() ? qunsetenv("PGTZ") : qputenv("PGTZ", pgtz);
            tzset();
        }
    } environment;
    TableDef def;
    def.name = QStringLiteral("KASSAHFD");
    def.fields = {FieldDef::integer(QStringLiteral("BonNr")), FieldDef::timestamp(QStringLiteral("Moment")),
                  FieldDef::time(QStringLiteral("Tijd"))};
    def.primaryKey = {QStringLiteral("BonNr")};
    TableDefs::add(def);
    // A new connection, because PGTZ is read when a session starts; the fixture's db was opened
    // before it was set.
    auto workstation = this->connect();
    workstation->createTable("KASSAHFD");

    // On this date the two zones are six hours apart, so a conversion on the way would turn
    // 10:15:30 into 04:15:30 or the like.
    const QDateTime moment(QDate(2026, 3, 1), QTime(10, 15, 30));
    Table t(*workstation, "KASSAHFD");
    t.open();
    t.insert();
    t.field("BonNr").setValue(1);
    t.field("Moment").setValue(moment);
    t.field("Tijd").setValue(QTime(23, 59, 1));
    t.post();

    // Reading over another connection shows the stored value and not one kept by the cursor that
    // wrote it.
    auto reader = this->connect();
    Table other(*reader, "KASSAHFD");
    other.open();
    EXPECT_EQ(other.field("Moment").asDateTime(), moment)
        << other.field("Moment").asDateTime().toString(Qt::ISODate).toStdString();
    EXPECT_EQ(other.field("Tijd").asTime(), QTime(23, 59, 1));
    // A moment bound as a parameter must also equal the stored one when the engine compares them.
    Query q(*workstation);
    q.setSql(QStringLiteral("SELECT COUNT(*) FROM \"KASSAHFD\" WHERE \"Moment\" = :moment"));
    q.bindValue("moment", moment);
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 1);
}

// The statement text is kept per shape of the filters: another value reuses it, a NULL where a
// value stood (or the other way round) needs another text, and each gives its own rows.
TYPED_TEST(TableTest, FiltersOfOneShapeShareTheirStatementAndNullsChangeIt)
{
    Table t(*this->db, "KLANT");
    t.open();
    this->addCustomer(t, 1, "Aa", "Assen");
    this->addCustomer(t, 2, "Bb", "Emmen");
    this->addCustomer(t, 3, "Cc");
    // The cursor is still on customer 3. Its Plaats is made NULL, so that the filter with a null
    // value has a row to find.
    t.edit();
    t.field("Plaats").clear();
    t.post();
    QStringList texts;
    this->db->setStatementObserver([&texts](const QString &sql, const QVariantList &) { texts << sql; });
    const std::pair<QVariant, QStringList> cases[] = {
        {"Assen", {"Aa"}}, {QVariant(), {"Cc"}}, {"Emmen", {"Bb"}}, {QVariant(), {"Cc"}}};
    QStringList seen;
    for (const auto &[plaats, names] : cases) {
        t.clearFilters();
        // Emptied after clearFilters(), so that texts.first() is the statement sent by addFilter()
        // and not an earlier one.
        texts.clear();
        t.addFilter("Plaats", Table::FilterOp::Equal, plaats);
        seen << texts.first();
        EXPECT_EQ(this->column(t, "Naam"), names) << plaats.toString().toStdString();
    }
    // Cases 0 and 2 filter on a value, 1 and 3 on NULL. Returning to each kind after the other
    // checks that the kept texts are not mixed up.
    EXPECT_EQ(seen[0], seen[2]);
    EXPECT_EQ(seen[1], seen[3]);
    EXPECT_NE(seen[0], seen[1]);

    // A partial key with a NULL in it, and without.
    Table bikes(*this->db, "2WIELERS");
    bikes.open();
    this->addBike(bikes, "GAZ", "A1");
    this->addBike(bikes, "GAZ", "A2");
    this->addBike(bikes, "SPA", "A1");
    bikes.setRange({"GAZ", "A2"}, {"GAZ", "A2"});
    EXPECT_EQ(this->column(bikes, "ArtikelNr"), QStringList{"A2"});
    // NULL sorts before any text, so this range runs from the start of GAZ up to A1 and leaves out
    // A2.
    bikes.setRange({"GAZ", QVariant()}, {"GAZ", "A1"});
    EXPECT_EQ(this->column(bikes, "ArtikelNr"), QStringList{"A1"});
    // The same shape as the first range with other values: a kept text must be run with the new
    // values, or this would find a GAZ row.
    bikes.setRange({"SPA", "A1"}, {"SPA", "A1"});
    EXPECT_EQ(this->column(bikes, "LevKey"), QStringList{"SPA"});
    // The observer holds a reference to the local texts, while db lives on after this test's body,
    // so it has to be taken off first.
    this->db->setStatementObserver({});
}
