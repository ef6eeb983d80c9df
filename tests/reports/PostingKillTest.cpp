#include "PostingFixture.h"

#include "platform/db/ParadoxTable.h"
#include "reports/AdmFile.h"
#include "reports/DoorbADM.h"
#include "reports/LbxTables.h"
#include "reports/PostingJournal.h"
#include "support/FileSizeLimit.h"
#include "support/ModalFormScript.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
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

// A whole definitive run of what is not posted yet, as the form does it after "Ja".
void postWhatIsLeft(Database &db, PostingTarget &target)
{
    const QVector<InvoicePosting::Line> lines = InvoicePosting::select(db, UpTo);
    if (lines.isEmpty())
        return;
    target.prepare(lines);
    PostingRun{}.commit(db, lines, UpTo, target);
}

// The parent runs this test binary again as the child that does the real posting and kills itself
// (SIGKILL: nothing of it runs on) at the step given.
TEST(PostingChild, RunsThePostingAndStopsAtTheGivenStep)
{
    const QByteArray stopAt = qgetenv("ROVENA_POSTING_STOP");
    if (stopAt.isEmpty())
        GTEST_SKIP() << "only as the child of a stopped posting";
    ConnectionSettings s = qEnvironmentVariableIsEmpty("ROVENA_POSTING_PG")
                               ? ConnectionSettings::sqlite(qEnvironmentVariable("ROVENA_POSTING_DATA"))
                               : ConnectionSettings::postgres(qEnvironmentVariable("ROVENA_POSTING_PG"));
    s.dataFolder = qEnvironmentVariable("ROVENA_POSTING_DATA");
    s.schema = qEnvironmentVariable("ROVENA_POSTING_SCHEMA");
    int left = stopAt.toInt();
    PostingJournal::setStepObserver([&](const QString &step) {
        std::printf("stap %s\n", qPrintable(step));
        std::fflush(stdout);
        if (--left == 0)
            ::kill(::getpid(), SIGKILL);
    });
    Database db(s);
    const std::unique_ptr<PostingTarget> target = makeTarget(qEnvironmentVariable("ROVENA_POSTING_TARGET"),
                                                             qEnvironmentVariable("ROVENA_POSTING_PATH"));
    try {
        postWhatIsLeft(db, *target);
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
    void startOver(const QString &kind)
    {
        this->exec("UPDATE \"FACTRGL\" SET \"Boeking\" = 'N'");
        for (const QString &folder : {this->dataFolder(), lbxFolder})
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
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("ROVENA_POSTING_STOP", QString::number(stop));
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
            child.start(QCoreApplication::applicationFilePath(),
                        {"--gtest_filter=PostingChild.RunsThePostingAndStopsAtTheGivenStep"});
            ASSERT_TRUE(child.waitForFinished(120000));
            const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
            QString lastStep;
            for (const QString &line : output.split('\n'))
                if (line.startsWith("stap "))
                    lastStep = line.mid(5);
            SCOPED_TRACE(QString("%1 stopped after %2 steps, at \"%3\"")
                             .arg(kind)
                             .arg(stop)
                             .arg(lastStep)
                             .toStdString());
            finished = child.exitStatus() == QProcess::NormalExit;
            if (finished) {
                ASSERT_EQ(child.exitCode(), 0) << output.toStdString();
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
            const bool journaled = !finished && lastStep != "klaar" && !lastStep.startsWith("kopie");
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
        const QStringList copies = kind == u"adm" ? QStringList{"kopie REGEL.ASC"}
                                                  : QStringList{"kopie DoorbGbr.db", "kopie DoorbDeb.db"};
        const QStringList placed = kind == u"adm"
                                       ? QStringList{"geplaatst REGEL.ASC"}
                                       : QStringList{"geplaatst DoorbGbr.px", "geplaatst DoorbGbr.db",
                                                     "geplaatst DoorbDeb.px", "geplaatst DoorbDeb.db"};
        const QStringList steps =
            copies + QStringList{"journaal", "gemarkeerd", "vastgelegd"} + placed + QStringList{"klaar"};
        EXPECT_EQ(stepsKilledAt, steps);
    }

    QString admPath;
    QString lbxFolder;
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

// A pair the bookkeeping read and changed after a run was stopped halfway is not overwritten with
// the run's copies: the journal stays, and no posting starts until it is looked at.
TYPED_TEST(PostingKillTest, ARecoveryLeavesATableTheBookkeepingChangedMeanwhile)
{
    if (this->IsSkipped())
        return;
    this->startOver("lbx");
    const std::unique_ptr<PostingTarget> target = makeTarget("lbx", this->lbxFolder);
    const QVector<InvoicePosting::Line> lines = InvoicePosting::select(this->db(), UpTo);
    target->prepare(lines);
    // Stopped once the marks are committed: as a killed run leaves it, the journal and the copies
    // stand beside the old tables.
    PostingJournal::setStepObserver([](const QString &step) {
        if (step == "vastgelegd")
            throw std::runtime_error("gestopt");
    });
    EXPECT_THROW(PostingRun{}.commit(this->db(), lines, UpTo, *target), std::runtime_error);
    PostingJournal::setStepObserver({});
    ASSERT_TRUE(QFile::exists(target->journalPath()));
    // The bookkeeping imported the earlier posting and emptied its table.
    ParadoxTable::write(QDir(this->lbxFolder).filePath(LbxTables::DebName), {LbxTables::debFields(), 1, {}});
    const QStringList before = this->contents("lbx");
    try {
        target->recover(this->db());
        ADD_FAILURE() << "a changed table was replaced";
    } catch (const PostingFailure &e) {
        EXPECT_TRUE(e.message().contains(QRegularExpression("DoorbDeb\\.(db|px) is sindsdien gewijzigd")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("Er kan niet worden doorgeboekt tot dit is nagekeken"))
            << e.message().toStdString();
    }
    EXPECT_EQ(this->contents("lbx"), before);
    EXPECT_TRUE(QFile::exists(target->journalPath()));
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
        try {
            PostingRun{}.commit(this->db(), lines, UpTo, *target);
            ADD_FAILURE() << "a short write went through";
        } catch (const PostingFailure &e) {
            EXPECT_TRUE(e.message().startsWith(c.message)) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(WholeFile::systemReason(EFBIG))) << e.message().toStdString();
            EXPECT_TRUE(e.message().endsWith("Er is niets doorgeboekt.")) << e.message().toStdString();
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

} // namespace
