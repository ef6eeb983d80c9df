#include "app/Modules.h"
#include "cashoffice/CashOfficeModule.h"
#include "insurance/InsuranceModule.h"
#include "masterdata/MasterDataDemo.h"
#include "platform/db/DbValue.h"
#include "platform/db/SqlName.h"
#include "platform/print/PrcPrn.h"
#include "platform/sys/EngineSettings.h"
#include "platform/ui/LookupDialog.h"
#include "platform/ui/Prompts.h"
#include "reports/PostingRuns.h"
#include "sales/DocumentMoves.h"
#include "sales/SalesModule.h"
#include "shell/MainMenuTree.h"
#include "shell/MenuRegistry.h"
#include "shell/Passwords.h"
#include "shell/ShopSetup.h"
#include "stock/StockModule.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/ShellEngineFixture.h"
#include "till/AanmBed.h"
#include "till/Afreken.h"
#include "till/DataCollectorLink.h"
#include "till/KasMut.h"
#include "till/TillModule.h"
#include "till/Wissel.h"
#include "workshop/WorkshopModule.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <map>

// Every statement the menu's forms, their look-ups and the till run on the demo shop goes through
// the engine's plan: a table that grows with the shop must never be read whole where the statement
// names a key or a search on it. The demo is small, so the plan, not the time, tells: PostgreSQL
// plans with sequential scans made dear, so that an index it could use is used whatever the size.

namespace
{

// The tables a shop fills year after year; the others stay the size of a settings list.
const QStringList GrowingTables = {"ARTIKEL", "Catalogi", "2WIELERS", "SPECIFIC", "KLANT",  "FACTUUR",  "RGL2WIEL",
                                   "RGLONDER", "RGLWERKP", "FACTRGL", "BETAAL",  "VoMut", "Kassahfd", "Kassargl"};

bool growing(const QString &table)
{
    for (const QString &t : GrowingTables)
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

struct Recorded {
    QString sql;
    QVariantList params;
    QString step; // what the user was doing
};

// Answers every question No and every input box with nothing.
class SilentPrompts : public PromptHandler
{
public:
    SilentPrompts() : m_previous(Prompts::setHandler(this)) {}
    ~SilentPrompts() override { Prompts::setHandler(m_previous); }
    void message(Prompts::Kind, const QString &) override {}
    bool yesNo(const QString &) override { return false; }
    Prompts::Answer yesNoCancel(const QString &) override { return Prompts::Answer::Cancel; }
    bool okCancel(const QString &) override { return false; }
    std::optional<QString> inputBox(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }

private:
    PromptHandler *m_previous;
};

// A user in front of every dialog that runs its own event loop: in a look-up types a letter (a
// digit where letters are refused) and chooses with Enter; in another form types in its search
// fields, presses each of its search and history buttons (whose dialogs get the same treatment),
// then closes it. Each action is an event of its own, so a dialog an action opens gets its turn.
class SearchingUser
{
public:
    SearchingUser()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start();
    }

private:
    using Action = std::function<void(QDialog &)>;

    static void typeSearch(QLineEdit *edit)
    {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A);
        if (edit->text().isEmpty())
            QTest::keyClick(edit, Qt::Key_1);
    }

    std::deque<Action> actionsFor(QDialog &dialog)
    {
        std::deque<Action> actions;
        if (auto *lookup = qobject_cast<LookupDialog *>(&dialog)) {
            actions.push_back([lookup](QDialog &) {
                if (lookup->ZoekveldEdit->isVisible() && lookup->ZoekveldEdit->isEnabled())
                    typeSearch(lookup->ZoekveldEdit);
            });
            actions.push_back([lookup](QDialog &) {
                QTest::keyClick(lookup->ZoekveldEdit, Qt::Key_Return);
            });
        } else {
            for (QLineEdit *edit : dialog.findChildren<QLineEdit *>()) {
                const QString name = edit->objectName();
                if (name.startsWith(u"Zoek") || name.contains(u"Zoekveld"))
                    actions.push_back([edit = QPointer<QLineEdit>(edit)](QDialog &) {
                        if (edit && edit->isVisible() && edit->isEnabled() && !edit->isReadOnly())
                            typeSearch(edit);
                    });
            }
            for (QPushButton *button : dialog.findChildren<QPushButton *>()) {
                const QString name = button->objectName();
                if (name.startsWith(u"Zoek") || name.startsWith(u"Historie"))
                    actions.push_back([button = QPointer<QPushButton>(button)](QDialog &) {
                        if (button && button->isVisible() && button->isEnabled())
                            button->click();
                    });
            }
        }
        actions.push_back([](QDialog &d) { d.reject(); });
        return actions;
    }

