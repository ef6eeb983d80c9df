/*
 * Connects the card layouts and after-sale dialogs to the rest of the program and can write a demo
 * set of layouts. declareAfterSaleDocuments() registers the table definition, the two layout
 * windows and the handlers of three steps, which open their dialogs on the sale and scratch table
 * of the context. fillAfterSaleDemo() needs the table of that definition to exist in the database.
 */
#include "sales/AfterSaleDocuments.h"

#include "platform/db/Database.h"
#include "platform/db/RowWriter.h"
#include "platform/db/TableDef.h"
#include "platform/ui/ModalForms.h"
#include "sales/AfdInkVk.h"
#include "sales/AfdServ.h"
#include "sales/AfdServG.h"
#include "sales/AfterSale.h"
#include "sales/CardLayouts.h"
#include "sales/Garantie.h"
#include "sales/Service.h"
#include "sales/VerkPart.h"
#include "shell/MenuForms.h"

namespace
{

// Fits as a Handler for dialogs whose constructor takes the sale and the scratch table, in that
// order.
template <class Dialog> void showDialog(AfterSale::Context &context)
{
    auto dialog = ModalForms::create<Dialog>(context.form, context.TempTabel);
    ModalForms::show(dialog.get());
}

} // namespace

void declareAfterSaleDocuments()
{
    TableDefs::add(CardLayouts::definition());
    registerMenuForm<TServicekaartForm>(QStringLiteral("Servicekaartlayout1"));
    registerMenuForm<TGarantiekaartForm>(QStringLiteral("Garantiekaartlayout1"));

    AfterSale::setHandler(AfterSale::Step::PurchaseDeclaration, [](AfterSale::Context &context) {
        // No copies asked for: no dialog at all.
        if (context.form.AantalInkoopverklaringen > 0)
            showDialog<TAfdrukkenInkoopVerklaringForm>(context);
    });
    AfterSale::setHandler(AfterSale::Step::ServiceCard, showDialog<TAfdrukkenServiceForm>);
    AfterSale::setHandler(AfterSale::Step::ServiceWarrantyCard, showDialog<TAfdrukkenServiceGarantieForm>);
}

void fillAfterSaleDemo(Database &db)
{
    // One row, whatever its number, is enough to stop here. It also keeps a second call from
    // inserting the primary keys 1, 2 and 50 again.
    if (db.selectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(Database::quoteIdentifier(CardLayouts::TableName)))
            .toInt() > 0)
        return;
    const auto layout = [&db](int nummer, const QString &naam, const QString &kop, const QString &voet,
                              const QStringList &beurten, const QList<double> &prijzen, const QList<int> &maanden) {
        FieldValues row{{QStringLiteral("Nummer"), nummer},
                                      {QStringLiteral("Naam"), naam},
                                      {QStringLiteral("Kop"), kop},
                                      {QStringLiteral("Voet"), voet},
                                      {QStringLiteral("NAW"), QStringLiteral("J")}};
        // The lists go by position: entry 0 fills Beurt1 and Prys1. A missing entry becomes "N" or
        // 0, which is why the warranty layout can pass two empty lists.
        for (int n = 1; n <= 5; ++n) {
            row.append({QStringLiteral("Beurt%1").arg(n), beurten.value(n - 1, QStringLiteral("N"))});
            row.append({QStringLiteral("Prys%1").arg(n), prijzen.value(n - 1, 0)});
        }
        // Months start at the second turn, hence n - 2: {1, 6, 12, 24} stores 1 in Maanden2 and 24
        // in Maanden5.
        for (int n = 2; n <= 5; ++n)
            row.append({QStringLiteral("Maanden%1").arg(n), maanden.value(n - 2, 0)});
        RowWriter::insert(db, CardLayouts::TableName, row);
    };
    const QStringList all{"J", "J", "J", "J", "J"};
    layout(1, QStringLiteral("Fiets"), QStringLiteral("Uw fiets verdient goed onderhoud."),
           QStringLiteral("Neem deze kaart mee bij elke beurt."), all, {0, 29.95, 34.95, 39.95, 44.95}, {1, 6, 12, 24});
    layout(2, QStringLiteral("Bromfiets"), QStringLiteral("Laat uw bromfiets op tijd nakijken."),
           QStringLiteral("Beurten bij de aangegeven kilometerstand."), all, {0, 49.50, 69.50, 89.50, 109.50},
           {500, 2500, 5000, 10000});
    // Number 50 equals FirstWarrantyNumber, which makes this a warranty layout.
    layout(50, QStringLiteral("Garantie"), QStringLiteral("Garantie volgens de voorwaarden van de fabrikant."),
           QStringLiteral("Bewaar deze kaart bij uw aankoopbon."), {}, {}, {24, 60, 24, 12});
}
