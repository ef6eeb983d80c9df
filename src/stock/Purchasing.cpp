#include "stock/Purchasing.h"

#include "platform/db/Database.h"
#include "shell/MenuForms.h"
#include "stock/BestAdv.h"
#include "stock/Levering.h"

#include <QDate>

void declarePurchasing()
{
    registerMenuForm<TBesteladviesForm>(QStringLiteral("Besteladvies1"));
    registerMenuForm<TLeveringenForm>(QStringLiteral("Leveringen1"));
}

void fillPurchasingDemo(Database &db)
{
    // Beside the stock's two open lines: a second line of one article, delivered in part, so that
    // the list sorted by article shows its lines by week.
    if (db.selectValue(QStringLiteral("SELECT COUNT(*) FROM \"BESTEL\" WHERE \"Nummer\" = 3")).toInt() > 0 ||
        db.selectValue(QStringLiteral("SELECT COUNT(*) FROM \"2WIELERS\" WHERE \"ArtikelNr\" = 'GZ-MISS-GRACE' AND "
                                      "\"LevKey\" = 'GAZ'"))
                .toInt() == 0)
        return;
    db.exec(QStringLiteral("INSERT INTO \"BESTEL\" (\"Nummer\", \"GroepNr\", \"ArtikelNr\", \"Inkoopprys\", "
                           "\"LeverancierNr\", \"Verkoopprys\", \"Aantal\", \"Datum\", \"Leverweek\", \"Geleverd\", "
                           "\"Open\", \"Hoofdgroep\", \"LevKey\") VALUES (3, 1, 'GZ-MISS-GRACE', 285, 1, 449, 4, ?, "
                           "2638, 1, 'Ja', 1, 'GAZ')"),
            {QDate(2026, 9, 1)});
}