    void tick()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || m_running.contains(dialog))
            return;
        auto found = m_pending.find(dialog);
        if (found == m_pending.end()) {
            found = m_pending.emplace(dialog, actionsFor(*dialog)).first;
            // Shown again later, it is met afresh.
            QObject::connect(dialog, &QDialog::finished, &m_timer, [this, dialog] { m_pending.erase(dialog); });
            QObject::connect(dialog, &QObject::destroyed, &m_timer, [this, dialog] {
                m_pending.erase(dialog);
                m_running.remove(dialog);
            });
        }
        if (found->second.empty()) {
            dialog->done(QDialog::Rejected); // it refused to close
            return;
        }
        Action action = std::move(found->second.front());
        found->second.pop_front();
        m_running.insert(dialog);
        QTimer::singleShot(0, dialog, [this, dialog, action] {
            action(*dialog);
            m_running.remove(dialog);
        });
    }

    QTimer m_timer;
    std::map<QDialog *, std::deque<Action>> m_pending;
    QSet<QDialog *> m_running;
};

// A parameter as a literal of the engine, for PostgreSQL's EXECUTE.
QString literal(Database &db, const QVariant &value)
{
    const QVariant v = DbValue::bindable(value, true);
    QSqlField field;
    field.setMetaType(v.metaType());
    if (v.isNull())
        field.clear();
    else
        field.setValue(v);
    return db.connection().driver()->formatValue(field);
}

struct Scan {
    QString table;
    bool indexWalk = false; // walks a whole index in its order (no condition on it)
    QString detail;
    bool sortsAll = false;  // the rows are sorted after the whole table was read
};

