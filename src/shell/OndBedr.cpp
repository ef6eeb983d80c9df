#include "shell/OndBedr.h"

#include "platform/db/Table.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/ProgramEnd.h"
#include "platform/ui/Prompts.h"
#include "shell/ZomDatM.h"

#include <QFormLayout>
#include <QLineEdit>
#include <limits>

using namespace FormWidgets;

TOnderhoudBedrijfsgegevensForm::TOnderhoudBedrijfsgegevensForm(QWidget *parent)
    : RecordEditForm(*RovenaDataModule->BedrijfTable, parent)
{
    setObjectName(QStringLiteral("OnderhoudBedrijfsgegevensForm"));
    setWindowTitle(QStringLiteral("Bedrijfsgegevens"));
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("helpContext", 28);

    NaamDBEdit = named(new QLineEdit, "NaamDBEdit");
    ContactpersoonDBEdit = named(new QLineEdit, "ContactpersoonDBEdit");
    StraatDBEdit = named(new QLineEdit, "StraatDBEdit");
    HsnrDBEdit = named(new QLineEdit, "HsnrDBEdit");
    PostcodeDBEdit = named(new QLineEdit, "PostcodeDBEdit");
    PlaatsDBEdit = named(new QLineEdit, "PlaatsDBEdit");
    TelefoonDBEdit = named(new QLineEdit, "TelefoonDBEdit");
    FaxDBEdit = named(new QLineEdit, "FaxDBEdit");
    BankDBEdit = named(new DigitsEdit, "BankDBEdit");
    GiroDBEdit = named(new DigitsEdit, "GiroDBEdit");
    BtwNrDBEdit = named(new QLineEdit, "BtwNrDBEdit");
    // The accounts are whole numbers of at most ten digits; accountsFit() checks the range.
    BankDBEdit->setMaxLength(10);
    GiroDBEdit->setMaxLength(10);

    auto *form = new QFormLayout(GegevensPanel);
    form->addRow(QStringLiteral("Naam"), NaamDBEdit);
    form->addRow(QStringLiteral("Contactpersoon"), ContactpersoonDBEdit);
    form->addRow(QStringLiteral("Adres"), pair(StraatDBEdit, HsnrDBEdit, 3, 2));
    form->addRow(QStringLiteral("Pc/Plaats"), pair(PostcodeDBEdit, PlaatsDBEdit, 3, 2));
    form->addRow(QStringLiteral("Telefoon/Fax"), pair(TelefoonDBEdit, FaxDBEdit, 3, 2));
    form->addRow(QStringLiteral("Banknummer"), BankDBEdit);
    form->addRow(QStringLiteral("Postbanknummer"), GiroDBEdit);
    form->addRow(QStringLiteral("Btw-nummer"), BtwNrDBEdit);

    m_binder = new FieldBinder(table(), this);
    m_binder->bind(NaamDBEdit, QStringLiteral("Naam"));
    m_binder->bind(ContactpersoonDBEdit, QStringLiteral("Contactpersoon"));
    m_binder->bind(StraatDBEdit, QStringLiteral("Straat"));
    m_binder->bind(HsnrDBEdit, QStringLiteral("Hsnr"));
    m_binder->bind(PostcodeDBEdit, QStringLiteral("Postcode"));
    m_binder->bind(PlaatsDBEdit, QStringLiteral("Plaats"));
    m_binder->bind(TelefoonDBEdit, QStringLiteral("Telefoon"));
    m_binder->bind(FaxDBEdit, QStringLiteral("Fax"));
    m_binder->bind(BankDBEdit, QStringLiteral("Bank"));
    m_binder->bind(GiroDBEdit, QStringLiteral("Giro"));
    m_binder->bind(BtwNrDBEdit, QStringLiteral("BtwNr"));
    setUp(NaamDBEdit);

    table().open();
    table().first();
    m_binder->load();
}

void TOnderhoudBedrijfsgegevensForm::editingChanged(bool editing)
{
    m_binder->setEditable(editing);
}

bool TOnderhoudBedrijfsgegevensForm::mayChange()
{
    if (hasRecord(QStringLiteral("Er is geen bedrijfstabel")))
        return true;
    ProgramEnd::request();
    reject();
    return false;
}

// The account fields are whole numbers in the table: a number too large for them is refused with a
// message instead of being cut or changed.
bool TOnderhoudBedrijfsgegevensForm::accountsFit()
{
    constexpr qlonglong largest = std::numeric_limits<qint32>::max();
    const struct {
        DigitsEdit *edit;
        const char *what;
    } accounts[] = {{BankDBEdit, "banknummer"}, {GiroDBEdit, "postbanknummer"}};
    for (const auto &a : accounts) {
        const QString text = a.edit->text().trimmed();
        if (text.isEmpty())
            continue;
        bool ok = false;
        const qlonglong value = text.toLongLong(&ok);
        if (!ok || value > largest) {
            Prompts::error(QStringLiteral("Het %1 %2 is te groot om op te slaan; het mag hoogstens %3 zijn.")
                               .arg(QString::fromLatin1(a.what), text)
                               .arg(largest));
            a.edit->setFocus();
            return false;
        }
    }
    return true;
}

bool TOnderhoudBedrijfsgegevensForm::save()
{
    return accountsFit() && m_binder->store() && postRecord();
}

void TOnderhoudBedrijfsgegevensForm::cancelled(bool wasEditing)
{
    if (wasEditing)
        m_binder->load();
}
