/*
 * Finds a part in ARTIKEL or Catalogi by description, barcode or words, and hands back its code
 * and supplier key. Each constructor fills in the shared settings, limits the fields the cursor
 * reads, and only then calls setUp() and adds its own controls. After that, typing, Enter, buttons
 * and the stock box change predicates on the one cursor ZoekTable, and a refused change ends in a
 * warning instead of an exception. Choosing goes through SelecterenBitBtnClick(), which the
 * barcode look-up overrides to let the user pick among several matches first.
 */
#include "stock/PartLookup.h"

#include "platform/db/Table.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{
const QString InvalidValue = QStringLiteral("U heeft een ongeldige waarde ingegeven");

// A change of the look-up's predicates; one the engine refuses is a value it cannot take.
template <class Change> void changePredicates(Change change)
{
    // A refusal ends the change at the step that threw, and steps already taken are not undone
    // here. A caller that must know whether it worked therefore records that as the last step of
    // the change.
    try {
        change();
    } catch (const DatabaseError &) {
        Prompts::warning(InvalidValue);
    }
}
} // namespace

// ---- the family ---------------------------------------------------------------------------

PartLookupDialog::PartLookupDialog(Database &database, File file)
    : ZoekTable(new Table(
          database, file == File::Articles ? QStringLiteral("ARTIKEL") : QStringLiteral("Catalogi"), this)),
      m_file(file)
{
    Grid->installEventFilter(this);
}

bool PartLookupDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Only a grid without a current row is handled here; with one, the key goes on to
    // LookupDialog. Returning true consumes the key, so nothing else acts on the same Enter.
    if (watched == Grid && event->type() == QEvent::KeyPress && !Grid->currentIndex().isValid()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runGuarded([this] { SelecterenBitBtnClick(); });
            return true;
        }
    }
    return LookupDialog::eventFilter(watched, event);
}

QString PartLookupDialog::descriptionField() const
{
    // ARTIKEL spells this column with a y and Catalogi with ij, so code shared by both files has
    // to ask for the name here.
    return m_file == File::Articles ? QStringLiteral("Omschryving") : QStringLiteral("Omschrijving");
}

ModelColumn PartLookupDialog::column(const char *field, const char *label)
{
    const QString name = QString::fromLatin1(field);
    // Without a label the field name itself becomes the column's heading.
    return {name, label ? QString::fromLatin1(label) : name, {}};
}

void PartLookupDialog::readOnly(const QList<ModelColumn> &columns)
{
    // The grid's columns, the key and what the narrowings look at: nothing more is read per row.
    QStringList fields = {QStringLiteral("Code"), QStringLiteral("LevKey"), descriptionField(),
                          QStringLiteral("Barcode")};
    // These two fields are requested for ARTIKEL only, where the stock box and the subgroup filter
    // on them.
    if (m_file == File::Articles)
        fields << QStringLiteral("Voorraad") << QStringLiteral("SubGroep");
    // Field names are compared without regard to case, so a column given as "code" does not add
    // Code a second time.
    for (const ModelColumn &c : columns)
        if (!fields.contains(c.field, Qt::CaseInsensitive))
            fields << c.field;
    ZoekTable->setFieldList(fields);
}

LookupDialog::Settings PartLookupDialog::partSettings(const QString &searchEditName) const
{
    Settings settings;
    settings.searchEditName = searchEditName;
    settings.keyField = QStringLiteral("Code");
    settings.searchField = descriptionField();
    settings.upperCase = false;
    settings.navigator = true;
    settings.selectCaption = QStringLiteral("&Selecteren");
    settings.nothingChosenMessage = QStringLiteral("Er is geen artikel geselecteerd");
    settings.stayOpenWhenNothingChosen = true;
    settings.invalidValueMessage = InvalidValue;
    return settings;
}

