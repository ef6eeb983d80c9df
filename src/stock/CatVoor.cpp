/*
 * Lists supplier catalogue rows and copies the marked ones into the parts stock. The search fields
 * and view buttons filter CatalogiTable, the cursor behind the grid; m_supplierFilter and m_view
 * remember what was applied, so applyView() can give a fresh cursor the same selection. Marking
 * and copying work on such cursors through RowBatches and refresh the grid afterwards. Between
 * startRun() and endRun() m_running is set, which keeps the dialog from closing or filtering
 * itself again. CatalogiExtraTable is used to change other catalogue rows without moving the grid.
 */
#include "stock/CatVoor.h"

#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/db/TableModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/GridHeadings.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"
#include "stock/PartsGroups.h"
#include "stock/PartsStock.h"
#include "stock/RowBatches.h"
#include "stock/ZknCatTk.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <optional>

using FormWidgets::button;
using FormWidgets::named;

namespace
{

const QString Catalogi = QStringLiteral("Catalogi");
const QString Omschrijving = QStringLiteral("Omschrijving");
const QString LevKey = QStringLiteral("LevKey");
const QString Code = QStringLiteral("Code");
const QString Gemuteerd = QStringLiteral("Gemuteerd");
const QString NaarVoorraad = QStringLiteral("NaarVoorraad");
const QString InvalidValue = QStringLiteral("U heeft een ongeldige waarde ingegeven");
// Zero-based positions in GridColumns, which have to follow its order: 2 is Omschrijving and 6 is
// NaarVoorraad.
constexpr int DescriptionColumn = 2;
constexpr int MarkColumn = 6;

// The order matters beyond the display: the model's setData() finds the field of a changed cell by
// its column number in this list.
const QList<ModelColumn> GridColumns = {
    {LevKey, QStringLiteral("leverancier"), {}},
    {Code, QStringLiteral("artikel"), {}},
    {Omschrijving, QStringLiteral("Omschijving"), {}},
    {QStringLiteral("InkoopPrijs"), QStringLiteral("Ink.prijs (excl.)"), {}},
    {QStringLiteral("VerkoopPrijs"), QStringLiteral("Verk.prijs (incl.)"), {}},
    {Gemuteerd, QStringLiteral("Mut"), {}},
    {NaarVoorraad, QStringLiteral("J/N"), {}}};

// A change of the rows' predicates; one the engine refuses is a value it cannot take.
template <class Change> void changePredicates(Change change)
{
    try {
        change();
    } catch (const DatabaseError &) {
        Prompts::warning(InvalidValue);
    }
}

bool isMarked(const QString &mark)
{
    // Either case counts as marked; an empty mark or any other text does not.
    return mark == QLatin1String("J") || mark == QLatin1String("j");
}

// The mutation mark a view lists; none for "Alles".
std::optional<QString> viewMark(TCatalogiNaarVoorraadForm::View view)
{
    switch (view) {
    case TCatalogiNaarVoorraadForm::View::Nieuwe:
        return QStringLiteral("N");
    case TCatalogiNaarVoorraadForm::View::Wijzigingen:
        return QStringLiteral("W");
    case TCatalogiNaarVoorraadForm::View::Verwerkt:
        return QStringLiteral("V");
    case TCatalogiNaarVoorraadForm::View::Alles:
        break;
    }
    return std::nullopt;
}

// The grid's model: read-only until "&Wijzigen"; then a changed cell is posted at once.
class CatalogueGridModel : public TableModel
{
public:
    using TableModel::TableModel;
    // Switched by the Wijzigen and Annuleren buttons, together with the edit triggers of the grid.
    bool editable = false;

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = TableModel::flags(index);
        if (editable && index.isValid())
            f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // False tells the view that the value was not taken. The column test guards the lookup in
        // GridColumns below.
        if (!editable || role != Qt::EditRole || !index.isValid() || index.column() >= GridColumns.size())
            return false;
        return runGuarded([&] {
            Table &t = table();
            // The table edits its current record, so the cursor has to be on the changed row
            // before edit().
            selectRow(index.row());
            t.edit();
            try {
                t.field(GridColumns[index.column()].field).setValue(value);
                t.post();
            } catch (const DatabaseError &) {
                // Ends the edit state before the error goes on to runGuarded; otherwise the table
                // would stay in the middle of an edit after a refused value.
                t.cancel();
                throw;
            }
        });
    }
};

// The copy mark is picked from "J" and "N".
class MarkDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        if (index.column() != MarkColumn)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *combo = named(new QComboBox(parent), "NaarVoorraadPickList");
        combo->addItems({QStringLiteral("J"), QStringLiteral("N")});
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // findText() is exact and case-sensitive, so an empty or lower-case mark finds nothing and
        // the box opens without a selection.
        if (auto *combo = qobject_cast<QComboBox *>(editor); combo && index.column() == MarkColumn)
            combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor); combo && index.column() == MarkColumn)
            model->setData(index, combo->currentText(), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }
};

