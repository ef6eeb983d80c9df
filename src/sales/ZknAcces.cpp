/*
 * Lets the user enter or change one part line of a sales document: an article is found by typed
 * key, barcode or text search, its data fill the fields, and saving hands the line, its booking
 * and its stock move to the base dialog. The edits feed each other through textChanged slots, and
 * m_muted stops a write made by the code from setting off another lookup or calculation.
 * m_quantity is the number of pieces that counts when saving, with AantalEdit as its text. The
 * line total is a value of its own, which an edit of the key, quantity or unit price recalculates.
 * Stock moves run in callbacks that receive the database, document number and line number.
 */
#include "sales/ZknAcces.h"

#include "platform/core/Money.h"
#include "platform/db/Database.h"
#include "platform/db/DbValue.h"
#include "platform/db/SqlName.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "sales/LineDialogOwner.h"
#include "sales/PartLineStock.h"
#include "shell/Menu.h"
#include "shell/ZomDatM.h"
#include "stock/ArticleChoice.h"
#include "stock/ZknArtBC.h"
#include "stock/ZknArtOm.h"
#include "stock/ZknArtTk.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace FormWidgets;
using SalesDocuments::LineKind;

// The dialog constructed last. The destructor clears the pointer only if it still refers to the
// dialog being destroyed, so an older dialog that goes later leaves a newer one's pointer intact.
TZoekenAccessoiresForm *ZoekenAccessoiresForm = nullptr;

namespace
{
// The parts groups.
constexpr int PartsMainGroup = 2;
// The supplier key a scanned in-house barcode starts with.
const QString BarcodePrefix = QStringLiteral("871");

// loadLine reads these by position: row[3] is the line total and row[4] the VAT code. A change of
// order here has to be made there too.
const QStringList LineFields{QStringLiteral("ArtikelNr"), QStringLiteral("LevKey"), QStringLiteral("Omschrijving"),
                             QStringLiteral("Prys"), QStringLiteral("Btw")};
} // namespace

// The ARTIKEL columns the dialog uses. The VAT code and the groups stay QVariant so that NULL can
// be told from 0: showArticle turns a NULL VAT code into index 1, but keeps a stored 0 as 0.
struct TZoekenAccessoiresForm::Article {
    QString omschryving;
    double verkPrys = 0;
    QVariant btw;
    QVariant groep;
    QVariant subGroep;
    double inkoopprijs = 0;
};

// Takes the database from RovenaDataModule, which must therefore exist before the dialog is made.
// The other constructor works on whichever database it is given.
TZoekenAccessoiresForm::TZoekenAccessoiresForm(LineDialogOwner &owner)
    : TZoekenAccessoiresForm(owner, *RovenaDataModule->RovenaDataBase)
{
}

