/*
 * Tests the web service client against a fake insurer that listens on this machine, on a TLS port
 * and on a plain one, and records the requests it gets. A test writes the settings, picks the
 * scenario for the answer and makes a new proxy for each call; wrong settings are already refused
 * when the proxy is made. A failure arrives as a KovaError with a kind, a Dutch message and
 * whether the request may have arrived, and failure() unpacks it. The recorded requests show
 * whether anything was sent, and how often.
 */
#include "FakeInsurer.h"

#include "insurance/VerzAanvraag.h"
#include "platform/sys/EngineSettings.h"
#include "support/ShellFixture.h"

#include <QElapsedTimer>
#include <QTcpServer>

using namespace Verzaanvraag;

namespace
{
// Every Qt message of the process while it lives.
class MessageLog
{
public:
    // The list is static and outlives the object, so it is emptied before the handler starts to
    // fill it.
    MessageLog() { s_messages.clear(), m_previous = qInstallMessageHandler(&MessageLog::record); }
    // Puts the earlier handler back, so that messages of later tests do not end up in this list.
    ~MessageLog() { qInstallMessageHandler(m_previous); }
    static QString all() { return s_messages.join('\n'); }

private:
    // Static because Qt takes a plain function pointer without an object, which is also why the
    // messages are in a static list.
    static void record(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        s_messages << message;
    }
    static inline QStringList s_messages;
    QtMessageHandler m_previous;
};

// The first name holds the characters that have a meaning in XML, both kinds of quote and a letter
// outside ASCII, so a missing or double escape shows up as a changed value. Fields that are not
// set here are sent as empty text.
WsAanvraagRow applicationRow()
{
    WsAanvraagRow row;
    row["w100_prdcd"] = "1";
    row["w100_dlrnr"] = "20417";
    row["w100_vnaam"] = QStringLiteral("Piet <de> & \"Jan\" 'Ö'");
    row["w100_naam"] = "Jansen";
    row["w100_applid"] = "2";
    return row;
}

// Runs a call that has to fail and gives the kind of its KovaError. The message and sent targets
// are written only when such an error is caught, and another exception passes through. A call that
// succeeds is reported as a test failure; the Settings returned then is just a value to return.
KovaError::Kind failure(const std::function<void()> &call, QString *message = nullptr, bool *sent = nullptr)
{
    try {
        call();
    } catch (const KovaError &e) {
        if (message)
            *message = e.message();
        if (sent)
            *sent = e.mayHaveArrived();
        return e.kind();
    }
    ADD_FAILURE() << "the call did not fail";
    return KovaError::Kind::Settings;
}
} // namespace

class KovaClientTest : public ShellFixture
{
protected:
    // Google Test builds a new fixture object for each test, so the server and its list of
    // requests are not shared between tests.
    FakeInsurer server;
};

