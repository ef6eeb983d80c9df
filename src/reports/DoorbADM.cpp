/*
 * Connects the general posting form to the ADM file: it reads the target path and debtor settings,
 * and supplies the file target and the overview report. The settings are read once, when the form
 * is constructed, and each target is made from that copy, so a later change to the ini file takes
 * effect only in a new form.
 */
#include "reports/DoorbADM.h"

#include "reports/OnwDBADM.h"
#include "shell/RovenaIni.h"

namespace
{
// The posting's own defaults: the file on drive C, and each invoice's own customer.
constexpr RovenaIni::Key Bestand = RovenaIni::DoorboekingBestand.withDefault("C:\\REGEL.ASC");
constexpr RovenaIni::Key KlantNr = RovenaIni::DoorboekingKlantNr.withDefault("");
constexpr RovenaIni::Key KlantNaam = RovenaIni::DoorboekingKlantNaam.withDefault("");
} // namespace

TDoorboekingADMForm::TDoorboekingADMForm() : PostingForm("DoorboekingADMForm", QStringLiteral("Doorboeking naar ADM"))
{
    const RovenaSettings ini;
    m_settings.path = ini.localPathToWrite(Bestand);
    m_settings.klantNaam = ini.read(KlantNaam);
    const QString klantNr = ini.read(KlantNr).trimmed();
    // An empty number is a valid choice and leaves klantNr at its initial value. Text that is not
    // a whole number blocks the definitive run with a message naming the setting.
    if (!klantNr.isEmpty()) {
        if (const std::optional<int> number = parseWholeNumber(klantNr))
            m_settings.klantNr = *number;
        else
            refuseDefinitiveRun(
                QStringLiteral("De instelling KLANTNR in sectie DOORBOEKING van rovena.ini (\"%1\") is geen geheel getal.")
                    .arg(klantNr));
    }
}

bool TDoorboekingADMForm::fieldsAreValid()
{
    return dateIsValid(QStringLiteral("Ongeldige Waarde!"));
}

std::unique_ptr<PostingTarget> TDoorboekingADMForm::makeTarget()
{
    return std::make_unique<AdmFile>(m_settings);
}

std::unique_ptr<Report> TDoorboekingADMForm::makeOverview(const QVector<InvoicePosting::Line> &lines, const QDate &upTo,
                                                          bool trial)
{
    return std::make_unique<TDoorboekingADMOverzichtQuickReport>(lines, upTo, trial);
}
