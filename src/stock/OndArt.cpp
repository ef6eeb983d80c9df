/*
 * Maintains the stock articles, each found by supplier key plus article number, on top of the
 * states that MaintenanceForm runs. Simple fields go through the binder. Group, subgroup, VAT
 * rate, supplier names and preference do not: the record holds numbers for them, which showArticle
 * turns into names and choices and mayPost turns back before saving. m_filling marks the form's
 * own filling of the widgets, so that it is not taken for typing. ArtikelExtraTable is a second
 * view of the articles, used to change another article without moving the one shown.
 */
#include "stock/OndArt.h"

#include "platform/db/DbValue.h"
#include "platform/db/Table.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/Menu.h"
#include "shell/RovenaIni.h"
#include "shell/ZomDatM.h"
#include "stock/ArticleChoice.h"
#include "stock/DymoLabel.h"
#include "stock/PartsGroups.h"
#include "stock/PartsStock.h"
#include "stock/RaHiVoMu.h"
#include "stock/ZknArtBC.h"
#include "stock/ZknArtLv.h"
#include "stock/ZknArtOm.h"
#include "stock/ZknArtTk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <limits>

using FormWidgets::button;
using FormWidgets::named;

namespace
{

const QString CodeField = QStringLiteral("Code");
const QString LevKeyField = QStringLiteral("LevKey");

// An edit with up and down buttons beside it: "<name>Up" and "<name>Down" in a widget of that name.
QWidget *spinButtons(const char *name, QToolButton **up, QToolButton **down)
{
    auto *box = named(new QWidget, name);
    *up = named(new QToolButton(box), (QByteArray(name) + "Up").constData());
    (*up)->setArrowType(Qt::UpArrow);
    *down = named(new QToolButton(box), (QByteArray(name) + "Down").constData());
    (*down)->setArrowType(Qt::DownArrow);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(*up);
    layout->addWidget(*down);
    return box;
}

// Compares the folded forms, so a typed key can match a stored one that is not written
// identically.
bool sameText(const QString &a, const QString &b)
{
    return DbValue::fold(a) == DbValue::fold(b);
}

} // namespace

