/*
 * Calls KOVA's SOAP service, one blocking request per method. A method names its operation and
 * parameters; Call::run checks the address, wraps them in an envelope, posts it and waits in an
 * event loop of its own, then returns the response element as a tree of nodes. The method reads
 * the rows it expects from that tree, readAnswer adds the error part that all answers share, and
 * blankedAnswer removes the credentials from the texts to be shown. Refusals, connection trouble
 * and bad answers leave as a KovaError, whose sent flag matters to a caller that thinks of trying
 * again.
 */
#include "insurance/VerzAanvraag.h"

#include "platform/sys/FaultText.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QTimer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <variant>

using namespace Verzaanvraag;

// The order ties three things together: the position of a value in WsAanvraagRow, the index
// fieldIndex gives for a name, and the order of the elements in the request. "w100_prdcd" is 0 and
// "w100_plsnr" is 1.
const std::array<const char *, AanvraagFieldCount> Verzaanvraag::AanvraagFields{
    "w100_prdcd",   "w100_plsnr",    "w100_tarcd",  "w100_twsnr",   "w100_targrp",  "w100_dlrnr",
    "w100_ingdt",   "w100_ontdt",    "w100_vnaam",  "w100_tnaam",   "w100_naam",    "w100_adres",
    "w100_hsnr",    "w100_pc",       "w100_wnpl",   "w100_lndcd",   "w100_gebdt",   "w100_sexe",
    "w100_reknr",   "w100_rekid",    "w100_tel",    "w100_email",   "w100_aandt",   "w100_merk",
    "w100_type",    "w100_framenr",  "w100_uvrcd",  "w100_slt1typ", "w100_slt1sl",  "w100_tagid",
    "w100_kntkn",   "w100_mldcd",    "w100_afgdt",  "w100_bouwjr",  "w100_bouwmnd", "w100_svjrn",
    "w100_dklblcd", "w100_betcd",    "w100_frmcd",  "w100_nieuw",   "w100_vrzbdr",  "w100_premie",
    "w100_kosten",  "w100_externid", "w100_dococd", "w100_applid",  "w100_info1",   "w100_info2"};

namespace
{
// An unknown name throws, so a misspelt field shows at its first use instead of reading or filling
// another one.
int fieldIndex(const char *field)
{
    for (int i = 0; i < AanvraagFieldCount; ++i)
        if (qstrcmp(AanvraagFields[i], field) == 0)
            return i;
    throw std::out_of_range(std::string("no application field ") + field);
}

const QString Unreadable = QStringLiteral("Het antwoord van KOVA is niet te lezen");
// 8388608 bytes. It is tested while the answer comes in, so a longer one is cut off before it is
// complete.
constexpr qint64 MaxAnswerBytes = 8 * 1024 * 1024;
constexpr int MaxDepth = 32;

// sent is true by default because the callers here already hold some answer, so the request had
// gone out.
KovaError unreadable(bool sent = true)
{
    return KovaError(KovaError::Kind::Unreadable, Unreadable, sent);
}

// What became of a connection that gave no answer, in the shop's words; the network library's
// own (often no more than "Unknown error") follow in brackets.
QString connectionProblem(QNetworkReply::NetworkError error, const QString &libraryText)
{
    QString what;
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        what = QStringLiteral("op dit adres neemt niemand de verbinding aan");
        break;
    case QNetworkReply::HostNotFoundError:
        what = QStringLiteral("de server van dit adres is niet gevonden");
        break;
    case QNetworkReply::TimeoutError:
        what = QStringLiteral("de verbinding kwam niet op tijd tot stand");
        break;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
        what = QStringLiteral("het netwerk is niet beschikbaar");
        break;
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        what = QStringLiteral("de proxyserver geeft geen verbinding");
        break;
    default:
        // A server that closes the connection, or one that speaks another protocol on this port
        // (plain http to a TLS port), leaves the library without a reason of its own.
        what = QStringLiteral("de verbinding werd verbroken zonder antwoord");
        break;
    }
    // The library's text goes only to the log. What is returned is the tail of a sentence, which
    // Call::run puts after "Geen verbinding met KOVA: ".
    FaultText::log(QStringLiteral("verbinding met KOVA"), libraryText);
    return what;
}

