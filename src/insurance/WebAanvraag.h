#pragma once

#include "insurance/VerzAanvraag.h"
#include "platform/ui/Prompts.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class Table;
class TAanmakenVerzekeringForm;
class TInvoerenVerkoopPartForm;

struct KovaTariefgroep {
    int tarCd = 0, twsNr = 0;
    QString omschrijving;
};
struct KovaKeuze {
    int code = 0;
    QString omschrijving;
};
struct KovaDekking {
    int labelCode = 0;
    QString tekst;
    QString premie, kosten; // two decimals, a decimal comma
};

// The application as step 3 shows it and step 4 and the two layouts print it.
struct KovaAanvraagValues {
    QString ingangsdatum, tariefgroep, voorwaarden, geboortedatum, verzekerdBedrag;
    QString dekking, premie, kosten;
    int aanhef = 0; // 0 dhr, 1 mevr, 2 anders
    QString voornaam, tussenvoegsel, achternaam, adres, huisnummer, postcode, woonplaats, land,
        rekeningnummer;
    bool nieuw = true;
    QString bouwjaar, merk, type, framenummer, typeSlot, sleutelnummer, chipId;
    QString datumAanvraag;
    QString relatie; // dealer number, a blank and the shop's name
    int aanvraagnummer = 0;
    QList<KovaDekking> dekkingen; // the offer's table
};

// The state of the online application wizard, kept apart from its four step forms: the mode, the
// dealer, the start date, the lists the service sent, the choices made and the back flags. A call
// that fails or is refused changes none of it.
class WebAanvraag
{
public:
    static constexpr int MaxTariefgroepen = 20, MaxSloten = 20, MaxLanden = 5, MaxDekkingen = 20;

    // policyForm: the policy form the wizard was opened from, nothing when a finished sale opened it.
    WebAanvraag(TInvoerenVerkoopPartForm &sale, Table &tempTabel, TAanmakenVerzekeringForm *policyForm,
                bool dealerEdition);

    bool Overnemen = false;
    QString dealerNumber;
    QString startDate; // ddmmyyyy
    QDate ingangsdatum;
    QList<KovaTariefgroep> tariefgroepen;
    QList<KovaKeuze> sloten, landen;
    KovaTariefgroep gekozenTariefgroep;
    KovaKeuze gekozenLand;
    QList<KovaDekking> dekkingen;
    bool back[3] = {false, false, false};
    // Step 2's fields as they were sent, for step 3 and for a step 2 shown again.
    std::optional<QString> postcode, geboortedatum, verzekerdBedrag;
    // The last application sent may have reached the service without its answer coming back.
    bool commitUncertain = false;

    TInvoerenVerkoopPartForm &sale;
    Table &tempTabel;
    TAanmakenVerzekeringForm *const policyForm;

    // The scratch row's field, trimmed; empty without a row.
    QString scratch(const char *field) const;
    // An application row with the product, dealer, start date and application id of the calls.
    Verzaanvraag::WsAanvraagRow row(const char *product, const char *application) const;

    // Runs one call on a new client and applies the answer rule: a refusal shows its message (the
    // second error row's, or the only one's, or the wizard's own), a failure its own, and nothing
    // comes back. commit: a failure after which the application may have arrived is remembered.
    template <class A>
    std::optional<A> call(const std::function<A(verzaanvraagObj &)> &operation, bool commit = false)
    {
        std::optional<A> answer;
        const bool ok = run(
            [&](verzaanvraagObj &client) -> const Verzaanvraag::Answer & {
                answer = operation(client);
                return *answer;
            },
            commit);
        if (!ok)
            answer.reset();
        return answer;
    }

    // "&Annuleren": with Overnemen the policy form loses the coverage, start date and amounts.
    void cancel();
    // "Overnemen": the chosen coverage, the start date, premium and costs into the policy form.
    void takeOver(const KovaDekking &dekking);

private:
    bool run(const std::function<const Verzaanvraag::Answer &(verzaanvraagObj &)> &operation, bool commit);
};

// The first rows of an answer, up to the limit; each row past it is told: "Meer dan <limit> <what>
// gevonden!, Neem contact op met Orvicon-IT".
template <class Row, class Item>
QList<Item> kovaFirst(const QList<Row> &rows, int limit, const QString &what,
                      const std::function<Item(const Row &)> &item)
{
    QList<Item> result;
    for (const Row &row : rows) {
        if (result.size() < limit)
            result.append(item(row));
        else
            Prompts::information(QStringLiteral("Meer dan %1 %2 gevonden!, Neem contact op met Orvicon-IT")
                                     .arg(limit)
                                     .arg(what));
    }
    return result;
}

// A date as the service takes it: ddmmyyyy; no date is eight blanks, as the empty date mask gives.
QString kovaDate(const QDate &date);
// An amount in whole euros, as text.
QString wholeEuros(double amount);