// The order matters here. Widgets are made and bound first, then the look-up tables are opened,
// then setUp creates the key edits, and only then are record changes connected and the first
// article shown. Code that can run during setUp must allow for ZoekEditArt still being null, as
// showArticle does.
TOnderhoudVoorraadArtikelenForm::TOnderhoudVoorraadArtikelenForm()
    : ArtikelTable(RovenaDataModule->ArtikelTable(this)),
      ArtikelExtraTable(RovenaDataModule->ArtikelTable(this)),
      GroepenTable(RovenaDataModule->GroepenTable(this)),
      SubGroepenTable(RovenaDataModule->SubGroepenTable(this)),
      LeveranTable(RovenaDataModule->LeveranTable(this))
{
    present("OnderhoudVoorraadArtikelenForm", QStringLiteral("Voorraad artikelen"), 116);

    FormRows rows(GegevensPanel, &binder());
    GroepComboBox = PartsGroups::nameBox("GroepComboBox");
    rows.row(QStringLiteral("Groep"), GroepComboBox, 1);
    SubGroepComboBox = PartsGroups::nameBox("SubGroepComboBox");
    rows.row(QStringLiteral("Subgroep"), SubGroepComboBox, 1);
    OmschrijvingDBEdit = rows.field(FormRows::text("OmschrijvingDBEdit"), QStringLiteral("Omschrijving"),
                                    QStringLiteral("Omschryving"));
    BarcodeDBEdit =
        rows.field(FormRows::text("BarcodeDBEdit"), QStringLiteral("Barcode"), QStringLiteral("Barcode"), 1);
    BarCodeGenererenBitBtn = button("BarCodeGenererenBitBtn", QStringLiteral("Barcode genereren"));
    rows.beside().row(QString(), BarCodeGenererenBitBtn);
    VoorraadCheckBox = named(new QCheckBox(QStringLiteral("Voorraad bijhouden")), "VoorraadCheckBox");
    rows.span().row(QString(), VoorraadCheckBox);

    QToolButton *stockUp, *stockDown, *minimumUp, *minimumDown;
    VoorraadDBEdit = rows.field(FormRows::digits("VoorraadDBEdit", 0, true), QStringLiteral("Aantal"),
                                QStringLiteral("Voorraad"));
    VoorraadSpinButton = spinButtons("VoorraadSpinButton", &stockUp, &stockDown);
    rows.beside().row(QString(), VoorraadSpinButton);
    MinimumDBEdit = rows.beside().field(FormRows::digits("MinimumDBEdit", 0, true), QStringLiteral("Minimum"),
                                        QStringLiteral("Minimum"));
    MinimumSpinButton = spinButtons("MinimumSpinButton", &minimumUp, &minimumDown);
    rows.beside().row(QString(), MinimumSpinButton);

    VerkoopprijsDBEdit = rows.field(FormRows::amount("VerkoopprijsDBEdit"), QStringLiteral("Verkoopprijs"),
                                    QStringLiteral("VerkPrys"));
    rows.beside().row(QString(), new QLabel(QStringLiteral("(Incl.)")));
    BtwComboBox = named(new QComboBox, "BtwComboBox");
    {
        const RovenaSettings settings;
        // The place in this list is the stored value: the field Btw holds index 0, 1 or 2.
        // Changing the order would give existing articles another rate.
        BtwComboBox->addItems(
            {settings.read(RovenaIni::Btw0), settings.read(RovenaIni::Btw1), settings.read(RovenaIni::Btw2)});
    }
    rows.beside().row(QStringLiteral("Btw"), BtwComboBox);
    // The weight is kept in the field VerkoopTeller1, whatever that name suggests, so other code
    // that uses this field is using the grams.
    GewichtDBEdit = rows.field(FormRows::digits("GewichtDBEdit", 0, true), QStringLiteral("Gewicht"),
                               QStringLiteral("VerkoopTeller1"));
    rows.beside().row(QString(), new QLabel(QStringLiteral("gram")));
    OverbrengenBitBtn = button("OverbrengenBitBtn", QStringLiteral("Omschrijving kopiëren"));
    OverbrengenBitBtn->setToolTip(QStringLiteral("Omschrijving kopieren naar ander onderdeel"));
    rows.beside().row(QString(), OverbrengenBitBtn);

    LeverancierPanel = named(new QGroupBox(QStringLiteral("Leveranciers")), "LeverancierPanel");
    auto *grid = new QGridLayout(LeverancierPanel);
    const QStringList titles = {QStringLiteral("Leverancier"), QStringLiteral("Barcode"),
                                QStringLiteral("Bestelnr."),   QStringLiteral("Inkoopprijs"),
                                QStringLiteral("Marge"),       QStringLiteral("Voorkeur")};
    for (int c = 0; c < titles.size(); ++c)
        grid->addWidget(new QLabel(titles[c]), 0, c + 1);
    // Slots count from 0, while widget names and fields count from 1: slot 1 gets Barcode2DBEdit,
    // bound to Barcode2. The supplier edit is not bound, because the record holds the supplier's
    // number and the edit shows its name.
    for (int n = 0; n < 3; ++n) {
        SupplierSlot &slot = Leveranciers[n];
        const QByteArray nr = QByteArray::number(n + 1);
        slot.Leverancier = named(new QLineEdit, ("Leverancier" + nr + "Edit").constData());
        slot.Leverancier->setMaxLength(25);
        FormWidgets::keepUpperCase(slot.Leverancier);
        slot.Barcode = FormRows::text(("Barcode" + nr + "DBEdit").constData());
        binder().bind(slot.Barcode, QStringLiteral("Barcode") + QString::number(n + 1));
        slot.Bestelnr = FormRows::text(("Bestelnr" + nr + "DBEdit").constData());
        binder().bind(slot.Bestelnr, QStringLiteral("Bestelnr") + QString::number(n + 1));
        slot.Inkoopprijs = FormRows::amount(("Inkoopprijs" + nr + "DBEdit").constData());
        binder().bind(slot.Inkoopprijs, QStringLiteral("Inkoopprijs") + QString::number(n + 1));
        slot.Marge = FormRows::amount(("Marge" + nr + "DBEdit").constData());
        binder().bind(slot.Marge, QStringLiteral("Marge") + QString::number(n + 1));
        // Not for typing: BerekenMarge works the margin out from the selling and purchase prices.
        slot.Marge->setEnabled(false);
        slot.Voorkeur =
            named(new QRadioButton(QString::number(n + 1)), ("Voorkeur" + nr + "RadioButton").constData());
        slot.Voorkeur->setAutoExclusive(false); // "none" is a choice too
        grid->addWidget(new QLabel(QString::number(n + 1)), n + 1, 0);
        int c = 1;
        for (QWidget *w : {static_cast<QWidget *>(slot.Leverancier), static_cast<QWidget *>(slot.Barcode),
                           static_cast<QWidget *>(slot.Bestelnr), static_cast<QWidget *>(slot.Inkoopprijs),
                           static_cast<QWidget *>(slot.Marge), static_cast<QWidget *>(slot.Voorkeur)})
            grid->addWidget(w, n + 1, c++);
        // Since the buttons are not auto-exclusive, this handler keeps at most one of the three
        // checked. Unchecking the others calls it again with false, which does nothing, so it
        // cannot go round in circles.
        connect(slot.Voorkeur, &QRadioButton::toggled, this, [this, n](bool checked) {
            if (checked)
                for (int other = 0; other < 3; ++other)
                    if (other != n)
                        Leveranciers[other].Voorkeur->setChecked(false);
        });
        connect(slot.Inkoopprijs, &QLineEdit::textChanged, this,
                guardedSlot(this, &TOnderhoudVoorraadArtikelenForm::BerekenMarge));
    }
    rows.span().row(QString(), LeverancierPanel);
    LeverancierPanel->hide();
    connect(VerkoopprijsDBEdit, &QLineEdit::textChanged, this,
            guardedSlot(this, &TOnderhoudVoorraadArtikelenForm::BerekenMarge));

    // Look-ups, the stock-mutation view and the labels, beside the article key.
    auto *searchLayout = static_cast<QHBoxLayout *>(ZoekPanel->layout());
    ZoekenOmschrBitBtn = button("ZoekenOmschrBitBtn", QStringLiteral("op &omschr. "));
    ZoekenBarcodeBitBtn = button("ZoekenBarcodeBitBtn", QStringLiteral("op &barcode"));
    ZoekenTekstBitBtn = button("ZoekenTekstBitBtn", QStringLiteral("op &tekst       "));
    ZoekenLeverBitBtn = button("ZoekenLeverBitBtn", QStringLiteral("op &lever.    "));
    VoMutBitBtn = button("VoMutBitBtn", QStringLiteral("Voorr.mut."));
    VoMutBitBtn->setToolTip(QStringLiteral("Raadplegen historische voorraadmutaties"));
    for (QPushButton *b :
         {ZoekenOmschrBitBtn, ZoekenBarcodeBitBtn, ZoekenTekstBitBtn, ZoekenLeverBitBtn, VoMutBitBtn})
        searchLayout->addWidget(b);

    auto *extra = new QHBoxLayout;
    VolledigBitBtn = button("VolledigBitBtn", QStringLiteral("Volledig"));
    BestellenBitBtn = button("BestellenBitBtn", QStringLiteral("Bestellen"));
    InBestellingBitBtn = button("InBestellingBitBtn", QStringLiteral("&In bestelling"));
    auto *labels = named(new QGroupBox(QStringLiteral("Etiketten afdrukken")), "EtikettenGroupBox");
    AantalEtikettenEdit = named(new DigitsEdit, "AantalEtikettenEdit");
    AantalEtikettenEdit->setText(QStringLiteral("1"));
    AantalEtikettenEdit->setMaxLength(4);
    DymolabelBitBtn = button("DymolabelBitBtn", QStringLiteral("&Dymolabel"));
    auto *labelLayout = new QHBoxLayout(labels);
    labelLayout->addWidget(new QLabel(QStringLiteral("Aantal")));
    labelLayout->addWidget(AantalEtikettenEdit);
    labelLayout->addWidget(DymolabelBitBtn);
    DymolabelBitBtn->setVisible(Hoofdmenu && Hoofdmenu->DymoLabelPrinter);
    extra->addWidget(VolledigBitBtn);
    extra->addWidget(BestellenBitBtn);
    extra->addWidget(InBestellingBitBtn);
    extra->addStretch();
    extra->addWidget(labels);
    // The cast relies on the base form's main layout being a QVBoxLayout. Index 2 puts the row in
    // third place, so a change to the order in the base moves it.
    static_cast<QVBoxLayout *>(layout())->insertLayout(2, extra);

    Settings settings;
    settings.textKey =
        articleKey(CodeField, QStringLiteral("U moet een leverancier en/of artikelnummer invullen!"));
    settings.nameField = QStringLiteral("Omschryving");
    settings.nameEdit = GroepComboBox;
    settings.changeRule = ChangeRule::ExistingKey;
    settings.unknownKeyMessage = QStringLiteral("Geen juist artikel geselecteerd !");
    settings.duplicateKeyMessage = QStringLiteral("Het ingegeven artikel bestaat reeds");
    settings.duplicateKeyAsNotice = true; // only the engine's own save errors are error boxes here
    settings.deleteQuestion = [] { return QStringLiteral("Wilt U dit artikel verwijderen ?"); };
    // The till, the sales and the stocktaking move the stock while the form shows it.
    settings.sharedCounts = {QStringLiteral("Voorraad")};
    // The filter is set before the table is opened and read, so the box offers just the groups
    // with Hoofdgroep 2.
    GroepenTable->addFilter(QStringLiteral("Hoofdgroep"), Table::FilterOp::Equal, 2);
    GroepenTable->open();
    SubGroepenTable->open();
    LeveranTable->open();
    ArtikelExtraTable->open();
    for (GroepenTable->first(); !GroepenTable->eof(); GroepenTable->next())
        GroepComboBox->addItem(GroepenTable->field(QStringLiteral("Naam")).asString());
    // Adding items to an empty combo box selects the first one; this takes that choice away again.
    // It happens before the text signal is connected, so filling the box does not set off
    // fillSubgroups.
    GroepComboBox->setCurrentIndex(-1);
    setUp(*ArtikelTable, settings);
    // The positions follow the key built by articleKey: supplier key first, article number second.
    ZoekEditLev = ZoekKeyEdits.at(0);
    ZoekEditArt = ZoekKeyEdits.at(1);

    // Record changes are followed only while browsing. During an edit, showArticle would put the
    // stored values over what the user has chosen, and during filling it would call itself again.
    connect(ArtikelTable, &Dataset::recordChanged, this, guardedSlot([this] {
                if (state() == State::Browsing && !m_filling)
                    showArticle();
            }));
    connect(GroepComboBox, &QComboBox::currentTextChanged, this,
            guardedSlot(this, &TOnderhoudVoorraadArtikelenForm::fillSubgroups));
    connect(stockUp, &QToolButton::clicked, this, [this] { step(VoorraadDBEdit, 1); });
    connect(stockDown, &QToolButton::clicked, this, [this] { step(VoorraadDBEdit, -1); });
    connect(minimumUp, &QToolButton::clicked, this, [this] { step(MinimumDBEdit, 1); });
    connect(minimumDown, &QToolButton::clicked, this, [this] { step(MinimumDBEdit, -1); });
    connect(BarCodeGenererenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TOnderhoudVoorraadArtikelenForm::BarCodeGenererenBitBtnClick));
    connect(VolledigBitBtn, &QPushButton::clicked, this,
            &TOnderhoudVoorraadArtikelenForm::VolledigBitBtnClick);
    connect(OverbrengenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TOnderhoudVoorraadArtikelenForm::OverbrengenBitBtnClick));
    connect(VoMutBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TOnderhoudVoorraadArtikelenForm::VoMutBitBtnClick));
    connect(DymolabelBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TOnderhoudVoorraadArtikelenForm::DymolabelBitBtnClick));
    for (QPushButton *b : {BestellenBitBtn, InBestellingBitBtn})
        connect(b, &QPushButton::clicked, this, [this] { ZoekEditLev->setFocus(Qt::OtherFocusReason); });
    connect(ZoekenOmschrBitBtn, &QPushButton::clicked, this, guardedSlot([this] {
                Aanroeper = QStringLiteral("Artikelen");
                showChosenArticle(chooseArticle<TZoekenOmschrijvingArtikelenForm>());
            }));
    connect(ZoekenBarcodeBitBtn, &QPushButton::clicked, this,
            guardedSlot([this] { showChosenArticle(chooseArticle<TZoekenBarcodeArtikelenForm>()); }));
    connect(ZoekenTekstBitBtn, &QPushButton::clicked, this,
            guardedSlot([this] { showChosenArticle(chooseArticle<TZoekenTekstArtikelenForm>()); }));
    connect(ZoekenLeverBitBtn, &QPushButton::clicked, this,
            guardedSlot([this] { showChosenArticle(chooseArticle<TZoekenLeverancierArtikelenForm>()); }));
    // These three edits are watched for loss of focus: the article number to propose a supplier,
    // the two boxes to report unknown names.
    ZoekEditArt->installEventFilter(this);
    GroepComboBox->installEventFilter(this);
    SubGroepComboBox->installEventFilter(this);

    ArtikelTable->refresh();
    showArticle();
}

