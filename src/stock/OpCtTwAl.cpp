/*
 * Shows a dialog that deletes the two-wheeler articles without stock in one go. A click on the
 * cleanup button collects the article keys, asks for confirmation with their number, deletes them
 * with progress in the bar, and closes the dialog. Building the form does not touch the database;
 * the click does, through the shared data module, which must exist by then.
 */
#include "stock/OpCtTwAl.h"

#include "platform/db/Database.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"
#include "stock/BikeCatalogueFiles.h"
#include "stock/PartsCleanup.h"
#include "stock/TwoWheelerCatalogueImport.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace FormWidgets;

TOpschonenTweewielersAllesForm::TOpschonenTweewielersAllesForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OpschonenTweewielersAllesForm"));
    setWindowTitle(QStringLiteral("Opschonen catalogi tweewielers alles"));
    setHelpContext(this, 128);

    const QStringList text = {QStringLiteral("Dit programma verwijdert alle artikelnummers van tweewielers uit "),
                              QStringLiteral("het systeem, waarvan de voorraad = 0."),
                              QString(),
                              QStringLiteral("Artikelnummers waar nog voorraad van is worden dus niet "),
                              QStringLiteral("verwijderd !!!"),
                              QString(),
                              QStringLiteral("Vervolgens kunnen via 'inlezen van de catalogi' weer de "),
                              QStringLiteral("benodigde nieuwe artikelnummers ingelezen worden."),
                              QString(),
                              QStringLiteral("Hierdoor ontstaat er een \"schoon\" voorraad bestand."),
                              QString(),
                              QStringLiteral("Klik op de Opschonen-knop om het opschonen te starten")};
    Memo1 = named(new QPlainTextEdit(text.join(QLatin1Char('\n')), this), "Memo1");
    Memo1->setReadOnly(true);
    OpschonenProgressBar = named(new QProgressBar(this), "OpschonenProgressBar");
    OpschonenProgressBar->setValue(0);
    OpschonenBitBtn = button("OpschonenBitBtn", QStringLiteral("&Opschonen"), this);
    SluitenBitBtn = button("SluitenBitBtn", QStringLiteral("&Afsluiten"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OpschonenBitBtn);
    buttons->addWidget(SluitenBitBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addWidget(OpschonenProgressBar);
    layout->addLayout(buttons);
    resize(520, 380);
    connect(OpschonenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TOpschonenTweewielersAllesForm::OpschonenBitBtnClick));
    connect(SluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TOpschonenTweewielersAllesForm::OpschonenBitBtnClick()
{
    Database &db = *RovenaDataModule->RovenaDataBase;
    // Collected before the question, so the number the user confirms is that of the very list
    // handed to the deletion below.
    const QList<BikeCatalogueFiles::ArticleKey> keys = bikeArticlesWithoutStock(db);
    // Nothing has been changed yet; a refusal leaves the dialog open for another try.
    if (!confirmCleanup(int(keys.size())))
        return;
    {
        HourGlass hourGlass;
        OpschonenBitBtn->setEnabled(false);
        SluitenBitBtn->setEnabled(false);
        // Switches both buttons back on when the block is left, also when the deletion throws.
        // Enabling them by hand after the call would be skipped by an exception and leave the
        // dialog with dead buttons.
        struct Enable {
            QPushButton *a, *b;
            ~Enable()
            {
                a->setEnabled(true);
                b->setEnabled(true);
            }
        } enable{OpschonenBitBtn, SluitenBitBtn};
        deleteBikeArticlesWithoutStock(db, keys, OpschonenProgressBar);
    }
    // Stands outside the block, so the buttons and the hourglass object are done with before the
    // dialog closes. An exception from the deletion skips it, and the dialog stays open.
    accept();
}
