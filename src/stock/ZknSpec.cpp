/*
 * Lets the user pick one bike of a given article and reports its SpecNr through a pointer held by
 * the opener. The constructor sets up the base dialog on its own table, filters that on the
 * article and supplier, and hides all but the grid. Picking ends in SelecterenBitBtnClick(), which
 * the event filter also calls when the list is empty. The pointer may be null; otherwise its
 * target must outlive the dialog.
 */
#include "stock/ZknSpec.h"

#include "platform/db/Table.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/SlotGuard.h"
#include "shell/ZomDatM.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TZoekenSpecificatieForm::TZoekenSpecificatieForm(const QString &levKey, const QString &artikelNr, int *gekozenSpecNr)
    : SpecificTable(RovenaDataModule->SpecificTable(this)), m_levKey(levKey), m_artikelNr(artikelNr),
      m_gekozenSpecNr(gekozenSpecNr)
{
    setObjectName(QStringLiteral("ZoekenSpecificatieForm"));
    setWindowTitle(QStringLiteral("Zoeken specificatie"));
    setHelpContext(this, 145);
    Settings settings;
    settings.gridName = QStringLiteral("SpecificatieDBGrid");
    settings.searchField = QStringLiteral("FrameNr");
    settings.keyField = QStringLiteral("SpecNr");
    settings.keyOrder = true;
    settings.columns = {{"SpecNr", "nr", {}},          {"FrameNr", "framenummer", {}},
                        {"Kenteken", "kenteken", {}},  {"Locatie", "locatie", {}},
                        {"Datum", "datum", {}},        {"Slotmerk", "slotmerk", {}},
                        {"Slottype", "slottype", {}},  {"SlotNr", "slotnummer", {}},
                        {"TagId", "TagId", {}},        {"SleutelNr", "sleutelnummer", {}},
                        {"Inkoopprys", "ink.prijs", {}}};
    settings.nothingChosenMessage = QStringLiteral("Er is geen specificatie geselecteerd");
    setUp(*SpecificTable, settings);
    // During construction this call resolves to this class's narrow(), which needs the two key
    // members that the initialiser list has already set.
    narrow(QString());
    // The grid is all there is: no search field, no buttons.
    for (QWidget *w : std::initializer_list<QWidget *>{ZoekveldLabel, ZoekveldEdit, SelecterenBitBtn, AfsluitenBitBtn})
        w->hide();
    // An empty grid has no row to activate, yet Enter and a double click still pick (nothing).
    Grid->installEventFilter(this);
    Grid->viewport()->installEventFilter(this);
}

void TZoekenSpecificatieForm::narrow(const QString &)
{
    // Clearing first keeps repeated calls from piling up filters. The text is ignored, as the
    // choice depends on the article alone.
    SpecificTable->clearFilters();
    SpecificTable->addFilter(QStringLiteral("ArtikelNr"), Table::FilterOp::Equal, m_artikelNr);
    SpecificTable->addFilter(QStringLiteral("LevKey"), Table::FilterOp::Equal, m_levKey);
}

bool TZoekenSpecificatieForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only an empty, open table is handled here; with rows present, the events go on to
    // LookupDialog. Key presses reach the grid itself but mouse events reach its viewport, hence
    // the two watched objects. Returning true stops further handling, so one action can't pick
    // twice.
    const bool emptyGrid = SpecificTable->isActive() && SpecificTable->isEmpty();
    if (emptyGrid && watched == Grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            runGuarded([this] { SelecterenBitBtnClick(); });
            return true;
        }
    }
    if (emptyGrid && watched == Grid->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        runGuarded([this] { SelecterenBitBtnClick(); });
        return true;
    }
    return LookupDialog::eventFilter(watched, event);
}

void TZoekenSpecificatieForm::SelecterenBitBtnClick()
{
    // The result is reset before any way out, so a number from an earlier choice can't survive.
    // Picking the bike with SpecNr 7 sets the field to 0 and then to 7.
    Geselecteerd = false;
    if (m_gekozenSpecNr)
        *m_gekozenSpecNr = 0;
    // An empty list closes as accepted with Geselecteerd false, so acceptance alone doesn't mean
    // that a bike was chosen.
    if (SpecificTable->isEmpty()) {
        accept();
        return;
    }
    const Field specNr = SpecificTable->field(QStringLiteral("SpecNr"));
    // Without a SpecNr in the current row the dialog stays open, with the field at 0.
    if (specNr.isNull()) {
        Prompts::information(QStringLiteral("Er is geen specificatie geselecteerd"));
        return;
    }
    if (m_gekozenSpecNr)
        *m_gekozenSpecNr = specNr.asInteger();
    Geselecteerd = true;
    accept();
}