TZoekenAccessoiresForm::TZoekenAccessoiresForm(LineDialogOwner &owner, Database &database)
    : LineDialog(owner, database, LineKind::Part, PartsMainGroup, &THoofdmenu::StopHerhalenAccessoires,
                 QStringLiteral("&Opslaan"))
{
    setObjectName(QStringLiteral("ZoekenAccessoiresForm"));
    setWindowTitle(QStringLiteral("Zoeken accessoires"));
    ZoekenAccessoiresForm = this;

    FormRows rows(panel(), nullptr);
    LevKeyDBEdit = FormRows::text("LevKeyDBEdit", 3);
    keepUpperCase(LevKeyDBEdit);
    ArtNrDBEdit = FormRows::text("ArtNrDBEdit", 15);
    rows.row(QStringLiteral("Artikelnummer"), pair(LevKeyDBEdit, ArtNrDBEdit, 1, 3));
    ZoekenBitBtn = button("ZoekenBitBtn", QStringLiteral("&Zoeken"));
    ZoekenArtikelBarcodeBitBtn = button("ZoekenArtikelBarcodeBitBtn", QStringLiteral("&Barcode"));
    ZoekenOpTekstBitBtn = button("ZoekenOpTekstBitBtn", QStringLiteral(" &Tekst "));
    auto *lookUps = new QWidget;
    auto *lookUpRow = new QHBoxLayout(lookUps);
    lookUpRow->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {ZoekenBitBtn, ZoekenArtikelBarcodeBitBtn, ZoekenOpTekstBitBtn})
        lookUpRow->addWidget(b);
    rows.beside().row(QString(), lookUps);
    OmschrijvingDBEdit = rows.field(FormRows::text("OmschrijvingDBEdit", 50), QStringLiteral("Omschrijving"));
    rows.row(QStringLiteral("Groep"), GroepComboBox, 1);
    rows.row(QStringLiteral("Subgroep"), SubGroepComboBox, 1);
    AantalEdit = FormRows::digits("AantalEdit", 4);
    StukPrysEdit = FormRows::amount("StukPrysEdit");
    rows.row(QStringLiteral("Aantal"), pair(AantalEdit, QStringLiteral("X"), StukPrysEdit));
    rows.beside().row(QString(), new QLabel(QStringLiteral("Prijs per stuk")));
    placeVatAndAmount(rows);

    // The VAT choice for a new line. It is set before loadLine, which replaces it with the stored
    // code when a line is being changed.
    BtwComboBox->setCurrentIndex(1);
    // The fields are filled before the slots are connected below, so showing a stored line does
    // not look its article up again or replace its description, price and total by the article's
    // current ones.
    if (const std::optional<SqlRow> line = lineToChange(LineFields))
        loadLine(*line);
    else
        startNewLine();

    // Both halves of the key share one slot, because an article is identified by supplier key and
    // code together and a change of either can name another one.
    connect(LevKeyDBEdit, &QLineEdit::textChanged, this, guardedSlot(this, &TZoekenAccessoiresForm::articleKeyTyped));
    connect(ArtNrDBEdit, &QLineEdit::textChanged, this, guardedSlot(this, &TZoekenAccessoiresForm::articleKeyTyped));
    connect(AantalEdit, &QLineEdit::textChanged, this, guardedSlot(this, &TZoekenAccessoiresForm::quantityTyped));
    connect(StukPrysEdit, &QLineEdit::textChanged, this, guardedSlot(this, &TZoekenAccessoiresForm::recomputeTotal));
    connect(ZoekenBitBtn, &QPushButton::clicked, this, guardedSlot(this, &TZoekenAccessoiresForm::ZoekenBitBtnClick));
    connect(ZoekenArtikelBarcodeBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TZoekenAccessoiresForm::ZoekenArtikelBarcodeBitBtnClick));
    connect(ZoekenOpTekstBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TZoekenAccessoiresForm::ZoekenOpTekstBitBtnClick));
    finishSetUp();
    // Installed after Enter's navigation, so this filter sees Enter in the supplier key first.
    QCoreApplication::instance()->installEventFilter(this);
}

TZoekenAccessoiresForm::~TZoekenAccessoiresForm()
{
    if (ZoekenAccessoiresForm == this)
        ZoekenAccessoiresForm = nullptr;
}

// Shows the stored line in the fields. m_sequence must hold a value, as it is dereferenced without
// a test.
void TZoekenAccessoiresForm::loadLine(const SqlRow &row)
{
    const int number = m_owner.orderNumber();
    const int sequence = *m_sequence;
    // The stored description carries the pieces in front, as stockLine writes them: 3 pieces of
    // "Bel" are saved as "3xBel". They are taken apart here, so that saving again does not put a
    // second count before the first.
    const auto [pieces, description] = PartLineStock::splitDescription(row[2].toString());
    const double total = row[3].toDouble();
    m_muted = true;
    ArtNrDBEdit->setText(row[0].toString());
    LevKeyDBEdit->setText(row[1].toString());
    OmschrijvingDBEdit->setText(description);
    m_quantity = pieces;
    AantalEdit->setText(QString::number(pieces));
    BtwComboBox->setCurrentIndex(row[4].isNull() ? 1 : row[4].toInt());
    // A line of 0 pieces (not written here) has no unit price.
    if (pieces != 0)
        StukPrysEdit->setValue(Money::round(total / pieces));
    else
        StukPrysEdit->clear();
    // The stored total stays unless the quantity or the unit price is edited: 3 pieces for 10,00
    // show 3,33 a piece, and 3 x 3,33 would come back as 9,99.
    PrysDBEdit->setValue(total);
    m_muted = false;
    // The groups come from what was stored for this line, not from the article, which may have
    // moved to another group since. Without stored groups both boxes get a null value.
    const std::optional<LineDialogSupport::BookingGroups> stored = LineDialogSupport::storedGroups(m_db, number, sequence);
    m_groups->showGroup(stored ? QVariant(stored->group) : QVariant());
    m_groups->showSubgroup(stored ? QVariant(stored->subGroup) : QVariant());
}

