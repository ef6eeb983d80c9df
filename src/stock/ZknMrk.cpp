/*
 * Finds articles in three steps: choosing a brand fills the type list, choosing a type sets a
 * range on the article rows, and the grid shows that range. The brands are read once, in the
 * constructor, and each item carries its brand number, which the later queries and ranges use
 * instead of the name. The list signals drive the steps, so the handlers block them while they
 * rebuild the type list.
 */
#include "stock/ZknMrk.h"

#include "platform/db/Table.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

TZoekenMerkForm::TZoekenMerkForm()
    : TwoWheelerLookup({.objectName = "ZoekenMerkForm",
                        .caption = QStringLiteral("Zoeken tweewieler op merk"),
                        .searchField = QStringLiteral("Merk"),
                        .columns = {{"LevKey", "Leverancier", {}},
                                    {"ArtikelNr", "Artikel", {}},
                                    {"Type", "Type", {}},
                                    {"Aantal", "Aantal", {}},
                                    {"Uitvoering", "Uitvoering", {}},
                                    {"Framehoogte", "Frame", {}},
                                    {"Wielmaat", "Wiel", {}},
                                    {"Kleur", "Kleur", {}}},
                        .nothingChosenMessage = QStringLiteral("Er is geen fiets geselecteerd"),
                        .specimenRule = SpecimenRule::PickerAlways,
                        .herkomst = QStringLiteral("ZoekenMerk")})
{
    // The two lists take the place of the search field, and narrow() is overridden to do nothing,
    // so typed text can't disturb the range they set.
    ZoekveldLabel->hide();
    ZoekveldEdit->hide();
    MerkenListBox = FormWidgets::named(new QListWidget, "MerkenListBox");
    TypeListBox = FormWidgets::named(new QListWidget, "TypeListBox");
    for (const SqlRow &brand :
         RovenaDataModule->RovenaDataBase->select(QStringLiteral("SELECT \"Nummer\", \"Merk\" FROM \"MERKEN\" "
                                                                 "ORDER BY \"Merk\", \"Nummer\""))) {
        auto *item = new QListWidgetItem(brand.value(1).toString(), MerkenListBox);
        item->setData(Qt::UserRole, brand.value(0));
    }
    auto *lists = new QHBoxLayout;
    auto *brands = new QVBoxLayout;
    brands->addWidget(new QLabel(QStringLiteral("merk")));
    brands->addWidget(MerkenListBox);
    auto *types = new QVBoxLayout;
    types->addWidget(new QLabel(QStringLiteral("type")));
    types->addWidget(TypeListBox);
    lists->addLayout(brands);
    lists->addLayout(types);
    // The cast relies on the base class having installed a QBoxLayout; with another kind of layout
    // the inserts below would be undefined behaviour.
    auto *box = static_cast<QBoxLayout *>(layout());
    box->insertLayout(0, lists);
    box->insertWidget(1, new QLabel(QStringLiteral("uitvoering")));
    connect(MerkenListBox, &QListWidget::currentRowChanged, this,
            guardedSlot(this, &TZoekenMerkForm::MerkenListBoxClick));
    connect(TypeListBox, &QListWidget::currentRowChanged, this,
            guardedSlot(this, &TZoekenMerkForm::TypeListBoxClick));
    rows().setRange({-1}, {-1}); // nothing until a brand is chosen
}

void TZoekenMerkForm::showEvent(QShowEvent *event)
{
    TwoWheelerLookup::showEvent(event);
    // setCurrentRow() signals only when the row changes. If row 0 is already current, or there are
    // no brands, the handler is called directly, so the types and the range are renewed at every
    // showing.
    if (MerkenListBox->count() > 0 && MerkenListBox->currentRow() != 0)
        MerkenListBox->setCurrentRow(0);
    else
        MerkenListBoxClick();
}

void TZoekenMerkForm::MerkenListBoxClick()
{
    // Clearing can change the current row, which would run TypeListBoxClick() halfway through the
    // rebuild.
    TypeListBox->blockSignals(true);
    TypeListBox->clear();
    TypeListBox->blockSignals(false);
    const QListWidgetItem *brand = MerkenListBox->currentItem();
    if (!brand) {
        rows().setRange({-1}, {-1});
        return;
    }
    const QVariant nummer = brand->data(Qt::UserRole);
    QString previous;
    // The sorted query puts equal types next to each other, so comparing with the previous one is
    // enough. The flag keeps an empty type that comes first, which would otherwise equal the empty
    // starting value: "", "A", "A", "B" gives "", "A", "B".
    bool first = true;
    for (const SqlRow &row : RovenaDataModule->RovenaDataBase->select(
             QStringLiteral("SELECT \"Type\" FROM \"2WIELERS\" WHERE \"Merk\" = ? ORDER BY \"Type\""), {nummer})) {
        const QString type = row.value(0).toString();
        if (first || type != previous)
            TypeListBox->addItem(type);
        previous = type;
        first = false;
    }
    // Selecting silently and then calling the handler runs it exactly once, also when the list is
    // empty and no signal would come.
    TypeListBox->blockSignals(true);
    TypeListBox->setCurrentRow(TypeListBox->count() > 0 ? 0 : -1);
    TypeListBox->blockSignals(false);
    TypeListBoxClick();
}

void TZoekenMerkForm::TypeListBoxClick()
{
    const QListWidgetItem *brand = MerkenListBox->currentItem();
    if (!brand)
        return;
    const QVariant nummer = brand->data(Qt::UserRole);
    const QListWidgetItem *type = TypeListBox->currentItem();
    const QString typeName = type ? type->text() : QString();
    // Equal lower and upper bounds leave just the articles of this brand and type.
    rows().setRange({nummer, typeName}, {nummer, typeName});
    Grid->setFocus(Qt::OtherFocusReason);
}
