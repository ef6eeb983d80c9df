#include "app/Modules.h"
#include "platform/db/SchemaUpgrade.h"
#include "platform/db/SqlName.h"
#include "platform/ui/ModalForms.h"
#include "shell/UpdTab.h"
#include "support/FormDriver.h"
#include "support/PromptRecorder.h"
#include "support/ShellEngineFixture.h"

#include <QListWidget>

// A data folder made before the look-ups' exact and case-blind indexes were declared: the table
// upgrade adds them where the rows are, and the statements that need them use them.
namespace
{

struct AddedIndex {
    const char *table;
    const char *index;
};

// The indexes a shop's data folder of the earlier release lacks.
const AddedIndex Added[] = {{"ARTIKEL", "Artikel_BarcodeExact"}, {"2WIELERS", "2Wiel_LevKey"},
                            {"2WIELERS", "2Wiel_Artikel"},       {"Kassahfd", "StatusIdx"},
                            {"Kassargl", "FactuurNrIdx"}};

template <class Engine> class IndexUpgradeTest : public ShellEngineFixture<Engine>
{
protected:
    void SetUp() override
    {
        declareModules();
        ShellEngineFixture<Engine>::SetUp();
    }
    Database &db() { return *RovenaDataModule->RovenaDataBase; }

    // The table as the engine keeps it: its root page on SQLite, its relation on PostgreSQL. A
    // rebuild makes a new one.
    QVariant storage(const QString &table)
    {
        return db().isPostgres()
                   ? db().selectValue(QStringLiteral("SELECT to_regclass(?)::oid"), {q(table)})
                   : db().selectValue(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?"),
                                      {table});
    }
    // Whether the engine's plan of the statement reads the table through an index search.
    bool searches(const QString &sql, const QVariantList &params)
    {
        if (!db().isPostgres()) {
            QStringList details;
            for (const SqlRow &row : db().select(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params))
                details << row.value(3).toString();
            return details.filter(QStringLiteral("SEARCH")).size() == details.size() && !details.isEmpty();
        }
        db().exec(QStringLiteral("SET enable_seqscan = off"));
        QString plan;
        QSqlQuery q(db().connection());
        QString text = sql;
        for (const QVariant &p : params)
            text.replace(text.indexOf(u'?'), 1, QStringLiteral("'%1'").arg(p.toString()));
        EXPECT_TRUE(q.exec(QStringLiteral("EXPLAIN ") + text));
        while (q.next())
            plan += q.value(0).toString() + u'\n';
        db().exec(QStringLiteral("SET enable_seqscan = on"));
        return plan.contains(u"Index Cond") && !plan.contains(u"Seq Scan");
    }
};
TYPED_TEST_SUITE(IndexUpgradeTest, Engines, EngineNames);

TYPED_TEST(IndexUpgradeTest, TheTableUpgradeAddsTheMissingIndexesWhereTheRowsAre)
{
    Database &db = this->db();
    db.exec(QStringLiteral("INSERT INTO \"ARTIKEL\" (\"Code\", \"LevKey\", \"Barcode\", \"Omschryving\") VALUES "
                           "('10-100', 'GAZ', '8712345678901', 'Bel'), ('10-101', 'GAZ', '8712345678918', 'Lamp')"));
    db.exec(QStringLiteral("INSERT INTO \"2WIELERS\" (\"ArtikelNr\", \"LevKey\", \"Type\") VALUES ('Tour-7', 'GAZ', "
                           "'Tour')"));
    // The earlier release's folder: none of these indexes, and a receipt index of that name on the
    // status alone.
    for (const AddedIndex &added : Added)
        db.exec(QStringLiteral("DROP INDEX %1")
                    .arg(q(QString::fromLatin1(added.table) + u'_' + QString::fromLatin1(added.index))));
    db.exec(QStringLiteral("CREATE INDEX \"Kassahfd_StatusIdx\" ON \"Kassahfd\" (\"Status\")"));
    const QVariant articles = this->storage("ARTIKEL");
    const QString scan = QStringLiteral("SELECT \"Code\", \"LevKey\" FROM \"ARTIKEL\" WHERE \"Barcode\" = ?");
    ASSERT_FALSE(this->searches(scan, {"8712345678918"}));

    auto form = ModalForms::create<TUpdateTabellenForm>();
    QStringList listed;
    for (int i = 0; i < form->FileListBox->count(); ++i)
        listed << form->FileListBox->item(i)->text();
    listed.sort();
    EXPECT_EQ(listed, QStringList({"2WIELERS", "ARTIKEL", "Kassahfd", "Kassargl"}));
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    FormDriver::activate(*form);
    FormDriver::click(*form, "StartBitBtn");
    EXPECT_EQ(prompts.texts(), QStringList{"Update gereed !"});

    for (const QString &table : listed)
        EXPECT_FALSE(SchemaUpgrade::needsUpgrade(db, *TableDefs::find(table))) << table.toStdString();
    // The rows stayed in the table they were in; the scan and the key typed in another case find
    // them through the new indexes.
    EXPECT_EQ(this->storage("ARTIKEL"), articles);
    EXPECT_EQ(db.select(scan, {"8712345678918"}).value(0).value(0).toString(), "10-101");
    EXPECT_TRUE(this->searches(scan, {"8712345678918"}));
    EXPECT_TRUE(this->searches(QStringLiteral("SELECT \"Type\" FROM \"2WIELERS\" WHERE UPPER(\"ArtikelNr\") = "
                                              "UPPER(?) AND UPPER(\"LevKey\") = UPPER(?)"),
                               {"tour-7", "gaz"}));
    EXPECT_TRUE(this->searches(QStringLiteral("SELECT \"Bonnummer\" FROM \"Kassahfd\" WHERE \"Status\" = ? AND "
                                              "\"KassaNr\" = ?"),
                               {"Open", 1}));
    auto again = ModalForms::create<TUpdateTabellenForm>();
    EXPECT_EQ(again->FileListBox->count(), 0);
}

} // namespace
