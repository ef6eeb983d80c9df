/*
 * Shows the stock mutations of one article in a modal dialog, over a table handed out by the data
 * module. The constructor builds the widgets and picks the index but opens nothing, since the
 * opener fills the public key fields only afterwards. The first show limits the table to that
 * article, opens it and puts a model on the grid. From then on the table's recordChanged signal
 * keeps the navigator in step, and done() lifts the range and closes the table.
 */
#include "stock/RaHiVoMu.h"

#include "platform/db/Table.h"
#include "platform/db/TableModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// A title is passed only where the heading differs from the field name, as "Bonnr." for
// KassaBonNr; without one it stays an empty string.
ModelColumn column(const char *field, const char *title = nullptr)
{
    return ModelColumn{QString::fromLatin1(field), title ? QString::fromLatin1(title) : QString(), QString()};
}
} // namespace

TRaadplegenVoMutForm::TRaadplegenVoMutForm() : VomutTable(RovenaDataModule->VomutTable(this))
{
    using FormWidgets::named;
    setObjectName(QStringLiteral("RaadplegenVoMutForm"));
    setWindowTitle(QStringLiteral("Raadplegen voorraadmutaties"));

    OmschrijvingEdit = named(new QLineEdit, "OmschrijvingEdit");
    OmschrijvingEdit->setReadOnly(true);
    VoorraadEdit = named(new QLineEdit, "VoorraadEdit");
    VoorraadEdit->setReadOnly(true);
    VoorraadEdit->setAlignment(Qt::AlignRight);
    auto *article = new QFormLayout;
    article->addRow(QStringLiteral("Omschrijving"), OmschrijvingEdit);
    article->addRow(QStringLiteral("Voorraad"), VoorraadEdit);

    VoMutDBGrid = named(new DataGrid(this), "VoMutDBGrid");
    VomutDBNavigator = named(new RecordNavigator(this), "VomutDBNavigator");
    AfsluitenBitBtn = FormWidgets::button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(VomutDBNavigator);
    buttons->addStretch();
    buttons->addWidget(AfsluitenBitBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(article);
    layout->addWidget(VoMutDBGrid, 1);
    layout->addLayout(buttons);
    resize(640, 420);

    // Set before showArticle gives its range, whose two values are the article code and LevKey.
    VomutTable->setIndexName(QStringLiteral("ArtIdx"));
    VomutDBNavigator->drive(*VomutTable);
    // A click on the navigator puts the focus on the grid.
    for (QToolButton *button : {VomutDBNavigator->firstButton(), VomutDBNavigator->priorButton(),
                                VomutDBNavigator->nextButton(), VomutDBNavigator->lastButton()})
        connect(button, &QToolButton::clicked, VoMutDBGrid,
                [this] { VoMutDBGrid->setFocus(Qt::OtherFocusReason); });
    connect(VomutTable, &Dataset::recordChanged, this, [this] {
        // The signal is connected before the table is first opened, so the position is read only
        // while there is an open table to ask.
        if (VomutTable->isActive())
            VomutDBNavigator->setPosition(VomutTable->bof(), VomutTable->eof());
    });
}

void TRaadplegenVoMutForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once, for instance after being hidden; an open table means
    // the list and its model are already there.
    if (!VomutTable->isActive())
        runGuarded([this] { showArticle(); });
}

void TRaadplegenVoMutForm::showArticle()
{
    OmschrijvingEdit->setText(Omschrijving);
    VoorraadEdit->setText(Voorraad);
    // Lower and upper bound are the same key pair, so the range holds this one article's rows.
    VomutTable->setRange({ArtikelCode, LevKey}, {ArtikelCode, LevKey});
    // The window follows the number of rows the grid can show, plus one, which is why it is set on
    // showing and not in the constructor.
    VomutTable->setWindowSize(VoMutDBGrid->visibleRowCount() + 1);
    VomutTable->open();
    m_model =
        new TableModel(*VomutTable,
                       {column("Datum"), column("Tijd"), column("Soort"), column("KassaBonNr", "Bonnr."),
                        column("KassaBonRegel", "Regel"), column("FactuurNr", "Factuur"),
                        column("FactuurVolgNr", "Volgnr."), column("Aantal")},
                       this);
    VoMutDBGrid->setTableModel(m_model);
    VoMutDBGrid->horizontalHeader()->setStretchLastSection(true);
    VomutDBNavigator->setPosition(VomutTable->bof(), VomutTable->eof());
}

void TRaadplegenVoMutForm::done(int result)
{
    // QDialog brings accept, reject and the window's close button all through done(), so the table
    // is released on every way out. It is not active when showArticle failed before opening it.
    if (VomutTable->isActive()) {
        VomutTable->cancelRange();
        VomutTable->close();
    }
    QDialog::done(result);
}
