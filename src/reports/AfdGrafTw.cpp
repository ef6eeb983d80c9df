/*
 * Offers a chart kind and a basis as two groups of radio buttons and passes both, with the period
 * and kinds of the base form, to the sales graph. The item index ties it together: radioGroup
 * gives each button its index as id, and soortGrafiek and relatie cast the checked id to their
 * enum. The captions in FormCreate must therefore stay in the order of the enum values.
 */
#include "reports/AfdGrafTw.h"

#include "platform/ui/FormWidgets.h"
#include "shell/ZomDatM.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QRadioButton>

namespace
{

// A group of radio buttons, the first chosen, laid out in the given number of columns; the
// buttons' ids are their item indexes.
QGroupBox *radioGroup(QWidget *form, const char *objectName, const QString &caption, const QStringList &items,
                      int columns, QButtonGroup *&group)
{
    auto *box = FormWidgets::named(new QGroupBox(caption, form), objectName);
    auto *grid = new QGridLayout(box);
    // The box owns the button group, and the caller's pointer is set through the reference, so
    // m_soort and m_relatie stay valid as long as their boxes do.
    group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], box);
        button->setObjectName(QString::fromLatin1(objectName) + QString::number(i));
        // The id is given explicitly because Qt would otherwise hand out negative ones, which
        // match no item.
        group->addButton(button, i);
        // Fills row by row: with 4 columns, item 3 (Gebied) lands in row 0, column 3 and item 4
        // (Punt) in row 1, column 0.
        grid->addWidget(button, i / columns, i % columns);
    }
    // Needs at least one item, as button(0) is null for an empty list. With one button checked
    // from the start, checkedId never gives -1 for an exclusive group.
    group->button(0)->setChecked(true);
    return box;
}

} // namespace

TAfdrukkenverkoopGrafiektweewielerForm::TAfdrukkenverkoopGrafiektweewielerForm()
    : SalesReportForm("AfdrukkenverkoopGrafiektweewielerForm", QStringLiteral("Verkoopgrafiek"), 138, Kinds{},
                      QStringLiteral("Omgeldige Waarde!"))
{
    FormCreate();
}

void TAfdrukkenverkoopGrafiektweewielerForm::FormCreate()
{
    SoortGrafiekRadioGroup = radioGroup(this, "SoortGrafiekRadioGroup", QStringLiteral("Soort grafiek"),
                                        {QStringLiteral("Staaf"), QStringLiteral("Lijn"), QStringLiteral("Horiz. staaf"),
                                         QStringLiteral("Gebied"), QStringLiteral("Punt"), QStringLiteral("Taart"),
                                         QStringLiteral("Snelle lijn")},
                                        4, m_soort);
    RelatieRadioGroup = radioGroup(this, "RelatieRadioGroup", QStringLiteral("Selectie overzicht op"),
                                   {QStringLiteral("Aantallen per merk"), QStringLiteral("Omzet per merk")}, 1,
                                   m_relatie);
    SelectionLayout->addWidget(SoortGrafiekRadioGroup);
    SelectionLayout->addWidget(RelatieRadioGroup);
    ComboBoxenUitschakelen(this, false);
}

SalesGraphKind TAfdrukkenverkoopGrafiektweewielerForm::soortGrafiek() const
{
    // A caption added or moved in FormCreate shifts the ids after it, and with them the kind that
    // is drawn.
    return SalesGraphKind(m_soort->checkedId());
}

SalesGraphBasis TAfdrukkenverkoopGrafiektweewielerForm::relatie() const
{
    return SalesGraphBasis(m_relatie->checkedId());
}

std::unique_ptr<Report> TAfdrukkenverkoopGrafiektweewielerForm::createReport()
{
    if (!selectionIsValid())
        return nullptr;
    Database &db = *RovenaDataModule->RovenaDataBase;
    // Without any two-wheeler line the graph prints nothing at all.
    if (!anyTwoWheelerLines(db))
        return nullptr;
    return std::make_unique<TVerkoopGrafiekTweeWielersQuickReport>(db, selection(), soortGrafiek(), relatie());
}