bool TOnderhoudVoorraadArtikelenForm::event(QEvent *event)
{
    // Activation forgets the article look-ups' search text, as the catalogue form does.
    if (event->type() == QEvent::WindowActivate && state() == State::Browsing)
        ClearRememberedArticleSearch();
    return MaintenanceForm::event(event);
}

bool TOnderhoudVoorraadArtikelenForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        runGuarded([&] {
            // Leaving the article number fills the first supplier from the typed supplier key,
            // provided that slot is still empty, so a name already there is kept.
            if (watched == ZoekEditArt && Leveranciers[0].Leverancier->text().isEmpty() &&
                !ZoekEditLev->text().trimmed().isEmpty() &&
                LeveranTable->locate(LevKeyField, ZoekEditLev->text().trimmed(), LocateOptions{true, false}))
                Leveranciers[0].Leverancier->setText(LeveranTable->field(QStringLiteral("Naam")).asString());
            // A name typed that is in no list is said when the user leaves the field.
            if (editing() && watched == GroepComboBox && !GroepComboBox->currentText().isEmpty() &&
                GroepComboBox->findText(GroepComboBox->currentText(), Qt::MatchExactly) < 0)
                Prompts::information(QStringLiteral("Onbekende groep!"));
            // This and the group check are notices only: the text stays and saving is not blocked.
            // For a name it cannot find, mayPost stores group 1 or subgroup 0.
            if (editing() && watched == SubGroepComboBox && !SubGroepComboBox->currentText().isEmpty() &&
                SubGroepComboBox->findText(SubGroepComboBox->currentText(), Qt::MatchExactly) < 0)
                Prompts::information(QStringLiteral("Onbekende subgroep!"));
        });
    }
    return MaintenanceForm::eventFilter(watched, event);
}

