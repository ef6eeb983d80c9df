/*
 * Lets the user choose what a report on stock mutations covers, and builds that report. The
 * constructor fills the combo boxes from the tables; after that each change of group runs
 * fillSubgroups, which looks the group up in GroepenTable and lists the subgroups that carry its
 * number. Both group tables therefore stay open after the constructor, while the supplier table is
 * needed only once. For a print or preview, createReport() checks the two dates and then passes
 * the choices on as selection() gathers them.
 */
#include "stock/AfdVoMut.h"

#include "platform/db/Table.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"
#include "stock/ArticleChoice.h"
#include "stock/ZknArtTk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{

// Reads one field of all records the table lets through, in the order of the table, so a filter
// set beforehand narrows the list. The table must be open, and is left at its end.
QStringList names(Table &table, const QString &field)
{
    QStringList result;
    for (table.first(); !table.eof(); table.next())
        result << table.field(field).asString();
    return result;
}

} // namespace

TAfdrukkenVoorraadMutatiesForm::TAfdrukkenVoorraadMutatiesForm()
    : GroepenTable(RovenaDataModule->GroepenTable(this)),
      SubGroepenTable(RovenaDataModule->SubGroepenTable(this))
{
    using FormWidgets::named;
    setObjectName(QStringLiteral("AfdrukkenVoorraadMutatiesForm"));
    setWindowTitle(QStringLiteral("Overzicht voorraad mutaties"));

    GroepComboBox = named(new QComboBox, "GroepComboBox");
    SubGroepComboBox = named(new QComboBox, "SubGroepComboBox");
    LeverancierComboBox = named(new QComboBox, "LeverancierComboBox");
    LevKeyEdit = named(new QLineEdit, "LevKeyEdit");
    LevKeyEdit->setMaxLength(3);
    FormWidgets::keepUpperCase(LevKeyEdit);
    ArtNrEdit = named(new QLineEdit, "ArtNrEdit");
    ArtNrEdit->setMaxLength(15);
    ZoekenOmschrBitBtn = FormWidgets::button("ZoekenOmschrBitBtn", QStringLiteral("Zoeken"));
    PeriodeVanafMaskEdit = named(new DateEdit, "PeriodeVanafMaskEdit");
    PeriodeVanafMaskEdit->setText(QStringLiteral("01-01-2004"));
    PeriodeTotEnMetMaskEdit = named(new DateEdit, "PeriodeTotEnMetMaskEdit");
    // The last day of the current year: a form made in the course of 2030 starts with 31-12-2030.
    PeriodeTotEnMetMaskEdit->setText(QStringLiteral("31-12-") + QString::number(QDate::currentDate().year()));
    KassaMutatiesCheckBox = named(new QCheckBox(QStringLiteral("Kassamutaties")), "KassaMutatiesCheckBox");
    KassaMutatiesCheckBox->setChecked(true);
    FactuurMutatiesCheckBox =
        named(new QCheckBox(QStringLiteral("Factuurmutaties")), "FactuurMutatiesCheckBox");
    FactuurMutatiesCheckBox->setChecked(true);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Groep"), GroepComboBox);
    fields->addRow(QStringLiteral("Subgroep"), SubGroepComboBox);
    fields->addRow(QStringLiteral("Leverancier"), LeverancierComboBox);
    fields->addRow(
        QStringLiteral("Artikel (lev/kode)"),
        FormWidgets::pair(FormWidgets::pair(LevKeyEdit, ArtNrEdit, 1, 4), ZoekenOmschrBitBtn, 1, 0));
    fields->addRow(QString(), new QLabel(QStringLiteral("'leeg' is alles afdrukken")));
    fields->addRow(QStringLiteral("Datum"),
                   FormWidgets::pair(PeriodeVanafMaskEdit, QStringLiteral("t / m"), PeriodeTotEnMetMaskEdit));
    fields->addRow(QString(), KassaMutatiesCheckBox);
    fields->addRow(QString(), FactuurMutatiesCheckBox);
    SelectionLayout->addLayout(fields);

    SluitenBitBtn = FormWidgets::button("SluitenBitBtn", QStringLiteral("&Afsluiten"), this);
    // The base's buttons are expected in the last item of the dialog's layout. If that is no
    // horizontal layout, the close button remains a child of the dialog but is placed by no
    // layout.
    if (auto *buttons = qobject_cast<QHBoxLayout *>(layout()->itemAt(layout()->count() - 1)->layout()))
        buttons->addWidget(SluitenBitBtn);
    connect(SluitenBitBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ZoekenOmschrBitBtn, &QPushButton::clicked, this,
            guardedSlot(this, &TAfdrukkenVoorraadMutatiesForm::ZoekenOmschrBitBtnClick));

    // The filter stays on for the life of the form, so the names in the combo box and the later
    // look-up in fillSubgroups deal with the same groups.
    GroepenTable->addFilter(QStringLiteral("Hoofdgroep"), Table::FilterOp::Equal, 2);
    GroepenTable->open();
    SubGroepenTable->open();
    fillWithAlle(GroepComboBox, names(*GroepenTable, QStringLiteral("Naam")));
    // Reads the current text of GroepComboBox, so it comes after that box is filled. The call is
    // needed because the signal is connected only at the end of the constructor, which also keeps
    // the filling itself from starting it.
    fillSubgroups();
    {
        Table *suppliers = RovenaDataModule->LeveranTable(this);
        suppliers->open();
        fillWithAlle(LeverancierComboBox, names(*suppliers, QStringLiteral("LevKey")));
        // The names are already in the combo box as text, so the table can go now instead of
        // staying with the form.
        suppliers->close();
        delete suppliers;
    }
    connect(GroepComboBox, &QComboBox::currentTextChanged, this,
            guardedSlot(this, &TAfdrukkenVoorraadMutatiesForm::fillSubgroups));
}