// Why the server's certificate was refused, in the shop's words; the library's own go to the log.
QString untrustedCertificate(const QList<QSslError> &errors, const QString &host)
{
    // The user gets one message however many errors there are, so all of them are logged first.
    for (const QSslError &e : errors)
        FaultText::log(QStringLiteral("certificaat van KOVA"), e.errorString());
    // True when at least one of the errors is of one of the given kinds.
    const auto any = [&](std::initializer_list<QSslError::SslError> kinds) {
        return std::any_of(errors.begin(), errors.end(), [&](const QSslError &e) {
            return std::find(kinds.begin(), kinds.end(), e.error()) != kinds.end();
        });
    };
    // A certificate nobody vouches for says more than its name: that comes first.
    if (!any({QSslError::HostNameMismatch, QSslError::CertificateExpired,
              QSslError::CertificateNotYetValid}) ||
        any({QSslError::SelfSignedCertificate, QSslError::SelfSignedCertificateInChain,
             QSslError::UnableToGetLocalIssuerCertificate, QSslError::UnableToGetIssuerCertificate,
             QSslError::UnableToVerifyFirstCertificate, QSslError::CertificateUntrusted,
             QSslError::CertificateRejected, QSslError::CertificateSignatureFailed}))
        return QStringLiteral("Het certificaat van KOVA is niet te vertrouwen; er is niets verzonden");
    // Before the name: a certificate that is both expired and issued for another address is
    // reported as expired.
    if (any({QSslError::CertificateExpired}))
        return QStringLiteral("Het certificaat van KOVA is verlopen; er is niets verzonden");
    if (any({QSslError::CertificateNotYetValid}))
        return QStringLiteral(
            "Het certificaat van KOVA is nog niet geldig; controleer de datum en de tijd van deze "
            "computer. Er is niets verzonden");
    // Only a wrong name is left. The first test took the lists without a name or date error, and
    // the two after it took the date errors.
    return QStringLiteral(
               "Het certificaat van KOVA is niet uitgegeven voor het adres %1; er is niets verzonden")
        .arg(FaultText::shownName(host));
}

// One in parameter of a call.
struct Param {
    QString name;
    // The row is held by pointer and not copied, so it must live until envelope() has run, and it
    // may not be null. The methods below pass the address of their own argument, which outlives
    // the blocking call.
    std::variant<QString, int, const WsAanvraagRow *> value;
};