// When the typed key is not found, the widgets are emptied so that the previous article's data
// does not stand beside the new key.
void TOnderhoudVoorraadArtikelenForm::typedKeyLocated(bool found)
{
    if (found)
        showArticle();
    else
        clearArticle();
}

// True only if the current record carries both parts of the typed key. The table can be standing
// on another record, for example when the typed key does not exist, and showing or printing that
// one would give the wrong article. The table is tested for being open and filled before its
// fields are read.
bool TOnderhoudVoorraadArtikelenForm::showsTypedArticle() const
{
    return ZoekEditArt && ArtikelTable->isActive() && !ArtikelTable->isEmpty() &&
           sameText(ArtikelTable->field(CodeField).asString(), ZoekEditArt->text().trimmed()) &&
           sameText(ArtikelTable->field(LevKeyField).asString(), ZoekEditLev->text().trimmed());
}

void TOnderhoudVoorraadArtikelenForm::showArticle()
{
    if (!ZoekEditArt)
        return; // the base enters its first state before the key edits are known here
    if (!showsTypedArticle()) {
        // With an empty article number the widgets are left as they are; only a typed key that
        // does not match the record empties them.
        if (!ZoekEditArt->text().isEmpty())
            clearArticle();
        return;
    }
    // Setting the prices below emits textChanged, which calls BerekenMarge; the flag makes it
    // return at once, so showing an article does not recalculate its margins.
    m_filling = true;
    binder().load();
    const Field btw = ArtikelTable->field(QStringLiteral("Btw"));
    // An article without a stored rate shows the second one, index 1.
    BtwComboBox->setCurrentIndex(btw.isNull() ? 1 : btw.asInteger());
    GroepComboBox->setCurrentText(
        GroepenTable->locate(QStringLiteral("Nummer"), ArtikelTable->field(QStringLiteral("Groep")).value())
            ? GroepenTable->field(QStringLiteral("Naam")).asString()
            : QString());
    // Called directly because the combo box emits no signal when the group name is the same as
    // before. It has to come before the subgroup's text is set, since it refills that box.
    fillSubgroups();
    SubGroepComboBox->setCurrentText(
        SubGroepenTable->locate(QStringLiteral("Subgroepnr"),
                                ArtikelTable->field(QStringLiteral("SubGroep")).value())
            ? SubGroepenTable->field(QStringLiteral("Naam")).asString()
            : QString());
    VoorraadCheckBox->setChecked(ArtikelTable->field(QStringLiteral("VoorraadMuteren")).asInteger() != 0);
    // Preference is stored as the slot's number from 1: 2 checks the second button, and 0 or null
    // leaves all three off.
    const int voorkeur = ArtikelTable->field(QStringLiteral("Voorkeur")).asInteger();
    for (int n = 0; n < 3; ++n) {
        Leveranciers[n].Leverancier->setText(supplierName(
            ArtikelTable->field(QStringLiteral("Leverancier") + QString::number(n + 1)).value()));
        Leveranciers[n].Voorkeur->setChecked(voorkeur == n + 1);
    }
    m_filling = false;
}

