#include "PostingFixture.h"

#include "platform/db/LockTimeout.h"
#include "platform/db/ParadoxTable.h"
#include "platform/db/SchemaUpgrade.h"
#include "reports/AdmFile.h"
#include "reports/DoorbADM.h"
#include "reports/DoorbLBX.h"
#include "reports/LbxTables.h"
#include "reports/PostingJournal.h"
#include "reports/PostingRuns.h"
#include "reports/ReportsModule.h"
#include "support/FileSizeLimit.h"
#include "support/ModalFormScript.h"
#include "support/UncommittedChange.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSysInfo>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace
{

const QDate UpTo(2026, 3, 31);

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

LbxTables::Settings lbxSettings(const QString &folder)
{
    LbxTables::Settings s;
    s.folder = folder;
    s.rekBtwHoog = QStringLiteral("19001");
    s.rekBtwLaag = QStringLiteral("19002");
    s.rekDebiteuren = QStringLiteral("13000");
    s.btw1 = 21;
    s.btw2 = 9;
    s.periode = 3;
    s.boekjaar = 2026;
    s.dagboek = 30;
    return s;
}

// The target a run posts to: "adm" the file at path, "lbx" the tables in the folder path.
std::unique_ptr<PostingTarget> makeTarget(const QString &kind, const QString &path)
{
    if (kind == u"adm")
        return std::make_unique<AdmFile>(AdmFile::Settings{path, {}, {}});
    return std::make_unique<LbxTables>(lbxSettings(path));
}

// The posting form of the target of kind, as its menu item makes it.
std::unique_ptr<PostingForm> makePostingForm(const QString &kind)
{
    if (kind == u"adm")
        return ModalForms::create<TDoorboekingADMForm>();
    return ModalForms::create<TDoorboekingLBXForm>();
}

// A whole definitive run of what is not posted yet, as the form does it after "Ja".
void postWhatIsLeft(Database &db, PostingTarget &target, const QDate &upTo = UpTo)
{
    const QVector<InvoicePosting::Line> lines = InvoicePosting::select(db, upTo);
    if (lines.isEmpty())
        return;
    target.prepare(lines);
    PostingRun{}.commit(db, lines, upTo, target);
}

// The invoice a ledger row of DoorbGbr is of, 0 for none of ours.
int invoiceOfLedgerRow(const QString &omschrijving)
{
    return omschrijving.startsWith(u"Rovena Factuurnr.: ") ? omschrijving.mid(19).toInt() : 0;
}

// The bookkeeping package, which knows nothing of the posting's lock: it reads every row of the
// target into its ledger and then empties the files or removes them. A table it cannot read (an
// index that does not match its table, between two renames) it leaves for the next time, as its
// engine refuses it. The ledger is a text file of a line per row: "deb N", "gbr N", "adm N/V", and
// "FOUT ..." for ledger rows of an invoice whose debtor row it has not found.
bool bookkeepingImports(const QString &kind, const QString &target, const QString &ledgerPath, bool removes)
{
    QFile ledger(ledgerPath);
    QStringList booked;
    if (kind == u"adm") {
        QFile file(target);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &line : file.readAll().split('\n'))
            if (line.size() > AdmFile::LineLength)
                booked << QStringLiteral("adm %1/%2")
                              .arg(line.left(11).trimmed().toInt())
                              .arg(line.mid(11, 4).trimmed().toInt());
        file.close();
        if (removes)
            QFile::remove(target);
        else
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    } else {
        QSet<int> debtors;
        if (ledger.open(QIODevice::ReadOnly))
            for (const QByteArray &line : ledger.readAll().split('\n'))
                if (line.startsWith("deb "))
                    debtors.insert(line.mid(4).toInt());
        ledger.close();
        const QDir folder(target);
        std::optional<ParadoxContents> tables[2];
        const QString names[] = {LbxTables::DebName, LbxTables::GbrName};
        try {
            for (int t = 0; t < 2; ++t)
                if (QFile::exists(folder.filePath(names[t])))
                    tables[t] = ParadoxTable::read(folder.filePath(names[t]));
        } catch (const ParadoxError &) {
            return false;
        }
        if (tables[0])
            for (const QVariantList &row : tables[0]->rows) {
                booked << QStringLiteral("deb %1").arg(row[0].toInt());
                debtors.insert(row[0].toInt());
            }
        if (tables[1])
            for (const QVariantList &row : tables[1]->rows) {
                const int invoice = invoiceOfLedgerRow(row[5].toString());
                booked << QStringLiteral("gbr %1").arg(invoice);
                if (!debtors.contains(invoice))
                    booked << QStringLiteral("FOUT grootboekregel zonder debiteur %1").arg(invoice);
            }
        for (int t = 0; t < 2; ++t) {
            if (!tables[t])
                continue;
            const QString path = folder.filePath(names[t]);
            if (removes) {
                QFile::remove(path);
                QFile::remove(ParadoxTable::indexPath(path));
            } else {
                ParadoxTable::write(path, {tables[t]->fields, tables[t]->primaryKeyFields, {}});
            }
        }
    }
    if (!ledger.open(QIODevice::Append))
        return false;
    for (const QString &line : booked)
        ledger.write(line.toLatin1() + '\n');
    return true;
}

// The parent runs this test binary again as the child that does the real posting and kills itself
// (SIGKILL: nothing of it runs on) at the step given: after that many steps, or at the step named.
TEST(PostingChild, RunsThePostingAndStopsAtTheGivenStep)
{
    const QString stopAt = qEnvironmentVariable("ROVENA_POSTING_STOP");
    if (stopAt.isEmpty())
        GTEST_SKIP() << "only as the child of a stopped posting";
    ReportsModule::declare();
    ConnectionSettings s = qEnvironmentVariableIsEmpty("ROVENA_POSTING_PG")
                               ? ConnectionSettings::sqlite(qEnvironmentVariable("ROVENA_POSTING_DATA"))
                               : ConnectionSettings::postgres(qEnvironmentVariable("ROVENA_POSTING_PG"));
    s.dataFolder = qEnvironmentVariable("ROVENA_POSTING_DATA");
    s.schema = qEnvironmentVariable("ROVENA_POSTING_SCHEMA");
    bool counted = false;
    int left = stopAt.toInt(&counted);
    // The bookkeeping imports while the run is at this step, before it is killed there.
    const QString importAt = qEnvironmentVariable("ROVENA_POSTING_IMPORT_AT");
    PostingJournal::setStepObserver([&](const QString &step) {
        std::printf("stap %s\n", qPrintable(step));
        if (step == importAt &&
            bookkeepingImports(qEnvironmentVariable("ROVENA_POSTING_TARGET"),
                               qEnvironmentVariable("ROVENA_POSTING_PATH"),
                               qEnvironmentVariable("ROVENA_POSTING_LEDGER"),
                               qEnvironmentVariable("ROVENA_POSTING_IMPORT_REMOVES") == u"1"))
            std::printf("ingelezen\n");
        std::fflush(stdout);
        if (counted ? --left == 0 : step == stopAt)
            ::kill(::getpid(), SIGKILL);
    });
    Database db(s);
    const std::unique_ptr<PostingTarget> target = makeTarget(qEnvironmentVariable("ROVENA_POSTING_TARGET"),
                                                             qEnvironmentVariable("ROVENA_POSTING_PATH"));
    const QString upTo = qEnvironmentVariable("ROVENA_POSTING_UPTO");
    try {
        postWhatIsLeft(db, *target, upTo.isEmpty() ? UpTo : QDate::fromString(upTo, Qt::ISODate));
    } catch (const PostingFailure &f) {
        FAIL() << f.message().toStdString();
    }
    PostingJournal::setStepObserver({});
}

