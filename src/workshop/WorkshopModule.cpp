#include "workshop/WorkshopModule.h"

#include "platform/db/Database.h"
#include "platform/db/TableDef.h"
#include "platform/ui/ModalForms.h"
#include "sales/LineDialogs.h"
#include "shell/MenuForms.h"
#include "workshop/OndCod.h"
#include "workshop/ZknWerk.h"

#include <tuple>

namespace
{

void registerTables()
{
    TableDef codes;
    codes.name = QStringLiteral("CODERING");
    codes.fields = {FieldDef::shortInt("Code"),       FieldDef::shortInt("Subgroep"),
                    FieldDef::text("Omschrijving", 75), FieldDef::shortInt("Tijd"),
                    FieldDef::number("Tarief", "0.00"), FieldDef::shortInt("BtwKode")};
    codes.primaryKey = {QStringLiteral("Code")};
    // The look-up narrows on the beginning of the description, ignoring case.
    codes.indexes = {IndexDef{QStringLiteral("Codering_Omschrijving"), {QStringLiteral("Omschrijving")}, true, false}};
    TableDefs::add(codes);
}

} // namespace

void WorkshopModule::declare()
{
    registerTables();
    registerMenuForm<TOnderhoudCoderingForm>(QStringLiteral("Coderinggegevens1"));
    registerMenuForm<TOnderhoudCoderingForm>(QStringLiteral("CoderenWerkzaamheden1"));
    LineDialogs::setOpener(SalesDocuments::LineKind::Labour, [](QWidget *, LineDialogOwner &owner) {
        auto editor = ModalForms::create<TZoekenWerkzaamhedenForm>(owner);
        ModalForms::show(editor.get());
    });
}

void fillWorkshopDemo(Database &db)
{
    // Fixed-price and timed jobs on the demo's workshop subgroups (16 repairs, 17 tyre service,
    // 18 service turns).
    const std::initializer_list<std::tuple<int, int, const char *, int, double, int>> codes{
        {1, 16, "Band plakken", 15, 0, 2},
        {2, 17, "Buitenband vervangen achter", 30, 0, 2},
        {3, 17, "Binnenband vervangen", 20, 12.5, 2},
        {4, 16, "Ketting vervangen", 20, 0, 2},
        {5, 16, "Remmen afstellen", 15, 9.95, 2},
        {6, 16, "Remblokken vervangen", 20, 0, 2},
        {7, 18, "Kleine onderhoudsbeurt", 45, 39.5, 2},
        {8, 18, "Grote onderhoudsbeurt", 90, 79, 2},
        {9, 16, "Verlichting repareren", 30, 0, 2},
        {10, 16, "Versnellingen afstellen", 20, 0, 2},
        {11, 18, "Winterbeurt", 60, 49.95, 2},
        {12, 16, "Spaken vervangen en wiel richten", 40, 0, 1}};
    for (const auto &[code, subgroup, description, minutes, price, vat] : codes)
        db.exec(QStringLiteral("INSERT INTO \"CODERING\" (\"Code\", \"Subgroep\", \"Omschrijving\", \"Tijd\", "
                               "\"Tarief\", \"BtwKode\") VALUES (?, ?, ?, ?, ?, ?)"),
                {code, subgroup, QString::fromUtf8(description), minutes, price == 0 ? QVariant() : QVariant(price),
                 vat});
}