const QString SoapEnvelope = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString SoapEncoding = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
const QString XmlSchema = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString XmlSchemaInstance = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// Builds the nesting Envelope, Body, operation, parameters. The operation also goes into the type
// names, so a row is written differently for each operation.
QByteArray envelope(const QString &operation, const QList<Param> &params)
{
    QByteArray body;
    QXmlStreamWriter w(&body);
    w.writeStartDocument();
    // Declared before the first element, so that the writer puts them on the Envelope with exactly
    // these prefixes. They cannot be left to the writer: "xsd:string" and "ns:..." below are
    // attribute values, in which it sees no use of a prefix.
    w.writeNamespace(SoapEnvelope, QStringLiteral("soap"));
    w.writeNamespace(SoapEncoding, QStringLiteral("soapenc"));
    w.writeNamespace(XmlSchema, QStringLiteral("xsd"));
    w.writeNamespace(XmlSchemaInstance, QStringLiteral("xsi"));
    w.writeNamespace(Namespace, QStringLiteral("ns"));
    w.writeStartElement(SoapEnvelope, QStringLiteral("Envelope"));
    w.writeAttribute(SoapEnvelope, QStringLiteral("encodingStyle"), SoapEncoding);
    w.writeStartElement(SoapEnvelope, QStringLiteral("Body"));
    w.writeStartElement(Namespace, operation);
    // Writes one value with its type. The writer escapes the text, so "A&B" goes out as "A&amp;B"
    // and must not be escaped beforehand.
    const auto typed = [&w](const QString &name, const QString &type, const QString &value) {
        w.writeStartElement(name);
        w.writeAttribute(XmlSchemaInstance, QStringLiteral("type"), type);
        w.writeCharacters(value);
        w.writeEndElement();
    };
    for (const Param &p : params) {
        if (const auto *text = std::get_if<QString>(&p.value)) {
            typed(p.name, QStringLiteral("xsd:string"), *text);
        } else if (const auto *number = std::get_if<int>(&p.value)) {
            typed(p.name, QStringLiteral("xsd:int"), QString::number(*number));
        } else {
            const WsAanvraagRow &row = *std::get<const WsAanvraagRow *>(p.value);
            // For getdekking the row type is "getdekking_ttWsAanvraagRow", the array
            // "ns:ArrayOfgetdekking_ttWsAanvraagRow" and its arrayType
            // "ns:getdekking_ttWsAanvraagRow[1]": one row per call.
            const QString rowType = operation + QStringLiteral("_ttWsAanvraagRow");
            w.writeStartElement(p.name);
            w.writeAttribute(XmlSchemaInstance, QStringLiteral("type"),
                             QStringLiteral("ns:ArrayOf") + rowType);
            w.writeAttribute(SoapEncoding, QStringLiteral("arrayType"),
                             QStringLiteral("ns:%1[1]").arg(rowType));
            w.writeStartElement(QStringLiteral("item"));
            w.writeAttribute(XmlSchemaInstance, QStringLiteral("type"), QStringLiteral("ns:") + rowType);
            // Empty values are written too, so each request carries the full set of fields.
            for (int i = 0; i < AanvraagFieldCount; ++i)
                typed(QString::fromLatin1(AanvraagFields[i]), QStringLiteral("xsd:string"), row.values[i]);
            w.writeEndElement();
            w.writeEndElement();
        }
    }
    // Also closes the elements still open: the operation, Body and Envelope.
    w.writeEndDocument();
    return body;
}

// An element of the answer: its local name, its text and its child elements.
struct Node {
    // Without the prefix, which a server is free to choose: "soap:Body" and "SOAP-ENV:Body" are
    // both "Body".
    QString name;
    QString text;
    // Set by xsi:nil; text() then gives an empty string whatever the element holds.
    bool nil = false;
    QList<Node> children;

    const Node *child(const QString &local) const
    {
        // Looks at direct children only and gives the first match. The pointer is into this node's
        // list and lasts no longer than the node.
        for (const Node &c : children)
            if (c.name == local)
                return &c;
        return nullptr;
    }
};

// The answer's document; a DTD, an entity reference or bad XML makes it unreadable.
Node parse(const QByteArray &bytes)
{
    QXmlStreamReader r(bytes);
    Node root;
    QList<Node *> open{&root};
    while (!r.atEnd()) {
        switch (r.readNext()) {
        // Without a DTD no entities can be declared. The built-in ones, such as &amp;, are not
        // affected: the reader delivers them as plain characters.
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            throw unreadable();
        case QXmlStreamReader::StartElement: {
            if (open.size() > MaxDepth)
                throw unreadable();
            Node node;
            node.name = r.name().toString();
            const QStringView nil = r.attributes().value(XmlSchemaInstance, QStringLiteral("nil"));
            node.nil = nil == QLatin1String("true") || nil == QLatin1String("1");
            // Appended first and pointed to afterwards: the pointer must be to the copy in the
            // list, not to the local node.
            open.last()->children.append(node);
            open.append(&open.last()->children.last());
            break;
        }
        case QXmlStreamReader::EndElement:
            open.removeLast();
            break;
        case QXmlStreamReader::Characters:
            // One text can arrive in several pieces, so they are joined. An element with children
            // also collects the white space between them.
            open.last()->text += r.text();
            break;
        default:
            break;
        }
    }
    // The loop ends on an error as well as at the end of the document, so only this test tells a
    // complete answer from one that was cut short.
    if (r.hasError() || root.children.size() != 1)
        throw unreadable();
    return std::move(root.children.first());
}

QString text(const Node &row, const char *field)
{
    // A missing element, a nil one and an empty one all read as an empty string.
    const Node *n = row.child(QString::fromLatin1(field));
    return n && !n->nil ? n->text : QString();
}

