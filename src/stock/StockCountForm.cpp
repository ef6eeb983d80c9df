/*
 * Looks up an article by supplier key and article number and records how many are in stock. The
 * form is either browsing or counting, as m_counting says. While browsing, typing in the search
 * edits or moving the article cursor refreshes the display; WijzigenBitBtnClick then puts a
 * CountTable row in edit or insert, and OpslaanBitBtnClick posts it or AnnulerenBitBtnClick
 * cancels it. Search edits and article cursor drive each other, so m_following is set while one
 * side updates the other, which keeps the signals from looping.
 */
#include "stock/StockCountForm.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using FormWidgets::button;
using FormWidgets::named;

namespace
{

const QString LevKey = QStringLiteral("LevKey");
// WerkelijkEdit holds three digits.
constexpr int MaxCount = 999;

} // namespace

// The kind is kept by reference and must outlive the form, while the article table becomes the
// form's child. CountTable is opened before ArticleTable because the first article reaches
// followRecord, which searches the counts.
StockCountForm::StockCountForm(const StockCount::Kind &kind, Table *articles)
    : ArticleTable(articles), CountTable(new Table(*RovenaDataModule->RovenaDataBase, kind.countTable, this)),
      m_kind(kind)
{
    ArticleTable->setParent(this);
    ZoekPanel = named(new QWidget, "ZoekPanel");
    m_searchLayout = new QHBoxLayout(ZoekPanel);
    m_searchLayout->setContentsMargins(0, 0, 0, 0);
    ZoekEditLev = named(new QLineEdit, "ZoekEditLev");
    ZoekEditLev->setMaxLength(3);
    FormWidgets::keepUpperCase(ZoekEditLev);
    // The supplier key too: three capitals of the widest kind stay in view on a small screen.
    ZoekEditLev->setMinimumWidth(ZoekEditLev->fontMetrics().horizontalAdvance(QString(3, QLatin1Char('W'))) +
                                 12);
    ZoekEditArt = named(new QLineEdit, "ZoekEditArt");
    ZoekEditArt->setMaxLength(15);
    // On a small screen the window is narrower than it asks and the row's edits give way first:
    // the article number keeps room for all its characters.
    ZoekEditArt->setMinimumWidth(ZoekEditArt->fontMetrics().horizontalAdvance(QString(15, QLatin1Char('0'))) +
                                 12);
    m_searchLayout->addWidget(new QLabel(QStringLiteral("Artikel")));
    m_searchLayout->addWidget(ZoekEditLev);
    m_searchLayout->addWidget(ZoekEditArt, 1);

    GegevensPanel = named(new QWidget, "GegevensPanel");
    m_fields = new QFormLayout(GegevensPanel);
    GegevensPanel->setEnabled(false);

    DBNavigator = named(new RecordNavigator, "DBNavigator");
    DBNavigator->drive(*ArticleTable);

    WerkelijkPanel = named(new QWidget, "WerkelijkPanel");
    auto *countRow = new QHBoxLayout(WerkelijkPanel);
    WerkelijkEdit = named(new DigitsEdit, "WerkelijkEdit");
    WerkelijkEdit->setMaxLength(3);
    WerkelijkSpinButton = named(new QWidget, "WerkelijkSpinButton");
    auto *up = named(new QToolButton(WerkelijkSpinButton), "WerkelijkSpinButtonUp");
    up->setArrowType(Qt::UpArrow);
    auto *down = named(new QToolButton(WerkelijkSpinButton), "WerkelijkSpinButtonDown");
    down->setArrowType(Qt::DownArrow);
    auto *spin = new QVBoxLayout(WerkelijkSpinButton);
    spin->setContentsMargins(0, 0, 0, 0);
    spin->setSpacing(0);
    spin->addWidget(up);
    spin->addWidget(down);
    countRow->addWidget(new QLabel(QStringLiteral("Werkelijk aantal op voorraad")));
    countRow->addWidget(WerkelijkEdit);
    countRow->addWidget(WerkelijkSpinButton);
    countRow->addStretch();

    WijzigenBitBtn = button("WijzigenBitBtn", QStringLiteral("&Wijzigen"));
    OpslaanBitBtn = button("OpslaanBitBtn", QStringLiteral("&Opslaan"));
    AnnulerenBitBtn = button("AnnulerenBitBtn", QStringLiteral("&Annuleren"));
    AfsluitenBitBtn = button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(DBNavigator);
    buttons->addStretch();
    for (QPushButton *b : {WijzigenBitBtn, OpslaanBitBtn, AnnulerenBitBtn, AfsluitenBitBtn})
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ZoekPanel);
    layout->addWidget(GegevensPanel);
    layout->addWidget(WerkelijkPanel);
    layout->addLayout(buttons);
    m_browseOnly = {WijzigenBitBtn, AfsluitenBitBtn, DBNavigator, ZoekPanel};

    connect(WijzigenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &StockCountForm::WijzigenBitBtnClick));
    connect(OpslaanBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &StockCountForm::OpslaanBitBtnClick));
    connect(AnnulerenBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &StockCountForm::AnnulerenBitBtnClick));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::close);
    connect(up, &QToolButton::clicked, this, guardedSlot([this] { WerkelijkSpinButtonClick(1); }));
    connect(down, &QToolButton::clicked, this, guardedSlot([this] { WerkelijkSpinButtonClick(-1); }));
    connect(ZoekEditArt, &QLineEdit::textChanged, this, guardedSlot([this] { articleTyped(); }));
    // Another supplier key refreshes only the count; the article cursor stays until the article
    // number changes or WijzigenBitBtnClick locates with both texts.
    connect(ZoekEditLev, &QLineEdit::textChanged, this, guardedSlot([this] {
                if (!m_counting && !m_following && !ZoekEditLev->text().isEmpty())
                    showCount();
            }));
    connect(ArticleTable, &Dataset::recordChanged, this, guardedSlot([this] { followRecord(); }));

    CountTable->open(); // opening the articles shows the first one's count
    ArticleTable->open();
    setCounting(false);
}

