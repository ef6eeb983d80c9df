/*
 * Lets the user add, change or delete one two-wheeler line of the owner's document. The
 * constructor builds the fields and either loads the line or sets the defaults of a new one; only
 * then are the change signals and the event filter attached. A look-up or a typed article number
 * fills the article's fields first and then those of one bike, found through GekozenSpecNr. Saving
 * checks the fields, gathers them in a SaleLine and leaves the writing to TwoWheelerSale, whose
 * exceptions decide whether the dialog stays open. While m_deleting is set, the article number's
 * handlers do nothing.
 */
#include "sales/ZknNwTwe.h"

#include "platform/core/DutchFormat.h"
#include "platform/db/Database.h"
#include "platform/db/DbValue.h"
#include "platform/db/SqlName.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "sales/InrBoek.h"
#include "sales/LineDialogOwner.h"
#include "sales/SalesDocuments.h"
#include "sales/SalesKinds.h"
#include "sales/SalesTables.h"
#include "sales/TwoWheelerSale.h"
#include "sales/VerkBer.h"
#include "shell/Menu.h"
#include "shell/RovenaIni.h"
#include "shell/ZomDatM.h"
#include "stock/LockChoice.h"
#include "stock/ZknBarcd.h"
#include "stock/ZknFrm.h"
#include "stock/ZknKen.h"
#include "stock/ZknMrk.h"
#include "stock/ZknSpec.h"
#include "stock/ZknType.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using FormWidgets::named;

// Set as the last step of the constructor, so it does not lead to a half-filled dialog; null
// before that, and again once that dialog is destroyed.
TZoekenNieuweTweewielerForm *ZoekenNieuweTweewielerForm = nullptr;

