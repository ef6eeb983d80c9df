/*
 * Shows one invoice at a time with its customer, amount and lines, and offers searches that find
 * another. The number in ZoekEdit leads: the look-ups write it there, InvoiceBrowser finds the
 * invoice, and its shownChanged runs invoiceShown(). That copies the invoice into FactuurNummer,
 * KlantNummer and FactuurSoort and moves the line tables to its range. creditShownInvoice() and
 * showOrderForm() work from those copies. The constructor opens the tables and done() closes them,
 * so a form serves for one showing.
 */
#include "sales/InvoicePicker.h"

#include "masterdata/ZknKlanF.h"
#include "masterdata/ZknKlanH.h"
#include "masterdata/ZknKlant.h"
#include "platform/db/Table.h"
#include "platform/db/TableModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/SlotGuard.h"
#include "sales/DocumentMoves.h"
#include "sales/InvoiceBrowser.h"
#include "sales/SalesTables.h"
#include "sales/ZknFact.h"
#include "sales/ZknFkFr.h"
#include "sales/ZknFkKen.h"
#include "shell/ZomDatM.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

ModelColumn column(const char *field, const char *title)
{
    return ModelColumn{QString::fromLatin1(field), QString::fromLatin1(title), QString()};
}

// The lines of one document: the range of its number on the line table's key.
void showLinesOf(Table &lines, int number)
{
    lines.setRange({number}, {number});
}

// No document has number 0: the grids then show no lines.
constexpr int NoDocument = 0;

} // namespace

