#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class IniFile;
class IniRecord;

// Every key of the shop's settings file rovena.ini (in the data folder, shared by all workstations),
// with its section and the value a reader gets when the key is missing. Readers and writers name a
// key from here instead of spelling section, name and default themselves.
//
// A key with an empty value reads as "", not as its default: the default is only for a missing key.
// Yes/no keys hold "JA" or "NEE"; only the exact upper-case "JA" is yes.
namespace RovenaIni
{

struct Key {
    const char *section;
    const char *name;
    const char *defaultValue;

    QString sectionName() const { return QString::fromLatin1(section); }
    QString keyName() const { return QString::fromLatin1(name); }
    QString defaultText() const { return QString::fromLatin1(defaultValue); }
    // The same key read with another default (some readers have their own).
    constexpr Key withDefault(const char *otherDefault) const { return Key{section, name, otherDefault}; }
};

// [DEFAULTS]
inline constexpr Key BackupDrive{"DEFAULTS", "BackupDrive", ""};
inline constexpr Key DanTrik{"DEFAULTS", "DANTRIK", ""};
// "VERZEKERAAR": the installation runs the insurer's edition.
inline constexpr Key Editie{"DEFAULTS", "EDITIE", ""};
inline constexpr Key Eurosymbool{"DEFAULTS", "Eurosymbool", ""};
inline constexpr Key FaktAdresBand{"DEFAULTS", "FAKTADRESBAND", "200"};
inline constexpr Key Factuur{"DEFAULTS", "Factuur", ""};
inline constexpr Key FactuurAantal{"DEFAULTS", "Factuur_Aantal", ""};
// The workshop invoice prints one copy when the key is missing.
inline constexpr Key FactuurAantalWerkplaats = FactuurAantal.withDefault("1");
inline constexpr Key Garantie{"DEFAULTS", "Garantie", ""};
inline constexpr Key HerhalenAccessoires{"DEFAULTS", "HERHALENACCESSOIRES", "NEE"};
inline constexpr Key HerhalenWerkplaats{"DEFAULTS", "HERHALENWERKPLAATS", "NEE"};
inline constexpr Key InkVerklGrensBromfiets{"DEFAULTS", "INKVERKLGRENSBROMFIETS", ""};
inline constexpr Key InkVerklGrensFiets{"DEFAULTS", "INKVERKLGRENSFIETS", ""};
inline constexpr Key InkoopAantal{"DEFAULTS", "Inkoop_Aantal", ""};
inline constexpr Key Logo{"DEFAULTS", "LOGO", ""};
inline constexpr Key LogoLinks{"DEFAULTS", "LOGOLINKS", "0"};
inline constexpr Key LogoBoven{"DEFAULTS", "LOGOBOVEN", "0"};
inline constexpr Key LogoOpVervolgFakt{"DEFAULTS", "LOGOOPVERVOLGFAKT", "NEE"};
inline constexpr Key MailCode1{"DEFAULTS", "MAILCODE1", ""};
inline constexpr Key MailCode2{"DEFAULTS", "MAILCODE2", ""};
inline constexpr Key MailCode3{"DEFAULTS", "MAILCODE3", ""};
inline constexpr Key MailCode4{"DEFAULTS", "MAILCODE4", ""};
inline constexpr Key MailCode5{"DEFAULTS", "MAILCODE5", ""};
inline constexpr Key MailCode6{"DEFAULTS", "MAILCODE6", ""};
inline constexpr Key PolisAantal{"DEFAULTS", "Polis_Aantal", ""};
inline constexpr Key PolisDocument{"DEFAULTS", "Polis_Document", ""};
inline constexpr Key PolisVerzekeraar{"DEFAULTS", "Polis_Verzekeraar", ""};
inline constexpr Key Service{"DEFAULTS", "Service", ""};
inline constexpr Key TeFactureren{"DEFAULTS", "TEFAKTUREREN", ""};
inline constexpr Key VerkoopBromfietsen{"DEFAULTS", "VERKOOPBROMFIETSEN", "JA"};
inline constexpr Key Verzekering{"DEFAULTS", "Verzekering", ""};

// [DOORBOEKING]
inline constexpr Key DoorboekingBestand{"DOORBOEKING", "BESTAND", ""};
inline constexpr Key DoorboekingKlantNaam{"DOORBOEKING", "KLANTNAAM", "Div.Fietsverkopen ROVENA"};
inline constexpr Key DoorboekingKlantNr{"DOORBOEKING", "KLANTNR", "17000"};
inline constexpr Key DoorboekingSoort{"DOORBOEKING", "SOORT", ""};

// [DOORBOEKINGLBX]
inline constexpr Key LbxDagboek{"DOORBOEKINGLBX", "DAGBOEK", "30"};
inline constexpr Key LbxKlantNaam{"DOORBOEKINGLBX", "KLANTNAAM", "Div.Fietsverkopen ROVENA"};
inline constexpr Key LbxKlantNr{"DOORBOEKINGLBX", "KLANTNR", "17001"};
// A Windows folder: use it through localPath().
inline constexpr Key LbxPad{"DOORBOEKINGLBX", "PAD", "C:\\PROGRAM FILES\\ORVICON\\LBX50\\DATA\\1"};
inline constexpr Key LbxRekBtwHoog{"DOORBOEKINGLBX", "REKBTWHOOG", "19001"};
inline constexpr Key LbxRekBtwLaag{"DOORBOEKINGLBX", "REKBTWLAAG", "19002"};
inline constexpr Key LbxRekDebiteuren{"DOORBOEKINGLBX", "REKDEBITEUREN", "13000"};

// [DYMO]
inline constexpr Key DymoBarcodeFormaat{"DYMO", "BARCODEFORMAAT", "1"};
inline constexpr Key DymoLabelPrinter{"DYMO", "LABELPRINTER", ""};

// [EURO]
inline constexpr Key Euro{"EURO", "EURO", ""};

// [FINANCIEEL]
inline constexpr Key Btw0{"FINANCIEEL", "BTW0", ""};
inline constexpr Key Btw1{"FINANCIEEL", "BTW1", ""};
inline constexpr Key Btw2{"FINANCIEEL", "BTW2", ""};
inline constexpr Key BtwSysteem{"FINANCIEEL", "SYSTEEM", ""};

// [KASSA]
inline constexpr Key KassaAanmelden{"KASSA", "AANMELDEN", "AANVRAAG"};
inline constexpr Key KassaAanmeldenGrafisch{"KASSA", "AANMELDENGRAFISCH", "NEE"};
inline constexpr Key KassaAantalNotas{"KASSA", "AANTALNOTAS", "1"};
inline constexpr Key KassaAfwijking{"KASSA", "AFWIJKING", "0,00"};
inline constexpr Key KassaBon{"KASSA", "BON", "AAN"};
inline constexpr Key KassaGroepHand{"KASSA", "GROEPHAND", "3"};
inline constexpr Key KassaHandterminal{"KASSA", "HANDTERMINAL", "NEE"};
inline constexpr Key KassaHoofdgroepHand{"KASSA", "HOOFDGROEPHAND", "2"};
inline constexpr Key KassaKasopmaakBon{"KASSA", "KASOPMAAKBON", "NEE"};
inline constexpr Key KassaKomma{"KASSA", "KOMMA", "JA"};
inline constexpr Key KassaLogoOpBon{"KASSA", "LOGOOPBON", "NEE"};
inline constexpr Key KassaRekNrKassa{"KASSA", "REKNRKASSA", ""};
// The journal entries book the till cash on ledger account 1000 when the key is missing.
inline constexpr Key KassaRekNrKassaJournaal = KassaRekNrKassa.withDefault("1000");
inline constexpr Key KassaSubgroepHand{"KASSA", "SUBGROEPHAND", "10"};
inline constexpr Key KassaTouch{"KASSA", "TOUCH", "NEE"};

// [ONDERDELEN]
inline constexpr Key OnderdelenBarcode{"ONDERDELEN", "BARCODE", "0"};
inline constexpr Key OnderdelenBarcodeArtAfdr{"ONDERDELEN", "BARCODEARTAFDR", "NEE"};
inline constexpr Key OnderdelenDirectZoekenArtikelen{"ONDERDELEN", "DIRECTZOEKENARTIKELEN", "NEE"};
inline constexpr Key OnderdelenDirectZoekenCatalogi{"ONDERDELEN", "DIRECTZOEKENCATALOGI", "NEE"};
// A Windows folder: use it through localPath().
inline constexpr Key OnderdelenMapKruitbosch{"ONDERDELEN", "MAPKRUITBOSCH",
                                             "C:\\Program files\\KOBS\\Export"};
inline constexpr Key OnderdelenZebra{"ONDERDELEN", "ZEBRA", "NEE"};

// [POLIS]
inline constexpr Key PolisKantlijn{"POLIS", "KANTLIJN", "1"};

// [SERVICE/GARANTIE]
inline constexpr Key ServiceAantal{"SERVICE/GARANTIE", "AANTAL", "1"};
inline constexpr Key ServiceKantlijn{"SERVICE/GARANTIE", "KANTLIJN", "1"};
inline constexpr Key LogoService{"SERVICE/GARANTIE", "LOGOSERVICE", ""};
inline constexpr Key LogoServiceLinks{"SERVICE/GARANTIE", "LOGOSERVICELINKS", "0"};
inline constexpr Key LogoServiceBoven{"SERVICE/GARANTIE", "LOGOSERVICEBOVEN", "0"};

// [WERKPLAATS]
inline constexpr Key WerkplaatsAantalNotas{"WERKPLAATS", "AANTALNOTAS", "1"};
inline constexpr Key WerkplaatsArbeidsloon{"WERKPLAATS", "ARBEIDSLOON", "NEE"};
inline constexpr Key WerkplaatsHerhalenOnderdelen{"WERKPLAATS", "HERHALENONDERDELEN", "NEE"};
inline constexpr Key WerkplaatsHerhalenWerkzaamheden{"WERKPLAATS", "HERHALENWERKZAAMHEDEN", "NEE"};
inline constexpr Key WerkplaatsLogoOpBon{"WERKPLAATS", "LOGOOPBON", "NEE"};
inline constexpr Key WerkplaatsMonteurLeeg{"WERKPLAATS", "MONTEURLEEG", ""};
inline constexpr Key WerkplaatsReparatieBon{"WERKPLAATS", "REPARATIEBON", "GEENNOTA"};

// The parameters form shows its own defaults for three workshop keys: a missing repeat key shows as
// "J" there (while the main window does not repeat), a missing MONTEURLEEG as "NEE".
inline constexpr Key ParamHerhalenOnderdelen = WerkplaatsHerhalenOnderdelen.withDefault("JA");
inline constexpr Key ParamHerhalenWerkzaamheden = WerkplaatsHerhalenWerkzaamheden.withDefault("JA");
inline constexpr Key ParamMonteurLeeg = WerkplaatsMonteurLeeg.withDefault("NEE");

// Numbered keys, n from 1 to 6: mailing-code captions, till receipt and repair ticket lines.
Key mailCode(int n);
Key kassaKop(int n);
Key kassaVoet(int n);
Key werkplaatsKop(int n);
Key werkplaatsVoet(int n);

// The whole table, in section order (each key once, with its general default).
const QList<Key> &allKeys();
// The key of the table with this section and name (case-insensitive), or nothing.
std::optional<Key> find(const QString &section, const QString &name);

} // namespace RovenaIni

