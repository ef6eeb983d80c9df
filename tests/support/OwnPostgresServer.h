#pragma once

#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <unistd.h>

#define ROVENA_OWN_PGBIN "/usr/lib/postgresql/15/bin"

// A PostgreSQL server of the test's own, which the test stops and starts as a shop's server is
// restarted: started as scripts/test starts the shared one, on a free loopback port. Only where
// the tests have a server (ROVENA_TEST_PG) and its programs are installed; make() skips the test
// otherwise.
class OwnPostgresServer
{
public:
    // options: more of the server's settings ("-c name=value ...").
    static std::unique_ptr<OwnPostgresServer> make(const QString &options = {})
    {
        if (qEnvironmentVariableIsEmpty("ROVENA_TEST_PG") || !QFile::exists(bin("pg_ctl")) ||
            !QFile::exists(bin("initdb"))) {
            [] {
                GTEST_SKIP() << "no PostgreSQL of the test's own (ROVENA_TEST_PG, " ROVENA_OWN_PGBIN ")";
            }();
            return nullptr;
        }
        auto server = std::unique_ptr<OwnPostgresServer>(new OwnPostgresServer(options));
        if (!server->m_started) {
            [] { FAIL() << "the test's own PostgreSQL did not start"; }();
            return nullptr;
        }
        return server;
    }

    ~OwnPostgresServer()
    {
        if (m_serving)
            qputenv("ROVENA_TEST_PG", m_previous);
        run(asPostgres() + bin("pg_ctl") + " -D " + data() + " -m immediate stop");
        QDir(m_dir.path()).removeRecursively();
    }

    // The test server of the fixtures (ROVENA_TEST_PG) is this one while it lives.
    void serveTheFixtures()
    {
        m_previous = qgetenv("ROVENA_TEST_PG");
        qputenv(
            "ROVENA_TEST_PG",
            QStringLiteral("host=127.0.0.1;port=%1;database=rovena_test;user=postgres").arg(m_port).toUtf8());
        m_serving = true;
    }

    ConnectionSettings settings() const
    {
        return ConnectionSettings::postgres(
            QStringLiteral("host=127.0.0.1;port=%1;database=rovena_test;user=postgres").arg(m_port));
    }

    // Where its data and its owner's process number are.
    QString folder() const { return m_dir.path(); }

    // mode: "immediate" (a power cut of the server) or "fast" (a restart by the administrator).
    void stop(const QString &mode = QStringLiteral("immediate")) const
    {
        run(asPostgres() + bin("pg_ctl") + " -D " + data() + " -m " + mode + " -w stop");
    }
    bool start() const
    {
        return run(asPostgres() + bin("pg_ctl") + " -D " + data() + " -l " + m_dir.path() + "/log -o \"" +
                   serverOptions() + "\" -w start");
    }
    // A stop that waits for the open sessions to end and refuses new ones meanwhile; not waited for.
    void stopSmart() const { run(asPostgres() + bin("pg_ctl") + " -D " + data() + " -m smart -W stop"); }
    // One statement through psql, as another program on the server; its rows as text, one a line.
    QString psql(const QString &sql) const
    {
        const QString in = m_dir.path() + "/psql.in." + QString::number(quintptr(QThread::currentThreadId()));
        const QString out = in + ".out";
        QFile statement(in);
        if (!statement.open(QIODevice::WriteOnly))
            return {};
        statement.write(sql.toUtf8());
        statement.close();
        run(bin("psql") + " -h 127.0.0.1 -p " + QString::number(m_port) +
                " -U postgres -At -d rovena_test -f " + in + " > " + out + " 2>&1",
            false);
        QFile file(out);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    }

    // Ends one session as the server's administrator would (pg_terminate_backend): that connection
    // alone is lost, the server goes on.
    void terminate(Database &db) const
    {
        // Waits until the session is gone.
        psql(QStringLiteral("SELECT pg_terminate_backend(%1, 10000)")
                 .arg(db.selectValue("SELECT pg_backend_pid()").toInt()));
    }

