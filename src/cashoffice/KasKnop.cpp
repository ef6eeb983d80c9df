/*
 * Edits one row of the till button table, keyed by the button number given to the constructor. The
 * group tables are read once into memory and the combo boxes cascade from those lists: a new main
 * group refills the groups, which refills the subgroups. showRow() puts the stored row or the
 * defaults on screen with the cascading signals blocked; after that the user's own changes run the
 * cascade. Saving runs check() first and writes only when it passes. Saving and emptying end with
 * accept(), cancelling with reject().
 */
#include "cashoffice/KasKnop.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/RowWriter.h"
#include "platform/db/Table.h"
#include "platform/ui/EnterNavigation.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "platform/ui/WindowsColour.h"
#include "sales/LineDialogSupport.h"
#include "shell/ZomDatM.h"
#include "till/PaymentKinds.h"
#include "till/TillTables.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

using namespace FormWidgets;

namespace
{

const QString Groep = QStringLiteral("Groep");
const QString Afrekenwijze = QStringLiteral("Afrekenwijze");

// One letter in capitals. X follows a typed quantity at the till and Z opens its group search, so
// neither can be a button's hot key.
class HotKeyValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        // input is a reference to the text being edited, so a typed "k" appears as "K" at once.
        // Empty text has to be acceptable or the letter could not be erased; check() asks for one
        // when saving.
        input = input.toUpper();
        if (input.isEmpty())
            return Acceptable;
        const QChar c = input.at(0);
        return input.size() == 1 && c >= QLatin1Char('A') && c <= QLatin1Char('Y') && c != QLatin1Char('X')
                   ? Acceptable
                   : Invalid;
    }
};

QComboBox *list(const char *name, const QStringList &items = {})
{
    auto *combo = named(new QComboBox, name);
    combo->addItems(items);
    return combo;
}

QComboBox *yesNo(const char *name)
{
    return list(name, {QStringLiteral("J"), QStringLiteral("N")});
}

// MatchFixedString ignores case, so a stored "j" still selects "J". Text that is not in the list
// gives index -1, which leaves the combo box without a selection.
void selectText(QComboBox *combo, const QString &text)
{
    combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString));
}

QLabel *sample(const char *name)
{
    auto *label = named(new QLabel, name);
    label->setFrameShape(QFrame::Box);
    label->setMinimumSize(40, 20);
    // A label normally paints no background of its own. Without this the Window colour that
    // showColours() sets would not be seen.
    label->setAutoFillBackground(true);
    return label;
}

// Shows or hides the rows of the form layout that hold one of the widgets, labels included.
void setRowsVisible(QFormLayout *form, const QList<QWidget *> &widgets, bool visible)
{
    for (int row = 0; row < form->rowCount(); ++row)
        for (QFormLayout::ItemRole role : {QFormLayout::FieldRole, QFormLayout::SpanningRole}) {
            // itemAt() gives null for a role the row does not use, and layout() gives null for an
            // item that is a plain widget. Only rows whose field is a nested layout are looked at,
            // and there the widget is searched among the direct items of that layout.
            QLayoutItem *item = form->itemAt(row, role);
            QLayout *line = item ? item->layout() : nullptr;
            if (!line)
                continue;
            for (QWidget *widget : widgets)
                if (line->indexOf(widget) >= 0)
                    form->setRowVisible(row, visible);
        }
}

} // namespace