QBoxLayout *PartLookupDialog::extrasRow()
{
    // Made on first request, so a look-up without extra controls has no such row. Controls are
    // inserted before the stretch, which keeps them at the left.
    if (!m_extras) {
        m_extras = new QHBoxLayout;
        m_extras->addStretch();
        // Under the search field, above the grid.
        mainLayout()->insertLayout(mainLayout()->indexOf(Grid), m_extras);
    }
    return m_extras;
}

void PartLookupDialog::addStockBox(bool nonZero)
{
    // Decides what happens to negative stock: of rows with stock 3, 0 and -2, the greater-than
    // test keeps only 3, while the not-equal test keeps 3 and -2.
    m_stockNonZero = nonZero;
    VoorraadCheckBox =
        FormWidgets::named(new QCheckBox(QStringLiteral("Alleen met voorraad"), this), "VoorraadCheckBox");
    // Inserted at position 0, so controls that are added at the front afterwards end up to its
    // left.
    extrasRow()->insertWidget(0, VoorraadCheckBox);
    // The slot is virtual, so for a word search this same connection reaches
    // PartWordLookup::stockBoxClicked(). The clicked signal fires for the user's clicks, not for
    // setChecked().
    connect(VoorraadCheckBox, &QCheckBox::clicked, this,
            guardedSlot(this, &PartLookupDialog::stockBoxClicked));
}

void PartLookupDialog::stockBoxClicked()
{
    if (!ZoekTable->isActive())
        return;
    changePredicates([this] {
        // The old stock condition goes first in both cases: ticking again cannot stack a second
        // one, and unticking needs no further step.
        ZoekTable->removeFilters(QStringLiteral("Voorraad"));
        if (VoorraadCheckBox->isChecked())
            ZoekTable->addFilter(QStringLiteral("Voorraad"),
                                 m_stockNonZero ? Table::FilterOp::NotEqual : Table::FilterOp::Greater, 0);
    });
}

void PartLookupDialog::takeKey(const QVariant &key)
{
    // The key holds the code alone. The supplier key is read from the cursor, which must therefore
    // still stand on the chosen row.
    GekozenArtikelNr = key.toString();
    GekozenLevKey = ZoekTable->field(QStringLiteral("LevKey")).asString();
}

void PartLookupDialog::clearKey()
{
    GekozenLevKey.clear();
    GekozenArtikelNr.clear();
}

// ---- by description, per supplier ---------------------------------------------------------

PartDescriptionLookup::PartDescriptionLookup(Database &database, File file, bool perSupplier,
                                             QList<ModelColumn> columns)
    : PartLookupDialog(database, file)
{
    Settings settings = partSettings(QStringLiteral("OmschrijvingZoekveldEdit"));
    settings.indexName = descriptionField();
    // Has to come before the std::move below, which leaves the list in no state to be read.
    readOnly(columns);
    settings.columns = std::move(columns);
    settings.maxLength = file == File::Articles ? 40 : 50;
    settings.selectCaption = QStringLiteral("  &Selecteren");
    setUp(*ZoekTable, settings);
    // A second name for the edit of the base dialog, not another widget.
    OmschrijvingZoekveldEdit = ZoekveldEdit;
    ZoekveldLabel->setText(QStringLiteral("Omschrijving"));
    if (file == File::Articles)
        addStockBox(false);
    // For the other dialogs the supplier edit and filter button stay null, which is why
    // showEvent() tests the edit before using it.
    if (!perSupplier)
        return;

    auto *label = new QLabel(QStringLiteral("Leverancier"), this);
    LevKeyZoekveldEdit = FormWidgets::named(new QLineEdit(this), "LevKeyZoekveldEdit");
    LevKeyZoekveldEdit->setMaxLength(3);
    FormWidgets::keepUpperCase(LevKeyZoekveldEdit);
    LevKeyZoekveldEdit->installEventFilter(this);
    label->setBuddy(LevKeyZoekveldEdit);
    FilterBitBtn = FormWidgets::button("FilterBitBtn", QStringLiteral("&Filter"), this);
    QBoxLayout *row = extrasRow();
    // Inserted before what the row already holds: label, edit, button, then the stock box if there
    // is one.
    row->insertWidget(0, label);
    row->insertWidget(1, LevKeyZoekveldEdit);
    row->insertWidget(2, FilterBitBtn);
    connect(FilterBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &PartDescriptionLookup::FilterBitBtnClick));
}