    // On a server started with WaitingCommits: the server is stopped while a commit of a session
    // that set synchronous_commit to on waits for its standby, which never comes. The commit is
    // saved, its answer lost. Runs beside the committing thread; join it before starting again.
    std::thread stopDuringCommit() const
    {
        return std::thread([this] {
            for (int i = 0; i < 3000; ++i) {
                if (psql(QStringLiteral(
                        "SELECT count(*) FROM pg_stat_activity WHERE wait_event = 'SyncRep'")) == u"1")
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            stop();
        });
    }
    // The server's settings for stopDuringCommit: a standby that sessions wait for on request only.
    static inline const QString WaitingCommits =
        QStringLiteral("-c synchronous_standby_names=nobody -c synchronous_commit=local");

    // When a step meets the server's stop (immediate), the server running again afterwards:
    // Before: as db is about to run the step's statement that contains `at`; nothing is saved.
    // During: while the step's commit waits, saved but its answer lost; the server is back before
    // the step looks what was saved. DuringStaysDown: the same, the server back only after the step.
    // After: once the step is done.
    enum class Moment { Before, During, DuringStaysDown, After };
    // step: what it told the user, empty when it did not fail. On a server started with
    // WaitingCommits.
    QString stopAt(Moment moment, Database &db, const QString &at, const std::function<QString()> &step) const
    {
        std::thread stopper;
        bool stopped = false;
        if (moment == Moment::Before)
            db.setStatementObserver([&](const QString &sql, const QVariantList &) {
                if (!stopped && sql.contains(at)) {
                    stopped = true;
                    stop();
                }
            });
        if (moment == Moment::During || moment == Moment::DuringStaysDown) {
            db.exec(QStringLiteral("SET synchronous_commit = on"));
            stopper = stopDuringCommit();
        }
        if (moment == Moment::During)
            db.setConnectionLossObserver([&] {
                if (!stopped && stopper.joinable()) {
                    stopped = true;
                    stopper.join();
                    start();
                }
            });
        // Also when the step throws: a stopper thread left running would end the test program,
        // and the next test wants the server up.
        const auto settle = [&] {
            db.setStatementObserver({});
            db.setConnectionLossObserver({});
            if (stopper.joinable())
                stopper.join();
        };
        QString told;
        try {
            told = step();
        } catch (...) {
            settle();
            start();
            throw;
        }
        settle();
        if (moment == Moment::After)
            stop();
        start();
        return told;
    }

private:
    explicit OwnPostgresServer(const QString &options) : m_options(options)
    {
        stopLeftOvers();
        // Whose server this is, for stopLeftOvers of a later test should this program die.
        QFile owner(m_dir.path() + "/owner");
        if (owner.open(QIODevice::WriteOnly))
            owner.write(QByteArray::number(qint64(::getpid())));
        owner.close();
        if (::getuid() == 0)
            run("chown postgres " + m_dir.path());
        if (!run(asPostgres() + bin("initdb") + " -D " + data() +
                 " -A trust -U postgres -E UTF8 > /dev/null"))
            return;
        for (int i = 0; i < 20 && !m_started; ++i) {
            m_port = 20000 + int(QRandomGenerator::global()->bounded(40000));
            m_started = start();
        }
        m_started = m_started && run(asPostgres() + bin("createdb") + " -h 127.0.0.1 -p " +
                                     QString::number(m_port) + " -U postgres rovena_test");
    }

    // The servers of test programs that died before their destructor ran (a crash, a timeout's
    // kill) are stopped and removed, so that they do not pile up on the machine.
    static void stopLeftOvers()
    {
        const QDir temp(QDir::tempPath());
        for (const QString &name : temp.entryList({"rovena-own-pg.*"}, QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QString dir = temp.filePath(name);
            QFile owner(dir + "/owner");
            if (!owner.open(QIODevice::ReadOnly))
                continue; // still being made, or not one of these
            bool number = false;
            const qint64 pid = owner.readAll().trimmed().toLongLong(&number);
            owner.close();
            if (!number || pid <= 0 || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
                continue;
            run(asPostgres() + bin("pg_ctl") + " -D " + dir + "/data -m immediate stop");
            // Another test may be sweeping it too: the one whose rename wins removes it, as two
            // removing the same files would each leave the folder.
            const QString claimed = temp.filePath(
                QStringLiteral("rovena-own-pg-gone.%1.%2").arg(::getpid()).arg(name.section(u'.', 1)));
            if (QDir().rename(dir, claimed))
                QDir(claimed).removeRecursively();
        }
    }

    static QString bin(const char *program)
    {
        return QStringLiteral(ROVENA_OWN_PGBIN "/") + QLatin1String(program);
    }
    static QString asPostgres()
    {
        return ::getuid() == 0 ? QStringLiteral("runuser -u postgres -- ") : QString();
    }
    static bool run(const QString &command, bool quiet = true)
    {
        return std::system((quiet ? command + " > /dev/null 2>&1" : command).toLocal8Bit().constData()) == 0;
    }
    QString data() const { return m_dir.path() + "/data"; }
    QString serverOptions() const
    {
        return QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off %3")
            .arg(m_port)
            .arg(m_dir.path(), m_options);
    }

    QTemporaryDir m_dir{QDir::tempPath() + "/rovena-own-pg.XXXXXX"};
    QString m_options;
    int m_port = 0;
    bool m_started = false;
    bool m_serving = false;
    QByteArray m_previous;
};

// A fixture of Base whose tests run on one server of their suite's own, which holds a commit until
// the test stops the server; the tests skip where there is none.
template <typename Base> class OnOwnServer : public Base
{
protected:
    static void SetUpTestSuite()
    {
        server = OwnPostgresServer::make(OwnPostgresServer::WaitingCommits).release();
        if (server)
            server->serveTheFixtures();
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        if (!server)
            GTEST_SKIP() << "no server of the test's own";
        Base::SetUp();
    }

    static inline OwnPostgresServer *server = nullptr;
};