namespace
{

// One row of a table by field name, the values as their fields declare them.
class Row
{
public:
    // Reads at most one row. The where text goes into the statement as it is, with a ? for each
    // value, and params must hold the values in the order of those marks.
    Row(Database &db, const QString &table, const QStringList &fields, const QString &where, const QVariantList &params)
        : m_fields(fields)
    {
        QStringList columns;
        for (const QString &f : fields)
            columns << q(f);
        const QList<SqlRow> rows = db.select(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1").arg(columns.join(QStringLiteral(", ")), q(table), where),
            params);
        // Without a row m_values stays empty: found() is then false, text() gives an empty string
        // and number() gives 0, so a caller that accepts a missing row can read on.
        if (rows.isEmpty())
            return;
        const TableDef *def = db.tableDef(table);
        for (int i = 0; i < fields.size(); ++i)
            m_values << DbValue::fromDb(*def->field(fields[i]), rows.first().value(i));
    }
    bool found() const { return !m_values.isEmpty(); }
    // The name must be spelled as in the constructor call, capitals included. An unknown name has
    // index -1, for which QList::value returns an empty QVariant instead of failing.
    QVariant value(const QString &field) const { return m_values.value(int(m_fields.indexOf(field))); }
    QString text(const QString &field) const { return value(field).toString(); }
    int number(const QString &field) const { return value(field).toInt(); }

private:
    QStringList m_fields;
    QVariantList m_values;
};

// Holds two marks, article number first and supplier key second; whoever uses it must pass the
// values in that order. Comparing in upper case lets "ab12" find "AB12".
const QString CaseInsensitiveArticle = QStringLiteral("UPPER(\"ArtikelNr\") = UPPER(?) AND UPPER(\"LevKey\") = UPPER(?)");

// Takes the supplier key first but binds the article number first, to fit CaseInsensitiveArticle.
// Both are trimmed, so spaces typed around a key do not hide the article.
Row article(Database &db, const QString &levKey, const QString &artikelNr)
{
    return Row(db, QStringLiteral("2WIELERS"),
               {"LevKey", "ArtikelNr", "Artikelsoort", "GroepNr", "SubGroepNr", "Merk", "Uitvoering", "Soort", "Type",
                "Kleur", "Framehoogte", "Wielmaat", "Verkoopprys", "Btw"},
               CaseInsensitiveArticle, {artikelNr.trimmed(), levKey.trimmed()});
}

// Lines and articles refer to groups and brands by number, while the combo boxes hold names; this
// turns the one into the other.
QString nameOf(Database &db, const QString &table, const QString &nameField, int number)
{
    return db.selectValue(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(q(nameField), q(table), q("Nummer")),
                          {number})
        .toString();
}

// Tells leaving a field from losing the focus to a popup or another window, so a message box
// opened by a check does not start that check again. The cast is valid for focus events only, so
// callers test the event type first.
bool focusStaysInDialog(QEvent *event)
{
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

} // namespace

// The order of the steps matters: build the fields, fill the combo boxes, put in the line or the
// defaults, and only then attach the handlers for typing. A line that cannot be loaded does not
// stop the construction; loadLine reports it and sets NietOpenen.
TZoekenNieuweTweewielerForm::TZoekenNieuweTweewielerForm(LineDialogOwner &owner)
    : m_owner(owner), m_db(*RovenaDataModule->RovenaDataBase)
{
    setObjectName(QStringLiteral("ZoekenNieuweTweewielerForm"));
    setWindowTitle(QStringLiteral("Zoeken tweewieler"));

    TypeBitButton = FormWidgets::button("TypeBitButton", QStringLiteral("&Type"));
    MerkBitButton = FormWidgets::button("MerkBitButton", QStringLiteral("&Merk"));
    BarcodeBitButton = FormWidgets::button("BarcodeBitButton", QStringLiteral("&Barcode"));
    FramenummerBitButton = FormWidgets::button("FramenummerBitButton", QStringLiteral("&Framenr."));
    KentekenBitButton = FormWidgets::button("KentekenBitButton", QStringLiteral("&Kenteken"));
    DatatagNrButton = FormWidgets::button("DatatagNrButton", QStringLiteral("&Datatagnr"));
    BerekenenBitBtn = FormWidgets::button("BerekenenBitBtn", QStringLiteral("&Verk.prijs ber."));
    auto *lookups = new QHBoxLayout;
    for (QPushButton *b : {TypeBitButton, MerkBitButton, BarcodeBitButton, FramenummerBitButton, KentekenBitButton,
                           DatatagNrButton, BerekenenBitBtn})
        lookups->addWidget(b);

    auto *left = new QWidget;
    FormRows l(left, nullptr);
    LevKeyDBEdit = l.field(FormRows::text("LevKeyDBEdit", 3), QStringLiteral("Leverancier"));
    FormWidgets::keepUpperCase(LevKeyDBEdit);
    ArtNrDBEdit = l.field(FormRows::text("ArtNrDBEdit", 15), QStringLiteral("Artikelnummer"));
    ArtikelSoortDBComboBox = named(new QComboBox, "ArtikelSoortDBComboBox");
    ArtikelSoortDBComboBox->addItems({QStringLiteral("Nieuw"), QStringLiteral("Gebruikt"), QStringLiteral("Inruil")});
    ArtikelSoortDBComboBox->setEnabled(false); // shows the kind; set by code only
    l.row(QStringLiteral("Soort artikel"), ArtikelSoortDBComboBox);
    GroepComboBox = named(new QComboBox, "GroepComboBox");
    l.row(QStringLiteral("Groep"), GroepComboBox);
    MerkComboBox = named(new QComboBox, "MerkComboBox");
    MerkComboBox->setEditable(true);
    // A typed brand does not enter the list by itself; OpslaanBitButtonClick asks first and then
    // adds it to the table and the list.
    MerkComboBox->setInsertPolicy(QComboBox::NoInsert);
    MerkComboBox->lineEdit()->setMaxLength(25);
    // A brand is one exact name: typing "gazelle" must not become "Gazelle" behind the user's back.
    MerkComboBox->completer()->setCaseSensitivity(Qt::CaseSensitive);
    l.row(QStringLiteral("Merk"), MerkComboBox);
    TypeDBEdit = l.field(FormRows::text("TypeDBEdit", 25), QStringLiteral("Type"));
    UitvoeringDBEdit = l.field(FormRows::text("UitvoeringDBEdit", 25), QStringLiteral("Uitvoering"));
    SoortDBEdit = l.field(FormRows::text("SoortDBEdit", 15), QStringLiteral("Soort"));
    KleurDBEdit = l.field(FormRows::text("KleurDBEdit", 25), QStringLiteral("Kleur"));
    FramehoogteDBEdit = l.field(FormRows::text("FramehoogteDBEdit", 3), QStringLiteral("Framehoogte"));
    WielmaatDBEdit = l.field(FormRows::digits("WielmaatDBEdit", 3), QStringLiteral("Wielmaat"));

    auto *right = new QWidget;
    FormRows r(right, nullptr);
    FrameNrDBEdit = r.field(FormRows::text("FrameNrDBEdit", 25), QStringLiteral("Framenummer"));
    KentekenDBEdit = r.field(FormRows::text("KentekenDBEdit", 10), QStringLiteral("Kenteken"));
    MeldCodeDBEdit = r.field(FormRows::text("MeldCodeDBEdit", 10), QStringLiteral("Meldcode"));
    DatumAfgifteMaskEdit = r.field(FormRows::date("DatumAfgifteMaskEdit"), QStringLiteral("Datum afgifte"));
    DatumAfgifteMaskEdit->calendarButton()->setObjectName(QStringLiteral("DatumAfgifteDateTimePicker"));
    SlotmerkComboBox = LockChoice::combo("SlotmerkComboBox");
    r.row(QStringLiteral("Slotmerk"), SlotmerkComboBox);
    SlotTypeComboBox = LockChoice::combo("SlotTypeComboBox");
    r.row(QStringLiteral("Slottype"), SlotTypeComboBox);
    SlotNrDBEdit = r.field(FormRows::text("SlotNrDBEdit", 30), QStringLiteral("Slotnummer"));
    SleutelNrDBEdit = r.field(FormRows::text("SleutelNrDBEdit", 15), QStringLiteral("Sleutelnummer"));
    TagIdDBEdit = r.field(FormRows::text("TagIdDBEdit", 30), QStringLiteral("TAG-ID"));
    PrysDBEdit = r.field(FormRows::amount("PrysDBEdit"), QStringLiteral("Prijs incl. Btw"));
    KortingDBEdit = r.field(FormRows::amount("KortingDBEdit"), QStringLiteral("Korting"));
    BTWComboBox = named(new QComboBox, "BTWComboBox");
    r.row(QStringLiteral("Btw"), BTWComboBox);

    auto *columns = new QHBoxLayout;
    columns->addWidget(left);
    columns->addWidget(right);

    auto *boxes = named(new QGroupBox, "KaartenPanel");
    ServiceCheckBox = named(new QCheckBox(QStringLiteral("Service / Garantiekaart")), "ServiceCheckBox");
    VerzekeringCheckBox = named(new QCheckBox(QStringLiteral("VerzekeringsPolis")), "VerzekeringCheckBox");
    auto *boxLayout = new QHBoxLayout(boxes);
    boxLayout->addWidget(ServiceCheckBox);
    boxLayout->addWidget(VerzekeringCheckBox);

    OpslaanBitButton = FormWidgets::button("OpslaanBitButton", QStringLiteral("&Opslaan"));
    VerwijderBitButton = FormWidgets::button("VerwijderBitButton", QStringLiteral("&Verwijderen"));
    AnnulerenBitBtn = FormWidgets::button("AnnulerenBitBtn", QStringLiteral("&Annuleren"));
    auto *actions = new QHBoxLayout;
    actions->addStretch();
    for (QPushButton *b : {OpslaanBitButton, VerwijderBitButton, AnnulerenBitBtn})
        actions->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lookups);
    layout->addLayout(columns);
    layout->addWidget(boxes);
    layout->addLayout(actions);
    EnterNavigation::install(this, true);

