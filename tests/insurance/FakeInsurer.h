/*
 * Plays the insurer for tests by running a Python server as a child process and pointing the
 * settings file at it. The constructor makes the certificates on first use, starts the server and
 * reads its two ports from one line of its output. After that the two sides share a pair of files
 * in a temporary folder: answer() writes the scenarios, requests() reads the log. The endpoints,
 * and so writeSettings(), have real ports only once the constructor has succeeded; a failure there
 * is reported to the test and leaves both ports 0.
 */
#pragma once

#include "insurance/KovaSettings.h"
#include "platform/sys/IniFile.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The insurer's service as tests/insurance/fake_insurer.py plays it on 127.0.0.1: a TLS port whose
// certificate (subjectAltName IP:127.0.0.1) a throw-away CA signed, and a plain port. A second CA
// signs nothing the server shows. Both are made once per run with the openssl command.
class FakeInsurer
{
public:
    static constexpr const char *ServiceId = "DLRSOFTWRE";
    static constexpr const char *Wachtwoord = "Gh7kP2xQ9z";

    // Owns the temporary folder the four paths point into, so the files last as long as this
    // object. Check made before using a path: the names are filled in even when openssl failed.
    struct Certificates {
        QTemporaryDir dir;
        QString ca, otherCa, cert, key;
        bool made = false;
    };
    static Certificates &certificates()
    {
        // A static local is set up once, at the first call, and a failure is kept as well: later
        // calls do not try again.
        static Certificates c = [] {
            Certificates made;
            const QString d = made.dir.path();
            made.ca = d + "/ca.pem";
            made.otherCa = d + "/other-ca.pem";
            made.cert = d + "/server.pem";
            made.key = d + "/server.key";
            QFile ext(d + "/ext.cnf");
            ext.open(QIODevice::WriteOnly);
            // The server is addressed by its IP, which a TLS client looks for in subjectAltName
            // and not in the common name. Closing the file flushes it before openssl reads it.
            ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
            ext.close();
            // Runs inside the folder, so the arguments can be bare file names. A command that
            // can't start, takes over 60 seconds, crashes or exits with another code than 0 gives
            // false.
            const auto openssl = [&](const QStringList &args) {
                QProcess p;
                p.setWorkingDirectory(d);
                p.start(QStringLiteral("openssl"), args);
                return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit &&
                       p.exitCode() == 0;
            };
            // With -nodes the keys are written without a passphrase, so no command stops to ask
            // for one.
            const QStringList ec{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
            // The chain stops at the first command that fails. The order matters: ca.pem and
            // ca.key must exist before the last command signs server.csr with them.
            made.made =
                openssl(QStringList{"req", "-x509"} + ec +
                        QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                                    "/CN=Test KOVA CA"}) &&
                openssl(QStringList{"req", "-x509"} + ec +
                        QStringList{"-keyout", "other-ca.key", "-out", "other-ca.pem", "-days", "2", "-subj",
                                    "/CN=Other CA"}) &&
                openssl(
                    QStringList{"req"} + ec +
                    QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"}) &&
                openssl({"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                         "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "ext.cnf"});
            return made;
        }();
        return c;
    }

    FakeInsurer()
    {
        Certificates &c = certificates();
        if (!c.made) {
            ADD_FAILURE() << "openssl made no certificates";
            return;
        }
        m_log = m_dir.path() + "/requests.log";
        m_scenarios = m_dir.path() + "/scenario.txt";
        // The server's error output goes straight to that of the test run, which leaves standard
        // output for the PORTS line alone.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral("python3"),
                        {QStringLiteral(ROVENA_FAKE_INSURER), "--cert", c.cert, "--key", c.key, "--log",
                         m_log, "--scenario-file", m_scenarios, "--service-id", ServiceId, "--password",
                         Wachtwoord});
        QByteArray line;
        // The line may arrive in pieces, so they are gathered until a newline comes. The 15
        // seconds hold for each wait, and a server that quits early ends the loop too. "PORTS
        // 40123 40124" gives tlsPort 40123 and plainPort 40124.
        while (!line.contains('\n') && m_process.waitForReadyRead(15000))
            line += m_process.readAll();
        const QList<QByteArray> words = line.trimmed().split(' ');
        if (words.size() != 3 || words[0] != "PORTS") {
            ADD_FAILURE() << "the test server did not start: " << line.constData();
            return;
        }
        tlsPort = words[1].toInt();
        plainPort = words[2].toInt();
    }
    ~FakeInsurer()
    {
        // Closing the server's input comes first and kill() only after two seconds without an
        // exit. The wait keeps the process from outliving the folder with its log.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(2000)) {
            m_process.kill();
            m_process.waitForFinished(2000);
        }
    }

    // The answers from now on: "operation=scenario" per line, "*=scenario" for every operation.
    void answer(const QString &scenarios)
    {
        // Replaces the earlier scenarios instead of adding to them, so pass the full set each
        // time.
        QFile f(m_scenarios);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(scenarios.toUtf8());
    }
    // The requests the server accepted (and those it refused, as {"refused": why}), in order.
    QList<QJsonObject> requests() const
    {
        // Reads the whole log again at each call, from the start of this server. Without a log the
        // list is empty, and the empty piece after the last newline is skipped.
        QList<QJsonObject> result;
        QFile f(m_log);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray &line : f.readAll().split('\n'))
                if (!line.trimmed().isEmpty())
                    result.append(QJsonDocument::fromJson(line).object());
        return result;
    }
    QString tlsEndpoint() const { return QStringLiteral("https://127.0.0.1:%1/wsa/wsa1").arg(tlsPort); }
    QString plainEndpoint() const { return QStringLiteral("http://127.0.0.1:%1/wsa/wsa1").arg(plainPort); }

    // webservice.ini beside the engine settings, for this user alone; values given override the
    // server's TLS address, credentials and CA.
    void writeSettings(const QList<std::pair<QString, QString>> &values = {},
                       QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner) const
    {
        const QString path = KovaSettings::filePath();
        // A file left by an earlier call may have a mode that forbids writing, so it is removed
        // and made anew.
        QFile::remove(path);
        QList<std::pair<QString, QString>> all{{"Endpoint", tlsEndpoint()},
                                               {"ServiceId", ServiceId},
                                               {"Wachtwoord", Wachtwoord},
                                               {"CaFile", certificates().ca},
                                               {"TimeoutSeconds", "2"}};
        // A known key is overwritten in place and a new one goes at the end. {"TimeoutSeconds",
        // "5"} thus replaces the 2, and an empty value leaves "Key=" in the file.
        for (const auto &[key, value] : values) {
            bool replaced = false;
            for (auto &pair : all)
                if (pair.first == key) {
                    pair.second = value;
                    replaced = true;
                }
            if (!replaced)
                all.append({key, value});
        }
        QByteArray text = "[KOVA]\n";
        for (const auto &[key, value] : all)
            text += (key + "=" + value + "\n").toUtf8();
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        f.close();
        QFile::setPermissions(path, mode);
    }

    int tlsPort = 0;
    int plainPort = 0;

private:
    // Declared before m_process and so destroyed after it.
    QTemporaryDir m_dir;
    QString m_log, m_scenarios;
    QProcess m_process;
};
