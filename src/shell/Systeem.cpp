/*
 * Runs the system settings form, which edits two stores together: the SYSTEEM record in the
 * database and the keys in rovena.ini. fillForm brings both into the widgets and remembers the
 * counters as shown; save writes the record first, in a transaction, and the ini file after it. By
 * comparing with the remembered counters, saveRecord notices that a number was taken while the
 * form was open. Most ini values pass through the binder, while the print counts, the counters and
 * the hourly rate are moved by hand. The data module must exist before the form is made.
 */
#include "shell/Systeem.h"

#include "platform/core/DutchFormat.h"
#include "platform/core/Money.h"
#include "platform/db/Table.h"
#include "platform/sys/IniFile.h"
#include "platform/ui/AmountEdit.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/RecordSource.h"
#include "shell/RovenaIni.h"
#include "shell/SystemNumbers.h"
#include "shell/ZomDatM.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using namespace FormWidgets;

namespace
{

// Wide enough to show the given number of digits in full.
int widthFor(const QLineEdit *edit, int digits)
{
    // Measures a row of zeros in the edit's own font and adds 16 pixels of room around the text.
    return edit->fontMetrics().horizontalAdvance(QString(digits, QLatin1Char('0'))) + 16;
}

DigitsEdit *digits(const char *name, int maxLength)
{
    // The width is taken for one digit more than may be typed: a count of 3 digits gets the room
    // of 4. Longer numbers get only a minimum width, so the layout may stretch them.
    DigitsEdit *edit = FormRows::digits(name, maxLength);
    if (maxLength <= 3)
        edit->setFixedWidth(widthFor(edit, maxLength + 1)); // the counts line up with their words
    else
        edit->setMinimumWidth(widthFor(edit, maxLength + 1));
    return edit;
}

// saveRecord compares this with the whole message of a database error, so it must match that
// message letter for letter; otherwise the user sees the raw text instead of DuplicateMessage.
const QString KeyViolationText = QStringLiteral("Key violation.");
const QString DuplicateMessage = QStringLiteral("Een record met de door u opgegeven nummer bestaat reeds.");

// An empty counter counts from 0, as taking a number does.
QString counterText(std::optional<int> value)
{
    return QString::number(value.value_or(0));
}

} // namespace