    connect(TypeBitButton, &QPushButton::clicked, this, guardedSlot(this, &TZoekenNieuweTweewielerForm::TypeBitButtonClick));
    connect(MerkBitButton, &QPushButton::clicked, this, guardedSlot(this, &TZoekenNieuweTweewielerForm::MerkBitButtonClick));
    connect(BarcodeBitButton, &QPushButton::clicked, this,
            guardedSlot(this, &TZoekenNieuweTweewielerForm::BarcodeBitButtonClick));
    connect(FramenummerBitButton, &QPushButton::clicked, this,
            guardedSlot(this, &TZoekenNieuweTweewielerForm::FramenummerBitButtonClick));
    connect(KentekenBitButton, &QPushButton::clicked, this,
            guardedSlot(this, &TZoekenNieuweTweewielerForm::KentekenBitButtonClick));
    connect(BerekenenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TZoekenNieuweTweewielerForm::BerekenenBitBtnClick));
    connect(OpslaanBitButton, &QPushButton::clicked, this,
            guardedSlot(this, &TZoekenNieuweTweewielerForm::OpslaanBitButtonClick));
    connect(VerwijderBitButton, &QPushButton::clicked, this,
            guardedSlot(this, &TZoekenNieuweTweewielerForm::VerwijderBitButtonClick));
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Opening.
    DatatagNrButton->setEnabled(false);
    // Empty for a new line, otherwise the line's number within the document. Saving passes it on
    // as it is, and deleting does nothing without it.
    m_sequence = m_owner.changesLine() ? m_owner.currentLine(SalesDocuments::LineKind::TwoWheeler) : std::nullopt;
    // A changed line keeps its article key: the look-ups that would replace it are off here, and
    // showEvent locks the two key fields.
    if (m_owner.changesLine())
        for (QPushButton *b : {TypeBitButton, MerkBitButton, BarcodeBitButton, FramenummerBitButton, KentekenBitButton})
            b->setEnabled(false);
    if (TwoWheelerLookup::insurerEdition()) {
        FramenummerBitButton->setEnabled(false);
        KentekenBitButton->setEnabled(false);
    }
    if (Hoofdmenu && Hoofdmenu->VerkoopBromfietsen == QLatin1String("NEE"))
        for (QWidget *w : std::initializer_list<QWidget *>{KentekenDBEdit, MeldCodeDBEdit, DatumAfgifteMaskEdit})
            w->setEnabled(false);
    VerwijderBitButton->setEnabled(m_owner.changesLine());

    for (const SqlRow &row : m_db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = 1 ORDER BY %4")
                                             .arg(q("Naam"), q("GROEP"), q("Hoofdgroep"), q("Nummer"))))
        GroepComboBox->addItem(row.value(0).toString());
    GroepComboBox->setCurrentIndex(GroepComboBox->count() > 0 ? 0 : -1);
    fillBrands();
    LockChoice::fillBrands(m_db, SlotmerkComboBox);
    const RovenaSettings settings;
    // The position in this list is itself the value of the line's Btw: 0 for the Btw0 setting, 1
    // for Btw1 and 2 for Btw2. Loading selects by that number and saving hands over the index, so
    // the order must stay.
    for (const RovenaIni::Key &rate : {RovenaIni::Btw0, RovenaIni::Btw1, RovenaIni::Btw2})
        BTWComboBox->addItem(settings.read(rate));
    BTWComboBox->setCurrentIndex(1);

    if (m_owner.changesLine())
        loadLine();
    else
        startNewLine();

    // Attached after the filling above. The signal of the lock brand is therefore still silent
    // during loadLine, which is why loadLine calls SlotmerkComboBoxChange itself.
    connect(ArtNrDBEdit, &QLineEdit::textChanged, this, guardedSlot(this, &TZoekenNieuweTweewielerForm::ArtNrDBEditChange));
    connect(SlotmerkComboBox, &QComboBox::currentTextChanged, this,
            guardedSlot(this, &TZoekenNieuweTweewielerForm::SlotmerkComboBoxChange));
    ArtNrDBEdit->installEventFilter(this);
    DatumAfgifteMaskEdit->installEventFilter(this);
    ZoekenNieuweTweewielerForm = this;
}

TZoekenNieuweTweewielerForm::~TZoekenNieuweTweewielerForm()
{
    // Clears the pointer only if it still leads to this dialog, so a dialog made later keeps its
    // own.
    if (ZoekenNieuweTweewielerForm == this)
        ZoekenNieuweTweewielerForm = nullptr;
}