void TZoekenAccessoiresForm::startNewLine()
{
    m_muted = true;
    for (QLineEdit *edit : {LevKeyDBEdit, ArtNrDBEdit, OmschrijvingDBEdit, static_cast<QLineEdit *>(StukPrysEdit),
                            static_cast<QLineEdit *>(PrysDBEdit)})
        edit->clear();
    // Number and text are set together, since quantityTyped returns at once while muted and would
    // not copy the text into m_quantity.
    m_quantity = 1;
    AantalEdit->setText(QStringLiteral("1"));
    m_muted = false;
}

void TZoekenAccessoiresForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    LevKeyDBEdit->setFocus(Qt::OtherFocusReason);
    m_muted = false;
}

// The filter is installed on the application, so events of other objects pass through here too.
// Each case therefore tests the watched object first, and other events go on with false.
bool TZoekenAccessoiresForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LevKeyDBEdit && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the numeric keypad carries KeypadModifier, so that one is masked out, while
        // Enter with Shift, Ctrl or Alt is left alone. The supplier key must be exactly the
        // prefix: "87" or "8712" does not open the barcode search. Returning true uses up the key
        // press, so it does not also act as an ordinary Enter.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && LevKeyDBEdit->text() == BarcodePrefix) {
            runGuarded([this] { ZoekenArtikelBarcodeBitBtnClick(); });
            return true;
        }
    }
    // On leaving the field the text is written again from m_quantity, so "007" is shown as 7.
    if (watched == AantalEdit && event->type() == QEvent::FocusOut) {
        const bool muted = std::exchange(m_muted, true);
        AantalEdit->setText(QString::number(m_quantity));
        m_muted = muted;
    }
    return false;
}

// Finds the article by code and supplier key, both trimmed. A blank code or a key without a match
// gives nullopt, which callers treat as a normal outcome.
std::optional<TZoekenAccessoiresForm::Article> TZoekenAccessoiresForm::findArticle(const QString &code,
                                                                                   const QString &levKey) const
{
    if (code.trimmed().isEmpty())
        return std::nullopt;
    // The column order must match the row[0] to row[5] reads at the end, which fill Article by
    // position.
    const QString select = QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM %7 WHERE ")
                               .arg(q(QStringLiteral("Omschryving")), q(QStringLiteral("VerkPrys")),
                                    q(QStringLiteral("Btw")), q(QStringLiteral("Groep")), q(QStringLiteral("SubGroep")),
                                    q(QStringLiteral("Inkoopprijs1")), q(QStringLiteral("ARTIKEL")));
    // The key as stored first; a key typed in another case costs a scan.
    QList<SqlRow> rows = m_db.select(
        select + QStringLiteral("%1 = ? AND %2 = ?").arg(q(QStringLiteral("Code")), q(QStringLiteral("LevKey"))),
        {code.trimmed(), levKey.trimmed()});
    // Both sides are folded, so "ab1" can find "AB1". Several keys may then match, differing only
    // in case; the ORDER BY makes LIMIT 1 pick the same one each time.
    if (rows.isEmpty())
        rows = m_db.select(select + QStringLiteral("%1 = ? AND %2 = ? ORDER BY %3, %4 LIMIT 1")
                                        .arg(m_db.foldSql(q(QStringLiteral("Code"))),
                                             m_db.foldSql(q(QStringLiteral("LevKey"))), q(QStringLiteral("Code")),
                                             q(QStringLiteral("LevKey"))),
                           {DbValue::fold(code.trimmed()), DbValue::fold(levKey.trimmed())});
    if (rows.isEmpty())
        return std::nullopt;
    const SqlRow &row = rows.first();
    return Article{row[0].toString(), row[1].toDouble(), row[2], row[3], row[4], row[5].toDouble()};
}