void PartDescriptionLookup::FilterBitBtnClick()
{
    const QString key = LevKeyZoekveldEdit->text();
    // An empty supplier key changes nothing: a supplier narrowing set earlier stays in force.
    if (key.isEmpty() || !ZoekTable->isActive())
        return;
    HourGlass hourGlass;
    // The supplier key as typed begins the row's key: "K" lists KRU and KOG.
    changePredicates([this, &key] { ZoekTable->setPrefixFilter(QStringLiteral("LevKey"), key, false); });
}

bool PartDescriptionLookup::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LevKeyZoekveldEdit && event->type() == QEvent::KeyPress && ZoekTable->isActive()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            // Moves the cursor while the focus stays in the supplier edit, so typing can go on.
            runGuarded([this, key] { key == Qt::Key_Down ? ZoekTable->next() : ZoekTable->prior(); });
            return true;
        }
    }
    return PartLookupDialog::eventFilter(watched, event);
}

void PartDescriptionLookup::showEvent(QShowEvent *event)
{
    // The base goes first, so that the focus set below is the one that remains.
    PartLookupDialog::showEvent(event);
    if (LevKeyZoekveldEdit)
        LevKeyZoekveldEdit->setFocus(Qt::OtherFocusReason);
}

void ArticleDescriptionLookup::showEvent(QShowEvent *event)
{
    // Runs before the base shows the dialog, so the rows are limited from the start. Unset equals
    // unset, so a first showing without a subgroup changes nothing. Going from 12 to unset removes
    // the filter and adds none. With the cursor closed the difference remains and is looked at
    // again on the next showing.
    if (TillSubgroup != m_appliedSubgroup && ZoekTable->isActive()) {
        changePredicates([this] {
            ZoekTable->removeFilters(QStringLiteral("SubGroep"));
            if (TillSubgroup)
                ZoekTable->addFilter(QStringLiteral("SubGroep"), Table::FilterOp::Equal, *TillSubgroup);
        });
        m_appliedSubgroup = TillSubgroup;
    }
    PartDescriptionLookup::showEvent(event);
}

// ---- by barcode ---------------------------------------------------------------------------

PartBarcodeLookup::PartBarcodeLookup(Database &database, File file, QList<ModelColumn> columns)
    : PartLookupDialog(database, file)
{
    Settings settings = partSettings(QStringLiteral("BarcodeZoekveldEdit"));
    settings.searchField = QStringLiteral("Barcode");
    // The barcode index has a different name in each file.
    settings.indexName =
        file == File::Articles ? QStringLiteral("Artikel_Barcode") : QStringLiteral("Barcode");
    readOnly(columns);
    settings.columns = std::move(columns);
    settings.maxLength = 15;
    setUp(*ZoekTable, settings);
    BarcodeZoekveldEdit = ZoekveldEdit;
    ZoekveldLabel->setText(QStringLiteral("Barcode"));
    // Enter belongs to the barcode edit: choosing is a button of its own, not the default one.
    SelecterenBitBtn->setDefault(false);
    SelecterenBitBtn->setAutoDefault(false);
    connect(BarcodeZoekveldEdit, &QLineEdit::returnPressed, this,
            guardedSlot(this, &PartBarcodeLookup::barcodeEntered));
    if (file == File::Articles)
        addStockBox(false);
}

void PartBarcodeLookup::showEvent(QShowEvent *event)
{
    PartLookupDialog::showEvent(event);
    // What Enter in the edit would do now: with the edit empty, only a narrowing goes.
    barcodeEntered();
}