// Rebuilds the list without losing what the box shows. Clearing wipes the text, and the first item
// added becomes the current one; so the text is kept aside, the selection dropped with -1 and the
// text put back, in the list or not.
void TZoekenNieuweTweewielerForm::fillBrands()
{
    const QString text = MerkComboBox->currentText();
    MerkComboBox->clear();
    for (const SqlRow &row : m_db.select(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(q("Merk"), q("MERKEN"))))
        MerkComboBox->addItem(row.value(0).toString());
    MerkComboBox->setCurrentIndex(-1);
    MerkComboBox->setCurrentText(text);
}

void TZoekenNieuweTweewielerForm::selectGroup(const QString &name)
{
    GroepComboBox->setCurrentIndex(name.isEmpty() ? -1 : GroepComboBox->findText(name));
}

bool TZoekenNieuweTweewielerForm::isTradeIn() const
{
    return SalesKinds::isTradeIn(m_kind);
}

// The rest of the code goes by m_kind; the disabled box only shows it. A kind missing from the
// list is added first, as otherwise findText would give -1 and the box would show nothing.
void TZoekenNieuweTweewielerForm::setKind(const QString &kind)
{
    m_kind = kind;
    if (ArtikelSoortDBComboBox->findText(kind) < 0)
        ArtikelSoortDBComboBox->addItem(kind);
    ArtikelSoortDBComboBox->setCurrentIndex(ArtikelSoortDBComboBox->findText(kind));
}

// Fills the dialog from two rows: the line itself and its booking row, which supplies group,
// subgroup and discount. Document number and sequence number tie them together.
void TZoekenNieuweTweewielerForm::loadLine()
{
    const int number = m_owner.orderNumber();
    const Row line(m_db, SalesTables::TwoWheelerLines,
                   {"LevKey", "ArtikelNr", "ArtikelSoort", "Merk", "Type", "Uitvoering", "Soort", "Kleur", "FrameHoogte",
                    "Wielmaat", "FrameNr", "Kenteken", "MeldCode", "DatumAfgifte", "Slotmerk", "Slottype", "SlotNr",
                    "SleutelNr", "TagId", "Prys", "Btw", "Verzekering", "Service", "SpecificatieNr", "InkoopPrys"},
                   QStringLiteral("\"FactuurNr\" = ? AND \"VolgNr\" = ?"), {number, m_sequence.value_or(-1)});
    if (!m_sequence || !line.found()) {
        Prompts::information(QStringLiteral("Er is geen juiste regel geselecteerd"));
        NietOpenen = true;
        return;
    }
    // A line without a booking row still opens: the group is then unselected, the subgroup 0 and
    // the discount zero.
    const Row booking(m_db, SalesTables::Bookings, {"Groep", "SubGroep", "Korting"},
                      QStringLiteral("\"VerkoopNr\" = ? AND \"VolgNr\" = ?"), {number, *m_sequence});
    m_deleting = true; // filling the article number is no typing
    LevKeyDBEdit->setText(line.text("LevKey"));
    ArtNrDBEdit->setText(line.text("ArtikelNr"));
    m_deleting = false;
    setKind(line.text("ArtikelSoort"));
    selectGroup(booking.found() ? nameOf(m_db, QStringLiteral("GROEP"), QStringLiteral("Naam"), booking.number("Groep"))
                                : QString());
    m_subGroup = booking.number("SubGroep");
    MerkComboBox->setCurrentText(nameOf(m_db, QStringLiteral("MERKEN"), QStringLiteral("Merk"), line.number("Merk")));
    TypeDBEdit->setText(line.text("Type"));
    UitvoeringDBEdit->setText(line.text("Uitvoering"));
    SoortDBEdit->setText(line.text("Soort"));
    KleurDBEdit->setText(line.text("Kleur"));
    FramehoogteDBEdit->setText(line.text("FrameHoogte"));
    // A null number can turn into "0" as text, so a wheel size that was not filled in is shown as
    // empty explicitly.
    WielmaatDBEdit->setText(line.value("Wielmaat").isNull() ? QString() : line.text("Wielmaat"));
    FrameNrDBEdit->setText(line.text("FrameNr"));
    KentekenDBEdit->setText(line.text("Kenteken"));
    MeldCodeDBEdit->setText(line.text("MeldCode"));
    DatumAfgifteMaskEdit->setDate(line.value("DatumAfgifte").toDate());
    SlotmerkComboBox->setCurrentText(line.text("Slotmerk"));
    SlotmerkComboBoxChange();
    SlotTypeComboBox->setCurrentText(line.text("Slottype"));
    SlotNrDBEdit->setText(line.text("SlotNr"));
    SleutelNrDBEdit->setText(line.text("SleutelNr"));
    TagIdDBEdit->setText(line.text("TagId"));
    const Money price = Money::fromDouble(line.value("Prys").toDouble());
    // A trade-in is stored with a negative price and shown with the sign turned: -250 in the table
    // appears as 250. Other kinds are shown as stored.
    PrysDBEdit->setText((isTradeIn() ? -price : price).toString());
    KortingDBEdit->setText(Money::fromDouble(booking.value("Korting").toDouble()).toString());
    BTWComboBox->setCurrentIndex(line.number("Btw"));
    GekozenSpecNr = line.number("SpecificatieNr");
    m_purchasePrice = Money::fromDouble(line.value("InkoopPrys").toDouble());
    m_warrantyDefault = RovenaSettings().read(RovenaIni::Garantie);
    VerzekeringCheckBox->setChecked(line.text("Verzekering") == QLatin1String("J"));
    ServiceCheckBox->setChecked(line.text("Service") == QLatin1String("J"));
    if (isTradeIn())
        BTWComboBox->setEnabled(false);
}