// Runs after every change of the key, so a half-typed code is looked up as well. While it names no
// article, the description, price and total are emptied; they fill as soon as the key matches.
void TZoekenAccessoiresForm::articleKeyTyped()
{
    if (m_muted || m_deleting)
        return;
    const std::optional<Article> article = ArtNrDBEdit->text().isEmpty()
                                               ? std::nullopt
                                               : findArticle(ArtNrDBEdit->text(), LevKeyDBEdit->text());
    // Another key starts again at 1 piece. The old flag is kept and put back rather than set to
    // false, so a caller that had muted the slots stays muted.
    const bool muted = std::exchange(m_muted, true);
    m_quantity = 1;
    AantalEdit->setText(QStringLiteral("1"));
    m_muted = muted;
    if (article) {
        showArticle(*article);
        return;
    }
    // No article code keeps the group; a code that names no article clears it.
    if (!ArtNrDBEdit->text().isEmpty())
        m_groups->clear();
    BtwComboBox->setCurrentIndex(1);
    m_muted = true;
    for (QLineEdit *edit :
         {OmschrijvingDBEdit, static_cast<QLineEdit *>(StukPrysEdit), static_cast<QLineEdit *>(PrysDBEdit)})
        edit->clear();
    m_muted = muted;
}

// Fills the fields from an article and works out the total for the quantity now in m_quantity.
// Callers must have m_muted false, otherwise recomputeTotal returns at once and the old total
// stays.
void TZoekenAccessoiresForm::showArticle(const Article &article)
{
    OmschrijvingDBEdit->setText(article.omschryving);
    BtwComboBox->setCurrentIndex(article.btw.isNull() ? 1 : article.btw.toInt());
    m_groups->showGroup(article.groep);
    m_groups->showSubgroup(article.subGroep);
    // The price is written muted and the total calculated once afterwards. This also covers an
    // article with the same price as the last one, where the edit's text would not change and no
    // signal would come.
    const bool muted = std::exchange(m_muted, true);
    StukPrysEdit->setValue(article.verkPrys);
    m_muted = muted;
    recomputeTotal();
}

void TZoekenAccessoiresForm::quantityTyped()
{
    if (m_muted)
        return;
    const QString text = AantalEdit->text();
    m_quantity = text.isEmpty() ? 1 : text.toInt();
    recomputeTotal();
}

// The constructor connects no slot to PrysDBEdit, and saving takes that field's own value. A total
// entered by hand thus stands until the key, quantity or unit price changes.
void TZoekenAccessoiresForm::recomputeTotal()
{
    if (m_muted)
        return;
    const std::optional<double> price = StukPrysEdit->amount();
    const bool muted = std::exchange(m_muted, true);
    if (AantalEdit->text().isEmpty() || !price)
        PrysDBEdit->setValue(0);
    else
        PrysDBEdit->setValue((Money::fromDouble(*price) * m_quantity).toDouble());
    m_muted = muted;
}

// Puts the result of one of the three searches into the fields. A cancelled search changes nothing
// but the focus.
void TZoekenAccessoiresForm::takeLookUpChoice(const std::optional<ChosenArticle> &chosen)
{
    LevKeyDBEdit->setFocus(Qt::OtherFocusReason);
    if (!chosen)
        return;
    const std::optional<Article> article = findArticle(chosen->code, chosen->levKey);
    // Unmuted, the first setText would look up the new supplier key with the old article number.
    // Muting also keeps the quantity, which articleKeyTyped would reset to 1: with 3 pieces
    // entered, an article of 4,00 gives a total of 12,00.
    m_muted = true;
    LevKeyDBEdit->setText(chosen->levKey);
    ArtNrDBEdit->setText(chosen->code);
    m_muted = false;
    if (article)
        showArticle(*article);
}

void TZoekenAccessoiresForm::ZoekenBitBtnClick()
{
    Aanroeper = QStringLiteral("Onderdelen");
    takeLookUpChoice(chooseArticle<TZoekenOmschrijvingArtikelenForm>());
}

// Saving goes through the same checks as the save button, so if a field is missing the dialog
// stays open with its message and the chosen article filled in.
void TZoekenAccessoiresForm::ZoekenArtikelBarcodeBitBtnClick()
{
    const std::optional<ChosenArticle> chosen = chooseArticle<TZoekenBarcodeArtikelenForm>();
    takeLookUpChoice(chosen);
    // A scanned or chosen barcode is a saved line at once.
    if (chosen)
        OpslaanBitBtnClick();
}

void TZoekenAccessoiresForm::ZoekenOpTekstBitBtnClick()
{
    takeLookUpChoice(chooseArticle<TZoekenTekstArtikelenForm>());
}

