/*
 * Lets the user give a lower and an upper work code and turns them into the report over that
 * range. The constructor builds the two fields and fits them to the Code column of CODERING;
 * createReport reads them back, checks them one by one and asks the report class whether the range
 * holds any code. A null result means that nothing is printed.
 */
#include "reports/AfdCode.h"

#include "platform/db/TableDef.h"
#include "platform/ui/DigitsEdit.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/Prompts.h"
#include "reports/OnwCode.h"
#include "shell/ZomDatM.h"

#include <QFormLayout>

TAfdrukkenCoderingOverzichtForm::TAfdrukkenCoderingOverzichtForm()
{
    setObjectName(QStringLiteral("AfdrukkenCoderingOverzichtForm"));
    setWindowTitle(QStringLiteral("Codering overzicht"));
    setHelpContext(this, 20);
    const TableDef *codes = TableDefs::find(QStringLiteral("CODERING"));
    const auto codeEdit = [codes](const char *name) {
        auto *edit = FormWidgets::named(new DigitsEdit, name);
        // Either lookup may give null; the field then keeps the limits a new DigitsEdit has.
        if (codes)
            if (const FieldDef *code = codes->field(QStringLiteral("Code")))
                edit->fitTo(*code);
        return edit;
    };
    CodeVanEdit = codeEdit("CodeVanEdit");
    CodeTotEdit = codeEdit("CodeTotEdit");
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Code vanaf"),
                   FormWidgets::pair(CodeVanEdit, QStringLiteral("t/m"), CodeTotEdit));
    SelectionLayout->addLayout(fields);
    useUitvoerComboBox();
    SluitenBitBtn = addSluitenButton();
}

std::unique_ptr<Report> TAfdrukkenCoderingOverzichtForm::createReport()
{
    WorkCodeRange range;
    for (auto [edit, bound] : {std::pair{CodeVanEdit, &range.from}, {CodeTotEdit, &range.to}}) {
        const QString typed = edit->text().trimmed();
        // An empty field leaves its bound as WorkCodeRange starts it: 10 with an empty second
        // field sets only from.
        if (typed.isEmpty())
            continue;
        bool ok = false;
        const int value = typed.toInt(&ok);
        // rangeMessage is asked only for text that converted to an int; other text gets the
        // general message below. The first bad field takes the focus and ends the run.
        const QString tooLarge = ok ? edit->rangeMessage() : QString();
        if (!ok || !tooLarge.isEmpty()) {
            Prompts::error(ok ? tooLarge : QStringLiteral("Ongeldige waarde voor dit veld."));
            edit->setFocus(Qt::OtherFocusReason);
            return nullptr;
        }
        *bound = value;
    }
    Database &db = *RovenaDataModule->RovenaDataBase;
    if (!TOverzichtCoderingQuickReport::anyCodes(db, range))
        return nullptr;
    return std::make_unique<TOverzichtCoderingQuickReport>(db, range);
}
