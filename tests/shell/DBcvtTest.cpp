/*
 * Runs text file imports through TAscii2DB into real tables and checks the error code, the
 * counters, the rejects file and the resulting rows. The typed fixture creates the tables, gives
 * the converter a fixed-width setup and supplies helpers to write input and read results; a test
 * changes the settings it is about and calls DoTransfer. Settings stay on the converter between
 * runs, so the order of setters and runs within a test matters. The tests keep returning to one
 * rule: a run that is stopped leaves the table as it was, while a run that only rejects some
 * records keeps the good ones. The last three tests need no database.
 */
#include "shell/DBcvt.h"

#include "platform/db/DbTestSupport.h"
#include "platform/db/Query.h"
#include "support/UncommittedChange.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace
{

// The order of the fields is also the order of the columns in the text that rows() returns. The
// memo comes last and is not in the fixed-width layout, so rows without one end in a bare
// separator.
TableDef catalogueDef()
{
    TableDef def;
    def.name = QStringLiteral("IMPCAT");
    def.fields = {FieldDef::text(QStringLiteral("LevKey"), 3),
                  FieldDef::text(QStringLiteral("ArtikelNr"), 12),
                  FieldDef::text(QStringLiteral("Omschrijving"), 20),
                  FieldDef::number(QStringLiteral("Prijs")),
                  FieldDef::date(QStringLiteral("Datum")),
                  FieldDef::shortInt(QStringLiteral("Aantal")),
                  FieldDef::memo(QStringLiteral("Opmerking"))};
    def.primaryKey = {QStringLiteral("LevKey"), QStringLiteral("ArtikelNr")};
    return def;
}

TableDef numberedDef()
{
    TableDef def;
    def.name = QStringLiteral("IMPNUM");
    def.fields = {FieldDef::number(QStringLiteral("Nummer")), FieldDef::text(QStringLiteral("Naam"), 10)};
    def.primaryKey = {QStringLiteral("Nummer")};
    return def;
}

// The catalogue layout: supplier 3, article 12, description 20, price 10, date 10, count 4.
const QStringList layout{"LevKey,3", "ArtikelNr,12", "Omschrijving,20", "Prijs,10", "Datum,10", "Aantal,4"};

// Builds one record for the fixed-width layout, with the count starting after 55 characters
// (3+12+20+10+10). leftJustified pads but does not cut, so a value longer than its column would
// shift everything behind it. The count is not padded and ends the line.
QByteArray line(const char *lev, const char *art, const char *text, const char *price, const char *date,
                const char *count)
{
    return QByteArray(lev).leftJustified(3, ' ') + QByteArray(art).leftJustified(12, ' ') +
           QByteArray(text).leftJustified(20, ' ') + QByteArray(price).leftJustified(10, ' ') +
           QByteArray(date).leftJustified(10, ' ') + QByteArray(count) + '\n';
}

} // namespace