// Works in a fixed order: make the controls, lay them out, connect the signals, then load the
// data. readGroups() must come before showRow(), which looks up the stored group numbers in the
// lists it fills. The colours get a start value here because a button without a row leaves them
// untouched.
TKassaGroepenKnoppenForm::TKassaGroepenKnoppenForm(int knop)
    : KnopKleur(WindowsColour::ButtonFace), TekstKleur(0), m_knop(knop)
{
    setObjectName(QStringLiteral("KassaGroepenKnoppenForm"));
    setWindowTitle(QStringLiteral("Kassagroepen vastleggen"));

    KnopEdit = FormRows::text("KnopEdit");
    KnopEdit->setReadOnly(true);
    KnopEdit->setFocusPolicy(Qt::NoFocus);
    SoortKnopComboBox = list("SoortKnopComboBox", {Groep, Afrekenwijze});
    SoortBetwComboBox = list("SoortBetwComboBox", PaymentKinds::all());
    KnopTekstEdit = FormRows::text("KnopTekstEdit", 40);
    KnopKleurPanel = sample("KnopKleurPanel");
    TekstKleurPanel = sample("TekstKleurPanel");
    KnopKleurBitBtn = button("KnopKleurBitBtn", QStringLiteral("..."));
    TekstKleurBitBtn = button("TekstKleurBitBtn", QStringLiteral("..."));
    for (QPushButton *colour : {KnopKleurBitBtn, TekstKleurBitBtn})
        colour->setFixedWidth(30);
    BonTekstEdit = FormRows::text("BonTekstEdit", 40);
    HoofdGroepComboBox = list("HoofdGroepComboBox");
    GroepComboBox = list("GroepComboBox");
    SubGroepComboBox = list("SubGroepComboBox");
    BtwComboBox = list("BtwComboBox");
    LineDialogSupport::fillVatCombo(*BtwComboBox);
    SneltoetsEdit = FormRows::text("SneltoetsEdit", 1);
    // setValidator() does not take ownership. The edit is passed as parent so that the validator
    // is deleted along with it.
    SneltoetsEdit->setValidator(new HotKeyValidator(SneltoetsEdit));
    SneltoetsEdit->setMaximumWidth(40);
    NegatiefComboBox = yesNo("NegatiefComboBox");
    ArtNrEdit = FormRows::text("ArtNrEdit", 15);
    keepUpperCase(ArtNrEdit);
    LevKeyEdit = FormRows::text("LevKeyEdit", 3);
    keepUpperCase(LevKeyEdit);
    GeblokkeerdComboBox = yesNo("GeblokkeerdComboBox");
    OpslaanBitBtn = button("OpslaanBitBtn", QStringLiteral("&Opslaan"));
    LeegBitBtn = button("LeegBitBtn", QStringLiteral("&Leeg"));
    AnnulerenBitBtn = button("AnnulerenBitBtn", QStringLiteral("&Annuleren"));

    auto *panel = named(new QWidget, "GegevensPanel");
    FormRows rows(panel, nullptr);
    rows.field(KnopEdit, QStringLiteral("Knop"));
    rows.row(QStringLiteral("Soort"), SoortKnopComboBox);
    // Kept in a member because showKind() has to hide this label on its own, together with the
    // payment list.
    m_paymentLabel = new QLabel(QStringLiteral("Bet.w."));
    rows.beside().row(QString(), m_paymentLabel);
    rows.beside().row(QString(), SoortBetwComboBox, 1);
    rows.field(KnopTekstEdit, QStringLiteral("Knoptekst"));
    rows.row(QStringLiteral("Knopkleur"), KnopKleurPanel);
    rows.beside().row(QString(), KnopKleurBitBtn);
    rows.row(QStringLiteral("Tekstkleur"), TekstKleurPanel);
    rows.beside().row(QString(), TekstKleurBitBtn);
    rows.field(BonTekstEdit, QStringLiteral("Bontekst"));
    rows.row(QStringLiteral("Hoofdgroep"), HoofdGroepComboBox, 1);
    rows.row(QStringLiteral("Groep"), GroepComboBox, 1);
    rows.row(QStringLiteral("Subgroep"), SubGroepComboBox, 1);
    rows.row(QStringLiteral("Btw"), BtwComboBox);
    rows.beside().row(QString(), new QLabel(QStringLiteral("%")), 1);
    rows.field(SneltoetsEdit, QStringLiteral("Sneltoets"));
    rows.beside().row(QString(), new QLabel(QStringLiteral("( X en Z niet mogelijk )")), 1);
    rows.row(QStringLiteral("Negatief"), NegatiefComboBox);
    rows.field(ArtNrEdit, QStringLiteral("Artikelcode"));
    rows.field(LevKeyEdit, QStringLiteral("Leverancier"));
    rows.row(QStringLiteral("Geblokkeerd"), GeblokkeerdComboBox);
    m_rows = rows.layout();
    // These are the fields whose whole row disappears for a payment button. SoortBetwComboBox is
    // not among them: it sits beside SoortKnopComboBox, whose row must stay visible, so showKind()
    // switches it separately.
    m_groupLineFields = {BonTekstEdit, HoofdGroepComboBox, GroepComboBox, SubGroepComboBox,
                         BtwComboBox,  NegatiefComboBox,   ArtNrEdit,     LevKeyEdit};

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {OpslaanBitBtn, LeegBitBtn, AnnulerenBitBtn})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(buttons);
    EnterNavigation::install(this, true);

    // Switching to a payment starts from Kontant, whatever was selected before. showRow() blocks
    // this signal while it loads, otherwise a stored payment kind could be replaced by Kontant.
    connect(SoortKnopComboBox, &QComboBox::currentIndexChanged, this, guardedSlot([this] {
                showKind();
                if (!isGroup())
                    selectText(SoortBetwComboBox, PaymentKinds::Kontant);
            }));
    connect(HoofdGroepComboBox, &QComboBox::currentIndexChanged, this,
            guardedSlot(this, &TKassaGroepenKnoppenForm::fillGroups));
    connect(GroepComboBox, &QComboBox::currentIndexChanged, this,
            guardedSlot(this, &TKassaGroepenKnoppenForm::fillSubgroups));
    connect(KnopKleurBitBtn, &QPushButton::clicked, this, guardedSlot([this] { chooseColour(KnopKleur); }));
    connect(TekstKleurBitBtn, &QPushButton::clicked, this, guardedSlot([this] { chooseColour(TekstKleur); }));
    connect(OpslaanBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TKassaGroepenKnoppenForm::OpslaanBitBtnClick));
    connect(LeegBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TKassaGroepenKnoppenForm::LeegBitBtnClick));
    // Cancelling needs no undo: the fields and colours live only in the dialog until
    // OpslaanBitBtnClick() writes them.
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, &QDialog::reject);

    readGroups();
    showRow();
    SoortKnopComboBox->setFocus();
}