int integer(const Node &row, const char *field)
{
    const QString t = text(row, field).trimmed();
    // A missing number reads as 0, so the caller cannot tell it from a 0 that was sent. Other
    // text, "12a" or a number too large for an int, makes the whole answer unreadable.
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int value = t.toInt(&ok);
    if (!ok)
        throw unreadable();
    return value;
}

// xsd:decimal: digits with a point.
Money decimal(const Node &row, const char *field)
{
    const QString t = text(row, field).trimmed();
    if (t.isEmpty())
        return {};
    static const QRegularExpression form(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!form.match(t).hasMatch())
        throw unreadable();
    try {
        return Money::fromDouble(t.toDouble());
    } catch (const AmountOutOfRange &) {
        // An amount Money cannot hold is reported like other bad content, so callers need to
        // handle only KovaError for it.
        throw unreadable();
    }
}

bool boolean(const Node &response, const char *field)
{
    const Node *n = response.child(QString::fromLatin1(field));
    // Unlike the other readers this one takes no default: an answer that leaves out whether it
    // failed must not pass for a success.
    if (!n)
        throw unreadable();
    const QString t = n->text.trimmed();
    if (t == QLatin1String("true") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("0"))
        return false;
    throw unreadable();
}

// The rows of an encoded array out parameter; a missing array holds none.
template <class Row>
QList<Row> rows(const Node &response, const char *array, const std::function<Row(const Node &)> &read)
{
    QList<Row> result;
    if (const Node *a = response.child(QString::fromLatin1(array)))
        for (const Node &item : a->children)
            result.append(read(item));
    return result;
}

void readAnswer(const Node &response, Answer &answer)
{
    // Required in every answer, so a response without plError is refused even when its rows were
    // read.
    answer.plError = boolean(response, "plError");
    answer.ttError = rows<ErrorRow>(response, "ttError", [](const Node &n) {
        return ErrorRow{text(n, "Key1"),    text(n, "Key2"),      text(n, "Key3"),    text(n, "FieldName"),
                        text(n, "ErrorId"), text(n, "ErrorType"), text(n, "ErrorMsg")};
    });
}

// The request's body, readable once: Qt's transport sends a request again by itself when the
// connection drops before the answer, and an application must not reach the service twice unasked.
class OnceOnlyBody : public QIODevice
{
public:
    explicit OnceOnlyBody(QByteArray data) : m_data(std::move(data)) { open(QIODevice::ReadOnly); }
    // Tells Qt that the body cannot be rewound; together with the refusal in reset() a second
    // sending ends in an error.
    bool isSequential() const override { return true; }
    // The base class counts what it has already buffered from readData, which m_pos has passed.
    qint64 bytesAvailable() const override { return m_data.size() - m_pos + QIODevice::bytesAvailable(); }
    bool reset() override { return false; }

protected:
    qint64 readData(char *out, qint64 max) override
    {
        // Never more than what is left: of 10 bytes with 6 read, a request for 8 gets 4.
        const qint64 n = std::min<qint64>(max, m_data.size() - m_pos);
        memcpy(out, m_data.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_pos = 0;
};

bool isLoopback(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}
} // namespace

QString &WsAanvraagRow::operator[](const char *field)
{
    return values[fieldIndex(field)];
}

const QString &WsAanvraagRow::operator[](const char *field) const
{
    return values[fieldIndex(field)];
}

// One request and its answer's response element.
struct verzaanvraagObj::Call {
    static Node run(const KovaSettings &s, const QString &operation, QList<Param> params)
    {
        // The address is checked first, and the CA file further down, before anything is posted,
        // so these messages can say that nothing was sent.
        const QString scheme = s.endpoint.scheme().toLower();
        if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
            throw KovaError(
                KovaError::Kind::Refused,
                QStringLiteral("Het adres van KOVA is geen http- of https-adres; er is niets verzonden"));
        // The body holds the password, and plain http would carry it readable over the network. It
        // is accepted only towards this machine or when the settings allow it.
        if (scheme == QLatin1String("http") && !s.allowPlainHttp && !isLoopback(s.endpoint.host()))
            throw KovaError(
                KovaError::Kind::Refused,
                QStringLiteral("Onbeveiligde verbinding met KOVA niet toegestaan; er is niets verzonden"));

        // Each prepend goes to the front, so the password comes first here to end up second:
        // pcServiceId, pcWachtwoord, then the call's own parameters.
        params.prepend(Param{QStringLiteral("pcWachtwoord"), s.wachtwoord});
        params.prepend(Param{QStringLiteral("pcServiceId"), s.serviceId});
        const QByteArray body = envelope(operation, params);

        QNetworkRequest request(s.endpoint);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
        request.setRawHeader(QByteArrayLiteral("SOAPAction"), QByteArrayLiteral("\"\""));
        // A redirect is not followed, so the credentials go to no other address than the one set.
        // Its 3xx status is refused further down.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        if (scheme == QLatin1String("https")) {
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.setProtocol(QSsl::TlsV1_2OrLater);
            tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
            QList<QSslCertificate> cas = QSslConfiguration::systemCaCertificates();
            // An own CA file adds to the system's certificates and does not replace them. A file
            // that yields none stops the call here, where the message can name the file.
            if (!s.caFile.isEmpty()) {
                const QList<QSslCertificate> own = QSslCertificate::fromPath(s.caFile, QSsl::Pem);
                if (own.isEmpty())
                    throw KovaError(
                        KovaError::Kind::Settings,
                        QStringLiteral("Het CA-certificaat %1 voor KOVA is niet te lezen; er is niets "
                                       "verzonden")
                            .arg(s.caFile));
                cas += own;
            }
            tls.setCaCertificates(cas);
            request.setSslConfiguration(tls);
        }

