/*
 * Runs a search dialog over one table, set up entirely by the Member it is given. The constructor
 * picks the table and the starting filter; after that, narrow rebuilds the filters from the typed
 * text and from m_nieuw, m_gebruikt and m_voorraad, which OpnieuwFilteren copies from the check
 * boxes. SelecterenBitBtnClick turns the current row into the chosen key and, for the sale line, a
 * specimen number. Aanroeper is read both at construction and on selection, so it must be set
 * before the dialog is made and stay unchanged while it is open.
 */
#include "stock/TwoWheelerLookup.h"

#include "platform/db/Table.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/Menu.h"
#include "shell/ZomDatM.h"
#include "stock/ZknSpec.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace
{
const QString SaleLine = QStringLiteral("Invoer Orders");
} // namespace

TwoWheelerLookup::TwoWheelerLookup(const Member &member)
    : m_rows(member.bikes ? RovenaDataModule->SpecificTable(this) : RovenaDataModule->TweewielersTable(this)),
      m_member(member)
{
    setObjectName(QString::fromLatin1(member.objectName));
    setWindowTitle(member.caption);
    ZoekveldLabel->setText(member.searchLabel);

    if (member.kindFilter) {
        NieuwCheckBox = FormWidgets::named(new QCheckBox(QStringLiteral("Nieuw")), "NieuwCheckBox");
        GebruiktCheckBox = FormWidgets::named(new QCheckBox(QStringLiteral("Gebruikt")), "GebruiktCheckBox");
        VoorraadCheckBox =
            FormWidgets::named(new QCheckBox(QStringLiteral("Alleen met voorraad")), "VoorraadCheckBox");
        // What the sale line may sell: new or used bikes, in stock unless the insurer's edition
        // sells what is not there yet. Other openers start on every new article.
        bool voorraad = !insurerEdition();
        if (!fromSaleLine()) {
            m_nieuw = true;
            m_gebruikt = false;
            voorraad = false;
        } else {
            // Any mode other than exactly "Nieuw" means used, so the sale line starts with one
            // kind ticked, never both or none.
            m_nieuw = TweewielerModus == QLatin1String("Nieuw");
            m_gebruikt = !m_nieuw;
        }
        m_voorraad = voorraad;
        NieuwCheckBox->setChecked(m_nieuw);
        GebruiktCheckBox->setChecked(m_gebruikt);
        VoorraadCheckBox->setChecked(m_voorraad);
        // clicked is emitted for the user's clicks and not for setChecked, so setting the boxes
        // above filters nothing.
        for (QCheckBox *box : {NieuwCheckBox, GebruiktCheckBox, VoorraadCheckBox})
            connect(box, &QCheckBox::clicked, this, guardedSlot(this, &TwoWheelerLookup::OpnieuwFilteren));
    }

    Settings settings;
    settings.searchEditName = member.searchEditName;
    settings.gridName = member.bikes ? QStringLiteral("SpecificatieDBGrid") : QStringLiteral("TweewielerDBGrid");
    settings.searchField = member.searchField;
    settings.keyField = QStringLiteral("LevKey");
    settings.columns = member.columns;
    settings.maxLength = member.maxLength;
    settings.upperCase = member.upperCase;
    settings.navigator = !member.bikes;
    settings.nothingChosenMessage = member.nothingChosenMessage;
    setUp(*m_rows, settings);
    if (member.kindFilter) {
        auto *boxes = new QHBoxLayout;
        for (QCheckBox *box : {NieuwCheckBox, GebruiktCheckBox, VoorraadCheckBox})
            boxes->addWidget(box);
        boxes->addStretch();
        // The cast relies on the dialog's layout being a box layout, into which the check boxes go
        // at position 2.
        static_cast<QBoxLayout *>(layout())->insertLayout(2, boxes);
        applyKindFilter();
    }
}

bool TwoWheelerLookup::fromSaleLine()
{
    return Aanroeper == SaleLine;
}

bool TwoWheelerLookup::insurerEdition()
{
    // Without a main window the standard edition is assumed.
    return Hoofdmenu && Hoofdmenu->VerzekeraarsEditie;
}

