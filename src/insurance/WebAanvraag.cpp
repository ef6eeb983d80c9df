/*
 * Keeps the state the wizard's steps share and runs their calls to the insurer's service.
 * Construction looks up the dealer number and takes over the sale's delivery date; a step then
 * builds a request with row() and sends it through call(), which leaves the error handling to
 * run(). There a refusal or a KovaError becomes a message and a false result, so the caller only
 * has to test for an answer.
 */
#include "insurance/WebAanvraag.h"

#include "insurance/AanmVerz.h"
#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/db/Table.h"
#include "platform/ui/Prompts.h"
#include "sales/VerkPart.h"
#include "shell/ZomDatM.h"

#include <QComboBox>
#include <QLineEdit>
#include <cmath>

namespace
{
const QString NoRows =
    QStringLiteral("Er is iets fout gegaan met de communicatie naar KOVA; svp opnieuw proberen!");
} // namespace

WebAanvraag::WebAanvraag(TInvoerenVerkoopPartForm &sale_, Table &tempTabel_,
                         TAanmakenVerzekeringForm *policyForm_, bool dealerEdition)
    : sale(sale_), tempTabel(tempTabel_), policyForm(policyForm_)
{
    Database &db = *RovenaDataModule->RovenaDataBase;
    // In the insurer's edition the shop is the dealer of the first insurer; else of the insurer
    // chosen on the policy form.
    QList<SqlRow> insurer;
    // Ordering by Nummer settles which insurer counts when two share a name; no match leaves
    // dealerNumber empty.
    if (!dealerEdition && policyForm)
        insurer = db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4")
                                .arg(q("Relatienummer"), q("VERZEKER"), q("Naam"), q("Nummer")),
                            {policyForm->VerzekeraarComboBox->currentText()});
    else
        insurer = db.select(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                .arg(q("Relatienummer"), q("VERZEKER"), q("Nummer")));
    if (!insurer.isEmpty())
        dealerNumber = insurer.first().value(0).toString().trimmed();
    ingangsdatum = sale.AfleverDatum;
}

QString WebAanvraag::scratch(const char *field) const
{
    if (!tempTabel.isActive() || tempTabel.isEmpty())
        return {};
    return tempTabel.field(QString::fromLatin1(field)).asString().trimmed();
}

Verzaanvraag::WsAanvraagRow WebAanvraag::row(const char *product, const char *application) const
{
    // Fields not set here stay null strings until the caller fills them.
    Verzaanvraag::WsAanvraagRow r;
    r["w100_prdcd"] = QString::fromLatin1(product);
    r["w100_dlrnr"] = dealerNumber;
    r["w100_ingdt"] = startDate;
    r["w100_applid"] = QString::fromLatin1(application);
    return r;
}

bool WebAanvraag::run(const std::function<const Verzaanvraag::Answer &(verzaanvraagObj &)> &operation,
                      bool commit)
{
    try {
        const std::unique_ptr<verzaanvraagObj> client = MaakVerzaanvraagProxy();
        // The reference points into the optional that call() holds, so it stays valid throughout
        // run().
        const Verzaanvraag::Answer &answer = operation(*client);
        if (!answer.plError)
            return true;
        const auto &errors = answer.ttError;
        Prompts::information(errors.isEmpty() ? NoRows : errors.value(errors.size() > 1 ? 1 : 0).ErrorMsg);
    } catch (const KovaError &e) {
        // Only a commit sets the flag; step 2's getdekking leaves commit at false and gets the
        // plain message.
        if (commit && e.mayHaveArrived()) {
            commitUncertain = true;
            Prompts::error(e.message() +
                           QStringLiteral("\rDe aanvraag kan wel bij KOVA zijn aangekomen; vraag het "
                                          "bij KOVA na voor u hem opnieuw verzendt."));
        } else {
            Prompts::error(e.message());
        }
    }
    return false;
}

void WebAanvraag::cancel()
{
    if (Overnemen && policyForm)
        policyForm->takeOnlinePremium({}, {}, {}, QStringLiteral("0,00"), QStringLiteral("0,00"));
}

// Relies on the tariff group that step 2 stores after a successful getdekking; before that tarCd
// is 0 and "0" would be passed on.
void WebAanvraag::takeOver(const KovaDekking &dekking)
{
    if (policyForm)
        policyForm->takeOnlinePremium(dekking.tekst, QString::number(gekozenTariefgroep.tarCd), ingangsdatum,
                                      dekking.premie, dekking.kosten);
}

// 5 March 2024 gives "05032024".
QString kovaDate(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("ddMMyyyy")) : QString(8, QLatin1Char(' '));
}

// Halves round away from zero: 1249.50 gives "1250". The integer cast keeps large amounts out of
// exponent notation.
QString wholeEuros(double amount)
{
    return QString::number(static_cast<qint64>(std::round(amount)));
}