// The browser is made in the initialiser list because the layout below already places the controls
// it creates. It gets this form twice: as the widget that carries the controls and as the
// InvoiceBrowserControls to fill.
InvoicePicker::InvoicePicker(const Settings &settings)
    : m_db(RovenaDataModule->RovenaDataBase.get()), m_repairNotes(settings.repairNotes),
      m_browser(new InvoiceBrowser(*m_db, this, *this, false, settings.repairNotes)),
      m_bikes(RovenaDataModule->Rgl2wielTable(this)), m_parts(RovenaDataModule->RglOnderTable(this)),
      m_labour(RovenaDataModule->RglWerkpTable(this))
{
    using FormWidgets::button;
    using FormWidgets::named;
    setObjectName(QString::fromLatin1(settings.objectName));
    setWindowTitle(settings.caption);
    setHelpContext(this, settings.helpTopic);
    InvoerModus = settings.mode;

    Order2WielerDBGrid = named(new DataGrid(this), "Order2WielerDBGrid");
    RglWerkpDBGrid = named(new DataGrid(this), "RglWerkpDBGrid");
    RglOnderDBGrid = named(new DataGrid(this), "RglOnderDBGrid");
    ZoekenOpFactuurBitBtn = button("ZoekenOpFactuurBitBtn", QStringLiteral("&Factuurnr."), this);
    ZoekenOpFrameNrBitBtn = button("ZoekenOpFrameNrBitBtn", QStringLiteral("F&ramenr."), this);
    ZoekenOpKentekenBitBtn = button("ZoekenOpKentekenBitBtn", QStringLiteral("&Kenteken"), this);
    ZoekenOpNaamBitBtn = button("ZoekenOpNaamBitBtn", QStringLiteral("&Naam    "), this);
    DoorgaanBitButton = button("DoorgaanBitButton", settings.actionCaption, this);
    AfsluitenBitBtn = button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);

    // The number and the customer on top, the amount, the three grids, the search group and the buttons.
    auto *top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Factuurnummer")), 0, 0);
    top->addWidget(FormWidgets::pair(ZoekEdit, FactuurDBNavigator, 1, 0), 0, 1);
    top->addWidget(NummerDBEdit, 0, 2);
    top->addWidget(m_browser->customerBlock(), 1, 0, 1, 3);
    top->addWidget(new QLabel(QStringLiteral("Totaal bedrag")), 2, 0);
    top->addWidget(TotaalEdit, 2, 1);
    const auto boxed = [](const QString &title, QWidget *grid) {
        auto *box = new QGroupBox(title);
        (new QVBoxLayout(box))->addWidget(grid);
        return box;
    };
    auto *lines = new QHBoxLayout;
    lines->addWidget(boxed(QStringLiteral("Werkzaamheden"), RglWerkpDBGrid));
    lines->addWidget(
        boxed(m_repairNotes ? QStringLiteral("Onderdelen") : QStringLiteral("Accessoires"), RglOnderDBGrid));
    auto *search = new QGroupBox(QStringLiteral("Zoeken op"));
    auto *searchRow = new QHBoxLayout(search);
    for (QPushButton *b :
         {ZoekenOpFactuurBitBtn, ZoekenOpFrameNrBitBtn, ZoekenOpKentekenBitBtn, ZoekenOpNaamBitBtn})
        searchRow->addWidget(b);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(search);
    bottom->addStretch();
    bottom->addWidget(DoorgaanBitButton);
    bottom->addWidget(AfsluitenBitBtn);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // A repair note has its bike in the header, so single fields replace the bikes grid. The
    // hidden grid still gets its model and range below, which keeps the later steps the same for
    // both kinds. The five edits are made in this branch only, so showRepairHeader() may run only
    // with m_repairNotes.
    if (m_repairNotes) {
        const auto shown = [this](const char *name) {
            auto *edit = named(new QLineEdit(this), name);
            edit->setReadOnly(true);
            edit->setFocusPolicy(Qt::NoFocus);
            return edit;
        };
        MerkEdit = shown("MerkEdit");
        TypeEdit = shown("TypeEdit");
        FramenrEdit = shown("FramenrEdit");
        KentekenEdit = shown("KentekenEdit");
        MonteurEdit = shown("MonteurEdit");
        auto *bike = new QGroupBox(QStringLiteral("Tweewieler"));
        auto *rows = new QGridLayout(bike);
        const std::pair<const char *, QLineEdit *> fields[] = {{"Merk", MerkEdit},
                                                               {"Type", TypeEdit},
                                                               {"Framenr.", FramenrEdit},
                                                               {"Kenteken", KentekenEdit},
                                                               {"Monteur", MonteurEdit}};
        // Two fields to a row, each a label and an edit: field 3, Kenteken, goes to row 1 with its
        // label in column 2 and its edit in column 3.
        for (int i = 0; i < 5; ++i) {
            rows->addWidget(new QLabel(QString::fromUtf8(fields[i].first)), i / 2, (i % 2) * 2);
            rows->addWidget(fields[i].second, i / 2, (i % 2) * 2 + 1);
        }
        layout->addWidget(bike);
        Order2WielerDBGrid->hide();
    } else {
        layout->addWidget(boxed(QStringLiteral("Tweewielers"), Order2WielerDBGrid), 1);
    }
    layout->addLayout(lines, 1);
    layout->addLayout(bottom);
    // Within the smallest screen the program accepts.
    resize(784, 560);

    auto *bikeModel = new TableModel(
        *m_bikes,
        {column("ArtikelSoort", "soort"), column("Prys", "prijs"), column("Merk", "merk"),
         column("Type", "type"), column("Uitvoering", "uitv."), column("Kleur", "kleur"),
         column("Soort", "soort"), column("FrameHoogte", "hgt"), column("Wielmaat", "wiel"),
         column("FrameNr", "framenummer"), column("Slotmerk", "slotmerk"), column("SlotNr", "slotnr"),
         column("TagId", "TagId"), column("SleutelNr", "sleutelnr")},
        this);
    // The 2 passed to setLookup() is the place of Merk in the column list above, counted from 0; a
    // column put before it shifts that number.
    if (settings.brandNames) {
        m_brands = RovenaDataModule->MerkenTable(this);
        m_brands->open();
        bikeModel->setLookup(2, m_brands, QStringLiteral("Merk"));
    }
    Order2WielerDBGrid->setTableModel(bikeModel);
    const QList<ModelColumn> lineColumns{column("Omschrijving", "omschrijving"), column("Prys", "prijs")};
    RglWerkpDBGrid->setTableModel(new TableModel(*m_labour, lineColumns, this));
    RglOnderDBGrid->setTableModel(new TableModel(*m_parts, lineColumns, this));
    // The range is set before open(), so that the tables do not start with the lines of other
    // invoices.
    for (Table *table : {m_bikes, m_parts, m_labour}) {
        showLinesOf(*table, NoDocument);
        table->open();
    }

    using Self = InvoicePicker;
    connect(m_browser, &InvoiceBrowser::shownChanged, this, guardedSlot(this, &Self::invoiceShown));
    connect(ZoekenOpFactuurBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &Self::ZoekenOpFactuurBitBtnClick));
    connect(ZoekenOpFrameNrBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &Self::ZoekenOpFrameNrBitBtnClick));
    connect(ZoekenOpKentekenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &Self::ZoekenOpKentekenBitBtnClick));
    connect(ZoekenOpNaamBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &Self::ZoekenOpNaamBitBtnClick));
    connect(DoorgaanBitButton, &QPushButton::clicked, this, guardedSlot(this, &Self::DoorgaanBitButtonClick));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &Self::reject);

    // Comes last, when the line tables are open and shownChanged is connected, so that the first
    // invoice fills the grids through invoiceShown().
    m_browser->open();
}

