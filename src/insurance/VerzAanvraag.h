#pragma once

#include "insurance/KovaSettings.h"
#include "platform/core/Money.h"

#include <QList>
#include <QString>
#include <array>
#include <memory>

// The insurer's SOAP service verzaanvraagObj (namespace urn:kova:verzaanvraag:verzaanvraag): SOAP 1.1,
// rpc style with SOAP encoding, UTF-8, an empty SOAPAction. Every operation takes the service user
// name and password first and answers plError with the error rows last.
namespace Verzaanvraag
{

inline const QString Namespace = QStringLiteral("urn:kova:verzaanvraag:verzaanvraag");

// The application row: 48 text fields, in the order the row type declares them. The same row goes
// to gettariefgroep, getdekking and getcommitaanvraag under each operation's own type name.
constexpr int AanvraagFieldCount = 48;
extern const std::array<const char *, AanvraagFieldCount> AanvraagFields;

struct WsAanvraagRow {
    std::array<QString, AanvraagFieldCount> values;
    // By field name; an unknown name is a programming error and throws std::out_of_range.
    QString &operator[](const char *field);
    const QString &operator[](const char *field) const;
};

struct ErrorRow {
    QString Key1, Key2, Key3, FieldName, ErrorId, ErrorType, ErrorMsg;
};
struct TarWsRow {
    int PrdCd = 0, TarCd = 0, TwsNr = 0;
    QString TwsOms, PrdName, PrdOms;
};
struct DefinitionsRow {
    int DefId = 0, DefValue = 0;
    QString DefDescr;
};
struct LandRow {
    int LndCd = 0;
    QString LndOms;
};
struct DekkingRow {
    int DkCd = 0, DkLblCd = 0;
    Money Staffel;
    int DkOrder = 0;
    QString SelOms, TarOms, LTyd, DkOms, LblOms;
    Money Premie, Kosten;
};
struct WsMessageRow {
    int t200_KlntId = 0, t200_DlrNr = 0;
    QString t200_Datum;
    int t200_Status = 0;
    QString t200_Naam;
    int t200_PrdCd = 0;
    QString t200_Plsnr, t200_Text;
    int t200_AvNr = 0;
};
struct WsDealerRow {
    int DlrNr = 0;
    QString DlrNaam, DlrAdres, DlrHsnr;
    int DlrPc1 = 0;
    QString DlrPc2, DlrWnpl;
};
struct ProductRow {
    int PrdCd = 0;
    QString PrdNaam, PrdOms;
};

// What every answer ends with.
struct Answer {
    bool plError = false;
    QList<ErrorRow> ttError;
};
struct BerichtenAnswer : Answer {
    QList<WsMessageRow> ttWsMessage;
};
struct DealersAnswer : Answer {
    QList<WsDealerRow> ttWsDealer;
};
struct DekkingAnswer : Answer {
    QList<DekkingRow> ttDekking;
};
struct CommitAnswer : Answer {
    int piAvNr = 0;
};
struct ProductenAnswer : Answer {
    QList<ProductRow> ttProduct;
};
struct TariefgroepAnswer : Answer {
    QList<TarWsRow> ttTarWs;
    QList<DefinitionsRow> ttDefinitions;
    QList<LandRow> ttLand;
};

} // namespace Verzaanvraag

// A client of the service at the configured address. Each operation sends one request and waits for
// its answer (at most the configured time); a failure throws KovaError with its message. Over https
// the server's certificate is checked (TLS 1.2 or later, the host name, the system's CAs and the
// configured one); a plain http address off this machine is refused unless the settings allow it.
// The credentials go only to the configured address: a redirect is not followed.
class verzaanvraagObj
{
public:
    explicit verzaanvraagObj(KovaSettings settings);
    ~verzaanvraagObj();
    verzaanvraagObj(const verzaanvraagObj &) = delete;
    verzaanvraagObj &operator=(const verzaanvraagObj &) = delete;

    Verzaanvraag::BerichtenAnswer getberichten(int piDlrNr);
    Verzaanvraag::DealersAnswer getdealers(int piDlrNr);
    Verzaanvraag::DekkingAnswer getdekking(const Verzaanvraag::WsAanvraagRow &ttWsAanvraag);
    Verzaanvraag::CommitAnswer getcommitaanvraag(const Verzaanvraag::WsAanvraagRow &ttWsAanvraag);
    Verzaanvraag::ProductenAnswer getproducten(int piDlrNr);
    Verzaanvraag::TariefgroepAnswer gettariefgroep(const Verzaanvraag::WsAanvraagRow &ttWsAanvraag);

    const KovaSettings &settings() const { return m_settings; }

private:
    struct Call;
    KovaSettings m_settings;
};

// A new client bound to the address of webservice.ini; throws KovaError when the settings are unfit.
std::unique_ptr<verzaanvraagObj> MaakVerzaanvraagProxy();
