/*
 * Merges one customer into another, both given by number. Each change in a number field runs
 * numberChanged(), which looks the number up in KLANT, shows name and address in the box below and
 * keeps a flag telling whether the customer exists. The three search buttons put their result in
 * the number field that last had the focus. SamenvoegenBitBtnClick() relies on the two flags,
 * leaves the work to CustomerMerge::merge() and then re-reads the table, since both lookups share
 * it.
 */
#include "masterdata/KlantSamv.h"

#include "masterdata/CustomerMerge.h"
#include "masterdata/ZknKlanN.h"
#include "masterdata/ZknKlanP.h"
#include "masterdata/ZknKlant.h"
#include "platform/db/Table.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>
#include <tuple>

namespace
{
// The customer number in the field; nothing when it is empty or no customer could have it.
std::optional<int> typedNumber(const QLineEdit *edit)
{
    bool ok = false;
    const qlonglong number = edit->text().toLongLong(&ok);
    // Empty text fails in toLongLong(). The upper bound protects the cast below: 2147483647
    // passes, while 2147483648 gives nothing instead of wrapping to another number.
    if (!ok || number < 0 || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(number);
}
} // namespace

// Takes the application's own database; the data module must exist before this form is made.
TKlantenSamenvoegenForm::TKlantenSamenvoegenForm() : TKlantenSamenvoegenForm(*RovenaDataModule->RovenaDataBase) {}

TKlantenSamenvoegenForm::TKlantenSamenvoegenForm(Database &database)
    : KlantTable(new Table(database, QStringLiteral("KLANT"), this)), database_(&database)
{
    using FormWidgets::named;
    setObjectName(QStringLiteral("KlantenSamenvoegenForm"));
    setWindowTitle(QStringLiteral("Klanten samenvoegen"));

    const TableDef *klant = database.tableDef(QStringLiteral("KLANT"));
    auto numberEdit = [&](const char *name) {
        auto *edit = named(new DigitsEdit, name);
        // Without a definition of KLANT the field is left without the limits of the Nummer column.
        if (klant)
            edit->fitTo(*klant->field(QStringLiteral("Nummer")));
        // Sends the field's events through eventFilter(), which needs its FocusIn to know where a
        // search result belongs.
        edit->installEventFilter(this);
        return edit;
    };
    VanZoekEdit = numberEdit("VanZoekEdit");
    NaarZoekEdit = numberEdit("NaarZoekEdit");
    VanListBox = named(new QListWidget, "VanListBox");
    NaarListBox = named(new QListWidget, "NaarListBox");
    for (QListWidget *box : {VanListBox, NaarListBox}) {
        // The boxes just show the customer found, so they take neither focus nor selection.
        box->setFocusPolicy(Qt::NoFocus);
        box->setSelectionMode(QAbstractItemView::NoSelection);
    }
    // Gives a search a target even before one of the fields has had the focus.
    lastEntered_ = VanZoekEdit;

    auto *customers = new QHBoxLayout;
    for (auto [caption, edit, box] : {std::tuple{"Van nummer", VanZoekEdit, VanListBox},
                                      std::tuple{"Naar nummer", NaarZoekEdit, NaarListBox}}) {
        auto *column = new QFormLayout;
        column->addRow(QString::fromLatin1(caption), edit);
        column->addRow(box);
        customers->addLayout(column);
    }

    SamenvoegenBitBtn = FormWidgets::button("SamenvoegenBitBtn", QStringLiteral("&Samenvoegen"), this);
    ZoekNaamBitBtn = FormWidgets::button("ZoekNaamBitBtn", QStringLiteral("Naa&m"), this);
    ZoekTelefoonBitBtn = FormWidgets::button("ZoekTelefoonBitBtn", QStringLiteral("&Telefoonnummer"), this);
    ZoekPostcodeBitBtn = FormWidgets::button("ZoekPostcodeBitBtn", QStringLiteral("&Postcode"), this);
    AfsluitenBitBtn = FormWidgets::button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"), this);
    auto *searchBox = named(new QGroupBox(QStringLiteral("Zoeken op")), "ZoekenGroupBox");
    auto *searchRow = new QHBoxLayout(searchBox);
    for (QPushButton *b : {ZoekNaamBitBtn, ZoekTelefoonBitBtn, ZoekPostcodeBitBtn})
        searchRow->addWidget(b);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(SamenvoegenBitBtn);
    buttons->addStretch();
    buttons->addWidget(AfsluitenBitBtn);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(customers);
    layout->addWidget(searchBox);
    layout->addLayout(buttons);

    using Self = TKlantenSamenvoegenForm;
    connect(SamenvoegenBitBtn, &QPushButton::clicked, this, guardedSlot(this, &Self::SamenvoegenBitBtnClick));
    connect(ZoekNaamBitBtn, &QPushButton::clicked, this, guardedSlot(this, &Self::search<TZoekenKlantenForm>));
    connect(ZoekTelefoonBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &Self::search<TZoekenKlantenTelefoonForm>));
    connect(ZoekPostcodeBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &Self::search<TZoekenKlantenPostcodeForm>));
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::accept);
    // textChanged also comes from setText() and clear(), so a search result and the clearing after
    // a merge update the box and the flag without further calls.
    for (DigitsEdit *edit : {VanZoekEdit, NaarZoekEdit})
        connect(edit, &QLineEdit::textChanged, this, guardedSlot([this, edit] { numberChanged(edit); }));

    KlantTable->open();
}