// Makes the six calls over TLS and then again over plain HTTP to this machine, and compares the
// answers as well as what the server received.
TEST_F(KovaClientTest, TheCallsOverTlsAndPlainHttpCarryEveryValueIntact)
{
    for (const QString &endpoint : {server.tlsEndpoint(), server.plainEndpoint()}) {
        SCOPED_TRACE(endpoint.toStdString());
        // The list of requests keeps growing over both rounds, so each round looks only at what
        // came in after this point.
        const qsizetype before = server.requests().size();
        server.writeSettings({{"Endpoint", endpoint}});
        const WsAanvraagRow row = applicationRow();

        const TariefgroepAnswer groups = MaakVerzaanvraagProxy()->gettariefgroep(row);
        EXPECT_FALSE(groups.plError);
        ASSERT_EQ(groups.ttTarWs.size(), 3);
        // The second element is checked rather than the first, so a reader that repeats the first
        // element or mixes up the order would fail.
        EXPECT_EQ(groups.ttTarWs[1].TarCd, 102);
        EXPECT_EQ(groups.ttTarWs[1].TwsNr, 2);
        EXPECT_EQ(groups.ttTarWs[1].TwsOms, "Tariefgroep 2");
        ASSERT_EQ(groups.ttDefinitions.size(), 2);
        EXPECT_EQ(groups.ttDefinitions[1].DefValue, 12);
        ASSERT_EQ(groups.ttLand.size(), 2);
        EXPECT_EQ(groups.ttLand[1].LndOms, QStringLiteral("België"));

        const DekkingAnswer coverages = MaakVerzaanvraagProxy()->getdekking(row);
        ASSERT_EQ(coverages.ttDekking.size(), 3);
        EXPECT_EQ(coverages.ttDekking[1].DkLblCd, 502);
        // Amounts are shown with a decimal comma and two decimals.
        EXPECT_EQ(coverages.ttDekking[1].Premie.toString(), "42,10");
        EXPECT_EQ(coverages.ttDekking[1].Kosten.toString(), "7,50");
        EXPECT_EQ(coverages.ttDekking[1].Staffel.toString(), "1000,00");

        EXPECT_EQ(MaakVerzaanvraagProxy()->getcommitaanvraag(row).piAvNr, 4711);
        const DealersAnswer dealers = MaakVerzaanvraagProxy()->getdealers(20417);
        ASSERT_EQ(dealers.ttWsDealer.size(), 1);
        EXPECT_EQ(dealers.ttWsDealer[0].DlrNaam, "Mulder & Zn <B.V.>");
        // An answer without rows is a valid result, an empty list, and not an error.
        EXPECT_TRUE(MaakVerzaanvraagProxy()->getberichten(20417).ttWsMessage.isEmpty());
        EXPECT_TRUE(MaakVerzaanvraagProxy()->getproducten(20417).ttProduct.isEmpty());

        // The server checked path, headers, operation, parameters, credentials and the 48 fields.
        const QList<QJsonObject> requests = server.requests().mid(before);
        ASSERT_EQ(requests.size(), 6);
        for (const QJsonObject &r : requests)
            EXPECT_FALSE(r.contains("refused")) << r["refused"].toString().toStdString();
        // The requests are in the order of the calls above: 0 is the tariff groups, 2 the
        // application and 3 the dealers.
        EXPECT_EQ(requests[0]["operation"].toString(), "gettariefgroep");
        EXPECT_EQ(requests[2]["operation"].toString(), "getcommitaanvraag");
        const QJsonObject sent = requests[2]["row"].toObject();
        // Compares the value after the server has parsed it, so the escaping must have been undone
        // exactly once.
        EXPECT_EQ(sent["w100_vnaam"].toString(), QStringLiteral("Piet <de> & \"Jan\" 'Ö'"));
        EXPECT_EQ(sent["w100_dlrnr"].toString(), "20417");
        // This field was not set in the row, yet it is present and empty in the request.
        EXPECT_EQ(sent["w100_tarcd"].toString(), "");
        EXPECT_EQ(requests[3]["piDlrNr"].toString(), "20417");
    }
}

