/*
 * Maintains two-wheeler articles together with the separate bike rows counted under them. The
 * maintenance base drives the states and calls back here to check, save and delete, while the
 * article table leads and the bike table follows it through a master link. Bound fields travel
 * through the binder; group, subgroup and Btw are filled by showArticle and written back by
 * mayPost. The rule behind much of the code is that Aantal may not be lower than the number of
 * bike rows, and may be negative only when there are none. It is checked before the save and again
 * inside it, where missing bike rows are added as placeholders.
 */
#include "stock/OndTwee.h"

#include "platform/db/Table.h"
#include "platform/db/TableModel.h"
#include "platform/print/PrcPrn.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/GridHeadings.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/ScrollPanel.h"
#include "platform/ui/SlotGuard.h"
#include "shell/RovenaIni.h"
#include "shell/ZomDatM.h"
#include "stock/BarcodeTicket.h"
#include "stock/InBest.h"
#include "stock/InvBest.h"
#include "stock/OndSpec.h"
#include "stock/PurchaseOrders.h"
#include "stock/TwoWheelerStock.h"
#include "stock/ZknBarcd.h"
#include "stock/ZknMrk.h"
#include "stock/ZknType.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <stdexcept>

using FormWidgets::named;

namespace
{

// The article key is a pair, and the article, bike and order tables use the same two column names
// for it, so these constants serve the master link, the filters and the look-ups alike.
const QString ArtikelNr = QStringLiteral("ArtikelNr");
const QString LevKey = QStringLiteral("LevKey");
const QString Aantal = QStringLiteral("Aantal");
// Told by mayPost and thrown by beforePost, so both checks of the count give the user the same
// text.
const QString LowerThanBikesMessage =
    QStringLiteral("Aantal kan niet lager zijn dan aantal specificaties\r"
                   "eventueel via dubbelklik op een specificatieregel deze eerst verwijderen !");

// A list of names that stands for their numbers, in name order.
QComboBox *namedLookup(const char *name, Database &db, const QString &table, const QString &nameField)
{
    auto *combo = named(new QComboBox, name);
    // Table and column names cannot be bound as parameters, so they are quoted as identifiers. The
    // number as second sort key gives equal names a fixed order.
    for (const SqlRow &row : db.select(QStringLiteral("SELECT \"Nummer\", %1 FROM %2 ORDER BY %1, \"Nummer\"")
                                           .arg(Database::quoteIdentifier(nameField), Database::quoteIdentifier(table))))
        combo->addItem(row.value(1).toString(), row.value(0));
    // Adding entries to an empty box selects the first one. Without this reset a new article would
    // seem to have a brand or supplier, and the test in mayPost for an index below 0 would not
    // catch the missing choice.
    combo->setCurrentIndex(-1);
    return combo;
}

// A name typed or chosen from the list.
QComboBox *typedChoice(const char *name, int maxLength)
{
    auto *combo = named(new QComboBox, name);
    combo->setEditable(true);
    // Pressing Enter must not add the typed name to the list: the check on leaving the subgroup
    // looks the name up in that list and would then find an unknown one.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setMaxLength(maxLength);
    return combo;
}

// Two small arrows that raise and lower a number.
QWidget *spinButton(const char *name, QObject *context, const std::function<void(int)> &step)
{
    // The widget knows nothing of the number it changes: a click passes +1 or -1 to step, and the
    // caller decides what to do with it.
    auto *spin = named(new QWidget, name);
    auto *layout = new QVBoxLayout(spin);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const auto &[arrow, delta] : {std::pair{Qt::UpArrow, 1}, std::pair{Qt::DownArrow, -1}}) {
        auto *button = new QToolButton(spin);
        button->setObjectName(QString::fromLatin1(name) + (delta > 0 ? QStringLiteral("Up") : QStringLiteral("Down")));
        button->setArrowType(arrow);
        button->setFixedHeight(12);
        layout->addWidget(button);
        // The step function is copied into the connection, because the reference is gone by the
        // time of a click. The delta gets a capture of its own, since C++17 does not let a lambda
        // capture a structured binding directly. The connection ends with the context object.
        QObject::connect(button, &QToolButton::clicked, context, guardedSlot([step, delta = delta] { step(delta); }));
    }
    return spin;
}

// The focus left a field only for a popup or another window, and comes back to it.
bool focusStaysInForm(Qt::FocusReason reason)
{
    // Tab, Backtab and mouse reasons give false and so count as leaving the field.
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

// The label of the form row that holds the field, named.
QLabel *rowLabel(FormRows &rows, QWidget *field, const char *name)
{
    QFormLayout *form = rows.layout();
    for (int row = 0; row < form->rowCount(); ++row) {
        QLayoutItem *item = form->itemAt(row, QFormLayout::FieldRole);
        // Matches only a row whose field cell is a layout containing the widget; a field put in
        // the form layout directly is not found.
        if (item && item->layout() && item->layout()->indexOf(field) >= 0)
            if (auto *label = qobject_cast<QLabel *>(form->itemAt(row, QFormLayout::LabelRole)->widget()))
                return named(label, name);
    }
    // A wrong call shows at once while the form is built, instead of as a null label when the
    // caption is changed later.
    throw std::logic_error("rowLabel: the field is on no row");
}

} // namespace