InvoicePicker::~InvoicePicker()
{
    // Cut first, so that a shownChanged sent while the form is torn down does not reach
    // invoiceShown(), which uses the tables and edits.
    m_browser->disconnect(this);
    InvoerModus.clear();
}

void InvoicePicker::invoiceShown()
{
    const auto &invoice = m_browser->shown();
    // With nothing shown the three texts become empty: creditShownInvoice() takes an empty
    // FactuurNummer as no invoice, and picked() makes customer 0 of an empty KlantNummer. The line
    // tables then go to NoDocument, so that no lines of the invoice before stay in view.
    FactuurNummer = invoice ? QString::number(invoice->number) : QString();
    KlantNummer = invoice ? QString::number(invoice->klant) : QString();
    FactuurSoort = invoice ? invoice->soort : QString();
    for (Table *table : {m_bikes, m_parts, m_labour})
        showLinesOf(*table, invoice ? invoice->number : NoDocument);
    if (m_repairNotes)
        showRepairHeader(invoice ? invoice->number : NoDocument);
    // An empty number keeps the button, which then says that nothing was chosen.
    DoorgaanBitButton->setEnabled(invoice || ZoekEdit->text().isEmpty());
}

// The note's bike and its mechanic's name; empty fields for no note or no such mechanic.
void InvoicePicker::showRepairHeader(int number)
{
    // The LEFT JOIN keeps a note whose Werknemer matches nobody: its bike is shown and only
    // MonteurEdit stays empty. The selected columns and the edits below are paired by index and
    // must keep the same order.
    const QList<SqlRow> header = m_db->select(
        QStringLiteral(
            "SELECT f.\"Merk\", f.\"Type\", f.\"FrameNr\", f.\"Kenteken\", p.\"Naam\" FROM \"FACTUUR\" f "
            "LEFT JOIN \"PERSONL\" p ON p.\"Nummer\" = f.\"Werknemer\" WHERE f.\"Nummer\" = ?"),
        {number});
    const QList<QLineEdit *> edits{MerkEdit, TypeEdit, FramenrEdit, KentekenEdit, MonteurEdit};
    for (int i = 0; i < edits.size(); ++i)
        edits[i]->setText(header.isEmpty() ? QString() : header.first().value(i).toString().trimmed());
}

PickedInvoice InvoicePicker::picked() const
{
    PickedInvoice invoice;
    invoice.FactuurNummer = FactuurNummer;
    invoice.KlantNummer = KlantNummer.toInt();
    invoice.FactuurSoort = FactuurSoort;
    return invoice;
}

// Works on a copy of the picked invoice. A form that has NietOpenen set once it is made is dropped
// unshown and gives false; true says that the form was shown, not that anything was saved in it.
bool InvoicePicker::showOrderForm(const QString &caption, bool doorgeboekt)
{
    PickedInvoice invoice = picked();
    invoice.Doorgeboekt = doorgeboekt;
    auto form = ModalForms::create<TInvoerenVerkoopPartForm>(invoice);
    if (form->NietOpenen)
        return false;
    form->setWindowTitle(caption);
    ModalForms::show(form.get());
    return true;
}

// The lines need a refresh of their own, since the invoice's number, and with it their range, can
// be the same while the lines have changed.
void InvoicePicker::reshow()
{
    m_browser->reshow();
    for (Table *table : {m_bikes, m_parts, m_labour})
        table->refresh();
    ZoekEdit->setFocus(Qt::OtherFocusReason);
}

