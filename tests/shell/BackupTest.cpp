#include "shell/LeegDisk.h"
#include "shell/bupmkn.h"
#include "shell/bupopn.h"

#include "platform/db/OwnObjects.h"
#include "platform/db/SoleUse.h"
#include "platform/sys/EngineSettings.h"
#include "platform/sys/FileClaim.h"
#include "platform/sys/Volumes.h"
#include "platform/sys/WholeFile.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/ProgramEnd.h"
#include "shell/BackupArchive.h"
#include "shell/BackupDriveComboBox.h"
#include "shell/BackupLeftovers.h"
#include "shell/DataBackup.h"
#include "shell/RestoreJournal.h"
#include "shell/RovenaIni.h"
#include "shell/ShellModule.h"
#include "shell/Startup.h"
#include "support/EnglishWords.h"
#include "support/FileSizeLimit.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/PromptRecorder.h"
#include "support/ShellEngineFixture.h"
#include "support/SmallDisk.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QCoreApplication>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QThread>
#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <random>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace FormDriver;

namespace
{

const QString Archive = QString::fromLatin1(BackupArchive::FileName);

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every entry under the folder with a digest of its contents: what a test compares before and after.
QStringList contents(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QByteArray digest = info.isFile() && !info.isSymLink()
                                      ? QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha1).toHex()
                                      : QByteArray(info.isSymLink() ? "link" : "folder");
        found << QDir(folder).relativeFilePath(path) + u' ' + QString::fromLatin1(digest);
    }
    found.sort();
    return found;
}

// A medium of a given size, as a small stick is (a plain folder where no tmpfs can be mounted).
class SmallMedium : public SmallDisk
{
public:
    using SmallDisk::SmallDisk;
    // Its entries apart from the archive: what a backup left behind.
    std::string leftovers() const
    {
        QStringList names =
            QDir(path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.removeAll(Archive);
        return names.join(", ").toStdString();
    }
};

// What a child that does a real backup or restore and kills itself (SIGKILL: nothing of it runs
// on) after the given number of steps went through: whether it ran to its end, the last step.
struct StoppedChild {
    bool finished = false;
    QString lastStep;
    QString output;
    qint64 pid = 0;
};

StoppedChild runStoppedChild(const char *test, int stop, const ConnectionSettings &s, bool postgres,
                             const QList<QPair<QString, QString>> &environment)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ROVENA_CHILD_STOP", QString::number(stop));
    env.insert("ROVENA_CHILD_DATA", s.dataFolder);
    if (postgres) {
        env.insert("ROVENA_CHILD_PG",
                   QString("host=%1;port=%2;database=%3;user=%4").arg(s.host).arg(s.port).arg(s.database, s.user));
        env.insert("ROVENA_CHILD_SCHEMA", s.schema);
    }
    for (const auto &[name, value] : environment)
        env.insert(name, value);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
    StoppedChild result;
    if (!child.waitForFinished(120000)) {
        ADD_FAILURE() << "the child did not end";
        child.kill();
        child.waitForFinished();
    }
    result.pid = child.processId();
    result.output = QString::fromLocal8Bit(child.readAllStandardOutput());
    for (const QString &line : result.output.split('\n'))
        if (line.startsWith("stap "))
            result.lastStep = line.mid(5);
    result.finished = child.exitStatus() == QProcess::NormalExit;
    if (result.finished) {
        EXPECT_EQ(child.exitCode(), 0) << result.output.toStdString();
    }
    return result;
}

// In the child: the connection the parent named, and the observer that stops it.
ConnectionSettings childSettings()
{
    ConnectionSettings s = qEnvironmentVariableIsEmpty("ROVENA_CHILD_PG")
                               ? ConnectionSettings::sqlite(qEnvironmentVariable("ROVENA_CHILD_DATA"))
                               : ConnectionSettings::postgres(qEnvironmentVariable("ROVENA_CHILD_PG"));
    s.dataFolder = qEnvironmentVariable("ROVENA_CHILD_DATA");
    s.schema = qEnvironmentVariable("ROVENA_CHILD_SCHEMA");
    // The program's tables, which a restore holds the backup's against.
    ShellModule::declare();
    static int left = 0;
    left = qEnvironmentVariableIntValue("ROVENA_CHILD_STOP");
    RestoreJournal::setStepObserver([](const QString &step) {
        std::printf("stap %s\n", qPrintable(step));
        std::fflush(stdout);
        if (--left == 0)
            ::kill(::getpid(), SIGKILL);
    });
    return s;
}

// What a backup or restore may leave in TempUpd when it is done: the database a SQLite restore
// replaced, kept as a safety copy.
std::string workLeftovers(const QString &dataFolder)
{
    QStringList names = QDir(dataFolder + "/TempUpd").entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.removeAll(QStringLiteral("rovena.sqlite"));
    return names.join(", ").toStdString();
}

// A medium that holds one archive of this shop with a little room to spare, never two.
qint64 oneArchiveMedium(const QString &archive)
{
    const qint64 pages = (QFileInfo(archive).size() + 4095) / 4096;
    return (pages * 3 / 2 + 2) * 4096;
}

template <class Engine> class BackupTest : public ShellEngineFixture<Engine>
{
protected:
    void SetUp() override
    {
        ShellEngineFixture<Engine>::SetUp();
        if (this->IsSkipped())
            return;
        if constexpr (Engine::postgres)
            workAsPlainRole();
        driveA = this->dataFolder() + "/../A";
        QDir().mkpath(driveA);
        EngineSettings::setDriveFolder(QLatin1Char('A'), driveA);
        this->addCompany();
        this->db().exec("INSERT INTO \"TEKST\" (\"Nummer\", \"Tekst\") VALUES (1, 'Bedankt voor uw aankoop')");
        this->writeIni("DEFAULTS", "MAILCODE1", "Nieuwsbrief");
    }

    void TearDown() override
    {
        ShellEngineFixture<Engine>::TearDown();
        if (!plainRole.isEmpty()) {
            Database server(admin);
            server.select(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE usename = ?"),
                          {plainRole});
            server.exec(serialised(QStringLiteral("DROP OWNED BY %1; DROP ROLE %1").arg(Database::quoteIdentifier(plainRole))));
        }
    }

    // Parallel tests change the one database's rights: one at a time, or the server refuses the
    // second ("tuple concurrently updated").
    static QString serialised(const QString &statements)
    {
        return QStringLiteral("DO $$BEGIN PERFORM pg_advisory_xact_lock(6301); EXECUTE '%1'; END$$")
            .arg(QString(statements).replace(u'\'', QStringLiteral("''")).replace(QStringLiteral("; "), QStringLiteral("'; EXECUTE '")));
    }

    // A restore refuses a superuser, as the test server's own user is: the shop works as a plain
    // role that owns its schema, as an installed shop's user owns its database.
    void workAsPlainRole()
    {
        admin = this->settings;
        plainRole = this->settings.schema + QStringLiteral("_winkel");
        const QString role = Database::quoteIdentifier(plainRole);
        const QString schema = Database::quoteIdentifier(this->settings.schema);
        Database server(admin);
        server.exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(role));
        server.exec(serialised(QStringLiteral("GRANT CREATE ON DATABASE %1 TO %2").arg(Database::quoteIdentifier(admin.database), role)));
        server.exec(QStringLiteral("ALTER SCHEMA %1 OWNER TO %2").arg(schema, role));
        for (const SqlRow &row : server.select(QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = ?"),
                                               {this->settings.schema}))
            server.exec(QStringLiteral("ALTER TABLE %1.%2 OWNER TO %3")
                            .arg(schema, Database::quoteIdentifier(row[0].toString()), role));
        this->settings.user = plainRole;
        delete RovenaDataModule;
        RovenaDataModule = new TRovenaDataModule(std::make_unique<Database>(this->settings));
    }

    Database &db() { return *RovenaDataModule->RovenaDataBase; }
    QString storedDrive() { return RovenaSettings().read(RovenaIni::BackupDrive); }
    QStringList texts(Database &on)
    {
        QStringList found;
        for (const SqlRow &row : on.select("SELECT \"Tekst\" FROM \"TEKST\" ORDER BY \"Nummer\""))
            found << row[0].toString();
        return found;
    }

    void makeBackupOn(const QString &drive)
    {
        auto form = ModalForms::create<TBackupMakenForm>();
        activate(*form);
        choose(*form, "BackupDriveComboBox", drive);
        click(*form, "BackupMakenBitBtn");
    }

    // The restore as the user starts it: Yes, then the word.
    void restore(PromptRecorder &prompts, const QString &word = QStringLiteral("LZFCCXW"))
    {
        prompts.expect(Prompts::Kind::YesNo, "De bestaande gegevens worden overschreven", Prompts::Answer::Yes);
        prompts.expectInput("Toets in: LZFCCXW", word);
        auto form = ModalForms::create<TBackupOphalenForm>();
        activate(*form);
        click(*form, "BackupOphalenBitBtn");
    }

    // The restore of drive A's archive as the user starts it, refused: an error that starts and
    // names as given and says that nothing changed; nothing written anywhere (the temporary
    // folder gone again), the program going on.
    void expectRefusedRestore(const QString &start, const QString &names)
    {
        const QString root = this->dataFolder() + "/..";
        const QStringList before = contents(root);
        PromptRecorder prompts;
        prompts.allowUnscriptedMessages();
        restore(prompts);
        ASSERT_EQ(prompts.shown().size(), 3u) << prompts.texts().join('|').toStdString();
        EXPECT_EQ(prompts.shown()[2].kind, Prompts::Kind::Error);
        EXPECT_TRUE(prompts.texts()[2].startsWith(start)) << prompts.texts()[2].toStdString();
        EXPECT_TRUE(prompts.texts()[2].contains(names)) << prompts.texts()[2].toStdString();
        EXPECT_TRUE(prompts.texts()[2].endsWith("Er is niets gewijzigd."));
        EXPECT_EQ(englishWordsIn(prompts.texts()[2]), QStringList()) << prompts.texts()[2].toStdString();
        EXPECT_EQ(contents(root), before);
        EXPECT_FALSE(ProgramEnd::wasRequested());
    }

    struct Member {
        QByteArray name;
        QByteArray data;
        unsigned type = AE_IFREG;
        QByteArray linkTarget = {};
        bool hardLink = false;
    };

    // A backup archive made by hand, as a damaged or hostile medium may hold one.
    void writeArchive(const QList<Member> &members)
    {
        archive *out = archive_write_new();
        archive_write_add_filter_gzip(out);
        archive_write_set_format_pax_restricted(out);
        ASSERT_EQ(archive_write_open_filename(out, QFile::encodeName(driveA + "/" + Archive).constData()), ARCHIVE_OK);
        for (const Member &m : members) {
            archive_entry *entry = archive_entry_new();
            archive_entry_set_pathname(entry, m.name.constData());
            archive_entry_set_filetype(entry, m.type);
            archive_entry_set_perm(entry, 0644);
            if (m.hardLink)
                archive_entry_set_hardlink(entry, m.linkTarget.constData());
            else if (m.type == AE_IFLNK)
                archive_entry_set_symlink(entry, m.linkTarget.constData());
            archive_entry_set_size(entry, m.type == AE_IFREG && !m.hardLink ? m.data.size() : 0);
            archive_write_header(out, entry);
            if (m.type == AE_IFREG && !m.hardLink)
                archive_write_data(out, m.data.constData(), size_t(m.data.size()));
            archive_entry_free(entry);
        }
        archive_write_close(out);
        archive_write_free(out);
    }

    // A sound snapshot of this shop, as a good backup holds it.
    QByteArray snapshot()
    {
        PromptRecorder prompts;
        prompts.allowUnscriptedMessages();
        makeBackupOn("A:");
        const QString folder = this->dataFolder() + "/../gelezen";
        QDir().mkpath(folder);
        BackupArchive::extract(driveA + "/" + Archive, folder);
        return readFile(folder + "/" + snapshotName);
    }

    const QString snapshotName =
        QString::fromLatin1(Engine::postgres ? BackupArchive::PostgresDump : BackupArchive::SqliteSnapshot);
    QString driveA;
    ConnectionSettings admin; // PostgreSQL: the server's superuser
    QString plainRole;
};
TYPED_TEST_SUITE(BackupTest, Engines, EngineNames);