// Builds and binds the controls first, hands the settings to the base with setUp, then links the
// bike table and connects the signals. Code that needs the search edits or the bike table has to
// come after those steps.
TOnderhoudVoorraadTweewielersForm::TOnderhoudVoorraadTweewielersForm()
    : TweewielersTable(RovenaDataModule->TweewielersTable(this)), SpecificTable(RovenaDataModule->SpecificTable(this)),
      m_database(RovenaDataModule->RovenaDataBase.get())
{
    present("OnderhoudVoorraadTweewielersForm", QStringLiteral("Voorraad tweewielers"), 41);
    Database &db = *m_database;
    // Only groups of Hoofdgroep 1 are offered. They are read once and kept, so a group added
    // elsewhere appears when the form is opened anew.
    for (const SqlRow &row : db.select(QStringLiteral("SELECT \"Nummer\", \"Naam\" FROM \"GROEP\" WHERE \"Hoofdgroep\" = 1 "
                                                      "ORDER BY \"Nummer\"")))
        m_groups << Group{row.value(0).toInt(), row.value(1).toString()};

    FormRows rows(GegevensPanel, &binder());
    // Group and subgroup are not bound: the row holds numbers, while these boxes take typed names
    // that are checked and translated when leaving and saving.
    GroepComboBox = typedChoice("GroepComboBox", 25);
    for (const Group &group : m_groups)
        GroepComboBox->addItem(group.naam);
    GroepComboBox->setCurrentIndex(-1);
    rows.row(QStringLiteral("Groep"), GroepComboBox);
    SubGroepComboBox = typedChoice("SubGroepComboBox", 50);
    rows.row(QStringLiteral("Subgroep"), SubGroepComboBox);
    MerkDBLookupComboBox = namedLookup("MerkDBLookupComboBox", db, QStringLiteral("MERKEN"), QStringLiteral("Merk"));
    // The list shows the brand's name, but the binder stores the entry's data, which is its
    // number. The supplier box works the same way.
    binder().bind(MerkDBLookupComboBox, QStringLiteral("Merk"), FieldBinder::ComboValue::ItemData);
    rows.row(QStringLiteral("Merk"), MerkDBLookupComboBox);
    TypeDBEdit = rows.field(FormRows::text("TypeDBEdit"), QStringLiteral("Type"), QStringLiteral("Type"));
    UitvoeringDBEdit =
        rows.field(FormRows::text("UitvoeringDBEdit"), QStringLiteral("Uitvoering"), QStringLiteral("Uitvoering"));
    KleurDBEdit = rows.field(FormRows::text("KleurDBEdit"), QStringLiteral("Kleur"), QStringLiteral("Kleur"));
    SoortDBEdit = rows.field(FormRows::text("SoortDBEdit"), QStringLiteral("Soort"), QStringLiteral("Soort"));
    // Kept because the caption changes with the group; the field under it stays the same.
    SoortLabel = rowLabel(rows, SoortDBEdit, "SoortLabel");
    LeverancierDBLookUpComboBox =
        namedLookup("LeverancierDBLookUpComboBox", db, QStringLiteral("LEVERAN"), QStringLiteral("Naam"));
    binder().bind(LeverancierDBLookUpComboBox, QStringLiteral("LeverancierNr"), FieldBinder::ComboValue::ItemData);
    rows.row(QStringLiteral("Leverancier"), LeverancierDBLookUpComboBox);
    BarcodeDBEdit = rows.field(FormRows::text("BarcodeDBEdit"), QStringLiteral("Barcode"), QStringLiteral("Barcode"));
    BarcodeAdrukkenBitBtn = FormWidgets::button("BarcodeAdrukkenBitBtn", QStringLiteral("Barcode"));
    BarcodeAdrukkenBitBtn->setToolTip(QStringLiteral("Barcode afdrukken"));
    rows.beside().row(QString(), BarcodeAdrukkenBitBtn);
    FramehoogteDBEdit =
        rows.field(FormRows::text("FramehoogteDBEdit"), QStringLiteral("Framehoogte"), QStringLiteral("Framehoogte"));
    WielmaatDBEdit =
        rows.beside().field(FormRows::text("WielmaatDBEdit"), QStringLiteral("Wielmaat"), QStringLiteral("Wielmaat"));
    InkoopprysDBEdit =
        rows.field(FormRows::amount("InkoopprysDBEdit"), QStringLiteral("Inkooprijs"), QStringLiteral("Inkoopprys"));
    // Kept so that the label can be hidden together with the price.
    InkoopPrysLabel = rowLabel(rows, InkoopprysDBEdit, "InkoopPrysLabel");
    VerkoopprysDBEdit =
        rows.field(FormRows::amount("VerkoopprysDBEdit"), QStringLiteral("Verkoopprijs"), QStringLiteral("Verkoopprys"));
    AantalDBEdit = rows.field(FormRows::digits("AantalDBEdit", 0, true), QStringLiteral("Aantal"), QStringLiteral("Aantal"));
    VoorraadSpinButton = spinButton("VoorraadSpinButton", this, [this](int step) { stepValue(AantalDBEdit, step); });
    rows.beside().row(QString(), VoorraadSpinButton);
    MinimumDBEdit =
        rows.field(FormRows::digits("MinimumDBEdit", 0, true), QStringLiteral("Minimum"), QStringLiteral("Minimum"));
    MinimumSpinButton = spinButton("MinimumSpinButton", this, [this](int step) { stepValue(MinimumDBEdit, step); });
    rows.beside().row(QString(), MinimumSpinButton);
    ArtikelSoortDBComboBox = named(new QComboBox, "ArtikelSoortDBComboBox");
    ArtikelSoortDBComboBox->addItems({QStringLiteral("Nieuw"), QStringLiteral("Gebruikt")});
    binder().bind(ArtikelSoortDBComboBox, QStringLiteral("Artikelsoort"));
    rows.row(QStringLiteral("Nieuw/Gebruikt"), ArtikelSoortDBComboBox);
    BtwComboBox = named(new QComboBox, "BtwComboBox");
    const RovenaSettings settingsFile;
    // The position in this list is what the Btw field stores, so the order must stay 0, 1, 2. An
    // article with Btw 2 shows the rate read under Btw2, and choosing that entry saves 2 again.
    for (const RovenaIni::Key &rate : {RovenaIni::Btw0, RovenaIni::Btw1, RovenaIni::Btw2})
        BtwComboBox->addItem(settingsFile.read(rate));
    BtwComboBox->setCurrentIndex(-1);
    rows.row(QStringLiteral("Btw"), BtwComboBox);
    scrollInPlace(GegevensPanel);

    // The bikes: outside the data panel, so that a double click answers while browsing too.
    auto *bikePanel = named(new QWidget, "SpecificatiePanel");
    auto *bikeLayout = new QVBoxLayout(bikePanel);
    bikeLayout->setContentsMargins(0, 0, 0, 0);
    bikeLayout->addWidget(new QLabel(QStringLiteral("Specificaties")));
    SpecificDBGrid = named(new DataGrid, "SpecificDBGrid");
    SpecificDBGrid->setToolTip(QStringLiteral("Dubbelklik om te selecteren"));
    bikeLayout->addWidget(SpecificDBGrid);
    // The cast holds only while the base gives the form a box layout. Index 2 places the panel
    // after the first two items, and the stretch of 1 gives it a share of the spare height.
    static_cast<QBoxLayout *>(layout())->insertWidget(2, bikePanel, 1);

    ZoekenTypeBitBtn = FormWidgets::button("ZoekenTypeBitBtn", QStringLiteral("op &type"));
    ZoekenMerkBitBtn = FormWidgets::button("ZoekenMerkBitBtn", QStringLiteral("op &merk"));
    ZoekenBarcodeBitBtn = FormWidgets::button("ZoekenBarcodeBitBtn", QStringLiteral("op &barcode"));
    BestellenBitBtn = FormWidgets::button("BestellenBitBtn", QStringLiteral("Bestellen"));
    InBestellingBitBtn = FormWidgets::button("InBestellingBitBtn", QStringLiteral("&In bestelling"));
    IPTonenBitBtn = FormWidgets::button("IPTonenBitBtn", QStringLiteral("I&P tonen"));
    auto *extra = new QHBoxLayout;
    extra->addWidget(new QLabel(QStringLiteral("Zoeken")));
    for (QPushButton *button : {ZoekenTypeBitBtn, ZoekenMerkBitBtn, ZoekenBarcodeBitBtn, BestellenBitBtn,
                                InBestellingBitBtn, IPTonenBitBtn})
        extra->addWidget(button);
    extra->addStretch();
    static_cast<QBoxLayout *>(layout())->addLayout(extra);
    DBNavigator->setObjectName(QStringLiteral("TweewielerDBNavigator"));

    Settings settings;
    settings.textKey = articleKey(ArtikelNr, QStringLiteral("U moet een leverancier en/of artikelnummer invullen!"));
    settings.nameEdit = GroepComboBox;
    settings.changeRule = ChangeRule::ExistingKey;
    settings.unknownKeyMessage = QStringLiteral("Geen juist artikel geselecteerd !");
    settings.duplicateKeyMessage = QStringLiteral("De ingegeven tweewieler bestaat reeds");
    settings.deleteQuestion = [] { return QStringLiteral("Wilt U deze Tweewieler en de eventuele specificaties verwijderen ?"); };
    // Sales, deliveries and credits move Aantal by the bikes they take or bring.
    settings.sharedCounts = {Aantal};
    setUp(*TweewielersTable, settings);
    // Taken after setUp has been given the text key, supplier at 0 and article at 1.
    // openOrderDialog compares them with the row's fields in this sense, so swapping them would
    // make it refuse existing articles.
    ZoekEditLev = ZoekKeyEdits[0];
    ZoekEditArt = ZoekKeyEdits[1];

    // Both columns are linked, as the article number alone does not identify an article. The grid
    // then follows the current article without further code.
    SpecificTable->setMasterLink(TweewielersTable, {{ArtikelNr, ArtikelNr}, {LevKey, LevKey}});
    SpecificTable->open();
    SpecificDBGrid->setTableModel(new TableModel(*SpecificTable,
                                                 {{"SpecNr", "Nr", {}},
                                                  {"FrameNr", "FrameNr", {}},
                                                  {"Kenteken", "Kenteken", {}},
                                                  {"Locatie", "Locatie", {}},
                                                  {"Datum", "Datum", {}},
                                                  {"Slotmerk", "Slotmerk", {}},
                                                  {"Slottype", "Slottype", {}},
                                                  {"SlotNr", "Slotnummer", {}},
                                                  {"SleutelNr", "Sleutelnummer", {}},
                                                  {"TagId", "TagId", {}},
                                                  {"Inkoopprys", "Ink.prijs", {}},
                                                  {"MotorNr", "Motornummer", {}}},
                                                 this));
    widenToHeadings(SpecificDBGrid);
    // The grid is watched for Ctrl+Delete, the two boxes for losing the focus; eventFilter handles
    // both.
    SpecificDBGrid->installEventFilter(this);
    GroepComboBox->installEventFilter(this);
    SubGroepComboBox->installEventFilter(this);

    connect(GroepComboBox, &QComboBox::currentTextChanged, this,
            guardedSlot(this, &TOnderhoudVoorraadTweewielersForm::GroepComboBoxChange));
    // Limited to browsing, because showArticle overwrites group, subgroup and Btw with the stored
    // values. During a change those boxes hold input that reaches the row only in mayPost, and it
    // would be lost.
    connect(TweewielersTable, &Dataset::recordChanged, this, guardedSlot([this] {
                if (state() == State::Browsing)
                    showArticle();
            }));
    connect(SpecificDBGrid, &DataGrid::activatedRow, this,
            guardedSlot(this, &TOnderhoudVoorraadTweewielersForm::SpecificDBGridDblClick));
    connect(BarcodeAdrukkenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TOnderhoudVoorraadTweewielersForm::BarcodeAdrukkenBitBtnClick));
    connect(IPTonenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TOnderhoudVoorraadTweewielersForm::IPTonenBitBtnClick));
    connect(ZoekenTypeBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TOnderhoudVoorraadTweewielersForm::lookUp<TZoekenTypeForm>));
    connect(ZoekenMerkBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TOnderhoudVoorraadTweewielersForm::lookUp<TZoekenMerkForm>));
    connect(ZoekenBarcodeBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TOnderhoudVoorraadTweewielersForm::lookUp<TZoekenBarcodeForm>));
    connect(BestellenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TOnderhoudVoorraadTweewielersForm::openOrderDialog<TInvoerenBestellingForm>));
    connect(InBestellingBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TOnderhoudVoorraadTweewielersForm::openOrderDialog<TInBestellingForm>));

    // The panel is filled by an explicit call, so the start does not depend on whether the refresh
    // reports a record change. With an empty table this blanks the panel.
    TweewielersTable->refresh();
    showArticle();
}

