/*
 * Runs the customer look-ups from one description, the Member, which sets the table, index,
 * columns and texts. Derived dialogs build it with onCustomers or onBikeLines and pass it to the
 * constructor, which fills the Settings for the base dialog. On customers the base class handles
 * the choice; on bike lines the choice goes from the line to its document header and on to the
 * customer. The last search text and its kind are shared by the whole family: written on closing,
 * read on showing.
 */
#include "masterdata/CustomerLookup.h"

#include "masterdata/BrandDelegate.h"
#include "platform/db/Table.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Prompts.h"
#include "shell/ZomDatM.h"

#include <QLabel>
#include <QLineEdit>

const QString BikeLineFrameIndex = QStringLiteral("2Wiel_FrameNr");
const QString BikeLinePlateIndex = QStringLiteral("2Wiel_Kenteken");

CustomerLookupDialog::CustomerLookupDialog(Database &database, const Member &member) : m_member(member)
{
    setObjectName(QString::fromLatin1(member.objectName));
    setWindowTitle(member.caption);
    ZoekveldLabel->setText(member.label);
    const bool bikes = member.source == Source::BikeLines;
    SearchTable = new Table(database, bikes ? QStringLiteral("RGL2WIEL") : QStringLiteral("KLANT"), this);
    if (bikes) {
        // Two more tables serve only to follow a chosen line to its customer. They are separate
        // from SearchTable, so looking something up in them does not move the list.
        FactuurTable = new Table(database, QStringLiteral("FACTUUR"), this);
        KlantTable = new Table(database, QStringLiteral("KLANT"), this);
        FactuurTable->open();
        KlantTable->open();
        m_brands = BrandDelegate::readBrands(database);
    }

    Settings settings;
    settings.searchEditName = QString::fromLatin1(member.searchEditName);
    settings.gridName = QString::fromLatin1(member.gridName);
    settings.searchField = member.searchField;
    // A bike line is identified to the base dialog by its invoice number, not by a customer
    // number; that is why SelecterenBitBtnClick has a route of its own for bike lines.
    settings.keyField = bikes ? QStringLiteral("FactuurNr") : QStringLiteral("Nummer");
    settings.indexName = member.indexName;
    settings.columns = member.columns;
    settings.maxLength = member.maxLength;
    settings.navigator = true;
    settings.nothingChosenMessage = QStringLiteral("Er is geen klant geselecteerd");
    // Per row, the key, the columns and the field searched; the order adds its own fields. The
    // members and their openers read nothing else of the chosen row.
    QStringList fields = {settings.keyField, settings.searchField};
    // The key and searched field are usually shown as columns too, and must not be listed twice.
    // Searching on FrameNr with bikeColumns gives FactuurNr and FrameNr first, then five more:
    // seven fields in all. A field that new code reads from the chosen row has to be added here.
    for (const ModelColumn &c : member.columns)
        if (!fields.contains(c.field, Qt::CaseInsensitive))
            fields << c.field;
    SearchTable->setFieldList(fields);
    setUp(*SearchTable, settings);

    // The brand column is found by field name, as its position depends on the member's columns.
    // The delegate refers to m_brands, so the hash is a member of the dialog and not a local of
    // this constructor.
    if (bikes)
        for (int i = 0; i < member.columns.size(); ++i)
            if (member.columns[i].field == QLatin1String("Merk"))
                Grid->setItemDelegateForColumn(i, new BrandDelegate(m_brands, Grid));
}

// Source and indexName are left at their defaults, which means the customers table and its index
// on searchField.
CustomerLookupDialog::Member CustomerLookupDialog::onCustomers(const char *objectName, const QString &caption,
                                                               const QString &label,
                                                               const char *searchEditName, int maxLength,
                                                               const QString &searchField,
                                                               const QList<ModelColumn> &columns, int kind)
{
    Member m;
    m.objectName = objectName;
    m.caption = caption;
    m.label = label;
    m.searchEditName = searchEditName;
    m.gridName = "KlantenDBGrid";
    m.maxLength = maxLength;
    m.searchField = searchField;
    m.columns = columns;
    m.kind = kind;
    return m;
}