// Separates the two ways a call can go wrong. A refusal by the insurer is a normal answer with
// plError set, while a fault, an unreadable answer or a lost connection throws a KovaError.
TEST_F(KovaClientTest, EveryAnswerGivesItsResultOrItsMessage)
{
    // Keeps the "silence" scenario short: the call gives up after one second.
    server.writeSettings({{"TimeoutSeconds", "1"}});
    const WsAanvraagRow row = applicationRow();
    // Refusals are answers: plError with the error rows as sent.
    for (const auto &[scenario, rows] :
         {std::pair{"error0", 0}, std::pair{"error1", 1}, std::pair{"error3", 3}}) {
        server.answer(QStringLiteral("*=") + scenario);
        const DekkingAnswer a = MaakVerzaanvraagProxy()->getdekking(row);
        EXPECT_TRUE(a.plError) << scenario;
        EXPECT_TRUE(a.ttDekking.isEmpty());
        ASSERT_EQ(a.ttError.size(), rows) << scenario;
        if (rows == 3) {
            EXPECT_EQ(a.ttError[1].ErrorMsg, "Fout nummer 2");
        }
    }
    struct Case {
        const char *scenario;
        KovaError::Kind kind;
        QString message;
        // Tells whether the application may have reached the insurer although no usable answer
        // came back. A fault is a definite reply, so it is false there; with a timeout, a drop or
        // an unreadable answer the client cannot know and has to say true.
        bool mayHaveArrived;
    };
    // The fault text comes back with the user and the password replaced by asterisks.
    for (const Case &c :
         {Case{"fault", KovaError::Kind::Fault, "Onbekende dealer voor gebruiker **** met wachtwoord ****",
               false},
          Case{"garbage", KovaError::Kind::Unreadable, "Het antwoord van KOVA is niet te lezen", true},
          Case{"redirect", KovaError::Kind::Unreadable, "Het antwoord van KOVA is niet te lezen", true},
          Case{"silence", KovaError::Kind::Timeout, "KOVA antwoordt niet", true},
          Case{"drop", KovaError::Kind::NoConnection, "Geen verbinding met KOVA: ", true}}) {
        server.answer(QStringLiteral("*=") + c.scenario);
        const qsizetype before = server.requests().size();
        QString message;
        bool sent = false;
        EXPECT_EQ(failure([&] { MaakVerzaanvraagProxy()->getcommitaanvraag(row); }, &message, &sent), c.kind)
            << c.scenario;
        // Compares the start only, because the message for "drop" goes on with a reason after the
        // colon.
        EXPECT_TRUE(message.startsWith(c.message)) << c.scenario << ": " << message.toStdString();
        EXPECT_EQ(sent, c.mayHaveArrived) << c.scenario;
        // Sent once: a redirect is not followed (the credentials went to the configured address only)
        // and a dropped connection is not tried again behind the user's back.
        EXPECT_EQ(server.requests().size(), before + 1) << c.scenario;
    }
}