// Serves the look-ups by type, brand and barcode; a dialog used here must offer Geselecteerd and
// the two chosen key parts. Closing without a choice leaves the current article as it was.
template <class LookUp> void TOnderhoudVoorraadTweewielersForm::lookUp()
{
    TweewielerModus = QStringLiteral("Nieuw");
    Aanroeper = QStringLiteral("Onderhoud Tweewielers");
    auto dialog = ModalForms::create<LookUp>();
    ModalForms::show(dialog.get());
    ZoekEditLev->setFocus(Qt::OtherFocusReason);
    if (dialog->Geselecteerd)
        TweewielersTable->locate({ArtikelNr, LevKey},
                                 {dialog->GekozenArtikelNr.trimmed(), dialog->GekozenLevKey.trimmed()},
                                 LocateOptions{true, false});
}

// A key may have been typed without the table standing on that article, so the edits must agree
// with the current row before an order dialog opens. Case is ignored in the comparison but not
// passed on: with abc typed and ABC stored, the dialog receives ABC.
template <class Dialog> void TOnderhoudVoorraadTweewielersForm::openOrderDialog()
{
    // The search edits name the article; its lines go under the key as stored.
    const bool named = !TweewielersTable->isEmpty() &&
                       ZoekEditLev->text().compare(TweewielersTable->field(LevKey).asString(), Qt::CaseInsensitive) == 0 &&
                       ZoekEditArt->text().compare(TweewielersTable->field(ArtikelNr).asString(), Qt::CaseInsensitive) == 0;
    if (!named) {
        Prompts::information(QStringLiteral("Geen juist artikel geselecteerd !"));
    } else {
        auto dialog = ModalForms::create<Dialog>(TweewielersTable->field(LevKey).asString(),
                                                 TweewielersTable->field(ArtikelNr).asString());
        ModalForms::show(dialog.get());
        // The dialog may have changed the article's order lines, so the colour of the button is
        // worked out again.
        showOpenOrders();
    }
    ZoekEditLev->setFocus(Qt::OtherFocusReason);
}