template <class Engine> class PostingKillTest : public PostingFixture<Engine>
{
protected:
    void fill() override
    {
        PostingFixture<Engine>::fill();
        admPath = this->dataFolder() + QStringLiteral("/REGEL.ASC");
        lbxFolder = this->dataFolder() + QStringLiteral("/lbx");
        QDir().mkpath(lbxFolder);
        otherFolder = this->dataFolder() + QStringLiteral("/werkplek-b");
        QDir().mkpath(otherFolder);
        this->invoice(9001);
        this->part(9001, 1, 121);
        this->labour(9001, 2, 54.5, QStringLiteral("Remmen afstellen"));
        this->pay(9001, 100);
        this->invoice(9002, QDate(2026, 3, 20), 1, 1002);
        this->bike(9002, 1, 899, QStringLiteral("Nieuw"));
        this->invoice(9003);
        this->part(9003, 1, 60.5);
    }

    // What the target holds before the run: last month's ADM file, or an earlier posting (invoice
    // 8001) that the bookkeeping has not imported yet.
    // The posting form posts to the settings' target of the kind: the test's own one.
    void pointTheFormAt(const QString &kind)
    {
        if (kind == u"adm")
            this->writeIni(QStringLiteral("DOORBOEKING"), QStringLiteral("BESTAND"), admPath);
        else
            this->writeIni(QStringLiteral("DOORBOEKINGLBX"), QStringLiteral("PAD"), lbxFolder);
    }

    void startOver(const QString &kind)
    {
        for (const char *added : {"DELETE FROM \"FACTRGL\" WHERE \"VerkoopNr\" >= 9100",
                                  "DELETE FROM \"RGLONDER\" WHERE \"FactuurNr\" >= 9100",
                                  "DELETE FROM \"FACTUUR\" WHERE \"Nummer\" >= 9100"})
            this->exec(added);
        ledgerRows = {{8001, 1}, {9001, 5}, {9002, 3}, {9003, 3}};
        QFile::remove(ledgerPath());
        this->exec("UPDATE \"FACTRGL\" SET \"Boeking\" = 'N'");
        this->exec("DELETE FROM \"DOORBOEK\"");
        for (const QString &folder : {this->dataFolder(), lbxFolder, otherFolder})
            for (const QString &name : QDir(folder).entryList({"REGEL.ASC*", "Doorb*"}, QDir::Files))
                QFile::remove(QDir(folder).filePath(name));
        if (kind == u"adm") {
            writeFile(admPath, "het bestand van vorige maand\r\n");
            return;
        }
        QVariantList gbr{"13000", "01-03-2026", 3,    2026, 1,  "Rovena Factuurnr.: 8001", 30, "ZOM", 50.0, 0,
                         0.0,     0.0,          50.0, "D",  0.0};
        ParadoxTable::write(QDir(lbxFolder).filePath(LbxTables::GbrName), {LbxTables::gbrFields(), 5, {gbr}});
        QVariantList deb;
        for (const ParadoxField &f : LbxTables::debFields())
            deb << (f.name == "FaktNr" ? QVariant(8001) : QVariant());
        ParadoxTable::write(QDir(lbxFolder).filePath(LbxTables::DebName), {LbxTables::debFields(), 1, {deb}});
    }
    QString targetPath(const QString &kind) const { return kind == u"adm" ? admPath : lbxFolder; }
    QStringList files(const QString &kind) const
    {
        return kind == u"adm" ? QDir(this->dataFolder()).entryList({"REGEL.ASC*"}, QDir::Files)
                              : QDir(lbxFolder).entryList(QDir::Files);
    }
    // What the target holds, read as the bookkeeping reads it (a table whose index does not
    // cover it is refused by pxlib's reading): the ADM file's bytes, or every row of both tables.
    QStringList contents(const QString &kind) const
    {
        if (kind == u"adm")
            return QString::fromLatin1(readFile(admPath)).split(QStringLiteral("\r\n"));
        QStringList rows;
        for (const QString &name : {LbxTables::GbrName, LbxTables::DebName}) {
            const QString path = QDir(lbxFolder).filePath(name);
            try {
                for (const QVariantList &row : ParadoxTable::read(path).rows) {
                    QStringList values;
                    for (const QVariant &v : row)
                        values << v.toString();
                    rows << name + QLatin1Char(' ') + values.join(QLatin1Char('|'));
                }
            } catch (const ParadoxError &e) {
                rows << name + QStringLiteral(" onleesbaar: ") + e.message();
            }
        }
        rows.sort();
        return rows;
    }
    // The shop's invoice lines as VerkoopNr/VolgNr:Boeking.
    QStringList marks()
    {
        QStringList result;
        for (const SqlRow &row :
             this->db().select("SELECT \"VerkoopNr\", \"VolgNr\", \"Boeking\" FROM \"FACTRGL\" "
                               "ORDER BY \"VerkoopNr\", \"VolgNr\""))
            result
                << QStringLiteral("%1/%2:%3").arg(row[0].toInt()).arg(row[1].toInt()).arg(row[2].toString());
        return result;
    }

    // For every step of the posting: a child posts and is killed there, the next run's recovery
    // finishes or undoes what it left, and a whole run posts the rest. The target then holds
    // exactly what one run without a stop writes, and every line is marked once.
    void killAtEveryStep(const QString &kind)
    {
        startOver(kind);
        postWhatIsLeft(this->db(), *makeTarget(kind, targetPath(kind)));
        const QStringList whole = contents(kind);
        const QStringList wholeFiles = files(kind);
        const QStringList allMarked = marks();
        ASSERT_FALSE(allMarked.join(' ').contains(":N")) << allMarked.join(' ').toStdString();

        QSet<QString> outcomes;
        QStringList stepsKilledAt;
        bool finished = false;
        for (int stop = 1; stop < 30 && !finished; ++stop) {
            startOver(kind);
            const QStringList startContents = contents(kind);
            const QStringList startFiles = files(kind);
            const Child child = postInAChild(kind, QString::number(stop));
            const QString &lastStep = child.lastStep;
            SCOPED_TRACE(QString("%1 stopped after %2 steps, at \"%3\"")
                             .arg(kind)
                             .arg(stop)
                             .arg(lastStep)
                             .toStdString());
            finished = child.finished;
            if (finished) {
                ASSERT_EQ(child.exitCode, 0) << child.output.toStdString();
            } else {
                stepsKilledAt << lastStep;
            }

            // The next start of the posting.
            const std::unique_ptr<PostingTarget> next = makeTarget(kind, targetPath(kind));
            QString message;
            try {
                message = next->recover(this->db());
            } catch (const PostingFailure &f) {
                ADD_FAILURE() << f.message().toStdString();
            }
            const bool journaled =
                !finished && lastStep != "klaar" && lastStep != "begonnen" && !lastStep.startsWith("kopie");
            const bool committed = journaled && lastStep != "journaal" && lastStep != "gemarkeerd";
            if (!journaled) {
                EXPECT_EQ(message, "");
            } else {
                EXPECT_TRUE(
                    message.startsWith("Een doorboeking naar " + next->description() + " is onderbroken "))
                    << message.toStdString();
                EXPECT_TRUE(message.contains(committed ? "Ze is nu afgemaakt" : "Ze is ongedaan gemaakt"))
                    << message.toStdString();
                outcomes << (committed ? "afgemaakt" : "ongedaan");
            }
            // Killed after its commit, the run's invoices are marked and in the target now, the
            // four Lbx files of one run; killed before, nothing of it is marked or in the target,
            // and nothing of it is left beside the target.
            if (committed || lastStep == "klaar" || finished) {
                EXPECT_EQ(marks(), allMarked);
                EXPECT_EQ(contents(kind), whole);
                EXPECT_EQ(files(kind), wholeFiles);
            } else {
                EXPECT_FALSE(marks().join(' ').contains(":J")) << marks().join(' ').toStdString();
                EXPECT_EQ(contents(kind), startContents);
                EXPECT_EQ(files(kind), startFiles);
            }

            postWhatIsLeft(this->db(), *next);
            EXPECT_EQ(marks(), allMarked);
            EXPECT_EQ(contents(kind), whole);
            EXPECT_EQ(files(kind), wholeFiles);
        }
        EXPECT_TRUE(finished);
        EXPECT_EQ(outcomes, QSet<QString>({"afgemaakt", "ongedaan"}));
        // Killed once at every step the posting passes, in the order it passes them.
        EXPECT_EQ(stepsKilledAt, steps(kind));
    }
    // The steps of a run, in order.
    static QStringList steps(const QString &kind)
    {
        const QStringList copies = kind == u"adm" ? QStringList{"kopie REGEL.ASC"}
                                                  : QStringList{"kopie DoorbGbr.db", "kopie DoorbDeb.db"};
        const QStringList placed = kind == u"adm"
                                       ? QStringList{"geplaatst REGEL.ASC"}
                                       : QStringList{"geplaatst DoorbDeb.px", "geplaatst DoorbDeb.db",
                                                     "geplaatst DoorbGbr.px", "geplaatst DoorbGbr.db"};
        return QStringList{"begonnen"} + copies + QStringList{"journaal", "gemarkeerd", "vastgelegd"} +
               placed + QStringList{"klaar"};
    }

    // A posting of what is left to the target of kind at this workstation (workstation A), in a
    // child of its own that is killed at the step given (a count or a step's name).
    struct Child {
        bool finished = false;
        int exitCode = 0;
        QString lastStep;
        QString output;
        bool imported = false; // the bookkeeping imported at the step asked
    };
    // What else the child does: the bookkeeping imports at a step, and the child posts up to
    // another delivery date.
    struct Meanwhile {
        QString importAt;
        bool removes = false;
        QDate upTo = UpTo;
    };
    Child postInAChild(const QString &kind, const QString &stop, const Meanwhile &meanwhile = {})
    {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ROVENA_POSTING_STOP", stop);
        env.insert("ROVENA_POSTING_IMPORT_AT", meanwhile.importAt);
        env.insert("ROVENA_POSTING_IMPORT_REMOVES", meanwhile.removes ? "1" : "0");
        env.insert("ROVENA_POSTING_LEDGER", ledgerPath());
        env.insert("ROVENA_POSTING_UPTO", meanwhile.upTo.toString(Qt::ISODate));
        env.insert("ROVENA_POSTING_DATA", this->dataFolder());
        env.insert("ROVENA_POSTING_TARGET", kind);
        env.insert("ROVENA_POSTING_PATH", targetPath(kind));
        if constexpr (Engine::postgres) {
            env.insert("ROVENA_POSTING_PG", QString("host=%1;port=%2;database=%3;user=%4")
                                                .arg(this->settings.host)
                                                .arg(this->settings.port)
                                                .arg(this->settings.database, this->settings.user));
            env.insert("ROVENA_POSTING_SCHEMA", this->settings.schema);
        }
        child.setProcessEnvironment(env);
        // A machine under load may refuse a new process for a moment; that is no posting's fault.
        for (int tries = 3; tries > 0; --tries) {
            child.start(QCoreApplication::applicationFilePath(),
                        {"--gtest_filter=PostingChild.RunsThePostingAndStopsAtTheGivenStep"});
            if (child.waitForStarted(60000) || child.error() != QProcess::FailedToStart || tries == 1)
                break;
            QThread::msleep(200);
        }
        Child result;
        if (!child.waitForFinished(300000)) {
            ADD_FAILURE() << "the posting child did not end: " << child.errorString().toStdString();
            child.kill();
            child.waitForFinished();
        }
        result.output = QString::fromLocal8Bit(child.readAllStandardOutput());
        for (const QString &line : result.output.split('\n'))
            if (line.startsWith("stap "))
                result.lastStep = line.mid(5);
            else if (line == u"ingelezen")
                result.imported = true;
        result.finished = child.exitStatus() == QProcess::NormalExit;
        result.exitCode = child.exitCode();
        return result;
    }

    // Workstation B posts through its form what is left, to its own target of the same kind (its
    // own drive C, its own bookkeeping folder), and answers "Ja"; noLines: B finds nothing to post.
    void postAtWorkstationB(const QString &kind, bool noLines)
    {
        PromptRecorder prompts;
        const auto run = [&](PostingForm &form) {
            FormDriver::type(form, "PeriodeTotEnMetMaskEdit", "31-03-2026");
            FormDriver::setChecked(form, "KeuzeCheckBox", false);
            if (noLines) {
                prompts.expect(Prompts::Kind::Information, "Er zijn geen factuurregels om door te boeken");
            } else {
                prompts.expect(Prompts::Kind::YesNo, "Wilt U de factuurregels als geboekt opslaan",
                               Prompts::Answer::Yes);
                this->closePreviewWhenDone();
            }
            FormDriver::click(form, "DoorgaanBitBtn");
        };
        if (kind == u"adm") {
            this->writeIni(QStringLiteral("DOORBOEKING"), QStringLiteral("BESTAND"),
                           QDir(otherFolder).filePath(QStringLiteral("REGEL.ASC")));
            auto form = ModalForms::create<TDoorboekingADMForm>();
            FormDriver::activate(*form);
            run(*form);
        } else {
            this->writeIni(QStringLiteral("DOORBOEKINGLBX"), QStringLiteral("PAD"), otherFolder);
            auto form = ModalForms::create<TDoorboekingLBXForm>();
            FormDriver::activate(*form);
            FormDriver::type(*form, "PeriodeEdit", "3");
            FormDriver::type(*form, "BoekjaarEdit", "2026");
            run(*form);
        }
        EXPECT_EQ(prompts.pending(), 0);
    }

    // Every file of the target of kind at workstation A, with the digest of its bytes.
    QStringList snapshot(const QString &kind) const
    {
        QStringList result;
        const QString folder = kind == u"adm" ? this->dataFolder() : lbxFolder;
        for (const QString &name : files(kind))
            result << name + u' ' +
                          QCryptographicHash::hash(readFile(QDir(folder).filePath(name)),
                                                   QCryptographicHash::Sha256)
                              .toHex();
        return result;
    }
    // The invoices a target holds: the numbers of the ADM file's lines, or of the debtor rows.
    QSet<int> invoicesIn(const QString &kind, const QString &folder) const
    {
        QSet<int> numbers;
        if (kind == u"adm") {
            for (const QByteArray &line : readFile(QDir(folder).filePath("REGEL.ASC")).split('\n'))
                if (line.size() > AdmFile::LineLength)
                    numbers.insert(line.left(11).trimmed().toInt());
            return numbers;
        }
        const QString deb = QDir(folder).filePath(LbxTables::DebName);
        if (QFile::exists(deb))
            for (const QVariantList &row : ParadoxTable::read(deb).rows)
                numbers.insert(row[0].toInt());
        return numbers;
    }
    // The runs' rows: kenmerk, target, invoices and lines.
    QStringList runs()
    {
        QStringList result;
        for (const SqlRow &row :
             this->db().select("SELECT \"Kenmerk\", \"Doel\", \"Facturen\", \"Regels\" FROM "
                               "\"DOORBOEK\" ORDER BY \"Kenmerk\""))
            result << QStringLiteral("%1 %2 %3 %4")
                          .arg(row[0].toString(), row[1].toString())
                          .arg(row[2].toInt())
                          .arg(row[3].toInt());
        return result;
    }

    QString ledgerPath() const { return this->dataFolder() + QStringLiteral("/grootboek.txt"); }
    // The bookkeeping imports the target at workstation A now.
    bool importNow(const QString &kind, bool removes = false)
    {
        return bookkeepingImports(kind, targetPath(kind), ledgerPath(), removes);
    }
    // An invoice of one part line of 121,00 at the high rate: two ledger rows and the debit.
    void addInvoice(int nummer)
    {
        this->invoice(nummer);
        this->part(nummer, 1, 121);
        ledgerRows.insert(nummer, 3);
    }
    // Once the bookkeeping has imported what is left: every invoice in its ledger exactly once
    // (its debtor row and each of its ledger rows, or each of its ADM lines), every line marked,
    // never a ledger row before its debtor row, and nothing of a run left beside the target.
    void expectEveryInvoiceOnce(const QString &kind)
    {
        const std::unique_ptr<PostingTarget> target = makeTarget(kind, targetPath(kind));
        EXPECT_EQ(target->journals(), QStringList());
        EXPECT_TRUE(importNow(kind) || !QFile::exists(kind == u"adm" ? admPath : lbxFolder + "/DoorbDeb.db"));
        QHash<QString, int> count;
        const QStringList ledger =
            QString::fromLatin1(readFile(ledgerPath())).split('\n', Qt::SkipEmptyParts);
        for (const QString &line : ledger)
            ++count[line];
        EXPECT_EQ(ledger.filter("FOUT").join(", ").toStdString(), "");
        QStringList wrong;
        qsizetype expected = 0;
        if (kind == u"adm") {
            for (const SqlRow &row :
                 this->db().select("SELECT \"VerkoopNr\", \"VolgNr\" FROM \"FACTRGL\" WHERE "
                                   "\"Hoofdgroep\" BETWEEN 1 AND 3")) {
                const QString line = QStringLiteral("adm %1/%2").arg(row[0].toInt()).arg(row[1].toInt());
                if (count.value(line) != 1)
                    wrong << QStringLiteral("%1 x%2").arg(line).arg(count.value(line));
                ++expected;
            }
        } else {
            for (auto i = ledgerRows.cbegin(); i != ledgerRows.cend(); ++i) {
                const QString deb = QStringLiteral("deb %1").arg(i.key()),
                              gbr = QStringLiteral("gbr %1").arg(i.key());
                if (count.value(deb) != 1 || count.value(gbr) != i.value())
                    wrong << QStringLiteral("%1: deb x%2, gbr x%3 van %4")
                                 .arg(i.key())
                                 .arg(count.value(deb))
                                 .arg(count.value(gbr))
                                 .arg(i.value());
                expected += 1 + i.value();
            }
        }
        EXPECT_EQ(wrong.join(", ").toStdString(), "");
        EXPECT_EQ(ledger.size(), expected) << ledger.join(", ").toStdString();
        EXPECT_FALSE(marks().join(' ').contains(":N")) << marks().join(' ').toStdString();
        const QStringList beside =
            QDir(kind == u"adm" ? this->dataFolder() : lbxFolder)
                .entryList({"*.nieuw*", "*.journaal*", "*.rmlock"}, QDir::Files | QDir::Hidden);
        EXPECT_EQ(beside, QStringList());
    }

    const QSet<int> ShopInvoices{9001, 9002, 9003};
    QHash<int, int> ledgerRows; // per invoice in the Lbx tables: the ledger rows it has
    QString admPath;
    QString lbxFolder;
    QString otherFolder; // workstation B's drive C and bookkeeping folder
};
TYPED_TEST_SUITE(PostingKillTest, Engines, EngineNames);

