/*
 * Checks the two Paradox tables in which LbxTables hands a posting run to the bookkeeping: the
 * ledger rows with their debits and credits, and one debtor row per invoice. A test books invoices
 * through the fixture, post() runs prepare() and commit() on the selected lines, and the tables
 * are then read back from disk and compared as sorted text. Existing tables are extended, so the
 * tests also run into keys already taken, a different field order, wrong fields and invoices
 * already present. A run that cannot go through must leave the folder as it was.
 */
#include "PostingFixture.h"

#include "platform/sys/WholeFile.h"
#include "reports/LbxTables.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <cerrno>

namespace
{

class LbxTablesTest : public PostingFixture<SqliteEngine>
{
protected:
    // The base must be set up first, since the folder is made under its dataFolder(). Each test
    // starts with this folder empty, so a first run has to create the tables itself.
    void SetUp() override
    {
        PostingFixture<SqliteEngine>::SetUp();
        folder = dataFolder() + QStringLiteral("/lbx");
        QDir().mkpath(folder);
        settings.folder = folder;
        settings.rekBtwHoog = QStringLiteral("19001");
        settings.rekBtwLaag = QStringLiteral("19002");
        settings.rekDebiteuren = QStringLiteral("13000");
        // The prices include VAT: at 21 per cent 121.00 splits into 100.00 and 21.00, at 9 per
        // cent 109.00 into 100.00 and 9.00.
        settings.btw1 = 21;
        settings.btw2 = 9;
        settings.periode = 3;
        settings.boekjaar = 2026;
        settings.dagboek = 30;
    }
    // Posts every taken line into the folder's tables, as a definitive run does.
    void post()
    {
        // A new LbxTables for each call, so a second post() knows the rows of the first only from
        // the tables on disk.
        LbxTables tables(settings);
        const QVector<InvoicePosting::Line> lines = InvoicePosting::select(db(), QDate(2026, 3, 31));
        tables.prepare(lines);
        PostingRun{}.commit(db(), lines, QDate(2026, 3, 31), tables);
    }
    // A table read back with pxlib: per row the named fields joined by blanks, sorted (a keyed
    // table holds its rows in key order).
    QStringList rows(const QString &name, const QStringList &fields)
    {
        const ParadoxContents contents = ParadoxTable::read(QDir(folder).filePath(name));
        QStringList result;
        for (const QVariantList &row : contents.rows) {
            QStringList values;
            // The outer loop runs over the names asked for, so the values come in that order
            // wherever the table holds them. A name the table does not have adds nothing, which
            // makes the row shorter and the comparison fail.
            for (const QString &field : fields)
                for (int i = 0; i < contents.fields.size(); ++i)
                    if (contents.fields[i].name == field)
                        values << (row[i].typeId() == QMetaType::Double ? QString::number(row[i].toDouble(), 'f', 2)
                                                                          : row[i].toString());
            result << values.join(QLatin1Char(' '));
        }
        result.sort();
        return result;
    }
    // Lets a test list the expected rows in booking order, while rows() returns them sorted as
    // text.
    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }
    // Volgnr is part of the text, so the numbering of rows that share a key is checked along with
    // the amounts.
    QStringList gbr() { return rows(LbxTables::GbrName, {"RekeningNummer", "Bedrag", "Type", "Volgnr"}); }
    // The name each table's header gives it: its own, not that of the copy it was written as.
    void expectOwnNamesInTheHeaders()
    {
        for (const QString &name : {LbxTables::GbrName, LbxTables::DebName}) {
            const QString path = QDir(folder).filePath(name);
            EXPECT_EQ(ParadoxTable::read(path).tableName, name);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            EXPECT_FALSE(bytes.contains(".nieuw")) << name.toStdString();
            // The closing zero byte makes sure that the name ends there and is not just the
            // beginning of a longer one.
            EXPECT_TRUE(bytes.contains(name.toLatin1() + '\0')) << name.toStdString();
        }
    }

    QString folder;
    LbxTables::Settings settings;
};

