/*
 * Adds a supplier choice to the parts cleanup form and turns it into the SQL condition for the
 * articles to delete. The box is filled from LEVERAN when the form is built, and selection() reads
 * whatever is chosen at the moment it is called.
 */
#include "stock/OpCtOnSe.h"

#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/ui/FormWidgets.h"
#include "shell/ZomDatM.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>

TOpschonenOnderdelenSelectiefForm::TOpschonenOnderdelenSelectiefForm()
    : TOpschonenOnderdelenSelectiefForm(*RovenaDataModule->RovenaDataBase)
{
}

TOpschonenOnderdelenSelectiefForm::TOpschonenOnderdelenSelectiefForm(Database &database)
    : PartsCleanupForm(database,
                       {QStringLiteral("Dit programma verwijdert alle artikelnummers van onderdelen uit "),
                        QStringLiteral("het systeem, van een bepaalde leverancier, waarvan de voorraad "),
                        QStringLiteral("= 0.")},
                       {QStringLiteral("Selecteer eerst een leverancier en klik op de "),
                        QStringLiteral("Opschonen-knop om het opschonen te starten!")})
{
    setObjectName(QStringLiteral("OpschonenOnderdelenSelectiefForm"));
    setWindowTitle(QStringLiteral("Opschonen catalogi onderdelen selectief"));
    LeverancierComboBox = FormWidgets::named(new QComboBox, "LeverancierComboBox");
    auto *label = new QLabel(QStringLiteral("Leverancier"));
    label->setBuddy(LeverancierComboBox);
    choiceRow()->addWidget(label);
    choiceRow()->addWidget(LeverancierComboBox);
    choiceRow()->addStretch();

    Table suppliers(database, QStringLiteral("LEVERAN"));
    suppliers.open();
    for (suppliers.first(); !suppliers.eof(); suppliers.next())
        LeverancierComboBox->addItem(suppliers.field(QStringLiteral("LevKey")).asString());
    // Starts on the first supplier; with an empty table nothing is chosen.
    LeverancierComboBox->setCurrentIndex(LeverancierComboBox->count() > 0 ? 0 : -1);
}

// The key is bound to the question mark, not pasted into the text. Mutations must match on both
// number and supplier, so one for the same number at another supplier does not spare the article.
// The subquery names ARTIKEL directly, so the statement around it must use that table under its
// own name.
PartsCleanupForm::Selection TOpschonenOnderdelenSelectiefForm::selection() const
{
    // An article's mutations carry its key as stored.
    return {QStringLiteral("\"LevKey\" = ? AND COALESCE(\"Voorraad\", 0) = 0 AND NOT EXISTS (SELECT 1 FROM "
                           "\"VoMut\" M WHERE M.\"ArtikelCode\" = \"ARTIKEL\".\"Code\" AND M.\"LevKey\" = "
                           "\"ARTIKEL\".\"LevKey\")"),
            {LeverancierComboBox->currentText()}};
}
