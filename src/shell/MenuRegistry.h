#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The forms behind the main menu. Each subsystem registers, per component name of the menu tree,
// the function that opens its form; an item that opens a form nobody has registered yet shows the
// not-released message instead, so that the program always builds and runs.
//
// A subsystem registers in its module file (src/<subsystem>/<Name>Module.cpp), which the
// composition root calls at start-up. A plain form (shell/MenuForms.h):
//
//     registerMenuForm<TOnderhoudGroepenForm>(QStringLiteral("Groepen1"));
//
// An item whose handler does more than open a form does that in the opener registered for it.
// Context first, then the form, as the menu's handler does:
//
//     registerMenuForm<TInvoerenVerkoopPartForm>(
//         QStringLiteral("Ordersinvoeren1"), &InvoerenVerkoopPartForm,
//         {.prepare = [] { InvoerModus = QStringLiteral("Normaal"); }});   // "NormaalRep": Reparaties1
//
// A choice between forms is an opener of its own; the NietOpenen rule of OpenMenuForm holds:
//
//     MenuRegistry::registerItem(QStringLiteral("InvoerenKassamutaties1"), [] {
//         if (Hoofdmenu->KassaTouch == QLatin1String("JA"))
//             OpenMenuForm<TInvoerenKassaMutatiesTouchForm>(&InvoerenKassaMutatiesTouchForm);
//         else
//             OpenMenuForm<TInvoerenKassaMutatiesForm>(&InvoerenKassaMutatiesForm);
//     }, {QStringLiteral("TInvoerenKassaMutatiesForm"), QStringLiteral("TInvoerenKassaMutatiesTouchForm")});
//
// Until then the item shows the not-released message, and the test of the whole program lists it
// among the items still unbuilt; registering a form takes it off that list.
class MenuRegistry
{
public:
    using Opener = std::function<void()>;

    // False (and nothing registered) when the menu tree has no item of that name. A second
    // registration of the same name replaces the first. forms names the form classes the opener
    // may open, for the page that maps the menu to the code (docs/menu.md).
    static bool registerItem(const QString &componentName, Opener opener, QStringList forms = {});
    static void unregisterItem(const QString &componentName);
    static bool isRegistered(const QString &componentName);
    // The registered opener, or an empty function.
    static Opener opener(const QString &componentName);
    // The form classes named at registration, empty when none were.
    static QStringList forms(const QString &componentName);

    // The items that open a form with no opener registered yet, as "component (form class)", in
    // the order of the menu.
    static QStringList unwiredItems();
};
