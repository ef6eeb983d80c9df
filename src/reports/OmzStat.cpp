#include "reports/OmzStat.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/Database.h"
#include "platform/db/SqlName.h"
#include "platform/report/DisplayFormat.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "sales/SalesKinds.h"
#include "shell/RovenaIni.h"
#include "shell/ZomDatM.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

const QString AmountFormat = QStringLiteral("##,###,##0.00");
const QString CountFormat = QStringLiteral("##,###,##0");

double quotient(double dividend, double divisor)
{
    return divisor == 0 ? 0 : dividend / divisor;
}

} // namespace

TurnoverFigures countTurnover(Database &db, const SalesReportSelection &selection, double btw1,
                              const std::function<void()> &step)
{
    using F = SalesLineFilter;
    const F filter(db, selection, F::upTo(F::TakenIn) | F::step(F::Group), F::PrivateSales::POnly);
    const QString sql =
        QStringLiteral("SELECT R.%1, R.%2, R.%3, R.%4, G.%5, G.%6 FROM %7 WHERE %8 ORDER BY R.%9, R.%10")
            .arg(q("ArtikelSoort"), q("Prys"), q("InkoopPrys"), q("Btw"), q("Prijs"), q("Korting"),
                 F::fromClause(), filter.where(), q("FactuurNr"))
            .arg(q("VolgNr"));
    TurnoverFigures f;
    Money highRateInkoop, highRateVerkoop, highRateInruil, highRateKorting;
    db.forEachRow(sql, filter.params(), [&](const SqlRow &row) {
        if (step)
            step();
        const QString kind = row.value(0).toString();
        const Money prys = Money::fromDouble(row.value(1).toDouble());
        const Money inkoop = Money::fromDouble(row.value(2).toDouble());
        const bool highRate = row.value(3).toInt() == 1;
        const bool used =
            SalesKinds::isUsed(kind, Qt::CaseInsensitive) || SalesKinds::isTradeIn(kind, Qt::CaseInsensitive);
        const bool takenIn = used && row.value(4).toDouble() < 0;
        if (takenIn) {
            f.inruil += -prys;
            ++f.aantalInruil;
            if (highRate)
                highRateInruil += prys;
            return;
        }
        if (!used && !SalesKinds::isNew(kind, Qt::CaseInsensitive))
            return;
        const Money korting = Money::fromDouble(row.value(5).toDouble());
        const int sign = prys.cents() >= 0 ? 1 : -1;
        f.inkoop += inkoop;
        f.verkoop += prys;
        f.aantalInkoop += sign;
        f.aantalVerkoop += sign;
        f.korting += korting;
        if (!korting.isZero())
            f.aantalKorting += korting.cents() > 0 ? 1 : -1;
        if (highRate) {
            highRateInkoop += inkoop;
            highRateVerkoop += prys;
            highRateKorting += korting;
        }
    });
    // The VAT in the sum of the lines at the high rate, rounded once: rounding each line would let
    // the cents of many lines add up to a different figure.
    f.btwInkoop = highRateInkoop.vatIncluded(btw1);
    f.btwVerkoop = highRateVerkoop.vatIncluded(btw1);
    f.btwInruil = highRateInruil.vatIncluded(btw1);
    f.btwKorting = highRateKorting.vatIncluded(btw1);
    return f;
}

TOmzetStatistiekTweewielersForm::TOmzetStatistiekTweewielersForm()
    : SalesReportForm("OmzetStatistiekTweewielersForm", QStringLiteral("Omzet statistiek tweewielers"), 7,
                      Kinds{AllKinds, AllKinds})
{
    FormCreate();
}