// The base class depends on the template parameter, so the tests must reach its members, and those
// of this fixture, through this->.
template <class Engine> class DBcvtTest : public DbTest<Engine>
{
protected:
    // Sets the baseline that the tests start from. It differs from the converter's own defaults:
    // append-update instead of copy, 100 allowed errors instead of 1, a decimal comma and dashes
    // in dates.
    void createTables() override
    {
        TableDefs::add(catalogueDef());
        TableDefs::add(numberedDef());
        this->db->createTable(catalogueDef());
        this->db->createTable(numberedDef());
        table = std::make_unique<Table>(*this->db, QStringLiteral("IMPCAT"));
        import.setDestination(table.get());
        import.setFixedWidth(true);
        import.setFieldList(layout);
        import.setMode(TDBcvtMode::mAppendUpdate);
        import.setMaxRecordErrors(100);
        import.setDateSeparat(u'-');
        import.setDecimalSeparat(u',');
        import.setSeparator(u' ');
        import.setAsciiFile(path(QStringLiteral("cat.txt")));
        import.setErrorFile(path(QStringLiteral("Fout.txt")));
    }

    QString path(const QString &name) { return QDir(files.path()).filePath(name); }
    // Truncates the file, so a test can call this again for its next run. A failed ASSERT only
    // leaves this helper, not the test that called it.
    void write(const QByteArray &bytes, const QString &name = QStringLiteral("cat.txt"))
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // The marker text keeps a file that is absent or cannot be opened apart from one that is
    // empty.
    QByteArray errorFile()
    {
        QFile f(path(QStringLiteral("Fout.txt")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    // The whole table as text, in key order.
    QStringList rows(const QString &tableName = QStringLiteral("IMPCAT"))
    {
        Query q(*this->db);
        q.setSql(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(Database::quoteIdentifier(tableName)));
        // IMPNUM has a single key column, so sorting on the first column is enough there.
        if (tableName != u"IMPCAT")
            q.setSql(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(Database::quoteIdentifier(tableName)));
        q.setSourceTables({tableName});
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList fields;
            for (int i = 0; i < q.fieldCount(); ++i)
                fields << q.field(i).asString();
            out << fields.join(u'|');
        }
        return out;
    }
    // Datum and Opmerking are left null, so the first row reads back as GAZ|A1|Oud|100||3|.
    void seed()
    {
        this->db->exec(QStringLiteral("INSERT INTO \"IMPCAT\" (\"LevKey\", \"ArtikelNr\", \"Omschrijving\", "
                                      "\"Prijs\", \"Aantal\") VALUES ('GAZ', 'A1', 'Oud', 100, 3), "
                                      "('GAZ', 'A2', 'Ouder', 200, 4)"));
    }

    // Members are destroyed in reverse order: the converter goes before the table whose raw
    // pointer it was given, and the folder with the files goes last.
    QTemporaryDir files;
    std::unique_ptr<Table> table;
    TAscii2DB import;
};

TYPED_TEST_SUITE(DBcvtTest, Engines, EngineNames);

// Two good records come before the faulty ones, one updating A1 and one adding N1. Comparing with
// the rows from before the run proves that this work is undone too when the limit is passed.
TYPED_TEST(DBcvtTest, ErrorLimitStopsAndLeavesTheTableAsItWas)
{
    this->seed();
    const QStringList before = this->rows();
    QByteArray file = line("GAZ", "A1", "Nieuw", "1,00", "", "1") + line("GAZ", "N1", "Nieuw", "2,00", "", "1");
    for (int i = 0; i < 150; ++i)
        file += line("GAZ", QByteArray::number(i).constData(), "Fout", "1,2,3", "", "1");
    this->write(file);
    this->import.DoTransfer();
    EXPECT_EQ(this->import.ErrorCode(), 25);
    EXPECT_TRUE(this->import.stoppedByErrorLimit());
    // The limit is the number of errors allowed, so with 100 it is the 101st that stops the run;
    // the remaining 49 faulty records are not reached.
    EXPECT_EQ(this->import.counts().conversionErrors, 101);
    // The first rejected record is the one reported, not the one at which the run stopped: records
    // 1 and 2 are good, so this is 3.
    EXPECT_EQ(this->import.ErrorLine(), 3);
    EXPECT_EQ(this->import.ErrorField(), 4); // the price, field 3
    EXPECT_EQ(this->errorFile().count('\n'), 101);
    EXPECT_EQ(this->rows(), before);
}

TYPED_TEST(DBcvtTest, RunBelowTheLimitKeepsTheGoodRows)
{
    this->import.setAnnotateErrorFile(true);
    // Two decimal commas make the price unreadable as a number.
    const QByteArray bad = line("GAZ", "B2", "Fout", "1,2,3", "", "1");
    this->write(line("GAZ", "B1", "Goed", "1,00", "", "1") + line("GAZ", "B1", "Dubbel", "1,00", "", "1") +
                bad + line("GAZ", "B3", "Goed", "3,00", "", "1"));
    // In append mode the second B1 is a key violation; the fixture's append-update mode would have
    // updated the first one.
    this->import.setMode(TDBcvtMode::mAppend);
    this->import.DoTransfer();
    EXPECT_EQ(this->import.ErrorCode(), 25);
    EXPECT_FALSE(this->import.stoppedByErrorLimit());
    EXPECT_EQ(this->import.counts().appended, 2);
    EXPECT_EQ(this->import.counts().keyViolations, 1);
    EXPECT_EQ(this->import.counts().conversionErrors, 1);
    EXPECT_EQ(this->rows().size(), 2);
    // Each rejected record is copied unchanged under a line that gives its reason. Fields count
    // from 0 here, so the price is field 3, while ErrorField() counts from 1 and would give 4. The
    // key violation concerns the whole record and shows field 0.
    EXPECT_EQ(this->errorFile(), ";line:2 field:0 message: Table index key violation error.\r\n" +
                                     line("GAZ", "B1", "Dubbel", "1,00", "", "1") +
                                     ";line:3 field:3 message: Error converting data.\r\n" + bad);
}

TYPED_TEST(DBcvtTest, CleanRunDeletesItsErrorFileAndUpdateWritesNoAbsentKey)
{
    this->seed();
    // A rejects file left by an earlier run. It must be gone after a run without rejects, or old
    // records would pass for new ones.
    this->write("old rejects", QStringLiteral("Fout.txt"));
    // ZZ is not in the table. Update mode passes over it without adding it and without calling it
    // an error, so the code stays 0.
    this->write(line("GAZ", "A1", "Nieuw", "5,00", "", "7") + line("GAZ", "ZZ", "Afwezig", "1,00", "", "1"));
    this->import.setMode(TDBcvtMode::mUpdate);
    this->import.DoTransfer();
    EXPECT_EQ(this->import.ErrorCode(), 0);
    EXPECT_EQ(this->import.counts().updated, 1);
    EXPECT_EQ(this->import.counts().appended, 0);
    EXPECT_FALSE(QFile::exists(this->path(QStringLiteral("Fout.txt"))));
    EXPECT_EQ(this->rows(), (QStringList{"GAZ|A1|Nieuw|5||7|", "GAZ|A2|Ouder|200||4|"}));
}

TYPED_TEST(DBcvtTest, ConvertsWithTheRunsOwnFormats)
{
    this->import.setDateFormat(TDBcvtDateFormat::dfBCD);
    // Leading blanks are kept in text but ignored in front of a number. Parentheses make an amount
    // negative, so (12,50) becomes -12,5, and the eight digits of the date are read as year, month
    // and day.
    this->write(line("GAZ", "C1", "  blanks", "(12,50)", "20021231", "  -3") +
                line("GAZ", "C2", "x", " 1.234,50", "20020230", "1") +
                line("GAZ", "C3", "x", "1", "20020000", "1") + line("GAZ", "C4", "x", "1", "", "$1F"));
    this->import.DoTransfer();
    EXPECT_EQ(this->import.ErrorCode(), 25);
    EXPECT_EQ(this->import.counts().conversionErrors, 2); // 30 February, month and day 00
    EXPECT_EQ(this->rows(), (QStringList{"GAZ|C1|  blanks|-12,5|31-12-2002|-3|", "GAZ|C4|x|1||31|"}));

    this->import.setDateFormat(TDBcvtDateFormat::dfDMY);
    // C2 was rejected for its date in the first run and is now accepted. The point groups
    // thousands and the comma marks decimals, giving 1234.5. The error code of the earlier run is
    // cleared as well.
    this->write(line("GAZ", "C2", "x", " 1.234,50", "28-02-2002", "1"));
    this->import.DoTransfer();
    EXPECT_EQ(this->import.ErrorCode(), 0);
    Query q(*this->db);
    q.setSql(QStringLiteral("SELECT \"Prijs\", \"Datum\" FROM \"IMPCAT\" WHERE \"ArtikelNr\" = ?"));
    q.addBindValue(QStringLiteral("C2"));
    q.open();
    EXPECT_DOUBLE_EQ(q.field(0).asFloat(), 1234.5);
    EXPECT_EQ(q.field(1).asDate(), QDate(2002, 2, 28));
}

TYPED_TEST(DBcvtTest, SetupFaultsStopBeforeAnyRecord)
{
    this->seed();
    const QStringList before = this->rows();
    this->write(line("GAZ", "D1", "x", "1", "", "1"));
    // A copy replaces the table's content, so a fault found only after the run had begun clearing
    // would cost the seeded rows.
    this->import.setMode(TDBcvtMode::mCopy);

    // With fixed width each listed field needs a width; ArtikelNr has none here, which gives code
    // 11 before any record is read.
    this->import.setFieldList({"LevKey,3", "ArtikelNr"});
    this->import.DoTransfer();
    EXPECT_EQ(this->import.ErrorCode(), 11);
    EXPECT_EQ(this->import.counts().recordsRead, 0);

    // A name from the file itself is only ever matched against the declared fields.
    this->import.setFixedWidth(false);
    this->import.setSeparator(u',');
    this->import.setNamesFirst(true);
    // A doubled quote inside a quoted field stands for one quote, so the whole text, SQL included,
    // is a single field name. IMPCAT has no such field, which gives code 5.
    this->write("LevKey,\"ArtikelNr\"\"; DROP TABLE IMPCAT; --\"\nGAZ,D1\n");
    this->import.DoTransfer();
    EXPECT_EQ(this->import.ErrorCode(), 5);
    EXPECT_EQ(this->rows(), before);

    // Names in the first line match the table's fields regardless of case, and the line starting
    // with a semicolon is skipped as a comment, so one record is appended.
    this->write("levkey,ARTIKELNR\n;comment\nGAZ,D1\n");
    this->import.setMode(TDBcvtMode::mAppend);
    this->import.DoTransfer();
    EXPECT_EQ(this->import.ErrorCode(), 0);
    EXPECT_EQ(this->import.counts().appended, 1);

    this->import.setAsciiFile(this->path(QStringLiteral("missing.txt")));
    this->import.DoTransfer();
    EXPECT_EQ(this->import.ErrorCode(), 2);
    // The file name is trimmed when it is set, so blanks alone count as no file name (17), which
    // differs from a name whose file does not exist (2).
    this->import.setAsciiFile(QStringLiteral("  "));
    this->import.DoTransfer();
    EXPECT_EQ(this->import.ErrorCode(), 17);
    this->import.setDestination(nullptr);
    this->import.DoTransfer();
    EXPECT_EQ(this->import.ErrorCode(), 15);
}

TYPED_TEST(DBcvtTest, CancelledCopyKeepsTheOldContent)
{
    this->seed();
    const QStringList before = this->rows();
    QByteArray file;
    for (int i = 0; i < 200; ++i)
        file += line("KOG", QByteArray::number(i).constData(), "Nieuw", "1", "", "1");
    this->write(file);
    auto owner = std::make_unique<QWidget>();
    // A known place and size for the owner, so that the centring of the progress window on it can
    // be compared.
    owner->setGeometry(100, 100, 600, 400);
    // This local converter hides the fixture's own. It lives on the stack yet has a parent, so it
    // must be declared after the owner: it is then destroyed first and drops out of the owner's
    // children. The other way round, the owner would delete an object that is not on the heap.
    TAscii2DB import(owner.get());
    import.setDestination(this->table.get());
    import.setFixedWidth(true);
    import.setFieldList(layout);
    import.setAsciiFile(this->path(QStringLiteral("cat.txt")));
    import.setShowDlg(true);
    import.setShowCaption(QStringLiteral("Inlezen catalogi"));
    import.setNotifyCount(10);
    QWidget *window = nullptr;
    import.OnNotifyCount = [&](TAscii2DB &sender) {
        sender.DoTransfer(); // a second run during a run returns at once
        // The handler runs at every tenth record, but the window is examined and cancelled just
        // once, at 100. The count is read after the nested DoTransfer, which also shows that the
        // refused second run did not reset it.
        if (sender.counts().recordsWithFields != 100)
            return;
        // The converter makes the window itself, so the test can find it only by object name among
        // the application's top-level widgets.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == u"TransferProgress" && w->isVisible())
                window = w;
        // A failed ASSERT returns from the handler only. The click is then not sent, and the run
        // goes on to its end instead of being cancelled.
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Inlezen catalogi"));
        EXPECT_EQ(window->size(), QSize(200, 40));
        EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(QApplication::activeModalWidget(), window); // user input reaches only this window
        EXPECT_EQ(window->frameGeometry().center(), owner->frameGeometry().center());
        auto *button = window->findChild<QPushButton *>(QStringLiteral("AbortButton"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QStringLiteral("&Cancel"));
        // Queued, so the click is not handled inside this handler but when the run next lets
        // events through.
        QMetaObject::invokeMethod(button, &QPushButton::click, Qt::QueuedConnection); // as a user's click
    };
    import.DoTransfer();
    EXPECT_EQ(import.ErrorCode(), 14);
    // The click is sent at 100 and the run ends one notification step of 10 later. The 110 records
    // handled by then must leave no trace in the table.
    EXPECT_EQ(import.counts().recordsWithFields, 110);
    EXPECT_EQ(this->rows(), before);
}

TYPED_TEST(DBcvtTest, PostFailureLeavesTheTableAsItWas)
{
    Table numbered(*this->db, QStringLiteral("IMPNUM"));
    this->db->exec(QStringLiteral("INSERT INTO \"IMPNUM\" VALUES (9, 'negen')"));
    // The third record has an empty key, which the primary key does not accept. Records 1 and 2
    // are good and come first, so they must be undone again.
    this->write("1,een\n2,twee\n,geen nummer\n3,drie\n");
    // A converter with the default settings: comma separated, and one record error allowed. A
    // single rejected record would therefore not stop it; a failure while posting does, with its
    // own code 13 and not 25.
    TAscii2DB import;
    import.setDestination(&numbered);
    import.setFieldList({"Nummer", "Naam"});
    import.setMode(TDBcvtMode::mAppend);
    import.setAsciiFile(this->path(QStringLiteral("cat.txt")));
    import.DoTransfer();
    EXPECT_EQ(import.ErrorCode(), 13);
    EXPECT_EQ(import.ErrorLine(), 3);
    EXPECT_EQ(this->rows(QStringLiteral("IMPNUM")), (QStringList{"9|negen"}));
}

TYPED_TEST(DBcvtTest, PrePostSeesTheRowAndMayRefuseIt)
{
    this->seed();
    QStringList seen;
    // The handler gets the row after conversion and, for an existing key, filled up with the
    // stored values. The file gives no count, so A1 is seen as existing with 3, while E1 and E2
    // are new with an empty count.
    this->import.OnPrePost = [&](TAscii2DB &, ImportRow &row, bool &ok) {
        seen << row.field(QStringLiteral("ArtikelNr")).asString() + (row.isNew() ? "+" : "=") +
                    row.field(QStringLiteral("Aantal")).asString();
        // Only a null count is replaced: E1 gets 0 and A1 keeps its 3.
        if (row.field(QStringLiteral("Aantal")).isNull())
            row.field(QStringLiteral("Aantal")).setValue(0);
        // Refusing a row leaves it out without making it an error, so E2 is missing from the table
        // while the code stays 0.
        ok = row.field(QStringLiteral("Omschrijving")).asString() != u"Weg";
    };
    // The layout without a count: an existing row keeps its own.
    this->import.setFieldList(layout.mid(0, 5));
    this->write(line("GAZ", "A1", "Nieuw", "1,00", "", "") + line("GAZ", "E1", "Nieuw", "2,00", "", "") +
                line("GAZ", "E2", "Weg", "2,00", "", ""));
    this->import.DoTransfer();
    EXPECT_EQ(this->import.ErrorCode(), 0);
    EXPECT_EQ(seen, (QStringList{"A1=3", "E1+", "E2+"}));
    EXPECT_EQ(this->rows(), (QStringList{"GAZ|A1|Nieuw|1||3|", "GAZ|A2|Ouder|200||4|", "GAZ|E1|Nieuw|2||0|"}));
}

TYPED_TEST(DBcvtTest, ARowWrittenBackWholeKeepsTheCountAnotherWorkstationChanged)
{
    this->seed();
    // With a pre-post handler the row is read whole and written back whole, as the two-wheeler
    // catalogue does with its articles, whose Aantal the sales change.
    this->import.OnPrePost = [](TAscii2DB &, ImportRow &, bool &) {};
    this->import.setFieldList(layout.mid(0, 3));
    this->write(line("GAZ", "A1", "Nieuw", "", "", ""));
    // The first function is the other workstation's change, the second the import that runs into
    // it. Aantal must end at 3+2 = 5; writing back a row read before that change would put 3 there
    // again. The price stays 100 because the import lists only the first three fields.
    whileAnotherWorkstationHoldsItsChange(
        this->settings,
        [](Database &other) {
            other.exec(QStringLiteral("UPDATE \"IMPCAT\" SET \"Aantal\" = \"Aantal\" + 2 WHERE \"ArtikelNr\" = 'A1'"));
        },
        [this] { this->import.DoTransfer(); });
    EXPECT_EQ(this->import.ErrorCode(), 0);
    EXPECT_EQ(this->rows(), (QStringList{"GAZ|A1|Nieuw|100||5|", "GAZ|A2|Ouder|200||4|"}));
}

// Without the handler, A1 and the second N1 are updates, and the first N1, a1, M1 and M2 are
// appended: 4 and 2. With it, M1 is stored as M2, so the later M2 record finds it and updates it:
// 3 and 3.
TYPED_TEST(DBcvtTest, AppendUpdateFindsTheTablesRowsAndTheRunsOwn)
{
    // A key is found whether the table held it before the run or the run wrote it, also under
    // the key a pre-post handler gave the row; a key differing only in case is another row.
    struct Case {
        bool handler;
        QStringList rows;
        int appended, updated;
    };
    const QList<Case> cases = {
        {false,
         {"GAZ|A1|Een|100||3|", "GAZ|A2|Ouder|200||4|", "GAZ|M1|Vijf||||", "GAZ|M2|Zes||||", "GAZ|N1|Drie||||",
          "GAZ|a1|Vier||||"},
         4, 2},
        {true,
         {"GAZ|A1|Een|100||3|", "GAZ|A2|Ouder|200||4|", "GAZ|M2|Zes||||", "GAZ|N1|Drie||||", "GAZ|a1|Vier||||"},
         3, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.handler);
        // Both cases share one table and one converter, so the rows and the handler are put back
        // to the same start each time.
        this->db->exec(QStringLiteral("DELETE FROM \"IMPCAT\""));
        this->seed();
        this->import.OnPrePost = nullptr;
        if (c.handler)
            this->import.OnPrePost = [](TAscii2DB &, ImportRow &row, bool &) {
                if (row.field(QStringLiteral("ArtikelNr")).asString() == u"M1")
                    row.field(QStringLiteral("ArtikelNr")).setValue(QStringLiteral("M2"));
            };
        this->import.setFieldList(layout.mid(0, 3));
        this->write(line("GAZ", "A1", "Een", "", "", "") + line("GAZ", "N1", "Twee", "", "", "") +
                    line("GAZ", "N1", "Drie", "", "", "") + line("GAZ", "a1", "Vier", "", "", "") +
                    line("GAZ", "M1", "Vijf", "", "", "") + line("GAZ", "M2", "Zes", "", "", ""));
        this->import.DoTransfer();
        EXPECT_EQ(this->import.ErrorCode(), 0);
        EXPECT_EQ(this->rows(), c.rows);
        EXPECT_EQ(this->import.counts().appended, c.appended);
        EXPECT_EQ(this->import.counts().updated, c.updated);
    }
}

// The second run is stopped and loses its good record F2, but only back to its own start. F1,
// written by the first run in the same outer transaction, survives and is committed by the caller.
TYPED_TEST(DBcvtTest, RunInsideTheCallersTransactionIsASavepoint)
{
    Transaction outer(*this->db);
    this->write(line("GAZ", "F1", "x", "1", "", "1"));
    this->import.DoTransfer();
    EXPECT_EQ(this->import.ErrorCode(), 0);
    this->write(line("GAZ", "F2", "x", "1", "", "1") + line("GAZ", "F3", "x", "1,2,3", "", "1") +
                line("GAZ", "F4", "x", "1,2,3", "", "1"));
    // One error is allowed, so F3 is tolerated and F4 stops the run.
    this->import.setMaxRecordErrors(1);
    this->import.DoTransfer();
    EXPECT_TRUE(this->import.stoppedByErrorLimit());
    outer.commit();
    EXPECT_EQ(this->rows(), (QStringList{"GAZ|F1|x|1||1|"}));
}

TYPED_TEST(DBcvtTest, ParseHandlerAndLongMemo)
{
    TAscii2DB import;
    import.setDestination(this->table.get());
    import.setFieldList({"LevKey", "ArtikelNr", "Opmerking"});
    import.setMode(TDBcvtMode::mAppend);
    import.setMaxRecordErrors(100);
    import.setMaxFieldSize(40000);
    import.setAnnotateErrorFile(true);
    import.setAsciiFile(this->path(QStringLiteral("cat.txt")));
    import.setErrorFile(this->path(QStringLiteral("Fout.txt")));
    QStringList records;
    import.OnParse = [&](TAscii2DB &, QList<TFieldStream> &fields, const QString &record, int &count) {
        records << record.left(10);
        if (fields[0].Text == u"SKP")
            count = 0;
        else if (fields[0].Text == u"END")
            count = -1;
        else
            fields[1].Text = fields[1].Text.toUpper();
    };
    // The field size limit was raised to 40000, well above this length, so it is the check on memo
    // length that rejects the record and not the one on field length.
    const QByteArray memo(32759, 'x');
    this->write("GAZ,m1,kort\nGAZ,M2," + memo + "\nSKP,S1,x\nGAZ,m3,later\n");
    import.DoTransfer();
    EXPECT_EQ(import.ErrorCode(), 25);
    EXPECT_EQ(import.counts().memoTooLong, 1);
    EXPECT_EQ(import.counts().skipped, 1);
    EXPECT_EQ(import.counts().appended, 2);
    EXPECT_EQ(import.ErrorLine(), 2);
    // Counted from 1, while the rejects file below names the same memo as field 2.
    EXPECT_EQ(import.ErrorField(), 3);
    EXPECT_EQ(records, (QStringList{"GAZ,m1,kor", "GAZ,M2,xxx", "SKP,S1,x", "GAZ,m3,lat"}));
    EXPECT_EQ(this->errorFile(), ";line:2 field:2 message: Record to long for a memofield.\r\nGAZ,M2," + memo + "\n");
    const QStringList kept{"GAZ|M1|||||kort", "GAZ|M3|||||later"};
    EXPECT_EQ(this->rows(), kept);

    // A stop after a rejected record keeps its own code: the run keeps nothing.
    this->write("GAZ,N1,x\nGAZ,N2," + memo + "\nEND,,\nGAZ,N3,x\n");
    import.DoTransfer();
    EXPECT_EQ(import.ErrorCode(), 14);
    EXPECT_FALSE(import.stoppedByErrorLimit());
    EXPECT_EQ(import.ErrorLine(), 3);
    EXPECT_EQ(this->rows(), kept);

    // A column the handler takes out of the row leaves an existing row's field as it is.
    import.OnParse = [](TAscii2DB &, QList<TFieldStream> &fields, const QString &, int &) {
        // Without an index the memo is not written. The record still counts as an update, but the
        // stored text stays kort instead of becoming nieuw.
        fields[2].FieldIndex = -1;
    };
    import.setMode(TDBcvtMode::mAppendUpdate);
    this->write("GAZ,M1,nieuw\n");
    import.DoTransfer();
    EXPECT_EQ(import.ErrorCode(), 0);
    EXPECT_EQ(import.counts().updated, 1);
    EXPECT_EQ(this->rows(), kept);
}

TYPED_TEST(DBcvtTest, ErrorFileAndExclusiveUseFaultsKeepTheTable)
{
    this->seed();
    const QStringList before = this->rows();
    this->write(line("GAZ", "C1", "Goed", "1,00", "", "1") + line("GAZ", "C2", "Fout", "1,2,3", "", "1") +
                line("GAZ", "C3", "Goed", "1,00", "", "1"));
    // The folder does not exist. The error file is opened before reading starts, so the run ends
    // with no record read.
    this->import.setErrorFile(this->path(QStringLiteral("geen/map/Fout.txt")));
    this->import.DoTransfer();
    EXPECT_EQ(this->import.ErrorCode(), 18);
    EXPECT_EQ(this->import.counts().recordsRead, 0);
    // A full disk: the rejected record cannot be written, so the run stops and keeps nothing.
    if (QFile::exists(QStringLiteral("/dev/full"))) {
        this->import.setErrorFile(QStringLiteral("/dev/full"));
        this->import.DoTransfer();
        EXPECT_EQ(this->import.ErrorCode(), 19);
        // C2 is the first record to be rejected, and so the first that must be written to the full
        // device. C1 was already accepted and must be undone.
        EXPECT_EQ(this->import.ErrorLine(), 2);
        EXPECT_EQ(this->rows(), before);
    }

    // Another workstation is writing the table: a copy cannot have it to itself.
    auto holder = this->connect();
    // Keeps a second connection's transaction open during the copy. On Postgres an open
    // transaction alone locks no table, so the lock that an ordinary write takes is requested
    // explicitly.
    Transaction held(*holder);
    if (holder->isPostgres())
        holder->exec(QStringLiteral("LOCK TABLE \"IMPCAT\" IN ROW EXCLUSIVE MODE"));
    // Set before the next connection is made, so that the copy gives up after a short wait for the
    // lock.
    this->settings.busyTimeoutMs = 300;
    auto quick = this->connect();
    Table dest(*quick, QStringLiteral("IMPCAT"));
    this->import.setDestination(&dest);
    this->import.setErrorFile(QString());
    this->import.setMode(TDBcvtMode::mCopy);
    this->import.DoTransfer();
    EXPECT_EQ(this->import.ErrorCode(), 1);
    // Ends the holder's transaction before the table is read back.
    held.rollback();
    EXPECT_EQ(this->rows(), before);
}

TEST(DBcvt, ErrorTextForEveryCode)
{
    // The position in this list is the error code, so the order matters as much as the wording.
    // The texts are compared literally, spelling included, and the last one belongs to code 29.
    const char *texts[] = {"No errors detected.", "Can not get exclusive access to table.", "Ascii file does not exist.",
                           "No fields in list", "Data type mismatch during conversion.",
                           "Listed field not found in table.", "Field contains too many characters.",
                           "Could not open ascii file.", "More fields in list than table.", "Table is not indexed.",
                           "Table index field is not in list.", "Zero, invalid or missing field width.",
                           "Error during database edit or append process.", "Error during database post process",
                           "Aborted by user.", "Table not specified or missing table name",
                           "Missing database name in table.", "Ascii file not specified", "Error opening error file.",
                           "Error writting to error file.", "No records found in ascii file",
                           "Wrong number of fields found.", "Error converting data.",
                           "Table index key violation error.", "Record to long for a memofield.",
                           "General record error.", "Other database error.", "Can open table.",
                           "Error writting to export file.", "Unknown error."};
    for (int code = 0; code <= 29; ++code)
        EXPECT_EQ(TAscii2DB::ErrorText(code), QString::fromLatin1(texts[code])) << code;
}

TEST(DBcvt, PropertyDefaultsAndStoredForms)
{
    TAscii2DB c;
    EXPECT_EQ(c.AbortCaption(), QStringLiteral("&Cancel"));
    EXPECT_EQ(c.ShowCaption(), QStringLiteral("Transfer Progress"));
    EXPECT_TRUE(c.AllowComments());
    EXPECT_EQ(c.MaxRecordErrors(), 1);
    EXPECT_EQ(c.MaxFieldSize(), 255);
    EXPECT_EQ(c.NotifyCount(), 100);
    EXPECT_EQ(c.Mode(), TDBcvtMode::mCopy);
    EXPECT_EQ(c.Separator(), QChar(u','));
    EXPECT_EQ(c.Delimiter(), QChar(u'"'));
    EXPECT_EQ(c.DateSeparat(), QChar(u'/'));
    EXPECT_EQ(c.DecimalSeparat(), QChar(u'.'));
    EXPECT_EQ(c.EndOfRecord(), QChar(10));
    EXPECT_TRUE(c.WriteEnable());
    // A zero character is not kept as record end; it becomes 13, a carriage return.
    c.setEndOfRecord(QChar(0));
    EXPECT_EQ(c.EndOfRecord(), QChar(13));
    // Each of these setters turns a negative number into 0, so the three values together must add
    // up to 0.
    c.setMaxRecordErrors(-5);
    c.setMaxFieldSize(-1);
    c.setRecordLimit(-2);
    EXPECT_EQ(c.MaxRecordErrors() + c.MaxFieldSize() + c.RecordLimit(), 0);
    c.setAsciiFile(QStringLiteral("  a.txt "));
    EXPECT_EQ(c.AsciiFile(), QStringLiteral("a.txt"));
}

// The forms make their converter with themselves as owner and never delete it themselves.
TEST(DBcvt, TheOwnerDeletesItsConverter)
{
    auto owner = std::make_unique<QWidget>();
    QPointer<TAscii2DB> converter = new TAscii2DB(owner.get());
    EXPECT_EQ(converter->parent(), owner.get());
    // Deleting the owner deletes its children, and QPointer turns null when its object is gone, so
    // the test can look at the converter afterwards without touching freed memory.
    owner.reset();
    EXPECT_TRUE(converter.isNull());
}