bool TKlantenSamenvoegenForm::eventFilter(QObject *watched, QEvent *event)
{
    // Clicking a search button moves the focus off the field, so the last field entered is
    // remembered here. The event itself is passed on unchanged.
    if (event->type() == QEvent::FocusIn && (watched == VanZoekEdit || watched == NaarZoekEdit))
        lastEntered_ = static_cast<DigitsEdit *>(watched);
    return QDialog::eventFilter(watched, event);
}

template <class LookUp> void TKlantenSamenvoegenForm::search()
{
    // Kept in a local, because focus changes around the dialog can alter lastEntered_; the number
    // and the focus then go to the same field. The inner block ends the life of the look-up form
    // before the focus is set.
    DigitsEdit *into = lastEntered_;
    {
        auto lookUp = ModalForms::create<LookUp>(*database_);
        ModalForms::show(lookUp.get());
        // Without a choice the number in the field stays as it was.
        if (lookUp->Geselecteerd)
            into->setText(QString::number(lookUp->GekozenKlant));
    }
    into->setFocus(Qt::OtherFocusReason);
}

void TKlantenSamenvoegenForm::numberChanged(DigitsEdit *edit)
{
    const bool van = edit == VanZoekEdit;
    QListWidget *box = van ? VanListBox : NaarListBox;
    bool &exists = van ? vanExists_ : naarExists_;
    // Box and flag are reset before the lookup, so an empty, too large or unknown number leaves no
    // trace of the previous customer. Typing 123 looks up 1, 12 and 123 in turn.
    box->clear();
    exists = false;
    const std::optional<int> number = typedNumber(edit);
    if (!number || !KlantTable->locate(QStringLiteral("Nummer"), *number))
        return;
    exists = true;
    auto value = [this](const char *field) { return KlantTable->field(QString::fromLatin1(field)).asString(); };
    const QString firstName = value("VoorNaam");
    // With first name A and surname B this gives "A B"; a blank first name gives just "B", without
    // a leading space. The values are copied at once, as the other field's lookup moves the same
    // table to another record.
    box->addItems({firstName.trimmed().isEmpty() ? value("Naam") : firstName + QLatin1Char(' ') + value("Naam"),
                   value("Straat") + QLatin1Char(' ') + value("Hsnr"),
                   value("Pc") + QStringLiteral("  ") + value("Plaats")});
}

bool TKlantenSamenvoegenForm::refuse(const QString &message, QLineEdit *field)
{
    // The focus is set after the message, so the user returns to the field that has to change.
    Prompts::information(message);
    field->setFocus(Qt::OtherFocusReason);
    return false;
}

void TKlantenSamenvoegenForm::SamenvoegenBitBtnClick()
{
    if (VanZoekEdit->text().isEmpty())
        return void(refuse(QStringLiteral("van klantnummer mag niet leeg zijn!"), VanZoekEdit));
    if (NaarZoekEdit->text().isEmpty())
        return void(refuse(QStringLiteral("naar klantnummer mag niet leeg zijn!"), NaarZoekEdit));
    if (!vanExists_)
        return void(refuse(QStringLiteral("van klantnummer niet aanwezig!"), VanZoekEdit));
    if (!naarExists_)
        return void(refuse(CustomerMerge::NaarGoneMessage, NaarZoekEdit));
    // Both can be dereferenced: a flag is true only after typedNumber() gave a number for the text
    // now in the field. The numbers are compared, not the texts, so 12 and 012 count as the same
    // customer.
    const int van = *typedNumber(VanZoekEdit), naar = *typedNumber(NaarZoekEdit);
    if (van == naar)
        return void(refuse(CustomerMerge::SameCustomerMessage, NaarZoekEdit));

    // Keeps a second click from starting another merge while this one runs.
    SamenvoegenBitBtn->setEnabled(false);
    QString failure;
    bool refused = false;
    {
        HourGlass hourGlass;
        try {
            CustomerMerge::merge(*database_, van, naar);
        } catch (const CustomerMerge::Refused &e) {
            // A refusal is shown as information, a database error as an error. In both cases the
            // text in failure is what marks the merge as not done; an empty failure means success.
            failure = e.message();
            refused = true;
        } catch (const DatabaseError &e) {
            failure = e.message();
        }
    }
    // The transaction is gone by now: the message comes after it. The button is back first, so
    // that a failing re-read below leaves the form usable.
    SamenvoegenBitBtn->setEnabled(true);
    if (failure.isEmpty())
        Prompts::information(QStringLiteral("Klantgegevens samengevoegd!"));
    else
        refused ? Prompts::information(failure) : Prompts::error(failure);
    KlantTable->refresh();
    if (!failure.isEmpty()) {
        // The texts have not changed, so no textChanged comes; these calls bring boxes and flags
        // in line with the re-read table. The numbers stay for another try.
        numberChanged(VanZoekEdit);
        numberChanged(NaarZoekEdit);
        return;
    }
    // Clearing runs numberChanged() for both fields, which empties the boxes and sets the flags to
    // false, so the same merge cannot be started again by a second click.
    VanZoekEdit->clear();
    NaarZoekEdit->clear();
}

void TKlantenSamenvoegenForm::done(int result)
{
    // Runs for each way of closing that goes through accept() or reject(); the check skips a table
    // that is not open.
    if (KlantTable->isActive())
        KlantTable->close();
    QDialog::done(result);
}