// The keys of the rows a cursor shows, read a window at a time.
QList<QPair<QString, QString>> keysInView(Table &rows)
{
    // Collects the keys in full before returning, so the caller can change the rows without
    // disturbing the reading.
    QList<QPair<QString, QString>> keys;
    const int code = rows.findField(Code), levKey = rows.findField(LevKey);
    std::optional<SqlRow> after;
    for (;;) {
        const QList<SqlRow> window = rows.fetchRows(after ? &*after : nullptr, Table::MaxWindowSize);
        for (const SqlRow &row : window)
            keys.append({row.value(code).toString(), row.value(levKey).toString()});
        // A window that is not full is the last one. When the number of rows is an exact multiple
        // of MaxWindowSize, one more fetch comes back empty and ends the loop.
        if (window.size() < Table::MaxWindowSize)
            return keys;
        // The last row read is the point after which the next window starts. The window is full
        // here, so last() is never asked of an empty list.
        after = window.last();
    }
}

} // namespace

// One catalogue row into the parts stock, with its mark "V".
struct TCatalogiNaarVoorraadForm::Copy {
    // Keeps only references, so the three tables have to outlive this object and be open before
    // write() is called.
    Copy(Table &catalogue, Table &articles, Table &suppliers)
        : catalogue(catalogue), articles(articles), suppliers(suppliers)
    {
    }

    Table &catalogue; // a cursor of its own, on the primary key
    Table &articles;
    Table &suppliers;
    int groep = 3;
    int subGroep = 0;
    QHash<QString, int> supplierNumbers; // by upper-case key

    int supplierNumber(const QString &levKey)
    {
        // The upper-case key lets abc and ABC share one entry. A supplier that is not found is
        // remembered as 0, so it is not searched for again in the same run either.
        const QString key = levKey.toUpper();
        if (const auto found = supplierNumbers.constFind(key); found != supplierNumbers.cend())
            return *found;
        const int number = suppliers.locate(LevKey, levKey, LocateOptions{true, false})
                               ? suppliers.field(QStringLiteral("Nummer")).asInteger()
                               : 0;
        supplierNumbers.insert(key, number);
        return number;
    }

    void setMargins()
    {
        // The prices are read back from the article and not from the catalogue, because an
        // existing article may have kept a price of its own. An empty price is passed on as no
        // value, which differs from a price of 0.
        const auto price = [this](const QString &field) {
            const Field f = articles.field(field);
            return f.isNull() ? std::optional<double>() : f.asFloat();
        };
        // Sets Marge1 to Marge3, each from the one selling price and the purchase price with the
        // same number.
        for (const char *n : {"1", "2", "3"})
            articles.field(QStringLiteral("Marge") + QLatin1String(n))
                .setValue(articleMargin(price(QStringLiteral("VerkPrys")),
                                        price(QStringLiteral("Inkoopprijs") + QLatin1String(n))));
    }

    // False when the row is gone or no longer marked.
    bool write(const QString &code, const QString &levKey)
    {
        // The keys were collected before the run, so the row is fetched again and its mark checked
        // at the moment of copying. On false neither table has been changed.
        if (!catalogue.findKey({code, levKey}) || !isMarked(catalogue.field(NaarVoorraad).asString()))
            return false;
        // An empty price counts as 0.
        const double sale = catalogue.field(QStringLiteral("VerkoopPrijs")).asFloat();
        const double purchase = catalogue.field(QStringLiteral("InkoopPrijs")).asFloat();
        const QString barcode = catalogue.field(QStringLiteral("Barcode")).asString();
        const auto set = [this](const char *field, const QVariant &value) {
            articles.field(QString::fromLatin1(field)).setValue(value);
        };
        if (articles.findKey({code, levKey})) {
            // An existing article keeps its description, groups and stock. A catalogue price of 0
            // or an empty barcode does not overwrite what is there: with sale 0 and purchase
            // 12.50, VerkPrys stays and Inkoopprijs1 becomes 12.50. Barcode1 then follows Barcode,
            // whether or not that changed.
            articles.edit();
            if (sale != 0)
                set("VerkPrys", sale);
            if (purchase != 0)
                set("Inkoopprijs1", purchase);
            if (!barcode.isEmpty())
                set("Barcode", barcode);
            set("Barcode1", articles.field(QStringLiteral("Barcode")).value());
        } else {
            // A new article takes the group and subgroup chosen on the form, at most 40 characters
            // of the description, and starts with no stock. Its supplier number is 0 when the
            // supplier key is unknown.
            articles.insert();
            set("Code", catalogue.field(Code).value());
            set("LevKey", catalogue.field(LevKey).value());
            set("Omschryving", catalogue.field(Omschrijving).asString().left(40));
            set("Groep", groep);
            set("SubGroep", subGroep);
            set("VerkPrys", sale);
            set("Btw", 1);
            set("Inkoopprijs1", purchase);
            set("Barcode", barcode);
            set("Barcode1", barcode);
            set("Bestelnr1", catalogue.field(Code).value());
            set("Voorraad", 0);
            set("Minimum", 0);
            set("Leverancier1", supplierNumber(levKey));
            set("Voorkeur", 1);
            set("VoorraadMuteren", 0);
            set("VerkoopTeller1", 0);
            set("VerkoopTeller2", 0);
        }
        // Has to come after the prices of either branch are set and before the post, so the
        // margins are stored with the prices they belong to.
        setMargins();
        // The article is posted before the catalogue row gets its V, so a row whose article is
        // refused is not marked as processed.
        articles.post();
        catalogue.edit();
        catalogue.field(Gemuteerd).setValue(QStringLiteral("V"));
        catalogue.post();
        return true;
    }

