/*
 * Adds a second edit, for the place, to the customer lookup by name. narrow combines both texts
 * into one filter on SearchTable and picks the index that sets the row order; placeTyped calls it
 * whenever the place changes. storeSearch and restoreSearch extend the base class so that the
 * place is kept along with the name.
 */
#include "masterdata/ZknKlant.h"

#include "platform/db/Table.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace
{
const QString NameIndex = QStringLiteral("Klant_Naam");
const QString PlaceIndex = QStringLiteral("Klant_Plaats");
} // namespace

TZoekenKlantenForm::TZoekenKlantenForm() : TZoekenKlantenForm(*RovenaDataModule->RovenaDataBase) {}

TZoekenKlantenForm::TZoekenKlantenForm(Database &database)
    : CustomerLookupDialog(
          database,
          onCustomers("ZoekenKlantenForm", QStringLiteral("Zoeken klant op naam"),
                      QStringLiteral("Naam/Plaats"), "KlantenZoekveld1Edit", 30, QStringLiteral("Naam"),
                      customerColumns(
                          {{"Straat", "Straat", {}}, {"Hsnr", "Huisnummer", {}}, {"Plaats", "Plaats", {}}}),
                      1)),
      KlantenZoekveld1Edit(ZoekveldEdit)
{
    KlantenZoekveld2Edit = FormWidgets::named(new QLineEdit(this), "KlantenZoekveld2Edit");
    KlantenZoekveld2Edit->setMaxLength(25);
    FormWidgets::keepUpperCase(KlantenZoekveld2Edit);
    // Relies on the base dialog having a QVBoxLayout; the place edit goes directly below the name
    // edit.
    static_cast<QVBoxLayout *>(layout())->insertWidget(layout()->indexOf(ZoekveldEdit) + 1,
                                                       KlantenZoekveld2Edit);
    setTabOrder(KlantenZoekveld1Edit, KlantenZoekveld2Edit);
    connect(KlantenZoekveld2Edit, &QLineEdit::textChanged, this,
            guardedSlot(this, &TZoekenKlantenForm::placeTyped));
}

void TZoekenKlantenForm::narrow(const QString &name)
{
    const QString place = KlantenZoekveld2Edit->text();
    // Only a place without a name lists by place: "" with "UTR" takes PlaceIndex, "JAN" with "UTR"
    // takes NameIndex. With both empty there are no prefixes and the list is in name order.
    const QString index = name.isEmpty() && !place.isEmpty() ? PlaceIndex : NameIndex;
    QList<QPair<QString, QString>> prefixes;
    if (!name.isEmpty())
        prefixes.append({QStringLiteral("Naam"), name});
    if (!place.isEmpty())
        prefixes.append({QStringLiteral("Plaats"), place});
    SearchTable->setPrefixFilters(prefixes, true, index);
}

void TZoekenKlantenForm::placeTyped()
{
    // textChanged also fires for the setText in restoreSearch, not just for typing. While the
    // table is not active there is nothing to filter.
    if (!SearchTable->isActive())
        return;
    try {
        narrow(KlantenZoekveld1Edit->text());
    } catch (const DatabaseError &) {
        Prompts::warning(QStringLiteral("U heeft een ongeldige waarde ingegeven"));
    }
}

void TZoekenKlantenForm::restoreSearch()
{
    // The stored texts may come from another kind of lookup, and then do not belong in these
    // edits.
    if (LaatsteZoekSoort != member().kind)
        return;
    // The place goes in first, so that any narrowing during the base class's restore already reads
    // it.
    KlantenZoekveld2Edit->setText(LaatsteZoekTekst2);
    CustomerLookupDialog::restoreSearch();
}

void TZoekenKlantenForm::storeSearch()
{
    CustomerLookupDialog::storeSearch();
    LaatsteZoekTekst2 = KlantenZoekveld2Edit->text();
}