void TKassaGroepenKnoppenForm::readGroups()
{
    // Main groups have no parent column, so a null name stores 0 as their parent and the field is
    // not read. The rows keep the order of the table, which becomes the order in the combo boxes.
    auto read = [this](Table *table, const char *number, const char *parent, QList<Group> &into) {
        table->open();
        for (table->first(); !table->eof(); table->next())
            into.append({table->field(QString::fromLatin1(number)).asInteger(),
                         parent ? table->field(QString::fromLatin1(parent)).asInteger() : 0,
                         table->field(QStringLiteral("Naam")).asString()});
        table->close();
    };
    read(RovenaDataModule->HoofdGroepTable(this), "Nummer", nullptr, m_mainGroups);
    read(RovenaDataModule->GroepenTable(this), "Nummer", "Hoofdgroep", m_groups);
    read(RovenaDataModule->SubGroepenTable(this), "Subgroepnr", "Groepnr", m_subgroups);
    // The first item added to an empty combo box becomes current and would run fillGroups() from
    // here. showRow() makes the first real fill, once it knows which main group belongs to the
    // button.
    const QSignalBlocker blocker(HoofdGroepComboBox);
    for (const Group &main : m_mainGroups)
        HoofdGroepComboBox->addItem(main.name, main.number);
}

