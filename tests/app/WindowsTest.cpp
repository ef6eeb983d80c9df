#include "DemoProgramFixture.h"

#include "masterdata/ZknGroep.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ModalForms.h"
#include "platform/ui/ProgramEnd.h"
#include "sales/TeFact.h"
#include "sales/ZknFact.h"
#include "shell/MainMenuTree.h"
#include "shell/Menu.h"
#include "shell/MenuRegistry.h"
#include "stock/CatVoor.h"
#include "stock/OndTwee.h"
#include "stock/VoOndOpn.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"
#include "support/SmallestScreen.h"
#include "support/WholeText.h"
#include "till/AanmBed.h"
#include "till/KasMut.h"
#include "till/KasMutTouch.h"
#include "till/ZknKasHf.h"
#include "workshop/OndWerk.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>

using namespace FormDriver;

namespace
{

// Looks at every window that runs its own event loop while it lives: keeps its class, size and
// place, then closes it, so that the next one gets its turn.
class WindowMeasurer
{
public:
    struct Seen {
        QString form;
        QSize size;
        QRect frame;
    };

    WindowMeasurer()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start();
    }
    const QList<Seen> &seen() const { return m_seen; }

    void measure(QWidget &window)
    {
        m_seen.append(
            {QString::fromLatin1(window.metaObject()->className()), window.size(), window.frameGeometry()});
    }

private:
    void tick()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || m_closing.contains(dialog))
            return;
        m_closing.insert(dialog);
        measure(*dialog);
        QTimer::singleShot(0, dialog, [dialog = QPointer<QDialog>(dialog)] {
            if (dialog)
                dialog->done(QDialog::Rejected);
        });
        QObject::connect(dialog, &QDialog::finished, &m_timer, [this, dialog] { m_closing.remove(dialog); });
    }

    QTimer m_timer;
    QList<Seen> m_seen;
    QSet<QDialog *> m_closing;
};

class WindowsTest : public DemoProgramFixture
{
};

} // namespace

// On the smallest screen the program accepts, every window the menu opens shows whole with its
// title bar: the till and the side dialogs it opens included.
TEST_F(WindowsTest, EveryMenuFormFitsTheSmallestScreen)
{
    QuietPrompts prompts;
    ModalFormScript forms;
    // Karim logs on at the till.
    forms.on<TAanmeldenBediendeForm>([](TAanmeldenBediendeForm &logon) {
        logon.BediendeComboBox->setCurrentIndex(logon.BediendeComboBox->findData(3));
        type(logon, "WachtwoordEdit", "karim");
        pressKey(logon, "WachtwoordEdit", Qt::Key_Return);
        return QDialog::Rejected;
    });
    WindowMeasurer measurer;
    for (const MainMenuEntry &entry : mainMenuEntries()) {
        const QString component = QString::fromLatin1(entry.component);
        if (entry.kind != MenuEntryKind::Form || !MenuRegistry::isRegistered(component))
            continue;
        MenuRegistry::opener(component)();
        QApplication::processEvents();
        // The settings forms end the program as they close, so that it starts on the new settings.
        ProgramEnd::resetForTesting();
    }
    // The receipt picker (F7) and the touch face, which the menu opens only on a touch till.
    for (const auto &open : std::initializer_list<std::function<void()>>{
             [] { ModalForms::show(ModalForms::create<TZoekenKassaHoofdForm>().get()); },
             [&] {
                 forms.on<TInvoerenKassaMutatiesTouchForm>([&](TInvoerenKassaMutatiesTouchForm &till) {
                     measurer.measure(till);
                     return QDialog::Rejected;
                 });
                 ModalForms::show(ModalForms::create<TInvoerenKassaMutatiesTouchForm>().get());
             }})
        open();

    QStringList seen;
    for (const WindowMeasurer::Seen &window : measurer.seen()) {
        seen << window.form;
        EXPECT_TRUE(SmallestScreen::fits(window.form, window.size, window.frame));
    }
    for (const char *form :
         {"TInvoerenKassaMutatiesForm", "TInvoerenKassaMutatiesTouchForm", "TZoekenKassaHoofdForm",
          "TParametersForm", "TOnderhoudLeverancierForm", "TOnderhoudKlantGegevensForm",
          "TOnderhoudVoorraadTweewielersForm", "TVoorraadTweewielersOpnemenForm", "TReparatiesForm"})
        EXPECT_TRUE(seen.contains(QString::fromLatin1(form))) << form;
}