TYPED_TEST(PostingKillTest, AnAdmRunStoppedAtAnyStepIsFinishedOrUndoneByTheNextRun)
{
    if (this->IsSkipped())
        return;
    this->killAtEveryStep(QStringLiteral("adm"));
}

TYPED_TEST(PostingKillTest, AnLbxRunStoppedAtAnyStepIsFinishedOrUndoneByTheNextRun)
{
    if (this->IsSkipped())
        return;
    this->killAtEveryStep(QStringLiteral("lbx"));
}

// Workstation A is killed after its journal and before its commit, so its marks roll back; B then
// posts the same invoices to its own target (its own drive C, or bookkeeping folder). A's next start
// undoes A's run although the lines are marked now: B's marks are not A's commit. Every invoice is
// in one target, once, and marked.
TYPED_TEST(PostingKillTest, ARunKilledBeforeItsCommitIsUndoneAfterAnotherWorkstationPostedItsInvoices)
{
    if (this->IsSkipped())
        return;
    const struct {
        const char *kind;
        const char *killedAt;
    } cases[] = {{"adm", "journaal"}, {"adm", "gemarkeerd"}, {"lbx", "journaal"}, {"lbx", "gemarkeerd"}};
    for (const auto &c : cases) {
        const QString kind = QString::fromLatin1(c.kind);
        SCOPED_TRACE(std::string(c.kind) + " gestopt bij " + c.killedAt);
        this->startOver(kind);
        const QStringList before = this->snapshot(kind);
        const QSet<int> earlier = this->invoicesIn(kind, this->targetPath(kind));
        const auto a = this->postInAChild(kind, QString::fromLatin1(c.killedAt));
        ASSERT_FALSE(a.finished) << a.output.toStdString();
        ASSERT_EQ(a.lastStep, QString::fromLatin1(c.killedAt));

        this->postAtWorkstationB(kind, false);
        ASSERT_EQ(this->invoicesIn(kind, this->otherFolder), this->ShopInvoices);

        // A starts again, on a connection of its own.
        const auto station = this->otherWorkstation();
        const QString message = makeTarget(kind, this->targetPath(kind))->recover(*station);
        EXPECT_TRUE(message.contains("Ze is ongedaan gemaakt: er is niets van doorgeboekt. De factuurregels "
                                     "worden bij de volgende doorboeking opnieuw genomen, behalve wat "
                                     "intussen op een andere werkplek is doorgeboekt."))
            << message.toStdString();
        EXPECT_EQ(this->snapshot(kind), before);
        EXPECT_EQ(this->invoicesIn(kind, this->targetPath(kind)), earlier);
        EXPECT_FALSE(this->marks().join(' ').contains(":N")) << this->marks().join(' ').toStdString();
        const QStringList runs = this->runs();
        ASSERT_EQ(runs.size(), 1) << runs.join(", ").toStdString();
        EXPECT_TRUE(runs[0].endsWith(kind.toUpper() + " 3 4")) << runs[0].toStdString();
    }
}