void TKassaGroepenKnoppenForm::showRow()
{
    KnopEdit->setText(QString::number(m_knop));
    // The result is read by position below, from row[0] for Soort to row[14] for AfrekenWijze. A
    // column put in the middle shifts the numbers after it, so a new one belongs at the end.
    const QList<SqlRow> rows = RovenaDataModule->RovenaDataBase->select(
        QStringLiteral(
            "SELECT \"Soort\", \"KnopTekst\", \"KnopKleur\", \"TekstKleur\", \"BonTekst\", \"HoofdGroep\", "
            "\"Groep\", \"SubGroep\", \"BtwCode\", \"Sneltoets\", \"Negatief\", \"ArtNr\", \"LevKey\", "
            "\"Geblokkeerd\", \"AfrekenWijze\" FROM %1 WHERE \"Knop\" = ?")
            .arg(Database::quoteIdentifier(TillTables::Buttons)),
        {m_knop});
    // The lists are set in order here; their own change handlers would each refill the next.
    const QSignalBlocker kindBlocker(SoortKnopComboBox);
    const QSignalBlocker mainBlocker(HoofdGroepComboBox);
    const QSignalBlocker groupBlocker(GroepComboBox);
    // Group is the starting kind, both for a button without a row and for a row whose Soort is
    // anything other than Afrekenwijze.
    SoortKnopComboBox->setCurrentIndex(0);
    // A button without a row opens with no main group, and fillGroups() then empties the two lists
    // below it. J and N lists start on their first item, J, so both have to be set to N
    // explicitly.
    if (rows.isEmpty()) {
        HoofdGroepComboBox->setCurrentIndex(-1);
        fillGroups();
        BtwComboBox->setCurrentIndex(-1);
        selectText(NegatiefComboBox, QStringLiteral("N"));
        selectText(GeblokkeerdComboBox, QStringLiteral("N"));
        showKind();
        showColours();
        return;
    }
    const SqlRow &row = rows.first();
    if (row[0].toString() == Afrekenwijze)
        SoortKnopComboBox->setCurrentIndex(1);
    selectText(SoortBetwComboBox, row[14].toString());
    KnopTekstEdit->setText(row[1].toString());
    // Read as 64 bits and cut to 32, so a colour stored as an unsigned number keeps its bit
    // pattern: 2147483663 becomes -2147483633. A direct 32-bit read would not hold it.
    KnopKleur = qint32(row[2].toLongLong());
    TekstKleur = qint32(row[3].toLongLong());
    BonTekstEdit->setText(row[4].toString());
    // Each list must be filled from the level above before its own number can be looked up, so the
    // order is main group, groups, subgroups. findData() gives -1 for a number that is no longer
    // in the list; the field then shows nothing and check() asks for a choice on a group button.
    HoofdGroepComboBox->setCurrentIndex(HoofdGroepComboBox->findData(row[5].toInt()));
    fillGroups();
    GroepComboBox->setCurrentIndex(GroepComboBox->findData(row[6].toInt()));
    fillSubgroups();
    SubGroepComboBox->setCurrentIndex(SubGroepComboBox->findData(row[7].toInt()));
    // A row written elsewhere without a VAT code shows none, so the check asks for one.
    const int btw = row[8].isNull() ? -1 : row[8].toInt();
    // The VAT code is the position in the list, the same value OpslaanBitBtnClick() stores. With
    // three entries the codes 0 to 2 select one, while 3 falls outside and shows none.
    BtwComboBox->setCurrentIndex(btw < BtwComboBox->count() ? btw : -1);
    SneltoetsEdit->setText(row[9].toString().toUpper());
    selectText(NegatiefComboBox, row[10].toString());
    ArtNrEdit->setText(row[11].toString().toUpper());
    LevKeyEdit->setText(row[12].toString().toUpper());
    selectText(GeblokkeerdComboBox, row[13].toString());
    showKind();
    showColours();
}

// Compares with the payment text rather than the group text, so everything that is not a payment
// is handled as a group, the same rule as in showRow().
bool TKassaGroepenKnoppenForm::isGroup() const
{
    return SoortKnopComboBox->currentText() != Afrekenwijze;
}

void TKassaGroepenKnoppenForm::showKind()
{
    setRowsVisible(m_rows, m_groupLineFields, isGroup());
    SoortBetwComboBox->setVisible(!isGroup());
    m_paymentLabel->setVisible(!isGroup());
}

// The signal of GroepComboBox is blocked because clear() and the first addItem() would each run
// fillSubgroups(); it is called once at the end instead. If main group 2 has groups 21 and 22,
// both are listed, 21 is selected and the subgroups of 21 follow. Without a main group, or with
// one that has no groups, the list stays empty and the subgroups are emptied too.
void TKassaGroepenKnoppenForm::fillGroups()
{
    const QSignalBlocker blocker(GroepComboBox);
    GroepComboBox->clear();
    const int main = HoofdGroepComboBox->currentIndex();
    if (main >= 0)
        for (const Group &group : m_groups)
            if (group.parent == HoofdGroepComboBox->itemData(main).toInt())
                GroepComboBox->addItem(group.name, group.number);
    GroepComboBox->setCurrentIndex(GroepComboBox->count() > 0 ? 0 : -1);
    fillSubgroups();
}

