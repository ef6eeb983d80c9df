/*
 * Builds the selection form the sales reports share and reads it back as a SalesReportSelection.
 * The constructor makes the output list and the "Opties" boxes; a derived form then calls
 * addGroupFields and addBrandAndTypeFields for the fields it wants. Fields it leaves out stay
 * null, or hidden in the case of the subgroup list, and selection() reads them as no restriction.
 */
#include "reports/SalesReportForm.h"

#include "platform/db/Table.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FormWidgets.h"
#include "shell/ZomDatM.h"
#include "stock/StockReportChoices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace
{

const char *TagProperty = "Tag";

} // namespace

// A combo box without the property reads as Tag 0, so it is switched along with the rest. Boxes
// nested deeper in the form are found too.
void ComboBoxenUitschakelen(QWidget *form, bool enable)
{
    // Only plain combo boxes, as a list that is a subclass keeps its own rule.
    for (QComboBox *combo : form->findChildren<QComboBox *>())
        if (combo->metaObject() == &QComboBox::staticMetaObject && combo->property(TagProperty).toInt() < 1)
            combo->setEnabled(enable);
}

SalesReportForm::SalesReportForm(const char *objectName, const QString &caption, int helpTopic, Kinds kinds,
                                 QString badDateMessage)
    : FormEvents<PeriodReportDialog>(objectName, caption, helpTopic),
      m_badDateMessage(std::move(badDateMessage)), m_shownKinds(kinds.shown)
{
    useUitvoerComboBox();
    // The tag keeps the output list out of reach of ComboBoxenUitschakelen.
    UitvoerComboBox->setProperty(TagProperty, 1);
    OptiesGroupBox = FormWidgets::named(new QGroupBox(QStringLiteral("Opties")), "OptiesGroupBox");
    // The layout installs itself on the group box, and addOption needs it there before the first
    // check box is added.
    new QVBoxLayout(OptiesGroupBox);
    // A kind that is not shown gets no check box, and its pointer stays null. By default ticked is
    // 31 without 16, so 15: all but "Gebruikt ingenomen" start ticked.
    const auto kind = [&](SalesReportSelection::Kind k, const char *name, const char *text) -> QCheckBox * {
        return (kinds.shown & k) ? addOption(name, QString::fromUtf8(text), kinds.ticked & k) : nullptr;
    };
    ParticulierCheckBox = kind(Particulier, "ParticulierCheckBox", "Particulier");
    DoorleveringCheckBox = kind(Doorlevering, "DoorleveringCheckBox", "Doorlevering");
    NieuwCheckBox = kind(Nieuw, "NieuwCheckBox", "Nieuw");
    GebruiktCheckBox = kind(Gebruikt, "GebruiktCheckBox", "Gebruikt verkocht");
    GebruiktIngenomenCheckBox = kind(GebruiktIngenomen, "GebruiktIngenomenCheckBox", "Gebruikt ingenomen");
    SelectionLayout->addWidget(OptiesGroupBox);
}

void SalesReportForm::FormClose(QCloseEvent *)
{
    // Without addGroupFields there are no group tables to close.
    if (!m_groups)
        return;
    m_groups->GroepenTable->close();
    m_groups->SubGroepenTable->close();
}

QCheckBox *SalesReportForm::addOption(const char *objectName, const QString &caption, bool checked)
{
    auto *box = FormWidgets::named(new QCheckBox(caption), objectName);
    box->setChecked(checked);
    OptiesGroupBox->layout()->addWidget(box);
    return box;
}

QComboBox *SalesReportForm::addComboBox(const char *objectName, const QString &caption)
{
    auto *combo = FormWidgets::named(new QComboBox, objectName);
    combo->setProperty(TagProperty, 1);
    Fields->addRow(caption, combo);
    return combo;
}

void SalesReportForm::addGroupFields(int hoofdgroep, bool withSubgroups)
{
    GroepComboBox = addComboBox("GroepComboBox", QStringLiteral("Groep"));
    // A form without the subgroup list keeps its boxes off the layout.
    SubGroepComboBox = withSubgroups ? addComboBox("SubGroepComboBox", QStringLiteral("SubGroep"))
                                     : FormWidgets::named(new QComboBox(this), "SubGroepComboBox");
    // selection() needs this flag because SubGroepComboBox is not null on a form that hides it.
    m_withSubgroups = withSubgroups;
    if (!withSubgroups) {
        // The hidden box is still a child of the form, so ComboBoxenUitschakelen would find it
        // without the tag.
        SubGroepComboBox->setProperty(TagProperty, 1);
        SubGroepComboBox->hide();
    }
    m_groups = new GroupChoiceBoxes(this, hoofdgroep, GroepComboBox, SubGroepComboBox);
    m_groups->fillSubgroupsOfFirstGroup();
}

void SalesReportForm::addBrandAndTypeFields()
{
    MerkComboBox = addComboBox("MerkComboBox", QStringLiteral("Merk"));
    // The table is destroyed when this function returns, so the list is filled here in full. The
    // index is set before the filling because it decides the order of the brands.
    std::unique_ptr<Table> brands(RovenaDataModule->MerkenTable(nullptr));
    brands->setIndexFields({QStringLiteral("Nummer")});
    fillNamesWithNumbers(MerkComboBox, *brands, QStringLiteral("Merk"), QStringLiteral("Nummer"));
    TypeEdit = FormWidgets::named(new QLineEdit, "TypeEdit");
    Fields->addRow(QStringLiteral("Type"), TypeEdit);
}

void SalesReportForm::SubGroepComboBoxVullen()
{
    // Does nothing on a form without group fields.
    if (m_groups)
        m_groups->fillSubgroups();
}

bool SalesReportForm::selectionIsValid()
{
    return periodIsValid(m_badDateMessage);
}

SalesReportSelection SalesReportForm::selection() const
{
    // The dates are taken as they are, with no check here; selectionIsValid() is the test to run
    // first.
    SalesReportSelection s;
    s.fromText = PeriodeVanafMaskEdit->text();
    s.toText = PeriodeTotEnMetMaskEdit->text();
    s.from = PeriodeVanafMaskEdit->date();
    s.to = PeriodeTotEnMetMaskEdit->date();
    // A missing box counts as ticked so that SalesLineFilter adds no condition for a kind the user
    // could not choose. This holds for "Gebruikt ingenomen" too, though its default in the struct
    // is false.
    const auto ticked = [](const QCheckBox *box) { return !box || box->isChecked(); };
    s.particulier = ticked(ParticulierCheckBox);
    s.doorlevering = ticked(DoorleveringCheckBox);
    s.nieuw = ticked(NieuwCheckBox);
    s.gebruikt = ticked(GebruiktCheckBox);
    s.gebruiktIngenomen = ticked(GebruiktIngenomenCheckBox);
    s.shownKinds = m_shownKinds;
    // Without the list, the struct keeps its defaults: the text "Alle" and no number.
    if (GroepComboBox) {
        s.groepText = GroepComboBox->currentText();
        s.groep = GroupChoiceBoxes::numberOf(GroepComboBox);
    }
    if (m_withSubgroups) {
        s.subGroepText = SubGroepComboBox->currentText();
        s.subGroep = GroupChoiceBoxes::numberOf(SubGroepComboBox);
    }
    if (MerkComboBox) {
        s.merkText = MerkComboBox->currentText();
        s.merk = GroupChoiceBoxes::numberOf(MerkComboBox);
    }
    if (TypeEdit)
        s.type = TypeEdit->text();
    return s;
}