// Empties widgets, not the record, and does so under m_filling for the same reason as showArticle.
void TOnderhoudVoorraadArtikelenForm::clearArticle()
{
    m_filling = true;
    GroepComboBox->setCurrentIndex(-1);
    GroepComboBox->clearEditText();
    SubGroepComboBox->clear();
    SubGroepComboBox->clearEditText();
    BtwComboBox->setCurrentIndex(-1);
    VoorraadCheckBox->setChecked(false);
    for (QLineEdit *edit :
         {OmschrijvingDBEdit, BarcodeDBEdit, static_cast<QLineEdit *>(VoorraadDBEdit),
          static_cast<QLineEdit *>(MinimumDBEdit), static_cast<QLineEdit *>(VerkoopprijsDBEdit)})
        edit->clear();
    for (SupplierSlot &slot : Leveranciers) {
        for (QLineEdit *edit :
             {slot.Leverancier, slot.Barcode, slot.Bestelnr, static_cast<QLineEdit *>(slot.Inkoopprijs),
              static_cast<QLineEdit *>(slot.Marge)})
            edit->clear();
        slot.Voorkeur->setChecked(false);
    }
    m_filling = false;
}

QString TOnderhoudVoorraadArtikelenForm::supplierName(const QVariant &number)
{
    // A null number and a number without a supplier both give an empty name. mayPost stores 0 for
    // a slot without a name, so such a slot shows empty again.
    if (number.isNull() || !LeveranTable->locate(QStringLiteral("Nummer"), number))
        return QString();
    return LeveranTable->field(QStringLiteral("Naam")).asString();
}