CustomerLookupDialog::Member
CustomerLookupDialog::onBikeLines(const char *objectName, const QString &caption, const QString &label,
                                  const char *searchEditName, int maxLength, const QString &searchField,
                                  const QString &indexName, const QList<ModelColumn> &columns,
                                  bool refusesOrders, int kind)
{
    // Starts from a customers member and replaces what differs, so a field added to onCustomers
    // reaches the bike members as well.
    Member m = onCustomers(objectName, caption, label, searchEditName, maxLength, searchField, columns, kind);
    m.source = Source::BikeLines;
    m.gridName = "Rgl2WielDBGrid";
    m.indexName = indexName;
    m.refusesOrders = refusesOrders;
    m.fillsInvoice = refusesOrders;
    return m;
}

QList<ModelColumn> CustomerLookupDialog::customerColumns(const QList<ModelColumn> &more)
{
    return QList<ModelColumn>{{"Nummer", "Nummer", {}}, {"Naam", "Naam", {}}, {"VoorNaam", "Voornaam", {}}} +
           more;
}

// The searched column comes second, right after the invoice number. It should be none of the fixed
// ones, or that field shows twice.
QList<ModelColumn> CustomerLookupDialog::bikeColumns(const ModelColumn &searched)
{
    return {{"FactuurNr", "FactuurNr", {}}, searched,
            {"LevKey", "Lev", {}},          {"ArtikelNr", "ArtikelNr", {}},
            {"Merk", "Merk", {}},           {"ArtikelSoort", "Soort", {}},
            {"Prys", "Prijs", {}}};
}

void CustomerLookupDialog::showEvent(QShowEvent *event)
{
    restoreSearch();
    LookupDialog::showEvent(event);
}

void CustomerLookupDialog::restoreSearch()
{
    // A text stored by another kind is left alone: a postcode typed earlier should not appear as a
    // frame number.
    if (LaatsteZoekSoort != m_member.kind)
        return;
    ZoekveldEdit->setText(LaatsteZoekTekst);
    // Selected, so that the first key typed replaces the old text.
    ZoekveldEdit->selectAll();
}

void CustomerLookupDialog::storeSearch()
{
    LaatsteZoekTekst = ZoekveldEdit->text();
    LaatsteZoekSoort = m_member.kind;
}

// Accepting and rejecting a QDialog both end here, so the search is remembered after a cancel too.
// It is stored before the base class closes the dialog.
void CustomerLookupDialog::done(int result)
{
    storeSearch();
    LookupDialog::done(result);
}

void CustomerLookupDialog::SelecterenBitBtnClick()
{
    if (m_member.source == Source::Customers) {
        LookupDialog::SelecterenBitBtnClick();
        return;
    }
    // Reset first: the early returns below then close the dialog with nothing selected.
    Geselecteerd = false;
    const QString nothing = m_member.refusesOrders ? QStringLiteral("Er is niets of een order geselecteerd")
                                                   : QStringLiteral("Er is niets geselecteerd");
    QVariant invoice;
    if (SearchTable->isActive() && !SearchTable->isEmpty())
        invoice = SearchTable->field(QStringLiteral("FactuurNr")).value();
    // Covers a closed or empty table, where invoice was never set, as well as a line without an
    // invoice number. The dialog closes after the message instead of staying open for another try.
    if (invoice.isNull() || invoice.toString().isEmpty()) {
        Prompts::information(nothing);
        accept();
        return;
    }
    // findKey also places FactuurTable on the header, and the Status and Klant read below come
    // from that row. Hence hasHeader is tested before either field is used.
    const bool hasHeader = FactuurTable->findKey({invoice});
    if (m_member.refusesOrders && hasHeader &&
        FactuurTable->field(QStringLiteral("Status")).asInteger() == 0) {
        Prompts::information(nothing);
        accept();
        return;
    }
    // A document whose customer is gone closes without a customer, and without a message.
    if (hasHeader && KlantTable->findKey({FactuurTable->field(QStringLiteral("Klant")).value()})) {
        GekozenKlant = KlantTable->field(QStringLiteral("Nummer")).asInteger();
        Geselecteerd = true;
    }
    // Independent of the customer: a line whose customer is not found still hands back its invoice
    // number, with Geselecteerd false.
    if (m_member.fillsInvoice)
        GekozenFactuur = invoice.toInt();
    accept();
}
