#include "shell/Menu.h"

#include "platform/db/ConnectionLost.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/sys/EngineSettings.h"
#include "platform/sys/Paths.h"
#include "platform/ui/HelpContext.h"
#include "platform/ui/ProgramEnd.h"
#include "platform/ui/Prompts.h"
#include "platform/ui/ModalForms.h"
#include "shell/ButtonBar.h"
#include "shell/Euroconv.h"
#include "shell/HelpService.h"
#include "shell/Login.h"
#include "shell/MainMenuBuilder.h"
#include "shell/MainMenuTree.h"
#include "shell/OutsidePrograms.h"
#include "shell/RovenaIni.h"
#include "shell/ZomDatM.h"
#include "shell/sysmon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <stdexcept>

THoofdmenu *Hoofdmenu = nullptr;
std::function<void(THoofdmenu &)> THoofdmenu::LoginDialog;

namespace
{
const QString ProgramVersion = QStringLiteral("7.7.12");

// Whole number as the settings need it; anything else stops the window from being made.
int toWholeNumber(const QString &text)
{
    const std::optional<int> value = parseWholeNumber(text);
    if (!value)
        throw std::runtime_error(QStringLiteral("'%1' is geen geldig geheel getal").arg(text).toStdString());
    return *value;
}
} // namespace

THoofdmenu::THoofdmenu(int screenWidth)
{
    FormCreate(screenWidth);
}