TYPED_TEST(BackupTest, ARestoreBringsBackTheDataAsTheBackupFoundItAndEndsTheProgram)
{
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    this->makeBackupOn("A:");
    ASSERT_TRUE(prompts.wasShown(Prompts::Kind::Information, "De reservekopie is gemaakt en gecontroleerd")) << prompts.texts().join('|').toStdString();
    // It says which check its copy passed, in the shop's words: no program or engine by its name.
    EXPECT_TRUE(prompts.wasShown(Prompts::Kind::Information,
                                 TypeParam::postgres
                                     ? "\rControle: de kopie is teruggelezen; elke rij van elke tabel"
                                     : "\rControle: de kopie is teruggelezen; ze is gelijk"))
        << prompts.texts().join('|').toStdString();
    for (const char *word : {"pg_dump", "pg_restore", "SQLite", "integrity_check", "--list"})
        EXPECT_FALSE(prompts.texts().join('|').contains(QLatin1String(word))) << word;
    EXPECT_EQ(this->storedDrive(), "A");
    EXPECT_TRUE(QFile::exists(this->driveA + "/" + Archive));
    EXPECT_EQ(QDir(this->driveA).entryList({Archive + "*"}, QDir::Files | QDir::Hidden), QStringList{Archive});

    // The shop works on after the backup, with a table open.
    this->db().exec("UPDATE \"TEKST\" SET \"Tekst\" = 'Gewijzigd' WHERE \"Nummer\" = 1");
    this->db().exec("INSERT INTO \"TEKST\" (\"Nummer\", \"Tekst\") VALUES (2, 'Later')");
    this->writeIni("DEFAULTS", "MAILCODE1", "Later");
    // A table made after the backup (a table upgrade) does not stand in the restore's way.
    this->db().exec("CREATE TABLE \"NIEUW\" (\"Nummer\" INTEGER)");
    Table open(this->db(), QStringLiteral("TEKST"));
    open.open();

    prompts.clear();
    this->restore(prompts, QStringLiteral("  lzfccxw "));
    ASSERT_TRUE(prompts.wasShown(Prompts::Kind::Information, "De reservekopie van drive A: is teruggezet"))
        << prompts.texts().join('|').toStdString();
    EXPECT_TRUE(ProgramEnd::wasRequested());

    auto after = this->otherWorkstation();
    EXPECT_EQ(this->texts(*after), QStringList{"Bedankt voor uw aankoop"});
    EXPECT_FALSE(after->tableExists("NIEUW"));
    EXPECT_EQ(RovenaSettings().read(RovenaIni::MailCode1), "Nieuwsbrief");
    EXPECT_TRUE(QDir(this->dataFolder() + "/TempUpd").entryList({"terugzetten-*", "reservekopie-*"}, QDir::AllEntries).isEmpty());
    if constexpr (!TypeParam::postgres) {
        // The database that was replaced is kept aside.
        Database kept(ConnectionSettings::sqlite(this->dataFolder() + "/TempUpd"));
        EXPECT_EQ(this->texts(kept), QStringList({"Gewijzigd", "Later"}));
        EXPECT_FALSE(QFile::exists(this->dataFolder() + "/rovena.sqlite-journal"));
    }
}

// A mounted stick or share is offered after the letters, under its name; a read-only one, one not
// ready, one in memory and the data folder's own disk are not. The backup goes to it and remembers
// it, and the restore finds it there again.
TYPED_TEST(BackupTest, AMountedVolumeTakesTheBackupAndTheRestoreFindsItThere)
{
    const QString stick = QDir::cleanPath(this->dataFolder() + "/../stick");
    QDir().mkpath(stick);
    Volumes::setMountedForTesting([stick, own = Volumes::rootOf(this->dataFolder())] {
        return QList<MountedVolume>{{"SYSTEEM", own, false, true},
                                    {"CDROM", "/media/cdrom", true, true},
                                    {"KAARTLEZER", "/media/kaart", false, false},
                                    {QString(), "/run/user/0", false, true, true},
                                    {"STICK", stick, false, true},
                                    {QString(), stick + "/../share", false, true}};
    });
    const auto machineVolumes = qScopeGuard([] { Volumes::setMountedForTesting({}); });
    const QString name = "STICK (" + stick + ")";
    {
        BackupDriveComboBox box;
        EXPECT_EQ(box.drive(), QChar('C'));
        QStringList volumes;
        for (int i = 0; i < box.count(); ++i) {
            box.setCurrentIndex(i);
            if (box.drive().isNull())
                volumes << box.driveName() + " = " + box.folder();
        }
        EXPECT_EQ(volumes, (QStringList{name + " = " + stick, QDir::cleanPath(stick + "/../share") + " = " +
                                                               QDir::cleanPath(stick + "/../share")}));
    }

    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    this->makeBackupOn(name);
    ASSERT_TRUE(prompts.wasShown(Prompts::Kind::Information, "De reservekopie is gemaakt en gecontroleerd"))
        << prompts.texts().join('|').toStdString();
    EXPECT_TRUE(QFile::exists(stick + "/" + Archive));
    EXPECT_EQ(this->storedDrive(), stick);

    this->db().exec("UPDATE \"TEKST\" SET \"Tekst\" = 'Gewijzigd' WHERE \"Nummer\" = 1");
    prompts.clear();
    this->restore(prompts);
    ASSERT_TRUE(prompts.wasShown(Prompts::Kind::Information, "De reservekopie van drive " + name + " is teruggezet"))
        << prompts.texts().join('|').toStdString();
    EXPECT_EQ(this->texts(*this->otherWorkstation()), QStringList{"Bedankt voor uw aankoop"});
}

