#include "shell/Factuur.h"

#include "platform/db/Table.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "shell/RovenaIni.h"
#include "shell/ZomDatM.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace FormWidgets;

namespace
{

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
    : RecordEditForm(*RovenaDataModule->RovenaDataBase, QStringLiteral("FACTLAY"), parent)
{
    setObjectName(QStringLiteral("FactuurlayoutForm"));
    setWindowTitle(QStringLiteral("Factuur layout"));
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("helpContext", 32);

    BedRegEdit = numberEdit("BedRegEdit", true);
    BedKolEdit = numberEdit("BedKolEdit");
    AdrRegEdit = numberEdit("AdrRegEdit");
    AdrKolEdit = numberEdit("AdrKolEdit");
    KantLinksEdit = numberEdit("KantLinksEdit");
    KantRechtsEdit = numberEdit("KantRechtsEdit");
    FactRegEdit = numberEdit("FactRegEdit");
    VoettekstEdit = named(new QLineEdit, "VoettekstEdit");
    if (const TableDef *def = table().database().tableDef(table().tableName()))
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

    setUp(BedRegEdit);
    table().open();
    table().refresh();
    // Without a record "0" the form shows the record the table stands on.
    if (!table().locate(QStringLiteral("Nummer"), QStringLiteral("0")))
        table().first();
    copyFieldsToEdits();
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
    const bool record = !table().isEmpty();
    for (const NumberField &n : numberFields())
        n.edit->setText(record ? table().field(QString::fromLatin1(n.field)).displayText() : QString());
    VoettekstEdit->setText(record ? table().field(QStringLiteral("Voetregel")).displayText() : QString());
}

bool TFactuurlayoutForm::mayChange()
{
    return hasRecord(QStringLiteral("Er zijn geen gegevens ingevoerd"));
}

bool TFactuurlayoutForm::save()
{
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
                return false;
            }
            value = *number;
        }
        values.append({QString::fromLatin1(n.field), value});
    }
    values.append({QStringLiteral("Voetregel"), VoettekstEdit->text()});
    try {
        for (const auto &[field, value] : values)
            table().field(field).setValue(value);
    } catch (const DatabaseError &e) {
        Prompts::error(e.message());
        return false;
    }
    return postRecord(BedRegEdit);
}

void TFactuurlayoutForm::cancelled(bool)
{
    copyFieldsToEdits();
    BedRegEdit->setFocus();
}