// One line of 121.00 at the high rate must give 100.00 revenue and 21.00 VAT on the credit side,
// against a debit of 121.00 for the whole invoice.
TEST_F(LbxTablesTest, ALineGivesRevenueAndVatCreditsAndTheInvoiceItsDebit)
{
    invoice(9001);
    part(9001, 1, 121);
    post();
    EXPECT_EQ(gbr(), sorted({"8100 100.00 C 1", "19001 21.00 C 1", "13000 121.00 D 1"}));
    EXPECT_TRUE(rows(LbxTables::GbrName, {"RekeningNummer", "FaktDatum", "Periode", "Boekjaar", "Omschrijving",
                                          "Dagboekkode", "Dagboeksoort", "BedragV", "Valutakode", "Aantal"})
                    .contains("8100 01-03-2026 3 2026 Rovena Factuurnr.: 9001 30 ZOM 100.00 0 0.00"));
    EXPECT_EQ(rows(LbxTables::DebName, {"FaktNr", "DebNr", "FaktDatum", "Periode", "Jaar", "Naam", "Adres",
                                        "PostKode", "Woonplaats", "BedrExclBtw", "BtwL", "BtwH", "BedrInclBtw",
                                        "BedrVreemdeVal", "Omschrijving"}),
              (QStringList{"9001 1001 01-03-2026 3 2026 Piet Jansen Dorpsstraat 12 9712AB Groningen 100.00 0.00 21.00 "
                           "121.00 121.00 Jansen"}));
    expectOwnNamesInTheHeaders();
}

TEST_F(LbxTablesTest, ZeroRowsAreLeftOutAndTradeInsCountNegative)
{
    using B = Booking;
    invoice(9001);
    part(9001, 1, 50, "1xBel", B{.btw = 0}); // no VAT: revenue only
    part(9001, 2, 30, "1xSlot", B{.korting = 30}); // Prijs = Korting: nothing
    invoice(9002);
    bike(9002, 1, 1210, QStringLiteral("Nieuw"));
    bike(9002, 2, -242, QStringLiteral("Inruil"));
    labour(9002, 3, 109, QStringLiteral("Afleveren")); // at the low rate
    post();
    // The trade-in stays a credit with a negative amount and does not become a debit. Its VAT of
    // -42.00 is on the same account as the 210.00 of the new bike and so gets Volgnr 2. The debit
    // is 1210 - 242 + 109 = 1077.00.
    EXPECT_EQ(gbr(), sorted({"8100 50.00 C 1", "13000 50.00 D 1", "8000 1000.00 C 1", "19001 210.00 C 1",
                             "8020 -200.00 C 1", "19001 -42.00 C 2", "8200 100.00 C 1", "19002 9.00 C 1",
                             "13000 1077.00 D 2"})); // the debtors key of the day is taken by 9001
    // For 9002 the net amount is 1000 - 200 + 100 = 900.00 and the high VAT 210 - 42 = 168.00,
    // with 9.00 at the low rate kept apart.
    EXPECT_EQ(rows(LbxTables::DebName, {"FaktNr", "BedrExclBtw", "BtwL", "BtwH", "BedrInclBtw"}),
              (QStringList{"9001 50.00 0.00 0.00 50.00", "9002 900.00 9.00 168.00 1077.00"}));
}

TEST_F(LbxTablesTest, EveryInvoiceBalances)
{
    for (int nummer = 9001; nummer <= 9004; ++nummer) {
        invoice(nummer);
        // The amounts do not divide evenly: 33.33 at 9 per cent is 30.578 without VAT. The invoice
        // balances only if the rounded revenue and the rounded VAT still add up to the price.
        part(nummer, 1, 10.01 * nummer / 1000);
        labour(nummer, 2, 33.33, QStringLiteral("Band plakken"));
        bike(nummer, 3, -99.99, QStringLiteral("In"));
    }
    post();
    const ParadoxContents contents = ParadoxTable::read(QDir(folder).filePath(LbxTables::GbrName));
    // Per invoice the debits minus the credits. They are added up in whole cents, so the rest can
    // be compared with exactly 0.
    std::map<QString, qint64> balance;
    for (const QVariantList &row : contents.rows) {
        // The fields are taken by position here, which works because the run has just made the
        // table in the program's own field order.
        const qint64 cents = Money::fromDouble(row[8].toDouble()).cents();
        balance[row[5].toString()] += row[13].toString() == "D" ? cents : -cents;
    }
    EXPECT_EQ(balance.size(), 4u);
    for (const auto &[invoice, rest] : balance)
        EXPECT_EQ(rest, 0) << invoice.toStdString();
}

