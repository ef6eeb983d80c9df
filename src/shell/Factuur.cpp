#include "shell/Factuur.h"

#include "platform/db/Table.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/Prompts.h"
#include "shell/RovenaIni.h"
#include "shell/ZomDatM.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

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

DigitsEdit *numberEdit(const char *name, bool allowMinus = false)
{
    auto *edit = named(new DigitsEdit(nullptr, allowMinus), name);
    edit->setMaxLength(9);
    return edit;
}

QGroupBox *positionGroup(const QString &title, const QString &first, QWidget *firstEdit,
                         const QString &second, QWidget *secondEdit)
{
    auto *group = new QGroupBox(title);
    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(first), 0, 0);
    grid->addWidget(firstEdit, 0, 1);
    if (secondEdit) {
        grid->addWidget(new QLabel(second), 1, 0);
        grid->addWidget(secondEdit, 1, 1);
    }
    return group;
}

} // namespace

TFactuurlayoutForm::TFactuurlayoutForm(QWidget *parent)
    : QDialog(parent), m_table(RovenaDataModule->FactLayTable)
{
    setObjectName(QStringLiteral("FactuurlayoutForm"));
    setWindowTitle(QStringLiteral("Factuur layout"));
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("helpContext", 32);

    GegevensPanel = named(new QWidget, "GegevensPanel");
    BedRegEdit = numberEdit("BedRegEdit", true);
    BedKolEdit = numberEdit("BedKolEdit");
    AdrRegEdit = numberEdit("AdrRegEdit");
    AdrKolEdit = numberEdit("AdrKolEdit");
    KantLinksEdit = numberEdit("KantLinksEdit");
    KantRechtsEdit = numberEdit("KantRechtsEdit");
    FactRegEdit = numberEdit("FactRegEdit");
    VoettekstEdit = named(new QLineEdit, "VoettekstEdit");
    if (const TableDef *def = m_table->database().tableDef(m_table->tableName()))
        if (const FieldDef *f = def->field(QStringLiteral("Voetregel")); f && f->size > 0)
            VoettekstEdit->setMaxLength(f->size);

    const QString row = QStringLiteral("Regelnummer");
    const QString column = QStringLiteral("Kolomnummer");
    auto *grid = new QGridLayout(GegevensPanel);
    grid->addWidget(positionGroup(QStringLiteral("Bedrijfsgegevens"), row, BedRegEdit, column, BedKolEdit), 0,
                    0);
    grid->addWidget(positionGroup(QStringLiteral("Adresgegevens"), row, AdrRegEdit, column, AdrKolEdit), 0,
                    1);
    grid->addWidget(positionGroup(QStringLiteral("Kantlijnen"), QStringLiteral("Links"), KantLinksEdit,
                                  QStringLiteral("Rechts"), KantRechtsEdit),
                    1, 0);
    grid->addWidget(positionGroup(QStringLiteral("Factuurregels"), row, FactRegEdit, {}, nullptr), 1, 1);
    auto *footer = new QGroupBox(QStringLiteral("Voettekst"));
    (new QVBoxLayout(footer))->addWidget(VoettekstEdit);
    grid->addWidget(footer, 2, 0, 1, 2);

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

    connect(WijzigenBitBtn, &QPushButton::clicked, this, &TFactuurlayoutForm::WijzigenBitBtnClick);
    connect(OpslaanBitBtn, &QPushButton::clicked, this, &TFactuurlayoutForm::OpslaanBitBtnClick);
    connect(AnnulerenBitBtn, &QPushButton::clicked, this, &TFactuurlayoutForm::AnnulerenBitBtnClick);
    connect(AfsluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);

    setBrowseButtons();
    m_table->open();
    m_table->refresh();
    // Without a record "0" the form shows the record the table stands on.
    if (!m_table->locate(QStringLiteral("Nummer"), QStringLiteral("0")))
        m_table->first();
    copyFieldsToEdits();
}

TFactuurlayoutForm::~TFactuurlayoutForm()
{
    if (m_table->isActive()) {
        if (m_table->state() != Table::State::Browse)
            m_table->cancel();
        m_table->close();
    }
}

void TFactuurlayoutForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_editing)
        GegevensPanel->setEnabled(false);
}

QList<TFactuurlayoutForm::NumberField> TFactuurlayoutForm::numberFields() const
{
    return {{BedRegEdit, "Bed_REG"},           {BedKolEdit, "Bed_KOL"},
            {AdrRegEdit, "Adr_REG"},           {AdrKolEdit, "Adr_KOL"},
            {KantLinksEdit, "Kantlijn_Links"}, {KantRechtsEdit, "Kantlijn_Rechts"},
            {FactRegEdit, "Factuurregels"}};
}

void TFactuurlayoutForm::copyFieldsToEdits()
{
    const bool record = !m_table->isEmpty();
    for (const NumberField &n : numberFields())
        n.edit->setText(record ? m_table->field(QString::fromLatin1(n.field)).displayText() : QString());
    VoettekstEdit->setText(record ? m_table->field(QStringLiteral("Voetregel")).displayText() : QString());
}

void TFactuurlayoutForm::setBrowseButtons()
{
    WijzigenBitBtn->setEnabled(true);
    AfsluitenBitBtn->setEnabled(true);
    OpslaanBitBtn->setEnabled(false);
    AnnulerenBitBtn->setEnabled(false);
}

void TFactuurlayoutForm::WijzigenBitBtnClick()
{
    if (m_table->isEmpty()) {
        Prompts::information(QStringLiteral("Er zijn geen gegevens ingevoerd"));
        return;
    }
    WijzigenBitBtn->setEnabled(false);
    AfsluitenBitBtn->setEnabled(false);
    OpslaanBitBtn->setEnabled(true);
    AnnulerenBitBtn->setEnabled(true);
    GegevensPanel->setEnabled(true);
    m_table->edit();
    BedRegEdit->setFocus();
    m_editing = true;
}

void TFactuurlayoutForm::OpslaanBitBtnClick()
{
    if (!m_editing)
        return;
    // Check every number first, so that a bad one leaves the record as it was.
    QList<QPair<QString, QVariant>> values;
    for (const NumberField &n : numberFields()) {
        const QString text = n.edit->text().trimmed();
        QVariant value; // an empty edit leaves the field empty, which the layouts read as 0
        if (!text.isEmpty()) {
            const std::optional<int> number = parseWholeNumber(text);
            if (!number) {
                Prompts::error(QStringLiteral("'%1' is geen geldig geheel getal.").arg(text));
                n.edit->setFocus();
                return;
            }
            value = *number;
        }
        values.append({QString::fromLatin1(n.field), value});
    }
    values.append({QStringLiteral("Voetregel"), VoettekstEdit->text()});
    try {
        for (const auto &[field, value] : values)
            m_table->field(field).setValue(value);
        m_table->post();
        m_table->refresh();
    } catch (const KeyViolation &) {
        Prompts::error(QStringLiteral("Een record met de door u opgegeven nummer bestaat reeds."));
        BedRegEdit->setFocus();
        return;
    } catch (const DatabaseError &e) {
        Prompts::error(e.message());
        return;
    }
    m_editing = false;
    setBrowseButtons();
    GegevensPanel->setEnabled(false);
}

void TFactuurlayoutForm::AnnulerenBitBtnClick()
{
    if (m_editing) {
        setBrowseButtons();
        m_editing = false;
        m_table->cancel();
    }
    copyFieldsToEdits();
    BedRegEdit->setFocus();
    GegevensPanel->setEnabled(false);
}
