/*
 * Finds a customer and shows the details, whichever way the user gets there. Typing, the search
 * dialogs, the navigator and the arrow keys all come down to the text of ZoekEdit, and a change of
 * that text runs lookUpCustomer. That method sets KlantGevonden, m_customer and the address edits
 * together and then tells the form through customerShown. makeCustomerControls has to come first,
 * since the other methods use the controls and the form, database and table pointers it stores.
 * routeFormKeys belongs at the end, when the form's widgets exist.
 */
#include "sales/CustomerPanel.h"

#include "masterdata/ZknKlanF.h"
#include "masterdata/ZknKlanH.h"
#include "masterdata/ZknKlanN.h"
#include "masterdata/ZknKlanP.h"
#include "masterdata/ZknKlant.h"
#include "platform/db/Table.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/SlotGuard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <limits>

using FormWidgets::named;

namespace
{
// Without a focus policy the edit is skipped by Tab and clicks, so the focus does not land in an
// edit where F2 and the arrow keys are left alone.
QLineEdit *readOnlyEdit(const char *name)
{
    auto *edit = named(new QLineEdit, name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

// Whether the widget is, or lies inside, an edit, a box or a grid: those keep F2 and the arrows,
// also when they pass a key on to their parents.
bool inEditOrGrid(const QWidget *widget, const QWidget *form)
{
    // Walks up the parents, because the focus or the event may be on an inner widget: a grid's
    // viewport is no item view itself, but its parent is. The walk stops at the form, and a null
    // widget gives false.
    for (const QWidget *w = widget; w && w != form; w = w->parentWidget())
        if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractItemView *>(w) ||
            qobject_cast<const QComboBox *>(w))
            return true;
    return false;
}
} // namespace

void CustomerPanel::makeCustomerControls(QDialog *form, Database &db, Table &klant, Searches searches,
                                         const QString &onderhoudCaption)
{
    // The panel keeps plain pointers and owns none of the three, so they must stay alive as long
    // as it is used.
    m_form = form;
    m_panelDb = &db;
    m_klant = &klant;
    using FormWidgets::button;
    ZoekEdit = named(new QLineEdit, "ZoekEdit");
    // Dots may be typed, but lookUpCustomer accepts whole numbers, so a text such as 12.5 leaves
    // the form without a customer.
    ZoekEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), ZoekEdit));
    ZoekenNaamBitBtn = button("ZoekenNaamBitBtn", QStringLiteral("Naa&m"), m_form);
    ZoekenTelefoonBitBtn = button("ZoekenTelefoonBitBtn", QStringLiteral("Te&lnr"), m_form);
    ZoekenPostcodeBitBtn = button("ZoekenPostcodeBitBtn", QStringLiteral("&Pc"), m_form);
    // With Searches::Basic these two pointers stay null, which is why the loops over the buttons
    // test for null.
    if (searches == Searches::WithBikeFields) {
        ZoekenFrameNrBitBtn = button("ZoekenFrameNrBitBtn", QStringLiteral("&Frame"), m_form);
        ZoekenKentekenBitBtn = button("ZoekenKentekenBitBtn", QStringLiteral("&Kent."), m_form);
    }
    KlantDBNavigator = named(new RecordNavigator(m_form), "KlantDBNavigator");
    VoorNaamEdit = readOnlyEdit("VoorNaamEdit");
    NaamEdit = readOnlyEdit("NaamEdit");
    StraatEdit = readOnlyEdit("StraatEdit");
    HsNrEdit = readOnlyEdit("HsNrEdit");
    PcEdit = readOnlyEdit("PcEdit");
    PlaatsEdit = readOnlyEdit("PlaatsEdit");
    RekeningnummerEdit = readOnlyEdit("RekeningnummerEdit");
    KengetalEdit = readOnlyEdit("KengetalEdit");
    TelefoonEdit = readOnlyEdit("TelefoonEdit");
    OnderhoudBitButton = button("OnderhoudBitButton", onderhoudCaption, m_form);
    OnderhoudBitButton->setStyleSheet(QStringLiteral("QPushButton:enabled { color: blue; }"));

    // The panel is no QObject, so the form serves as context: these connections end when the form
    // is destroyed.
    QObject::connect(ZoekEdit, &QLineEdit::textChanged, m_form,
                     guardedSlot([this](const QString &text) { lookUpCustomer(text); }));
    const auto search = [this](QPushButton *button, void (CustomerPanel::*open)()) {
        if (button)
            QObject::connect(button, &QPushButton::clicked, m_form, guardedSlot(this, open));
    };
    search(ZoekenNaamBitBtn, &CustomerPanel::searchCustomer<TZoekenKlantenForm>);
    search(ZoekenTelefoonBitBtn, &CustomerPanel::searchCustomer<TZoekenKlantenTelefoonForm>);
    search(ZoekenPostcodeBitBtn, &CustomerPanel::searchCustomer<TZoekenKlantenPostcodeForm>);
    search(ZoekenFrameNrBitBtn, &CustomerPanel::searchCustomer<TZoekenKlantenFramenummerForm>);
    search(ZoekenKentekenBitBtn, &CustomerPanel::searchCustomer<TZoekenKlantenKentekenForm>);
    // Called before customerReached is connected below. Qt runs slots in the order of connection,
    // so whatever drive() connects to these signals runs before customerReached reads the row.
    KlantDBNavigator->drive(*m_klant);
    QObject::connect(m_klant, &Dataset::recordChanged, m_form, [this] {
        // A closed table has no first or last row to report, so the navigator keeps its position.
        if (m_klant->isActive())
            KlantDBNavigator->setPosition(m_klant->bof(), m_klant->eof());
    });
    for (auto signal : {&RecordNavigator::firstClicked, &RecordNavigator::priorClicked, &RecordNavigator::nextClicked,
                        &RecordNavigator::lastClicked})
        QObject::connect(KlantDBNavigator, signal, m_form, guardedSlot(this, &CustomerPanel::customerReached));
}