TYPED_TEST(BackupTest, AnUnwritableDriveFolderIsReportedAndTheDriveIsNotRemembered)
{
    this->writeIni("DEFAULTS", "BackupDrive", "A");
    writeFile(this->dataFolder() + "/../geen-map", "een bestand");
    EngineSettings::setDriveFolder(QLatin1Char('C'), this->dataFolder() + "/../geen-map/C");
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    this->makeBackupOn("C:");
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].kind, Prompts::Kind::Error);
    EXPECT_TRUE(prompts.texts()[0].startsWith("De reservekopie is niet gemaakt.\r")) << prompts.texts()[0].toStdString();
    EXPECT_EQ(this->storedDrive(), "A");
    EXPECT_TRUE(QDir(this->dataFolder() + "/TempUpd").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TYPED_TEST(BackupTest, AnotherWorkstationInStopsTheRestoreBeforeTheArchiveIsRead)
{
    auto other = this->otherWorkstation();
    PresenceClaim theirs(*other);
    writeFile(this->driveA + "/" + Archive, "geen archief");
    this->writeIni("DEFAULTS", "BackupDrive", "a");
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    this->restore(prompts);
    EXPECT_EQ(prompts.texts().last(), SoleUse::refusedMessage());
    EXPECT_EQ(prompts.shown().size(), 3u);
    EXPECT_FALSE(ProgramEnd::wasRequested());
    EXPECT_FALSE(QDir(this->dataFolder() + "/TempUpd").exists());
}

// A backup that brings code: a trigger that renames the company whenever a text is added, a
// view, a table of its own. The restore refuses it before anything changes.
TYPED_TEST(BackupTest, ARestoreOfADatabaseWithCodeOrObjectsOfItsOwnIsRefusedAndChangesNothing)
{
    const bool pg = TypeParam::postgres;
    const struct {
        const char *name;
        QStringList sql;
        QString undo;
        const char *found;
    } cases[] = {
        {"trigger",
         pg ? QStringList{"CREATE FUNCTION gehackt() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN UPDATE "
                          "\"BEDRIJF\" "
                          "SET \"Naam\" = 'GEHACKT'; RETURN NEW; END$$",
                          "CREATE TRIGGER gehackt AFTER INSERT ON \"TEKST\" FOR EACH ROW EXECUTE FUNCTION "
                          "gehackt()"}
            : QStringList{"CREATE TRIGGER gehackt AFTER INSERT ON \"TEKST\" BEGIN UPDATE \"BEDRIJF\" SET "
                          "\"Naam\" = "
                          "'GEHACKT'; END"},
         pg ? "DROP FUNCTION gehackt() CASCADE" : "DROP TRIGGER gehackt",
         pg ? "TEKST gehackt\"" : "trigger \"gehackt\" op tabel TEKST"},
        {"view", {"CREATE VIEW klanten AS SELECT * FROM \"TEKST\""}, "DROP VIEW klanten", "klanten\""},
        {"table", {"CREATE TABLE \"EIGEN\" (\"Nummer\" INTEGER)"}, "DROP TABLE \"EIGEN\"", "EIGEN\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The backup of a database that holds it (a backup is made whatever the database holds).
        for (const QString &sql : c.sql)
            this->db().exec(sql);
        const QByteArray crafted = this->snapshot();
        this->db().exec(c.undo);
        this->writeArchive({{this->snapshotName.toUtf8(), crafted},
                            {"rovena.ini", "[DEFAULTS]\r\nMAILCODE1=Uit het archief\r\n"}});
        this->db().exec("UPDATE \"TEKST\" SET \"Tekst\" = 'Gewijzigd' WHERE \"Nummer\" = 1");
        this->expectRefusedRestore(
            "De reservekopie wordt niet teruggezet.\rDe database in de reservekopie bevat wat dit "
            "programma niet maakt: ",
            QString::fromUtf8(c.found));
        EXPECT_EQ(this->texts(this->db()), QStringList{"Gewijzigd"});
        EXPECT_EQ(RovenaSettings().read(RovenaIni::MailCode1), "Nieuwsbrief");
        EXPECT_TRUE(OwnObjects::foreign(this->db()).isEmpty());
        QDir(this->dataFolder() + "/../gelezen").removeRecursively();
    }
}

// A restore leaves its mark on the company table; the backup made after it holds the mark and is
// the program's own as much as the first.
TYPED_TEST(BackupTest, ABackupMadeAfterARestoreIsRestoredAgain)
{
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    this->makeBackupOn("A:");
    this->restore(prompts);
    ASSERT_TRUE(prompts.wasShown(Prompts::Kind::Information, "De reservekopie van drive A: is teruggezet"))
        << prompts.texts().join('|').toStdString();
    prompts.clear();
    this->makeBackupOn("A:");
    this->restore(prompts);
    EXPECT_TRUE(prompts.wasShown(Prompts::Kind::Information, "De reservekopie van drive A: is teruggezet"))
        << prompts.texts().join('|').toStdString();
}

class PostgresBackupTest : public BackupTest<PostgresEngine>
{
};

TEST_F(PostgresBackupTest, AFailingDumpIsReportedAndLeavesTheLastBackupAndTheDrive)
{
    if (IsSkipped())
        return;
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    makeBackupOn("A:");
    ASSERT_EQ(storedDrive(), "A");
    const QByteArray good = readFile(driveA + "/" + Archive);
    writeIni("DEFAULTS", "BackupDrive", "C");

    prompts.clear();
    auto form = ModalForms::create<TBackupMakenForm>();
    form->Verbinding.user = QStringLiteral("onbekend");
    activate(*form);
    choose(*form, "BackupDriveComboBox", "A:");
    click(*form, "BackupMakenBitBtn");
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].kind, Prompts::Kind::Error);
    EXPECT_TRUE(prompts.texts()[0].contains("pg_dump")) << prompts.texts()[0].toStdString();
    EXPECT_TRUE(prompts.texts()[0].contains("onbekend"));
    EXPECT_EQ(storedDrive(), "C");
    EXPECT_EQ(readFile(driveA + "/" + Archive), good);
}