// The main window at its smallest fits the smallest screen, and its menu bar shows every menu there:
// none behind the bar's overflow button, where the keyboard cannot reach it.
TEST_F(WindowsTest, TheWholeMenuBarShowsOnTheSmallestScreen)
{
    THoofdmenu &window = *Hoofdmenu;
    EXPECT_TRUE(
        SmallestScreen::fits("THoofdmenu", window.minimumSize(), QRect(QPoint(), window.minimumSize())));
    window.resize(window.minimumSize());
    window.show();
    QApplication::processEvents();
    QMenuBar *bar = window.menuBar();
    ASSERT_NE(bar, nullptr);
    const QWidget *overflow = bar->findChild<QWidget *>(QStringLiteral("qt_menubar_ext_button"));
    EXPECT_TRUE(!overflow || !overflow->isVisible());
    QStringList menus;
    for (QAction *action : bar->actions()) {
        if (!action->isVisible())
            continue;
        menus << action->text();
        const QRect place = bar->actionGeometry(action);
        EXPECT_TRUE(!place.isEmpty() && bar->rect().contains(place))
            << action->text().toStdString() << " at " << place.x() << "," << place.y() << " " << place.width()
            << "x" << place.height() << " in a bar of " << bar->width();
    }
    EXPECT_TRUE(menus.contains("K&assa")) << menus.join('|').toStdString();
    EXPECT_TRUE(menus.contains("&Help")) << menus.join('|').toStdString();
    // Alt+A opens Algemeen, and pressed again Kassa, which has the same letter.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QStringList opened;
    for (int press = 0; press < 2; ++press) {
        QTest::keyClick(&window, Qt::Key_A, Qt::AltModifier);
        QApplication::processEvents();
        opened << (bar->activeAction() ? bar->activeAction()->text() : QString());
        if (QWidget *menu = QApplication::activePopupWidget())
            menu->close();
        QApplication::processEvents();
    }
    EXPECT_EQ(opened, (QStringList{"&Algemeen", "K&assa"}));
    window.hide();
}

// On the smallest screen the till's header keeps a clear gap after each value, so that the
// cashier's name does not run into the date.
TEST_F(WindowsTest, TheTillsHeaderKeepsItsValuesApartOnTheSmallestScreen)
{
    QuietPrompts prompts;
    ModalFormScript forms;
    forms.on<TAanmeldenBediendeForm>([](TAanmeldenBediendeForm &logon) {
        logon.BediendeComboBox->setCurrentIndex(logon.BediendeComboBox->findData(3));
        type(logon, "WachtwoordEdit", "karim");
        pressKey(logon, "WachtwoordEdit", Qt::Key_Return);
        return QDialog::Rejected;
    });
    forms.on<TInvoerenKassaMutatiesForm>([](TInvoerenKassaMutatiesForm &till) {
        QApplication::processEvents();
        EXPECT_EQ(text(till, "BediendeLabel"), "Karim El Amrani");
        for (const auto &[value, next] : {std::pair{"BonnummerLabel", "FactuurKopLabel"},
                                          std::pair{"FactuurnummerLabel", "BediendeKopLabel"},
                                          std::pair{"BediendeLabel", "DatumKopLabel"}}) {
            const auto *shown = find<QLabel>(till, QString::fromLatin1(value));
            const auto *heading = find<QLabel>(till, QString::fromLatin1(next));
            const int end =
                shown->mapTo(&till, QPoint()).x() + shown->fontMetrics().horizontalAdvance(shown->text());
            EXPECT_GE(heading->mapTo(&till, QPoint()).x() - end, 2 * shown->fontMetrics().averageCharWidth())
                << value << " runs into " << next;
        }
        return QDialog::Rejected;
    });
    MenuRegistry::opener("InvoerenKassamutaties1")();
    EXPECT_EQ(forms.timesShown<TInvoerenKassaMutatiesForm>(), 1);
}

// Where a window is laid out narrower than it asks (a small screen gives a window two thirds of
// its width at most), the fields and headings that hold the most still show whole.
TEST_F(WindowsTest, LongFieldsAndHeadingsShowWholeOnTheSmallestScreen)
{
    QuietPrompts prompts;
    {
        auto form = ModalForms::create<TVoorraadOnderdelenOpnemenForm>();
        activate(*form);
        type(*form, "ZoekEditArt", "10-2815");
        EXPECT_TRUE(WholeText::ofLineEdit(*form, "ZoekEditArt"));
        type(*form, "ZoekEditArt", "123456789012345");
        EXPECT_TRUE(WholeText::ofLineEdit(*form, "ZoekEditArt"));
        type(*form, "ZoekEditLev", "WWW");
        EXPECT_TRUE(WholeText::ofLineEdit(*form, "ZoekEditLev"));
    }
    {
        auto form = ModalForms::create<TCatalogiNaarVoorraadForm>();
        activate(*form);
        for (const char *heading : {"Ink.prijs (excl.)", "Verk.prijs (incl.)", "Omschijving", "leverancier"})
            EXPECT_TRUE(WholeText::ofHeading(*form, "CatalogiDBGrid", heading));
    }
    {
        auto form = ModalForms::create<TOnderhoudVoorraadTweewielersForm>();
        activate(*form);
        for (const char *heading : {"Sleutelnummer", "Slotnummer", "Motornummer"})
            EXPECT_TRUE(WholeText::ofHeading(*form, "SpecificDBGrid", heading));
    }
}

