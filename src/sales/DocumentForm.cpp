/*
 * Runs an order or a picked document on screen: its views, line dialogs, memo, removal and
 * closing. A subclass registers its tables with addView and addLineView, then calls
 * wireDocumentControls, and showDocument filters those tables on one number. OrderNummer is the
 * number used for writing and m_shownNumber the one the views are filtered on; they may differ
 * while a line dialog saves, and afterLineDialog brings them together again. VolgNummer holds the
 * last line number, with 0 for no lines. Memo and removal go through writeOwn, which passes on
 * what the form believes about the document in loaded() and puts the screen right when the write
 * is refused.
 */
#include "sales/DocumentForm.h"

#include "masterdata/klant.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlName.h"
#include "platform/db/Table.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "sales/DocumentMoves.h"
#include "sales/LineDialogs.h"
#include "sales/SalesTables.h"
#include "shell/Menu.h"
#include "shell/ZomDatM.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using LineKind = SalesDocuments::LineKind;

// RovenaDataModule has to exist before a form is made: the tables come from it, and m_db is a
// plain pointer to a database it goes on owning.
DocumentForm::DocumentForm(const QString &mode, const Settings &settings)
    : KlantTable(RovenaDataModule->KlantTable(this)), RglOnderTable(RovenaDataModule->RglOnderTable(this)),
      RglWerkpTable(RovenaDataModule->RglWerkpTable(this)), m_db(RovenaDataModule->RovenaDataBase.get()),
      m_mode(mode), m_settings(settings)
{
    setObjectName(settings.objectName);
    setWindowTitle(settings.caption);
}

DocumentForm::~DocumentForm()
{
    // done() normally clears these globals. The comparison keeps a form that is destroyed from
    // wiping the ZoekBron another form has set.
    if (ZoekBron == m_settings.zoekBron) { // a form that never opened
        ZoekBron.clear();
        OpenVanuitOrder = false;
    }
    // Cuts the tables' signals to this form before its members are gone, so that a late signal
    // does not call into a half-destroyed object.
    KlantTable->disconnect(this);
    for (const View &view : m_views)
        view.table->disconnect(this);
}

// A view without a line kind or grid: lineTable and lineGrid pass it by, but it is filtered and
// refreshed with the others, on its own key field.
void DocumentForm::addView(Table *table, const char *keyField)
{
    m_views.append(View{table, QString::fromLatin1(keyField), std::nullopt, nullptr});
}

// Register one view for a line kind: lineTable and lineGrid return the first match.
void DocumentForm::addLineView(LineKind kind, Table *table, DataGrid *grid)
{
    m_views.append(View{table, QStringLiteral("FactuurNr"), kind, grid});
}

// Call this after the views are registered and the controls made, because the loop below puts the
// double-click filter on the grids known at that moment.
void DocumentForm::wireDocumentControls(QPushButton *partButton, QPushButton *finishButton)
{
    m_finishButton = finishButton;
    using Self = DocumentForm;
    connect(OnderhoudBitButton, &QPushButton::clicked, this, guardedSlot(this, &Self::OnderhoudBitButtonClick));
    connect(MemoBitBtn, &QPushButton::clicked, this, guardedSlot(this, &Self::MemoBitBtnClick));
    connect(partButton, &QPushButton::clicked, this, guardedSlot([this] {
                if (mayAddLines(LineKind::Part))
                    repeatLines(LineKind::Part);
            }));
    connect(WerkzaamhedenBitButton, &QPushButton::clicked, this, guardedSlot([this] {
                if (mayAddLines(LineKind::Labour))
                    repeatLines(LineKind::Labour);
            }));
    // Also a double click beside the rows: an empty grid says so.
    for (const View &view : m_views)
        if (view.grid)
            view.grid->viewport()->installEventFilter(this);
    connect(finishButton, &QPushButton::clicked, this, guardedSlot(this, &Self::DoorgaanClick));
    connect(NieuweOrderBitBtn, &QPushButton::clicked, this, guardedSlot(this, &Self::NieuweOrderBitBtnClick));
    connect(VerwijderenBitBtn, &QPushButton::clicked, this, guardedSlot(this, &Self::VerwijderenBitBtnClick));
    // accept() ends in done(), which takes back what install() set.
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::accept);

    // Last, since it reaches just the child widgets that exist by now.
    routeFormKeys(this);
}