// Workstation A is killed after its commit, before (or while) its files go in: B finds nothing
// more to post, and A's next start finishes A's run.
TYPED_TEST(PostingKillTest, ARunKilledAfterItsCommitIsFinishedAndAnotherWorkstationFindsNothingToPost)
{
    if (this->IsSkipped())
        return;
    const struct {
        const char *kind;
        const char *killedAt;
    } cases[] = {{"adm", "vastgelegd"}, {"lbx", "vastgelegd"}, {"lbx", "geplaatst DoorbGbr.db"}};
    for (const auto &c : cases) {
        const QString kind = QString::fromLatin1(c.kind);
        SCOPED_TRACE(std::string(c.kind) + " gestopt bij " + c.killedAt);
        this->startOver(kind);
        postWhatIsLeft(this->db(), *makeTarget(kind, this->targetPath(kind)));
        const QStringList whole = this->contents(kind);
        const QStringList wholeFiles = this->files(kind);
        this->startOver(kind);
        const auto a = this->postInAChild(kind, QString::fromLatin1(c.killedAt));
        ASSERT_FALSE(a.finished) << a.output.toStdString();
        ASSERT_EQ(a.lastStep, QString::fromLatin1(c.killedAt));
        const std::unique_ptr<PostingTarget> target = makeTarget(kind, this->targetPath(kind));
        ASSERT_EQ(target->journals().size(), 1);
        const std::optional<PostingJournal::Journal> journal =
            PostingJournal::read(target->journals().first());
        ASSERT_TRUE(journal);

        this->postAtWorkstationB(kind, true);
        EXPECT_EQ(QDir(this->otherFolder).entryList(QDir::Files), QStringList());

        const auto station = this->otherWorkstation();
        const QString message = target->recover(*station);
        EXPECT_TRUE(message.contains("Ze is nu afgemaakt")) << message.toStdString();
        EXPECT_EQ(this->contents(kind), whole);
        EXPECT_EQ(this->files(kind), wholeFiles);
        EXPECT_FALSE(this->marks().join(' ').contains(":N")) << this->marks().join(' ').toStdString();
        EXPECT_EQ(this->runs(), QStringList{journal->run + u' ' + kind.toUpper() + QStringLiteral(" 3 4")});
    }
}

// A run whose commit is still ending on the server when the recovery asks (its program stopped
// during the commit): the recovery waits for it, and then finds the run committed.
TYPED_TEST(PostingKillTest, TheRecoveryWaitsForACommitStillUnderWay)
{
    if (this->IsSkipped())
        return;
    PostingJournal::Journal journal;
    journal.run = PostingJournal::newRunName();
    journal.files = {{QStringLiteral("REGEL.ASC"), std::nullopt, QByteArray(64, 'a')}};
    journal.lines = {{9001, 1}, {9001, 2}};
    bool committed = false;
    whileAnotherWorkstationHoldsItsChange(
        this->settings,
        [&](Database &other) {
            other.exec(QStringLiteral("UPDATE \"FACTRGL\" SET \"Boeking\" = 'J' WHERE \"VerkoopNr\" = 9001"));
            PostingRuns::record(other,
                                {journal.run, PostingRuns::Adm, QDateTime::currentDateTime(), {}, 1, 2, {}});
        },
        [&] { committed = PostingJournal::committed(this->db(), journal); });
    EXPECT_TRUE(committed);
}

// A commit still under way that outlasts the wait: the recovery cannot tell, so it undoes nothing,
// says in Dutch that another workstation holds the data, and leaves the journal for the next try.
TYPED_TEST(PostingKillTest, ARecoveryWhoseWaitRunsOutLeavesTheJournal)
{
    if (this->IsSkipped())
        return;
    this->startOver("adm");
    AdmFile target(AdmFile::Settings{this->admPath, {}, {}});
    PostingJournal::Journal journal;
    journal.run = PostingJournal::newRunName();
    journal.files = {{QStringLiteral("REGEL.ASC"), std::nullopt, QByteArray(64, 'a')}};
    journal.lines = {{9001, 1}, {9001, 2}};
    PostingJournal::write(target.journalPath(journal.run), journal);
    ConnectionSettings impatient = this->settings;
    impatient.busyTimeoutMs = 50;
    Database station(impatient);
    QString message;
    whileAnotherWorkstationHoldsItsChange(
        this->settings,
        [&](Database &other) {
            PostingRuns::record(other,
                                {journal.run, PostingRuns::Adm, QDateTime::currentDateTime(), {}, 1, 2, {}});
        },
        [&] {
            try {
                message = target.recover(station);
            } catch (const LockTimeout &e) {
                message = e.message();
            }
        });
    EXPECT_EQ(message, LockTimeout::Message);
    EXPECT_TRUE(QFile::exists(target.journalPath(journal.run)));
    EXPECT_TRUE(PostingJournal::committed(station, journal));
}

// A data folder of the release before the runs' rows, with a journal that release left: the
// program's start adds the table, and the journal is finished or undone by its marks.
TYPED_TEST(PostingKillTest, AJournalOfTheEarlierReleaseIsRecoveredByItsMarks)
{
    if (this->IsSkipped())
        return;
    for (const bool committed : {true, false}) {
        SCOPED_TRACE(committed ? "vastgelegd" : "niet vastgelegd");
        this->startOver("adm");
        const QByteArray before = readFile(this->admPath);
        AdmFile target(AdmFile::Settings{this->admPath, {}, {}});
        const QVector<InvoicePosting::Line> lines = InvoicePosting::select(this->db(), UpTo);
        target.prepare(lines);
        PostingJournal::setStepObserver([](const QString &step) {
            if (step == "vastgelegd")
                throw std::runtime_error("gestopt");
        });
        EXPECT_THROW(PostingRun{}.commit(this->db(), lines, UpTo, target), std::runtime_error);
        PostingJournal::setStepObserver({});
        if (!committed)
            this->exec("UPDATE \"FACTRGL\" SET \"Boeking\" = 'N'");
        // As the earlier release wrote it, without a table of runs, and its journal and copy not
        // named by the run.
        ASSERT_EQ(target.journals().size(), 1);
        const QString named = target.journals().first();
        const std::optional<PostingJournal::Journal> written = PostingJournal::read(named);
        ASSERT_TRUE(written);
        QByteArray journal = readFile(named);
        ASSERT_TRUE(journal.startsWith("rovena-doorboeking 3\n"));
        journal.replace(0, 20, "rovena-doorboeking 1");
        writeFile(target.journalPath(), journal);
        QFile::remove(named);
        ASSERT_TRUE(QFile::rename(PostingJournal::copyOf(this->admPath, written->run),
                                  PostingJournal::copyOf(this->admPath)));
        this->db().dropTable(QStringLiteral("DOORBOEK"));
        RovenaDataModule->CreateMissingTables();

        const QString message = target.recover(this->db());
        EXPECT_TRUE(message.contains(committed ? "Ze is nu afgemaakt" : "Ze is ongedaan gemaakt"))
            << message.toStdString();
        if (committed)
            EXPECT_EQ(this->invoicesIn("adm", this->dataFolder()), this->ShopInvoices);
        else
            EXPECT_EQ(readFile(this->admPath), before);
        EXPECT_EQ(this->files("adm"), QStringList{"REGEL.ASC"});
        EXPECT_EQ(this->marks().join(' ').contains(":N"), !committed)
            << this->marks().join(' ').toStdString();
    }
}

// A run stopped once its marks were committed, after which the bookkeeping imported and emptied or
// removed the tables: the recovery adds the run's rows to the tables as they are now, instead of
// bringing back what was imported, and finishes the run.
TYPED_TEST(PostingKillTest, ARecoveryAddsTheRunsRowsToTheTablesAsTheBookkeepingLeftThem)
{
    if (this->IsSkipped())
        return;
    for (const bool removes : {false, true}) {
        SCOPED_TRACE(removes ? "verwijderd" : "geleegd");
        // What one run writes into tables the bookkeeping has just emptied.
        this->startOver("lbx");
        this->importNow("lbx", removes);
        postWhatIsLeft(this->db(), *makeTarget("lbx", this->lbxFolder));
        const QStringList whole = this->contents("lbx");

        this->startOver("lbx");
        const std::unique_ptr<PostingTarget> target = makeTarget("lbx", this->lbxFolder);
        const QVector<InvoicePosting::Line> lines = InvoicePosting::select(this->db(), UpTo);
        target->prepare(lines);
        PostingJournal::setStepObserver([](const QString &step) {
            if (step == "vastgelegd")
                throw std::runtime_error("gestopt");
        });
        EXPECT_THROW(PostingRun{}.commit(this->db(), lines, UpTo, *target), std::runtime_error);
        PostingJournal::setStepObserver({});
        ASSERT_EQ(target->journals().size(), 1);
        ASSERT_TRUE(this->importNow("lbx", removes));

        const QString message = target->recover(this->db());
        EXPECT_TRUE(message.contains("Ze is nu afgemaakt")) << message.toStdString();
        EXPECT_EQ(this->contents("lbx"), whole);
        this->expectEveryInvoiceOnce("lbx");
    }
}