void PartBarcodeLookup::barcodeEntered()
{
    if (!ZoekTable->isActive())
        return;
    const QString text = BarcodeZoekveldEdit->text();
    if (text.isEmpty()) {
        // An unset m_narrowedBy means that no barcode is applied, so an empty edit then needs no
        // change to the cursor.
        if (m_narrowedBy)
            changePredicates([this] {
                ZoekTable->setPrefixFilter(QStringLiteral("Barcode"), QString());
                m_narrowedBy.reset();
            });
        return;
    }
    // Enter again on the same barcode chooses the row the user moved to among its matches.
    if (m_narrowedBy != text) {
        // changePredicates() swallows the refusal, so this flag is the only sign of it here. Going
        // on after a refusal would choose a row that was not found by the barcode just entered.
        bool applied = false;
        changePredicates([this, &text, &applied] {
            ZoekTable->setPrefixFilter(QStringLiteral("Barcode"), text);
            m_narrowedBy = text;
            applied = true;
        });
        if (!applied)
            return;
    }
    // Take a barcode with three matches: the first Enter narrows and arms the dialog, the second
    // finds the same text, skips the narrowing and chooses the current row. With a single match
    // the first Enter chooses it.
    SelecterenBitBtnClick();
}

void PartBarcodeLookup::SelecterenBitBtnClick()
{
    // Several rows for one scan: the user picks among them first.
    if (!m_armed && model().rowCount() >= 2) {
        m_armed = true;
        return;
    }
    // Reached at once with no row or one row, and with more rows once the dialog is armed.
    PartLookupDialog::SelecterenBitBtnClick();
}

// ---- by words -----------------------------------------------------------------------------

PartWordLookup::PartWordLookup(Database &database, File file, QList<ModelColumn> columns)
    : PartLookupDialog(database, file)
{
    Settings settings = partSettings(QStringLiteral("OmschrijvingZoekveldEdit"));
    settings.keyOrder = true; // listed by code and supplier
    readOnly(columns);
    settings.columns = std::move(columns);
    settings.maxLength = 50;
    // The same text that done() saves and showEvent() puts back.
    settings.rememberedSearch = &LaatsteZoekTekst;
    setUp(*ZoekTable, settings);
    // Nothing is listed until the search starts.
    ZoekTable->close();
    OmschrijvingZoekveldEdit = ZoekveldEdit;
    ZoekveldLabel->setText(QStringLiteral("Omschrijving"));
    HintLabel = FormWidgets::named(
        new QLabel(QStringLiteral("Geef max. 5 zoekarg. in gescheiden door een spatie"), this), "HintLabel");
    mainLayout()->insertWidget(mainLayout()->indexOf(ZoekveldEdit) + 1, HintLabel);

    StartBitBtn = FormWidgets::named(new QPushButton(QStringLiteral("Start &zoeken"), this), "StartBitBtn");
    SelecterenBitBtn->setDefault(false);
    // Qt makes an auto-default button the default one as soon as it gets the focus, which would
    // take Enter away from the start button.
    SelecterenBitBtn->setAutoDefault(false);
    StartBitBtn->setDefault(true);
    buttonRow()->insertWidget(buttonRow()->indexOf(SelecterenBitBtn), StartBitBtn);
    connect(StartBitBtn, &QPushButton::clicked, this, guardedSlot(this, &PartWordLookup::StartBitBtnClick));

    DirectCheckBox =
        FormWidgets::named(new QCheckBox(QStringLiteral("direct zoeken bij spatie"), this), "DirectCheckBox");
    extrasRow()->insertWidget(0, DirectCheckBox);
    // Read under a key that depends on the file, so articles and catalogue each remember their own
    // choice; done() writes it back.
    DirectCheckBox->setChecked(RovenaSettings().isJa(directKey()));
    if (file == File::Articles)
        addStockBox(true);
}