// The match is exact, capitals included. Without a match the result is empty, and the callers
// differ in what they do then: the change handler clears the subgroups, mayPost falls back on
// group 1, and eventFilter reports the name.
std::optional<int> TOnderhoudVoorraadTweewielersForm::groupNamed(const QString &name) const
{
    for (const Group &group : m_groups)
        if (group.naam == name)
            return group.nummer;
    return std::nullopt;
}

// Replaces the list and selects its first entry, so a subgroup shown before is lost. A caller that
// wants a particular one must set it afterwards, as showArticle does.
void TOnderhoudVoorraadTweewielersForm::fillSubgroups(int groep)
{
    SubGroepComboBox->clear();
    for (const SqlRow &row : m_database->select(QStringLiteral("SELECT \"Naam\" FROM \"SUBGROEP\" WHERE \"Groepnr\" = ? "
                                                               "ORDER BY \"Subgroepnr\""),
                                                {groep}))
        SubGroepComboBox->addItem(row.value(0).toString());
    SubGroepComboBox->setCurrentIndex(SubGroepComboBox->count() > 0 ? 0 : -1);
}

void TOnderhoudVoorraadTweewielersForm::GroepComboBoxChange()
{
    // Typing changes the text letter by letter, so this also runs for half-typed names. Until the
    // name matches a group the subgroup list stays empty and the Soort caption keeps its last
    // text.
    const std::optional<int> groep = groupNamed(GroepComboBox->currentText());
    if (!groep) {
        SubGroepComboBox->clear();
        return;
    }
    fillSubgroups(*groep);
    SoortLabel->setText(*groep == 2 ? QStringLiteral("Motornr") : QStringLiteral("Soort"));
}