// The posting form, opened after a run was stopped once its marks were committed, finishes that run
// before anything else and says so; a definitive run then finds nothing left to post.
TYPED_TEST(PostingKillTest, TheFormFinishesAStoppedRunWhenItOpens)
{
    if (this->IsSkipped())
        return;
    this->startOver("adm");
    this->writeIni(QStringLiteral("DOORBOEKING"), QStringLiteral("BESTAND"), this->admPath);
    AdmFile target(AdmFile::Settings{this->admPath, {}, {}});
    const QVector<InvoicePosting::Line> lines = InvoicePosting::select(this->db(), UpTo);
    target.prepare(lines);
    PostingJournal::setStepObserver([](const QString &step) {
        if (step == "vastgelegd")
            throw std::runtime_error("gestopt");
    });
    EXPECT_THROW(PostingRun{}.commit(this->db(), lines, UpTo, target), std::runtime_error);
    PostingJournal::setStepObserver({});
    EXPECT_EQ(readFile(this->admPath), "het bestand van vorige maand\r\n");

    PromptRecorder prompts;
    prompts.expect(
        Prompts::Kind::Warning,
        "Een doorboeking naar het ADM-bestand " + QDir::toNativeSeparators(this->admPath) +
            " is onderbroken nadat de factuurregels als geboekt waren opgeslagen.\rZe is nu afgemaakt: de 3 "
            "doorgeboekte facturen staan in het ADM-bestand");
    auto form = ModalForms::create<TDoorboekingADMForm>();
    FormDriver::activate(*form);
    EXPECT_EQ(prompts.pending(), 0);
    EXPECT_TRUE(readFile(this->admPath).startsWith("9001       1   1001"));
    EXPECT_EQ(this->files("adm"), QStringList{"REGEL.ASC"});

    FormDriver::type(*form, "PeriodeTotEnMetMaskEdit", "31-03-2026");
    FormDriver::setChecked(*form, "KeuzeCheckBox", false);
    prompts.expect(Prompts::Kind::Information, "Er zijn geen factuurregels om door te boeken");
    FormDriver::click(*form, "DoorgaanBitBtn");
    EXPECT_EQ(prompts.pending(), 0);
}

// A disk that fills up at any of the posting's writes (the new ADM file, either new table with its
// index, the journal): nothing is marked, nothing is left beside the target, and the next run posts
// everything.
TYPED_TEST(PostingKillTest, AFullDiskAtAnyWritePostsNothing)
{
    if (this->IsSkipped())
        return;
    struct Case {
        const char *kind;
        const char *fullAfter; // the step after which the disk is full; "" from the start
        rlim_t limit;          // the lock file still fits in 1024 bytes, no copy does
        const char *message;
    };
    const Case cases[] = {
        {"adm", "", 1024, "Het ADM-bestand"},
        {"adm", "kopie REGEL.ASC", 16, "Het journaal"},
        {"lbx", "", 1024, "Tabel"},
        {"lbx", "kopie DoorbGbr.db", 1024, "Tabel"},
        {"lbx", "kopie DoorbDeb.db", 16, "Het journaal"},
    };
    for (const Case &c : cases) {
        const QString kind = QString::fromLatin1(c.kind);
        SCOPED_TRACE(std::string(c.kind) + " vol na \"" + c.fullAfter + "\"");
        this->startOver(kind);
        const QStringList before = this->contents(kind);
        const QStringList files = this->files(kind);
        const std::unique_ptr<PostingTarget> target = makeTarget(kind, this->targetPath(kind));
        const QVector<InvoicePosting::Line> lines = InvoicePosting::select(this->db(), UpTo);
        target->prepare(lines);
        std::unique_ptr<FileSizeLimit> full;
        if (*c.fullAfter == 0) {
            // Once the lock file is there: the first write is the first copy.
            target->lock();
            full = std::make_unique<FileSizeLimit>(c.limit);
        }
        PostingJournal::setStepObserver([&](const QString &step) {
            if (step == QLatin1String(c.fullAfter))
                full = std::make_unique<FileSizeLimit>(c.limit);
        });
        const auto observed = qScopeGuard([&] {
            full.reset();
            PostingJournal::setStepObserver({});
        });
        try {
            PostingRun{}.commit(this->db(), lines, UpTo, *target);
            ADD_FAILURE() << "a short write went through";
        } catch (const PostingFailure &e) {
            EXPECT_TRUE(e.message().startsWith(c.message)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(WholeFile::systemReason(EFBIG))) << e.message().toStdString();
            EXPECT_TRUE(e.message().endsWith("Er is niets doorgeboekt.")) << e.message().toStdString();
        } catch (const DatabaseError &e) {
            // The copies are written while the marks run: once every copy is written, a disk that
            // is full by then can fail SQLite's rollback journal first, before the run's journal.
            EXPECT_TRUE(!TypeParam::postgres && std::string_view(c.message) == "Het journaal") << e.what();
        }
        full.reset();
        PostingJournal::setStepObserver({});
        EXPECT_FALSE(this->marks().join(' ').contains(":J"));
        EXPECT_EQ(this->contents(kind), before);
        EXPECT_EQ(this->files(kind), files);
        EXPECT_EQ(target->recover(this->db()), "");
        postWhatIsLeft(this->db(), *target);
        EXPECT_FALSE(this->marks().join(' ').contains(":N"));
    }
}

// The bookkeeping imports at every step of a run (reading every row and emptying or removing the
// files); the run goes on, or is killed right there and recovered by the next start; then more
// runs with imports between. Every invoice reaches the ledger exactly once.
TYPED_TEST(PostingKillTest, TheBookkeepingImportingAtAnyStepBooksEveryInvoiceOnce)
{
    if (this->IsSkipped())
        return;
    for (const QString &kind : {QStringLiteral("adm"), QStringLiteral("lbx")})
        for (const QString &step : this->steps(kind))
            for (const bool killed : {false, true}) {
                SCOPED_TRACE(QString("%1: ingelezen bij \"%2\"%3")
                                 .arg(kind, step, killed ? ", daar gestopt" : "")
                                 .toStdString());
                this->startOver(kind);
                const auto child =
                    this->postInAChild(kind, killed ? step : QStringLiteral("-"), {step, killed, UpTo});
                // Between an index's rename and its table's the bookkeeping's engine refuses the table.
                EXPECT_EQ(child.imported, !step.endsWith(".px")) << child.output.toStdString();
                EXPECT_EQ(child.finished, !killed) << child.output.toStdString();
                if (!killed) {
                    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
                }
                const std::unique_ptr<PostingTarget> next = makeTarget(kind, this->targetPath(kind));
                try {
                    next->recover(this->db());
                    this->importNow(kind);
                    this->addInvoice(9100);
                    postWhatIsLeft(this->db(), *next);
                    this->importNow(kind, true);
                    this->addInvoice(9101);
                    postWhatIsLeft(this->db(), *next);
                } catch (const PostingFailure &f) {
                    ADD_FAILURE() << f.message().toStdString();
                }
                this->expectEveryInvoiceOnce(kind);
            }
}

// Two workstations post to one target folder: A is killed at each step of its run while B, whose
// overview was made before, goes on and posts (the same invoices, or others). B's run finishes or
// undoes A's first and touches none of A's files otherwise; every invoice lands once.
TYPED_TEST(PostingKillTest, TwoWorkstationsOnOneTargetEachKilledAtAnyStepWhileTheOtherPosts)
{
    if (this->IsSkipped())
        return;
    const auto station = this->otherWorkstation();
    for (const QString &kind : {QStringLiteral("adm"), QStringLiteral("lbx")})
        for (const QString &step : this->steps(kind))
            for (const bool same : {true, false}) {
                if (step == u"klaar")
                    continue;
                SCOPED_TRACE(QString("%1: A gestopt bij \"%2\", B boekt %3")
                                 .arg(kind, step, same ? "dezelfde facturen" : "andere facturen")
                                 .toStdString());
                this->startOver(kind);
                // B's overview: every invoice, or only the one A does not take.
                QVector<InvoicePosting::Line> lines = InvoicePosting::select(*station, UpTo);
                if (!same)
                    lines.removeIf([](const InvoicePosting::Line &l) { return l.verkoopNr != 9002; });
                const std::unique_ptr<PostingTarget> b = makeTarget(kind, this->targetPath(kind));
                b->prepare(lines);

                const auto a = this->postInAChild(kind, step, {{}, false, same ? UpTo : QDate(2026, 3, 10)});
                ASSERT_FALSE(a.finished) << a.output.toStdString();
                try {
                    for (int asked = 0;; ++asked) {
                        ASSERT_LT(asked, 2);
                        try {
                            PostingRun{}.commit(*station, lines, UpTo, *b);
                            break;
                        } catch (const PostingAskAgain &) {
                            // A's file stands there now: the user reads it in before saying yes.
                            this->importNow(kind);
                            b->replaceQuestion();
                        }
                    }
                } catch (const InvoicePosting::ChangedMeanwhile &) {
                    // A's run, finished first, posted them.
                    EXPECT_TRUE(same);
                } catch (const PostingFailure &f) {
                    // B's tables already hold them from A's run, finished first.
                    EXPECT_TRUE(same && f.message().contains("staat al in")) << f.message().toStdString();
                }
                try {
                    const std::unique_ptr<PostingTarget> next = makeTarget(kind, this->targetPath(kind));
                    next->recover(this->db());
                    this->importNow(kind);
                    postWhatIsLeft(this->db(), *next);
                } catch (const PostingFailure &f) {
                    ADD_FAILURE() << f.message().toStdString();
                }
                this->expectEveryInvoiceOnce(kind);
            }
}