// Reads and writes rovena.ini through the key table. Each call reads the file afresh (another
// workstation may have changed it); nothing is kept open.
class RovenaSettings
{
public:
    // The settings file of the data folder.
    RovenaSettings();
    explicit RovenaSettings(const QString &path);

    QString fileName() const { return m_path; }

    // The stored text ("" for an empty value), or the key's default when the key is missing.
    QString read(const RovenaIni::Key &key) const;
    bool exists(const RovenaIni::Key &key) const;
    // The exact text "JA".
    bool isJa(const RovenaIni::Key &key) const;
    // The value, trimmed, as a whole number; nothing when it is empty or not a whole number.
    std::optional<int> readInteger(const RovenaIni::Key &key) const;
    // A folder or file of the key on this machine: a Windows path ("C:\...") goes through the drive
    // mapping, a path of this machine stays as it is.
    QString localPath(const RovenaIni::Key &key) const;
    // The same for where the program is to write: the folder of a Windows path's drive is made
    // when this workstation has none yet.
    QString localPathToWrite(const RovenaIni::Key &key) const;

    // Throw IniWriteError when the file cannot be written; the file is then unchanged.
    void write(const RovenaIni::Key &key, const QString &value);
    // The key's number plus one (the default counts when the key is missing), written back in the
    // same locked step, so two workstations never take one number; a number taken is used up.
    // Nothing, and the file unchanged, when the stored value is not a whole number.
    std::optional<qint64> takeNextNumber(const RovenaIni::Key &key);
    // All values in one rewrite of the file: all land or none.
    void write(const QList<QPair<RovenaIni::Key, QString>> &values);

private:
    QString m_path;
};

// Adds the key to an edit form's record over rovena.ini; returns its name there.
QString addKey(IniRecord &record, const RovenaIni::Key &key);

// A text as the settings' readers convert a whole number: trimmed, an optional sign, then digits only.
std::optional<int> parseWholeNumber(const QString &text);

// The copies of a document that a one-digit count setting (AANTALNOTAS) asks for at most.
inline constexpr int MaxCopies = 9;
// Whether the text is a whole number, of however many digits, outside 0 to MaxCopies: written by
// hand in the file, it would print that many copies of every document.
bool copiesOutOfRange(const QString &text);
// The Dutch line that says the key's text is out of range; the caller adds what does not happen.
QString copiesOutOfRangeMessage(const RovenaIni::Key &key, const QString &text);
