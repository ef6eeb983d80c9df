/*
 * Reads the selected two-wheeler sales once and turns them into a detail report, a totals report
 * or a CSV file. createReport() drives the run: it validates, reads the lines with progress shown,
 * then either writes the export or builds rows at the chosen level. Those rows pass through
 * m_rows, which is filled and emptied within the same run.
 */
#include "reports/AfdVrkPc.h"

#include "platform/db/Database.h"
#include "platform/sys/Paths.h"
#include "platform/sys/WholeFile.h"
#include "platform/ui/FormWidgets.h"
#include "platform/ui/Prompts.h"
#include "reports/OnwVrkPT.h"
#include "reports/OnwVrkPc.h"
#include "reports/PostcodeSales.h"
#include "shell/ZomDatM.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QVBoxLayout>

namespace
{
// Both the item text in the output list and the value createReport() compares with, so the two
// cannot drift apart.
const QString CsvOutput = QStringLiteral(".CSV bestand");
}

TAfdrukkenVerkopenPostkodeForm::TAfdrukkenVerkopenPostkodeForm()
    : SalesReportForm("AfdrukkenVerkopenPostkodeForm",
                      QStringLiteral("Afdrukken verkochte tweewielers per postcode"), 83, Kinds{})
{
    FormCreate();
}

void TAfdrukkenVerkopenPostkodeForm::FormCreate()
{
    addGroupFields(1, true);
    addBrandAndTypeFields();
    DetailComboBox = addComboBox("DetailComboBox", QStringLiteral("Details ?"));
    DetailComboBox->addItems({QStringLiteral("Totalen"), QStringLiteral("Details")});
    UitvoerComboBox->addItem(CsvOutput);
    VoortgangProgressBar = FormWidgets::named(new QProgressBar, "VoortgangProgressBar");
    VoortgangProgressBar->setValue(0);
    SelectionLayout->addWidget(VoortgangProgressBar);
    ComboBoxenUitschakelen(this, false);
}

QString TAfdrukkenVerkopenPostkodeForm::exportPath()
{
    return Paths::mapWindowsPathForWriting(QStringLiteral("C:\\ZomVrkPC.CSV"));
}

bool TAfdrukkenVerkopenPostkodeForm::details() const
{
    // Compares with the item text set in FormCreate(); the two literals must stay equal, or each
    // run would give totals.
    return DetailComboBox->currentText() == QLatin1String("Details");
}

void TAfdrukkenVerkopenPostkodeForm::MaakTempTabellen(const PostcodeRows &lines)
{
    m_rows = details() ? postcodeDetailRows(lines) : postcodeTotalRows(lines);
}

void TAfdrukkenVerkopenPostkodeForm::VerwijderTempTabellen()
{
    // Assigning an empty value also gives m_rows a known state after its contents were moved into
    // a report.
    m_rows = {};
}

std::unique_ptr<Report> TAfdrukkenVerkopenPostkodeForm::createReport()
{
    VoortgangProgressBar->setValue(0);
    if (!selectionIsValid())
        return nullptr;
    Database &db = *RovenaDataModule->RovenaDataBase;
    const SalesReportSelection s = selection();
    // The maximum is the row count of the whole table, not of the selection. At least 1 is used
    // because a QProgressBar whose minimum and maximum are both 0 shows a busy indicator: 0 rows
    // give 1, 250 rows give 250.
    VoortgangProgressBar->setMaximum(
        qMax(1, db.selectValue(QStringLiteral("SELECT COUNT(*) FROM \"RGL2WIEL\"")).toInt()));
    int read = 0;
    const PostcodeRows lines = selectPostcodeLines(db, s, [&] { VoortgangProgressBar->setValue(++read); });
    VoortgangProgressBar->setValue(0);
    if (UitvoerComboBox->currentText() == CsvOutput) {
        // The export takes the lines as read, so the level of detail plays no part, and the null
        // result leaves no report to print.
        writeExport(lines);
        return nullptr;
    }
    VerwijderTempTabellen();
    MaakTempTabellen(lines);
    std::unique_ptr<Report> report;
    // Has to be the same choice that MaakTempTabellen() made, since each report takes rows of its
    // own level; both ask details().
    if (details())
        report = std::make_unique<TVerkoopOverzichtPerPostcodeQuickReport>(db, s, std::move(m_rows));
    else
        report = std::make_unique<TVerkoopOverzichtPerPostcodeTotalenQuickReport>(db, s, std::move(m_rows));
    VerwijderTempTabellen();
    return report;
}

void TAfdrukkenVerkopenPostkodeForm::writeExport(const PostcodeRows &lines)
{
    // Written whole or not at all: a run that fails keeps the file of the run before.
    const Result written = WholeFile::write(exportPath(), postcodeExport(lines));
    if (!written) {
        // Both messages name the Windows path the user knows, while the file is written to the
        // path exportPath() maps it to.
        Prompts::error(QStringLiteral("Het bestand %1 kan niet worden geschreven: %2")
                           .arg(QStringLiteral("C:\\ZomVrkPC.CSV"), written.message));
        return;
    }
    Prompts::information(QStringLiteral("Bestand C:\\Zomvrkpc.csv is aangemaakt!"));
}