void InvoicePicker::creditShownInvoice(const QString &question, const std::function<bool()> &showCredit,
                                       const QString &done)
{
    // DoorgaanBitButton stays enabled while ZoekEdit is empty, so a caller may come here without
    // an invoice.
    if (ZoekEdit->text().isEmpty() || FactuurNummer.isEmpty()) {
        Prompts::information(QStringLiteral("Er zijn geen klantgegevens ingevoerd"));
        ZoekEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Asked before the question, so that the user need not confirm what would be refused; an empty
    // reason lets the credit go ahead.
    if (const QString reason = DocumentMoves::creditRefusal(database(), FactuurNummer.toInt());
        !reason.isEmpty()) {
        Prompts::information(reason);
    } else if (Prompts::yesNo(question)) {
        // The done text follows only on true. After a refusal, a No or a false the invoice is just
        // read again by reshow().
        if (showCredit())
            Prompts::information(done);
    }
    reshow();
}

void InvoicePicker::showInvoiceNumber(int number)
{
    // Setting the text is enough: the browser follows ZoekEdit and shows the invoice with this
    // number, as if it had been typed.
    ZoekEdit->setText(QString::number(number));
}

void InvoicePicker::ZoekenOpFactuurBitBtnClick()
{
    // A customer left by an earlier search by name would narrow this list; 0 stands for every
    // customer.
    FilterKlant = 0;
    {
        auto lookUp = ModalForms::create<TZoekenFactuurForm>(*m_db, FilterKlant);
        ModalForms::show(lookUp.get());
        if (lookUp->Geselecteerd)
            showInvoiceNumber(lookUp->GekozenFactuur);
    }
    ZoekEdit->setFocus(Qt::OtherFocusReason);
}

// LookUp is made from the database alone and must offer Geselecteerd and GekozenFactuur. Without a
// choice ZoekEdit keeps its text, and so the invoice shown stays. The inner block ends the look-up
// form before the focus goes back.
template <class LookUp> void InvoicePicker::searchByLine()
{
    {
        auto lookUp = ModalForms::create<LookUp>(*m_db);
        ModalForms::show(lookUp.get());
        if (lookUp->Geselecteerd)
            showInvoiceNumber(lookUp->GekozenFactuur);
    }
    ZoekEdit->setFocus(Qt::OtherFocusReason);
}

void InvoicePicker::ZoekenOpFrameNrBitBtnClick()
{
    // The picker of repair notes and the general one each open a look-up form of their own, as for
    // the licence plate below; either way the result is an invoice number.
    if (m_repairNotes)
        searchByLine<TZoekenFactuurFramenummerForm>();
    else
        searchByLine<TZoekenKlantenFramenummerForm>();
}

void InvoicePicker::ZoekenOpKentekenBitBtnClick()
{
    if (m_repairNotes)
        searchByLine<TZoekenFactuurKentekenForm>();
    else
        searchByLine<TZoekenKlantenKentekenForm>();
}

void InvoicePicker::ZoekenOpNaamBitBtnClick()
{
    // Reset first, so that a search left at the customer list keeps no earlier customer. The
    // second look-up opens only after a customer was chosen and gets that number as its filter.
    FilterKlant = 0;
    {
        auto customers = ModalForms::create<TZoekenKlantenForm>(*m_db);
        ModalForms::show(customers.get());
        if (customers->Geselecteerd) {
            FilterKlant = customers->GekozenKlant;
            auto lookUp = ModalForms::create<TZoekenFactuurForm>(*m_db, FilterKlant);
            ModalForms::show(lookUp.get());
            if (lookUp->Geselecteerd)
                showInvoiceNumber(lookUp->GekozenFactuur);
        }
    }
    ZoekEdit->setFocus(Qt::OtherFocusReason);
}

void InvoicePicker::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ZoekEdit->setFocus(Qt::OtherFocusReason);
}

// QDialog's accept() and reject() both come through here, so either way out clears the mode and
// closes the tables before the base class ends the dialog. m_brands is opened only with
// brandNames, hence the test for null.
void InvoicePicker::done(int result)
{
    InvoerModus.clear();
    m_browser->close();
    for (Table *table : {m_bikes, m_parts, m_labour, m_brands})
        if (table)
            table->close();
    QDialog::done(result);
}