        QNetworkAccessManager manager;
        manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        // Qt needs the length stated because a sequential device has no known size. Only with it
        // does the next attribute work, which keeps Qt from copying the body into a buffer that it
        // could send again.
        request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        OnceOnlyBody upload(body);
        QNetworkReply *reply = manager.post(request, &upload);
        // The handlers below only set these flags and abort; the exceptions are thrown after the
        // loop, since Qt does not support exceptions that pass through its event loop.
        bool timedOut = false, tooLarge = false, untrusted = false, sent = false;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        // One limit for the whole exchange, connecting and receiving included; progress does not
        // restart it.
        QObject::connect(&timer, &QTimer::timeout, reply, [&] {
            timedOut = true;
            reply->abort();
        });
        QList<QSslError> certificateErrors;
        QObject::connect(reply, &QNetworkReply::sslErrors, reply, [&](const QList<QSslError> &errors) {
            // The errors are recorded and not ignored, so Qt breaks off the handshake before the
            // request goes out.
            untrusted = true;
            certificateErrors += errors;
        });
        // Becomes true only when the whole body was handed over. A timeout or a lost connection
        // passes it on, so the caller can tell whether the service may have the request.
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [&](qint64 done, qint64 total) {
            if (total > 0 && done >= total)
                sent = true;
        });
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 received, qint64) {
            if (received > MaxAnswerBytes) {
                tooLarge = true;
                reply->abort();
            }
        });
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        timer.start(s.timeoutSeconds * 1000);
        // A reply that has already finished would never quit the loop. User input is held back
        // while waiting, so a second click cannot start another call inside this one.
        if (!reply->isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        timer.stop();
        // Declared after the manager and the upload, so the reply is deleted before both, also
        // when one of the exceptions below is thrown.
        const std::unique_ptr<QNetworkReply> owned(reply);

        // The flags come before the reply's own error: an aborted reply reports a cancelled
        // operation and would otherwise pass for a lost connection.
        if (timedOut)
            throw KovaError(KovaError::Kind::Timeout, QStringLiteral("KOVA antwoordt niet"), sent);
        if (tooLarge)
            throw unreadable();
        if (untrusted)
            throw KovaError(KovaError::Kind::Untrusted,
                            untrustedCertificate(certificateErrors, s.endpoint.host()));
        // A handshake that failed before any certificate came: the server does not speak TLS there.
        if (reply->error() == QNetworkReply::SslHandshakeFailedError) {
            FaultText::log(QStringLiteral("verbinding met KOVA"), s.blanked(reply->errorString()));
            throw KovaError(
                KovaError::Kind::Untrusted,
                QStringLiteral("Geen beveiligde verbinding met KOVA: de server op dit adres bood geen "
                               "certificaat aan en spreekt geen https; er is niets verzonden"));
        }
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // No status means that no HTTP answer came at all.
        if (!status.isValid())
            throw KovaError(KovaError::Kind::NoConnection,
                            QStringLiteral("Geen verbinding met KOVA: ") +
                                connectionProblem(reply->error(), s.blanked(reply->errorString())),
                            sent);
        const QByteArray answer = reply->readAll();
        const int code = status.toInt();
        // 500 is let through because SOAP 1.1 sends its faults with that status; 302 or 404 is
        // refused without looking at the content.
        if (code != 200 && code != 500)
            throw unreadable();
        const Node envelopeNode = parse(answer);
        const Node *bodyNode = envelopeNode.name == QLatin1String("Envelope")
                                   ? envelopeNode.child(QStringLiteral("Body"))
                                   : nullptr;
        if (!bodyNode || bodyNode->children.isEmpty())
            throw unreadable();
        const Node &response = bodyNode->children.first();
        // The service's own errorMessage in the detail goes before the general faultstring. A
        // fault with neither is unreadable. The message is blanked because it may repeat what was
        // sent.
        if (response.name == QLatin1String("Fault")) {
            QString message;
            if (const Node *detail = response.child(QStringLiteral("detail")))
                if (const Node *fault = detail->child(QStringLiteral("FaultDetail")))
                    message = text(*fault, "errorMessage").trimmed();
            if (message.isEmpty())
                message = text(response, "faultstring").trimmed();
            if (message.isEmpty())
                throw unreadable();
            throw KovaError(KovaError::Kind::Fault, s.blanked(message));
        }
        // The answer must belong to the question: getdekking accepts only getdekkingResponse. A
        // 500 that holds no fault ends here too.
        if (code != 200 || response.name != operation + QStringLiteral("Response"))
            throw unreadable();
        // Returned as a copy, because the reference points into the local envelope tree.
        return response;
    }
};