// Three ways in which the server's certificate does not pass: signed by another CA, unknown to the
// system's CAs, and issued for another name. The check is part of the TLS handshake, which comes
// before the HTTP request, so nothing may have been recorded at the end.
TEST_F(KovaClientTest, ACertificateOfAnotherCaIsRefusedAndNothingIsSent)
{
    server.writeSettings({{"CaFile", FakeInsurer::certificates().otherCa}});
    QString message;
    // Starts as true, so that the false expected below must come from the error itself.
    bool sent = true;
    EXPECT_EQ(failure([] { MaakVerzaanvraagProxy()->gettariefgroep(applicationRow()); }, &message, &sent),
              KovaError::Kind::Untrusted);
    EXPECT_EQ(message, "Het certificaat van KOVA is niet te vertrouwen; er is niets verzonden");
    EXPECT_FALSE(sent);
    // The system's CAs alone do not know the server either.
    server.writeSettings({{"CaFile", ""}});
    EXPECT_EQ(failure([] { MaakVerzaanvraagProxy()->gettariefgroep(applicationRow()); }),
              KovaError::Kind::Untrusted);
    // The right CA, but a name the certificate is not for (it holds IP:127.0.0.1 only).
    server.writeSettings({{"Endpoint", QStringLiteral("https://localhost:%1/wsa/wsa1").arg(server.tlsPort)}});
    EXPECT_EQ(failure([] { MaakVerzaanvraagProxy()->gettariefgroep(applicationRow()); }, &message),
              KovaError::Kind::Untrusted);
    EXPECT_EQ(message,
              "Het certificaat van KOVA is niet uitgegeven voor het adres localhost; er is niets verzonden");
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(KovaClientTest, PlainHttpOffThisMachineOrNoServerSendsNothing)
{
    // Plain HTTP is accepted for this machine, as the earlier test shows, but not for an address
    // elsewhere. The limit of 30 seconds is far above the one second allowed below, so waiting for
    // a connection could not pass unnoticed.
    server.writeSettings({{"Endpoint", "http://192.0.2.1:8080/wsa/wsa1"}, {"TimeoutSeconds", "30"}});
    QElapsedTimer clock;
    clock.start();
    QString message;
    EXPECT_EQ(failure([] { MaakVerzaanvraagProxy()->gettariefgroep(applicationRow()); }, &message),
              KovaError::Kind::Refused);
    EXPECT_EQ(message, "Onbeveiligde verbinding met KOVA niet toegestaan; er is niets verzonden");
    EXPECT_LT(clock.elapsed(), 1000); // refused before any connection was tried

    // An address where nothing listens.
    QTcpServer listener;
    // Without a port number the system picks a free one. Closing the listener again leaves a port
    // on which nobody answers.
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const quint16 port = listener.serverPort();
    listener.close();
    server.writeSettings({{"Endpoint", QStringLiteral("http://127.0.0.1:%1/wsa/wsa1").arg(port)}});
    bool sent = true;
    EXPECT_EQ(failure([] { MaakVerzaanvraagProxy()->getdekking(applicationRow()); }, &message, &sent),
              KovaError::Kind::NoConnection);
    EXPECT_TRUE(message.startsWith("Geen verbinding met KOVA: ")) << message.toStdString();
    // The connection was never made, so here the client can be sure that nothing arrived. That
    // differs from a connection dropped after the request, which reports true.
    EXPECT_FALSE(sent);
}

// A connection that gives no answer is told in Dutch; the library's words go to the log only.
TEST_F(KovaClientTest, AConnectionWithoutAnAnswerSaysInDutchWhatHappened)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    const quint16 nobody = listener.serverPort();
    listener.close();
    // The two mismatched ports fail differently. Plain HTTP to the TLS port ends in a connection
    // closed without an answer, but https to the plain port already fails in the handshake, so it
    // counts as untrusted and the message can promise that nothing was sent.
    const struct {
        const char *name;
        QString endpoint;
        const char *scenario;
        KovaError::Kind kind;
        QString told;
    } cases[] = {
        {"dropped", server.tlsEndpoint(), "drop", KovaError::Kind::NoConnection,
         "Geen verbinding met KOVA: de verbinding werd verbroken zonder antwoord"},
        {"plain http to the TLS port", QStringLiteral("http://127.0.0.1:%1/wsa/wsa1").arg(server.tlsPort), "ok",
         KovaError::Kind::NoConnection, "Geen verbinding met KOVA: de verbinding werd verbroken zonder antwoord"},
        {"https to a plain port", QStringLiteral("https://127.0.0.1:%1/wsa/wsa1").arg(server.plainPort), "ok",
         KovaError::Kind::Untrusted,
         "Geen beveiligde verbinding met KOVA: de server op dit adres bood geen certificaat aan en spreekt geen "
         "https; er is niets verzonden"},
        {"nobody listening", QStringLiteral("http://127.0.0.1:%1/wsa/wsa1").arg(nobody), "ok",
         KovaError::Kind::NoConnection, "Geen verbinding met KOVA: op dit adres neemt niemand de verbinding aan"},
    };
    for (const auto &c : cases) {
        server.writeSettings({{"Endpoint", c.endpoint}, {"TimeoutSeconds", "5"}});
        server.answer(QStringLiteral("*=") + c.scenario);
        QString message;
        EXPECT_EQ(failure([] { MaakVerzaanvraagProxy()->gettariefgroep(applicationRow()); }, &message), c.kind)
            << c.name;
        // The whole text is compared, so words of the library added to the message would fail the
        // test.
        EXPECT_EQ(message, c.told) << c.name;
    }
}

