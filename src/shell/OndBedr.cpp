#include "shell/OndBedr.h"

#include "platform/db/Table.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/ProgramEnd.h"
#include "platform/ui/Prompts.h"
#include "shell/ZomDatM.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

namespace
{

template <class W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QPushButton *button(const char *name, const QString &caption)
{
    auto *b = named(new QPushButton(caption), name);
    b->setAutoDefault(false);
    return b;
}

QWidget *pair(QWidget *left, QWidget *right)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(left, 3);
    layout->addWidget(right, 2);
    return row;
}

} // namespace

TOnderhoudBedrijfsgegevensForm::TOnderhoudBedrijfsgegevensForm(QWidget *parent)
    : QDialog(parent), m_table(RovenaDataModule->BedrijfTable)
{
    setObjectName(QStringLiteral("OnderhoudBedrijfsgegevensForm"));
    setWindowTitle(QStringLiteral("Bedrijfsgegevens"));
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("helpContext", 28);

    GegevensPanel = named(new QWidget, "GegevensPanel");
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
    form->addRow(QStringLiteral("Adres"), pair(StraatDBEdit, HsnrDBEdit));
    form->addRow(QStringLiteral("Pc/Plaats"), pair(PostcodeDBEdit, PlaatsDBEdit));
    form->addRow(QStringLiteral("Telefoon/Fax"), pair(TelefoonDBEdit, FaxDBEdit));
    form->addRow(QStringLiteral("Banknummer"), BankDBEdit);
    form->addRow(QStringLiteral("Postbanknummer"), GiroDBEdit);
    form->addRow(QStringLiteral("Btw-nummer"), BtwNrDBEdit);

    WijzigenBitBtn = button("WijzigenBitBtn", QStringLiteral("&Wijzigen"));
    OpslaanBitBtn = button("OpslaanBitBtn", QStringLiteral("&Opslaan"));
    AnnulerenBitBtn = button("AnnulerenBitBtn", QStringLiteral("&Annuleren"));
    AfsluitenBitBtn = button("AfsluitenBitBtn", QStringLiteral("&Afsluiten"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {WijzigenBitBtn, OpslaanBitBtn, AnnulerenBitBtn, AfsluitenBitBtn})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GegevensPanel);
    layout->addLayout(buttons);

    connect(WijzigenBitBtn, &QPushButton::clicked, this,
            &TOnderhoudBedrijfsgegevensForm::WijzigenBitBtnClick);
    connect(OpslaanBitBtn, &QPushButton::clicked, this, &TOnderhoudBedrijfsgegevensForm::OpslaanBitBtnClick);
    connect(AnnulerenBitBtn, &QPushButton::clicked, this,
            &TOnderhoudBedrijfsgegevensForm::AnnulerenBitBtnClick);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);

    m_binder = new FieldBinder(*m_table, this);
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

    m_table->open();
    m_table->first();
    m_binder->load();
    setBrowseState();
}

TOnderhoudBedrijfsgegevensForm::~TOnderhoudBedrijfsgegevensForm()
{
    if (m_table->isActive()) {
        if (m_table->state() != Table::State::Browse)
            m_table->cancel();
        m_table->close();
    }
}

void TOnderhoudBedrijfsgegevensForm::setBrowseState()
{
    m_editing = false;
    WijzigenBitBtn->setEnabled(true);
    AfsluitenBitBtn->setEnabled(true);
    OpslaanBitBtn->setEnabled(false);
    AnnulerenBitBtn->setEnabled(false);
    GegevensPanel->setEnabled(false);
    m_binder->setEditable(false);
}

void TOnderhoudBedrijfsgegevensForm::WijzigenBitBtnClick()
{
    if (m_table->isEmpty()) {
        Prompts::information(QStringLiteral("Er is geen bedrijfstabel"));
        ProgramEnd::request();
        reject();
        return;
    }
    GegevensPanel->setEnabled(true);
    m_binder->setEditable(true);
    m_editing = true;
    WijzigenBitBtn->setEnabled(false);
    AfsluitenBitBtn->setEnabled(false);
    OpslaanBitBtn->setEnabled(true);
    AnnulerenBitBtn->setEnabled(true);
    m_table->edit();
    NaamDBEdit->setFocus();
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

void TOnderhoudBedrijfsgegevensForm::OpslaanBitBtnClick()
{
    if (!m_editing)
        return;
    if (!accountsFit() || !m_binder->store())
        return;
    try {
        m_table->post();
        m_table->refresh();
    } catch (const KeyViolation &) {
        Prompts::error(QStringLiteral("Een record met de door u opgegeven nummer bestaat reeds."));
        return;
    } catch (const DatabaseError &e) {
        Prompts::error(e.message());
        return;
    }
    setBrowseState();
}

void TOnderhoudBedrijfsgegevensForm::AnnulerenBitBtnClick()
{
    if (!m_editing)
        return;
    setBrowseState();
    m_table->cancel();
    m_binder->load();
}