// Without a field the edit stays out of m_shown, so showArticle does not touch it and the subclass
// has to fill and clear it in showMore.
QLineEdit *StockCountForm::addShown(const char *name, const QString &caption, const QString &field)
{
    auto *edit = named(new QLineEdit, name);
    edit->setReadOnly(true);
    m_fields->addRow(caption, edit);
    if (!field.isEmpty())
        m_shown << qMakePair(edit, field);
    return edit;
}

void StockCountForm::addShownWidget(QWidget *widget)
{
    m_fields->addRow(QString(), widget);
}

// When the typed article was not found, the query is skipped, as the table's current record would
// supply another article's value.
QString StockCountForm::shownName(const char *sql, const QString &field, bool found) const
{
    if (!found)
        return QString();
    return ArticleTable->database()
        .selectValue(QString::fromLatin1(sql), {ArticleTable->field(field).value()})
        .toString();
}

QPushButton *StockCountForm::addLookupButton(const char *name, const QString &caption)
{
    QPushButton *b = button(name, caption);
    // Beside the search edits but not in their panel, which is off while counting anyway.
    m_searchLayout->addWidget(b);
    m_browseOnly << b;
    return b;
}

// While counting, the focus is left alone, so coming back from another window does not pull the
// user away from the number.
bool StockCountForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && !m_counting)
        ZoekEditLev->setFocus(Qt::OtherFocusReason);
    return QDialog::event(event);
}

void StockCountForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The first article was reached while the constructor ran, before the form's own fields were
    // there to show it: shown now, as every article reached later is.
    if (!m_firstShown) {
        // Set before the call, so that followRecord is run from here once, however that run ends.
        m_firstShown = true;
        runGuarded([this] { followRecord(); });
    }
    ZoekEditLev->setFocus(Qt::OtherFocusReason);
}

void StockCountForm::followRecord()
{
    if (m_counting || m_following || !ArticleTable->isActive() || ArticleTable->isEmpty())
        return;
    // Without the flag each setText would start a search with half a key. Going from ABC/100 to
    // DEF/200, the edits read DEF/100 after the first setText, and the textChanged handler would
    // look up a count for that pair.
    m_following = true;
    ZoekEditLev->setText(ArticleTable->field(LevKey).asString());
    ZoekEditArt->setText(ArticleTable->field(m_kind.codeField).asString());
    m_following = false;
    showArticle(true);
    showCount();
}

// May move ArticleTable's cursor, and recordChanged then calls followRecord; both callers set
// m_following around it so that the typed texts are not overwritten.
bool StockCountForm::locateArticle()
{
    return ArticleTable->locate({m_kind.codeField, LevKey},
                                {ZoekEditArt->text().trimmed(), ZoekEditLev->text().trimmed()},
                                LocateOptions{true, false});
}

// Searches by the texts in the search edits, not by the current article. On success CountTable
// stands on the row that showCount reads and WijzigenBitBtnClick edits.
bool StockCountForm::locateCount()
{
    return CountTable->locate({m_kind.codeField, LevKey},
                              {ZoekEditArt->text().trimmed(), ZoekEditLev->text().trimmed()},
                              LocateOptions{true, false});
}

void StockCountForm::articleTyped()
{
    if (m_counting || m_following || ZoekEditArt->text().isEmpty())
        return;
    m_following = true; // the search edits keep what was typed while the cursor moves
    const bool found = locateArticle();
    m_following = false;
    showArticle(found);
    if (found)
        showCount();
}

void StockCountForm::showArticle(bool found)
{
    for (const auto &[edit, field] : m_shown)
        edit->setText(found ? ArticleTable->field(field).displayText() : QString());
    showMore(found);
}

// An article without a count row shows an empty edit, which tells it apart from one counted as 0.
void StockCountForm::showCount()
{
    if (!locateCount()) {
        WerkelijkEdit->clear();
        return;
    }
    WerkelijkEdit->setText(QString::number(CountTable->field(QStringLiteral("Voorraad")).asInteger()));
}