// The order of the steps matters: widgets and bindings come first, then the handlers that follow
// the counts, and only then is the table opened and the form filled. Filling earlier would set the
// count texts without the handlers seeing them.
TSysteemgegevensForm::TSysteemgegevensForm(QWidget *parent)
    : RecordEditForm(*RovenaDataModule->RovenaDataBase, QStringLiteral("SYSTEEM"), parent)
{
    present("SysteemgegevensForm", QStringLiteral("Systeemgegevens"), 14, OnClose::Delete);

    using namespace RovenaIni;
    // The temporary RovenaSettings serves only to supply the path of the ini file.
    m_settings = new IniRecord(RovenaSettings().fileName(), this);
    m_settingsBinder = new FieldBinder(this);
    const auto key = [this](const Key &key) { return addKey(*m_settings, key); };
    // A ticked box stands for JA in the ini file and an unticked one for NEE.
    const auto jaNee = [&](FormRows &rows, const char *name, const QString &text, const Key &k) {
        return rows.span().field(named(new QCheckBox(text), name), QString(), key(k), QStringLiteral("JA"),
                                 QStringLiteral("NEE"));
    };

    auto *print = named(new QGroupBox(QStringLiteral("Afdruk Opties")), "AfdrukOptiesGroupBox");
    FormRows printRows(print, m_settingsBinder);
    printRows.span().row(QString(), new QLabel(QStringLiteral("Altijd afdrukken")));
    FactuurCheckBox = jaNee(printRows, "FactuurCheckBox", QStringLiteral("Factuur"), Factuur);
    ServiceCheckBox = jaNee(printRows, "ServiceCheckBox", QStringLiteral("Servicekaart"), Service);
    GarantieCheckBox = jaNee(printRows, "GarantieCheckBox", QStringLiteral("Garantiekaart"), Garantie);
    VerzekeringCheckBox = jaNee(printRows, "VerzekeringCheckBox", QStringLiteral("Verzekering"), Verzekering);
    printRows.span().row(QString(), new QLabel(QStringLiteral("Aantal afdrukken")));
    // The counts are read by hand (a bad one is reported) and written from the form's fields.
    AantalFacturenEdit = printRows.span().field(digits("AantalFacturenEdit", 3), QString());
    printRows.beside().row(QString(), new QLabel(QStringLiteral("facturen")), 1);
    AantalAanvragenEdit = printRows.span().field(digits("AantalAanvragenEdit", 3), QString());
    printRows.beside().row(QString(), new QLabel(QStringLiteral("aanvragen/polissen")), 1);
    // These keys become fields of m_settings without a widget bound to them, so that saveSettings
    // can set them by hand.
    m_factuurAantal = key(FactuurAantal);
    m_polisAantal = key(PolisAantal);

    // The counters and the rate are the record's, read and written by hand.
    auto *system = named(new QGroupBox(QStringLiteral("Systeem gegevens voor facturen")), "SysteemGroupBox");
    FormRows systemRows(system, nullptr);
    FactuurNrEdit = systemRows.field(digits("FactuurNrEdit", 8), QStringLiteral("Nieuw factuurnummer (max. 8 posities)"));
    KlantNrEdit = systemRows.field(digits("KlantNrEdit", 8), QStringLiteral("Nieuw klantnummer (max. 8 posities)"));
    UurTariefEdit = systemRows.field(FormRows::amount("UurTariefEdit"), QStringLiteral("Uurtarief (werkplaats)"));
    UurTariefEdit->setMinimumWidth(widthFor(UurTariefEdit, 9));

    auto *vat = named(new QGroupBox(QStringLiteral("Btw")), "BtwGroupBox");
    FormRows vatRows(vat, m_settingsBinder);
    Tarief0Edit = vatRows.field(FormRows::amount("Tarief0Edit"), QStringLiteral("Tarief 0"), key(Btw0));
    Tarief1Edit = vatRows.field(FormRows::amount("Tarief1Edit"), QStringLiteral("Tarief 1 (hoog)"), key(Btw1));
    Tarief2Edit = vatRows.field(FormRows::amount("Tarief2Edit"), QStringLiteral("Tarief 2 (laag)"), key(Btw2));
    SysteemComboBox = named(new QComboBox, "SysteemComboBox");
    // Editable, so that a text other than the listed one can be entered as well.
    SysteemComboBox->setEditable(true);
    SysteemComboBox->addItem(QStringLiteral("Marge"));
    vatRows.field(SysteemComboBox, QStringLiteral("Systeem"), key(BtwSysteem));

    auto *declaration = named(new QGroupBox(QStringLiteral("Inkoopverklaring")), "InkoopverklaringGroupBox");
    FormRows declarationRows(declaration, m_settingsBinder);
    GrensFietsEdit = declarationRows.field(FormRows::amount("GrensFietsEdit"), QStringLiteral("Grens fiets"),
                                           key(InkVerklGrensFiets));
    GrensBromfietsEdit = declarationRows.field(FormRows::amount("GrensBromfietsEdit"),
                                               QStringLiteral("Grens bromfiets"), key(InkVerklGrensBromfiets));
    AantalInkoopVerklaringenEdit =
        declarationRows.field(digits("AantalInkoopVerklaringenEdit", 3), QStringLiteral("Aantal"));
    m_inkoopAantal = key(InkoopAantal);

    auto *books = named(new QGroupBox(QStringLiteral("Koppeling fin. administratie")), "KoppelingGroupBox");
    FormRows booksRows(books, m_settingsBinder);
    DoorboekBestandEdit = booksRows.field(FormRows::text("DoorboekBestandEdit"), QStringLiteral("Doorboekbestand"),
                                          key(DoorboekingBestand));
    VeldindelingComboBox = named(new QComboBox, "VeldindelingComboBox");
    VeldindelingComboBox->setEditable(true);
    VeldindelingComboBox->addItems({QStringLiteral("VAST"), QStringLiteral("KOMMA")});
    booksRows.field(VeldindelingComboBox, QStringLiteral("Veldindeling"), key(DoorboekingSoort));
    m_settingsBinder->setSource(m_settings);

    auto *panel = new QGridLayout(GegevensPanel);
    // The print group spans two rows, beside the invoice data and the VAT group.
    panel->addWidget(print, 0, 0, 2, 1);
    panel->addWidget(system, 0, 1);
    panel->addWidget(vat, 1, 1);
    panel->addWidget(declaration, 2, 0);
    panel->addWidget(books, 2, 1);

    setUp(FactuurCheckBox);

    // Leaving an emptied number field puts its zero back; the counters are refused when empty instead.
    for (QLineEdit *edit : std::initializer_list<QLineEdit *>{
             AantalFacturenEdit, AantalAanvragenEdit, AantalInkoopVerklaringenEdit, Tarief0Edit, Tarief1Edit,
             Tarief2Edit, UurTariefEdit, GrensFietsEdit, GrensBromfietsEdit})
        edit->installEventFilter(this);
    // toInt gives 0 for an empty text, so the three count members hold a number at any moment,
    // also while the user is retyping one. saveSettings writes these members and not the texts.
    connect(AantalFacturenEdit, &QLineEdit::textChanged, this,
            [this](const QString &t) { AantalFacturen = t.toInt(); });
    connect(AantalAanvragenEdit, &QLineEdit::textChanged, this,
            [this](const QString &t) { AantalAanvragen = t.toInt(); });
    connect(AantalInkoopVerklaringenEdit, &QLineEdit::textChanged, this,
            [this](const QString &t) { AantalInkoopVerklaringen = t.toInt(); });

    table().open();
    reload();
}