// A stopped run whose copy was lost cannot be finished: the form says what it found and offers to
// set its lines back to not posted, which leaves nothing of it; the next run posts them.
TYPED_TEST(PostingKillTest, AStoppedRunThatCannotBeFinishedIsOfferedToBeUnmarked)
{
    if (this->IsSkipped())
        return;
    // Either table's copy lost: the other table does not go in before it either.
    for (const QString &lost : {LbxTables::DebName, LbxTables::GbrName}) {
        SCOPED_TRACE(lost.toStdString());
        this->startOver("lbx");
        this->writeIni(QStringLiteral("DOORBOEKINGLBX"), QStringLiteral("PAD"), this->lbxFolder);
        const std::unique_ptr<PostingTarget> target = makeTarget("lbx", this->lbxFolder);
        const QVector<InvoicePosting::Line> lines = InvoicePosting::select(this->db(), UpTo);
        target->prepare(lines);
        PostingJournal::setStepObserver([](const QString &step) {
            if (step == "vastgelegd")
                throw std::runtime_error("gestopt");
        });
        EXPECT_THROW(PostingRun{}.commit(this->db(), lines, UpTo, *target), std::runtime_error);
        PostingJournal::setStepObserver({});
        ASSERT_EQ(target->journals().size(), 1);
        const QString run = PostingJournal::read(target->journals().first())->run;
        writeFile(PostingJournal::copyOf(QDir(this->lbxFolder).filePath(lost), run), "kapot");
        const QStringList before = this->contents("lbx");

        PromptRecorder prompts;
        prompts.expect(
            Prompts::Kind::YesNo,
            "is onderbroken nadat de factuurregels als geboekt waren opgeslagen, en kan niet worden "
            "afgemaakt: De nieuwe versie",
            Prompts::Answer::Yes);
        prompts.expect(
            Prompts::Kind::Information,
            "De 3 facturen van de onderbroken doorboeking naar " + target->description() +
                " staan weer als niet geboekt opgeslagen; ze worden bij de volgende doorboeking opnieuw "
                "genomen.");
        auto form = ModalForms::create<TDoorboekingLBXForm>();
        FormDriver::activate(*form);
        EXPECT_EQ(prompts.pending(), 0);
        EXPECT_TRUE(prompts.wasShown(Prompts::Kind::YesNo,
                                     "Wilt U de factuurregels ervan weer als niet geboekt opslaan"))
            << prompts.texts().join(' ').toStdString();
        EXPECT_FALSE(this->marks().join(' ').contains(":J")) << this->marks().join(' ').toStdString();
        EXPECT_EQ(this->runs(), QStringList());
        EXPECT_EQ(this->contents("lbx"), before);
        EXPECT_EQ(target->journals(), QStringList());
        postWhatIsLeft(this->db(), *target);
        this->expectEveryInvoiceOnce("lbx");
    }
}

// A run stopped with its debtor table in place and its ledger table unable to go in is refused with
// what to fix, nothing unmarked; once that is fixed the next opening finishes it, no file edited by hand.
TYPED_TEST(PostingKillTest, ARunPartlyInPlaceIsFinishedOnceTheRestCanGoIn)
{
    if (this->IsSkipped())
        return;
    this->startOver("lbx");
    this->writeIni(QStringLiteral("DOORBOEKINGLBX"), QStringLiteral("PAD"), this->lbxFolder);
    const std::unique_ptr<PostingTarget> target = makeTarget("lbx", this->lbxFolder);
    const QVector<InvoicePosting::Line> lines = InvoicePosting::select(this->db(), UpTo);
    target->prepare(lines);
    const QString gbr = QDir(this->lbxFolder).filePath(LbxTables::GbrName);
    PostingJournal::setStepObserver([](const QString &step) {
        if (step == "geplaatst DoorbDeb.db")
            throw std::runtime_error("gestopt");
    });
    EXPECT_THROW(PostingRun{}.commit(this->db(), lines, UpTo, *target), std::runtime_error);
    PostingJournal::setStepObserver({});
    // Something in the way of the ledger table (the bookkeeping's own table moved aside for a while):
    // neither its copy nor one made again can go in.
    ASSERT_TRUE(QFile::rename(gbr, gbr + ".weg"));
    ASSERT_TRUE(QDir().mkdir(gbr));
    {
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Error,
                       "Een deel ervan staat al in het doel; los op wat hierboven staat, dan wordt ze "
                       "afgemaakt bij de volgende doorboeking.");
        auto form = ModalForms::create<TDoorboekingLBXForm>();
        FormDriver::activate(*form);
        EXPECT_EQ(prompts.pending(), 0) << prompts.texts().join(' ').toStdString();
        EXPECT_EQ(target->journals().size(), 1);
    }
    ASSERT_TRUE(QDir().rmdir(gbr));
    ASSERT_TRUE(QFile::rename(gbr + ".weg", gbr));
    {
        PromptRecorder prompts;
        prompts.expect(Prompts::Kind::Warning, "Ze is nu afgemaakt: de 3 doorgeboekte facturen staan in");
        auto form = ModalForms::create<TDoorboekingLBXForm>();
        FormDriver::activate(*form);
        EXPECT_EQ(prompts.pending(), 0) << prompts.texts().join(' ').toStdString();
    }
    EXPECT_EQ(target->journals(), QStringList());
    this->expectEveryInvoiceOnce("lbx");
}

// A journal damaged on the disk still names its run: when that run never committed, its files go
// and the posting goes on, instead of being refused until someone looks.
TYPED_TEST(PostingKillTest, ADamagedJournalOfARunThatNeverCommittedIsUndone)
{
    if (this->IsSkipped())
        return;
    for (const QString &kind : {QStringLiteral("adm"), QStringLiteral("lbx")}) {
        SCOPED_TRACE(kind.toStdString());
        this->startOver(kind);
        const QStringList before = this->snapshot(kind);
        const std::unique_ptr<PostingTarget> target = makeTarget(kind, this->targetPath(kind));
        const QString run = PostingJournal::newRunName();
        const QString copy = PostingJournal::copyOf(
            kind == u"adm" ? this->admPath : this->lbxFolder + "/" + LbxTables::GbrName, run);
        writeFile(copy, "half geschreven");
        writeFile(target->journalPath(run), "rovena-doorboeking 3\nkapot");
        const QString message = target->recover(this->db());
        EXPECT_TRUE(message.contains("Ze is ongedaan gemaakt")) << message.toStdString();
        EXPECT_EQ(this->snapshot(kind), before);
        postWhatIsLeft(this->db(), *target);
        this->expectEveryInvoiceOnce(kind);
    }
}

