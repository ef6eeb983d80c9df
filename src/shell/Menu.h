#pragma once

// The main window's shared routines (StartProgramma, WeekNummer, VervangScheiding, KortPad, PressKey)
// live in the layers below; a form that includes the main window finds them here.
#include "platform/core/TextHelpers.h"
#include "platform/core/WeekNummer.h"
#include "platform/sys/Programs.h"
#include "platform/ui/FormEvents.h"
#include "shell/HelpService.h"

#include <QMainWindow>
#include <QPointer>
#include <QSettings>
#include <functional>
#include <memory>

class MainMenu;
class QLabel;
class QPushButton;
class QFrame;

// The main window: carries the main menu and the button bar, reads the shop's settings once when
// it is made, asks for the company record, the log-in and the rights when it becomes active, and
// closes the data module when it closes. Forms of every subsystem read its public fields.
class THoofdmenu : public FormEvents<QMainWindow>
{
    Q_OBJECT
public:
    // The screen width decides the layout; tests pass one, the program passes the real screen's.
    explicit THoofdmenu(int screenWidth = -1);
    ~THoofdmenu() override;

    bool Ingelogd = false;
    QString Gebruiker;
    QString DataPad;
    QString IniPad;
    QSettings *RegIni = nullptr;
    bool StopHerhalenAccessoires = false;
    bool StopHerhalenWerkzaamheden = false;
    bool DanTrikLayout = false;
    bool MonteurLeeg = false;
    bool HerhalenAccessoires = false;
    bool HerhalenWerkplaats = false;
    bool HerhalenOnderdelen = false;
    bool HerhalenWerkzaamheden = false;
    QString ReparatieBon;
    bool DymoLabelPrinter = false;
    int BarcodeFormaat = 1;
    bool VerzekeraarsEditie = false;
    QString VerkoopBromfietsen;
    QString KassaTouch;
    QString KassaKomma;
    QString Winkelnaam;

    MainMenu *menu() const { return m_menu; }

    // The company check, the log-in and the rights. Runs at the first showing and whenever the
    // user comes back from a non-modal window of the program (the report preview).
    void FormActivate();

    // The euro conversion has no menu item: on a database already in euros a stray run would
    // divide every amount again. Opens the conversion window without owner, modally.
    void EUROConversie1Click();

    // Shows the log-in dialog and sets Ingelogd and Gebruiker. The log-in unit installs it.
    static std::function<void(THoofdmenu &)> LoginDialog;

    QLabel *LogoLabel = nullptr;
    QLabel *ContactLabel1 = nullptr;
    QLabel *ContactLabel2 = nullptr;
    QLabel *ContactLabel3 = nullptr;
    QPushButton *ColorBtn5 = nullptr;
    QPushButton *ColorBtn6 = nullptr;
    QFrame *Panel21 = nullptr;
    QFrame *Panel22 = nullptr;
    QFrame *Panel23 = nullptr;
    QFrame *Panel24 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    // "&Afsluiten", Alt+F4 or the close box: the data module goes, then the program ends.
    void FormClose(QCloseEvent *event) override;

private:
    // The settings, the edition and the caption, the menu and the layout for the screen's width.
    void FormCreate(int screenWidth);
    void activate();
    void readSettings();
    void loadShopName();
    void layOut(int screenWidth);
    void applyRights();
    void focusWindowChanged(QWindow *window);
    void closeHandling();

    MainMenu *m_menu = nullptr;
    bool m_firstShown = false;
    bool m_closed = false;
    QPointer<QWindow> m_lastFocusWindow;
};

extern THoofdmenu *Hoofdmenu;
