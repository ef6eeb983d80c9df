/*
 * Edits the company record in BEDRIJF through fields tied to its columns by name. The constructor
 * builds and binds the rows first and then opens the table at its first record. mayChange() ends
 * the program when there is no record, and save() lets the base class store only after both
 * account numbers have been checked.
 */
#include "shell/OndBedr.h"

#include "platform/db/Table.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/ProgramEnd.h"
#include "platform/ui/Prompts.h"
#include "shell/ZomDatM.h"

#include <QLineEdit>
#include <limits>

// The data module must exist already: it is dereferenced here, and the main window sets it to null
// on closing.
TOnderhoudBedrijfsgegevensForm::TOnderhoudBedrijfsgegevensForm(QWidget *parent)
    : RecordEditForm(*RovenaDataModule->RovenaDataBase, QStringLiteral("BEDRIJF"), parent)
{
    present("OnderhoudBedrijfsgegevensForm", QStringLiteral("Bedrijfsgegevens"), 28, OnClose::Delete);

    FormRows rows(GegevensPanel, &binder());
    NaamDBEdit = rows.field(FormRows::text("NaamDBEdit"), QStringLiteral("Naam"), QStringLiteral("Naam"));
    ContactpersoonDBEdit = rows.field(FormRows::text("ContactpersoonDBEdit"), QStringLiteral("Contactpersoon"),
                                      QStringLiteral("Contactpersoon"));
    StraatDBEdit =
        rows.field(FormRows::text("StraatDBEdit"), QStringLiteral("Adres"), QStringLiteral("Straat"), 3);
    // Has no caption of its own, as it shares the row captioned "Adres" with the street.
    HsnrDBEdit = rows.beside().field(FormRows::text("HsnrDBEdit"), {}, QStringLiteral("Hsnr"), 2);
    PostcodeDBEdit =
        rows.field(FormRows::text("PostcodeDBEdit"), QStringLiteral("Pc/Plaats"), QStringLiteral("Postcode"), 3);
    PlaatsDBEdit = rows.beside().field(FormRows::text("PlaatsDBEdit"), {}, QStringLiteral("Plaats"), 2);
    TelefoonDBEdit = rows.field(FormRows::text("TelefoonDBEdit"), QStringLiteral("Telefoon/Fax"),
                                QStringLiteral("Telefoon"), 3);
    FaxDBEdit = rows.beside().field(FormRows::text("FaxDBEdit"), {}, QStringLiteral("Fax"), 2);
    BankDBEdit = rows.field(FormRows::digits("BankDBEdit"), QStringLiteral("Banknummer"), QStringLiteral("Bank"));
    GiroDBEdit =
        rows.field(FormRows::digits("GiroDBEdit"), QStringLiteral("Postbanknummer"), QStringLiteral("Giro"));
    BtwNrDBEdit = rows.field(FormRows::text("BtwNrDBEdit"), QStringLiteral("Btw-nummer"), QStringLiteral("BtwNr"));
    setUp(NaamDBEdit);

    table().open();
    table().first();
}

bool TOnderhoudBedrijfsgegevensForm::mayChange()
{
    if (hasRecord(QStringLiteral("Er is geen bedrijfstabel")))
        return true;
    // The program cannot run without a company record; the main window ends it for the same reason
    // on activation. The request returns, so the form is rejected as well.
    ProgramEnd::request();
    reject();
    return false;
}

// The account fields are whole numbers in the table: a number too large for them is refused with a
// message instead of being cut or changed.
bool TOnderhoudBedrijfsgegevensForm::accountsFit()
{
    // 2147483647 is still accepted, 2147483648 is refused. Parsing in 64 bits keeps the larger
    // value intact for the comparison.
    constexpr qlonglong largest = std::numeric_limits<qint32>::max();
    const struct {
        DigitsEdit *edit;
        const char *what;
    } accounts[] = {{BankDBEdit, "banknummer"}, {GiroDBEdit, "postbanknummer"}};
    for (const auto &a : accounts) {
        const QString text = a.edit->text().trimmed();
        // An account number may stay blank; the loop goes on to the other field.
        if (text.isEmpty())
            continue;
        bool ok = false;
        const qlonglong value = text.toLongLong(&ok);
        // Digits too long even for 64 bits leave ok false and get the same message.
        if (!ok || value > largest) {
            Prompts::error(QStringLiteral("Het %1 %2 is te groot om op te slaan; het mag hoogstens %3 zijn.")
                               .arg(QString::fromLatin1(a.what), text)
                               .arg(largest));
            // Stops at the first number that does not fit, so the bank number is reported before
            // the giro number.
            a.edit->setFocus();
            return false;
        }
    }
    return true;
}

bool TOnderhoudBedrijfsgegevensForm::save()
{
    // When a number does not fit, the base class save is not reached and nothing is stored.
    return accountsFit() && RecordEditForm::save();
}