// Nothing is sent yet; each call uses the settings kept here.
verzaanvraagObj::verzaanvraagObj(KovaSettings settings) : m_settings(std::move(settings)) {}
verzaanvraagObj::~verzaanvraagObj() = default;

namespace
{
// The error rows' texts are shown: the credentials are blanked there too.
template <class A> A blankedAnswer(A answer, const KovaSettings &s)
{
    // Works on the answer's own copy and changes only ErrorMsg; the other fields of a row stay as
    // received.
    for (ErrorRow &e : answer.ttError)
        e.ErrorMsg = s.blanked(e.ErrorMsg);
    return answer;
}
} // namespace

BerichtenAnswer verzaanvraagObj::getberichten(int piDlrNr)
{
    const Node r =
        Call::run(m_settings, QStringLiteral("getberichten"), {{QStringLiteral("piDlrNr"), piDlrNr}});
    BerichtenAnswer a;
    a.ttWsMessage = rows<WsMessageRow>(r, "ttWsMessage", [](const Node &n) {
        // The values fill the row by position, so their order must follow the fields of
        // WsMessageRow. The same holds for the rows in the methods below.
        return WsMessageRow{integer(n, "t200_KlntId"), integer(n, "t200_DlrNr"), text(n, "t200_Datum"),
                            integer(n, "t200_Status"), text(n, "t200_Naam"),     integer(n, "t200_PrdCd"),
                            text(n, "t200_Plsnr"),     text(n, "t200_Text"),     integer(n, "t200_AvNr")};
    });
    readAnswer(r, a);
    return blankedAnswer(a, m_settings);
}

DealersAnswer verzaanvraagObj::getdealers(int piDlrNr)
{
    const Node r =
        Call::run(m_settings, QStringLiteral("getdealers"), {{QStringLiteral("piDlrNr"), piDlrNr}});
    DealersAnswer a;
    a.ttWsDealer = rows<WsDealerRow>(r, "ttWsDealer", [](const Node &n) {
        // DlrPc1 is read as a number, so text in it makes the whole answer unreadable; DlrPc2
        // takes text as it comes.
        return WsDealerRow{integer(n, "DlrNr"),  text(n, "DlrNaam"), text(n, "DlrAdres"), text(n, "DlrHsnr"),
                           integer(n, "DlrPc1"), text(n, "DlrPc2"),  text(n, "DlrWnpl")};
    });
    readAnswer(r, a);
    return blankedAnswer(a, m_settings);
}