void StockCountForm::setCounting(bool counting)
{
    // The flag and the widgets change together, so that the search key cannot be altered while a
    // row of CountTable is being edited.
    m_counting = counting;
    for (QWidget *w : m_browseOnly)
        w->setEnabled(!counting);
    OpslaanBitBtn->setEnabled(counting);
    AnnulerenBitBtn->setEnabled(counting);
    WerkelijkPanel->setEnabled(counting);
}

void StockCountForm::WijzigenBitBtnClick()
{
    // Located again because the search texts may no longer match the current article: the supplier
    // key may have changed, or the last search found nothing.
    m_following = true;
    const bool found = locateArticle();
    m_following = false;
    if (!found) {
        Prompts::information(QStringLiteral("Geen juist artikel geselecteerd !"));
        ZoekEditLev->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Comes before setFocus, since a disabled WerkelijkEdit cannot take the focus.
    setCounting(true);
    WerkelijkEdit->setFocus(Qt::OtherFocusReason);
    WerkelijkEdit->selectAll();
    // The count keeps the key it is stored under; a new one takes the article's.
    if (locateCount()) {
        CountTable->edit();
    } else {
        CountTable->insert();
        CountTable->field(LevKey).setValue(ArticleTable->field(LevKey).value());
        CountTable->field(m_kind.codeField).setValue(ArticleTable->field(m_kind.codeField).value());
        CountTable->field(QStringLiteral("Voorraad")).setValue(0);
    }
    // Copied at each count, so a recount also takes over a changed barcode, type or sub-group.
    // Texts are cut to the size the kind gives: with a barcodeSize of 15, a text of 20 characters
    // keeps its first 15. Null is passed on as it is, since toString would turn it into an empty
    // text.
    const QVariant barcode = ArticleTable->field(QStringLiteral("Barcode")).value();
    const QVariant type = ArticleTable->field(m_kind.typeField).value();
    CountTable->field(QStringLiteral("Barcode"))
        .setValue(barcode.isNull() ? barcode : QVariant(barcode.toString().left(m_kind.barcodeSize)));
    CountTable->field(QStringLiteral("Omschryving"))
        .setValue(type.isNull() ? type : QVariant(type.toString().left(m_kind.descriptionSize)));
    CountTable->field(QStringLiteral("SubGroep")).setValue(ArticleTable->field(m_kind.subGroupField).value());
}

// An empty edit means 0. Text that is not an integer gives a message, sends the focus to
// focusOnError and returns nullopt, on which both callers stop without changing the count.
std::optional<int> StockCountForm::typedCount(QWidget *focusOnError)
{
    const QString text = WerkelijkEdit->text().trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok) {
        Prompts::error(
            QStringLiteral("Het werkelijk aantal \"%1\" is geen geheel getal.").arg(WerkelijkEdit->text()));
        focusOnError->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    }
    return value;
}

void StockCountForm::OpslaanBitBtnClick()
{
    if (!m_counting)
        return;
    const std::optional<int> count = typedCount(WerkelijkEdit);
    if (!count)
        return;
    CountTable->field(QStringLiteral("Voorraad")).setValue(*count);
    // After a failed post the handler returns before setCounting(false), so the form stays in
    // counting with the number still typed, to be saved again or cancelled. A duplicate key gets
    // its own message; other database errors show theirs.
    try {
        CountTable->post();
    } catch (const KeyViolation &) {
        Prompts::error(QStringLiteral("Het ingegeven artikel bestaat reeds"));
        ZoekEditLev->setFocus(Qt::OtherFocusReason);
        return;
    } catch (const DatabaseError &error) {
        Prompts::error(error.message());
        ZoekEditLev->setFocus(Qt::OtherFocusReason);
        return;
    }
    CountTable->refresh();
    setCounting(false);
    // Has to follow setCounting(false), as ZoekPanel is disabled until then.
    ZoekEditLev->setFocus(Qt::OtherFocusReason);
}

void StockCountForm::AnnulerenBitBtnClick()
{
    if (m_counting) {
        setCounting(false);
        // The pending change is dropped before showCount moves CountTable's cursor. showCount then
        // puts back the stored number, or clears the edit if there is none.
        CountTable->cancel();
        showCount();
    }
    ZoekEditLev->setFocus(Qt::OtherFocusReason);
}

void StockCountForm::WerkelijkSpinButtonClick(int by)
{
    if (!m_counting)
        return;
    const std::optional<int> count = typedCount(WerkelijkEdit);
    if (!count)
        return;
    // Keeps the result from 0 to MaxCount: 999 up stays 999, 0 down stays 0, and an empty edit up
    // gives 1.
    WerkelijkEdit->setText(QString::number(qBound(0, *count + by, MaxCount)));
}

void StockCountForm::showChosen(const std::optional<ChosenArticle> &chosen)
{
    // Lifted first, because a range left on ArticleTable could hide the chosen article from
    // locate. When the cursor moves, recordChanged brings the article into the edits through
    // followRecord; with nothing chosen, only the range and the focus change.
    ArticleTable->cancelRange();
    if (chosen)
        ArticleTable->locate({m_kind.codeField, LevKey}, {chosen->code, chosen->levKey},
                             LocateOptions{true, false});
    ZoekEditLev->setFocus(Qt::OtherFocusReason);
}