// The cast to QLineEdit relies on the constructor putting this filter on line edits; a widget of
// another kind added to that list would break it. The event is passed on afterwards, so the edit
// still handles its loss of focus itself.
bool TSysteemgegevensForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        auto *edit = static_cast<QLineEdit *>(watched);
        if (edit->text().isEmpty()) {
            // The hourly rate and the two limits get 0,00; the counts and the VAT rates get a
            // plain 0.
            const bool amount = edit == UurTariefEdit || edit == GrensFietsEdit || edit == GrensBromfietsEdit;
            edit->setText(amount ? QStringLiteral("0,00") : QStringLiteral("0"));
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSysteemgegevensForm::closeEvent(QCloseEvent *event)
{
    // A change still pending in the table is dropped before the base class handles the close. The
    // check on isActive comes first because the state only matters for an open table.
    if (table().isActive() && table().state() != Table::State::Browse)
        table().cancel();
    RecordEditForm::closeEvent(event);
}

// Fills the widgets from both stores and returns the form to browsing. It does not fetch the
// record again itself: reload and mayChange refresh the table and go to its first record
// beforehand.
void TSysteemgegevensForm::fillForm()
{
    using namespace RovenaIni;
    const RovenaSettings settings;
    m_settings->reload();

    // A count that is not a whole number is reported and shown as 0, so that saving repairs it.
    const auto count = [&settings](const Key &key, DigitsEdit *edit) {
        const QString text = settings.read(key).trimmed();
        // An empty text counts as 0 without a message. A text such as "abc" is reported and
        // becomes 0, while " 2 " is trimmed and gives 2.
        std::optional<int> value = text.isEmpty() ? std::optional<int>(0) : parseWholeNumber(text);
        if (!value) {
            Prompts::error(QStringLiteral("'%1' is geen geldig geheel getal (%2 in rovena.ini).")
                               .arg(text, key.keyName()));
            value = 0;
        }
        // Setting the text also updates the matching count member, through the handler connected
        // in the constructor.
        edit->setText(QString::number(*value));
    };
    count(FactuurAantal, AantalFacturenEdit);
    count(PolisAantal, AantalAanvragenEdit);
    count(InkoopAantal, AantalInkoopVerklaringenEdit);


    // Remembered for mayChange, which fills the form again when a record has appeared since.
    m_shownRecord = !table().isEmpty();
    if (!m_shownRecord) {
        m_shownFactuurNr.reset();
        m_shownKlantNr.reset();
        UurTariefEdit->setText(DutchFormat::amount(0));
    } else {
        // A null counter is kept apart from 0. Both are shown as 0, but setCounterIfUnchanged must
        // be given what the record really held.
        const auto counter = [this](const QString &name) -> std::optional<int> {
            const Field f = table().field(name);
            return f.isNull() ? std::nullopt : std::optional<int>(f.asInteger());
        };
        m_shownFactuurNr = counter(SystemCounters::Invoice);
        m_shownKlantNr = counter(SystemCounters::Customer);
        UurTariefEdit->setText(DutchFormat::amount(table().field(QStringLiteral("Uurtarief")).asFloat()));
    }
    FactuurNrEdit->setText(counterText(m_shownFactuurNr));
    KlantNrEdit->setText(counterText(m_shownKlantNr));
    setBrowseState();
}

// Shows the record and the settings as they are now.
void TSysteemgegevensForm::reload()
{
    table().refresh();
    table().first();
    fillForm();
}

// Fetches the record anew before a change begins and refuses when there is none. If the form
// already showed a record it is not filled again, so the remembered counters stay those the user
// sees, and saveRecord can still detect a number taken since.
bool TSysteemgegevensForm::mayChange()
{
    table().refresh();
    table().first();
    if (!hasRecord(QStringLiteral("Er zijn geen gegevens ingevoerd")))
        return false;
    // The record may have been made by a number taken since the form was filled.
    if (!m_shownRecord)
        fillForm();
    return true;
}

// There is no change to store while browsing, so this only shows the current values again.
void TSysteemgegevensForm::saveWhileBrowsing()
{
    reload();
}

// Settings are written only after the record has been stored, so a refused counter or rate leaves
// the ini file untouched.
bool TSysteemgegevensForm::save()
{
    if (!saveRecord())
        return false;
    try {
        saveSettings();
    } catch (const IniWriteError &e) {
        // The record is already committed here, so its counters and rate stay stored although the
        // settings are not. The form is not reloaded and keeps the typed texts.
        Prompts::error(QString::fromStdString(e.what()));
        table().edit();
        return false;
    }
    // Besides showing what was stored, this makes the new counters the ones the next save compares
    // with.
    reload();
    return true;
}

// Writes the counters the user changed (only while they hold what the form showed) and the hourly
// rate in one transaction; false, with the reason shown, when nothing was written.
bool TSysteemgegevensForm::saveRecord()
{
    // The member shown refers to the form's own remembered value, so assigning to it further down
    // updates the form, even through a const Counter.
    struct Counter {
        const QString &field;
        DigitsEdit *edit;
        std::optional<int> &shown;
        QString emptyMessage;
        QString takenMessage;
    };
    Counter counters[] = {
        {SystemCounters::Invoice, FactuurNrEdit, m_shownFactuurNr,
         QStringLiteral("Vul een factuurnummer in; een leeg factuurnummer wordt niet opgeslagen."),
         QStringLiteral(
             "Intussen is er een nieuw factuurnummer uitgegeven; het laatste factuurnummer is nu %1.\n"
             "Uw wijziging van het factuurnummer is niet opgeslagen.")},
        {SystemCounters::Customer, KlantNrEdit, m_shownKlantNr,
         QStringLiteral("Vul een klantnummer in; een leeg klantnummer wordt niet opgeslagen."),
         QStringLiteral("Intussen is er een nieuw klantnummer uitgegeven; het laatste klantnummer is nu %1.\n"
                        "Uw wijziging van het klantnummer is niet opgeslagen.")},
    };
    // All input is checked before the transaction starts, so a refusal here has written nothing.
    // An emptied counter gets back the number it showed.
    for (const Counter &c : counters) {
        if (c.edit->text().trimmed().isEmpty()) {
            Prompts::error(c.emptyMessage);
            c.edit->setText(counterText(c.shown));
            c.edit->setFocus();
            return false;
        }
    }
    const std::optional<double> rate = DutchFormat::parseAmount(UurTariefEdit->text());
    if (!rate) {
        Prompts::error(QStringLiteral("'%1' is geen geldig bedrag").arg(UurTariefEdit->text()));
        UurTariefEdit->setFocus();
        return false;
    }
    double hourlyRate = 0;
    try {
        // The rate passes through Money so that an amount Money cannot hold is refused here,
        // before anything is written.
        hourlyRate = Money::fromDouble(*rate).toDouble();
    } catch (const AmountOutOfRange &e) {
        Prompts::error(e.message());
        UurTariefEdit->setFocus();
        return false;
    }

    Database &db = table().database();
    try {
        Transaction tx = db.transaction();
        for (const Counter &c : counters) {
            // At most 8 digits can be typed, and 99999999 fits an int with room to spare.
            const int typed = c.edit->text().trimmed().toInt();
            // With 100 shown and 100 typed, a counter that has since reached 103 stays 103. A null
            // counter shown as 0 and left at 0 stays null.
            if (typed == c.shown.value_or(0))
                continue; // unchanged: numbers taken meanwhile stay as they are
            // With 100 shown and 150 typed, 150 is stored only while the record still holds 100.
            // If it holds 101 by then, everything is rolled back, including an invoice number
            // changed in the round before.
            if (!setCounterIfUnchanged(db, c.field, c.shown, typed)) {
                tx.rollback();
                // Read after the rollback, so that it is not a value written by this transaction.
                // It becomes the remembered value, and a second attempt is compared with it.
                const std::optional<int> now = currentCounter(db, c.field);
                c.shown = now;
                c.edit->setText(counterText(now));
                Prompts::error(c.takenMessage.arg(counterText(now)));
                c.edit->setFocus();
                return false;
            }
        }
        // The rate goes through the table's own edit, unlike the counters, but it is posted before
        // the commit, so all three are stored together.
        table().field(QStringLiteral("Uurtarief")).setValue(hourlyRate);
        table().post();
        tx.commit();
    } catch (const DatabaseError &e) {
        // A post that succeeded before the failure leaves the table browsing; it is put back into
        // edit so the user can go on with the change.
        if (table().state() == Table::State::Browse)
            table().edit();
        Prompts::error(e.message() == KeyViolationText ? DuplicateMessage : e.message());
        return false;
    }
    return true;
}

// Collects the bound values and the three counts in one edit of m_settings and posts them
// together. An IniWriteError raised on the way is handled in save.
void TSysteemgegevensForm::saveSettings()
{
    m_settings->edit();
    m_settingsBinder->store(); // ini values are texts as shown: there is nothing it cannot read
    m_settings->setValue(m_factuurAantal, QString::number(AantalFacturen));
    m_settings->setValue(m_polisAantal, QString::number(AantalAanvragen));
    m_settings->setValue(m_inkoopAantal, QString::number(AantalInkoopVerklaringen));
    m_settings->post();
}

// Reading both stores again discards everything typed, including the fields that are not bound to
// either one.
void TSysteemgegevensForm::cancelled(bool)
{
    reload();
}