// Needs the controls of makeCustomerControls. Adding them to the layouts makes them children of
// the group, which is how they come to lie inside the form.
QGroupBox *CustomerPanel::customerGroup(QLayout *side) const
{
    auto *customer = named(new QGroupBox, "KlantPanel");
    auto *grid = new QGridLayout(customer);
    auto *numberRow = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{ZoekEdit, ZoekenNaamBitBtn, ZoekenTelefoonBitBtn,
                                                       ZoekenPostcodeBitBtn, ZoekenFrameNrBitBtn,
                                                       ZoekenKentekenBitBtn, KlantDBNavigator})
        if (w)
            numberRow->addWidget(w);
    grid->addWidget(new QLabel(QStringLiteral("Klantnummer")), 0, 0);
    grid->addLayout(numberRow, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Naam")), 1, 0);
    grid->addWidget(FormWidgets::pair(VoorNaamEdit, NaamEdit, 1, 3), 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Adres")), 2, 0);
    grid->addWidget(FormWidgets::pair(StraatEdit, HsNrEdit, 3, 1), 2, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Plaats")), 3, 0);
    grid->addWidget(FormWidgets::pair(PcEdit, PlaatsEdit, 1, 3), 3, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Bank/Giro")), 4, 0);
    grid->addWidget(RekeningnummerEdit, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Telefoon")), 5, 0);
    grid->addWidget(FormWidgets::pair(KengetalEdit, TelefoonEdit, 1, 3), 5, 1);
    // The form's own buttons stand in column 4 beside rows 1 to 5, under the number row.
    grid->addLayout(side, 1, 4, 5, 1);
    return customer;
}

void CustomerPanel::lookUpCustomer(const QString &text)
{
    // Done before the search, so the navigator comes back for a number that is not found as well.
    if (m_lookUpEnablesNavigator)
        KlantDBNavigator->setEnabled(true);
    bool whole = false;
    const qlonglong number = text.toLongLong(&whole);
    // The order matters: findKey runs last, for a number that fits an int. 3000000000 converts to
    // a qlonglong but lies above 2147483647, so it is refused here instead of being cast to a
    // different number. Empty text and 0 are refused too.
    const bool found = !text.isEmpty() && whole && number > 0 && number <= std::numeric_limits<int>::max() &&
                       m_klant->findKey({int(number)});
    KlantGevonden = found;
    m_customer = found ? m_klant->field(QStringLiteral("Nummer")).asInteger() : 0;
    const QList<QPair<QLineEdit *, const char *>> fields{
        {VoorNaamEdit, "VoorNaam"}, {NaamEdit, "Naam"}, {StraatEdit, "Straat"},
        {HsNrEdit, "Hsnr"},         {PcEdit, "Pc"},     {PlaatsEdit, "Plaats"},
        {RekeningnummerEdit, "Rekeningnummer"}, {KengetalEdit, "Kengetal"}, {TelefoonEdit, "Telefoon"}};
    // When nothing is found the edits are emptied, so the address of the previous customer does
    // not stay beside another number.
    for (const auto &[edit, field] : fields)
        edit->setText(found ? m_klant->field(QString::fromLatin1(field)).asString() : QString());
    // Comes last, so an override sees the flag, the number and the edits already in agreement.
    customerShown(found);
}

void CustomerPanel::setCustomerText(const QString &text)
{
    // setText with an unchanged text sends no textChanged, so the look-up is called directly. With
    // a different text the signal does it, and a direct call as well would look up twice.
    if (ZoekEdit->text() == text)
        lookUpCustomer(text);
    else
        ZoekEdit->setText(text);
}

void CustomerPanel::customerReached()
{
    // On an empty table there is no number to take over, and the customer on screen stays.
    if (!m_klant->isEmpty())
        setCustomerText(m_klant->field(QStringLiteral("Nummer")).asString());
}

template <class LookUp> void CustomerPanel::searchCustomer()
{
    {
        // The inner block destroys the dialog before the focus returns to ZoekEdit. A cancelled
        // dialog leaves the text as it was; choosing the number already there sends no signal and
        // so starts no new look-up.
        auto lookUp = ModalForms::create<LookUp>(*m_panelDb);
        ModalForms::show(lookUp.get());
        if (lookUp->Geselecteerd)
            ZoekEdit->setText(QString::number(lookUp->GekozenKlant));
    }
    ZoekEdit->setFocus(Qt::OtherFocusReason);
}

void CustomerPanel::setCustomerControlsEnabled(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{ZoekEdit, ZoekenNaamBitBtn, ZoekenTelefoonBitBtn,
                                                       ZoekenPostcodeBitBtn, ZoekenFrameNrBitBtn,
                                                       ZoekenKentekenBitBtn, KlantDBNavigator, OnderhoudBitButton})
        if (w)
            w->setEnabled(enabled);
}

bool CustomerPanel::handleCustomerKey(QKeyEvent *event, const QWidget *origin)
{
    // Arrow keys may carry the keypad modifier, so it counts as no modifier. Both the origin and
    // the focus widget are tested, because a key that an edit or grid ignores travels on to its
    // parents and would arrive here with a harmless origin.
    if ((event->modifiers() != Qt::NoModifier && event->modifiers() != Qt::KeypadModifier) ||
        inEditOrGrid(origin, m_form) || inEditOrGrid(QApplication::focusWidget(), m_form))
        return false;
    switch (event->key()) {
    case Qt::Key_F2:
        // With the button disabled F2 does nothing, yet it still counts as handled and goes no
        // further.
        if (ZoekenNaamBitBtn->isEnabled())
            runGuarded([this] { searchCustomer<TZoekenKlantenForm>(); });
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (KlantDBNavigator->isEnabled())
            runGuarded([this, up = event->key() == Qt::Key_Up] {
                // Moving the table does not change the customer by itself; customerReached copies
                // the new row's number into ZoekEdit afterwards.
                if (up)
                    m_klant->prior();
                else
                    m_klant->next();
                customerReached();
            });
        return true;
    default:
        return false;
    }
}

void CustomerPanel::routeFormKeys(QObject *filter)
{
    // Reaches the children that exist at this moment, at whatever depth. A widget added later gets
    // no filter, so call this after the form is complete.
    for (QWidget *child : m_form->findChildren<QWidget *>())
        if (!inEditOrGrid(child, m_form))
            child->installEventFilter(filter);
}

QGridLayout *orderFiguresLayout(QLabel *orderLabel, QLineEdit *orderNumber, QLineEdit *total,
                                std::initializer_list<QPushButton *> buttons)
{
    auto *figures = new QGridLayout;
    figures->addWidget(orderLabel, 0, 0);
    figures->addWidget(orderNumber, 0, 1);
    figures->addWidget(new QLabel(QStringLiteral("Totaal")), 1, 0);
    figures->addWidget(total, 1, 1);
    // Rows 0 and 1 hold the figures. Three buttons take rows 2, 3 and 4, and row 5 gets the
    // stretch that pushes them up.
    int row = 2;
    for (QPushButton *b : buttons)
        figures->addWidget(b, row++, 0, 1, 2);
    figures->setRowStretch(row, 1);
    return figures;
}
