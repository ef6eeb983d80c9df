/*
 * Connects the general posting form to the LBX import tables. The constructor reads accounts,
 * debtor and VAT rates from the ini file and proposes a period, year and journal. fieldsAreValid()
 * later parses those three fields into the same m_settings, from which makeTarget() builds the
 * tables, so validation has to come before the target is made.
 */
#include "reports/DoorbLBX.h"

#include "platform/core/DutchFormat.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "reports/OnwDBLBX.h"
#include "shell/RovenaIni.h"

#include <QDate>
#include <QFormLayout>
#include <QLineEdit>

namespace
{
// The debtor's name is empty unless the shop set one.
constexpr RovenaIni::Key KlantNaam = RovenaIni::LbxKlantNaam.withDefault("");

QLineEdit *edit(const char *name, int maxLength, const QString &text)
{
    auto *e = FormWidgets::named(new QLineEdit, name);
    e->setMaxLength(maxLength);
    e->setText(text);
    return e;
}
} // namespace

TDoorboekingLBXForm::TDoorboekingLBXForm() : PostingForm("DoorboekingLBXForm", QStringLiteral("Doorboeken naar LBX"))
{
    const RovenaSettings ini;
    const QDate today = QDate::currentDate();
    // "MM" keeps the leading zero, so March is proposed as "03"; the limit of 2 characters fits
    // that form.
    PeriodeEdit = edit("PeriodeEdit", 2, today.toString(QStringLiteral("MM")));
    BoekjaarEdit = edit("BoekjaarEdit", 4, QString::number(today.year()));
    DagboekEdit = edit("DagboekEdit", 4, ini.read(RovenaIni::LbxDagboek));
    Fields->addRow(QStringLiteral("Periode"), PeriodeEdit);
    Fields->addRow(QStringLiteral("Boekjaar"), BoekjaarEdit);
    Fields->addRow(QStringLiteral("Dagboek"), DagboekEdit);

    m_settings.folder = ini.localPathToWrite(RovenaIni::LbxPad);
    m_settings.klantNaam = ini.read(KlantNaam);
    m_settings.rekBtwHoog = ini.read(RovenaIni::LbxRekBtwHoog);
    m_settings.rekBtwLaag = ini.read(RovenaIni::LbxRekBtwLaag);
    m_settings.rekDebiteuren = ini.read(RovenaIni::LbxRekDebiteuren);
    // Problems are gathered rather than reported one by one, so that a single refusal names each
    // wrong setting.
    QStringList problems;
    const QString klantNr = ini.read(RovenaIni::LbxKlantNr).trimmed();
    if (!klantNr.isEmpty()) {
        if (const std::optional<int> number = parseWholeNumber(klantNr))
            m_settings.klantNr = *number;
        else
            problems << QStringLiteral("De instelling KLANTNR in sectie DOORBOEKINGLBX van rovena.ini (\"%1\") is geen "
                                       "geheel getal.")
                            .arg(klantNr);
    }
    // Each key is paired with the address of the field it fills. The first entry spells out
    // std::pair because the list's element type is deduced from it; the second is then converted
    // to that type.
    for (const auto &[key, rate] : {std::pair{RovenaIni::Btw1, &m_settings.btw1}, {RovenaIni::Btw2, &m_settings.btw2}}) {
        // exists() is asked first so that a missing rate counts as a problem, whatever read()
        // would return for it. A missing and an unreadable rate both end up as nullopt, and the
        // field then keeps its initial value.
        const std::optional<double> value =
            ini.exists(key) ? DutchFormat::parseAmount(ini.read(key).trimmed()) : std::nullopt;
        if (value)
            *rate = *value;
        else
            problems << QStringLiteral("De instelling %1 in sectie FINANCIEEL van rovena.ini ontbreekt of is geen getal.")
                            .arg(key.keyName());
    }
    if (!problems.isEmpty())
        refuseDefinitiveRun(problems.join(QLatin1Char(' ')));
}

bool TDoorboekingLBXForm::fieldsAreValid()
{
    if (!dateIsValid(QStringLiteral("Ongeldige datum!")))
        return false;
    // checks and targets run in parallel: entry i of one belongs to entry i of the other. A new
    // field needs an entry at the same place in both, and a higher loop limit.
    const std::pair<QLineEdit *, const char *> checks[] = {{PeriodeEdit, "Ongeldige periode!"},
                                                           {BoekjaarEdit, "Ongeldig boekjaar!"},
                                                           {DagboekEdit, "Ongeldig dagboek!"}};
    int *const targets[] = {&m_settings.periode, &m_settings.boekjaar, &m_settings.dagboek};
    for (int i = 0; i < 3; ++i) {
        // Checking stops at the first bad field, which gets the focus. Fields before it are
        // already stored: with a good period and a bad year, periode is set and boekjaar is not,
        // and the next attempt parses them all again.
        const std::optional<int> value = parseWholeNumber(checks[i].first->text());
        if (!value) {
            Prompts::information(QString::fromUtf8(checks[i].second));
            checks[i].first->setFocus(Qt::OtherFocusReason);
            return false;
        }
        *targets[i] = *value;
    }
    return true;
}

std::unique_ptr<PostingTarget> TDoorboekingLBXForm::makeTarget()
{
    // Takes the period, year and journal as last stored by fieldsAreValid(), not the text now in
    // the fields.
    return std::make_unique<LbxTables>(m_settings);
}

std::unique_ptr<Report> TDoorboekingLBXForm::makeOverview(const QVector<InvoicePosting::Line> &lines, const QDate &upTo,
                                                          bool trial)
{
    return std::make_unique<TDoorboekingLBXOverzichtQuickReport>(lines, upTo, trial);
}