void THoofdmenu::FormCreate(int screenWidth)
{
    setObjectName(QStringLiteral("Hoofdmenu"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    RegIni = new QSettings(QStringLiteral("orvicon"), QStringLiteral("rovena"), this);
    loadShopName();
    DataPad = Paths::dataFolder();
    IniPad = Paths::settingsFile();
    readSettings();

    setWindowTitle(VerzekeraarsEditie ? QStringLiteral("Orvicon-KOVA Rovena Versie %1").arg(ProgramVersion)
                                      : QStringLiteral("Orvicon Rovena versie %1").arg(ProgramVersion));
    m_menu = MainMenuBuilder::build(this, VerzekeraarsEditie);

    if (screenWidth < 0) {
        const QScreen *screen = QGuiApplication::primaryScreen();
        screenWidth = screen ? screen->size().width() : 1024;
    }
    layOut(screenWidth);

    ProgramEnd::setCloseHandler([this] { closeHandling(); });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &THoofdmenu::focusWindowChanged);
}

THoofdmenu::~THoofdmenu()
{
    ProgramEnd::setCloseHandler({});
    closeHandling();
    if (Hoofdmenu == this)
        Hoofdmenu = nullptr;
}

void THoofdmenu::loadShopName()
{
    Table bedrijf(*RovenaDataModule->RovenaDataBase, QStringLiteral("BEDRIJF"));
    bedrijf.open();
    bedrijf.first();
    if (!bedrijf.isEmpty())
        Winkelnaam = bedrijf.field(QStringLiteral("Naam")).asString();
}

void THoofdmenu::readSettings()
{
    const RovenaSettings ini(IniPad);
    DanTrikLayout = ini.isJa(RovenaIni::DanTrik);
    MonteurLeeg = ini.isJa(RovenaIni::WerkplaatsMonteurLeeg);
    HerhalenAccessoires = ini.isJa(RovenaIni::HerhalenAccessoires);
    HerhalenWerkplaats = ini.isJa(RovenaIni::HerhalenWerkplaats);
    HerhalenOnderdelen = ini.isJa(RovenaIni::WerkplaatsHerhalenOnderdelen);
    HerhalenWerkzaamheden = ini.isJa(RovenaIni::WerkplaatsHerhalenWerkzaamheden);
    ReparatieBon = ini.read(RovenaIni::WerkplaatsReparatieBon);
    DymoLabelPrinter = ini.isJa(RovenaIni::DymoLabelPrinter);
    BarcodeFormaat = DymoLabelPrinter ? toWholeNumber(ini.read(RovenaIni::DymoBarcodeFormaat)) : 1;
    KassaTouch = ini.read(RovenaIni::KassaTouch);
    KassaKomma = ini.read(RovenaIni::KassaKomma);
    VerkoopBromfietsen = ini.read(RovenaIni::VerkoopBromfietsen);
    VerzekeraarsEditie =
        ini.read(RovenaIni::Editie).compare(QLatin1String("VERZEKERAAR"), Qt::CaseInsensitive) == 0;
}

void THoofdmenu::layOut(int screenWidth)
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("HoofdmenuPanel"));
    central->setAutoFillBackground(true);
    QPalette pal = central->palette();
    pal.setColor(QPalette::Window, Qt::white);
    central->setPalette(pal);
    setCentralWidget(central);
    setMinimumSize(SmallestWindowWidth, 560);
    resize(1024, 702);

    LogoLabel =
        new QLabel(QStringLiteral("<b style='font-size:20pt;color:#1a3a7a'>Orvicon Rovena</b>"), central);
    LogoLabel->setObjectName(QStringLiteral("QOImage"));
    LogoLabel->setGeometry(16, 8, 300, 48);

    // Placed so that, after the shift of a narrow screen, they still fit on an 800 x 600 screen.
    const int shift = screenWidth < 1024 ? 150 : 0;
    const int contactLeft = 700 - shift;
    auto contact = [&](const QString &name, const QString &text, int top) {
        auto *label = new QLabel(text, central);
        label->setObjectName(name);
        label->setGeometry(contactLeft + 30, top, 210, 18);
        return label;
    };
    ContactLabel1 = contact(QStringLiteral("ContactLabel1"), QStringLiteral("Orvicon Rovena"), 10);
    ContactLabel2 =
        contact(QStringLiteral("ContactLabel2"), QStringLiteral("Winkelsysteem voor tweewielers"), 30);
    ContactLabel3 =
        contact(QStringLiteral("ContactLabel3"), QStringLiteral("versie %1").arg(ProgramVersion), 50);
    auto colorButton = [&](const QString &name, int top) {
        auto *button = new QPushButton(central);
        button->setObjectName(name);
        button->setEnabled(false);
        button->setGeometry(contactLeft, top, 20, 20);
        return button;
    };
    ColorBtn5 = colorButton(QStringLiteral("ColorBtn5"), 10);
    ColorBtn6 = colorButton(QStringLiteral("ColorBtn6"), 40);

    QFrame **panels[] = {&Panel21, &Panel22, &Panel23, &Panel24};
    for (int i = 0; i < 4; ++i) {
        auto *panel = new QFrame(central);
        panel->setObjectName(QStringLiteral("Panel%1").arg(21 + i));
        panel->setFrameShape(QFrame::Box);
        panel->setGeometry(contactLeft, 110 + i * 110, 210, 95);
        // The picture of a panel: a caption until the shop puts a logo there.
        auto *caption = new ClickLabel(panel);
        caption->setObjectName(QStringLiteral("Image%1").arg(21 + i));
        caption->setText(QStringLiteral("Hier kan uw sponsorlogo staan"));
        caption->setGeometry(6, 6, 198, 83);
        caption->setAlignment(Qt::AlignCenter);
        panel->hide();
        *panels[i] = panel;
    }
    if (VerzekeraarsEditie) {
        Panel24->show();
        connect(Panel24->findChild<ClickLabel *>(), &ClickLabel::clicked, this, [] {
            WebPages::open(QString::fromLatin1(WebPages::Insurer), QStringLiteral("de verzekeraar"));
        });
        // The sponsor panels sit higher as well on a narrow screen.
        if (shift)
            for (QFrame *panel : {Panel21, Panel22, Panel23, Panel24})
                panel->move(panel->x(), panel->y() - 20);
    }

    ButtonBar *bar = m_menu->buttonBar();
    bar->setParent(central);
    const int barTop = screenWidth < 1024 ? 80 : 100;
    bar->setGeometry(40, barTop, ButtonBar::LabelLeft + ButtonBar::LabelWidth + 10,
                     ButtonBar::RowHeight * bar->rowCount());
    bar->show();
}

