/*
 * Edits the record that says where the parts of an invoice are printed. The constructor makes the
 * edits, binds each to its FACTLAY column, places them in titled groups on the base form's panel
 * and only then sets the form up, opens the table and picks the record. After that the base class
 * drives the work and asks this form, through the overrides at the end, whether a change may
 * start, to store it, and what to do after a cancel.
 */
#include "shell/Factuur.h"

#include "platform/db/Table.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FieldBinder.h"
#include "platform/ui/FormRows.h"
#include "platform/ui/RecordSource.h"
#include "shell/ZomDatM.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace
{

// The edits are made without a parent and get the group as parent when they enter its grid. The
// group itself has none until the caller puts it in a layout.
QGroupBox *positionGroup(const QString &title, const QString &first, QWidget *firstEdit,
                         const QString &second, QWidget *secondEdit)
{
    auto *group = new QGroupBox(title);
    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(first), 0, 0);
    grid->addWidget(firstEdit, 0, 1);
    // A null second edit gives a group of one row, as for the invoice lines, which have only a
    // starting line; the second caption is then ignored.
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
    present("FactuurlayoutForm", QStringLiteral("Factuur layout"), 32, OnClose::Delete);

    // Only the shop block's line may be negative.
    BedRegEdit = FormRows::digits("BedRegEdit", 0, true);
    BedKolEdit = FormRows::digits("BedKolEdit");
    AdrRegEdit = FormRows::digits("AdrRegEdit");
    AdrKolEdit = FormRows::digits("AdrKolEdit");
    KantLinksEdit = FormRows::digits("KantLinksEdit");
    KantRechtsEdit = FormRows::digits("KantRechtsEdit");
    FactRegEdit = FormRows::digits("FactRegEdit");
    VoettekstEdit = FormRows::text("VoettekstEdit");
    // Pairs each number edit with its column. A further number needs an entry here as well as a
    // place in the grid below; without the entry it would show on the form but have no binding.
    const struct {
        DigitsEdit *edit;
        const char *field;
    } numbers[] = {{BedRegEdit, "Bed_REG"},           {BedKolEdit, "Bed_KOL"},
                   {AdrRegEdit, "Adr_REG"},           {AdrKolEdit, "Adr_KOL"},
                   {KantLinksEdit, "Kantlijn_Links"}, {KantRechtsEdit, "Kantlijn_Rechts"},
                   {FactRegEdit, "Factuurregels"}};
    for (const auto &n : numbers)
        binder().bind(n.edit, QString::fromLatin1(n.field));
    binder().bind(VoettekstEdit, QStringLiteral("Voetregel"));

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
    // Row 2, one row high and two columns wide, so the footer text runs under both groups above
    // it.
    grid->addWidget(footer, 2, 0, 1, 2);

    setUp(BedRegEdit);
    table().open();
    table().refresh();
    // Without a record "0" the form shows the record the table stands on.
    if (!table().locate(QStringLiteral("Nummer"), QStringLiteral("0")))
        table().first();
}

bool TFactuurlayoutForm::mayChange()
{
    return hasRecord(QStringLiteral("Er zijn geen gegevens ingevoerd"));
}

bool TFactuurlayoutForm::save()
{
    // The order matters: if the values cannot be stored in the record, nothing is posted.
    return storeValues() && postRecord(BedRegEdit);
}

void TFactuurlayoutForm::cancelled(bool)
{
    // The focus returns to the first field whatever was cancelled, so the argument is not used.
    BedRegEdit->setFocus();
}