// Fills the controls the binder does not carry from the current row. The bound fields are not
// loaded here, which is why typedKeyLocated calls the binder first.
void TOnderhoudVoorraadTweewielersForm::showArticle()
{
    if (!TweewielersTable->isActive() || TweewielersTable->isEmpty()) {
        blankArticle();
        return;
    }
    const int btw = TweewielersTable->field(QStringLiteral("Btw")).asInteger();
    // A stored value outside the list, such as 3 with three rates, selects nothing; mayPost then
    // refuses the article until a rate is chosen.
    BtwComboBox->setCurrentIndex(btw >= 0 && btw < BtwComboBox->count() ? btw : -1);
    const int groep = TweewielersTable->field(QStringLiteral("GroepNr")).asInteger();
    QString groupName;
    for (const Group &group : m_groups)
        if (group.nummer == groep)
            groupName = group.naam;
    // A group missing from the list gives an empty name. The change handler runs only if the text
    // really changes, so the subgroups are filled by an explicit call as well.
    GroepComboBox->setCurrentText(groupName);
    fillSubgroups(groep);
    // Set after the list is filled, because filling selects the first subgroup. A number without a
    // subgroup gives an empty text.
    SubGroepComboBox->setCurrentText(
        m_database
            ->selectValue(QStringLiteral("SELECT \"Naam\" FROM \"SUBGROEP\" WHERE \"Subgroepnr\" = ?"),
                          {TweewielersTable->field(QStringLiteral("SubGroepNr")).asInteger()})
            .toString());
    SoortLabel->setText(groep == 2 ? QStringLiteral("Motornr") : QStringLiteral("Soort"));
    showOpenOrders();
    showPurchasePrice(editing() || InkoopprijsTonen);
}

// Empties the controls when no article is there to show, and sets no field of the row itself.
void TOnderhoudVoorraadTweewielersForm::blankArticle()
{
    for (QLineEdit *edit : GegevensPanel->findChildren<QLineEdit *>())
        edit->clear();
    for (QComboBox *combo : GegevensPanel->findChildren<QComboBox *>()) {
        combo->setCurrentIndex(-1);
        // An editable box can hold typed text that belongs to no entry, so its text is emptied
        // besides the index.
        if (combo->isEditable())
            combo->setEditText(QString());
    }
    InBestellingBitBtn->setStyleSheet(QString());
}

// Needs a current article, as it reads the key from the row; showArticle and openOrderDialog both
// rule out an empty table before calling it.
void TOnderhoudVoorraadTweewielersForm::showOpenOrders()
{
    // The article's open order lines, by bound predicates: a key never becomes filter text.
    Table orders(*m_database, QStringLiteral("BESTEL"));
    orders.addFilter(ArtikelNr, Table::FilterOp::Equal, TweewielersTable->field(ArtikelNr).asString());
    orders.addFilter(LevKey, Table::FilterOp::Equal, TweewielersTable->field(LevKey).asString());
    orders.setPrefixFilter(QStringLiteral("Open"), QStringLiteral("J"), false);
    // One row is enough, since the only question is whether an open line exists.
    orders.setWindowSize(1);
    orders.open();
    InBestellingBitBtn->setStyleSheet(orders.isEmpty() ? QString() : QStringLiteral("color: red"));
}

void TOnderhoudVoorraadTweewielersForm::showPurchasePrice(bool shown)
{
    InkoopprysDBEdit->setVisible(shown);
    InkoopPrysLabel->setVisible(shown);
}

