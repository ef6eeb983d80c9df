/*
 * Shows the open order lines in a grid over a scratch table and lets the user book, change or
 * delete the current one. VulLeveringen rebuilds that table in the chosen order. The action slots
 * first ask the list whether it was lost, then read the current row, and pass its Nummer on to
 * PurchaseOrders or to a dialog. Since a row is just a copy of the order line, the list is rebuilt
 * after a change and row values must not be kept across a rebuild. Closing the form drops the
 * scratch table.
 */
#include "stock/Levering.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"
#include "stock/NaarVoor.h"
#include "stock/PurchaseOrders.h"
#include "stock/ScratchListGrid.h"
#include "stock/WijBest.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using FormWidgets::named;

namespace
{
// Zero-based place of NogLeveren in the column list given to ScratchListGrid: LeverWeek is 0,
// Aantal is 3, NogLeveren is 5. It must move along when a column is inserted before it.
constexpr int NogLeverenColumn = 5;

int intField(Table &table, const char *name)
{
    return table.field(QString::fromLatin1(name)).asInteger();
}
} // namespace

TLeveringenForm::TLeveringenForm() : m_db(RovenaDataModule->RovenaDataBase.get())
{
    setObjectName(QStringLiteral("LeveringenForm"));
    setWindowTitle(QStringLiteral("Leveringen inboeken"));
    setHelpContext(this, 47);

    auto *sort = new QGroupBox(QStringLiteral("Sorteren op"));
    LeverweekRadioButton = named(new QRadioButton(QStringLiteral("Leverweek")), "LeverweekRadioButton");
    ArtikelnummerRadioButton = named(new QRadioButton(QStringLiteral("Artikelnummer")), "ArtikelnummerRadioButton");
    LeverweekRadioButton->setChecked(true);
    auto *sortLayout = new QHBoxLayout(sort);
    sortLayout->addWidget(LeverweekRadioButton);
    sortLayout->addWidget(ArtikelnummerRadioButton);
    sortLayout->addStretch();

    LeveringenDBGrid = named(new DataGrid, "LeveringenDBGrid");
    BoekenBitBtn = FormWidgets::button("BoekenBitBtn", QStringLiteral("&Boeken"), this);
    WijzigenBitBtn = FormWidgets::button("WijzigenBitBtn", QStringLiteral("&Wijzigen"), this);
    VerwijderenBitBtn = FormWidgets::button("VerwijderenBitBtn", QStringLiteral("&Verwijderen"), this);
    AfsluitenBitBtn = FormWidgets::button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {BoekenBitBtn, WijzigenBitBtn, VerwijderenBitBtn, AfsluitenBitBtn})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sort);
    layout->addWidget(LeveringenDBGrid, 1);
    layout->addLayout(buttons);
    // Within the smallest screen the program accepts; the columns that do not fit scroll.
    resize(780, 480);

    m_list = new ScratchListGrid(*m_db, PurchaseOrders::DeliveryTable, LeveringenDBGrid,
                                 {{"LeverWeek", "LevWk", PurchaseOrders::WeekFormat},
                                  {"LevKey", "Lev", {}},
                                  {"ArtikelNr", "ArtikelNr", {}},
                                  {"Aantal", "Besteld", {}},
                                  {"Geleverd", "Gelev.", {}},
                                  {"NogLeveren", "Nog lev.", {}},
                                  {"Type", "Type", {}},
                                  {"Uitvoering", "Uitvoering", {}},
                                  {"Kleur", "Kleur", {}},
                                  {"FrameHoogte", "Frame", {}},
                                  {"Wielmaat", "Wiel", {}}},
                                 NogLeverenColumn, this);
    // The grid would otherwise get the Delete key itself; eventFilter takes it first.
    LeveringenDBGrid->installEventFilter(this);

    // The clicked signal comes from the user's choice alone. With toggled, one change of order
    // would rebuild the list twice, once for the button going off and once for the one going on.
    for (QRadioButton *radio : {LeverweekRadioButton, ArtikelnummerRadioButton})
        connect(radio, &QRadioButton::clicked, this, guardedSlot(this, &TLeveringenForm::VulLeveringen));
    connect(LeveringenDBGrid, &DataGrid::activatedRow, this, guardedSlot(this, &TLeveringenForm::BoekenBitBtnClick));
    connect(BoekenBitBtn, &QPushButton::clicked, this, guardedSlot(this, &TLeveringenForm::BoekenBitBtnClick));
    connect(WijzigenBitBtn, &QPushButton::clicked, this, guardedSlot(this, &TLeveringenForm::WijzigenBitBtnClick));
    connect(VerwijderenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TLeveringenForm::VerwijderenBitBtnClick));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::accept);
}

void TLeveringenForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window can get a show event more than once; the flag limits this first fill to the first
    // one.
    if (!m_shown) {
        m_shown = true;
        runGuarded([this] { VulLeveringen(); });
    }
}

void TLeveringenForm::VulLeveringen()
{
    const PurchaseOrders::DeliverySort sort = ArtikelnummerRadioButton->isChecked()
                                                  ? PurchaseOrders::DeliverySort::ArticleNumber
                                                  : PurchaseOrders::DeliverySort::Week;
    // The query runs inside rebuild, which is handed the work as a callback. It captures by
    // reference, so it may only be used while this call lasts.
    m_list->rebuild([&] { PurchaseOrders::buildDeliveries(*m_db, sort); });
}

void TLeveringenForm::BoekenBitBtnClick()
{
    // When the list reports itself lost, the action is given up before a row is read and the user
    // starts again from a new list.
    if (m_list->toldLost())
        return VulLeveringen();
    Table &row = *m_list->table();
    // A row without a delivery week counts as no selection, so nothing can be booked on it.
    if (!m_list->hasRow() || row.field(QStringLiteral("LeverWeek")).isNull()) {
        Prompts::information(QStringLiteral("Er is geen artikel geselecteerd"));
        VulLeveringen();
        return;
    }
    // The line's identity and its delivered count as listed are copied before the dialog opens.
    // geleverd is that old count; what arrives now goes into aantal. With 10 ordered and 4
    // delivered, geleverd is 4 and aantal might become 6.
    PurchaseOrders::Delivery delivery;
    delivery.nummer = intField(row, "Nummer");
    delivery.levKey = row.field(QStringLiteral("LevKey")).asString();
    delivery.artikelNr = row.field(QStringLiteral("ArtikelNr")).asString();
    delivery.geleverd = intField(row, "Geleverd");
    auto dialog = ModalForms::create<TNaarVoorraadForm>(intField(row, "Aantal"), intField(row, "LeverWeek"),
                                                        intField(row, "Geleverd"),
                                                        row.field(QStringLiteral("Inkoopprys")).asFloat());
    ModalForms::show(dialog.get());
    if (dialog->LeverAantal > 0) {
        // The dialog hands the date over as text, so it is parsed here again to get a QDate for
        // the booking.
        const std::optional<QDate> datum = DutchFormat::parseDate(dialog->LeverDatum);
        if (!datum) {
            Prompts::error(QStringLiteral("'%1' is geen geldige datum.").arg(dialog->LeverDatum));
        } else {
            delivery.aantal = dialog->LeverAantal;
            delivery.datum = *datum;
            delivery.inkoopprys = dialog->LeverInkoopprijs;
            // Caught here and not left to the slot's guard, so that the rebuild below still runs
            // after a failed booking and the grid shows what is really stored.
            try {
                const PurchaseOrders::Booked booked = PurchaseOrders::bookDelivery(*m_db, delivery);
                if (booked == PurchaseOrders::Booked::ArticleMissing)
                    Prompts::error(QStringLiteral("Let op : voorraad niet bijgewerkt, artikel niet meer aanwezig"));
                else if (booked == PurchaseOrders::Booked::LineChanged)
                    Prompts::error(PurchaseOrders::LineChangedMessage);
            } catch (const DatabaseError &error) {
                Prompts::error(error.message());
            }
        }
    }
    VulLeveringen();
}

void TLeveringenForm::WijzigenBitBtnClick()
{
    if (m_list->toldLost())
        return VulLeveringen();
    if (m_list->hasRow()) {
        auto dialog = ModalForms::create<TWijzigenBestellingForm>(intField(*m_list->table(), "Nummer"));
        ModalForms::show(dialog.get());
    }
    // Rebuilt whatever the dialog's outcome, since its result is not looked at.
    VulLeveringen();
}

void TLeveringenForm::VerwijderenBitBtnClick()
{
    if (m_list->toldLost())
        return VulLeveringen();
    if (m_list->hasRow() && Prompts::yesNo(QStringLiteral("Wilt u deze bestelling verwijderen ?"))) {
        PurchaseOrders::deleteLine(*m_db, intField(*m_list->table(), "Nummer"));
        VulLeveringen();
    }
    // Focus returns to the grid after a refusal too, so the keyboard can go on to another line.
    LeveringenDBGrid->setFocus(Qt::OtherFocusReason);
}

bool TLeveringenForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LeveringenDBGrid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        // The same path as the button, question included. Returning true afterwards keeps the grid
        // from handling the key as well.
        runGuarded([this] { VerwijderenBitBtnClick(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TLeveringenForm::done(int result)
{
    // Both accept and reject end in done, so the scratch table is dropped whichever way the dialog
    // closes.
    runGuarded([this] { m_list->drop(); });
    QDialog::done(result);
}