// Each dialog that chooses a row of its grid chooses it by Enter on the grid, by a double click on
// the row, and by its own key where it has one.
TEST_F(WindowsTest, EveryChoosingGridChoosesByEnterDoubleClickAndItsOwnKey)
{
    QuietPrompts prompts;
    struct : RepairOrderTarget {
        void repairOrderChosen(RepairOrderLookup, const ChosenRepairOrder &order) override
        {
            chosen = order.orderNummer;
        }
        int chosen = 0;
    } target;
    struct Dialog {
        const char *name;
        std::function<std::unique_ptr<QDialog>()> make;
        const char *grid;
        std::function<bool(QDialog &)> chosen;
        std::optional<Qt::Key> ownKey;
    };
    const Dialog dialogs[] = {
        {"receipt picker", [] { return std::make_unique<TZoekenKassaHoofdForm>(); }, "KassaHfdDBGrid",
         [](QDialog &d) {
             auto &picker = static_cast<TZoekenKassaHoofdForm &>(d);
             return picker.Geselecteerd && picker.GekozenBonnummer > 0;
         },
         Qt::Key_F7},
        {"invoice look-up", [] { return std::make_unique<TZoekenFactuurForm>(); }, "FactuurDBGrid",
         [](QDialog &d) {
             auto &lookup = static_cast<TZoekenFactuurForm &>(d);
             return lookup.Geselecteerd && lookup.GekozenFactuur > 0;
         },
         std::nullopt},
        {"open orders to invoice", [this] { return std::make_unique<TTeFactForm>(db(), QString()); },
         "TeFactDBGrid",
         [](QDialog &d) {
             auto &picker = static_cast<TTeFactForm &>(d);
             return picker.OrderGekozen && picker.OrderNummer > 0;
         },
         std::nullopt},
        {"work in progress", [this, &target] { return std::make_unique<TOnderhandenWerkForm>(db(), target); },
         "FactuurDBGrid", [&target](QDialog &) { return std::exchange(target.chosen, 0) > 0; }, std::nullopt},
        {"group look-up", [] { return std::make_unique<TZoekenGroepenForm>(); }, "GroepDBGrid",
         [](QDialog &d) {
             auto &lookup = static_cast<TZoekenGroepenForm &>(d);
             return lookup.Geselecteerd && lookup.GekozenNummer > 0;
         },
         std::nullopt},
    };
    for (const Dialog &dialog : dialogs) {
        SCOPED_TRACE(dialog.name);
        std::vector<std::pair<const char *, std::function<void(DataGrid &)>>> ways{
            {"Enter", [](DataGrid &grid) { QTest::keyClick(&grid, Qt::Key_Return); }},
            {"double click", [](DataGrid &grid) {
                 const QPoint row = grid.visualRect(grid.model()->index(grid.currentRow(), 0)).center();
                 // The first click of the two moves to the row.
                 QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, row);
                 QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, row);
             }}};
        if (dialog.ownKey)
            ways.emplace_back("its own key",
                              [key = *dialog.ownKey](DataGrid &grid) { QTest::keyClick(&grid, key); });
        for (const auto &[way, choose] : ways) {
            SCOPED_TRACE(way);
            std::unique_ptr<QDialog> form = dialog.make();
            activate(*form);
            auto *grid = find<DataGrid>(*form, QString::fromLatin1(dialog.grid));
            ASSERT_NE(grid, nullptr);
            ASSERT_GT(grid->model()->rowCount(), 0);
            focus(*form, QString::fromLatin1(dialog.grid));
            if (grid->currentRow() < 0)
                grid->setCurrentIndex(grid->model()->index(0, 0));
            choose(*grid);
            EXPECT_TRUE(dialog.chosen(*form));
            EXPECT_EQ(form->result(), QDialog::Accepted);
            EXPECT_FALSE(form->isVisible());
        }
    }
}
