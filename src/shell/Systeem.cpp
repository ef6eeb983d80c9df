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
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace FormWidgets;

namespace
{

// Wide enough to show the given number of digits in full.
int widthFor(const QLineEdit *edit, int digits)
{
    return edit->fontMetrics().horizontalAdvance(QString(digits, QLatin1Char('0'))) + 16;
}

DigitsEdit *digits(const char *name, int maxLength)
{
    DigitsEdit *edit = FormRows::digits(name, maxLength);
    if (maxLength <= 3)
        edit->setFixedWidth(widthFor(edit, maxLength + 1)); // the counts line up with their words
    else
        edit->setMinimumWidth(widthFor(edit, maxLength + 1));
    return edit;
}

const QString KeyViolationText = QStringLiteral("Key violation.");
const QString DuplicateMessage = QStringLiteral("Een record met de door u opgegeven nummer bestaat reeds.");

// An empty counter counts from 0, as taking a number does.
QString counterText(std::optional<int> value)
{
    return QString::number(value.value_or(0));
}

} // namespace

TSysteemgegevensForm::TSysteemgegevensForm(QWidget *parent)
    : RecordEditForm(*RovenaDataModule->RovenaDataBase, QStringLiteral("SYSTEEM"), parent)
{
    present("SysteemgegevensForm", QStringLiteral("Systeemgegevens"), 14, OnClose::Delete);

    auto *print = named(new QGroupBox(QStringLiteral("Afdruk Opties")), "AfdrukOptiesGroupBox");
    auto *printLayout = new QVBoxLayout(print);
    printLayout->addWidget(new QLabel(QStringLiteral("Altijd afdrukken")));
    FactuurCheckBox = named(new QCheckBox(QStringLiteral("Factuur")), "FactuurCheckBox");
    ServiceCheckBox = named(new QCheckBox(QStringLiteral("Servicekaart")), "ServiceCheckBox");
    GarantieCheckBox = named(new QCheckBox(QStringLiteral("Garantiekaart")), "GarantieCheckBox");
    VerzekeringCheckBox = named(new QCheckBox(QStringLiteral("Verzekering")), "VerzekeringCheckBox");
    for (QCheckBox *box : {FactuurCheckBox, ServiceCheckBox, GarantieCheckBox, VerzekeringCheckBox})
        printLayout->addWidget(box);
    printLayout->addWidget(new QLabel(QStringLiteral("Aantal afdrukken")));
    AantalFacturenEdit = digits("AantalFacturenEdit", 3);
    AantalAanvragenEdit = digits("AantalAanvragenEdit", 3);
    auto *invoiceCount = new QHBoxLayout;
    invoiceCount->addWidget(AantalFacturenEdit);
    invoiceCount->addWidget(new QLabel(QStringLiteral("facturen")));
    invoiceCount->addStretch();
    auto *policyCount = new QHBoxLayout;
    policyCount->addWidget(AantalAanvragenEdit);
    policyCount->addWidget(new QLabel(QStringLiteral("aanvragen/polissen")));
    policyCount->addStretch();
    printLayout->addLayout(invoiceCount);
    printLayout->addLayout(policyCount);

    auto *system = named(new QGroupBox(QStringLiteral("Systeem gegevens voor facturen")), "SysteemGroupBox");
    auto *systemForm = new QFormLayout(system);
    FactuurNrEdit = digits("FactuurNrEdit", 8);
    KlantNrEdit = digits("KlantNrEdit", 8);
    UurTariefEdit = FormRows::amount("UurTariefEdit");
    UurTariefEdit->setMinimumWidth(widthFor(UurTariefEdit, 9));
    systemForm->addRow(QStringLiteral("Nieuw factuurnummer (max. 8 posities)"), FactuurNrEdit);
    systemForm->addRow(QStringLiteral("Nieuw klantnummer (max. 8 posities)"), KlantNrEdit);
    systemForm->addRow(QStringLiteral("Uurtarief (werkplaats)"), UurTariefEdit);

    auto *vat = named(new QGroupBox(QStringLiteral("Btw")), "BtwGroupBox");
    auto *vatForm = new QFormLayout(vat);
    Tarief0Edit = FormRows::amount("Tarief0Edit");
    Tarief1Edit = FormRows::amount("Tarief1Edit");
    Tarief2Edit = FormRows::amount("Tarief2Edit");
    SysteemComboBox = named(new QComboBox, "SysteemComboBox");
    SysteemComboBox->setEditable(true);
    SysteemComboBox->addItem(QStringLiteral("Marge"));
    vatForm->addRow(QStringLiteral("Tarief 0"), Tarief0Edit);
    vatForm->addRow(QStringLiteral("Tarief 1 (hoog)"), Tarief1Edit);
    vatForm->addRow(QStringLiteral("Tarief 2 (laag)"), Tarief2Edit);
    vatForm->addRow(QStringLiteral("Systeem"), SysteemComboBox);

    auto *declaration = named(new QGroupBox(QStringLiteral("Inkoopverklaring")), "InkoopverklaringGroupBox");
    auto *declarationForm = new QFormLayout(declaration);
    GrensFietsEdit = FormRows::amount("GrensFietsEdit");
    GrensBromfietsEdit = FormRows::amount("GrensBromfietsEdit");
    AantalInkoopVerklaringenEdit = digits("AantalInkoopVerklaringenEdit", 3);
    declarationForm->addRow(QStringLiteral("Grens fiets"), GrensFietsEdit);
    declarationForm->addRow(QStringLiteral("Grens bromfiets"), GrensBromfietsEdit);
    declarationForm->addRow(QStringLiteral("Aantal"), AantalInkoopVerklaringenEdit);

    auto *books = named(new QGroupBox(QStringLiteral("Koppeling fin. administratie")), "KoppelingGroupBox");
    auto *booksForm = new QFormLayout(books);
    DoorboekBestandEdit = named(new QLineEdit, "DoorboekBestandEdit");
    VeldindelingComboBox = named(new QComboBox, "VeldindelingComboBox");
    VeldindelingComboBox->setEditable(true);
    VeldindelingComboBox->addItems({QStringLiteral("VAST"), QStringLiteral("KOMMA")});
    booksForm->addRow(QStringLiteral("Doorboekbestand"), DoorboekBestandEdit);
    booksForm->addRow(QStringLiteral("Veldindeling"), VeldindelingComboBox);

    auto *panel = new QGridLayout(GegevensPanel);
    panel->addWidget(print, 0, 0, 2, 1);
    panel->addWidget(system, 0, 1);
    panel->addWidget(vat, 1, 1);
    panel->addWidget(declaration, 2, 0);
    panel->addWidget(books, 2, 1);

    {
        using namespace RovenaIni;
        m_settings = new IniRecord(RovenaSettings().fileName(), this);
        m_settingsBinder = new FieldBinder(this);
        for (const auto &[key, box] : {std::pair{Factuur, FactuurCheckBox}, std::pair{Service, ServiceCheckBox},
                                       std::pair{Garantie, GarantieCheckBox},
                                       std::pair{Verzekering, VerzekeringCheckBox}})
            m_settingsBinder->bind(box, addKey(*m_settings, key), QStringLiteral("JA"), QStringLiteral("NEE"));
        for (const auto &[key, edit] :
             {std::pair<Key, QLineEdit *>{Btw0, Tarief0Edit}, std::pair<Key, QLineEdit *>{Btw1, Tarief1Edit},
              std::pair<Key, QLineEdit *>{Btw2, Tarief2Edit},
              std::pair<Key, QLineEdit *>{InkVerklGrensFiets, GrensFietsEdit},
              std::pair<Key, QLineEdit *>{InkVerklGrensBromfiets, GrensBromfietsEdit},
              std::pair<Key, QLineEdit *>{DoorboekingBestand, DoorboekBestandEdit}})
            m_settingsBinder->bind(edit, addKey(*m_settings, key));
        m_settingsBinder->bind(SysteemComboBox, addKey(*m_settings, BtwSysteem));
        m_settingsBinder->bind(VeldindelingComboBox, addKey(*m_settings, DoorboekingSoort));
        // The counts are read by hand (a bad one is reported) and written from the form's fields.
        m_factuurAantal = addKey(*m_settings, FactuurAantal);
        m_polisAantal = addKey(*m_settings, PolisAantal);
        m_inkoopAantal = addKey(*m_settings, InkoopAantal);
        m_settingsBinder->setSource(m_settings);
    }
    setUp(FactuurCheckBox);

    // Leaving an emptied number field puts its zero back; the counters are refused when empty instead.
    for (QLineEdit *edit : std::initializer_list<QLineEdit *>{
             AantalFacturenEdit, AantalAanvragenEdit, AantalInkoopVerklaringenEdit, Tarief0Edit, Tarief1Edit,
             Tarief2Edit, UurTariefEdit, GrensFietsEdit, GrensBromfietsEdit})
        edit->installEventFilter(this);
    connect(AantalFacturenEdit, &QLineEdit::textChanged, this,
            [this](const QString &t) { AantalFacturen = t.toInt(); });
    connect(AantalAanvragenEdit, &QLineEdit::textChanged, this,
            [this](const QString &t) { AantalAanvragen = t.toInt(); });
    connect(AantalInkoopVerklaringenEdit, &QLineEdit::textChanged, this,
            [this](const QString &t) { AantalInkoopVerklaringen = t.toInt(); });

    table().open();
    reload();
}