TEST_F(LbxTablesTest, TheCollectiveDebtorTakesNumberAndNameOnly)
{
    settings.klantNr = 17001;
    settings.klantNaam = QStringLiteral("Div.Fietsverkopen");
    invoice(9001);
    part(9001, 1, 10);
    post();
    // The description keeps the real customer's name. Of the five blanks before it four are
    // separators, and one is the content of a field, as the check on field 6 below shows.
    EXPECT_EQ(rows(LbxTables::DebName, {"DebNr", "Naam", "Adres", "PostKode", "Woonplaats", "Omschrijving"}),
              (QStringList{"17001 Div.Fietsverkopen     Jansen"}));
    const ParadoxContents contents = ParadoxTable::read(QDir(folder).filePath(LbxTables::DebName));
    EXPECT_EQ(contents.rows[0][6].toString(), " ");
}

TEST_F(LbxTablesTest, ATakenKeyGetsTheNextVolgnr)
{
    invoice(9001);
    part(9001, 1, 12.1);
    part(9001, 2, 24.2); // the same account, invoice and day
    post();
    // 12.10 gives 10.00 and 2.10, and 24.20 gives 20.00 and 4.20. The second line meets both keys
    // of the first and gets Volgnr 2, while the invoice has a single debit of 36.30.
    const QStringList first{"8100 10.00 C 1", "19001 2.10 C 1", "8100 20.00 C 2", "19001 4.20 C 2", "13000 36.30 D 1"};
    EXPECT_EQ(gbr(), sorted(first));
    // A later run finds those keys in the table.
    invoice(9002);
    part(9002, 1, 12.1);
    // Marks the first invoice by hand, so that the second run selects only 9002.
    exec("UPDATE \"FACTRGL\" SET \"Boeking\" = 'J' WHERE \"VerkoopNr\" = 9001");
    post();
    // The numbering goes on over invoices and runs: accounts 8100 and 19001 are at 2 already and
    // continue with 3, and the debtors account goes from 1 to 2.
    EXPECT_EQ(gbr(), sorted(first + QStringList{"8100 10.00 C 3", "19001 2.10 C 3", "13000 12.10 D 2"}));
    // Both tables are keyed, and their primary indexes were written again with the rows (read()
    // refuses an index that does not cover the table).
    for (const auto &[name, keyFields] : {std::pair{LbxTables::GbrName, 5}, std::pair{LbxTables::DebName, 1}}) {
        const QString path = QDir(folder).filePath(name);
        EXPECT_EQ(ParadoxTable::read(path).primaryKeyFields, keyFields) << name.toStdString();
        EXPECT_TRUE(QFile::exists(ParadoxTable::indexPath(path))) << name.toStdString();
    }
    // Two tables and an index for each. Any further file would be a copy left behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 4) << QDir(folder).entryList(QDir::Files).join(' ').toStdString();
    EXPECT_EQ(rows(LbxTables::DebName, {"FaktNr"}), (QStringList{"9001", "9002"}));
}

// Tables the bookkeeping made may hold the fields in another order; each value goes to its field.
TEST_F(LbxTablesTest, AnExistingTableKeepsItsOwnFieldOrder)
{
    for (const QString &name : {LbxTables::GbrName, LbxTables::DebName}) {
        QList<ParadoxField> fields = name == LbxTables::GbrName ? LbxTables::gbrFields() : LbxTables::debFields();
        // Reversed, nearly every field is in another place, so values written by position would
        // end up in the wrong fields.
        std::reverse(fields.begin(), fields.end());
        ParadoxTable::write(QDir(folder).filePath(name), {fields, 0, {}});
    }
    invoice(9001);
    part(9001, 1, 121);
    post();
    EXPECT_EQ(gbr(), sorted({"8100 100.00 C 1", "19001 21.00 C 1", "13000 121.00 D 1"}));
    EXPECT_EQ(rows(LbxTables::DebName, {"FaktNr", "DebNr", "BedrInclBtw", "Omschrijving"}),
              (QStringList{"9001 1001 121.00 Jansen"}));
    // Aantal is the last of the program's own fields and so the first one here: the rows were
    // added to the table as it was, and it was not made anew.
    EXPECT_EQ(ParadoxTable::read(QDir(folder).filePath(LbxTables::GbrName)).fields.first().name, "Aantal");
    expectOwnNamesInTheHeaders();
}