// Goes through settings that are absent, readable by others and stored in the shared folder. In
// each case making the proxy already throws, before there is a call to send.
TEST_F(KovaClientTest, SettingsOthersCanReadOrInTheDataFolderAreRefused)
{
    QString message;
    QFile::remove(KovaSettings::filePath());
    EXPECT_EQ(failure([] { MaakVerzaanvraagProxy(); }, &message), KovaError::Kind::Settings);
    EXPECT_TRUE(message.startsWith("De instellingen voor KOVA ontbreken")) << message.toStdString();

    // Read permission for group and others is enough for a refusal. The message tells how to put
    // it right, but must not quote the password from the file.
    server.writeSettings({}, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                 QFileDevice::ReadOther);
    EXPECT_EQ(failure([] { MaakVerzaanvraagProxy(); }, &message), KovaError::Kind::Settings);
    EXPECT_TRUE(message.contains("chmod 600")) << message.toStdString();
    EXPECT_FALSE(message.contains(FakeInsurer::Wachtwoord));

    // The engine settings, and so webservice.ini, inside the data folder that every workstation shares.
    EngineSettings::setFilePathForTesting(dataFolder() + "/engine.ini");
    EngineSettings::Alias alias;
    alias.path = dataFolder();
    EngineSettings::setAlias(alias);
    server.writeSettings();
    EXPECT_EQ(failure([] { MaakVerzaanvraagProxy(); }, &message), KovaError::Kind::Settings);
    EXPECT_TRUE(message.contains("gegevensmap")) << message.toStdString();
    EXPECT_TRUE(server.requests().isEmpty());
}

// The call's timer counts milliseconds in an int: a number of seconds beyond its range would
// overflow it and leave the call without a time limit, the window frozen.
TEST_F(KovaClientTest, ATimeoutOutOfRangeIsRefusedBeforeAnythingIsSent)
{
    // 2147484 seconds is 2147484000 milliseconds, just above the largest int of 2147483647. 601 is
    // the first value above the limit, 0 and -5 lie below it, "30s" is not a number and the last
    // one does not even fit an int as seconds.
    for (const char *value : {"2147484", "3000000", "601", "0", "-5", "30s", "99999999999"}) {
        SCOPED_TRACE(value);
        server.writeSettings({{"TimeoutSeconds", value}});
        QString message;
        EXPECT_EQ(failure([] { MaakVerzaanvraagProxy(); }, &message), KovaError::Kind::Settings);
        EXPECT_TRUE(
            message.contains(QStringLiteral("TimeoutSeconds in %1 is \"%2\"; het moet een geheel aantal "
                                            "seconden van 1 tot en met 600 zijn")
                                 .arg(KovaSettings::filePath(), value)))
            << message.toStdString();
    }
    // The accepted side: an empty value gives the default of 30, 600 is the highest value allowed,
    // and blanks around the number are ignored.
    for (const auto &[value, seconds] : {std::pair{"", 30}, std::pair{"600", 600}, std::pair{" 1 ", 1}}) {
        server.writeSettings({{"TimeoutSeconds", value}});
        EXPECT_EQ(KovaSettings::read().timeoutSeconds, seconds) << value;
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

// Covers a successful call as well as three kinds of failure, since each takes another path
// through the client and could write something different to the log.
TEST_F(KovaClientTest, ThePasswordReachesNoLog)
{
    // Made first, so that messages from writing the settings and from the calls are both caught.
    MessageLog log;
    server.writeSettings({{"TimeoutSeconds", "1"}});
    for (const char *scenario : {"ok", "fault", "garbage", "drop"}) {
        server.answer(QStringLiteral("*=") + scenario);
        // Stays empty when the call succeeds; the checks below then pass, and the log is what
        // counts for that scenario.
        QString message;
        try {
            MaakVerzaanvraagProxy()->gettariefgroep(applicationRow());
        } catch (const KovaError &e) {
            message = e.message();
        }
        EXPECT_FALSE(message.contains(FakeInsurer::Wachtwoord)) << scenario;
        EXPECT_FALSE(message.contains(FakeInsurer::ServiceId)) << scenario;
    }
    EXPECT_FALSE(MessageLog::all().contains(FakeInsurer::Wachtwoord));
}