RovenaIni::Key PartWordLookup::directKey() const
{
    return file() == File::Articles ? RovenaIni::OnderdelenDirectZoekenArtikelen
                                    : RovenaIni::OnderdelenDirectZoekenCatalogi;
}

QStringList PartWordLookup::words(const QString &text, bool &tooMany)
{
    QStringList out;
    QString rest = text;
    // Words are not trimmed: two spaces in a row give an empty word, which matches every description.
    for (int i = 0; i < 4; ++i) {
        // Four rounds split off four words and what remains is the fifth. "a b" gives a, b and
        // three empty words. "a b c d e f" leaves "e f", whose space sets tooMany and empties the
        // fifth. A space typed after the fifth word does the same.
        const int space = rest.indexOf(QLatin1Char(' '));
        if (space < 0) {
            out << rest;
            rest.clear();
        } else {
            out << rest.left(space);
            rest = rest.mid(space + 1);
        }
    }
    tooMany = rest.contains(QLatin1Char(' '));
    out << (tooMany ? QString() : rest);
    return out;
}

void PartWordLookup::StartBitBtnClick()
{
    bool tooMany = false;
    const QStringList taken = words(OmschrijvingZoekveldEdit->text(), tooMany);
    // The message does not stop the search: it goes on with the first four words.
    if (tooMany)
        Prompts::information(QStringLiteral("Max. 5 zoekarg. gescheiden door spaties ingeven!"));
    changePredicates([this, &taken] {
        // Drops every predicate, the stock condition included, so each start builds the whole set
        // anew from the edit and the box.
        ZoekTable->clearFilters();
        QStringList added;
        for (const QString &word : taken) {
            // A repeated word would narrow nothing more; this also reduces several empty words to
            // one.
            if (added.contains(word))
                continue;
            ZoekTable->addContainsFilter(descriptionField(), word);
            added << word;
        }
        // The stock box of this search keeps negative stock too.
        if (VoorraadCheckBox && VoorraadCheckBox->isChecked())
            ZoekTable->addFilter(QStringLiteral("Voorraad"), Table::FilterOp::NotEqual, 0);
        // Opened after the filters are in place, so the first listing is already narrowed. If a
        // filter is refused, a closed cursor stays closed.
        if (!ZoekTable->isActive())
            ZoekTable->open();
    });
}

void PartWordLookup::stockBoxClicked()
{
    // Ticking or unticking starts a full search on the current text, even when none was started
    // before.
    StartBitBtnClick();
}

void PartWordLookup::showEvent(QShowEvent *event)
{
    PartLookupDialog::showEvent(event);
    // The text is selected as a whole, so typing replaces the previous search and Enter repeats
    // it.
    OmschrijvingZoekveldEdit->setText(LaatsteZoekTekst);
    OmschrijvingZoekveldEdit->selectAll();
    OmschrijvingZoekveldEdit->setFocus(Qt::OtherFocusReason);
}

bool PartWordLookup::eventFilter(QObject *watched, QEvent *event)
{
    // The search starts on the text before the space; the space is typed after it.
    if (watched == OmschrijvingZoekveldEdit && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space && DirectCheckBox->isChecked())
        runGuarded([this] { StartBitBtnClick(); });
    return PartLookupDialog::eventFilter(watched, event);
}

void PartWordLookup::done(int result)
{
    // Qt calls done() for accepting and rejecting alike, so the text is remembered after a
    // cancelled search too.
    LaatsteZoekTekst = OmschrijvingZoekveldEdit->text();
    // A failed write is reported and goes no further, so the dialog still closes below.
    try {
        RovenaSettings().write(directKey(),
                               DirectCheckBox->isChecked() ? QStringLiteral("JA") : QStringLiteral("NEE"));
    } catch (const IniWriteError &error) {
        Prompts::error(QString::fromUtf8(error.what()));
    }
    PartLookupDialog::done(result);
}