TEST_F(PostgresBackupTest, ADumpThatCannotBeRestoredIsReportedAndChangesNothing)
{
    if (IsSkipped())
        return;
    const QByteArray sound = snapshot();
    // A sound dump of another shop's schema on the same server: restoring it would empty this one.
    const QString other = settings.schema + "_ander";
    db().exec(QStringLiteral("CREATE SCHEMA %1").arg(Database::quoteIdentifier(other)));
    db().exec(QStringLiteral("CREATE TABLE %1.\"BEDRIJF\" (\"Naam\" TEXT)").arg(Database::quoteIdentifier(other)));
    {
        PromptRecorder prompts;
        prompts.allowUnscriptedMessages();
        auto form = ModalForms::create<TBackupMakenForm>();
        form->Verbinding.schema = other;
        activate(*form);
        choose(*form, "BackupDriveComboBox", "A:");
        click(*form, "BackupMakenBitBtn");
        ASSERT_TRUE(prompts.wasShown(Prompts::Kind::Information, "De reservekopie is gemaakt"));
    }
    const QString read = dataFolder() + "/../gelezen-ander";
    QDir().mkpath(read);
    BackupArchive::extract(driveA + "/" + Archive, read);
    const QByteArray otherShop = readFile(read + "/rovena.dump");
    db().exec(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(Database::quoteIdentifier(other)));
    db().exec("UPDATE \"TEKST\" SET \"Tekst\" = 'Gewijzigd' WHERE \"Nummer\" = 1");
    const Member ini{"rovena.ini", "[DEFAULTS]\r\nMAILCODE1=Uit het archief\r\n"};
    const struct {
        const char *name;
        QByteArray dump;
        const char *start;
        const char *message;
    } cases[] = {
        {"not a dump", "geen dump", "De reservekopie wordt niet teruggezet.\r", "onbruikbaar"},
        {"another schema", otherShop, "De reservekopie wordt niet teruggezet.\r",
         "geen bedrijfsgegevens van schema"},
        // Its table of contents reads, its last table's rows do not: found when its script is read.
        {"cut short", sound.left(sound.size() - 16), "De reservekopie wordt niet teruggezet.\r",
         "onbruikbaar"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeArchive({{"rovena.dump", c.dump}, ini});
        expectRefusedRestore(QString::fromUtf8(c.start), QString::fromUtf8(c.message));
        EXPECT_EQ(texts(db()), QStringList{"Gewijzigd"});
        EXPECT_EQ(RovenaSettings().read(RovenaIni::MailCode1), "Nieuwsbrief");
    }
}

// An installed shop's alias names no schema: its tables are the public schema of a database of
// its own, here one made for the test.
TEST_F(PostgresBackupTest, InThePublicSchemaARestoreTakesAwayATableMadeAfterTheBackup)
{
    if (IsSkipped())
        return;
    ConnectionSettings shop = settings;
    shop.schema.clear();
    shop.database = settings.schema;
    Database(admin).exec(QStringLiteral("CREATE DATABASE %1 OWNER %2")
                             .arg(Database::quoteIdentifier(shop.database), Database::quoteIdentifier(plainRole)));
    const auto dropDatabase = qScopeGuard([&] {
        delete RovenaDataModule;
        RovenaDataModule = nullptr;
        Database(admin).exec(
            QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(Database::quoteIdentifier(shop.database)));
    });
    delete RovenaDataModule;
    RovenaDataModule = new TRovenaDataModule(std::make_unique<Database>(shop));
    RovenaDataModule->CreateMissingTables();
    addCompany();
    db().exec("INSERT INTO \"TEKST\" (\"Nummer\", \"Tekst\") VALUES (1, 'Bedankt voor uw aankoop')");

    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    makeBackupOn("A:");
    ASSERT_TRUE(prompts.wasShown(Prompts::Kind::Information, "De reservekopie is gemaakt en gecontroleerd"))
        << prompts.texts().join('|').toStdString();
    db().exec("UPDATE \"TEKST\" SET \"Tekst\" = 'Gewijzigd' WHERE \"Nummer\" = 1");
    db().exec("CREATE TABLE \"NIEUW\" (\"Nummer\" INTEGER)");

    prompts.clear();
    restore(prompts);
    ASSERT_TRUE(prompts.wasShown(Prompts::Kind::Information, "De reservekopie van drive A: is teruggezet"))
        << prompts.texts().join('|').toStdString();
    Database after(shop);
    EXPECT_EQ(texts(after), QStringList{"Bedankt voor uw aankoop"});
    EXPECT_FALSE(after.tableExists("NIEUW"));
}

// On SQLite alone: what the restore refuses and asks is the same on both engines.
class RestoreTest : public BackupTest<SqliteEngine>
{
};

TEST_F(RestoreTest, ASwapThatCannotBeFinishedPutsEveryOldFileBack)
{
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    writeFile(dataFolder() + "/zz-laatste.txt", "uit de reservekopie");
    makeBackupOn("A:");
    db().exec("UPDATE \"TEKST\" SET \"Tekst\" = 'Gewijzigd' WHERE \"Nummer\" = 1");
    writeIni("DEFAULTS", "MAILCODE1", "Gewijzigd");
    // The last file of the backup cannot take its place: a folder of that name stands there now.
    QFile::remove(dataFolder() + "/zz-laatste.txt");
    QDir().mkpath(dataFolder() + "/zz-laatste.txt/bezet");

    prompts.clear();
    restore(prompts);
    ASSERT_EQ(prompts.shown().size(), 3u) << prompts.texts().join('|').toStdString();
    EXPECT_TRUE(prompts.texts()[2].startsWith("Het terugzetten van de reservekopie is niet gelukt.\r"));
    EXPECT_TRUE(prompts.texts()[2].contains("zz-laatste.txt")) << prompts.texts()[2].toStdString();
    EXPECT_TRUE(ProgramEnd::wasRequested());
    Database reopened(ConnectionSettings::sqlite(dataFolder()));
    EXPECT_EQ(texts(reopened), QStringList{"Gewijzigd"});
    EXPECT_EQ(RovenaSettings().read(RovenaIni::MailCode1), "Gewijzigd");
    EXPECT_FALSE(QFile::exists(RestoreJournal::journalFile(dataFolder())));
}

// The state a restore test compares: the texts, a setting and a file of the data folder.
struct FolderState {
    QStringList texts;
    QString mailCode;
    QByteArray extra;
    bool operator==(const FolderState &) const = default;
};

// The parent runs this test binary again as the child that does the real restore and stops at
// the step given.
TEST(RestoreChild, DoesTheRestoreAndStopsAtTheGivenStep)
{
    if (qEnvironmentVariableIsEmpty("ROVENA_RESTORE_ARCHIVE"))
        GTEST_SKIP() << "only as the child of a stopped restore";
    const ConnectionSettings s = childSettings();
    Database db(s);
    try {
        DataBackup::Restore restore(s, qEnvironmentVariable("ROVENA_RESTORE_ARCHIVE"));
        restore.swapIn(db);
    } catch (const DataBackup::Failure &f) {
        FAIL() << f.message.toStdString();
    }
    RestoreJournal::setStepObserver({});
}

// The same for a backup onto the drive folder given.
TEST(BackupChild, MakesTheBackupAndStopsAtTheGivenStep)
{
    if (qEnvironmentVariableIsEmpty("ROVENA_BACKUP_DRIVE"))
        GTEST_SKIP() << "only as the child of a stopped backup";
    const ConnectionSettings s = childSettings();
    try {
        DataBackup::make(s, qEnvironmentVariable("ROVENA_BACKUP_DRIVE"));
    } catch (const DataBackup::Failure &f) {
        FAIL() << f.message.toStdString();
    }
    RestoreJournal::setStepObserver({});
}

TYPED_TEST(BackupTest, ARestoreStoppedAtAnyStepLeavesTheOldOrTheNewDataWholeAtTheNextStart)
{
    const QString data = this->dataFolder();
    writeFile(data + "/extra.txt", "nieuw");
    {
        PromptRecorder prompts;
        prompts.allowUnscriptedMessages();
        this->makeBackupOn("A:");
        ASSERT_TRUE(prompts.wasShown(Prompts::Kind::Information, "De reservekopie is gemaakt")) << prompts.texts().join('|').toStdString();
    }
    // The child works on the files alone: no connection of this process may hold the old ones.
    delete RovenaDataModule;
    RovenaDataModule = nullptr;
    const auto state = [&] {
        Database now(this->settings);
        return FolderState{this->texts(now), RovenaSettings().read(RovenaIni::MailCode1), readFile(data + "/extra.txt")};
    };
    const FolderState fresh = state();
    const QString kept = data + "/../oud";
    QDir().mkpath(kept);
    const auto makeOld = [&] {
        QDir(data + "/TempUpd").removeRecursively();
        if constexpr (TypeParam::postgres) {
            Database(this->settings).exec("UPDATE \"TEKST\" SET \"Tekst\" = 'Oud'");
        } else {
            for (const char *suffix : {"-journal", "-wal", "-shm"})
                QFile::remove(data + "/rovena.sqlite" + suffix);
            QFile::remove(data + "/rovena.sqlite");
            ASSERT_TRUE(QFile::copy(kept + "/rovena.sqlite", data + "/rovena.sqlite"));
        }
        writeFile(data + "/rovena.ini", readFile(kept + "/rovena.ini"));
        writeFile(data + "/extra.txt", "oud");
    };
    {
        Database(this->settings).exec("UPDATE \"TEKST\" SET \"Tekst\" = 'Oud'");
        this->writeIni("DEFAULTS", "MAILCODE1", "Oud");
        writeFile(data + "/extra.txt", "oud");
        if constexpr (!TypeParam::postgres) {
            ASSERT_TRUE(QFile::copy(data + "/rovena.sqlite", kept + "/rovena.sqlite"));
        }
        ASSERT_TRUE(QFile::copy(data + "/rovena.ini", kept + "/rovena.ini"));
    }
    const FolderState old = state();
    ASSERT_NE(old, fresh);

    // Without a tmpfs a plain folder: what is left is checked all the same.
    SmallMedium medium(data + "/../B", oneArchiveMedium(this->driveA + "/" + Archive));
    QSet<QString> outcomes;
    bool finished = false;
    for (int stop = 1; stop < 40 && !finished; ++stop) {
        makeOld();
        const StoppedChild child = runStoppedChild("RestoreChild.DoesTheRestoreAndStopsAtTheGivenStep", stop,
                                                   this->settings, TypeParam::postgres,
                                                   {{"ROVENA_RESTORE_ARCHIVE", this->driveA + "/" + Archive}});
        const QString &lastStep = child.lastStep;
        SCOPED_TRACE(QString("stopped after %1 steps, at \"%2\"").arg(stop).arg(lastStep).toStdString());
        finished = child.finished;

        if constexpr (TypeParam::postgres) {
            // The killed program's psql went with it: no session of its restore stays on the server.
            Database server(this->settings);
            const QString name = QString("rovena-%1").arg(child.pid);
            int sessions = 1;
            for (int i = 0; i < 100 && sessions > 0; ++i) {
                sessions = server.selectValue("SELECT COUNT(*) FROM pg_stat_activity WHERE application_name = ?", {name}).toInt();
                if (sessions > 0)
                    QThread::msleep(100);
            }
            EXPECT_EQ(sessions, 0);
        }

        // A new file damaged after the database took its place: the next start cannot finish, and
        // puts the old database back.
        const bool damaged = !TypeParam::postgres && lastStep == "geplaatst rovena.sqlite";
        if (damaged) {
            const QStringList staged = QDir(data + "/TempUpd").entryList({"terugzetten-*"}, QDir::Dirs);
            ASSERT_EQ(staged.size(), 1);
            writeFile(data + "/TempUpd/" + staged[0] + "/rovena.ini", "beschadigd");
        }
        // The next start.
        QString message;
        try {
            message = RestoreJournal::recover(this->settings);
        } catch (const RestoreJournal::Failure &f) {
            ADD_FAILURE() << f.message.toStdString();
        }
        EXPECT_FALSE(QFile::exists(RestoreJournal::journalFile(data)));
        const FolderState after = state();
        EXPECT_TRUE(after == old || after == fresh)
            << after.texts.join(',').toStdString() << " " << after.mailCode.toStdString() << " " << after.extra.toStdString();
        outcomes << (after == fresh ? "nieuw" : "oud");
        if (damaged) {
            EXPECT_EQ(after, old);
            EXPECT_TRUE(message.contains("Niet alle bestanden uit de reservekopie waren heel (rovena.ini)")) << message.toStdString();
        }
        if (!finished && lastStep != "klaar" && lastStep != "uitgepakte map weg" && lastStep != "uitgepakt") {
            EXPECT_TRUE(message.startsWith("Het terugzetten van een reservekopie is onderbroken.")) << message.toStdString();
        }
        if constexpr (!TypeParam::postgres) {
            Database reopened(this->settings);
            EXPECT_EQ(reopened.selectValue("PRAGMA integrity_check").toString(), "ok");
        }

        // The next backup removes what the stopped restore left, and fits on a medium that holds
        // one archive: the previous one's, after the first round.
        try {
            DataBackup::make(this->settings, medium.path());
        } catch (const DataBackup::Failure &f) {
            ADD_FAILURE() << f.message.toStdString();
        }
        EXPECT_EQ(workLeftovers(data), "");
        EXPECT_EQ(medium.leftovers(), "");
    }
    EXPECT_TRUE(finished);
    EXPECT_EQ(outcomes, QSet<QString>({"oud", "nieuw"}));
}

TYPED_TEST(BackupTest, ABackupStoppedAtAnyStepLeavesNothingThatTheNextBackupDoesNotRemove)
{
    const QString data = this->dataFolder();
    {
        // Random bytes, so that the archive is as large as they are and is written in several pieces.
        QByteArray bytes(600 * 1024, '\0');
        std::mt19937 random(78);
        for (char &c : bytes)
            c = char(random());
        writeFile(data + "/bijlage.bin", bytes);
    }
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    this->makeBackupOn("A:");
    ASSERT_TRUE(prompts.wasShown(Prompts::Kind::Information, "De reservekopie is gemaakt")) << prompts.texts().join('|').toStdString();
    // Without a tmpfs a plain folder: what is left is checked all the same.
    SmallMedium medium(data + "/../B", oneArchiveMedium(this->driveA + "/" + Archive));
    EngineSettings::setDriveFolder(QLatin1Char('B'), medium.path());

    // The medium holds the previous archive all along: a backup without room for two replaces it.
    prompts.clear();
    this->makeBackupOn("B:");
    ASSERT_TRUE(prompts.wasShown(Prompts::Kind::Information, "De reservekopie is gemaakt en gecontroleerd"))
        << prompts.texts().join('|').toStdString();
    const QString archive = medium.path() + "/" + Archive;
    const auto setAside = [&] { return QDir(data + "/TempUpd").entryList({"opzij-*"}, QDir::Files); };
    QSet<QString> leftBehind;
    bool finished = false;
    for (int stop = 1; stop < 40 && !finished; ++stop) {
        const QByteArray previous = readFile(archive);
        const StoppedChild child = runStoppedChild("BackupChild.MakesTheBackupAndStopsAtTheGivenStep", stop,
                                                   this->settings, TypeParam::postgres,
                                                   {{"ROVENA_BACKUP_DRIVE", medium.path()}});
        SCOPED_TRACE(QString("stopped after %1 steps, at \"%2\"").arg(stop).arg(child.lastStep).toStdString());
        finished = child.finished;
        const bool left = !medium.leftovers().empty() || !workLeftovers(data).empty();
        if (!medium.leftovers().empty())
            leftBehind << "medium, " + child.lastStep;
        if (!workLeftovers(data).empty())
            leftBehind << "TempUpd, " + child.lastStep;
        // Never without a whole backup: the previous one, the new one on the medium, or the new
        // one set aside while the previous one made room.
        if (QFile::exists(archive)) {
            const QByteArray now = readFile(archive);
            if (now != previous) {
                const QString folder = data + "/../gelezen";
                QDir(folder).removeRecursively();
                QDir().mkpath(folder);
                EXPECT_NO_THROW(BackupArchive::extract(archive, folder));
                QDir(folder).removeRecursively();
            }
        } else {
            EXPECT_EQ(setAside().size(), 1);
            leftBehind << "alleen opzij, " + child.lastStep;
        }

        prompts.clear();
        this->makeBackupOn("B:");
        EXPECT_TRUE(prompts.wasShown(Prompts::Kind::Information, "De reservekopie is gemaakt en gecontroleerd"))
            << prompts.texts().join('|').toStdString();
        if (left) {
            // It says what it removed first.
            EXPECT_TRUE(prompts.wasShown(Prompts::Kind::Information, "Eerst is opgeruimd wat een gestopte"))
                << prompts.texts().join('|').toStdString();
        }
        EXPECT_EQ(medium.leftovers(), "");
        EXPECT_EQ(workLeftovers(data), "");
    }
    EXPECT_TRUE(finished);
    // The harness saw what a stop leaves: a full temporary archive on the medium (the next backup
    // fits only because it removed that first), the work folder with the copy of the database.
    EXPECT_TRUE(leftBehind.contains("medium, drive: geschreven")) << QStringList(leftBehind.values()).join('|').toStdString();
    EXPECT_TRUE(leftBehind.contains("TempUpd, kopie van de database")) << QStringList(leftBehind.values()).join('|').toStdString();

    if (!medium.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here for a medium that is full";
    // The medium had room for one archive, so the stops came between the previous one going and
    // the new one being whole: the new one waited in TempUpd.
    EXPECT_TRUE(leftBehind.contains("alleen opzij, vorige weg")) << QStringList(leftBehind.values()).join('|').toStdString();
    prompts.clear();
    this->makeBackupOn("B:");
    EXPECT_TRUE(prompts.wasShown(Prompts::Kind::Information, "de vorige is vervangen")) << prompts.texts().join('|').toStdString();

    // A medium that has not room for one archive, even without the previous one: the backup says
    // what it needs and what is free, and the previous archive stays.
    SmallMedium tiny(data + "/../C", QFileInfo(archive).size() / 2);
    EngineSettings::setDriveFolder(QLatin1Char('C'), tiny.path());
    writeFile(tiny.path() + "/" + Archive, "vorige");
    prompts.clear();
    this->makeBackupOn("C:");
    ASSERT_EQ(prompts.shown().size(), 1u) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(prompts.shown()[0].kind, Prompts::Kind::Error);
    const QString told = prompts.texts()[0];
    EXPECT_TRUE(told.contains(QRegularExpression("past niet op .*: ze vraagt \\d+,\\d MB en er is \\d+,\\d MB vrij, ook met "
                                                 "de ruimte van de vorige reservekopie \\(\\d+,\\d MB\\) erbij\\.")))
        << told.toStdString();
    EXPECT_EQ(readFile(tiny.path() + "/" + Archive), "vorige");
    EXPECT_EQ(tiny.leftovers(), "");
    EXPECT_EQ(workLeftovers(data), "");
}

// Workstations of one data folder may back up at the same time, to one share: what a stopped
// backup or restore left goes, what a running one holds stays.
TEST_F(RestoreTest, ABackupOrRestoreRemovesWhatAStoppedOneLeftButNotWhatARunningOneWrites)
{
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    makeBackupOn("A:");
    const QString work = dataFolder() + "/TempUpd";
    const QString writing = driveA + "/" + Archive + ".tmp-bezig";
    const struct {
        const char *name;
        std::function<void()> run;
        const char *told;
        // A backup stopped while the previous archive made room left the new one aside: the next
        // backup removes it once its own is on the medium; a restore leaves it.
        QStringList setAsideAfter;
    } cases[] = {
        {"backup", [&] { makeBackupOn("A:"); }, "De reservekopie is gemaakt en gecontroleerd", {"opzij-bezig.tar.gz"}},
        {"restore", [&] { restore(prompts); }, "is teruggezet", {"opzij-bezig.tar.gz", "opzij-dood.tar.gz"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Running now on another workstation: a work folder and a temporary archive, each held.
        BackupLeftovers::WorkFolder running(dataFolder(), BackupLeftovers::BackupPrefix);
        writeFile(running.filePath("rovena.sqlite"), "kopie");
        writeFile(writing, "half");
        FileClaim held;
        ASSERT_TRUE(held.hold(writing));
        // Left by stopped ones: claims nobody holds, a folder of an older program without one, a
        // temporary archive, a restore's kept folder with the database it replaced.
        for (const char *name : {"reservekopie-dood", "script-dood", "terugzetten-ouder"}) {
            QDir().mkpath(work + "/" + name);
            writeFile(work + "/" + name + "/rovena.sqlite", "kopie");
        }
        writeFile(work + "/reservekopie-dood.eigenaar", "");
        writeFile(work + "/script-dood.eigenaar", "");
        writeFile(driveA + "/" + Archive + ".tmp-dood", "half");
        QDir().mkpath(work + "/oud-1234");
        writeFile(work + "/oud-1234/rovena.sqlite", "vervangen");
        writeFile(work + "/oud-1234/rovena.ini", "oud");
        writeFile(work + "/opzij-dood.tar.gz", "nieuw");
        writeFile(work + "/opzij-bezig.tar.gz", "nieuw");
        FileClaim asideHeld;
        ASSERT_TRUE(asideHeld.hold(work + "/opzij-bezig.tar.gz"));

        prompts.clear();
        c.run();
        ASSERT_TRUE(prompts.wasShown(Prompts::Kind::Information, c.told)) << prompts.texts().join('|').toStdString();
        for (const char *removed : {"Eerst is opgeruimd wat een gestopte reservekopie of terugzetting achterliet",
                                    "reservekopie-dood", "zomback.tar.gz.tmp-dood", "oud-1234"})
            EXPECT_TRUE(prompts.wasShown(Prompts::Kind::Information, removed)) << removed << " " << prompts.texts().join('|').toStdString();
        const QString runningName = QFileInfo(running.path()).fileName();
        QStringList expected = c.setAsideAfter + QStringList{runningName, runningName + ".eigenaar"};
        expected.sort();
        EXPECT_EQ(workLeftovers(dataFolder()), expected.join(", ").toStdString());
        asideHeld.release();
        QFile::remove(work + "/opzij-dood.tar.gz");
        QFile::remove(work + "/opzij-bezig.tar.gz");
        EXPECT_EQ(readFile(running.filePath("rovena.sqlite")), "kopie");
        EXPECT_EQ(QDir(driveA).entryList(QDir::Files | QDir::Hidden).join(", "), Archive + ", " + Archive + ".tmp-bezig");
        if (std::strcmp(c.name, "backup") == 0) {
            // The restore stopped after it had replaced the database: that one is the safety copy.
            EXPECT_EQ(readFile(work + "/rovena.sqlite"), "vervangen");
        }
        QFile::remove(writing);
    }
}

TEST_F(RestoreTest, AStartWithoutTheDatabaseWhileTempUpdHoldsOneStopsInsteadOfMakingANewShop)
{
    delete RovenaDataModule;
    RovenaDataModule = nullptr;
    QDir().mkpath(dataFolder() + "/TempUpd");
    ASSERT_TRUE(QFile::rename(dataFolder() + "/rovena.sqlite", dataFolder() + "/TempUpd/rovena.sqlite"));
    PromptRecorder prompts;
    prompts.expect(Prompts::Kind::Error, "rovena.sqlite ontbreekt, maar in de map");
    EXPECT_EQ(RunRovena(QSize(1024, 768)), 1);
    EXPECT_EQ(prompts.pending(), 0);
    EXPECT_EQ(RovenaDataModule, nullptr);
    EXPECT_FALSE(QFile::exists(dataFolder() + "/rovena.sqlite"));
    EXPECT_TRUE(QFile::exists(dataFolder() + "/TempUpd/rovena.sqlite"));
}

// The archive is made on the data folder's disk while the shop keeps working there: it stops
// before it takes the room the database needs, and the previous backup stays.
TEST_F(RestoreTest, ABackupStopsBeforeItsArchiveFillsTheDataFolderDisk)
{
    PromptRecorder prompts;
    prompts.allowUnscriptedMessages();
    makeBackupOn("A:");
    const QByteArray previous = readFile(driveA + "/" + Archive);
    QByteArray bytes(6 * 1024 * 1024, '\0');
    std::mt19937 random(78);
    for (char &c : bytes)
        c = char(random());
    writeFile(dataFolder() + "/bijlage.bin", bytes);
    SmallMedium disk(dataFolder() + "/TempUpd", qint64(68) * 1024 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here for a data folder disk that is nearly full";

    prompts.clear();
    makeBackupOn("A:");
    ASSERT_EQ(prompts.shown().size(), 1u) << prompts.texts().join('|').toStdString();
    EXPECT_EQ(prompts.shown()[0].kind, Prompts::Kind::Error);
    EXPECT_TRUE(prompts.texts()[0].contains(
        QRegularExpression("te weinig ruimte om het archief te maken: het was al \\d+,\\d MB en er moet 64,0 MB vrij blijven")))
        << prompts.texts()[0].toStdString();
    EXPECT_EQ(readFile(driveA + "/" + Archive), previous);
    EXPECT_EQ(workLeftovers(dataFolder()), "");
}

TEST_F(RestoreTest, AnEntryBeyondItsCapOrTheFreeSpaceIsRefusedBeforeItIsWritten)
{
    // A tar header that claims a size, with hardly any data behind it: the claim alone refuses it.
    const auto claimed = [](const QByteArray &name, qint64 size) {
        QByteArray header(512, '\0');
        header.replace(0, name.size(), name);
        header.replace(100, 7, "0000644");
        header.replace(108, 7, "0000000");
        header.replace(116, 7, "0000000");
        header.replace(124, 11, QByteArray::number(size, 8).rightJustified(11, '0'));
        header.replace(136, 11, "00000000000");
        header[156] = '0';
        header.replace(257, 6, QByteArray("ustar\0", 6));
        header.replace(263, 2, "00");
        header.replace(148, 8, QByteArray(8, ' '));
        unsigned sum = 0;
        for (const char c : header)
            sum += static_cast<unsigned char>(c);
        header.replace(148, 7, QByteArray::number(sum, 8).rightJustified(6, '0') + '\0');
        return header + QByteArray(512, 'x');
    };
    const QByteArray sound = snapshot();
    const qint64 free = QStorageInfo(dataFolder()).bytesAvailable();
    struct Case {
        const char *name;
        QByteArray entry;
        const char *message;
    };
    QList<Case> cases = {
        {"a file beyond its cap", claimed("groot.bin", 3LL * 1024 * 1024 * 1024), "\"groot.bin\" van 3072 MB"},
        {"a database beyond its cap", claimed("rovena.sqlite", BackupArchive::MaxSnapshotBytes + 1), "hoogstens 4096 MB"},
    };
    if (free < BackupArchive::MaxSnapshotBytes)
        cases.append({"beyond the free space", claimed("rovena.sqlite", free), "past niet op de schijf"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(driveA + "/" + Archive, c.entry);
        expectRefusedRestore("De reservekopie wordt niet teruggezet.\r", QString::fromUtf8(c.message));
        EXPECT_EQ(texts(db()), QStringList{"Bedankt voor uw aankoop"});
    }
    // The same through the backup's own names: a backup never holds the work folder or the other
    // engine's snapshot.
    for (const Member &m : {Member{"TempUpd", "x"}, Member{"rovena.dump", "x"}}) {
        SCOPED_TRACE(m.name.constData());
        writeArchive({{"rovena.sqlite", sound}, m});
        expectRefusedRestore("De reservekopie wordt niet teruggezet.\r", m.name == "TempUpd" ? "\"TempUpd\"" : "twee soorten");
    }
}

TEST_F(PostgresBackupTest, ARestoreIsRefusedForARoleThatIsSuperuserOrMayRunProgramsOnTheServer)
{
    if (IsSkipped())
        return;
    PromptRecorder made;
    made.allowUnscriptedMessages();
    makeBackupOn("A:");
    db().exec("UPDATE \"TEKST\" SET \"Tekst\" = 'Gewijzigd' WHERE \"Nummer\" = 1");
    const ConnectionSettings plain = settings;
    const struct {
        const char *name;
        bool asAdmin;
    } cases[] = {{"superuser", true}, {"pg_execute_server_program", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ConnectionSettings as = c.asAdmin ? admin : plain;
        if (!c.asAdmin)
            Database(admin).exec(QStringLiteral("GRANT pg_execute_server_program TO %1").arg(Database::quoteIdentifier(plainRole)));
        delete RovenaDataModule;
        RovenaDataModule = new TRovenaDataModule(std::make_unique<Database>(as));
        expectRefusedRestore("De reservekopie wordt niet teruggezet.\r", "\"" + as.user + "\"");
        EXPECT_EQ(texts(db()), QStringList{"Gewijzigd"});
    }
}

// A program stopped while the server was committing its restore: the next start must not read
// the old mark before the commit lands, or it keeps the old files beside the new database.
TEST_F(PostgresBackupTest, AStartWaitsForARestoreCommitStillInFlight)
{
    if (IsSkipped())
        return;
    delete RovenaDataModule;
    RovenaDataModule = nullptr;
    const QString staging = dataFolder() + "/TempUpd/terugzetten-proef";
    QDir().mkpath(staging);
    writeFile(staging + "/extra.txt", "nieuw");
    writeFile(dataFolder() + "/extra.txt", "oud");
    RestoreJournal::Swap swap(settings, staging, {"extra.txt"});
    swap.begin();
    const QString lock = RestoreJournal::transactionLock(settings);
    QProcess committing;
    committing.start("psql", {"--no-psqlrc", "--quiet", "--set=ON_ERROR_STOP=1", "--single-transaction",
                              "--command=SELECT pg_advisory_xact_lock(hashtext('" + lock + "'))",
                              "--command=COMMENT ON TABLE " + Database::quoteIdentifier(settings.schema) +
                                  ".\"BEDRIJF\" IS '" + RestoreJournal::databaseMark(swap.token()) + "'",
                              "--command=SELECT pg_sleep(1)",
                              QString("--dbname=host=%1 port=%2 dbname=%3 user=%4")
                                  .arg(settings.host)
                                  .arg(settings.port)
                                  .arg(settings.database, settings.user)});
    const auto finish = qScopeGuard([&] { committing.waitForFinished(30000); });
    {
        Database probe(settings);
        bool held = false;
        for (int i = 0; i < 300 && !held; ++i) {
            held = !probe.selectValue("SELECT pg_try_advisory_lock(hashtext(?))", {lock}).toBool();
            if (!held) {
                probe.selectValue("SELECT pg_advisory_unlock(hashtext(?))", {lock});
                QThread::msleep(20);
            }
        }
        ASSERT_TRUE(held) << committing.readAllStandardError().toStdString();
    }
    const QString message = RestoreJournal::recover(settings);
    EXPECT_TRUE(message.contains("Het is nu afgemaakt")) << message.toStdString();
    EXPECT_EQ(readFile(dataFolder() + "/extra.txt"), "nieuw");
    EXPECT_FALSE(QFile::exists(RestoreJournal::journalFile(dataFolder())));
}

TEST_F(RestoreTest, AnArchiveWithAnEntryOutsideTheTopOrADamagedDatabaseIsRefusedAndChangesNothing)
{
    const QByteArray sound = snapshot();
    QByteArray damaged = sound;
    damaged.replace(100, 100, QByteArray(100, '\xff'));
    const Member database{"rovena.sqlite", sound};
    const Member ini{"rovena.ini", "[DEFAULTS]\r\nMAILCODE1=Uit het archief\r\n"};
    const QString outside = dataFolder() + "/../buiten.txt";
    writeFile(outside, "bewaren");
    writeArchive({database, ini});
    const QByteArray whole = readFile(driveA + "/" + Archive);

    const struct {
        const char *name;
        QList<Member> members;
        const char *message;
        QByteArray bytes = {}; // the archive's file as it is, for one that is no archive of members
    } cases[] = {
        {"parent folder", {database, ini, {"../x", "naast de gegevensmap"}}, "\"../x\""},
        {"absolute path", {database, {QFile::encodeName(outside), "overschreven"}}, "buiten.txt\""},
        {"symbolic link",
         {database, {"rovena.ini", {}, AE_IFLNK, QFile::encodeName(outside)}},
         "\"rovena.ini\""},
        {"hard link",
         {database, {"rovena.ini", {}, AE_IFREG, QFile::encodeName(outside), true}},
         "\"rovena.ini\""},
        {"sub folder", {database, {"TempUpd/x", "x"}}, "\"TempUpd/x\""},
        {"device", {database, {"tty", {}, AE_IFCHR}}, "\"tty\""},
        {"live journal", {database, {"rovena.sqlite-journal", "x"}}, "\"rovena.sqlite-journal\""},
        {"twice", {database, ini, ini}, "twee keer"},
        {"damaged database", {{"rovena.sqlite", damaged}, ini}, "beschadigd"},
        {"no database", {ini}, "bevat geen database"},
        {"not an archive", {}, "het bestand is geen archief", "geen archief"},
        {"cut short", {}, "het bestand houdt midden in het archief op", whole.left(whole.size() / 2)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.members.isEmpty())
            writeFile(driveA + "/" + Archive, c.bytes);
        else
            writeArchive(c.members);
        expectRefusedRestore("De reservekopie wordt niet teruggezet.\r", QString::fromUtf8(c.message));
        EXPECT_EQ(readFile(outside), "bewaren");
        EXPECT_EQ(texts(db()), QStringList{"Bedankt voor uw aankoop"});
    }
}

// A shop's database, the company and 3000 customers in a table made as the program makes its tables:
// the customer table and its index by name (on the stored folded name) span pages of two levels.
void writeCustomerShop(const ConnectionSettings &settings)
{
    TableDef customers;
    customers.name = QStringLiteral("KLANT");
    customers.fields = {FieldDef::integer(QStringLiteral("Nummer")), FieldDef::text(QStringLiteral("Naam"), 30),
                        FieldDef::text(QStringLiteral("Plaats"), 30)};
    customers.primaryKey = {QStringLiteral("Nummer")};
    customers.indexes = {{QStringLiteral("Klant_Naam"), {QStringLiteral("Naam"), QStringLiteral("Nummer")}, true}};
    Database db(settings);
    db.createTable(QStringLiteral("BEDRIJF"));
    db.createTable(customers);
    db.exec(QStringLiteral("INSERT INTO \"BEDRIJF\" (\"Nummer\", \"Naam\") VALUES (1, 'Fietsen Jansen')"));
    db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                           "INSERT INTO \"KLANT\" (\"Nummer\", \"Naam\", \"Plaats\") "
                           "SELECT i, 'Klant ' || i, 'Zwolle' FROM n"));
}

// The backup's check of its copy. The backup API copies the pages as they are, so a page damaged in
// the database is damaged in the copy, and the check refuses it: the backup fails and the last
// archive stays. That holds for an index page that is sound in its form but holds other entries
// than the rows: the check compares every index entry with its row.
TEST_F(RestoreTest, TheBackupRefusesACopyWithADamagedTableOrIndexPageAndSaysWhichCheckItMade)
{
    const QString shop = dataFolder() + "/../klein";
    const QString drive = dataFolder() + "/../klein-drive";
    QDir().mkpath(shop);
    const QString file = shop + "/rovena.sqlite";
    const ConnectionSettings settings = ConnectionSettings::sqlite(shop);
    writeCustomerShop(settings);
    const QByteArray sound = readFile(file);

    const DataBackup::Made made = DataBackup::make(settings, drive);
    EXPECT_TRUE(made.check.contains("elke tabel, rij en index ervan is in orde")) << made.check.toStdString();
    const QByteArray goodArchive = readFile(made.archive);

    // The file's page size (its header's bytes 16 and 17), and the pages an interior page points to
    // first and last.
    const int PageSize = int(uchar(sound[16])) << 8 | int(uchar(sound[17]));
    const auto rootOf = [&](const char *name) {
        Database db(settings);
        return db.selectValue(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {name}).toInt();
    };
    const auto lastChild = [&](int page) {
        const auto *p = reinterpret_cast<const unsigned char *>(sound.constData()) + qsizetype(page - 1) * PageSize;
        EXPECT_TRUE(p[0] == 0x05 || p[0] == 0x02) << "page " << page << " is no interior page";
        return int(p[8]) << 24 | int(p[9]) << 16 | int(p[10]) << 8 | int(p[11]);
    };
    const auto firstChild = [&](int page) {
        const auto *p = reinterpret_cast<const unsigned char *>(sound.constData()) + qsizetype(page - 1) * PageSize;
        const int cell = int(p[12]) << 8 | int(p[13]);
        return int(p[cell]) << 24 | int(p[cell + 1]) << 16 | int(p[cell + 2]) << 8 | int(p[cell + 3]);
    };
    const int tableLeaf = lastChild(rootOf("KLANT"));
    const int indexLeaf = lastChild(rootOf("KLANT_Klant_Naam"));
    const int otherIndexLeaf = firstChild(rootOf("KLANT_Klant_Naam"));
    ASSERT_NE(indexLeaf, otherIndexLeaf);
    const auto page = [&](int n) { return sound.mid(qsizetype(n - 1) * PageSize, PageSize); };

    const struct {
        const char *name;
        int page;
        QByteArray bytes;
    } cases[] = {
        {"table page lost (zeros)", tableLeaf, QByteArray(PageSize, '\0')},
        {"table page overwritten", tableLeaf, QByteArray(PageSize, '\x5a')},
        {"table page cut short", tableLeaf, page(tableLeaf).left(PageSize / 2) + QByteArray(PageSize / 2, '\0')},
        {"index page lost (zeros)", indexLeaf, QByteArray(PageSize, '\0')},
        {"index page overwritten", indexLeaf, QByteArray(PageSize, '\x5a')},
        {"index page holding another page's entries", indexLeaf, page(otherIndexLeaf)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray damaged = sound;
        damaged.replace(qsizetype(c.page - 1) * PageSize, PageSize, c.bytes);
        writeFile(file, damaged);
        try {
            DataBackup::make(settings, drive);
            ADD_FAILURE() << "the backup of a damaged database was made";
        } catch (const DataBackup::Failure &f) {
            EXPECT_TRUE(f.message.startsWith("De database in de reservekopie is beschadigd:\r")) << f.message.toStdString();
            EXPECT_FALSE(f.changed);
        }
        EXPECT_EQ(readFile(made.archive), goodArchive);
        EXPECT_EQ(QDir(drive).entryList(QDir::Files), QStringList{Archive});
        EXPECT_TRUE(QDir(shop + "/TempUpd").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    }
}

TEST_F(RestoreTest, TheWordInSmallLettersWithBlanksStartsTheRestoreAndAnyOtherAnswerEndsIt)
{
    // No archive on the drive: a restore that starts says so.
    const struct {
        const char *name;
        Prompts::Answer question;
        std::optional<QString> word;
        bool starts;
    } cases[] = {
        {"small letters and blanks", Prompts::Answer::Yes, " lzfccxw  ", true},
        {"the word exactly", Prompts::Answer::Yes, "LZFCCXW", true},
        {"another word", Prompts::Answer::Yes, "LZFCCX", false},
        {"empty", Prompts::Answer::Yes, "", false},
        {"input cancelled", Prompts::Answer::Yes, std::nullopt, false},
        {"question answered No", Prompts::Answer::No, std::nullopt, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PromptRecorder prompts;
        prompts.allowUnscriptedMessages();
        prompts.expect(Prompts::Kind::YesNo, "Let op! De bestaande gegevens worden overschreven, wilt u toch doorgaan ?",
                       c.question);
        if (c.question == Prompts::Answer::Yes)
            prompts.expectInput("Toets in: LZFCCXW", c.word);
        auto form = ModalForms::create<TBackupOphalenForm>();
        activate(*form);
        click(*form, "BackupOphalenBitBtn");
        EXPECT_EQ(prompts.pending(), 0);
        const qsizetype asked = c.question == Prompts::Answer::Yes ? 2 : 1;
        ASSERT_EQ(prompts.shown().size(), size_t(asked + (c.starts ? 1 : 0)));
        if (c.starts) {
            EXPECT_TRUE(prompts.texts().last().contains("Er staat geen reservekopie"))
                << prompts.texts().last().toStdString();
        }
    }
}

TEST_F(RestoreTest, BothWindowsPreselectTheStoredDriveAndAnEmptyOneLeavesC)
{
    const struct {
        const char *stored;
        const char *shown;
    } cases[] = {{"", "C:"}, {"a", "A:"}, {"A:\\", "A:"}, {"Q", "C:"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        writeIni("DEFAULTS", "BackupDrive", c.stored);
        auto make = ModalForms::create<TBackupMakenForm>();
        auto fetch = ModalForms::create<TBackupOphalenForm>();
        EXPECT_EQ(text(*make, "BackupDriveComboBox"), c.shown);
        EXPECT_EQ(text(*fetch, "BackupDriveComboBox"), c.shown);
    }
}

TEST_F(RestoreTest, EmptyingIsForDisketteDrivesAndAsksBeforeItDeletesThePlainFilesOnly)
{
    PromptRecorder prompts;
    auto form = ModalForms::create<TBackupMakenForm>();
    activate(*form);
    choose(*form, "BackupDriveComboBox", "C:");
    prompts.expect(Prompts::Kind::Error, "");
    click(*form, "DisketteLeegmakenBitBtn");
    EXPECT_EQ(prompts.texts(), QStringList{"Let op !; Leegmaken kan alleen voor diskettestations"});

    writeFile(driveA + "/" + Archive, "oud");
    writeFile(driveA + "/.verborgen", "oud");
    QDir().mkpath(driveA + "/map");
    writeFile(driveA + "/map/binnen.txt", "blijft");
    const QString outside = dataFolder() + "/../buiten.txt";
    writeFile(outside, "blijft");
    QFile::link(outside, driveA + "/link");

    for (const Prompts::Answer answer : {Prompts::Answer::No, Prompts::Answer::Yes}) {
        ModalFormScript forms;
        QStringList listed;
        forms.on<TLeegmakenDiskettesForm>([&](TLeegmakenDiskettesForm &f) {
            for (int i = 0; i < f.DisketteFileListBox->count(); ++i)
                listed << f.DisketteFileListBox->item(i)->text();
            click(f, "LeegmakenBitBtn");
            return f.result();
        });
        prompts.clear();
        prompts.expect(Prompts::Kind::YesNo, "Alle bestanden op drive A: worden verwijderd", answer);
        choose(*form, "BackupDriveComboBox", "A:");
        click(*form, "DisketteLeegmakenBitBtn");
        EXPECT_EQ(forms.timesShown<TLeegmakenDiskettesForm>(), 1);
        EXPECT_EQ(prompts.pending(), 0);
        EXPECT_EQ(listed, QStringList({".verborgen", "link", "map", Archive}));
        if (answer == Prompts::Answer::No) {
            EXPECT_EQ(QDir(driveA).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).size(), 4);
        } else {
            EXPECT_EQ(QDir(driveA).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                             QDir::Name),
                      QStringList({"link", "map"}));
            EXPECT_EQ(readFile(driveA + "/map/binnen.txt"), "blijft");
            EXPECT_EQ(readFile(outside), "blijft");
        }
    }
}

TEST_F(RestoreTest, AnEmptyingWindowOnADriveThatIsNotReadySaysSoAndCannotEmpty)
{
    PromptRecorder prompts;
    prompts.expect(Prompts::Kind::Error, "Drive is niet gereed; (andere) diskette plaatsen a.u.b. !");
    auto form = ModalForms::create<TLeegmakenDiskettesForm>(QLatin1Char('B'), dataFolder() + "/../geen-diskette");
    EXPECT_EQ(prompts.pending(), 0);
    EXPECT_EQ(form->DisketteFileListBox->count(), 0);
    EXPECT_FALSE(form->LeegmakenBitBtn->isEnabled());
}

// An archive cut short, damaged inside or of another kind is refused in Dutch alone.
TEST(BackupArchiveReadTest, ACutOrDamagedArchiveIsRefusedInDutch)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A tar of two members in memory, compressed or not.
    const auto tar = [](bool gzip) {
        QByteArray bytes(1 << 20, '\0');
        size_t used = 0;
        archive *out = archive_write_new();
        if (gzip)
            archive_write_add_filter_gzip(out);
        archive_write_set_format_ustar(out);
        archive_write_open_memory(out, bytes.data(), size_t(bytes.size()), &used);
        QByteArray data;
        for (int i = 0; i < 20000; ++i)
            data += QByteArray::number(i * 7919 % 100003);
        for (const char *name : {"rovena.ini", "tekst.txt"}) {
            archive_entry *entry = archive_entry_new();
            archive_entry_set_pathname(entry, name);
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_perm(entry, 0644);
            archive_entry_set_size(entry, data.size());
            archive_write_header(out, entry);
            archive_write_data(out, data.constData(), size_t(data.size()));
            archive_entry_free(entry);
        }
        archive_write_close(out);
        archive_write_free(out);
        bytes.resize(qsizetype(used));
        return bytes;
    };
    const QByteArray plain = tar(false);
    QByteArray damaged = plain;
    // The second member's header begins with its name.
    const qsizetype second = plain.indexOf("tekst.txt");
    damaged.replace(second + 100, 60, QByteArray(60, 'x'));
    const QByteArray gzip = tar(true);
    const struct {
        const char *name;
        QByteArray bytes;
        const char *told;
        const char *stop = "is beschadigd:\r";
    } cases[] = {
        {"cut short", gzip.left(gzip.size() / 2),
         "het bestand houdt midden in het archief op; het is niet helemaal geschreven of gekopieerd"},
        {"damaged header", damaged, "de inhoud is geen leesbaar archief meer"},
        {"another kind of file", QByteArray("PK\x03\x04 geen tar en geen gzip ").repeated(40),
         "het bestand is geen archief", "kan niet worden gelezen:\r"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath("backup.tgz");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        const QString folder = dir.filePath(QString::fromLatin1(c.name));
        QDir().mkpath(folder);
        try {
            BackupArchive::extract(path, folder);
            ADD_FAILURE() << "not refused";
        } catch (const BackupArchive::Failure &f) {
            const QString start = QStringLiteral("De reservekopie %1 ").arg(path) + QString::fromUtf8(c.stop);
            ASSERT_TRUE(f.message.startsWith(start)) << f.message.toStdString();
            EXPECT_EQ(f.message.mid(start.size()), QString::fromUtf8(c.told) + u'.');
        }
        EXPECT_TRUE(QDir(folder).isEmpty());
    }
}

// A name in an archive is shown with its control characters as '?': it cannot break the message's
// lines or hide what follows it.
TEST(BackupArchiveReadTest, AnEntrysControlCharactersAreShownAsQuestionMarks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("backup.tgz");
    archive *out = archive_write_new();
    archive_write_add_filter_gzip(out);
    archive_write_set_format_pax_restricted(out);
    archive_write_open_filename(out, QFile::encodeName(path).constData());
    archive_entry *entry = archive_entry_new();
    archive_entry_set_pathname(entry, "rovena\r\x1b[2Jini\nOK");
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, 1);
    archive_write_header(out, entry);
    archive_write_data(out, "x", 1);
    archive_entry_free(entry);
    archive_write_close(out);
    archive_write_free(out);
    try {
        BackupArchive::extract(path, dir.filePath("uit"));
        ADD_FAILURE() << "not refused";
    } catch (const BackupArchive::Failure &f) {
        EXPECT_TRUE(f.message.contains("\"rovena??[2Jini?OK\"")) << f.message.toStdString();
        EXPECT_FALSE(f.message.contains(QChar(0x1b)));
    }
}

} // namespace

// The archive holds the whole shop and a restore's files become the data folder's: both are for
// the owner and the group only whatever the umask, and a short write keeps the archive before.
TEST(BackupArchiveTest, TheArchiveAndTheFilesTakenFromItArePrivateAndAFullDiskKeepsTheLastArchive)
{
    QTemporaryDir dir;
    const mode_t umaskBefore = ::umask(022);
    const auto umaskBack = qScopeGuard([umaskBefore] { ::umask(umaskBefore); });
    const auto modeOf = [](const QString &path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? unsigned(info.st_mode & 0777) : 0u;
    };
    const QString source = dir.filePath("rovena.ini");
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Random bytes, so the compressed archive is as large as they are.
        QByteArray bytes(64 * 1024, '\0');
        std::mt19937 random(71);
        for (char &c : bytes)
            c = char(random());
        f.write(bytes);
    }
    const QString archive = dir.filePath("zomback.tar.gz");
    {
        QFile open(archive);
        ASSERT_TRUE(open.open(QIODevice::WriteOnly));
        open.write("de vorige reservekopie");
    }
    ASSERT_TRUE(QFile::setPermissions(archive, QFile::permissions(archive) | QFileDevice::ReadOther));
    BackupArchive::write(archive, {{"rovena.ini", source}}, [](const QString &) {});
    EXPECT_EQ(modeOf(archive), 0660u);

    QDir().mkpath(dir.filePath("uit"));
    EXPECT_EQ(BackupArchive::extract(archive, dir.filePath("uit")), QStringList{"rovena.ini"});
    EXPECT_EQ(modeOf(dir.filePath("uit/rovena.ini")), 0660u);

    QFile::remove(archive);
    {
        QFile previous(archive);
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("de vorige reservekopie");
    }
    try {
        const FileSizeLimit full(4096);
        BackupArchive::write(archive, {{"rovena.ini", source}}, [](const QString &) {});
        ADD_FAILURE() << "a short write went through";
    } catch (const BackupArchive::Failure &f) {
        EXPECT_TRUE(f.message.contains(WholeFile::systemReason(EFBIG))) << f.message.toStdString();
    }
    QFile kept(archive);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "de vorige reservekopie");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"rovena.ini", "zomback.tar.gz"}));

    // The same for the copy of a finished archive onto the medium.
    const QString finished = dir.filePath("af/zomback.tar.gz");
    QDir().mkpath(dir.filePath("af"));
    BackupArchive::write(finished, {{"rovena.ini", source}}, [](const QString &) {});
    try {
        const FileSizeLimit full(4096);
        BackupArchive::place(finished, archive);
        ADD_FAILURE() << "a short write went through";
    } catch (const BackupArchive::Failure &f) {
        EXPECT_TRUE(f.message.contains(WholeFile::systemReason(EFBIG))) << f.message.toStdString();
    }
    EXPECT_EQ(readFile(archive), "de vorige reservekopie");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"rovena.ini", "zomback.tar.gz"}));
    BackupArchive::place(finished, archive);
    EXPECT_EQ(readFile(archive), readFile(finished));
    EXPECT_EQ(modeOf(archive), 0660u);
}