    void undo()
    {
        // A failure can come from either post, so both tables are taken out of their edit state
        // before the next row.
        articles.cancel();
        catalogue.cancel();
    }
};

TCatalogiNaarVoorraadForm::TCatalogiNaarVoorraadForm()
    : TCatalogiNaarVoorraadForm(*RovenaDataModule->RovenaDataBase)
{
}

// The tables get the form as their parent, so Qt deletes them with it. Two of them are cursors on
// the same catalogue table: one follows the grid, the other can move freely.
TCatalogiNaarVoorraadForm::TCatalogiNaarVoorraadForm(Database &database)
    : CatalogiTable(new Table(database, Catalogi, this)),
      CatalogiExtraTable(new Table(database, Catalogi, this)),
      GroepenTable(new Table(database, QStringLiteral("GROEP"), this)),
      SubGroepenTable(new Table(database, QStringLiteral("SUBGROEP"), this)),
      ArtikelTable(new Table(database, QStringLiteral("ARTIKEL"), this)),
      LeveranTable(new Table(database, QStringLiteral("LEVERAN"), this))
{
    setObjectName(QStringLiteral("CatalogiNaarVoorraadForm"));
    setWindowTitle(QStringLiteral("Catalogi naar voorraad onderdelen overbrengen"));

    // The search: description, supplier and "&Filter", the default button.
    OmschrijvingZoekveldEdit = named(new QLineEdit, "OmschrijvingZoekveldEdit");
    OmschrijvingZoekveldEdit->setMaxLength(50);
    LevKeyZoekveldEdit = named(new QLineEdit, "LevKeyZoekveldEdit");
    LevKeyZoekveldEdit->setMaxLength(3);
    FormWidgets::keepUpperCase(LevKeyZoekveldEdit);
    FilterBitBtn = named(new QPushButton(QStringLiteral("&Filter")), "FilterBitBtn");
    FilterBitBtn->setDefault(true);
    auto *search = new QGridLayout;
    search->addWidget(new QLabel(QStringLiteral("Omschrijving")), 0, 0);
    search->addWidget(OmschrijvingZoekveldEdit, 0, 1);
    search->addWidget(new QLabel(QStringLiteral("Leverancier")), 1, 0);
    search->addWidget(LevKeyZoekveldEdit, 1, 1);
    search->addWidget(FilterBitBtn, 1, 2);

    auto *views = named(new QGroupBox, "ViewGroupBox");
    auto *viewRow = new QHBoxLayout(views);
    AllesRadioButton = named(new QRadioButton(QStringLiteral("Alles")), "AllesRadioButton");
    NieuweRadioButton = named(new QRadioButton(QStringLiteral("Nieuwe")), "NieuweRadioButton");
    WijzigingenRadioButton = named(new QRadioButton(QStringLiteral("Wijzigingen")), "WijzigingenRadioButton");
    VerwerktRadioButton = named(new QRadioButton(QStringLiteral("Verwerkt")), "VerwerktRadioButton");
    AllesRadioButton->setChecked(true);
    // Indexed by the number of a View value, so the buttons must stand in the order of that
    // enumeration.
    m_radios = {AllesRadioButton, NieuweRadioButton, WijzigingenRadioButton, VerwerktRadioButton};
    for (View v : {View::Alles, View::Nieuwe, View::Wijzigingen, View::Verwerkt}) {
        viewRow->addWidget(m_radios[static_cast<int>(v)]);
        // Connected to clicked, which setChecked() does not emit. The code can therefore set a
        // button without filtering a second time.
        connect(m_radios[static_cast<int>(v)], &QRadioButton::clicked, this,
                guardedSlot([this, v] { chooseView(v); }));
    }

    // Group and subgroup of new articles.
    GroepComboBox = PartsGroups::nameBox("GroepComboBox");
    SubGroepComboBox = PartsGroups::nameBox("SubGroepComboBox");
    auto *groups = new QGridLayout;
    groups->addWidget(new QLabel(QStringLiteral("Groep")), 0, 0);
    groups->addWidget(GroepComboBox, 0, 1);
    groups->addWidget(new QLabel(QStringLiteral("Eerst groep en subgroep")), 0, 2);
    groups->addWidget(new QLabel(QStringLiteral("Subgroep")), 1, 0);
    groups->addWidget(SubGroepComboBox, 1, 1);
    groups->addWidget(new QLabel(QStringLiteral("kiezen, daarna overbrengen !")), 1, 2);

    AllesSelecterenBitBtn = button("AllesSelecterenBitBtn", QStringLiteral("Alles"));
    NietsSelecterenBitBtn = button("NietsSelecterenBitBtn", QStringLiteral("&Niets"));
    auto *marking = new QHBoxLayout;
    marking->addWidget(new QLabel(QStringLiteral("Overbrengen op 'J' zetten?")));
    marking->addWidget(AllesSelecterenBitBtn);
    marking->addWidget(NietsSelecterenBitBtn);
    marking->addStretch();

    CatalogiDBGrid = named(new DataGrid(this), "CatalogiDBGrid");
    CatalogiDBGrid->setItemDelegate(new MarkDelegate(CatalogiDBGrid));
    CatalogiDBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    OmschrijvingPopupMenu = named(new QMenu(this), "OmschrijvingPopupMenu");
    AlternatieveLeveranciersAanpassen =
        OmschrijvingPopupMenu->addAction(QStringLiteral("Alternatieve leveranciers aanpassen"));
    AlternatieveLeveranciersAanpassen->setObjectName(QStringLiteral("AlternatieveLeveranciersAanpassen"));
    Einde = OmschrijvingPopupMenu->addAction(QStringLiteral("Einde"));
    Einde->setObjectName(QStringLiteral("Einde"));

    CatalogiDBNavigator = named(new RecordNavigator(this), "CatalogiDBNavigator");
    WijzigenBitBtn = button("WijzigenBitBtn", QStringLiteral("&Wijzigen"));
    AnnulerenBitBtn = button("AnnulerenBitBtn", QStringLiteral("&Annuleren"));
    // The grid starts read-only, so there is nothing to end yet.
    AnnulerenBitBtn->setEnabled(false);
    OverbrengenBitBtn = button("OverbrengenBitBtn", QStringLiteral("  &Overbrengen"));
    AfsluitenBitBtn = button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"));
    InlezenProgressBar = named(new QProgressBar, "InlezenProgressBar");
    InlezenProgressBar->setValue(0);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(CatalogiDBNavigator);
    buttons->addStretch();
    for (QPushButton *b : {WijzigenBitBtn, AnnulerenBitBtn, OverbrengenBitBtn, AfsluitenBitBtn})
        buttons->addWidget(b);

    auto *top = new QHBoxLayout;
    top->addLayout(search, 1);
    top->addLayout(groups, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(views);
    layout->addLayout(marking);
    layout->addWidget(CatalogiDBGrid, 1);
    layout->addWidget(InlezenProgressBar);
    layout->addLayout(buttons);
    // Within the smallest screen the program accepts; the columns that do not fit scroll.
    resize(780, 560);

    // The groups of parts and accessories.
    GroepenTable->addFilter(QStringLiteral("Hoofdgroep"), Table::FilterOp::Equal, 2);
    GroepenTable->open();
    // The names go in before the box is connected, so filling it does not rebuild the subgroups
    // along the way.
    for (GroepenTable->first(); !GroepenTable->eof(); GroepenTable->next())
        GroepComboBox->addItem(GroepenTable->field(QStringLiteral("Naam")).asString());
    SubGroepenTable->open();
    LeveranTable->open();
    connect(GroepComboBox, &QComboBox::currentTextChanged, this,
            guardedSlot(this, &TCatalogiNaarVoorraadForm::fillSubgroups));
    // The first group once, when the form is made: what the user chooses stays chosen.
    GroepComboBox->setCurrentIndex(GroepComboBox->count() > 0 ? 0 : -1);
    // Called directly because the box may already stand on its first entry after filling, in which
    // case setCurrentIndex() changes nothing and no signal comes.
    fillSubgroups();

    // Gives the grid its real size first, as the number of rows it can show decides the window
    // size of the table below.
    layout->activate();
    CatalogiTable->setIndexName(Omschrijving);
    CatalogiTable->setWindowSize(CatalogiDBGrid->windowRows());
    CatalogiTable->open();
    CatalogiExtraTable->open();
    m_model = new CatalogueGridModel(*CatalogiTable, GridColumns, this);
    CatalogiDBGrid->setTableModel(m_model);
    widenToHeadings(CatalogiDBGrid);
    CatalogiDBGrid->horizontalHeader()->setStretchLastSection(true);
    CatalogiDBNavigator->drive(*CatalogiTable);
    // The active test matters while closing: done() closes the table, and its position is not
    // asked for after that.
    connect(CatalogiTable, &Dataset::recordChanged, this, [this] {
        if (CatalogiTable->isActive())
            CatalogiDBNavigator->setPosition(CatalogiTable->bof(), CatalogiTable->eof());
    });

    // The description narrows the list at each keystroke, whereas a supplier key waits for the
    // Filter button.
    connect(OmschrijvingZoekveldEdit, &QLineEdit::textChanged, this,
            guardedSlot(this, &TCatalogiNaarVoorraadForm::narrow));
    using Click = void (TCatalogiNaarVoorraadForm::*)();
    const std::pair<QPushButton *, Click> clicks[] = {
        {FilterBitBtn, &TCatalogiNaarVoorraadForm::FilterBitBtnClick},
        {AllesSelecterenBitBtn, &TCatalogiNaarVoorraadForm::AllesSelecterenBitBtnClick},
        {NietsSelecterenBitBtn, &TCatalogiNaarVoorraadForm::NietsSelecterenBitBtnClick},
        {WijzigenBitBtn, &TCatalogiNaarVoorraadForm::WijzigenBitBtnClick},
        {AnnulerenBitBtn, &TCatalogiNaarVoorraadForm::AnnulerenBitBtnClick},
        {OverbrengenBitBtn, &TCatalogiNaarVoorraadForm::OverbrengenBitBtnClick}};
    for (const auto &[b, click] : clicks)
        connect(b, &QPushButton::clicked, this, guardedSlot(this, click));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(AlternatieveLeveranciersAanpassen, &QAction::triggered, this,
            guardedSlot(this, &TCatalogiNaarVoorraadForm::AlternatieveLeveranciersAanpassenClick));
    // The menu opens only on the description column. The clicked cell is made current first,
    // because the menu's action takes its description from the current record of the table and not
    // from the mouse position.
    connect(CatalogiDBGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex index = CatalogiDBGrid->indexAt(pos);
        if (index.isValid() && index.column() == DescriptionColumn) {
            CatalogiDBGrid->setCurrentIndex(index);
            OmschrijvingPopupMenu->popup(CatalogiDBGrid->viewport()->mapToGlobal(pos));
        }
    });
    // Serves two purposes in eventFilter(): the arrow keys in the two search fields, and the
    // leaving of the two group boxes.
    for (QWidget *w :
         {static_cast<QWidget *>(OmschrijvingZoekveldEdit), static_cast<QWidget *>(LevKeyZoekveldEdit),
          static_cast<QWidget *>(GroepComboBox), static_cast<QWidget *>(SubGroepComboBox)})
        w->installEventFilter(this);
}