TEST_F(LbxTablesTest, WhatCannotBePostedStopsBeforeAnythingIsWritten)
{
    invoice(9001);
    part(9001, 1, 10);
    const QVector<InvoicePosting::Line> lines = InvoicePosting::select(db(), QDate(2026, 3, 31));
    // Runs only prepare() and gives the message of its failure. The text (none) stands for no
    // failure, so the checks on the message then fail and show it.
    const auto failure = [&lines](const LbxTables::Settings &s) {
        try {
            LbxTables(s).prepare(lines);
        } catch (const PostingFailure &e) {
            return e.message();
        }
        return QStringLiteral("(none)");
    };
    LbxTables::Settings missing = settings;
    missing.folder = folder + QStringLiteral("/weg");
    EXPECT_TRUE(failure(missing).contains(QDir::toNativeSeparators(missing.folder))) << failure(missing).toStdString();

    // A table whose fields are not the bookkeeping's.
    QList<ParadoxField> fields = LbxTables::debFields();
    // Two differences at once, the type of the first field and a missing last field. The message
    // has to name both, so that prepare() may not stop at the first one.
    fields[0].type = ParadoxField::Type::Alpha;
    fields[0].length = 10;
    fields.removeLast();
    ParadoxTable::write(QDir(folder).filePath(LbxTables::DebName), {fields, 0, {}});
    const QString wrong = failure(settings);
    EXPECT_TRUE(wrong.contains("DoorbDeb.db")) << wrong.toStdString();
    EXPECT_TRUE(wrong.contains("FaktNr is van soort A in plaats van I")) << wrong.toStdString();
    EXPECT_TRUE(wrong.contains("Omschrijving ontbreekt")) << wrong.toStdString();

    // An invoice the bookkeeping has already.
    QVariantList row;
    for (const ParadoxField &f : LbxTables::debFields())
        row << (f.name == "FaktNr" ? QVariant(9001) : QVariant());
    // Replaces the wrong table by one with the right fields and a single row, in which only the
    // invoice number is filled. That number alone must be enough to refuse the invoice.
    ParadoxTable::write(QDir(folder).filePath(LbxTables::DebName), {LbxTables::debFields(), 0, {row}});
    EXPECT_TRUE(failure(settings).contains("Factuur 9001 staat al in")) << failure(settings).toStdString();
    // The ledger table did not exist before, so its absence shows that none of the failed attempts
    // wrote anything.
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(LbxTables::GbrName)));
}

// A disk that takes less than the new tables: the tables of the run before stay as they were, no
// copy is left beside them, and the reason is the system's.
TEST_F(LbxTablesTest, AFullDiskKeepsTheTablesOfTheRunBefore)
{
    invoice(9001);
    part(9001, 1, 121);
    post();
    const QStringList before = gbr();
    const QStringList files = QDir(folder).entryList(QDir::Files);
    // Takes the lines of the first run out of the selection, so that the run below holds only
    // invoice 9002.
    exec("UPDATE \"FACTRGL\" SET \"Boeking\" = 'J'");
    invoice(9002);
    part(9002, 1, 50);
    LbxTables tables(settings);
    const QVector<InvoicePosting::Line> lines = InvoicePosting::select(db(), QDate(2026, 3, 31));
    // Comes before the limit is set, so the failure falls in the writing during commit() and not
    // in the preparation.
    tables.prepare(lines);
    try {
        const FileSizeLimit full(1024);
        PostingRun{}.commit(db(), lines, QDate(2026, 3, 31), tables);
        ADD_FAILURE() << "a short write went through";
    } catch (const PostingFailure &e) {
        EXPECT_TRUE(e.message().contains(WholeFile::systemReason(EFBIG))) << e.message().toStdString();
    }
    // Invoice 9002 is still open for posting, because a failed write must not leave its line
    // marked.
    EXPECT_EQ(InvoicePosting::select(db(), QDate(2026, 3, 31)).size(), 1);
    EXPECT_EQ(gbr(), before);
    // The same names as before, so no half-written table or index is left in the folder.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), files);
}

} // namespace