// The kind comes from the owner and must be set first, as the rest depends on it. The two card
// boxes follow the settings, but are then switched off for a used bike, a trade-in or a sale
// through delivery.
void TZoekenNieuweTweewielerForm::startNewLine()
{
    setKind(m_owner.twoWheelerKind());
    const RovenaSettings settings;
    // These defaults are on unless switched off with exactly "NEE".
    ServiceCheckBox->setChecked(settings.read(RovenaIni::Service).trimmed() != QLatin1String("NEE"));
    m_warrantyDefault = settings.read(RovenaIni::Garantie) == QLatin1String("NEE") ? QStringLiteral("NEE")
                                                                                     : QStringLiteral("JA");
    VerzekeringCheckBox->setChecked(settings.read(RovenaIni::Verzekering) != QLatin1String("NEE"));
    if (SalesKinds::isUsed(m_kind) || isTradeIn() || m_owner.throughDelivery()) {
        ServiceCheckBox->setChecked(false);
        VerzekeringCheckBox->setChecked(false);
    }
    if (isTradeIn()) {
        // A trade-in is not picked from stock, so the look-ups are off; showEvent locks the key
        // fields to match.
        for (QPushButton *b : {TypeBitButton, MerkBitButton, BarcodeBitButton, FramenummerBitButton, KentekenBitButton})
            b->setEnabled(false);
        KortingDBEdit->setEnabled(false);
        // A trade-in lowers the sale by its value; under a VAT rate it would lower that rate's base.
        BTWComboBox->setCurrentIndex(0);
        BTWComboBox->setEnabled(false);
    }
}

// With the key fields locked the focus starts at the brand, otherwise at the supplier. The
// discount is locked here too because loadLine does not do so for a changed trade-in; startNewLine
// already did for a new one.
void TZoekenNieuweTweewielerForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_owner.changesLine() || isTradeIn()) {
        LevKeyDBEdit->setEnabled(false);
        ArtNrDBEdit->setEnabled(false);
        if (isTradeIn())
            KortingDBEdit->setEnabled(false);
        MerkComboBox->setFocus(Qt::OtherFocusReason);
    } else {
        LevKeyDBEdit->setFocus(Qt::OtherFocusReason);
    }
}