// A journal damaged on the disk (cut short, overwritten with garbage, emptied) of a run that did
// commit: its row keeps its lines, and what stands in and beside the target tells what is left to
// do, so the form's opening finishes it, whatever the bookkeeping imported meanwhile, and says so.
TYPED_TEST(PostingKillTest, ADamagedJournalOfACommittedRunIsFinishedFromItsRowAndTheTarget)
{
    if (this->IsSkipped())
        return;
    enum class Damage { CutShort, CutAtALine, CutInTheRunLine, Garbage, Empty };
    // NewerFile: a file written over the agreed one after the run's copy, which is kept.
    enum class Also { Nothing, CopyDamaged, RowWithoutLines, NewerFile };
    const struct {
        const char *kind;
        const char *killedAt;
        Damage damage;
        bool imported; // the bookkeeping imports after the kill, before the recovery
        Also also;
    } cases[] = {
        {"adm", "vastgelegd", Damage::CutShort, false, Also::Nothing},
        {"adm", "vastgelegd", Damage::Garbage, true, Also::Nothing},
        {"adm", "vastgelegd", Damage::CutAtALine, false, Also::Nothing},
        {"adm", "vastgelegd", Damage::CutInTheRunLine, false, Also::Nothing},
        {"adm", "vastgelegd", Damage::Empty, false, Also::NewerFile},
        {"adm", "vastgelegd", Damage::Empty, false, Also::CopyDamaged},
        {"adm", "vastgelegd", Damage::Garbage, false, Also::RowWithoutLines},
        {"adm", "geplaatst REGEL.ASC", Damage::Empty, true, Also::Nothing},
        {"adm", "geplaatst REGEL.ASC", Damage::Garbage, false, Also::RowWithoutLines},
        {"lbx", "vastgelegd", Damage::CutShort, true, Also::Nothing},
        {"lbx", "vastgelegd", Damage::Empty, false, Also::Nothing},
        {"lbx", "vastgelegd", Damage::CutAtALine, true, Also::Nothing},
        {"lbx", "vastgelegd", Damage::CutInTheRunLine, true, Also::Nothing},
        {"lbx", "vastgelegd", Damage::Garbage, true, Also::CopyDamaged},
        {"lbx", "geplaatst DoorbDeb.px", Damage::Garbage, false, Also::Nothing},
        {"lbx", "geplaatst DoorbDeb.db", Damage::Garbage, true, Also::Nothing},
        {"lbx", "geplaatst DoorbGbr.db", Damage::CutShort, false, Also::Nothing},
    };
    for (const auto &c : cases) {
        const QString kind = QString::fromLatin1(c.kind);
        SCOPED_TRACE(std::string(c.kind) + " gestopt bij " + c.killedAt + ", schade " +
                     std::to_string(int(c.damage)) + (c.imported ? ", ingelezen" : "") + ", ook " +
                     std::to_string(int(c.also)));
        this->startOver(kind);
        this->pointTheFormAt(kind);
        const auto a = this->postInAChild(kind, QString::fromLatin1(c.killedAt));
        ASSERT_FALSE(a.finished) << a.output.toStdString();
        const std::unique_ptr<PostingTarget> target = makeTarget(kind, this->targetPath(kind));
        ASSERT_EQ(target->journals().size(), 1);
        const QString journal = target->journals().first();
        const QString run = PostingJournal::runNamed(journal);
        const QByteArray written = readFile(journal);
        // Cut at a line: the last invoice's line gone, and what is left reads as a journal.
        const QByteArray cutAtALine = written.left(written.lastIndexOf('\n', written.size() - 2) + 1);
        // Cut in the run line: what is left names a run of another name.
        const QByteArray cutInTheRunLine = written.left(written.indexOf("\nrun\t") + 12);
        writeFile(journal, c.damage == Damage::CutShort          ? written.left(written.size() / 2)
                           : c.damage == Damage::CutAtALine      ? cutAtALine
                           : c.damage == Damage::CutInTheRunLine ? cutInTheRunLine
                           : c.damage == Damage::Garbage ? QByteArray("\x93\x07 rommel\tfactuur\t\xff\n", 15)
                                                         : QByteArray());
        if (c.also == Also::CopyDamaged)
            writeFile(PostingJournal::copyOf(
                          kind == u"adm" ? this->admPath : this->lbxFolder + "/" + LbxTables::GbrName, run),
                      "kapot\r\n");
        if (c.also == Also::RowWithoutLines)
            this->exec("UPDATE \"DOORBOEK\" SET \"Regellijst\" = NULL");
        if (c.also == Also::NewerFile)
            writeFile(this->admPath, "regels van de gebruiker\r\n");
        if (c.imported) {
            ASSERT_TRUE(this->importNow(kind) || kind == u"adm");
        }

        // A row without its lines: they are counted from the run's copy, or, with it placed, not at all.
        const bool counted = c.also != Also::RowWithoutLines || c.killedAt == std::string_view("vastgelegd");
        PromptRecorder prompts;
        prompts.expect(
            Prompts::Kind::Warning,
            "is onderbroken nadat de factuurregels als geboekt waren opgeslagen.\rZe is nu afgemaakt: " +
                QString(counted ? "de 3 doorgeboekte facturen staan in " : "wat ze doorboekte staat in ") +
                target->description());
        {
            auto form = makePostingForm(kind);
            FormDriver::activate(*form);
        }
        EXPECT_EQ(prompts.pending(), 0) << prompts.texts().join(' ').toStdString();
        EXPECT_TRUE(prompts.wasShown(Prompts::Kind::Warning,
                                     "Haar journaal was onleesbaar of onvolledig; welke factuurregels "
                                     "ze had geboekt, staat in de database"))
            << prompts.texts().join(' ').toStdString();
        EXPECT_EQ(this->runs().size(), 1);
        if (c.also == Also::NewerFile) {
            EXPECT_TRUE(readFile(this->admPath).startsWith("regels van de gebruiker\r\n9001       1"));
        }
        this->expectEveryInvoiceOnce(kind);
    }
}

// A damaged journal of a committed run that cannot be finished now (something stands in the way of
// the target's file) while nothing of it is in the target: the form says what it found and offers
// to set its lines back to not posted; the next run posts them once.
TYPED_TEST(PostingKillTest, ADamagedJournalOfARunThatCannotBeFinishedIsOfferedToBeUnmarked)
{
    if (this->IsSkipped())
        return;
    for (const QString &kind : {QStringLiteral("adm"), QStringLiteral("lbx")}) {
        SCOPED_TRACE(kind.toStdString());
        this->startOver(kind);
        this->pointTheFormAt(kind);
        const auto a = this->postInAChild(kind, QStringLiteral("vastgelegd"));
        ASSERT_FALSE(a.finished) << a.output.toStdString();
        const std::unique_ptr<PostingTarget> target = makeTarget(kind, this->targetPath(kind));
        ASSERT_EQ(target->journals().size(), 1);
        writeFile(target->journals().first(), QByteArray());
        const QString inTheWay = kind == u"adm" ? this->admPath : this->lbxFolder + "/" + LbxTables::GbrName;
        ASSERT_TRUE(QFile::rename(inTheWay, inTheWay + ".weg"));
        ASSERT_TRUE(QDir().mkdir(inTheWay));

        PromptRecorder prompts;
        prompts.expect(
            Prompts::Kind::YesNo,
            "Er staat nog niets van deze doorboeking in het doel. Wilt U de factuurregels ervan weer "
            "als niet geboekt opslaan",
            Prompts::Answer::Yes);
        prompts.expect(Prompts::Kind::Information,
                       "De 3 facturen van de onderbroken doorboeking naar " + target->description() +
                           " staan weer als niet geboekt opgeslagen; ze worden bij de volgende doorboeking "
                           "opnieuw genomen.");
        {
            auto form = makePostingForm(kind);
            FormDriver::activate(*form);
        }
        EXPECT_EQ(prompts.pending(), 0) << prompts.texts().join(' ').toStdString();
        EXPECT_TRUE(prompts.wasShown(Prompts::Kind::YesNo, "Haar journaal was onleesbaar"))
            << prompts.texts().join(' ').toStdString();
        EXPECT_FALSE(this->marks().join(' ').contains(":J")) << this->marks().join(' ').toStdString();
        EXPECT_EQ(this->runs(), QStringList());
        EXPECT_EQ(target->journals(), QStringList());
        ASSERT_TRUE(QDir().rmdir(inTheWay));
        ASSERT_TRUE(QFile::rename(inTheWay + ".weg", inTheWay));
        postWhatIsLeft(this->db(), *target);
        this->expectEveryInvoiceOnce(kind);
    }
}

// A damaged journal of a committed Lbx run whose row keeps no lines (one written before rows kept
// them) cannot tell which rows of its copies are its own: refused with what was found, in Dutch.
TYPED_TEST(PostingKillTest, ADamagedLbxJournalOfARowWithoutLinesIsToldInDutch)
{
    if (this->IsSkipped())
        return;
    this->startOver("lbx");
    const auto a = this->postInAChild("lbx", QStringLiteral("vastgelegd"));
    ASSERT_FALSE(a.finished) << a.output.toStdString();
    const std::unique_ptr<PostingTarget> target = makeTarget("lbx", this->lbxFolder);
    ASSERT_EQ(target->journals().size(), 1);
    writeFile(target->journals().first(), "rovena-doorboeking 3\nru");
    this->exec("UPDATE \"DOORBOEK\" SET \"Regellijst\" = NULL");
    const QStringList before = this->contents("lbx");
    try {
        target->recover(this->db());
        ADD_FAILURE() << "recovered";
    } catch (const PostingFailure &e) {
        EXPECT_TRUE(e.message().contains("in de database staat niet welke factuurregels ze heeft geboekt"))
            << e.message().toStdString();
    }
    EXPECT_EQ(this->contents("lbx"), before);
    EXPECT_EQ(target->journals().size(), 1);
}

// A shop whose table of runs was made before the rows kept their lines, and not updated since:
// the runs are posted and their rows written without the lines; a damaged journal is then finished
// from the run's own whole copy (ADM) or refused in Dutch with the update that prevents it (Lbx),
// and once the tables are updated the rows keep their lines again, on the same connection.
TYPED_TEST(PostingKillTest, ARunsTableWithoutTheLinesFieldStillTakesEveryRun)
{
    if (this->IsSkipped())
        return;
    TableDef old = *TableDefs::find(PostingRuns::Table);
    old.fields.removeIf([](const FieldDef &f) { return f.name == PostingRuns::LinesField; });
    this->db().dropTable(PostingRuns::Table);
    this->db().createTable(old);
    const auto updated = qScopeGuard([this] {
        Transaction tx(this->db());
        SchemaUpgrade::upgrade(this->db(), *TableDefs::find(PostingRuns::Table));
        tx.commit();
    });
    ASSERT_FALSE(PostingRuns::keepsLines(this->db()));
    for (const QString &kind : {QStringLiteral("adm"), QStringLiteral("lbx")}) {
        SCOPED_TRACE(kind.toStdString());
        this->startOver(kind);
        this->pointTheFormAt(kind);
        const auto a = this->postInAChild(kind, QStringLiteral("vastgelegd"));
        ASSERT_FALSE(a.finished) << a.output.toStdString();
        ASSERT_EQ(this->runs().size(), 1) << a.output.toStdString();
        const std::unique_ptr<PostingTarget> target = makeTarget(kind, this->targetPath(kind));
        ASSERT_EQ(target->journals().size(), 1);
        const QString journal = target->journals().first();
        const QByteArray written = readFile(journal);
        writeFile(journal, "rovena-doorboeking 3\nru");
        if (kind == u"adm") {
            const QString message = target->recover(this->db());
            EXPECT_TRUE(message.contains("Ze is nu afgemaakt: de 3 doorgeboekte facturen staan in"))
                << message.toStdString();
        } else {
            const QStringList before = this->contents(kind);
            try {
                target->recover(this->db());
                ADD_FAILURE() << "recovered";
            } catch (const PostingFailure &e) {
                EXPECT_TRUE(e.message().contains("in de database staat niet welke factuurregels ze heeft "
                                                 "geboekt") &&
                            e.message().contains("Werk ook de tabellen bij met Systeem › Update tabellen"))
                    << e.message().toStdString();
            }
            EXPECT_EQ(this->contents(kind), before);
            // The journal as the run wrote it finishes the run.
            writeFile(journal, written);
            EXPECT_TRUE(target->recover(this->db()).contains("Ze is nu afgemaakt"));
        }
        this->expectEveryInvoiceOnce(kind);
        // A run on this connection too.
        this->startOver(kind);
        postWhatIsLeft(this->db(), *target);
        EXPECT_EQ(this->runs().size(), 1);
        this->expectEveryInvoiceOnce(kind);
    }

    Transaction tx(this->db());
    SchemaUpgrade::upgrade(this->db(), *TableDefs::find(PostingRuns::Table));
    tx.commit();
    ASSERT_TRUE(PostingRuns::keepsLines(this->db()));
    this->startOver("lbx");
    postWhatIsLeft(this->db(), *makeTarget("lbx", this->lbxFolder));
    EXPECT_EQ(this->db()
                  .selectValue("SELECT \"Regellijst\" FROM \"DOORBOEK\"")
                  .toString()
                  .count(QStringLiteral("factuur\t")),
              3);
}