// Builds the stock side of the line from the fields. The document and line numbers are not set
// here; the callback in OpslaanBitBtnClick adds them.
StockMutations::PartLine TZoekenAccessoiresForm::stockLine(const LineDialogSupport::BookingGroups &groups) const
{
    StockMutations::PartLine line;
    line.artikelCode = ArtNrDBEdit->text();
    line.levKey = LevKeyDBEdit->text();
    line.omschrijving = QString::number(m_quantity) + QStringLiteral("x") + OmschrijvingDBEdit->text();
    line.lineTotal = PrysDBEdit->value();
    // A returned part (a negative total) comes back into stock.
    line.quantity = PartLineStock::stockQuantity(m_quantity, line.lineTotal);
    line.unitPrice = StukPrysEdit->value();
    line.btwCode = BtwComboBox->currentIndex();
    line.hoofdGroep = groups.mainGroup;
    line.groep = groups.group;
    line.subGroep = groups.subGroup;
    return line;
}

// Checks the fields in turn and stops at the first that fails, before anything is written. An
// article number is not required, so a part that is not in ARTIKEL can be sold on its description,
// amount and group.
void TZoekenAccessoiresForm::OpslaanBitBtnClick()
{
    if (OmschrijvingDBEdit->text().isEmpty()) {
        Prompts::information(QStringLiteral("Omschrijving invoeren a.u.b. ! "));
        OmschrijvingDBEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!amountEntered())
        return;
    // A return is entered as a negative total, not as a negative quantity, so 1 is the lowest
    // number of pieces.
    if (m_quantity < 1) {
        Prompts::information(QStringLiteral("Aantal moet minstens 1 zijn."));
        AantalEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    const std::optional<LineDialogSupport::BookingGroups> groups = m_groups->chosen();
    if (!groups) {
        Prompts::information(QStringLiteral("Eerst subgroep invoeren !"));
        SubGroepComboBox->setFocus(Qt::OtherFocusReason);
        return;
    }

    // Looked up again for the purchase price, which the fields do not hold. InkoopPrys is for the
    // whole line: 3 pieces bought at 4,10 are stored as 12,30, and a key without an article as 0.
    const std::optional<Article> article = findArticle(ArtNrDBEdit->text(), LevKeyDBEdit->text());
    const StockMutations::PartLine after = stockLine(*groups);
    SalesDocuments::Line line;
    line.kind = LineKind::Part;
    line.fields = {{QStringLiteral("ArtikelNr"), ArtNrDBEdit->text()},
                   {QStringLiteral("LevKey"), LevKeyDBEdit->text()},
                   {QStringLiteral("Omschrijving"), after.omschrijving},
                   {QStringLiteral("Prys"), after.lineTotal},
                   {QStringLiteral("InkoopPrys"),
                    article ? (Money::fromDouble(article->inkoopprijs) * m_quantity).toDouble() : 0.0},
                   {QStringLiteral("Btw"), after.btwCode}};
    // The booking uses the same total and VAT code as the line's own fields, so the two agree.
    line.booking = booking(*groups, Money::fromDouble(after.lineTotal), after.btwCode);

    const bool changing = m_sequence.has_value();
    // The callback refers to the local "after", so it has to run before this method returns.
    saveAndClose(line, [&after, changing](Database &db, int number, int sequence) {
        // A copy is completed, because "after" is const and the numbers arrive only as arguments
        // of the callback.
        StockMutations::PartLine booked = after;
        booked.documentNumber = number;
        booked.lineNumber = sequence;
        // What the line took is read as stored, under the document's lock: another workstation
        // may have changed it since this dialog showed it.
        const std::optional<StockMutations::PartLine> before =
            changing ? PartLineStock::storedLine(db, number, sequence) : std::nullopt;
        // A changed line is booked from its old and new state together, so that what it took
        // before is taken into account. A new line, or one with no stored part line, is booked as
        // a first sale.
        if (before)
            StockMutations::bookPartLineChange(db, *before, booked);
        else
            StockMutations::bookPartLine(db, booked);
    });
}

// Returns the move without running it. The callback captures nothing and reads the stored line
// when it runs, so unsaved edits in the dialog have no effect on what goes back. With no stored
// part line, no stock moves.
LineDialogSupport::StockMove TZoekenAccessoiresForm::stockOfDelete() const
{
    // The line gives back what it took.
    return [](Database &db, int number, int sequence) {
        if (const std::optional<StockMutations::PartLine> stored = PartLineStock::storedLine(db, number, sequence))
            StockMutations::reversePartLine(db, *stored);
    };
}