bool TZoekenNieuweTweewielerForm::eventFilter(QObject *watched, QEvent *event)
{
    // The visibility test keeps a dialog that is already hidden from bringing up messages when its
    // fields lose the focus.
    if (event->type() == QEvent::FocusOut && !focusStaysInDialog(event) && isVisible()) {
        if (watched == ArtNrDBEdit && !m_deleting)
            runGuarded([this] { ArtNrDBEditExit(); });
        if (watched == DatumAfgifteMaskEdit) {
            const QString typed = DatumAfgifteMaskEdit->text().trimmed();
            // An empty date is allowed; anything else must parse. The wrong text stays in the
            // field and only the focus goes back, so saving has to test the date once more.
            if (!typed.isEmpty() && !DutchFormat::parseDate(typed)) {
                Prompts::error(QStringLiteral("Ongeldige waarde voor dit veld."));
                DatumAfgifteMaskEdit->setFocus(Qt::OtherFocusReason);
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Shared by the five look-up buttons. Lookup must offer Geselecteerd, GekozenLevKey,
// GekozenArtikelNr and GekozenSpecNr. TweewielerModus and Aanroeper are set before the form is
// made, so they already hold during its construction; the choice is read after show returns, while
// lookup still exists.
template <class Lookup> void TZoekenNieuweTweewielerForm::runLookup()
{
    TweewielerModus = m_kind;
    Aanroeper = QStringLiteral("Invoer Orders");
    auto lookup = ModalForms::create<Lookup>();
    ModalForms::show(lookup.get());
    takeLookup(lookup->Geselecteerd, lookup->GekozenLevKey, lookup->GekozenArtikelNr, lookup->GekozenSpecNr);
}

void TZoekenNieuweTweewielerForm::TypeBitButtonClick()
{
    runLookup<TZoekenTypeForm>();
}

void TZoekenNieuweTweewielerForm::MerkBitButtonClick()
{
    runLookup<TZoekenMerkForm>();
}

void TZoekenNieuweTweewielerForm::BarcodeBitButtonClick()
{
    runLookup<TZoekenBarcodeForm>();
}

void TZoekenNieuweTweewielerForm::FramenummerBitButtonClick()
{
    runLookup<TZoekenFrameNrForm>();
}

void TZoekenNieuweTweewielerForm::KentekenBitButtonClick()
{
    runLookup<TZoekenKentekenForm>();
}

// Works in a fixed order: forget the bike chosen earlier, fill from the article, then from the
// bike. Without a choice, or if the article is not found, the fields on screen stay as they were.
void TZoekenNieuweTweewielerForm::takeLookup(bool chosen, const QString &levKey, const QString &artikelNr, int specNr)
{
    m_purchasePrice = Money();
    m_chosenFrameNr.clear();
    m_chosenReceived = QDate();
    m_subGroup = 1;
    LevKeyDBEdit->setFocus(Qt::OtherFocusReason);
    if (!chosen || !fillFromArticle(levKey, artikelNr, false))
        return;
    // fillFromBike searches with the key in the edits and with GekozenSpecNr, so both must be
    // filled before it is called.
    GekozenSpecNr = specNr;
    if (fillFromBike()) {
        FrameNrDBEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The article exists but no bike was found. The article's data stays, and the user goes on
    // from the brand and types the bike's details; the insurer edition gets no notice.
    if (!TwoWheelerLookup::insurerEdition())
        Prompts::information(QStringLiteral("Let op, van ") + LevKeyDBEdit->text() + QStringLiteral(" ") +
                             ArtNrDBEdit->text() + QStringLiteral(" ") + QStringLiteral(" is geen voorraad (geselecteerd) !"));
    clearBikeFields();
    MerkComboBox->setFocus(Qt::OtherFocusReason);
}

// Returns false before touching a field if the article is unknown. Otherwise it overwrites the
// article fields, price and VAT rate and clears the discount. keepTypedKey is true while the user
// types: "ab12" then stays although the article is "AB12", as setText would move the cursor.
bool TZoekenNieuweTweewielerForm::fillFromArticle(const QString &levKey, const QString &artikelNr, bool keepTypedKey)
{
    const Row a = article(m_db, levKey, artikelNr);
    if (!a.found())
        return false;
    m_deleting = true; // the key is filled, not typed
    LevKeyDBEdit->setText(a.text("LevKey"));
    if (!keepTypedKey)
        ArtNrDBEdit->setText(a.text("ArtikelNr"));
    m_deleting = false;
    setKind(a.text("Artikelsoort"));
    selectGroup(nameOf(m_db, QStringLiteral("GROEP"), QStringLiteral("Naam"), a.number("GroepNr")));
    m_subGroup = a.number("SubGroepNr");
    MerkComboBox->setCurrentText(nameOf(m_db, QStringLiteral("MERKEN"), QStringLiteral("Merk"), a.number("Merk")));
    UitvoeringDBEdit->setText(a.text("Uitvoering"));
    SoortDBEdit->setText(a.text("Soort"));
    TypeDBEdit->setText(a.text("Type"));
    KleurDBEdit->setText(a.text("Kleur"));
    FramehoogteDBEdit->setText(a.text("Framehoogte"));
    WielmaatDBEdit->setText(a.text("Wielmaat"));
    PrysDBEdit->setText(Money::fromDouble(a.value("Verkoopprys").toDouble()).toString());
    KortingDBEdit->clear();
    BTWComboBox->setCurrentIndex(a.number("Btw"));
    return true;
}

// Finds the bike by article key and GekozenSpecNr. False means there is none and that no field was
// changed; emptying the bike fields is left to the callers.
bool TZoekenNieuweTweewielerForm::fillFromBike()
{
    const Row bike(m_db, QStringLiteral("SPECIFIC"),
                   {"Inkoopprys", "FrameNr", "Kenteken", "MeldCode", "DatumAfgifte", "Slotmerk", "Slottype", "SleutelNr",
                    "SlotNr", "TagId", "Datum"},
                   CaseInsensitiveArticle + QStringLiteral(" AND \"SpecNr\" = ?"),
                   {ArtNrDBEdit->text().trimmed(), LevKeyDBEdit->text().trimmed(), GekozenSpecNr});
    if (!bike.found())
        return false;
    // Kept apart from the edits: the user may still alter the frame number on screen, and saving
    // then hands over both the typed number and the one the bike had in stock.
    m_purchasePrice = Money::fromDouble(bike.value("Inkoopprys").toDouble());
    m_chosenFrameNr = bike.text("FrameNr");
    m_chosenReceived = bike.value("Datum").toDate();
    FrameNrDBEdit->setText(bike.text("FrameNr"));
    KentekenDBEdit->setText(bike.text("Kenteken"));
    MeldCodeDBEdit->setText(bike.text("MeldCode"));
    DatumAfgifteMaskEdit->setDate(bike.value("DatumAfgifte").toDate());
    // The brand goes first, as its signal refills the list of types; the type is then set against
    // the fresh list.
    SlotmerkComboBox->setCurrentText(bike.text("Slotmerk"));
    SlotTypeComboBox->setCurrentText(bike.text("Slottype"));
    SleutelNrDBEdit->setText(bike.text("SleutelNr"));
    SlotNrDBEdit->setText(bike.text("SlotNr"));
    TagIdDBEdit->setText(bike.text("TagId"));
    return true;
}

// Empties only what is on screen. The remembered purchase price, frame number and received date
// are reset by takeLookup and ArtNrDBEditExit.
void TZoekenNieuweTweewielerForm::clearBikeFields()
{
    for (QLineEdit *e : {FrameNrDBEdit, KentekenDBEdit, MeldCodeDBEdit, SleutelNrDBEdit, SlotNrDBEdit, TagIdDBEdit})
        e->clear();
    DatumAfgifteMaskEdit->clear();
    SlotmerkComboBox->setCurrentText(QString());
    SlotTypeComboBox->setCurrentText(QString());
}

// Runs at each change of the text. With article "12" known and "1" not, typing "1" changes nothing
// and "12" fills the fields; an unknown number is reported only on leaving the field. The bike
// fields are emptied because they may belong to another article.
void TZoekenNieuweTweewielerForm::ArtNrDBEditChange()
{
    if (m_deleting || ArtNrDBEdit->text().trimmed().isEmpty())
        return;
    if (fillFromArticle(LevKeyDBEdit->text(), ArtNrDBEdit->text(), true))
        clearBikeFields();
}

// Completes a typed number: refuses an unknown article, forgets the earlier bike and lets the user
// pick one of the article's bikes. An empty number is allowed and ends after the reset.
void TZoekenNieuweTweewielerForm::ArtNrDBEditExit()
{
    const QString artikelNr = ArtNrDBEdit->text().trimmed();
    if (!artikelNr.isEmpty() && !article(m_db, LevKeyDBEdit->text(), artikelNr).found()) {
        Prompts::information(QStringLiteral("Artikelnummer ") + LevKeyDBEdit->text() + QStringLiteral(" ") +
                             ArtNrDBEdit->text() + QStringLiteral(" ") + QStringLiteral(" bestaat niet ! !"));
        ArtNrDBEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_purchasePrice = Money();
    m_chosenFrameNr.clear();
    m_chosenReceived = QDate();
    if (artikelNr.isEmpty())
        return;
    const Row a = article(m_db, LevKeyDBEdit->text(), artikelNr);
    {
        // The form gets the key as the article spells it, not as typed, and the address of
        // GekozenSpecNr, which fillFromBike reads next. The block ends the form's life before a
        // message or focus change follows.
        auto bikes = ModalForms::create<TZoekenSpecificatieForm>(a.text("LevKey"), a.text("ArtikelNr"), &GekozenSpecNr);
        bikes->Herkomst = QStringLiteral("NieuweTweewieler");
        ModalForms::show(bikes.get());
    }
    if (fillFromBike())
        return;
    Prompts::information(QStringLiteral("Let op, van ") + LevKeyDBEdit->text() + QStringLiteral(" ") + ArtNrDBEdit->text() +
                         QStringLiteral(" ") + QStringLiteral(" is geen voorraad !"));
    clearBikeFields();
    MerkComboBox->setFocus(Qt::OtherFocusReason);
}

void TZoekenNieuweTweewielerForm::SlotmerkComboBoxChange()
{
    LockChoice::fillTypes(m_db, SlotTypeComboBox, SlotmerkComboBox->currentText());
}

// The box holds the rate as the text of a setting. If vatRate gets no number from it, a message
// replaces the calculator; either way the focus ends at the price.
void TZoekenNieuweTweewielerForm::BerekenenBitBtnClick()
{
    PrijsVoorBerekening = PrysDBEdit->value();
    const QString rateText = BTWComboBox->currentText();
    const std::optional<double> rate = TVerkoopprijsBerekenenForm::vatRate(rateText);
    if (!rate) {
        Prompts::error(TVerkoopprijsBerekenenForm::noRateMessage(rateText));
    } else {
        auto calculator = ModalForms::create<TVerkoopprijsBerekenenForm>(Money::fromDouble(PrijsVoorBerekening), *rate);
        ModalForms::show(calculator.get());
    }
    PrysDBEdit->setFocus(Qt::OtherFocusReason);
}

// The checks run from top to bottom and stop at the first that fails, with the focus on the field
// concerned. Only a line that passes them goes to TwoWheelerSale::save.
void TZoekenNieuweTweewielerForm::OpslaanBitButtonClick()
{
    const QString levKey = LevKeyDBEdit->text().trimmed();
    const QString artikelNr = ArtNrDBEdit->text().trimmed();
    auto notice = [](QWidget *focus, const QString &text) {
        Prompts::information(text);
        focus->setFocus(Qt::OtherFocusReason);
    };
    // Supplier and article number go together: one without the other is refused. Both empty is
    // allowed, and GekozenSpecNr then becomes 0 so that no bike chosen earlier is tied to the
    // line. A trade-in skips this, as its key fields are locked.
    if (!isTradeIn()) {
        if (levKey.isEmpty() && !artikelNr.isEmpty())
            return notice(LevKeyDBEdit, QStringLiteral("Eerst leverancier invoeren !"));
        if (!levKey.isEmpty() && artikelNr.isEmpty())
            return notice(ArtNrDBEdit, QStringLiteral("Eerst artikelnummer invoeren !"));
        if (levKey.isEmpty() && artikelNr.isEmpty()) {
            Prompts::information(QStringLiteral("Let op, hieraan is geen voorraad gekoppeld !"));
            GekozenSpecNr = 0;
        }
    }
    const QString brand = MerkComboBox->currentText();
    // An unknown brand is added only after the user agrees, and before the line is saved. An empty
    // brand passes this test and is refused just below, so it is never offered for adding.
    if (!brand.isEmpty() && !TwoWheelerSale::brandNumber(m_db, brand)) {
        if (!Prompts::yesNo(QStringLiteral("Onbekend merk, wilt u deze toevoegen ?"))) {
            MerkComboBox->setFocus(Qt::OtherFocusReason);
            return;
        }
        TwoWheelerSale::addBrand(m_db, brand);
        fillBrands();
    }
    if (brand.isEmpty())
        return notice(MerkComboBox, QStringLiteral("Eerst merk invoeren !"));
    if (GroepComboBox->currentText().isEmpty())
        return notice(GroepComboBox, QStringLiteral("Eerst groep invoeren !"));
    if (TypeDBEdit->text().isEmpty())
        return notice(TypeDBEdit, QStringLiteral("Eerst type invoeren !"));
    if (FrameNrDBEdit->text().isEmpty())
        return notice(FrameNrDBEdit, QStringLiteral("Eerst framenummer invoeren !"));
    if (BTWComboBox->currentIndex() < 0)
        return notice(BTWComboBox, QStringLiteral("Btw correct invullen !"));
    if (!DatumAfgifteMaskEdit->text().trimmed().isEmpty() && !DatumAfgifteMaskEdit->hasValidDate()) {
        Prompts::error(QStringLiteral("Ongeldige waarde voor dit veld."));
        DatumAfgifteMaskEdit->setFocus(Qt::OtherFocusReason);
        return;
    }

    TwoWheelerSale::SaleLine line;
    line.kind = m_kind;
    line.levKey = levKey;
    line.artikelNr = artikelNr;
    line.specNr = GekozenSpecNr;
    line.chosenFrameNr = m_chosenFrameNr;
    line.chosenReceived = m_chosenReceived;
    line.purchasePrice = m_purchasePrice;
    line.brand = brand;
    line.group = GroepComboBox->currentText();
    line.subGroup = m_subGroup;
    line.type = TypeDBEdit->text();
    line.uitvoering = UitvoeringDBEdit->text();
    line.kleur = KleurDBEdit->text();
    line.soort = SoortDBEdit->text();
    line.framehoogte = FramehoogteDBEdit->text();
    line.wielmaat = WielmaatDBEdit->text();
    // Filled by position, and not in the order of the screen: the tag comes before the key number.
    // Nearly all values are text, so the compiler would not notice two that are swapped.
    line.bike = {FrameNrDBEdit->text(),    KentekenDBEdit->text(),   MeldCodeDBEdit->text(),
                 SlotmerkComboBox->currentText(), SlotTypeComboBox->currentText(), SlotNrDBEdit->text(),
                 TagIdDBEdit->text(),      SleutelNrDBEdit->text(),  DatumAfgifteMaskEdit->date()};
    line.price = Money::fromDouble(PrysDBEdit->value());
    line.discount = Money::fromDouble(KortingDBEdit->value());
    // A trade-in is handed over with rate 0 whatever the box shows, which also covers a changed
    // line that was loaded with another rate.
    line.vat = isTradeIn() ? 0 : BTWComboBox->currentIndex();
    line.insurance = VerzekeringCheckBox->isChecked();
    line.service = ServiceCheckBox->isChecked();
    // Any text but NEE counts as yes, also an empty one.
    line.warranty = m_warrantyDefault != QLatin1String("NEE");

    TwoWheelerSale::Saved saved;
    // An empty m_sequence means a new line, a filled one a change. The dialog closes if the
    // document is finished or its customer gone; after a refusal, an abort or a database error it
    // stays open with the input still in place.
    try {
        saved = TwoWheelerSale::save(m_db, m_owner, line, m_sequence);
    } catch (const SalesDocuments::FinishedElsewhere &gone) {
        finishedElsewhere(gone.message());
        return;
    } catch (const SalesDocuments::CustomerGone &gone) {
        customerGone(gone.message());
        return;
    } catch (const SalesDocuments::DocumentRefused &refused) {
        Prompts::information(refused.message());
        // The bike chosen is gone or another one: the user chooses it again through a look-up.
        if (refused.message() == TwoWheelerSale::SoldMessage && TypeBitButton->isEnabled())
            TypeBitButton->setFocus(Qt::OtherFocusReason);
        return;
    } catch (const OperationAborted &) {
        return;
    } catch (const DatabaseError &error) {
        Prompts::error(error.message());
        return;
    }
    // The line is already saved at this point, whatever happens in the form shown here; the dialog
    // itself closes only afterwards.
    if (!saved.tradeInArticle.isEmpty()) {
        auto booked = ModalForms::create<TInrTweeWielerBoekenForm>(TwoWheelerSale::TradeInKey, saved.tradeInArticle,
                                                                   saved.tradeInSpecNr);
        ModalForms::show(booked.get());
    }
    accept();
}

// Nothing more can be written to a document finished elsewhere: said, and the owner shows what is
// there once the dialog has closed.
void TZoekenNieuweTweewielerForm::finishedElsewhere(const QString &message)
{
    Prompts::error(message);
    m_owner.documentFinishedElsewhere();
    reject();
}

// No line without a customer: the user chooses one on the form before the next line.
void TZoekenNieuweTweewielerForm::customerGone(const QString &message)
{
    Prompts::error(message);
    m_owner.customerGone();
    reject();
}

void TZoekenNieuweTweewielerForm::VerwijderBitButtonClick()
{
    // The sequence number is tested first, so without a loaded line the question is not even
    // asked.
    if (!m_sequence || !Prompts::yesNo(QStringLiteral("Wilt u deze regel verwijderen ??")))
        return;
    // Stays set after success, so that losing the focus while the dialog closes starts no article
    // check. Each failure caught below resets it, as the dialog may then stay open for more input.
    m_deleting = true;
    try {
        TwoWheelerSale::remove(m_db, m_owner, *m_sequence);
    } catch (const SalesDocuments::FinishedElsewhere &gone) {
        m_deleting = false;
        finishedElsewhere(gone.message());
        return;
    } catch (const SalesDocuments::CustomerGone &gone) {
        m_deleting = false;
        customerGone(gone.message());
        return;
    } catch (const SalesDocuments::DocumentRefused &refused) {
        m_deleting = false;
        Prompts::information(refused.message());
        return;
    } catch (const DatabaseError &error) {
        m_deleting = false;
        Prompts::error(error.message());
        return;
    }
    accept();
}