std::optional<int> TOnderhoudVoorraadArtikelenForm::groupNumber(const QString &name)
{
    return PartsGroups::groupNumber(*GroepenTable, name);
}

void TOnderhoudVoorraadArtikelenForm::fillSubgroups()
{
    // The old value is restored instead of setting false, because showArticle calls this halfway
    // through its own filling. Clearing the flag here would let the rest of that filling count as
    // typing.
    const bool filling = m_filling;
    m_filling = true;
    PartsGroups::fillSubgroups(*SubGroepenTable, groupNumber(GroepComboBox->currentText()), SubGroepComboBox);
    m_filling = filling;
}

void TOnderhoudVoorraadArtikelenForm::stateEntered(State state, bool viaChange)
{
    Q_UNUSED(viaChange);
    // While an article is edited no look-up may move the form to another one.
    for (QPushButton *b : {ZoekenOmschrBitBtn, ZoekenBarcodeBitBtn, ZoekenTekstBitBtn, ZoekenLeverBitBtn,
                           BestellenBitBtn, InBestellingBitBtn})
        b->setEnabled(state == State::Browsing);
    // Browsing puts the stored article back on screen. The other states open the supplier panel,
    // and inserting goes on below to give the new record an empty start.
    if (state == State::Browsing) {
        showArticle();
        return;
    }
    LeverancierPanel->show();
    if (state != State::Inserting)
        return;
    m_filling = true;
    GroepComboBox->setCurrentIndex(-1);
    GroepComboBox->clearEditText();
    SubGroepComboBox->clear();
    SubGroepComboBox->clearEditText();
    VoorraadCheckBox->setChecked(false);
    // Numeric fields of a new record start at 0, written into the record itself, so an amount the
    // user leaves alone is saved as 0 and not as null.
    for (const char *field : {"Voorraad", "Minimum", "VerkPrys", "Inkoopprijs1", "Inkoopprijs2",
                              "Inkoopprijs3", "Marge1", "Marge2", "Marge3"})
        ArtikelTable->field(QString::fromLatin1(field)).setValue(0);
    for (SupplierSlot &slot : Leveranciers) {
        slot.Leverancier->clear();
        slot.Voorkeur->setChecked(false);
    }
    m_filling = false;
}

void TOnderhoudVoorraadArtikelenForm::afterCancel()
{
    // The record now current shows again, the VAT choice included.
    showArticle();
}