void THoofdmenu::showEvent(QShowEvent *event)
{
    FormEvents<QMainWindow>::showEvent(event);
    if (!m_firstShown) {
        m_firstShown = true;
        // After the window is on screen, as the first activation.
        QTimer::singleShot(0, this, [this] { FormActivate(); });
    }
}

void THoofdmenu::focusWindowChanged(QWindow *window)
{
    QWindow *previous = m_lastFocusWindow;
    m_lastFocusWindow = window;
    if (!m_firstShown || m_closed || !window || window != windowHandle() || !previous || previous == window)
        return;
    // Only a non-modal window of our own hands the focus back as a real return to the main
    // window; a modal dialog closing, or another application, does not.
    if (previous->modality() != Qt::NonModal || QApplication::activeModalWidget())
        return;
    // A menu popup closing is no return either, nor is the help window: it stands in for the
    // desktop's help program, which is not a window of the program.
    if (previous->type() == Qt::Popup || previous->type() == Qt::ToolTip)
        return;
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *top : tops)
        if (top->windowHandle() == previous && top != this) {
            if (!qobject_cast<HelpWindow *>(top))
                FormActivate();
            return;
        }
}

void THoofdmenu::EUROConversie1Click()
{
    auto form = ModalForms::create<TEuroConversieForm>();
    ModalForms::show(form.get());
}

void THoofdmenu::FormActivate()
{
    // Ingelogd is cleared while the log-in runs again: what it was before says whether a user is in.
    const bool loggedIn = Ingelogd;
    // The company check, the log-in and the rights guard the whole program: when the engine fails
    // on any of them the program ends, rather than going on without a log-in or with every item open.
    try {
        activate();
    } catch (const OperationAborted &) {
        ProgramEnd::request();
    } catch (const ConnectionLost &e) {
        // The server is out of reach for a moment: a program that was logged in goes on as it was, with
        // the rights it had, and the next return to the main window checks again.
        Prompts::error(e.message());
        if (loggedIn)
            Ingelogd = true;
        else
            ProgramEnd::request();
    } catch (const DatabaseError &e) {
        Prompts::error(e.message());
        ProgramEnd::request();
    } catch (const std::exception &e) {
        Prompts::error(QString::fromStdString(e.what()));
        ProgramEnd::request();
    }
}

void THoofdmenu::activate()
{
    setHelpContext(this, MainWindowHelpContext);
    Table bedrijf(*RovenaDataModule->RovenaDataBase, QStringLiteral("BEDRIJF"));
    bedrijf.open();
    const bool noCompany = bedrijf.isEmpty();
    bedrijf.close();
    if (noCompany) {
        Prompts::information(
            QStringLiteral("Er zijn geen bedrijfsconstanten; neem contact op met OrVicon !!"));
        ProgramEnd::request();
        return;
    }

    Ingelogd = false;
    Table toegang(*RovenaDataModule->RovenaDataBase, QStringLiteral("TOEGANG"));
    toegang.open();
    const bool rightsInUse = !toegang.isEmpty();
    toegang.close();
    if (!rightsInUse)
        Ingelogd = true;
    else if (LoginDialog)
        LoginDialog(*this);
    if (!Ingelogd) {
        ProgramEnd::request();
        return;
    }
    if (rightsInUse)
        applyRights();
}

void THoofdmenu::applyRights()
{
    applyAccessRights(*m_menu, *RovenaDataModule->RovenaDataBase, Gebruiker);
}

void THoofdmenu::FormClose(QCloseEvent *)
{
    closeHandling();
    QApplication::quit();
}

void THoofdmenu::closeHandling()
{
    if (m_closed)
        return;
    m_closed = true;
    // Its timer reads the data module: it goes first.
    CloseSysMon();
    ClearContextVariables();
    delete RovenaDataModule;
    RovenaDataModule = nullptr;
}