TCatalogiNaarVoorraadForm::~TCatalogiNaarVoorraadForm() = default;

void TCatalogiNaarVoorraadForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runGuarded([this] { activated(); });
}

void TCatalogiNaarVoorraadForm::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Activation also comes back after a message box closes. During a run it is ignored, so the
    // filters and the focus stay as they are until the run ends.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_running)
        runGuarded([this] { activated(); });
}

// Runs on each show and each return to the window, so it must be harmless to repeat: it sets the
// description filter again and moves the focus to the supplier field, unless a group box with an
// unknown name has it.
void TCatalogiNaarVoorraadForm::activated()
{
    // The group boxes keep what the user chose: a message or question that closed changes nothing.
    narrow();
    // The refusal of a box's name is itself a message box: taking the focus from that box when the
    // message closes would refuse it again, for ever.
    QWidget *focused = QApplication::focusWidget();
    for (QComboBox *box : {GroepComboBox, SubGroepComboBox})
        if (focused && (focused == box || box->isAncestorOf(focused)) && unknownName(box))
            return;
    LevKeyZoekveldEdit->setFocus(Qt::OtherFocusReason);
}

bool TCatalogiNaarVoorraadForm::unknownName(QComboBox *box)
{
    const QString name = box->currentText();
    // An empty box is not unknown; the copying asks for a name itself. The comparison is exact, so
    // banden does not match Banden.
    return !name.isEmpty() && box->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0;
}