// With all groups chosen, or a name that is not found, the list stays empty and the subgroup box
// gets only what fillWithAlle makes of that. Otherwise locate() puts GroepenTable on the record of
// the group, and the number is read from that record; the test must come first, since names() left
// the table at its end.
void TAfdrukkenVoorraadMutatiesForm::fillSubgroups()
{
    QStringList subgroups;
    if (!isAlle(GroepComboBox) && GroepenTable->locate(QStringLiteral("Naam"), GroepComboBox->currentText(),
                                                       LocateOptions{true, false})) {
        // The filter for the former group goes first; otherwise it would stand beside the new one,
        // and no subgroup belongs to two group numbers.
        SubGroepenTable->clearFilters();
        SubGroepenTable->addFilter(QStringLiteral("Groepnr"), Table::FilterOp::Equal,
                                   GroepenTable->field(QStringLiteral("Nummer")).value());
        subgroups = names(*SubGroepenTable, QStringLiteral("Naam"));
    }
    fillWithAlle(SubGroepComboBox, subgroups);
}

void TAfdrukkenVoorraadMutatiesForm::ZoekenOmschrBitBtnClick()
{
    if (const std::optional<ChosenArticle> chosen = chooseArticle<TZoekenTekstArtikelenForm>()) {
        LevKeyEdit->setText(chosen->levKey);
        ArtNrEdit->setText(chosen->code);
    }
    // The focus goes to the article number whether or not an article was chosen.
    ArtNrEdit->setFocus(Qt::OtherFocusReason);
}

StockMutationSelection TAfdrukkenVoorraadMutatiesForm::selection() const
{
    StockMutationSelection s;
    s.artikelCode = ArtNrEdit->text();
    s.levKey = LevKeyEdit->text();
    s.from = PeriodeVanafMaskEdit->date();
    s.to = PeriodeTotEnMetMaskEdit->date();
    s.kassaMutaties = KassaMutatiesCheckBox->isChecked();
    s.factuurMutaties = FactuurMutatiesCheckBox->isChecked();
    // The boxes are passed on as the text they show, so the entry for all goes to the report as
    // that text, not as an empty string.
    s.groep = GroepComboBox->currentText();
    s.subGroep = SubGroepComboBox->currentText();
    s.leverancier = LeverancierComboBox->currentText();
    return s;
}

// The dates are tested in screen order. The first wrong one gets the message and the focus, and no
// report is made, so selection() is read for a report only when both edits hold a valid date.
std::unique_ptr<Report> TAfdrukkenVoorraadMutatiesForm::createReport()
{
    for (DateEdit *edit : {PeriodeVanafMaskEdit, PeriodeTotEnMetMaskEdit}) {
        if (!edit->hasValidDate()) {
            Prompts::information(QStringLiteral("Ongeldige Waarde!"));
            edit->setFocus(Qt::OtherFocusReason);
            return nullptr;
        }
    }
    return std::make_unique<TVoorraadMutatiesQuickReport>(*RovenaDataModule->RovenaDataBase, selection());
}
