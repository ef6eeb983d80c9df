/*
 * Collects the period, the kinds of lines and two VAT rates for the invoice VAT report. The rates
 * come from the settings, not from the user: readRates stores them in m_btw1 and m_btw2 and
 * returns what was wrong, which the constructor keeps in m_rateProblems. showEvent reports those
 * problems, and createReport refuses to run while there are some. overviewSelection puts the
 * fields and the rates together.
 */
#include "reports/AfdFBtw.h"

#include "platform/core/DutchFormat.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "reports/SalesLineFilter.h"
#include "shell/RovenaIni.h"
#include "shell/ZomDatM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>

TAfdrukkenFactuurBtwOverzichtForm::TAfdrukkenFactuurBtwOverzichtForm()
    : PeriodReportDialog("AfdrukkenFactuurBtwOverzichtForm", QStringLiteral("Factuur-Btw overzicht"), 83)
{
    useUitvoerComboBox();
    OptiesGroupBox = FormWidgets::named(new QGroupBox(QStringLiteral("Opties")), "OptiesGroupBox");
    auto *options = new QVBoxLayout(OptiesGroupBox);
    const auto option = [&](const char *name, const char *caption) {
        // Latin-1 is enough for these captions. Each box starts checked, so an untouched form
        // lists all three kinds.
        auto *box = FormWidgets::named(new QCheckBox(QString::fromLatin1(caption)), name);
        box->setChecked(true);
        options->addWidget(box);
        return box;
    };
    TweewielerCheckBox = option("TweewielerCheckBox", "Tweewielers");
    OnderdelenCheckBox = option("OnderdelenCheckBox", "Onderdelen");
    WerkplaatsCheckBox = option("WerkplaatsCheckBox", "Werkplaats");
    SelectionLayout->addWidget(OptiesGroupBox);
    m_rateProblems = readRates();
}

QStringList TAfdrukkenFactuurBtwOverzichtForm::readRates()
{
    const RovenaSettings ini;
    QStringList problems;
    // Each setting is paired with the member it fills. A rate that cannot be used leaves its
    // member as it was, which is 0 at first, so m_btw1 and m_btw2 count only while the returned
    // list is empty.
    for (const auto &[key, rate] : {std::pair{RovenaIni::Btw1, &m_btw1}, {RovenaIni::Btw2, &m_btw2}}) {
        // A rate may have decimals ("20,5").
        const std::optional<double> value =
            ini.exists(key) ? DutchFormat::parseAmount(ini.read(key).trimmed()) : std::nullopt;
        if (value)
            *rate = *value;
        else
            problems
                << QStringLiteral(
                       "De instelling %1 in sectie FINANCIEEL van rovena.ini ontbreekt of is geen getal.")
                       .arg(key.keyName());
    }
    return problems;
}

void TAfdrukkenFactuurBtwOverzichtForm::showEvent(QShowEvent *event)
{
    PeriodReportDialog::showEvent(event);
    // A window can be shown more than once, so m_told keeps the message to the first time. The
    // constructor has already gathered the problems by then.
    if (!m_told && !m_rateProblems.isEmpty()) {
        m_told = true;
        Prompts::error(m_rateProblems.join(QLatin1Char('\n')));
    }
}

VatOverviewSelection TAfdrukkenFactuurBtwOverzichtForm::overviewSelection() const
{
    VatOverviewSelection s;
    s.fromText = PeriodeVanafMaskEdit->text();
    s.toText = PeriodeTotEnMetMaskEdit->text();
    s.from = PeriodeVanafMaskEdit->date();
    s.to = PeriodeTotEnMetMaskEdit->date();
    s.tweewielers = TweewielerCheckBox->isChecked();
    s.onderdelen = OnderdelenCheckBox->isChecked();
    s.werkplaats = WerkplaatsCheckBox->isChecked();
    s.btw1 = m_btw1;
    s.btw2 = m_btw2;
    return s;
}

std::unique_ptr<Report> TAfdrukkenFactuurBtwOverzichtForm::createReport()
{
    // The period comes first: a bad one ends the run before the settings are read again. Rates
    // that read well once are kept as long as the form lives, as only a list with problems leads
    // to a new reading.
    if (!periodIsValid())
        return nullptr;
    // The settings may have been put right meanwhile.
    if (!m_rateProblems.isEmpty())
        m_rateProblems = readRates();
    if (!m_rateProblems.isEmpty()) {
        Prompts::error(m_rateProblems.join(QLatin1Char('\n')));
        return nullptr;
    }
    // The test below is given the table only, not the period or the kinds, so a period without
    // invoices still yields a report.
    Database &db = *RovenaDataModule->RovenaDataBase;
    // No document at all prints nothing.
    if (!anyRows(db, QStringLiteral("FACTUUR")))
        return nullptr;
    return std::make_unique<TFactuurBtwOverzichtQuickReport>(db, overviewSelection());
}
