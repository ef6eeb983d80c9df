/*
 * Supplies the parts cleanup form with its texts and with the SQL condition for the articles to
 * delete.
 */
#include "stock/OpCtOnAl.h"

#include "platform/db/Database.h"
#include "shell/ZomDatM.h"

// Dereferences the shared data module, which must exist before this form is made.
TOpschonenOnderdelenAllesForm::TOpschonenOnderdelenAllesForm()
    : TOpschonenOnderdelenAllesForm(*RovenaDataModule->RovenaDataBase)
{
}

TOpschonenOnderdelenAllesForm::TOpschonenOnderdelenAllesForm(Database &database)
    : PartsCleanupForm(database,
                       {QStringLiteral("Dit programma verwijdert alle artikelnummers van onderdelen uit "),
                        QStringLiteral("het systeem, waarvan de voorraad = 0.")},
                       {QStringLiteral("Hierdoor ontstaat er een \"schoon\" voorraad bestand."), QString(),
                        QStringLiteral("Klik op de Opschonen-knop om het opschonen te starten")})
{
    setObjectName(QStringLiteral("OpschonenOnderdelenAllesForm"));
    setWindowTitle(QStringLiteral("Opschonen catalogi onderdelen alles"));
}

PartsCleanupForm::Selection TOpschonenOnderdelenAllesForm::selection() const
{
    // COALESCE turns a null stock into 0, so such an article is deleted too, while -1 does not
    // match.
    return {QStringLiteral("COALESCE(\"Voorraad\", 0) = 0"), {}};
}