// Checks the input and then writes the choices the binder does not handle into the record. Only a
// missing description or VAT rate refuses; both tests come before the first write, so a refusal
// leaves the record unchanged. Unknown names for group, subgroup or supplier are replaced by
// default numbers.
bool TOnderhoudVoorraadArtikelenForm::mayPost()
{
    if (OmschrijvingDBEdit->text().isEmpty()) {
        Prompts::information(QStringLiteral("U moet een omschrijving invullen!"));
        OmschrijvingDBEdit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (BtwComboBox->currentIndex() < 0) {
        Prompts::information(QStringLiteral("Btw correct invullen !"));
        BtwComboBox->setFocus(Qt::OtherFocusReason);
        return false;
    }
    Table &t = *ArtikelTable;
    t.field(QStringLiteral("Btw")).setValue(BtwComboBox->currentIndex());
    const std::optional<int> group = groupNumber(GroepComboBox->currentText());
    // An empty or unknown group name is saved as group 1.
    t.field(QStringLiteral("Groep")).setValue(group.value_or(1));
    // The subgroup of that name within the chosen group: a name may be used in more groups. An
    // unknown group chose none, so the default group's subgroups are not searched either.
    int subgroup = 0;
    const QString subgroupName = SubGroepComboBox->currentText();
    if (group && !subgroupName.isEmpty() &&
        SubGroepenTable->locate(QStringList{QStringLiteral("Groepnr"), QStringLiteral("Naam")},
                                QVariantList{*group, subgroupName}))
        subgroup = SubGroepenTable->field(QStringLiteral("Subgroepnr")).asInteger();
    t.field(QStringLiteral("SubGroep")).setValue(subgroup);
    t.field(QStringLiteral("VoorraadMuteren")).setValue(VoorraadCheckBox->isChecked() ? 1 : 0);
    int voorkeur = 0;
    for (int n = 0; n < 3; ++n) {
        // Starts at 0 for each slot, so an empty or unknown name is stored as no supplier and does
        // not inherit the number of the slot before it.
        int supplier = 0;
        const QString name = Leveranciers[n].Leverancier->text().trimmed();
        if (!name.isEmpty() && LeveranTable->locate(QStringLiteral("Naam"), name, LocateOptions{true, false}))
            supplier = LeveranTable->field(QStringLiteral("Nummer")).asInteger();
        t.field(QStringLiteral("Leverancier") + QString::number(n + 1)).setValue(supplier);
        // With the second button checked this stores 2, the value showArticle looks for; with none
        // checked it stays 0.
        if (Leveranciers[n].Voorkeur->isChecked())
            voorkeur = n + 1;
    }
    t.field(QStringLiteral("Voorkeur")).setValue(voorkeur);
    t.field(QStringLiteral("VerkoopTeller2")).setValue(0);
    return true;
}

// Runs on each change of the selling price or a purchase price, so also between two keystrokes. It
// writes to the record and therefore returns unless the table itself is in edit or insert state.
// The selling price counts for all three margins, so all three are worked out again each time.
void TOnderhoudVoorraadArtikelenForm::BerekenMarge()
{
    if (m_filling ||
        (ArtikelTable->state() != Table::State::Edit && ArtikelTable->state() != Table::State::Insert))
        return;
    // An empty or half-typed amount ("-", ",") is no price yet.
    const auto price = [](const AmountEdit *edit) {
        return edit->text().isEmpty() ? std::optional<double>() : edit->amount();
    };
    const std::optional<double> selling = price(VerkoopprijsDBEdit);
    for (int n = 0; n < 3; ++n)
        ArtikelTable->field(QStringLiteral("Marge") + QString::number(n + 1))
            .setValue(articleMargin(selling, price(Leveranciers[n].Inkoopprijs)));
}

// Adds by to the number in the edit while the form is editing. Empty text counts as 0, so the up
// button makes it 1 and the down button -1; text that is no number is left alone.
void TOnderhoudVoorraadArtikelenForm::step(DigitsEdit *edit, int by)
{
    if (!editing())
        return;
    bool ok = false;
    const qint64 value = edit->text().isEmpty() ? 0 : edit->text().toLongLong(&ok);
    if (!edit->text().isEmpty() && !ok)
        return;
    const qint64 next = value + by;
    // The result must fit a 16-bit integer: from 32767 a step up would give 32768 and is ignored,
    // as is a step below -32768.
    if (next < std::numeric_limits<qint16>::min() || next > std::numeric_limits<qint16>::max())
        return;
    edit->setText(QString::number(next));
}

void TOnderhoudVoorraadArtikelenForm::BarCodeGenererenBitBtnClick()
{
    if (!editing())
        return;
    std::optional<qint64> number;
    try {
        // Two failures are kept apart: an exception when the settings file cannot be written, and
        // an empty result when the number in it is not whole. Both end before the barcode edit is
        // touched, so the old barcode stays.
        number = RovenaSettings().takeNextNumber(RovenaIni::OnderdelenBarcode);
    } catch (const IniWriteError &error) {
        Prompts::error(QString::fromStdString(error.what()));
        return;
    }
    if (!number) {
        Prompts::error(
            QStringLiteral("De laatst gegeven barcode in rovena.ini ([ONDERDELEN] BARCODE) is geen geheel "
                           "getal; er is geen barcode gegeven."));
        return;
    }
    // Padded with zeros to eight digits, so 123 becomes 00000123. A longer number is not cut off.
    BarcodeDBEdit->setText(QStringLiteral("%1").arg(*number, 8, 10, QLatin1Char('0')));
}

void TOnderhoudVoorraadArtikelenForm::VolledigBitBtnClick()
{
    // Toggles what is on screen now; stateEntered shows the panel again whenever editing or
    // inserting starts.
    LeverancierPanel->setVisible(!LeverancierPanel->isVisible());
}

void TOnderhoudVoorraadArtikelenForm::OverbrengenBitBtnClick()
{
    const std::optional<ChosenArticle> chosen = chooseArticle<TZoekenTekstArtikelenForm>();
    ArtikelExtraTable->cancelRange();
    if (chosen)
        copyDescriptionTo(chosen->levKey, chosen->code);
}

// Gives the chosen article the description shown in this form and, if the user agrees, adds that
// article here as another supplier. The first change is posted at once through ArtikelExtraTable
// and is not undone by cancelling the edit of the shown article. The second only fills a supplier
// slot, which mayPost and the binder save with the article.
void TOnderhoudVoorraadArtikelenForm::copyDescriptionTo(const QString &levKey, const QString &code)
{
    const QString chosenLev = levKey.trimmed();
    const QString chosenCode = code.trimmed();
    ArtikelExtraTable->cancelRange();
    if (!ArtikelExtraTable->locate(QStringList{CodeField, LevKeyField}, QVariantList{chosenCode, chosenLev}))
        return;
    const QString description = OmschrijvingDBEdit->text();
    // Barcode and purchase price are read while the table stands on the chosen article, and kept
    // for the supplier slot filled further down.
    const QString barcode = ArtikelExtraTable->field(QStringLiteral("Barcode")).asString();
    const double purchase = ArtikelExtraTable->field(QStringLiteral("Inkoopprijs1")).asFloat();
    const bool alternative =
        Prompts::yesNo(QStringLiteral("Wilt U ") + chosenLev + QLatin1Char('/') + chosenCode +
                       QStringLiteral(" toevoegen als alternatief artikel?"));
    // The chosen article takes the description whatever the answer.
    ArtikelExtraTable->edit();
    ArtikelExtraTable->field(QStringLiteral("Omschryving")).setValue(description);
    ArtikelExtraTable->post();
    if (!alternative)
        return;
    // Only the second and third slots can take an alternative, the second first. A slot is free
    // when its supplier name is empty; if both have a name, nothing is added.
    SupplierSlot *free = nullptr;
    if (Leveranciers[1].Leverancier->text().isEmpty())
        free = &Leveranciers[1];
    else if (Leveranciers[2].Leverancier->text().isEmpty())
        free = &Leveranciers[2];
    if (!free)
        return;
    free->Leverancier->setText(LeveranTable->locate(LevKeyField, chosenLev, LocateOptions{true, false})
                                   ? LeveranTable->field(QStringLiteral("Naam")).asString()
                                   : QString());
    free->Barcode->setText(barcode);
    // The chosen article's own number becomes the order number at this supplier.
    free->Bestelnr->setText(chosenCode);
    free->Inkoopprijs->setValue(purchase);
    // Needed besides the textChanged connection, because an edit that already held the same price
    // emits no signal.
    BerekenMarge();
}

void TOnderhoudVoorraadArtikelenForm::showChosenArticle(const std::optional<ChosenArticle> &chosen)
{
    // Focus and range are reset before the test, so a cancelled look-up also leaves the form at
    // the supplier key with the table unrestricted.
    ZoekEditLev->setFocus(Qt::OtherFocusReason);
    ArtikelTable->cancelRange();
    if (!chosen)
        return;
    // The hidden key edits follow the record into the search edits, and the article shows.
    ArtikelTable->locate(QStringList{CodeField, LevKeyField}, QVariantList{chosen->code, chosen->levKey});
    showArticle();
}

void TOnderhoudVoorraadArtikelenForm::VoMutBitBtnClick()
{
    // Both parts of the key are needed, because an article number alone does not say whose article
    // it is.
    if (ZoekEditLev->text().isEmpty() || ZoekEditArt->text().isEmpty())
        return;
    auto view = ModalForms::create<TRaadplegenVoMutForm>();
    // The article's key as stored when it is the one shown, so its rows are found whatever was typed.
    const bool shown = showsTypedArticle();
    view->ArtikelCode = shown ? ArtikelTable->field(CodeField).asString() : ZoekEditArt->text().trimmed();
    view->LevKey = shown ? ArtikelTable->field(LevKeyField).asString() : ZoekEditLev->text().trimmed();
    view->Omschrijving = OmschrijvingDBEdit->text();
    view->Voorraad = VoorraadDBEdit->text();
    ModalForms::show(view.get());
}

void TOnderhoudVoorraadArtikelenForm::DymolabelBitBtnClick()
{
    DymolabelBitBtn->setEnabled(false);
    // A local object turns the button on again when the function ends. This covers each early
    // return below and also an exception from printing, which a line at the end would miss.
    struct Enable {
        QPushButton *button;
        ~Enable() { button->setEnabled(true); }
    } enable{DymolabelBitBtn};
    bool ok = false;
    const int copies = AantalEtikettenEdit->text().trimmed().toInt(&ok);
    if (!ok) {
        Prompts::information(QStringLiteral("Aantal niet goed ingevoerd!"));
        return;
    }
    if (copies < 1) {
        Prompts::information(QStringLiteral("Aantal moet minimaal 1 zijn!"));
        return;
    }
    // Without a match between key and record nothing is printed, since the label is read from the
    // table's current record and not from the key edits.
    if (!showsTypedArticle())
        return;
    const LabelArticle article = LabelArticle::current(*ArtikelTable);
    const int format = Hoofdmenu ? Hoofdmenu->BarcodeFormaat : 1;
    // Formats 1 to 3 are accepted, and 1 is used when there is no main menu object. An article
    // without a barcode gets no label.
    if (article.barcode.trimmed().isEmpty() || format < 1 || format > 3)
        return;
    // Checked before printing, so that a barcode that cannot be drawn gives one message and no
    // labels at all.
    if (!BarcodeLabelJobs::isPrintable(article.barcode)) {
        Prompts::information(QStringLiteral("Geen label: de barcode bevat tekens die niet af te drukken zijn."));
        return;
    }
    DymoLabel::print(article, format, RovenaSettings().isJa(RovenaIni::OnderdelenBarcodeArtAfdr), copies);
}