DekkingAnswer verzaanvraagObj::getdekking(const WsAanvraagRow &ttWsAanvraag)
{
    const Node r = Call::run(m_settings, QStringLiteral("getdekking"),
                             {{QStringLiteral("ttWsAanvraag"), &ttWsAanvraag}});
    DekkingAnswer a;
    a.ttDekking = rows<DekkingRow>(r, "ttDekking", [](const Node &n) {
        // Staffel, Premie and Kosten go through decimal(), so an empty one becomes a default Money
        // and a malformed one refuses the answer.
        return DekkingRow{integer(n, "DkCd"),    integer(n, "DkLblCd"), decimal(n, "Staffel"),
                          integer(n, "DkOrder"), text(n, "SelOms"),     text(n, "TarOms"),
                          text(n, "LTyd"),       text(n, "DkOms"),      text(n, "LblOms"),
                          decimal(n, "Premie"),  decimal(n, "Kosten")};
    });
    readAnswer(r, a);
    return blankedAnswer(a, m_settings);
}

CommitAnswer verzaanvraagObj::getcommitaanvraag(const WsAanvraagRow &ttWsAanvraag)
{
    const Node r = Call::run(m_settings, QStringLiteral("getcommitaanvraag"),
                             {{QStringLiteral("ttWsAanvraag"), &ttWsAanvraag}});
    CommitAnswer a;
    // Stands directly in the response and not in a row. It is 0 when absent, so plError and the
    // error rows have to be looked at as well.
    a.piAvNr = integer(r, "piAvNr");
    readAnswer(r, a);
    return blankedAnswer(a, m_settings);
}

ProductenAnswer verzaanvraagObj::getproducten(int piDlrNr)
{
    const Node r =
        Call::run(m_settings, QStringLiteral("getproducten"), {{QStringLiteral("piDlrNr"), piDlrNr}});
    ProductenAnswer a;
    a.ttProduct = rows<ProductRow>(r, "ttProduct", [](const Node &n) {
        return ProductRow{integer(n, "PrdCd"), text(n, "PrdNaam"), text(n, "PrdOms")};
    });
    readAnswer(r, a);
    return blankedAnswer(a, m_settings);
}

TariefgroepAnswer verzaanvraagObj::gettariefgroep(const WsAanvraagRow &ttWsAanvraag)
{
    const Node r = Call::run(m_settings, QStringLiteral("gettariefgroep"),
                             {{QStringLiteral("ttWsAanvraag"), &ttWsAanvraag}});
    TariefgroepAnswer a;
    // Three arrays from one response, each read on its own: one that is missing gives an empty
    // list and does not disturb the others.
    a.ttTarWs = rows<TarWsRow>(r, "ttTarWs", [](const Node &n) {
        return TarWsRow{integer(n, "PrdCd"), integer(n, "TarCd"), integer(n, "TwsNr"),
                        text(n, "TwsOms"),   text(n, "PrdName"),  text(n, "PrdOms")};
    });
    a.ttDefinitions = rows<DefinitionsRow>(r, "ttDefinitions", [](const Node &n) {
        return DefinitionsRow{integer(n, "DefId"), integer(n, "DefValue"), text(n, "DefDescr")};
    });
    a.ttLand = rows<LandRow>(r, "ttLand", [](const Node &n) {
        return LandRow{integer(n, "LndCd"), text(n, "LndOms")};
    });
    readAnswer(r, a);
    return blankedAnswer(a, m_settings);
}

std::unique_ptr<verzaanvraagObj> MaakVerzaanvraagProxy()
{
    // The settings are read each time a proxy is made, so a change to them reaches the next proxy
    // and not one that already exists.
    return std::make_unique<verzaanvraagObj>(KovaSettings::read());
}