void TOmzetStatistiekTweewielersForm::FormCreate()
{
    using FormWidgets::named;
    addGroupFields(1, false);
    OptiesGroupBox->setObjectName(QStringLiteral("GroupBox1"));
    UitvoerRadioGroup->hide();
    DoorgaanBitBtn->setText(QStringLiteral("&Berekenen"));

    OmzetProgressBar = named(new QProgressBar, "OmzetProgressBar");
    OmzetProgressBar->setValue(0);
    SelectionLayout->addWidget(OmzetProgressBar);

    auto *grid = new QGridLayout;
    // Ten rows of figures under the selection: close together, the form fits an 800 x 600 screen.
    grid->setVerticalSpacing(2);
    const auto result = [this](const char *name) {
        auto *edit = named(new QLineEdit, name);
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setStyleSheet(QStringLiteral("QLineEdit { background-color: #ffffe1; }"));
        return edit;
    };
    const QStringList columns{QStringLiteral("Inkoop"), QStringLiteral("Verkoop"), QStringLiteral("Inruil"),
                              QStringLiteral("Korting")};
    for (int c = 0; c < columns.size(); ++c)
        grid->addWidget(new QLabel(columns[c]), 0, c + 1, Qt::AlignRight);
    const struct {
        const char *caption;
        QLineEdit **edits[4];
        const char *names[4];
    } rows[] = {
        {"Bedrag",
         {&BedragInkoopEdit, &BedragVerkoopEdit, &BedragInruilEdit, &BedragKortingEdit},
         {"BedragInkoopEdit", "BedragVerkoopEdit", "BedragInruilEdit", "BedragKortingEdit"}},
        {"Aantal",
         {&AantalInkoopEdit, &AantalVerkoopEdit, &AantalInruilEdit, &AantalKortingEdit},
         {"AantalInkoopEdit", "AantalVerkoopEdit", "AantalInruilEdit", "AantalKortingEdit"}},
        {"Gem. bedrag",
         {&GemBedragInkoopEdit, &GemBedragVerkoopEdit, &GemBedragInruilEdit, &GemBedragKortingEdit},
         {"GemBedragInkoopEdit", "GemBedragVerkoopEdit", "GemBedragInruilEdit", "GemBedragKortingEdit"}},
        {"Btw bedrag",
         {&BtwBedragInkoopEdit, &BtwBedragVerkoopEdit, &BtwBedragInruilEdit, &BtwBedragKortingEdit},
         {"BtwBedragInkoopEdit", "BtwBedragVerkoopEdit", "BtwBedragInruilEdit", "BtwBedragKortingEdit"}},
    };
    int r = 1;
    for (const auto &row : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(row.caption)), r, 0);
        for (int c = 0; c < 4; ++c) {
            *row.edits[c] = result(row.names[c]);
            grid->addWidget(*row.edits[c], r, c + 1);
        }
        ++r;
    }
    const struct {
        const char *caption;
        QLineEdit **edit;
        const char *name;
        const char *unit;
    } below[] = {{"Opbrengst", &OpbrengstEdit, "OpbrengstEdit", ""},
                 {"Gem. opbrengst", &GemOpbrengstEdit, "GemOpbrengstEdit", ""},
                 {"Af te dr. Btw", &AfdrBtwEdit, "AfdrBtwEdit", ""},
                 {"Gem. marge", &GemMargeEdit, "GemMargeEdit", "%"},
                 {"Gem. korting", &GemKortingEdit, "GemKortingEdit", "%"}};
    for (const auto &line : below) {
        grid->addWidget(new QLabel(QString::fromLatin1(line.caption)), r, 0);
        *line.edit = result(line.name);
        grid->addWidget(*line.edit, r, 1);
        grid->addWidget(new QLabel(QString::fromLatin1(line.unit)), r, 2);
        ++r;
    }
    auto *figures = named(new QGroupBox, "ResultatenGroupBox");
    figures->setLayout(grid);
    SelectionLayout->addWidget(figures);
    VulScherm();
}

void TOmzetStatistiekTweewielersForm::FormShow()
{
    GroepComboBox->setFocus(Qt::OtherFocusReason);
}

void TOmzetStatistiekTweewielersForm::VulScherm()
{
    const TurnoverFigures &f = m_figures;
    const auto amount = [](QLineEdit *edit, double value) {
        edit->setText(formatReportNumber(AmountFormat, value));
    };
    const auto count = [](QLineEdit *edit, int value) {
        edit->setText(formatReportNumber(CountFormat, value));
    };
    amount(BedragInkoopEdit, f.inkoop.toDouble());
    amount(BedragVerkoopEdit, f.verkoop.toDouble());
    amount(BedragInruilEdit, f.inruil.toDouble());
    amount(BedragKortingEdit, f.korting.toDouble());
    count(AantalInkoopEdit, f.aantalInkoop);
    count(AantalVerkoopEdit, f.aantalVerkoop);
    count(AantalInruilEdit, f.aantalInruil);
    count(AantalKortingEdit, f.aantalKorting);
    amount(GemBedragInkoopEdit, quotient(f.inkoop.toDouble(), f.aantalInkoop));
    amount(GemBedragVerkoopEdit, quotient(f.verkoop.toDouble(), f.aantalVerkoop));
    amount(GemBedragInruilEdit, quotient(f.inruil.toDouble(), f.aantalInruil));
    amount(GemBedragKortingEdit, quotient(f.korting.toDouble(), f.aantalKorting));
    amount(BtwBedragInkoopEdit, f.btwInkoop.toDouble());
    amount(BtwBedragVerkoopEdit, f.btwVerkoop.toDouble());
    amount(BtwBedragInruilEdit, f.btwInruil.toDouble());
    amount(BtwBedragKortingEdit, f.btwKorting.toDouble());
    const Money opbrengst = f.verkoop - f.inkoop;
    amount(OpbrengstEdit, opbrengst.toDouble());
    amount(GemOpbrengstEdit, quotient(opbrengst.toDouble(), f.aantalVerkoop));
    amount(AfdrBtwEdit, (f.btwVerkoop - f.btwInkoop).toDouble());
    amount(GemMargeEdit, quotient(opbrengst.toDouble() * 100, f.verkoop.toDouble()));
    amount(GemKortingEdit, quotient(f.korting.toDouble() * 100, f.verkoop.toDouble()));
}

std::unique_ptr<Report> TOmzetStatistiekTweewielersForm::createReport()
{
    // A refused period or rate leaves zeros on the screen.
    m_figures = {};
    VulScherm();
    OmzetProgressBar->setValue(0);
    if (!selectionIsValid())
        return nullptr;
    const QString rate = RovenaSettings().read(RovenaIni::Btw1);
    const std::optional<double> btw1 = DutchFormat::parseAmount(rate);
    if (!btw1) {
        Prompts::error(
            QStringLiteral("Het hoge BTW-tarief (BTW1) in de instellingen is geen getal: \"%1\".").arg(rate));
        return nullptr;
    }
    Database &db = *RovenaDataModule->RovenaDataBase;
    const SalesReportSelection s = selection();
    OmzetProgressBar->setMaximum(
        qMax(1, db.selectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(q("RGL2WIEL"))).toInt()));
    int read = 0;
    m_figures = countTurnover(db, s, *btw1, [&] { OmzetProgressBar->setValue(++read); });
    OmzetProgressBar->setValue(OmzetProgressBar->maximum());
    VulScherm();
    GroepComboBox->setFocus(Qt::OtherFocusReason);
    return nullptr;
}