void TCatalogiNaarVoorraadForm::narrow()
{
    // The window can be activated while the table is closed, and then there is nothing to filter.
    if (!CatalogiTable->isActive())
        return;
    const QString text = OmschrijvingZoekveldEdit->text();
    changePredicates([this, &text] {
        // Only the filter on the description is replaced; those on supplier and mutation mark stay
        // in force.
        if (text.isEmpty())
            CatalogiTable->removeFilters(Omschrijving);
        else
            CatalogiTable->setPrefixFilter(Omschrijving, text, true);
    });
}

void TCatalogiNaarVoorraadForm::applyView(Table &table) const
{
    // Rebuilds the grid's selection on another cursor. The description comes from its field, since
    // that is applied as it is typed, but the supplier key comes from m_supplierFilter. If ABC has
    // been typed and Filter not yet pressed, the grid does not show ABC only, and marking or
    // copying must not act as if it did.
    table.clearFilters();
    if (!OmschrijvingZoekveldEdit->text().isEmpty())
        table.setPrefixFilter(Omschrijving, OmschrijvingZoekveldEdit->text(), true);
    // The supplier key as typed begins the row's key.
    if (!m_supplierFilter.isEmpty())
        table.setPrefixFilter(LevKey, m_supplierFilter, false);
    if (const std::optional<QString> mark = viewMark(m_view))
        table.addFilter(Gemuteerd, Table::FilterOp::Equal, *mark);
}