void TOnderhoudVoorraadTweewielersForm::IPTonenBitBtnClick()
{
    // During editing the price is shown whatever this switch says, so a click then has no visible
    // effect until the form is browsing again.
    InkoopprijsTonen = !InkoopprijsTonen;
    showPurchasePrice(editing() || InkoopprijsTonen);
}

void TOnderhoudVoorraadTweewielersForm::stepValue(DigitsEdit *edit, int step)
{
    // The arrows work while an existing article is being changed, not while browsing or entering a
    // new one.
    if (state() != State::Changing)
        return;
    // An empty field counts as 0, so the first click up gives 1 and the first click down gives -1.
    // Whether Aantal may go that low is left to mayPost.
    edit->setText(QString::number(edit->text().toInt() + step));
}

// Look-ups and order dialogs are shut off during editing, because they could move the table to
// another row or work on an article that is not yet saved.
void TOnderhoudVoorraadTweewielersForm::stateEntered(State state, bool viaChange)
{
    Q_UNUSED(viaChange);
    const bool edit = state != State::Browsing;
    for (QPushButton *button :
         {ZoekenTypeBitBtn, ZoekenMerkBitBtn, ZoekenBarcodeBitBtn, BestellenBitBtn, InBestellingBitBtn})
        button->setEnabled(!edit);
    showPurchasePrice(edit || InkoopprijsTonen);
    // The binder does not know these three boxes. Without this they would keep the previous
    // article's group, subgroup and Btw, and mayPost would save them with the new one.
    if (state == State::Inserting) {
        GroepComboBox->setCurrentIndex(-1);
        GroepComboBox->setEditText(QString());
        SubGroepComboBox->clear();
        SubGroepComboBox->setEditText(QString());
        BtwComboBox->setCurrentIndex(-1);
    } else if (state == State::Browsing && SpecificTable->isActive()) {
        SpecificTable->refresh();
        showArticle();
    }
}

// Blanks the panel when the typed key is unknown, so that the last article's data does not stand
// beside a key it does not belong to.
void TOnderhoudVoorraadTweewielersForm::typedKeyLocated(bool found)
{
    if (!found) {
        blankArticle();
        return;
    }
    binder().load();
    showArticle();
}

// Asks the database rather than counting grid rows, so bikes booked in or sold at another
// workstation are taken along.
int TOnderhoudVoorraadTweewielersForm::bikeCount()
{
    return m_database
        ->selectValue(QStringLiteral("SELECT COUNT(*) FROM \"SPECIFIC\" WHERE \"ArtikelNr\" = ? AND \"LevKey\" = ?"),
                      {TweewielersTable->field(ArtikelNr).asString(), TweewielersTable->field(LevKey).asString()})
        .toInt();
}