// Last step of the cascade. It needs no blocker, since the constructor connects nothing to
// SubGroepComboBox. Parents are compared by the group number kept as item data, not by name, so
// two groups with the same name stay apart.
void TKassaGroepenKnoppenForm::fillSubgroups()
{
    SubGroepComboBox->clear();
    const int group = GroepComboBox->currentIndex();
    if (group >= 0)
        for (const Group &subgroup : m_subgroups)
            if (subgroup.parent == GroepComboBox->itemData(group).toInt())
                SubGroepComboBox->addItem(subgroup.name, subgroup.number);
    SubGroepComboBox->setCurrentIndex(SubGroepComboBox->count() > 0 ? 0 : -1);
}

// Takes KnopKleur or TekstKleur by reference and changes it only when the dialog is accepted.
// Cancelling leaves the stored value exactly as it was, without a conversion to QColor and back.
void TKassaGroepenKnoppenForm::chooseColour(qint32 &colour)
{
    auto dialog = ModalForms::create<QColorDialog>();
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    dialog->setCurrentColor(WindowsColour::toColor(colour));
    if (ModalForms::show(dialog.get()) != QDialog::Accepted)
        return;
    colour = WindowsColour::fromColor(dialog->currentColor());
    showColours();
}

// Must run after every change of KnopKleur or TekstKleur, because nothing else carries those
// values to the screen. The sample labels take their colour from the Window role. A line edit
// paints with Base and Text, so the caption field needs those two roles to show the button as a
// preview.
void TKassaGroepenKnoppenForm::showColours()
{
    const QColor face = WindowsColour::toColor(KnopKleur);
    const QColor text = WindowsColour::toColor(TekstKleur);
    for (const auto &[label, colour] : {std::pair{KnopKleurPanel, face}, std::pair{TekstKleurPanel, text}}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, colour);
        label->setPalette(palette);
    }
    QPalette preview = KnopTekstEdit->palette();
    preview.setColor(QPalette::Base, face);
    preview.setColor(QPalette::Text, text);
    KnopTekstEdit->setPalette(preview);
}

// Tests the fields from top to bottom and stops at the first failure, so the user gets one message
// at a time. Conditions that start with group are skipped for a payment button, whose fields for
// them are hidden and could not be filled in. message and field are set only when the result is
// false.
bool TKassaGroepenKnoppenForm::check(QString &message, QWidget *&field) const
{
    const bool group = isGroup();
    // MIN gives one row even when nothing matches, with NULL as its value, so a null takenBy means
    // the letter is free. If buttons 4 and 9 both hold K, saving button 12 with K names button 4.
    // The button's own row is left out, otherwise it could not be saved again with its own letter.
    const QString hotKey = SneltoetsEdit->text().toUpper();
    // The till finds a hot key's button by its letter, so a letter serves one button only.
    const QVariant takenBy =
        hotKey.isEmpty()
            ? QVariant()
            : RovenaDataModule->RovenaDataBase->selectValue(
                  QStringLiteral(
                      "SELECT MIN(\"Knop\") FROM %1 WHERE UPPER(\"Sneltoets\") = ? AND \"Knop\" <> ?")
                      .arg(Database::quoteIdentifier(TillTables::Buttons)),
                  {hotKey, m_knop});
    // All conditions and messages are worked out when the array is built, before the loop looks at
    // the first one. An expression added here must therefore be valid even if an earlier check
    // fails.
    const struct {
        bool fails;
        QString message;
        QWidget *field;
    } checks[] = {
        {KnopTekstEdit->text().isEmpty(), QStringLiteral("Knoptekst invoeren a.u.b. ! "), KnopTekstEdit},
        {group && BonTekstEdit->text().isEmpty(), QStringLiteral("Bontekst invoeren a.u.b. ! "),
         BonTekstEdit},
        {group && HoofdGroepComboBox->currentIndex() < 0, QStringLiteral("Hoofdgroep invoeren a.u.b. ! "),
         HoofdGroepComboBox},
        {group && GroepComboBox->currentIndex() < 0, QStringLiteral("Groep invoeren a.u.b. ! "),
         GroepComboBox},
        {group && SubGroepComboBox->currentIndex() < 0, QStringLiteral("Subgroep invoeren a.u.b. ! "),
         SubGroepComboBox},
        {group && BtwComboBox->currentIndex() < 0, QStringLiteral("Btw invoeren a.u.b. ! "), BtwComboBox},
        {hotKey.isEmpty(), QStringLiteral("Sneltoets invoeren a.u.b. ! "), SneltoetsEdit},
        {!takenBy.isNull(),
         QStringLiteral("Sneltoets %1 is al in gebruik bij knop %2 ! ").arg(hotKey, takenBy.toString()),
         SneltoetsEdit},
        {group && NegatiefComboBox->currentIndex() < 0, QStringLiteral("Negatief J of N invoeren a.u.b. ! "),
         NegatiefComboBox},
        {GeblokkeerdComboBox->currentIndex() < 0, QStringLiteral("Geblokkeerd J of N invoeren a.u.b. ! "),
         GeblokkeerdComboBox},
    };
    for (const auto &c : checks)
        if (c.fails) {
            message = c.message;
            field = c.field;
            return false;
        }
    return true;
}

