/*
 * Shows the warning and the working order for a database repair, runs the repair on Doorgaan and
 * then has the program end. The click handler first claims sole use and refuses a database with
 * foreign objects; either refusal returns with the dialog still open and nothing changed. After
 * that it closes the live tables, lets Herstel() do the work and shows the text that comes back.
 * Herstel() rebuilds and vacuums on both engines, but compares integrity checks from before and
 * after on SQLite alone.
 */
#include "shell/ReorgDb.h"

#include "platform/db/Database.h"
#include "platform/db/LiveTables.h"
#include "platform/db/OwnObjects.h"
#include "platform/db/SoleUse.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/ProgramEnd.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace FormWidgets;

namespace
{
// Closes every outcome text, failure included, because the click handler requests the program's
// end after either.
const QString Einde = QStringLiteral("Het programma wordt nu afgesloten.");

// What the engine's integrity check finds: nothing when the database is sound.
QStringList Controleer(Database &db)
{
    QStringList found;
    for (const SqlRow &row : db.select(QStringLiteral("PRAGMA integrity_check")))
        if (row.value(0).toString() != u"ok")
            found << row.value(0).toString();
    return found;
}

QString Opsomming(const QStringList &found)
{
    // Keeps the message box readable after a long check: 7 findings give five lines and "(en nog 2
    // meldingen)", exactly 5 give no last line.
    constexpr int Shown = 5;
    QString text = found.mid(0, Shown).join(u'\r');
    if (found.size() > Shown)
        text += QStringLiteral("\r(en nog %1 meldingen)").arg(found.size() - Shown);
    return text;
}
} // namespace

TReorganiserenDatabaseForm::TReorganiserenDatabaseForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReorganiserenDatabaseForm"));
    setWindowTitle(QStringLiteral("Reorganiseren database"));
    setHelpContext(this, 124);
    // The dialog deletes itself when it closes, by accept() and reject() too, so it has to be
    // created with new and not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *layout = new QVBoxLayout(this);
    auto *waarschuwing =
        named(new QLabel(QStringLiteral("Alleen gebruiken als er problemen zijn met de database !"), this),
              "WaarschuwingLabel");
    QFont bold = waarschuwing->font();
    bold.setBold(true);
    waarschuwing->setFont(bold);
    layout->addWidget(waarschuwing);
    layout->addWidget(named(new QLabel(QStringLiteral("Werkwijze :"), this), "WerkwijzeLabel"));
    auto *werkwijze = named(
        new QLabel(QStringLiteral("1. Raadpleeg indien mogelijk eerst OrVicon.\n"
                                  "2. Voer deze functie alleen uit op de hoofdcomputer.\n"
                                  "3. Sluit eerst het hele systeem af en zet de computers uit, anders kan de "
                                  "database beschadigd raken.\n"
                                  "4. Controleer of het probleem nog steeds bestaat.\n"
                                  "5. Zo ja, maak dan een reservekopie op een aparte set, start opnieuw op, "
                                  "start deze functie opnieuw en kies Doorgaan."),
                   this),
        "WerkwijzeTekst");
    werkwijze->setWordWrap(true);
    layout->addWidget(werkwijze);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    DoorgaanBitBtn = button("DoorgaanBitBtn", QStringLiteral("&Doorgaan"), this);
    AfsluitenBitBtn = button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);
    buttons->addWidget(DoorgaanBitBtn);
    buttons->addWidget(AfsluitenBitBtn);
    layout->addLayout(buttons);
    connect(DoorgaanBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TReorganiserenDatabaseForm::DoorgaanBitBtnClick));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

QString TReorganiserenDatabaseForm::Herstel(Database &db)
{
    // Neither REINDEX SCHEMA nor VACUUM may run inside a transaction block on PostgreSQL, so the
    // caller must not have one open.
    if (db.isPostgres()) {
        // The program's own schema: the scope of its claim, so another shop on the server goes on.
        db.exec(QStringLiteral("REINDEX SCHEMA %1")
                    .arg(Database::quoteIdentifier(db.selectValue(QStringLiteral("SELECT current_schema()")).toString())));
        // A bare VACUUM would take in every schema of the server database, so the tables are named
        // one by one. An identifier cannot be a bound parameter, hence the quoting, which also
        // preserves capitals.
        for (const SqlRow &t :
             db.select(QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = current_schema()")))
            db.exec(QStringLiteral("VACUUM ANALYZE %1").arg(Database::quoteIdentifier(t.value(0).toString())));
        return QStringLiteral("De indexen van de database zijn opnieuw opgebouwd en de database is opgeschoond.\r") +
               Einde;
    }
    // Has to run before REINDEX, which may cure what this check finds; the second check tells
    // whether it did.
    const QStringList before = Controleer(db);
    db.exec(QStringLiteral("REINDEX"));
    db.exec(QStringLiteral("VACUUM"));
    const QStringList after = Controleer(db);
    if (before.isEmpty() && after.isEmpty())
        return QStringLiteral("De controle vond geen fouten in de database.\rDe indexen zijn opnieuw opgebouwd en "
                              "de database is opgeschoond.\r") +
               Einde;
    if (after.isEmpty())
        return QStringLiteral("De controle vond fouten in de database:\r%1\rNa het opnieuw opbouwen is de "
                              "database weer in orde.\r")
                   .arg(Opsomming(before)) +
               Einde;
    // Reached whenever the second check finds something, even if the first found nothing, so the
    // later findings are listed. The word "reservekopie" matters: DoorgaanBitBtnClick() looks for
    // it to choose the error box.
    return QStringLiteral("De controle vond fouten in de database:\r%1\rOok na het opnieuw opbouwen is de "
                          "database niet in orde. Zet een reservekopie terug voordat er verder wordt gewerkt.\r")
               .arg(Opsomming(after)) +
           Einde;
}

void TReorganiserenDatabaseForm::DoorgaanBitBtnClick()
{
    Database &db = *RovenaDataModule->RovenaDataBase;
    // A named local, so the claim object lives until the method returns, past the repair and the
    // closing message.
    SoleUse sole(*RovenaDataModule->Presence);
    if (!sole.acquired()) {
        Prompts::warning(SoleUse::refusedMessage());
        return;
    }
    // A data folder from elsewhere may bring code: rebuilding its indexes runs what they compute.
    const QStringList foreign = OwnObjects::foreign(db);
    if (!foreign.isEmpty()) {
        Prompts::error(
            OwnObjects::refusal(QStringLiteral("De database"), foreign,
                                QStringLiteral("de database wordt niet hersteld en er is niets gewijzigd.")));
        return;
    }
    // Goes before the repair because SQLite refuses VACUUM while another statement on the
    // connection is still active.
    LiveTables::closeAll(db);
    QString message;
    bool sound = true;
    {
        // The inner block ends the hourglass before a message box waits for the user.
        HourGlass hourGlass;
        try {
            message = Herstel(db);
        } catch (const DatabaseError &e) {
            // Herstel() opens no transaction around its steps, so a REINDEX that succeeded stays
            // done when the VACUUM after it fails.
            sound = false;
            message = QStringLiteral("Het herstellen van de database is mislukt:\r%1\rZet een reservekopie terug "
                                     "voordat er verder wordt gewerkt.\r")
                          .arg(e.message()) +
                      Einde;
        }
    }
    if (sound && !message.contains(u"reservekopie"))
        Prompts::information(message);
    else
        Prompts::error(message);
    ProgramEnd::request();
    accept();
}