// A stopped ADM run whose file was read and removed, emptied, or replaced by another run's since:
// the run's own file goes in, or its lines go after the other run's, once.
TYPED_TEST(PostingKillTest, AnAdmRecoveryNeverOverwritesAnotherRunsFile)
{
    if (this->IsSkipped())
        return;
    const QByteArray other = QByteArray(AdmFile::LineLength, 'x') + "\r\n";
    const struct {
        const char *what;
        std::optional<QByteArray> meanwhile;
        bool kept;
    } cases[] = {{"ingelezen en verwijderd", std::nullopt, false},
                 {"geleegd", QByteArray(), false},
                 {"door een andere doorboeking gemaakt", other, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        this->startOver("adm");
        AdmFile target(AdmFile::Settings{this->admPath, {}, {}});
        const QVector<InvoicePosting::Line> lines = InvoicePosting::select(this->db(), UpTo);
        target.prepare(lines);
        const QByteArray own = target.contents();
        PostingJournal::setStepObserver([](const QString &step) {
            if (step == "vastgelegd")
                throw std::runtime_error("gestopt");
        });
        EXPECT_THROW(PostingRun{}.commit(this->db(), lines, UpTo, target), std::runtime_error);
        PostingJournal::setStepObserver({});
        QFile::remove(this->admPath);
        if (c.meanwhile)
            writeFile(this->admPath, *c.meanwhile);
        ASSERT_EQ(target.journals().size(), 1);
        const QString journalPath = target.journals().first();
        const QString copy = PostingJournal::copyOf(this->admPath, PostingJournal::read(journalPath)->run);
        const QByteArray journal = readFile(journalPath), copied = readFile(copy);
        // Once as the recovery finds it, then again as after a recovery stopped before it removed
        // the run's copy and journal: no line goes in twice.
        for (const bool again : {false, true}) {
            SCOPED_TRACE(again ? "opnieuw" : "eerste keer");
            if (again && c.kept) {
                writeFile(journalPath, journal);
                writeFile(copy, copied);
            }
            const QString message = target.recover(this->db());
            EXPECT_EQ(message.contains("Ze is nu afgemaakt"), !again || c.kept) << message.toStdString();
            EXPECT_EQ(message.contains("hield intussen regels van een andere doorboeking"), c.kept)
                << message.toStdString();
            EXPECT_EQ(readFile(this->admPath), c.kept ? other + own : own);
            EXPECT_EQ(this->files("adm"), QStringList{"REGEL.ASC"});
        }
    }
}

// A full disk when the run takes the target's lock: said as the full disk of the target, nothing
// is posted, and nothing of the lock is left behind, also when a stopped run left its lock file.
TYPED_TEST(PostingKillTest, AFullDiskWhenTheLockIsTakenSaysTheTargetsDiskIsFull)
{
    if (this->IsSkipped())
        return;
    for (const QString &kind : {QStringLiteral("adm"), QStringLiteral("lbx")})
        for (const bool staleLock : {false, true}) {
            SCOPED_TRACE((kind + (staleLock ? ", slot van een gestopte doorboeking" : "")).toStdString());
            this->startOver(kind);
            const std::unique_ptr<PostingTarget> target = makeTarget(kind, this->targetPath(kind));
            const QString lockFile =
                (kind == u"adm" ? this->admPath : this->lbxFolder + "/DoorbGbr.db") + ".lock";
            if (staleLock)
                writeFile(lockFile, "2147483000\nrovena\n" + QSysInfo::machineHostName().toUtf8() + "\n");
            const QVector<InvoicePosting::Line> lines = InvoicePosting::select(this->db(), UpTo);
            target->prepare(lines);
            QString message;
            {
                FileSizeLimit full(8);
                try {
                    PostingRun{}.commit(this->db(), lines, UpTo, *target);
                } catch (const PostingFailure &e) {
                    message = e.message();
                }
            }
            EXPECT_EQ(message,
                      "De schijf van " + target->description() +
                          " is vol. Er is niets doorgeboekt; maak ruimte vrij op die schijf en probeer het "
                          "opnieuw.");
            EXPECT_EQ(QDir(this->dataFolder()).entryList({"*.rmlock"}, QDir::Files | QDir::Hidden),
                      QStringList());
            EXPECT_EQ(QDir(this->lbxFolder).entryList({"*.rmlock"}, QDir::Files | QDir::Hidden),
                      QStringList());
            EXPECT_FALSE(this->marks().join(' ').contains(":J"));
            QFile::remove(lockFile);
        }
}

// A random run of killed postings, with the bookkeeping importing at random between and during
// them and now and then a stopped run's journal cut short (ROVENA_POSTING_SOAK runs of each kind; a
// few by default), ends with every invoice booked once and nothing refused. Its figures go to the
// test's output.
TYPED_TEST(PostingKillTest, KilledPostingsWithTheBookkeepingImportingAtRandomBookEveryInvoiceOnce)
{
    if (this->IsSkipped())
        return;
    const int runs = qEnvironmentVariableIsSet("ROVENA_POSTING_SOAK")
                         ? qEnvironmentVariableIntValue("ROVENA_POSTING_SOAK")
                         : 4;
    const quint32 seed = qEnvironmentVariableIsSet("ROVENA_POSTING_SEED")
                             ? quint32(qEnvironmentVariableIntValue("ROVENA_POSTING_SEED"))
                             : QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    for (const QString &kind : {QStringLiteral("lbx"), QStringLiteral("adm")}) {
        SCOPED_TRACE(QString("%1, seed %2").arg(kind).arg(seed).toStdString());
        this->startOver(kind);
        const QStringList steps = this->steps(kind);
        int kills = 0, imports = 0, invoices = 3, refusals = 0, number = 9100, damaged = 0;
        const auto import = [&](bool removes) { imports += this->importNow(kind, removes) ? 1 : 0; };
        for (int run = 0; run < runs; ++run) {
            for (int added = 1 + int(random.bounded(3)); added > 0; --added, ++invoices)
                this->addInvoice(number++);
            // The next start of the posting; the user reads an ADM file in before saying it may go.
            try {
                makeTarget(kind, this->targetPath(kind))->recover(this->db());
            } catch (const PostingFailure &f) {
                ++refusals;
                ADD_FAILURE() << f.message().toStdString();
            }
            if (random.bounded(10) < 3 ||
                (kind == u"adm" && readFile(this->admPath).size() > AdmFile::LineLength))
                import(random.bounded(2) == 1);
            typename TestFixture::Meanwhile meanwhile;
            if (random.bounded(10) < 3)
                meanwhile.importAt = steps[int(random.bounded(qsizetype(steps.size())))];
            meanwhile.removes = random.bounded(2) == 1;
            const QString stop = random.bounded(10) < 6 ? steps[int(random.bounded(qsizetype(steps.size())))]
                                                        : QStringLiteral("-");
            const auto child = this->postInAChild(kind, stop, meanwhile);
            kills += child.finished ? 0 : 1;
            imports += child.imported ? 1 : 0;
            // Now and then the journal of a stopped run is cut short on the disk as well.
            if (const QStringList left = makeTarget(kind, this->targetPath(kind))->journals();
                !left.isEmpty() && random.bounded(10) < 2) {
                const QByteArray journal = readFile(left.first());
                writeFile(left.first(), journal.left(qsizetype(random.bounded(quint32(journal.size())))));
                ++damaged;
            }
            if (child.finished && child.exitCode != 0) {
                ++refusals;
                ADD_FAILURE() << child.output.toStdString();
            }
        }
        // The last run's invoices, when it was stopped before its commit, go with one more run.
        try {
            const std::unique_ptr<PostingTarget> last = makeTarget(kind, this->targetPath(kind));
            last->recover(this->db());
            import(false);
            postWhatIsLeft(this->db(), *last);
        } catch (const PostingFailure &f) {
            ++refusals;
            ADD_FAILURE() << f.message().toStdString();
        }
        this->expectEveryInvoiceOnce(kind);
        const int posted = this->db()
                               .selectValue("SELECT COUNT(DISTINCT \"VerkoopNr\") FROM \"FACTRGL\" WHERE "
                                            "\"Boeking\" = 'J'")
                               .toInt();
        EXPECT_EQ(posted, invoices);
        std::printf("%s %s: %d doorboekingen, %d gestopt (%d journalen beschadigd), %d keer ingelezen, %d "
                    "facturen doorgeboekt, elk eenmaal in grootboek en doel: %s, %d geweigerd (seed %u)\n",
                    TypeParam::postgres ? "PostgreSQL" : "SQLite", qPrintable(kind), runs, kills, damaged,
                    imports, posted, this->HasFailure() ? "nee" : "ja", refusals, seed);
    }
}

} // namespace