void TwoWheelerLookup::applyKindFilter()
{
    // Passes the text already typed, so a change of kind keeps the search in force.
    narrow(ZoekveldEdit->text());
}

void TwoWheelerLookup::narrow(const QString &text)
{
    // Filters add up, so the old ones go first. With "Nieuw" and stock ticked and "Mam" typed, a
    // row must be new, have Aantal above 0 and begin with "Mam" in the searched field.
    m_rows->clearFilters();
    if (m_member.kindFilter) {
        // With both kinds ticked no filter on Artikelsoort is needed. Neither ticked would look
        // the same here, which is why OpnieuwFilteren refuses it.
        if (m_nieuw != m_gebruikt)
            m_rows->addFilter(QStringLiteral("Artikelsoort"), Table::FilterOp::Equal,
                              m_nieuw ? QStringLiteral("Nieuw") : QStringLiteral("Gebruikt"));
        if (m_voorraad)
            m_rows->addFilter(QStringLiteral("Aantal"), Table::FilterOp::Greater, 0);
    }
    if (!text.isEmpty())
        m_rows->setPrefixFilter(m_member.searchField, text, true);
}

void TwoWheelerLookup::OpnieuwFilteren()
{
    // Returns before the fields are touched, so the last accepted filter stays in force.
    if (!NieuwCheckBox->isChecked() && !GebruiktCheckBox->isChecked()) {
        Prompts::information(QStringLiteral("Nieuw of Gebruikt kiezen a.u.b. !"));
        NieuwCheckBox->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_nieuw = NieuwCheckBox->isChecked();
    m_gebruikt = GebruiktCheckBox->isChecked();
    m_voorraad = VoorraadCheckBox->isChecked();
    try {
        applyKindFilter();
    } catch (const DatabaseError &) {
        Prompts::warning(QStringLiteral("U heeft een ongeldige waarde ingegeven"));
    }
}

void TwoWheelerLookup::SelecterenBitBtnClick()
{
    // Cleared first, so an attempt that ends in the message below does not leave an earlier choice
    // standing.
    Geselecteerd = false;
    QString levKey, artikelNr;
    if (m_rows->isActive() && !m_rows->isEmpty()) {
        levKey = m_rows->field(QStringLiteral("LevKey")).asString();
        artikelNr = m_rows->field(QStringLiteral("ArtikelNr")).asString();
    }
    if (levKey.isEmpty() || artikelNr.isEmpty()) {
        Prompts::information(m_member.nothingChosenMessage);
        return;
    }
    GekozenLevKey = levKey;
    GekozenArtikelNr = artikelNr;
    Geselecteerd = true;
    if (fromSaleLine()) {
        // Decides whether a bike must still be picked. RowIsBike takes the number from the row in
        // either edition; the other rules open the picker only in the standard edition. Any Aantal
        // other than 0 counts here, a negative one too.
        bool picker = false;
        switch (m_member.specimenRule) {
        case SpecimenRule::PickerWhenInStock:
            picker = !insurerEdition() && m_rows->field(QStringLiteral("Aantal")).asInteger() != 0;
            break;
        case SpecimenRule::PickerAlways:
            picker = !insurerEdition();
            break;
        case SpecimenRule::RowIsBike:
            GekozenSpecNr = m_rows->field(QStringLiteral("SpecNr")).asInteger();
            break;
        }
        if (picker) {
            // The picker is given the address of GekozenSpecNr, so that member must outlive it.
            // The dialog is accepted afterwards whatever happened in the picker.
            auto specimens =
                ModalForms::create<TZoekenSpecificatieForm>(GekozenLevKey, GekozenArtikelNr, &GekozenSpecNr);
            specimens->Herkomst = m_member.herkomst;
            ModalForms::show(specimens.get());
        } else if (m_member.specimenRule != SpecimenRule::RowIsBike) {
            GekozenSpecNr = 0;
        }
    }
    accept();
}

void TwoWheelerLookup::clearKey()
{
    GekozenLevKey.clear();
    GekozenArtikelNr.clear();
}