void TCatalogiNaarVoorraadForm::FilterBitBtnClick()
{
    HourGlass hourGlass;
    // Kept apart from the field, so text typed later has no effect until the button is pressed
    // again.
    m_supplierFilter = LevKeyZoekveldEdit->text();
    // Filtering goes back to all mutation marks. m_view is set by hand because setChecked() does
    // not run chooseView().
    AllesRadioButton->setChecked(true);
    m_view = View::Alles;
    changePredicates([this] {
        CatalogiTable->removeFilters(Gemuteerd);
        if (m_supplierFilter.isEmpty())
            CatalogiTable->removeFilters(LevKey);
        else
            CatalogiTable->setPrefixFilter(LevKey, m_supplierFilter, false);
    });
}

void TCatalogiNaarVoorraadForm::chooseView(View view)
{
    HourGlass hourGlass;
    m_view = view;
    m_radios[static_cast<int>(view)]->setChecked(true);
    changePredicates([this, view] {
        // The old mark goes first, because a new filter is added to those present: a row cannot
        // have both N and W, so the two together would leave an empty list.
        CatalogiTable->removeFilters(Gemuteerd);
        if (const std::optional<QString> mark = viewMark(view))
            CatalogiTable->addFilter(Gemuteerd, Table::FilterOp::Equal, *mark);
    });
}

bool TCatalogiNaarVoorraadForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress &&
        (watched == OmschrijvingZoekveldEdit || watched == LevKeyZoekveldEdit) && CatalogiTable->isActive()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Up and Down move through the catalogue while the cursor stays in the search field.
        // Returning true keeps the key from the field itself.
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            runGuarded([this, key] { key == Qt::Key_Down ? CatalogiTable->next() : CatalogiTable->prior(); });
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut && (watched == GroepComboBox || watched == SubGroepComboBox)) {
        // A message box or the combo's own list takes the focus for a moment: that is no leaving.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        auto *combo = static_cast<QComboBox *>(watched);
        // Only a move to another control of the form leaves the box; closing the form does not.
        QWidget *next = QApplication::focusWidget();
        // Several cases are no reason to complain: focus lost to another window or a popup, a run
        // in progress, no widget taking the focus, the box's own edit field, or a widget outside
        // this form. Only after those is the name checked.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !m_running && next &&
            next != combo && !combo->isAncestorOf(next) && isAncestorOf(next) && unknownName(combo)) {
            Prompts::information(combo == GroepComboBox ? QStringLiteral("Onbekende groep!")
                                                        : QStringLiteral("Onbekende subgroep!"));
            // Brings the user back to the box, so an unknown name has to be corrected or cleared
            // before moving on.
            combo->setFocus(Qt::OtherFocusReason);
        }
    }
    // The focus event is passed on even after a refusal, so the box still does its own handling of
    // it.
    return QDialog::eventFilter(watched, event);
}

void TCatalogiNaarVoorraadForm::fillSubgroups()
{
    // Runs on each change of the group's text. While a name is half typed no group matches, and
    // that empty number is passed on as it is.
    PartsGroups::fillSubgroups(*SubGroepenTable,
                               PartsGroups::groupNumber(*GroepenTable, GroepComboBox->currentText()),
                               SubGroepComboBox);
}