void DocumentForm::install()
{
    // Claims the global and the opener for this form; done() releases both.
    ZoekBron = m_settings.zoekBron;
    CustomerFormOpener::install(m_settings.zoekBron, this);
}

void DocumentForm::openDocument(const std::function<void()> &open)
{
    const bool opened = runGuarded([this, &open] {
        // KLANT opens first, because the form's own step may look up a customer in it, as
        // showPicked does. A failure in either step sets NietOpenen.
        KlantTable->open();
        open();
    });
    if (!opened)
        NietOpenen = true;
}

QLineEdit *DocumentForm::figureEdit(const char *name)
{
    auto *edit = FormWidgets::named(new QLineEdit, name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setAlignment(Qt::AlignRight);
    edit->setStyleSheet(QStringLiteral("QLineEdit { background-color: #ffffe1; }"));
    return edit;
}

void DocumentForm::showDocument(int number)
{
    // Remembers what the screen shows, apart from OrderNummer, which a save can move on.
    m_shownNumber = number;
    m_headerCustomer = SalesDocuments::headerCustomer(*m_db, number);
    OrdernummerEdit->setText(QString::number(number));
    for (const View &view : m_views) {
        // The old filter goes and the new one is in place before the table is read, so a first
        // open as well as a later refresh fetches the rows of this number.
        view.table->clearFilters();
        view.table->addFilter(view.keyField, Table::FilterOp::Equal, number);
        if (view.table->isActive())
            view.table->refresh();
        else
            view.table->open();
    }
}

void DocumentForm::refreshViews()
{
    for (const View &view : m_views)
        view.table->refresh();
}

Table *DocumentForm::lineTable(LineKind kind) const
{
    for (const View &view : m_views)
        if (view.kind == kind)
            return view.table;
    return nullptr;
}

DataGrid *DocumentForm::lineGrid(LineKind kind) const
{
    for (const View &view : m_views)
        if (view.kind == kind)
            return view.grid;
    return nullptr;
}

std::optional<int> DocumentForm::currentLine(LineKind kind) const
{
    Table *table = lineTable(kind);
    // No view of this kind, a closed table and an empty one give the same answer: no line.
    if (!table || !table->isActive() || table->isEmpty())
        return std::nullopt;
    return table->field(QStringLiteral("VolgNr")).asInteger();
}

bool DocumentForm::hasCurrentLine(LineKind kind) const
{
    if (currentLine(kind))
        return true;
    Prompts::information(QStringLiteral("Er is geen juiste regel geselecteerd"));
    return false;
}

bool DocumentForm::showPicked(bool credit, int number, int customer)
{
    if (credit) {
        // On this path the number argument is not used; AanmakenCreditOrder has to leave the
        // credit's number in OrderNummer.
        if (!AanmakenCreditOrder()) {
            NietOpenen = true;
            return false;
        }
    } else {
        OrderNummer = number;
    }
    NieuwFactuurNummer = OrderNummer;
    // A document that is gone takes no write either: it is expected as an invoice.
    m_pickedStatus = SalesDocuments::status(*m_db, OrderNummer).value_or(1);
    // Reads the header's customer before setCustomerText starts the look-up, so customerShown runs
    // with m_headerCustomer already up to date.
    showDocument(OrderNummer);
    setCustomerText(QString::number(customer));
    return true;
}

bool DocumentForm::makeCredit(const std::function<int()> &make)
{
    try {
        // When make() throws, the assignment does not happen and OrderNummer keeps its old value.
        // Errors other than the two caught here go on to the caller.
        OrderNummer = make();
        return true;
    } catch (const DatabaseError &error) {
        Prompts::error(error.message());
    } catch (const AmountOutOfRange &error) {
        Prompts::error(error.message());
    }
    return false;
}

void DocumentForm::reloadOrder()
{
    refreshViews();
    // Takes the last line number from the stored lines again, before SchrijfFactuurTable runs.
    VolgNummer = SalesDocuments::totals(*m_db, OrderNummer).lastSequence;
    SchrijfFactuurTable();
}

void DocumentForm::afterUnfinishedDialog()
{
    if (m_finishedElsewhere)
        showFinishedElsewhere();
    else
        refreshViews();
}

QString DocumentForm::openCustomerMaintenance()
{
    OpenVanuitOrder = true;
    // Emptied first, so a maintenance form that hands nothing back does not return the customer of
    // an earlier visit.
    KlantUitOnderhoud.clear();
    {
        auto form = ModalForms::create<TOnderhoudKlantGegevensForm>(*m_db);
        ModalForms::show(form.get());
    }
    return KlantUitOnderhoud;
}

void DocumentForm::documentWritten(bool hasHeader)
{
    m_hasLines = hasHeader;
    followStoredCustomer();
}

void DocumentForm::followStoredCustomer()
{
    m_headerCustomer = SalesDocuments::headerCustomer(*m_db, OrderNummer);
    // The stored header wins over the screen. With 12 shown and 15 in the header, 15 is put in
    // ZoekEdit and looked up. A 0 on either side means there is nothing to compare, and the screen
    // stays.
    if (m_customer != 0 && m_headerCustomer != 0 && m_headerCustomer != m_customer)
        setCustomerText(QString::number(m_headerCustomer));
}

// The number stays as typed; looked up again it finds no customer, so no write names it and the
// user chooses one before the next line.
void DocumentForm::customerGone()
{
    lookUpCustomer(ZoekEdit->text());
}

// Runs one write and returns true when it went through. The two refusals caught here are reported
// and the screen is adjusted, so a caller that gets false has nothing left to tell the user. Other
// exceptions pass through to the caller.
bool DocumentForm::writeOwn(const std::function<void()> &write)
{
    try {
        write();
        followStoredCustomer();
        return true;
    } catch (const SalesDocuments::FinishedElsewhere &gone) {
        Prompts::error(gone.message());
        showFinishedElsewhere();
        return false;
    } catch (const SalesDocuments::CustomerGone &gone) {
        Prompts::error(gone.message());
        customerGone();
        return false;
    }
}

void DocumentForm::showFinishedElsewhere()
{
    // Dropped before moving on, so the next dialog does not find the flag still set.
    m_finishedElsewhere = false;
    if (normal())
        continueWithNextOrder();
    else
        showPickedAgain();
}

int DocumentForm::numberForSave(Database &db)
{
    // Once the number is fixed it is returned unchanged. While it may still move, the confirmed
    // one can differ: an order shown as 500 may be saved as 501. OrderNummer and the edit then
    // follow at once, but m_shownNumber stays 500 until afterLineDialog compares them.
    if (!numberMayMove())
        return OrderNummer;
    OrderNummer = SalesDocuments::confirmNewOrderNumber(db, OrderNummer);
    OrdernummerEdit->setText(QString::number(OrderNummer));
    return OrderNummer;
}

void DocumentForm::giveBackLineNumber(int sequence)
{
    // Only the last number handed out can be taken back: with VolgNummer 4, giving back 4 makes it
    // 3, while giving back 2 changes nothing, so that 3 and 4 are not handed out a second time.
    if (sequence == VolgNummer)
        --VolgNummer;
}

bool DocumentForm::isPosted() const
{
    return SalesDocuments::isPosted(*m_db, OrderNummer);
}

// An order has a header from its first line on (numberForSave confirms the number of that line);
// a picked document is the one the picker showed.
SalesDocuments::Loaded DocumentForm::loaded() const
{
    if (!normal())
        return SalesDocuments::Loaded::withStatus(m_pickedStatus).naming(m_headerCustomer);
    return (m_hasLines ? SalesDocuments::Loaded::withStatus(0) : SalesDocuments::Loaded::newOrder())
        .naming(m_headerCustomer);
}

QString DocumentForm::ZoekEditText() const
{
    return ZoekEdit->text();
}

bool DocumentForm::repeats(LineKind kind) const
{
    // Without a main window (a form opened on its own) a dialog opens once.
    if (!Hoofdmenu)
        return false;
    // The settings hold pointers to members of the main window, so the option is read anew after
    // each dialog and a change made meanwhile counts.
    return Hoofdmenu->*(kind == LineKind::Part ? m_settings.repeatParts : m_settings.repeatLabour);
}

void DocumentForm::repeatLines(LineKind kind)
{
    bool *stop = nullptr;
    if (Hoofdmenu)
        stop = kind == LineKind::Part ? &Hoofdmenu->StopHerhalenAccessoires : &Hoofdmenu->StopHerhalenWerkzaamheden;
    // An earlier round may have left the flag set, and that would end this one after its first
    // dialog.
    if (stop)
        *stop = false;
    for (;;) {
        const bool shown = openLineDialog(kind);
        // The dialog opens at least once. The round ends when it was not shown, when repeating is
        // off for this kind, or when the stop flag was set in the meantime.
        if (!shown || !repeats(kind) || (stop && *stop))
            break;
    }
}

bool DocumentForm::openLineDialog(LineKind kind)
{
    // Both values are kept from before the dialog, because a save inside it changes OrderNummer
    // and VolgNummer. afterLineDialog needs them to tell a saved first line from a dialog that
    // saved nothing.
    m_numberMayMoveBeforeDialog = numberMayMove();
    m_volgNummerBeforeDialog = VolgNummer;
    const bool shown = LineDialogs::open(kind, this, *this);
    afterLineDialog(kind);
    return shown;
}

// The first line may have moved the order onto another number (numberForSave).
void DocumentForm::afterLineDialog(LineKind kind)
{
    if (m_finishedElsewhere) {
        showFinishedElsewhere();
        return;
    }
    // Until a new order's first line is saved nothing under its number is this form's: rows there
    // belong to a document re-keyed onto it meanwhile. A dialog that saved nothing leaves the screen
    // as it was; a number its failed save moved on to went back to the counter with the rollback, so
    // the order returns to its own number (the next save moves it again) rather than keep one that
    // another workstation may be handed.
    if (m_numberMayMoveBeforeDialog && VolgNummer <= m_volgNummerBeforeDialog) {
        // For example, 500 is on screen, a failed save moved OrderNummer to 501 and VolgNummer is
        // still 0: the order is 500 again.
        OrderNummer = m_shownNumber;
        OrdernummerEdit->setText(QString::number(OrderNummer));
        return;
    }
    // A first line saved under 501 while the views show 500 needs all views filtered anew. With
    // the same number, refreshing the table of this line kind is enough.
    if (m_shownNumber != OrderNummer)
        showDocument(OrderNummer);
    else
        lineSaved(kind);
    SchrijfFactuurTable();
}

void DocumentForm::lineSaved(LineKind kind)
{
    // Expects a view of this kind to be registered; lineTable gives null otherwise.
    lineTable(kind)->refresh();
}

void DocumentForm::gridDoubleClicked(LineKind kind)
{
    // Reset before the question, so a refusal leaves it false; it is true by the time the dialog
    // opens.
    RegelWijzigen = false;
    if (!mayChangeLine(kind))
        return;
    RegelWijzigen = true;
    openLineDialog(kind);
}

void DocumentForm::showMemoButton()
{
    const bool memo = !memoText().isEmpty();
    MemoBitBtn->setText(memo ? QStringLiteral("&Memo") : QStringLiteral("&Maak memo"));
    MemoBitBtn->setStyleSheet(memo ? QStringLiteral("QPushButton:enabled { color: red; }")
                                   : QStringLiteral("QPushButton:enabled { color: black; }"));
}

void DocumentForm::MemoBitBtnClick()
{
    // Without lines there is no stored order yet to write a memo to.
    if (VolgNummer == 0)
        return;
    // editMemo without a result leaves the text alone; otherwise the assignment goes through the
    // reference that memoText() returns.
    if (const std::optional<QString> memo = editMemo(memoText()))
        memoText() = *memo;
    showMemoButton();
    writeOwn([this] { SalesDocuments::writeMemo(*m_db, OrderNummer, memoText(), loaded()); });
}

void DocumentForm::NieuweOrderBitBtnClick()
{
    // Comes before the check, so the customer can be chosen again even when there is nothing to
    // park.
    setCustomerControlsEnabled(true);
    if (VolgNummer == 0) {
        Prompts::information(QStringLiteral("Er zijn nog geen orderregels ingevoerd"));
        if (m_settings.focusCustomerWhenNothingToPark)
            ZoekEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (mayPark())
        continueWithNextOrder();
}

void DocumentForm::VerwijderenBitBtnClick()
{
    if (VolgNummer == 0) {
        Prompts::information(QStringLiteral("Er zijn geen orderregels ingevoerd"));
        return;
    }
    if (!Prompts::yesNo(QStringLiteral("Wilt u alle regels verwijderen van de order ??")))
        return;
    try {
        // False means writeOwn has already reported the refusal and adjusted the screen, so
        // orderDeleted must not run.
        if (!writeOwn([this] { DocumentMoves::deleteOrder(*m_db, OrderNummer, loaded()); }))
            return;
    } catch (const SalesDocuments::DocumentRefused &refused) {
        // Nothing was deleted: the order stays on screen as it was, a picked one with its customer.
        Prompts::error(refused.message());
        refreshViews();
        return;
    }
    orderDeleted();
}

bool DocumentForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        for (const View &view : m_views)
            if (view.grid && watched == view.grid->viewport()) {
                // addLineView sets the grid and the kind together, so a view with a grid has a
                // kind to read here.
                const LineKind kind = *view.kind;
                runGuarded([this, kind] { gridDoubleClicked(kind); });
                return true;
            }
    // The widget that got the key is passed as its origin. A key the panel does not take goes on
    // to QDialog, and from there to the widget itself.
    if (event->type() == QEvent::KeyPress &&
        handleCustomerKey(static_cast<QKeyEvent *>(event), qobject_cast<QWidget *>(watched)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void DocumentForm::keyPressEvent(QKeyEvent *event)
{
    // For keys that arrive at the form itself; the focus widget then stands in for the origin.
    if (!handleCustomerKey(event, QApplication::focusWidget()))
        QDialog::keyPressEvent(event);
}

// A new order starts at the customer; a picked document at its finishing.
void DocumentForm::focusFirst()
{
    (normal() ? static_cast<QWidget *>(ZoekEdit) : m_finishButton)->setFocus(Qt::OtherFocusReason);
}

void DocumentForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    focusFirst();
    ClearRememberedCustomerSearch();
}

bool DocumentForm::event(QEvent *event)
{
    // Happens each time the window becomes active again, for example after a dialog closes, and so
    // moves the focus back to the starting control.
    if (event->type() == QEvent::WindowActivate) {
        ClearRememberedCustomerSearch();
        focusFirst();
    }
    return QDialog::event(event);
}

void DocumentForm::done(int result)
{
    // Runs for accept and reject alike and undoes install() before the dialog closes, so the
    // opener no longer holds a form that may be destroyed next.
    ZoekBron.clear();
    OpenVanuitOrder = false;
    CustomerFormOpener::install(m_settings.zoekBron, nullptr);
    QDialog::done(result);
}