bool TSysteemgegevensForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        auto *edit = static_cast<QLineEdit *>(watched);
        if (edit->text().isEmpty()) {
            const bool amount = edit == UurTariefEdit || edit == GrensFietsEdit || edit == GrensBromfietsEdit;
            edit->setText(amount ? QStringLiteral("0,00") : QStringLiteral("0"));
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TSysteemgegevensForm::closeEvent(QCloseEvent *event)
{
    if (table().isActive() && table().state() != Table::State::Browse)
        table().cancel();
    RecordEditForm::closeEvent(event);
}

void TSysteemgegevensForm::fillForm()
{
    using namespace RovenaIni;
    const RovenaSettings settings;
    m_settings->reload();

    // A count that is not a whole number is reported and shown as 0, so that saving repairs it.
    const auto count = [&settings](const Key &key, DigitsEdit *edit) {
        const QString text = settings.read(key).trimmed();
        std::optional<int> value = text.isEmpty() ? std::optional<int>(0) : parseWholeNumber(text);
        if (!value) {
            Prompts::error(QStringLiteral("'%1' is geen geldig geheel getal (%2 in rovena.ini).")
                               .arg(text, key.keyName()));
            value = 0;
        }
        edit->setText(QString::number(*value));
    };
    count(FactuurAantal, AantalFacturenEdit);
    count(PolisAantal, AantalAanvragenEdit);
    count(InkoopAantal, AantalInkoopVerklaringenEdit);


    m_shownRecord = !table().isEmpty();
    if (!m_shownRecord) {
        m_shownFactuurNr.reset();
        m_shownKlantNr.reset();
        UurTariefEdit->setText(DutchFormat::amount(0));
    } else {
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

void TSysteemgegevensForm::saveWhileBrowsing()
{
    reload();
}

bool TSysteemgegevensForm::save()
{
    if (!saveRecord())
        return false;
    try {
        saveSettings();
    } catch (const IniWriteError &e) {
        Prompts::error(QString::fromStdString(e.what()));
        table().edit();
        return false;
    }
    reload();
    return true;
}

// Writes the counters the user changed (only while they hold what the form showed) and the hourly
// rate in one transaction; false, with the reason shown, when nothing was written.
bool TSysteemgegevensForm::saveRecord()
{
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
            const int typed = c.edit->text().trimmed().toInt();
            if (typed == c.shown.value_or(0))
                continue; // unchanged: numbers taken meanwhile stay as they are
            if (!setCounterIfUnchanged(db, c.field, c.shown, typed)) {
                tx.rollback();
                const std::optional<int> now = currentCounter(db, c.field);
                c.shown = now;
                c.edit->setText(counterText(now));
                Prompts::error(c.takenMessage.arg(counterText(now)));
                c.edit->setFocus();
                return false;
            }
        }
        table().field(QStringLiteral("Uurtarief")).setValue(hourlyRate);
        table().post();
        tx.commit();
    } catch (const DatabaseError &e) {
        if (table().state() == Table::State::Browse)
            table().edit();
        Prompts::error(e.message() == KeyViolationText ? DuplicateMessage : e.message());
        return false;
    }
    return true;
}

void TSysteemgegevensForm::saveSettings()
{
    m_settings->edit();
    m_settingsBinder->store(); // ini values are texts as shown: there is nothing it cannot read
    m_settings->setValue(m_factuurAantal, QString::number(AantalFacturen));
    m_settings->setValue(m_polisAantal, QString::number(AantalAanvragen));
    m_settings->setValue(m_inkoopAantal, QString::number(AantalInkoopVerklaringen));
    m_settings->post();
}

void TSysteemgegevensForm::cancelled(bool)
{
    reload();
}
