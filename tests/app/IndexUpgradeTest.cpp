#include "app/Modules.h"
#include "platform/db/SchemaUpgrade.h"
#include "platform/db/SqlName.h"
#include "platform/ui/ModalForms.h"
#include "shell/UpdTab.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"
#include "support/ShellEngineFixture.h"

#include <QListWidget>
#include <QSqlQuery>

// A data folder of the release before the indexes of the till's barcode, the case-blind keys and
// the customers' documents: the table upgrade brings them, the statements that need them use them,
// and a table whose columns stay as they were keeps its rows where they are.
namespace
{

struct Added {
    const char *table;
    QStringList indexes;
    bool columnsChange; // a case-blind index brings the folded copy of its fields
};

const Added AddedIndexes[] = {
    {"ARTIKEL", {"Artikel_BarcodeExact", "Artikel_BarcodeUpper", "Artikel_Code"}, true},
    {"Catalogi", {"Code"}, true},
    {"2WIELERS", {"2Wiel_LevKey", "2Wiel_ArtikelNr", "2Wiel_Artikel"}, true},
    {"SPECIFIC", {"Spec_Artikel"}, false},
    {"FACTUUR", {"Fact_Klant"}, false},
    {"FACTRGL", {"FactRgl_Klant"}, false},
    {"RGL2WIEL", {"2Wiel_SleutelNr", "2Wiel_SlotNr", "2Wiel_Type"}, true},
    {"Kassahfd", {"StatusIdx"}, false},
    {"Kassargl", {"FactuurNrIdx"}, false},
};

template <class Engine> class IndexUpgradeTest : public ShellEngineFixture<Engine>
{
protected:
    void SetUp() override
    {
        declareModules();
        ShellEngineFixture<Engine>::SetUp();
    }
    Database &db() { return *RovenaDataModule->RovenaDataBase; }

    // The table as the earlier release made it, without the indexes added since.
    void makeEarlierTable(const Added &added)
    {
        TableDef old = *TableDefs::find(QString::fromLatin1(added.table));
        old.indexes.removeIf([&](const IndexDef &ix) { return added.indexes.contains(ix.name); });
        db().dropTable(old.name);
        db().createTable(old);
    }
    // The table as the engine keeps it: its root page on SQLite, its relation on PostgreSQL. A
    // rebuild makes a new one.
    QVariant storage(const QString &table)
    {
        return db().isPostgres()
                   ? db().selectValue(QStringLiteral("SELECT to_regclass(?)::oid"), {q(table)})
                   : db().selectValue(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?"),
                                      {table});
    }
    // Whether the engine's plan reads the table through a search of an index, with sequential
    // scans made dear on PostgreSQL so that the demo's few rows do not decide.
    bool searches(const QString &sql, const QVariantList &params)
    {
        QStringList plan;
        if (!db().isPostgres()) {
            for (const SqlRow &row : db().select(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params))
                plan << row.value(3).toString();
            return !plan.isEmpty() && plan.filter(QStringLiteral("SEARCH")).size() == plan.size();
        }
        QString text = sql;
        for (const QVariant &p : params)
            text.replace(text.indexOf(u'?'), 1, QStringLiteral("'%1'").arg(p.toString()));
        QSqlQuery q(db().connection());
        EXPECT_TRUE(q.exec(QStringLiteral("SET enable_seqscan = off")));
        EXPECT_TRUE(q.exec(QStringLiteral("EXPLAIN ") + text));
        while (q.next())
            plan << q.value(0).toString();
        EXPECT_TRUE(q.exec(QStringLiteral("SET enable_seqscan = on")));
        return plan.filter(QStringLiteral("Index Cond")).size() > 0 && plan.filter(QStringLiteral("Seq Scan")).isEmpty();
    }
};
TYPED_TEST_SUITE(IndexUpgradeTest, Engines, EngineNames);

TYPED_TEST(IndexUpgradeTest, TheTableUpgradeBringsTheNewIndexesToAnEarlierDataFolder)
{
    Database &db = this->db();
    QStringList tables;
    for (const Added &added : AddedIndexes) {
        this->makeEarlierTable(added);
        tables << QString::fromLatin1(added.table);
    }
    db.exec(QStringLiteral("INSERT INTO \"ARTIKEL\" (\"Code\", \"LevKey\", \"Barcode\", \"Omschryving\") VALUES "
                           "('10-100', 'GAZ', '8712345678901', 'Bel'), ('10-101', 'GAZ', 'BC-LAMP', 'Lamp')"));
    db.exec(QStringLiteral("INSERT INTO \"SPECIFIC\" (\"ArtikelNr\", \"LevKey\", \"SpecNr\", \"FrameNr\") VALUES "
                           "('Tour-7', 'GAZ', 1, 'GZ123')"));
    db.exec(QStringLiteral("INSERT INTO \"Kassahfd\" (\"Bonnummer\", \"KassaNr\", \"Status\") VALUES (7, 1, 'Open')"));
    // An index of the earlier release under a name the new one uses, on other fields.
    db.exec(QStringLiteral("CREATE INDEX \"Kassahfd_StatusIdx\" ON \"Kassahfd\" (\"Status\")"));
    QHash<QString, QVariant> before;
    for (const Added &added : AddedIndexes)
        if (!added.columnsChange)
            before.insert(QString::fromLatin1(added.table), this->storage(QString::fromLatin1(added.table)));
    const QString scan = QStringLiteral("SELECT \"Code\" FROM \"ARTIKEL\" WHERE \"Barcode\" = ?");
    ASSERT_FALSE(this->searches(scan, {"BC-LAMP"}));

    auto form = ModalForms::create<TUpdateTabellenForm>();
    QStringList listed;
    for (int i = 0; i < form->FileListBox->count(); ++i)
        listed << form->FileListBox->item(i)->text();
    EXPECT_EQ(QSet<QString>(listed.cbegin(), listed.cend()), QSet<QString>(tables.cbegin(), tables.cend()));
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    FormDriver::activate(*form);
    FormDriver::click(*form, "StartBitBtn");
    EXPECT_EQ(prompts.texts(), QStringList{"Update gereed !"});

    for (const QString &table : tables)
        EXPECT_FALSE(SchemaUpgrade::needsUpgrade(db, *TableDefs::find(table))) << table.toStdString();
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(this->storage(it.key()), it.value()) << it.key().toStdString() << " was rebuilt";
    // The rows are all there, and the statements that wanted the indexes search them.
    EXPECT_EQ(db.select(scan, {"BC-LAMP"}).value(0).value(0).toString(), "10-101");
    EXPECT_TRUE(this->searches(scan, {"BC-LAMP"}));
    EXPECT_TRUE(this->searches(QStringLiteral("SELECT \"Code\" FROM \"ARTIKEL\" WHERE UPPER(\"Barcode\") = UPPER(?)"),
                               {"bc-lamp"}));
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT \"Code\" FROM \"ARTIKEL\" WHERE \"__fold_Code\" = ?"), {"10-100"})
                  .toString(),
              "10-100");
    EXPECT_TRUE(this->searches(QStringLiteral("SELECT \"FrameNr\" FROM \"SPECIFIC\" WHERE UPPER(\"ArtikelNr\") = "
                                              "UPPER(?) AND UPPER(\"LevKey\") = UPPER(?) AND \"SpecNr\" = 1"),
                               {"tour-7", "gaz"}));
    EXPECT_EQ(db.selectValue(QStringLiteral("SELECT \"FrameNr\" FROM \"SPECIFIC\"")).toString(), "GZ123");
    EXPECT_TRUE(this->searches(QStringLiteral("SELECT \"Bonnummer\" FROM \"Kassahfd\" WHERE \"Status\" = ? AND "
                                              "\"KassaNr\" = ?"),
                               {"Open", 1}));
    auto again = ModalForms::create<TUpdateTabellenForm>();
    EXPECT_EQ(again->FileListBox->count(), 0);
}

} // namespace
