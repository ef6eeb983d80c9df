/*
 * Builds the choice boxes that the two parts lists share and hands their texts on as a
 * PartsListSelection. The constructor lays out the boxes and fills the suppliers, while
 * GroupChoiceBoxes fills the subgroups. The texts are not interpreted here: PartsListReport turns
 * them into a sort order and filters.
 */
#include "stock/PartsListDialog.h"

#include "platform/db/Table.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HelpContext.h"
#include "shell/ZomDatM.h"
#include "stock/StockReportChoices.h"

#include <QComboBox>
#include <QFormLayout>

PartsListDialog::PartsListDialog(const char *objectName, const QString &caption, int helpTopic)
{
    using FormWidgets::named;
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    setHelpContext(this, helpTopic);
    useUitvoerComboBox();

    GroepComboBox = named(new QComboBox, "GroepComboBox");
    SubGroepComboBox = named(new QComboBox, "SubGroepComboBox");
    LeverancierComboBox = named(new QComboBox, "LeverancierComboBox");
    VolgordeComboBox = named(new QComboBox, "VolgordeComboBox");
    // PartsListReport looks these texts up literally, so a changed text must change there too;
    // Artikelnummer has no entry there and gets the default order, Code and LevKey.
    VolgordeComboBox->addItems({QStringLiteral("Artikelnummer"), QStringLiteral("Barcode"), QStringLiteral("Groep"),
                                QStringLiteral("Omschrijving")});
    Fields = new QFormLayout;
    Fields->addRow(QStringLiteral("Groep"), GroepComboBox);
    Fields->addRow(QStringLiteral("Subgroep"), SubGroepComboBox);
    Fields->addRow(QStringLiteral("Leverancier"), LeverancierComboBox);
    Fields->addRow(QStringLiteral("Volgorde"), VolgordeComboBox);
    SelectionLayout->addLayout(Fields);
    SluitenBitBtn = addSluitenButton();

    m_groups = new GroupChoiceBoxes(this, 2, GroepComboBox, SubGroepComboBox);
    // The suppliers' table is open only while the box is filled.
    Table *suppliers = RovenaDataModule->LeveranTable(this);
    fillWithAlle(LeverancierComboBox, columnValues(*suppliers, QStringLiteral("LevKey")));
    delete suppliers;
}

void PartsListDialog::SubGroepComboBoxVullen()
{
    m_groups->fillSubgroups();
}

// The purchase price and stock options and the price limits are not set here and keep the defaults
// of PartsListSelection.
PartsListSelection PartsListDialog::selection() const
{
    PartsListSelection s;
    s.groep = GroepComboBox->currentText();
    s.subGroep = SubGroepComboBox->currentText();
    s.leverancier = LeverancierComboBox->currentText();
    s.volgorde = VolgordeComboBox->currentText();
    return s;
}