// Checks the controls in order, stopping at the first one missing, and only then writes the
// unbound values to the row. The count comes last, when the rest is known to be filled in.
bool TOnderhoudVoorraadTweewielersForm::mayPost()
{
    // The result is false in each case, so a check can tell the user, move the focus and refuse in
    // one return statement.
    const auto refuse = [](const QString &message, QWidget *control) {
        Prompts::information(message);
        control->setFocus(Qt::OtherFocusReason);
        return false;
    };
    if (MerkDBLookupComboBox->currentIndex() < 0)
        return refuse(QStringLiteral("U moet een merk invullen!"), MerkDBLookupComboBox);
    if (TypeDBEdit->text().trimmed().isEmpty())
        return refuse(QStringLiteral("U moet een type invullen!"), TypeDBEdit);
    if (LeverancierDBLookUpComboBox->currentIndex() < 0)
        return refuse(QStringLiteral("U moet een leverancier invullen!"), LeverancierDBLookUpComboBox);
    if (ArtikelSoortDBComboBox->currentText().isEmpty())
        return refuse(QStringLiteral("U moet Nieuw/Gebruikt invullen!"), ArtikelSoortDBComboBox);
    if (BtwComboBox->currentIndex() < 0)
        return refuse(QStringLiteral("Btw correct invullen !"), BtwComboBox);

    Table &article = *TweewielersTable;
    article.field(QStringLiteral("Btw")).setValue(BtwComboBox->currentIndex());
    // The subgroup of that name within the group saved: two groups may use one name.
    const int groep = groupNamed(GroepComboBox->currentText()).value_or(1);
    article.field(QStringLiteral("GroepNr")).setValue(groep);
    const QVariant subgroep = m_database->selectValue(
        QStringLiteral("SELECT \"Subgroepnr\" FROM \"SUBGROEP\" WHERE \"Groepnr\" = ? AND \"Naam\" = ? "
                       "ORDER BY \"Subgroepnr\""),
        {groep, SubGroepComboBox->currentText()});
    // A name that the group does not have is saved as subgroup 0. Should a group hold the name
    // twice, the sort order puts the lowest number first.
    article.field(QStringLiteral("SubGroepNr")).setValue(subgroep.isNull() ? 0 : subgroep.toInt());
    // The counters of a new article start at 0, but one that already has a value keeps it.
    if (state() == State::Inserting)
        for (const QString &counter : {QStringLiteral("VerkoopTeller1"), QStringLiteral("VerkoopTeller2")})
            if (article.field(counter).isNull())
                article.field(counter).setValue(0);

    // An empty Aantal is none in stock: stored as 0, so that the deliveries and sales that add to
    // it and take from it keep a number.
    Field aantalField = article.field(QStringLiteral("Aantal"));
    if (aantalField.isNull())
        aantalField.setValue(0);
    // Aantal counts the bikes: never fewer, and negative only when there are none.
    const int stored = state() == State::Changing ? storedCount(Aantal, false) : 0;
    const int aantal = countToSave(Aantal, stored);
    const int bikes = bikeCount();
    // With 3 bikes an Aantal of 2 is refused. With none, -1 passes: it is lower than 0, but the
    // second part is false. With 1 bike, -1 is refused again.
    if (aantal < bikes && (aantal >= 0 || bikes > 0)) {
        Prompts::error(LowerThanBikesMessage);
        // The refused number makes way for the bike count, and the base is given the stored count
        // that goes with it, so the next attempt does not start from the refused input.
        aantalField.setValue(bikes);
        rebaseCount(Aantal, stored);
        AantalDBEdit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

bool TOnderhoudVoorraadTweewielersForm::beforePost()
{
    // Counted again inside the save, under the article's lock (the base has moved Aantal onto the
    // stored one there): what the check above saw may have changed at another workstation since.
    const int aantal = TweewielersTable->field(Aantal).asInteger();
    const int bikesNow = bikeCount();
    // The same test as in mayPost, but thrown, so that the save is broken off instead of carried
    // on with a count that no longer fits.
    if (aantal < bikesNow && (aantal >= 0 || bikesNow > 0))
        throw DatabaseError(LowerThanBikesMessage);
    // An Aantal of 5 with 3 bikes gives 2 placeholders. An equal or negative Aantal gives 0, and
    // the method is done.
    const int placeholders = aantal > bikesNow ? aantal - bikesNow : 0;
    if (placeholders <= 0)
        return true;
    // Placeholders until their details are entered, booked in with the article.
    const QString artikelNr = TweewielersTable->field(ArtikelNr).asString();
    const QString levKey = TweewielersTable->field(LevKey).asString();
    const double inkoopprys = TweewielersTable->field(QStringLiteral("Inkoopprys")).asFloat();
    // Asked once and counted up in the loop: if 8 is the next number and two bikes are missing,
    // they become 8 and 9. The article's lock keeps another workstation from taking the same
    // numbers meanwhile.
    int specNr = nextSpecimenNumber(*m_database, artikelNr, levKey);
    // A separate table object, so the one behind the grid is not moved or put in insert;
    // stateEntered refreshes that one later.
    Table bikes(*m_database, QStringLiteral("SPECIFIC"));
    bikes.setWindowSize(1);
    bikes.open();
    for (int i = 0; i < placeholders; ++i) {
        bikes.insert();
        bikes.field(ArtikelNr).setValue(artikelNr);
        bikes.field(LevKey).setValue(levKey);
        bikes.field(QStringLiteral("SpecNr")).setValue(specNr++);
        // Placeholders from one save share this frame number and normally the date too, so SpecNr
        // is what tells them apart.
        bikes.field(QStringLiteral("FrameNr")).setValue(QStringLiteral("~"));
        bikes.field(QStringLiteral("Datum")).setValue(QDate::currentDate());
        bikes.field(QStringLiteral("Afdruk")).setValue(QStringLiteral("N"));
        bikes.field(QStringLiteral("Inkoopprys")).setValue(inkoopprys);
        for (const char *empty : {"Kenteken", "MeldCode", "Locatie", "Slotmerk", "Slottype", "SlotNr", "SleutelNr",
                                  "MotorNr"})
            bikes.field(QString::fromLatin1(empty)).setValue(QString());
        bikes.post();
    }
    return true;
}

// An empty result lets the deletion go on; otherwise the text naming the open lines is the reason
// for refusing it.
std::optional<QString> TOnderhoudVoorraadTweewielersForm::deleteRefusal()
{
    // An open order line could never be booked without its article.
    const QList<int> open = PurchaseOrders::openLines(*m_database, TweewielersTable->field(ArtikelNr).asString(),
                                                      TweewielersTable->field(LevKey).asString());
    if (open.isEmpty())
        return std::nullopt;
    return PurchaseOrders::openLinesMessage(open);
}

bool TOnderhoudVoorraadTweewielersForm::beforeDelete()
{
    // The article's row before its bikes, as on every road.
    lockBikeArticle(*m_database, TweewielersTable->field(ArtikelNr).asString(),
                    TweewielersTable->field(LevKey).asString(), KeyCase::AsStored);
    // Deletes by key and not by grid row, so bikes booked in since the grid was loaded go as well.
    // The article's own row is left to the base.
    m_database->exec(QStringLiteral("DELETE FROM \"SPECIFIC\" WHERE \"ArtikelNr\" = ? AND \"LevKey\" = ?"),
                     {TweewielersTable->field(ArtikelNr).asString(), TweewielersTable->field(LevKey).asString()});
    return true;
}

// Brings grid and Aantal into line after a bike may have been deleted, which has already lowered
// the stored Aantal. If one of 4 goes, the stored count is 3; the base is moved to that 3 before
// the field gets the counted 3. Without the rebase it would still reckon from 4, and the save
// could take the bike off twice. A typed but unsaved Aantal gives way to the count.
void TOnderhoudVoorraadTweewielersForm::aantalFollowsBikes()
{
    SpecificTable->refresh();
    if (state() == State::Changing)
        rebaseCount(Aantal, storedCount(Aantal, false));
    TweewielersTable->field(Aantal).setValue(bikeCount());
}

// Works only while the article is being changed, because aantalFollowsBikes writes to its row. The
// dialog saves or deletes the bike itself, so that does not wait for the article to be saved.
void TOnderhoudVoorraadTweewielersForm::SpecificDBGridDblClick()
{
    if (state() != State::Changing) {
        Prompts::information(QStringLiteral("Via <Wijzigen> kunnen specificaties gewijzigd worden !"));
        return;
    }
    if (SpecificTable->isEmpty() || SpecificTable->field(QStringLiteral("SpecNr")).isNull()) {
        Prompts::information(QStringLiteral("Er is geen specificatie geselecteerd"));
        return;
    }
    GekozenSpecificatie = SpecificTable->field(QStringLiteral("SpecNr")).asInteger();
    auto dialog = ModalForms::create<TOnderhoudSpecificatieForm>(
        TweewielersTable->field(LevKey).asString(), TweewielersTable->field(ArtikelNr).asString(), GekozenSpecificatie);
    // When the bike was not found the dialog stays hidden, but the grid and count are still
    // brought up to date below, which removes the vanished bike from view.
    if (!dialog->NietOpenen)
        ModalForms::show(dialog.get());
    aantalFollowsBikes();
}

// Deletes without opening the bike's dialog. Outside a change, or without bikes, it does nothing
// and gives no message.
void TOnderhoudVoorraadTweewielersForm::deleteGridRow()
{
    if (state() != State::Changing || SpecificTable->isEmpty())
        return;
    if (!Prompts::yesNo(QStringLiteral("Wilt U deze specificatie verwijderen ?")))
        return;
    try {
        // The bike as the grid shows it: another workstation may have sold it and booked a new one in
        // under its number since.
        const ShownBike shown{SpecificTable->field(QStringLiteral("SpecNr")).asInteger(),
                              SpecificTable->field(QStringLiteral("FrameNr")).asString(),
                              SpecificTable->field(QStringLiteral("Datum")).asDate()};
        if (!deleteBike(*m_database, SpecificTable->field(LevKey).asString(),
                        SpecificTable->field(ArtikelNr).asString(), shown))
            Prompts::information(BikeChangedMessage);
    } catch (const DatabaseError &error) {
        Prompts::error(error.message());
    }
    // Runs after a deletion, a refusal and a database error alike, so the grid and Aantal show
    // what is really stored.
    aantalFollowsBikes();
}

void TOnderhoudVoorraadTweewielersForm::BarcodeAdrukkenBitBtnClick()
{
    // Prints the barcode as it stands in the edit, including one typed but not yet saved.
    if (const Result printed = BarcodeTicket::print(receiptPrinterName(), BarcodeDBEdit->text()); !printed)
        Prompts::error(printed.message);
}

bool TOnderhoudVoorraadTweewielersForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == SpecificDBGrid && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() & Qt::ControlModifier) {
            // An event filter is not a slot, so the guard that the connections get from
            // guardedSlot is applied here by hand. Returning true keeps the grid from handling the
            // key too.
            runGuarded([this] { deleteGridRow(); });
            return true;
        }
    }
    // Leaving a group or subgroup that is not in the list: the name is told and typed again. Opening
    // the box's own list, or a message box taking the focus, is no leaving: telling then would stack
    // a second box on the one shown, or stop the user from picking the name from the list.
    if ((watched == GroepComboBox || watched == SubGroepComboBox) && event->type() == QEvent::FocusOut &&
        editing() && !focusStaysInForm(static_cast<QFocusEvent *>(event)->reason())) {
        auto *combo = static_cast<QComboBox *>(watched);
        const QString name = combo->currentText();
        // A group is checked against the groups read at opening, a subgroup against the entries
        // now in its box, which belong to the chosen group. Both comparisons heed capitals. An
        // empty name passes, and mayPost decides what is saved for it.
        const bool known = combo == GroepComboBox ? groupNamed(name).has_value() : combo->findText(name) >= 0;
        if (!name.isEmpty() && !known) {
            Prompts::information(combo == GroepComboBox ? QStringLiteral("Onbekende groep!")
                                                        : QStringLiteral("Onbekende subgroep!"));
            combo->setFocus(Qt::OtherFocusReason);
        }
    }
    // The focus event is passed on even after the message, so the box still does its own work on
    // losing the focus.
    return MaintenanceForm::eventFilter(watched, event);
}