QList<Scan> sqliteScans(Database &db, const Recorded &r)
{
    // Aliases as the plan names the tables: FROM "FACTUUR" f.
    QHash<QString, QString> alias;
    static const QRegularExpression named(QStringLiteral("\"([^\"]+)\"\\s+(?:AS\\s+)?([A-Za-z_][A-Za-z0-9_]*)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QSet<QString> keywords = {"WHERE", "JOIN", "ON", "LEFT", "INNER", "ORDER", "GROUP", "SET",
                                           "VALUES", "USING", "AND", "OR", "LIMIT", "UNION", "AS", "CROSS",
                                           "NATURAL", "OUTER", "HAVING", "IS", "IN", "NOT", "FROM", "SELECT"};
    for (auto m = named.globalMatch(r.sql); m.hasNext();) {
        const auto match = m.next();
        if (!keywords.contains(match.captured(2).toUpper()))
            alias.insert(match.captured(2).toUpper(), match.captured(1));
    }
    QList<Scan> scans;
    const QList<SqlRow> plan = db.select(QStringLiteral("EXPLAIN QUERY PLAN ") + r.sql, r.params);
    const bool sorted = std::any_of(plan.cbegin(), plan.cend(), [](const SqlRow &row) {
        return row.value(3).toString().startsWith(u"USE TEMP B-TREE FOR ORDER BY");
    });
    for (const SqlRow &row : plan) {
        const QString detail = row.value(3).toString();
        static const QRegularExpression scan(QStringLiteral("^(SCAN|SEARCH) (\\S+)(.*)$"));
        const auto m = scan.match(detail);
        if (!m.hasMatch())
            continue;
        const QString name = alias.value(m.captured(2).toUpper(), m.captured(2));
        const QString rest = m.captured(3);
        // An automatic index is one the engine builds from the whole table, every time.
        const bool automatic = rest.contains(u"AUTOMATIC");
        if (!growing(name) || (m.captured(1) == u"SEARCH" && !automatic))
            continue;
        const bool walk = !automatic && rest.contains(u"INDEX");
        scans.append({name, walk, detail, sorted && !walk});
    }
    return scans;
}

struct PostgresIndex {
    QString table;
    QString leading; // its first column as the engine writes it
};

PostgresIndex postgresIndex(Database &db, const QString &name)
{
    const QList<SqlRow> rows =
        db.select(QStringLiteral("SELECT c.relname, pg_get_indexdef(i.indexrelid, 1, true) FROM pg_index i "
                                 "JOIN pg_class c ON c.oid = i.indrelid WHERE i.indexrelid = to_regclass(?)"),
                  {q(name)});
    return rows.isEmpty() ? PostgresIndex{} : PostgresIndex{rows[0][0].toString(), rows[0][1].toString()};
}

void collectPostgres(Database &db, const QJsonObject &node, QList<Scan> &scans)
{
    const QString type = node.value(u"Node Type").toString();
    if (type == u"Seq Scan") {
        const QString table = node.value(u"Relation Name").toString();
        if (growing(table))
            scans.append({table, false, type + QStringLiteral(" on ") + table, true});
    } else if (type == u"Index Scan" || type == u"Index Only Scan" || type == u"Bitmap Index Scan") {
        // A condition that leaves out the index's first column is checked on every entry of it.
        const QString name = node.value(u"Index Name").toString();
        const PostgresIndex index = postgresIndex(db, name);
        const QString condition = node.value(u"Index Cond").toString();
        // The plan and the catalogue bracket an expression differently.
        static const QRegularExpression brackets(QStringLiteral("[()\\s]"));
        const QString leading = QString(index.leading).remove(brackets);
        if (growing(index.table) && (condition.isEmpty() || !QString(condition).remove(brackets).contains(leading)))
            scans.append({index.table, true, type + QStringLiteral(" using ") + name +
                                                 (condition.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(condition))});
    }
    for (const QJsonValue child : node.value(u"Plans").toArray())
        collectPostgres(db, child.toObject(), scans);
}

bool limited(const QString &sql);

QList<Scan> postgresScans(Database &db, const Recorded &r)
{
    QSqlQuery q(db.connection());
    const auto run = [&](const QString &sql) {
        if (!q.exec(sql))
            throw DatabaseError(q.lastError().text());
    };
    run(QStringLiteral("PREPARE rovena_plan AS ") + Database::numberedParameters(r.sql));
    QString execute = QStringLiteral("EXPLAIN (FORMAT JSON) EXECUTE rovena_plan");
    if (!r.params.isEmpty()) {
        QStringList literals;
        for (const QVariant &p : r.params)
            literals << literal(db, p);
        execute += u'(' + literals.join(u", ") + u')';
    }
    QList<Scan> scans;
    QList<QJsonObject> plans;
    const auto explain = [&] {
        run(execute);
        QString json;
        while (q.next())
            json += q.value(0).toString();
        for (const QJsonValue plan : QJsonDocument::fromJson(json.toUtf8()).array())
            plans << plan.toObject().value(u"Plan").toObject();
    };
    try {
        explain();
        // A kept window runs by its plan for any value too (a look-up's narrowing always does).
        if (limited(r.sql) && !r.params.isEmpty()) {
            run(QStringLiteral("SET plan_cache_mode = force_generic_plan"));
            explain();
            run(QStringLiteral("RESET plan_cache_mode"));
        }
    } catch (...) {
        run(QStringLiteral("RESET plan_cache_mode"));
        run(QStringLiteral("DEALLOCATE rovena_plan"));
        throw;
    }
    run(QStringLiteral("DEALLOCATE rovena_plan"));
    for (const QJsonObject &plan : plans)
        collectPostgres(db, plan, scans);
    return scans;
}

// A condition or a join names a key or a search somewhere in the statement.
bool conditioned(const QString &sql)
{
    static const QRegularExpression condition(QStringLiteral("\\b(WHERE|ON|USING)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    return condition.match(sql).hasMatch();
}

bool limited(const QString &sql)
{
    static const QRegularExpression limit(QStringLiteral("\\bLIMIT\\b"), QRegularExpression::CaseInsensitiveOption);
    return limit.match(sql).hasMatch();
}

bool planned(const QString &sql)
{
    static const QRegularExpression statement(QStringLiteral("^\\s*(SELECT|WITH|UPDATE|DELETE|INSERT)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    return statement.match(sql).hasMatch();
}

// Conditions no index narrows: a text held anywhere, or a kind most rows share (new bikes,
// invoices rather than orders). A grid's window under them walks its order's index, as far as the
// rows it shows.
const char *const Unnarrowable[] = {"instr(", "strpos(", "\"Artikelsoort\" = ?", "\"Status\" > ?", "\"Status\" > 0"};

bool unnarrowable(const QString &sql)
{
    for (const char *c : Unnarrowable)
        if (sql.contains(QString::fromUtf8(c)))
            return true;
    return false;
}

template <class Engine> class StatementPlansTest : public ShellEngineFixture<Engine>
{
protected:
    void SetUp() override
    {
        declareModules();
        ShellEngineFixture<Engine>::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        Database &db = this->db();
        // The demo shop as the data-folder tool makes it.
        {
            Transaction tx(db);
            for (const TableDef &def : TableDefs::all())
                db.createTable(def);
            addShopCompany(db, QStringLiteral("Rijwielhandel De Demo"), true);
            fillShopSettingsTables(db, true);
            writeDeliveredMainGroups(db);
            fillMasterDataDemo(db);
            fillStockDemo(db);
            // The documents are made as the program makes them: lines through the sales
            // repository, invoices re-keyed from orders, a credit invoice, receipts settled.
            record(QStringLiteral("demo: sales"));
            fillSalesDemo(db);
            record(QStringLiteral("demo: workshop"));
            fillWorkshopDemo(db);
            stopRecording();
            fillInsuranceDemo(db);
            record(QStringLiteral("demo: till"));
            fillTillDemo(db);
            stopRecording();
            fillCashOfficeDemo(db);
            fillPostingDemo(db);
            tx.commit();
        }
        writeStartingSettingsFile(this->dataFolder(), QStringLiteral("Rijwielhandel De Demo"), true);
        // Karim works the till today.
        QString password = QStringLiteral("karim");
        db.exec(QStringLiteral("UPDATE \"PERSONL\" SET \"Paswoord\" = ? WHERE \"Nummer\" = 3"),
                {Passwords::hash(password)});
        db.exec(QStringLiteral("INSERT INTO \"KasSaldo\" (\"Datum\", \"KassaNr\", \"Status\", \"StartSaldo\", "
                               "\"EindSaldo\") VALUES (?, 1, 'Open', 150, 0)"),
                {QDate::currentDate()});
        EngineSettings::setDriveFolder('C', m_driveC.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        printerSettings()->setValue(ReparatiebonPrinter, QStringLiteral("Bonprinter on USB001"));
        EngineSettings::setValue(QStringLiteral("RawPrinters"), QStringLiteral("Bonprinter"),
                                 QStringLiteral("folder:") + m_jobs.path());
        this->makeMainWindow();
    }

    void TearDown() override
    {
        DataCollector::setWorkFolderForTesting(QString());
        ShellEngineFixture<Engine>::TearDown();
    }

    Database &db() { return *RovenaDataModule->RovenaDataBase; }

    void record(const QString &step)
    {
        m_step = step;
        db().setStatementObserver([this](const QString &sql, const QVariantList &params) {
            if (!m_seen.contains(sql)) {
                m_seen.insert(sql);
                m_recorded.push_back({sql, params, m_step});
            }
        });
    }
    void stopRecording() { db().setStatementObserver(nullptr); }

    // Every form the menu opens, as the user would find it.
    void openTheMenu()
    {
        for (const MainMenuEntry &entry : mainMenuEntries()) {
            const QString component = QString::fromLatin1(entry.component);
            // The till has a morning of its own; the settings forms end the program as they close,
            // so that it starts again on the new settings.
            if (entry.kind != MenuEntryKind::Form || !MenuRegistry::isRegistered(component) ||
                component == u"InvoerenKassamutaties1" || component == u"Parameters1" ||
                component == u"Parameters2")
                continue;
            record(QStringLiteral("menu %1").arg(component));
            MenuRegistry::opener(component)();
            QApplication::processEvents();
        }
    }

    // A morning at the till: Karim logs on, his open receipt comes back, he scans a barcode, types
    // one the shop does not know, looks an article up by text and by its subgroup's button, puts an
    // open invoice on the receipt, takes in the hand terminal's sales and settles; then a copy of a
    // receipt.
    void workTheTill()
    {
        ModalFormScript forms;
        forms.on<TAanmeldenBediendeForm>([](TAanmeldenBediendeForm &logon) {
            logon.BediendeComboBox->setCurrentIndex(logon.BediendeComboBox->findData(3));
            FormDriver::type(logon, "WachtwoordEdit", "karim");
            FormDriver::pressKey(logon, "WachtwoordEdit", Qt::Key_Return);
            return QDialog::Rejected;
        });
        forms.on<TAfrekenenForm>([](TAfrekenenForm &dialog) {
            FormDriver::click(dialog, "OkBitBtn");
            return QDialog::Rejected;
        });
        forms.answer<TWisselgeldForm>(QDialog::Accepted);
        const QString barcode =
            db().selectValue(QStringLiteral("SELECT \"Barcode\" FROM \"ARTIKEL\" WHERE \"Barcode\" <> '' AND "
                                            "\"VerkPrys\" > 0 ORDER BY \"Code\""))
                .toString();
        const QString invoice = db().selectValue(QStringLiteral("SELECT MIN(\"Nummer\") FROM \"FACTUUR\" WHERE "
                                                                "\"Status\" = 1"))
                                    .toString();
        ASSERT_FALSE(barcode.isEmpty());
        // The terminal's file in the cradle's folder: that article sold once.
        DataCollector::setWorkFolderForTesting(m_terminalWork.path());
        QFile sales(m_terminal.filePath(QStringLiteral("Verkoop.txt")));
        ASSERT_TRUE(sales.open(QIODevice::WriteOnly));
        sales.write((barcode + QStringLiteral(";4.95;1\n")).toLatin1());
        sales.close();
        forms.on<TInvoerenKassaMutatiesForm>([&](TInvoerenKassaMutatiesForm &till) {
            const auto scan = [&](const QString &typed) {
                FormDriver::type(till, "InvoerEdit", typed);
                FormDriver::pressKey(till, "InvoerEdit", Qt::Key_Return);
            };
            record(QStringLiteral("till: a barcode"));
            scan(barcode);
            record(QStringLiteral("till: an unknown barcode"));
            scan(QStringLiteral("99999999"));
            record(QStringLiteral("till: the text look-up"));
            till.engine.searchByText();
            record(QStringLiteral("till: a subgroup's button"));
            till.engine.GroepKnoppenAfhandelen(13);
            if (!invoice.isEmpty()) {
                record(QStringLiteral("till: an invoice"));
                till.engine.FactuurToevoegen(invoice);
            }
            record(QStringLiteral("till: the hand terminal"));
            till.engine.settings.handterminal = true;
            till.engine.dataCollector = std::make_shared<DropFolderLink>(m_terminal.path());
            till.engine.dataCollectorImport();
            record(QStringLiteral("till: checkout"));
            FormDriver::pressKey(till, "InvoerEdit", Qt::Key_F12);
            record(QStringLiteral("till: a receipt's copy"));
            till.engine.copyReceipt();
            return QDialog::Accepted;
        });
        record(QStringLiteral("till: log-on"));
        MenuRegistry::opener(QStringLiteral("InvoerenKassamutaties1"))();
        EXPECT_EQ(forms.timesShown<TInvoerenKassaMutatiesForm>(), 1);
    }

    // Where the forms' buttons end: crediting an invoice that took a bike in trade, deleting an
    // order still open, through the sales repository as the credit and order forms call it.
    void workTheDocuments()
    {
        const int tradedIn =
            db().selectValue(QStringLiteral("SELECT MIN(l.\"FactuurNr\") FROM \"RGL2WIEL\" l JOIN \"FACTUUR\" f ON "
                                            "f.\"Nummer\" = l.\"FactuurNr\" WHERE l.\"ArtikelSoort\" = 'Inruil' AND "
                                            "f.\"Status\" > 0 AND f.\"GecrediteerdeFactuur\" = 0"))
                .toInt();
        const int order =
            db().selectValue(QStringLiteral("SELECT MIN(\"Nummer\") FROM \"FACTUUR\" WHERE \"Status\" = 0")).toInt();
        ASSERT_GT(tradedIn, 0);
        ASSERT_GT(order, 0);
        record(QStringLiteral("sales: crediting an invoice with a trade-in"));
        EXPECT_EQ(DocumentMoves::creditRefusal(db(), tradedIn), QString());
        EXPECT_GT(DocumentMoves::makeCreditInvoice(db(), tradedIn), 0);
        record(QStringLiteral("sales: deleting an open order"));
        DocumentMoves::deleteOrder(db(), order);
        stopRecording();
    }

    // The scans of growing tables the statements should not make, one line each.
    QStringList fullScans()
    {
        QStringList found;
        // A missing index shows whatever the table's size.
        if (db().isPostgres())
            db().exec(QStringLiteral("SET enable_seqscan = off"));
        for (const Recorded &r : m_recorded) {
            // The demo's own questions to its rows carry their values in the text; the program's
            // statements bind theirs.
            if (!planned(r.sql) || (r.step.startsWith(u"demo:") && !r.sql.contains(u'?')))
                continue;
            QList<Scan> scans;
            try {
                scans = db().isPostgres() ? postgresScans(db(), r) : sqliteScans(db(), r);
            } catch (const DatabaseError &e) {
                // A scratch table of the connection that is gone again.
                if (r.sql.contains(QStringLiteral("rovena_")) || e.message().contains(u"no such table") ||
                    e.message().contains(u"does not exist"))
                    continue;
                ADD_FAILURE() << "no plan for " << r.sql.toStdString() << ": " << e.message().toStdString();
                continue;
            }
            for (const Scan &s : scans) {
                // A window (LIMIT) that has to read and sort the whole table first is no window.
                const bool window = limited(r.sql) && s.sortsAll;
                if (!window && (!conditioned(r.sql) || (s.indexWalk && limited(r.sql) && unnarrowable(r.sql))))
                    continue;
                found << QStringLiteral("%1 [%2]: %3\n    %4").arg(s.table, r.step, s.detail, r.sql);
            }
        }
        return found;
    }

    std::vector<Recorded> m_recorded;
    QSet<QString> m_seen;
    QString m_step;
    QTemporaryDir m_driveC, m_settings, m_jobs, m_terminal, m_terminalWork;
};

TYPED_TEST_SUITE(StatementPlansTest, Engines, EngineNames);

TYPED_TEST(StatementPlansTest, NoFormLookupOrTillStepReadsAGrowingTableWholeForAKeyOrASearch)
{
    SilentPrompts prompts;
    SearchingUser user;
    this->openTheMenu();
    this->stopRecording();
    this->workTheDocuments();
    this->workTheTill();
    this->stopRecording();
    const QStringList scans = this->fullScans();
    EXPECT_TRUE(scans.isEmpty()) << scans.size() << " statement(s) read a growing table whole:\n"
                                 << scans.join(u'\n').toStdString();
    EXPECT_GT(this->m_recorded.size(), 100u);
}

} // namespace