void TKassaGroepenKnoppenForm::OpslaanBitBtnClick()
{
    QString message;
    QWidget *field = nullptr;
    if (!check(message, field)) {
        Prompts::error(message);
        // field is set here, because each entry in check() names a widget.
        field->setFocus();
        return;
    }
    // Every field of a group line is written afresh, so a button turned into a payment keeps no
    // group, VAT code or article; the payment kind of a button saved as a group stays as it was.
    const bool group = isGroup();
    // Group numbers come from the item data, not from the position in the list, unlike the VAT
    // code further down. For a payment the result is 0, whatever the hidden lists still have
    // selected.
    auto number = [group](const QComboBox *combo) { return group ? combo->currentData().toInt() : 0; };
    FieldValues values{
        {QStringLiteral("Soort"), group ? Groep : Afrekenwijze},
        {QStringLiteral("KnopKleur"), KnopKleur},
        {QStringLiteral("KnopTekst"), KnopTekstEdit->text()},
        {QStringLiteral("TekstKleur"), TekstKleur},
        {QStringLiteral("BonTekst"), group ? BonTekstEdit->text() : QString()},
        {QStringLiteral("HoofdGroep"), number(HoofdGroepComboBox)},
        {QStringLiteral("Groep"), number(GroepComboBox)},
        {QStringLiteral("SubGroep"), number(SubGroepComboBox)},
        {QStringLiteral("BtwCode"), group ? BtwComboBox->currentIndex() : 0},
        {QStringLiteral("Negatief"), group ? NegatiefComboBox->currentText() : QStringLiteral("N")},
        {QStringLiteral("ArtNr"), group ? ArtNrEdit->text().toUpper() : QString()},
        {QStringLiteral("LevKey"), group ? LevKeyEdit->text().toUpper() : QString()},
        {QStringLiteral("Sneltoets"), SneltoetsEdit->text().toUpper()},
        {QStringLiteral("Geblokkeerd"), GeblokkeerdComboBox->currentText()},
    };
    // For a group button the column is not named at all, so an update leaves it alone and an
    // insert leaves it to the database.
    if (!group)
        values.append({QStringLiteral("AfrekenWijze"), SoortBetwComboBox->currentText()});

    Database &db = *RovenaDataModule->RovenaDataBase;
    try {
        // The update reports how many rows it changed. Zero means the button has no row yet, and
        // the insert then adds the key to the same values. The transaction keeps the two
        // statements together.
        db.runTransaction([&] {
            const FieldValues key{{QStringLiteral("Knop"), m_knop}};
            if (RowWriter::update(db, TillTables::Buttons, values, key) == 0)
                RowWriter::insert(db, TillTables::Buttons, key + values);
        });
    } catch (const DatabaseError &error) {
        // The dialog stays open with everything still filled in, so the user can try again or
        // cancel.
        Prompts::error(error.message());
        return;
    }
    accept();
}

// Removes the row by button number and ignores what is in the fields, so no check is needed. The
// next time the dialog opens for this button, showRow() finds no row and shows the defaults. The
// caller gets the same accepted result as after saving.
void TKassaGroepenKnoppenForm::LeegBitBtnClick()
{
    RowWriter::remove(*RovenaDataModule->RovenaDataBase, TillTables::Buttons,
                      {{QStringLiteral("Knop"), m_knop}});
    accept();
}