void TCatalogiNaarVoorraadForm::startRun(QPushButton *started, int steps)
{
    // Set before events are processed below, so whatever they set off already sees a run in
    // progress.
    m_running = true;
    started->setEnabled(false);
    QPalette yellow = InlezenProgressBar->palette();
    yellow.setColor(QPalette::Highlight, Qt::yellow);
    InlezenProgressBar->setPalette(yellow);
    // Qt shows a moving busy bar for a range of 0 to 0; with no rows the range is therefore 0 to
    // 1.
    InlezenProgressBar->setRange(0, std::max(1, steps));
    InlezenProgressBar->setValue(0);
    // Lets the window repaint before the work starts, while clicks and keys are held back so they
    // cannot interfere with the run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TCatalogiNaarVoorraadForm::step()
{
    // Handed to RowBatches::run() as its progress callback. The events processed here keep the bar
    // moving during a long run.
    InlezenProgressBar->setValue(InlezenProgressBar->value() + 1);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Has to be reached on each way out of a run, exceptions included: as long as m_running is set the
// dialog refuses to close. The callers therefore call it in their catch blocks too.
void TCatalogiNaarVoorraadForm::endRun(QPushButton *started)
{
    InlezenProgressBar->setValue(0);
    // An empty palette makes the bar take the inherited colours again.
    InlezenProgressBar->setPalette(QPalette());
    started->setEnabled(true);
    m_running = false;
}

void TCatalogiNaarVoorraadForm::markAll(const QString &mark)
{
    if (!Prompts::yesNo(
            QStringLiteral("Voor alle onderdelen van de geselecteerde leverancier \"Overbrengen\" op "
                           "\"%1\" zetten?")
                .arg(mark)))
        return;
    Database &db = CatalogiTable->database();
    // A cursor of its own with the grid's order and selection, so marking does not drag the grid
    // along. Order and filters are set before it is opened.
    Table rows(db, Catalogi);
    rows.setIndexName(Omschrijving);
    applyView(rows);
    rows.open();
    int failed = 0;
    {
        HourGlass hourGlass;
        // startRun() disables only the button it is given, so the other marking button is handled
        // here, and it has to be enabled again on both ways out. AllesSelecterenBitBtn is the one
        // passed on even when the mark is N.
        NietsSelecterenBitBtn->setEnabled(false);
        startRun(AllesSelecterenBitBtn, rows.recordCount());
        const int code = rows.findField(Code), levKey = rows.findField(LevKey);
        const QString update =
            QStringLiteral("UPDATE \"Catalogi\" SET \"NaarVoorraad\" = ? WHERE \"Code\" = ? AND "
                           "\"LevKey\" = ?");
        // The mark is no part of the order or the view: the rows read on after those marked.
        std::optional<SqlRow> after;
        try {
            for (;;) {
                const QList<SqlRow> window =
                    rows.fetchRows(after ? &*after : nullptr, RowBatches::RowsPerTransaction);
                // Each window holds at most RowsPerTransaction rows and is run as a batch of its
                // own. The failures of the batches are added up, so rows that failed do not stop
                // the later windows.
                failed += RowBatches::run(db, window.size(),
                                {[&](int i) {
                                     // The answer is true even when the update found no row; a
                                     // failure has to come as an exception.
                                     db.exec(update, {mark, window[i].value(code), window[i].value(levKey)});
                                     return true;
                                 },
                                 {},
                                 [this] { step(); }})
                              .failed;
                // A window that is not full was the last. Otherwise the next one starts after its
                // last row.
                if (window.size() < RowBatches::RowsPerTransaction)
                    break;
                after = window.last();
            }
        } catch (...) {
            NietsSelecterenBitBtn->setEnabled(true);
            endRun(AllesSelecterenBitBtn);
            throw;
        }
        NietsSelecterenBitBtn->setEnabled(true);
        endRun(AllesSelecterenBitBtn);
    }
    // The marks were written by direct updates outside the grid's table, which therefore has to
    // read its rows again.
    CatalogiTable->refresh();
    CatalogiTable->first();
    // A row another workstation holds keeps its mark; the user is told rather than left to find it.
    if (failed > 0)
        Prompts::warning(QString::number(failed) +
                         QStringLiteral(" onderdelen konden niet op \"%1\" worden gezet.").arg(mark));
}

void TCatalogiNaarVoorraadForm::AllesSelecterenBitBtnClick()
{
    markAll(QStringLiteral("J"));
}

void TCatalogiNaarVoorraadForm::NietsSelecterenBitBtnClick()
{
    markAll(QStringLiteral("N"));
}

void TCatalogiNaarVoorraadForm::WijzigenBitBtnClick()
{
    // Both halves are needed: the flag makes the cells editable, and the triggers decide which
    // actions open an editor. The cast holds because the constructor creates m_model as a
    // CatalogueGridModel.
    static_cast<CatalogueGridModel *>(m_model)->editable = true;
    CatalogiDBGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                    QAbstractItemView::AnyKeyPressed);
    AnnulerenBitBtn->setEnabled(true);
    WijzigenBitBtn->setEnabled(false);
}

void TCatalogiNaarVoorraadForm::AnnulerenBitBtnClick()
{
    // Ends the editing but takes nothing back: the model posts each changed cell at once, so
    // earlier changes are already stored.
    static_cast<CatalogueGridModel *>(m_model)->editable = false;
    CatalogiDBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    WijzigenBitBtn->setEnabled(true);
    AnnulerenBitBtn->setEnabled(false);
    CatalogiExtraTable->cancel();
    CatalogiExtraTable->cancelRange();
}

void TCatalogiNaarVoorraadForm::AlternatieveLeveranciersAanpassenClick()
{
    if (CatalogiTable->isEmpty())
        return;
    // Read once before the loop, so each row chosen in the look-ups gets the description of the
    // row that was current at the start.
    const QString description = CatalogiTable->field(Omschrijving).asString();
    for (;;) {
        auto lookUp = ModalForms::create<TZoekenTekstCatalogiForm>(CatalogiTable->database());
        ModalForms::show(lookUp.get());
        CatalogiExtraTable->cancelRange();
        // Closing the look-up without a choice is the way out of the loop. A key that is not
        // found, or a no to the first question, only brings the look-up back.
        if (!lookUp->Geselecteerd)
            break;
        // The key is given as code and then supplier key, the same order Copy::write() uses.
        if (!CatalogiExtraTable->findKey(
                {lookUp->GekozenArtikelNr.trimmed(), lookUp->GekozenLevKey.trimmed()}))
            continue;
        const QString row = CatalogiExtraTable->field(LevKey).asString() + QLatin1Char('/') +
                            CatalogiExtraTable->field(Code).asString();
        if (!Prompts::yesNo(QStringLiteral("Wilt U de omschrijving van ") + row +
                            QStringLiteral(" aanpassen?")))
            continue;
        // Both questions come before edit(), so the record is not kept in its edit state while the
        // user thinks. A no leaves the mark as it was.
        const bool mark = Prompts::yesNo(QStringLiteral("Wilt U van ") + row +
                                         QStringLiteral(" -naar voorraad overboeken- op -Ja- zetten?"));
        CatalogiExtraTable->edit();
        CatalogiExtraTable->field(Omschrijving).setValue(description);
        if (mark)
            CatalogiExtraTable->field(NaarVoorraad).setValue(QStringLiteral("J"));
        try {
            CatalogiExtraTable->post();
        } catch (const DatabaseError &error) {
            // The failed change is dropped and the loop goes on, so the user can choose another
            // row.
            CatalogiExtraTable->cancel();
            Prompts::error(error.message());
        }
    }
    // The changes were made through the other cursor, so the grid shows them only after a refresh.
    CatalogiTable->refresh();
}

void TCatalogiNaarVoorraadForm::OverbrengenBitBtnClick()
{
    // Only empty names are stopped here; an unknown name is refused earlier, when its box is left.
    if (GroepComboBox->currentText().isEmpty()) {
        Prompts::information(QStringLiteral("Eerst groep selecteren"));
        return;
    }
    if (SubGroepComboBox->currentText().isEmpty()) {
        Prompts::information(QStringLiteral("Eerst subgroep selecteren"));
        return;
    }
    Database &db = CatalogiTable->database();
    // No index is chosen for this cursor, because Copy::write() searches it by the primary key. It
    // is also separate from the cursor that lists the marked rows.
    Table catalogue(db, Catalogi);
    catalogue.open();
    // The stock table is open only for the length of the run; both the normal end and the catch
    // block close it.
    ArtikelTable->open();
    Copy copy(catalogue, *ArtikelTable, *LeveranTable);
    // The subgroup of that name in the chosen group: a name may stand in several groups. With no
    // group of that name the article gets group 3 and no subgroup.
    if (const std::optional<int> group =
            PartsGroups::groupNumber(*GroepenTable, GroepComboBox->currentText())) {
        copy.groep = *group;
        // Searched by group and name together. If the pair is not found, the subgroup number stays
        // 0.
        if (SubGroepenTable->locate(QStringList{QStringLiteral("Groepnr"), QStringLiteral("Naam")},
                                    QVariantList{copy.groep, SubGroepComboBox->currentText()}))
            copy.subGroep = SubGroepenTable->field(QStringLiteral("Subgroepnr")).asInteger();
    }

    RowBatches::Tally tally;
    {
        HourGlass hourGlass;
        // The marked rows in view as they stand now: a copied row may leave the view, a failed one
        // stays, and neither comes round again.
        Table marked(db, Catalogi);
        marked.setIndexName(Omschrijving);
        applyView(marked);
        // Comes on top of the current view, so a marked row outside the supplier, description or
        // mutation mark shown is not copied.
        marked.setPrefixFilter(NaarVoorraad, QStringLiteral("J"), true);
        marked.open();
        // The list of keys is complete before the first row is written, and its length also sets
        // the range of the progress bar.
        const QList<QPair<QString, QString>> keys = keysInView(marked);
        startRun(OverbrengenBitBtn, keys.size());
        try {
            // Takes three callbacks: write() copies one row, undo() puts the tables back after a
            // failure, and step() moves the bar. The run works from the list of keys and not from
            // an open cursor.
            tally = RowBatches::run(db, keys.size(),
                                    {[&](int i) { return copy.write(keys[i].first, keys[i].second); },
                                     [&] { copy.undo(); }, [this] { step(); }});
        } catch (...) {
            // Closes the table and ends the run before the error goes on, so the form can be used
            // and closed afterwards.
            ArtikelTable->close();
            endRun(OverbrengenBitBtn);
            throw;
        }
        ArtikelTable->close();
        endRun(OverbrengenBitBtn);
        CatalogiTable->refresh();
        CatalogiTable->first();
    }
    // Stands after the block, so the hourglass is gone by the time the user has to answer a
    // message.
    Prompts::information(QString::number(tally.done) +
                         QStringLiteral(" onderdelen zijn naar het voorraadbestand overgebracht!"));
    if (tally.failed > 0)
        Prompts::warning(
            QString::number(tally.failed) +
            QStringLiteral(" onderdelen konden niet naar het voorraadbestand worden overgebracht; "
                           "zij staan nog op \"J\"."));
}

void TCatalogiNaarVoorraadForm::reject()
{
    // Escape waits for a run to end.
    if (!m_running)
        QDialog::reject();
}

void TCatalogiNaarVoorraadForm::done(int result)
{
    // reject() already stops Escape, but accept() from the Afsluiten button comes straight here,
    // so the test is needed again.
    if (m_running)
        return;
    // An edit still open is dropped before its table is closed. The stock table is usually closed
    // already, hence the test for each table.
    for (Table *t :
         {CatalogiTable, CatalogiExtraTable, GroepenTable, SubGroepenTable, LeveranTable, ArtikelTable})
        if (t->isActive()) {
            t->cancel();
            t->close();
        }
    QDialog::done(result);
}
