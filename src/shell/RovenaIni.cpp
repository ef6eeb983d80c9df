/*
 * Turns the key constants into reads and writes of the settings file. numbered() makes the keys of
 * the numbered lines, allKeys() gathers them with the constants into one list, and find() searches
 * that list. A RovenaSettings object keeps only its path: each access builds a short-lived IniFile
 * and hands it the key's section and name, plus the default when reading. The typed readers go
 * through read() and then convert. parseWholeNumber() and copiesOutOfRange() share one test of
 * what a number looks like, so they differ only on range.
 */
#include "shell/RovenaIni.h"

#include "platform/core/YesNo.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/Paths.h"
#include "platform/ui/RecordSource.h"

#include <QRegularExpression>

namespace RovenaIni
{

namespace
{

// An n outside 1 to 6 falls back to the first name, so mailCode(7) gives MAILCODE1 and nothing is
// read past the array. The parameter is a reference to an array of exactly six, so a shorter name
// list does not compile. The Key keeps bare pointers; they stay valid because the names and
// sections are string literals.
Key numbered(const char *const (&names)[6], const char *section, int n)
{
    if (n < 1 || n > 6)
        n = 1;
    return Key{section, names[n - 1], ""};
}

constexpr const char *mailCodeNames[6] = {"MAILCODE1", "MAILCODE2", "MAILCODE3",
                                          "MAILCODE4", "MAILCODE5", "MAILCODE6"};
constexpr const char *kopNames[6] = {"KOP1", "KOP2", "KOP3", "KOP4", "KOP5", "KOP6"};
constexpr const char *voetNames[6] = {"VOET1", "VOET2", "VOET3", "VOET4", "VOET5", "VOET6"};

} // namespace

Key mailCode(int n)
{
    return numbered(mailCodeNames, "DEFAULTS", n);
}
Key kassaKop(int n)
{
    return numbered(kopNames, "KASSA", n);
}
Key kassaVoet(int n)
{
    return numbered(voetNames, "KASSA", n);
}
Key werkplaatsKop(int n)
{
    return numbered(kopNames, "WERKPLAATS", n);
}
Key werkplaatsVoet(int n)
{
    return numbered(voetNames, "WERKPLAATS", n);
}

// Built once, on the first call, and shared by reference afterwards. Keys made by withDefault(),
// such as FactuurAantalWerkplaats, stay out: they name an entry that is already in the list and
// would make it appear twice.
const QList<Key> &allKeys()
{
    static const QList<Key> keys = [] {
        QList<Key> k{BackupDrive,
                     DanTrik,
                     Eurosymbool,
                     FaktAdresBand,
                     Factuur,
                     FactuurAantal,
                     Garantie,
                     HerhalenAccessoires,
                     HerhalenWerkplaats,
                     InkVerklGrensBromfiets,
                     InkVerklGrensFiets,
                     InkoopAantal,
                     Logo,
                     LogoLinks,
                     LogoBoven,
                     LogoOpVervolgFakt,
                     MailCode1,
                     MailCode2,
                     MailCode3,
                     MailCode4,
                     MailCode5,
                     MailCode6,
                     PolisAantal,
                     PolisDocument,
                     PolisVerzekeraar,
                     Service,
                     TeFactureren,
                     VerkoopBromfietsen,
                     Verzekering,
                     DoorboekingBestand,
                     DoorboekingKlantNaam,
                     DoorboekingKlantNr,
                     DoorboekingSoort,
                     LbxDagboek,
                     LbxKlantNaam,
                     LbxKlantNr,
                     LbxPad,
                     LbxRekBtwHoog,
                     LbxRekBtwLaag,
                     LbxRekDebiteuren,
                     DymoBarcodeFormaat,
                     DymoLabelPrinter,
                     Euro,
                     Btw0,
                     Btw1,
                     Btw2,
                     BtwSysteem,
                     KassaAanmelden,
                     KassaAanmeldenGrafisch,
                     KassaAantalNotas,
                     KassaAfwijking,
                     KassaBon,
                     KassaGroepHand,
                     KassaHandterminal,
                     KassaHoofdgroepHand,
                     KassaKasopmaakBon};
        // The bounds must match numbered(): a seventh round would add KOP1 again.
        for (int n = 1; n <= 6; ++n)
            k << kassaKop(n);
        k << KassaKomma << KassaLogoOpBon << KassaRekNrKassa << KassaSubgroepHand << KassaTouch;
        for (int n = 1; n <= 6; ++n)
            k << kassaVoet(n);
        k << OnderdelenBarcode << OnderdelenBarcodeArtAfdr << OnderdelenDirectZoekenArtikelen
          << OnderdelenDirectZoekenCatalogi << OnderdelenMapKruitbosch << OnderdelenZebra << PolisKantlijn
          << ServiceAantal << ServiceKantlijn << LogoService << LogoServiceLinks << LogoServiceBoven
          << WerkplaatsAantalNotas << WerkplaatsArbeidsloon << WerkplaatsHerhalenOnderdelen
          << WerkplaatsHerhalenWerkzaamheden;
        for (int n = 1; n <= 6; ++n)
            k << werkplaatsKop(n);
        k << WerkplaatsLogoOpBon << WerkplaatsMonteurLeeg << WerkplaatsReparatieBon;
        for (int n = 1; n <= 6; ++n)
            k << werkplaatsVoet(n);
        return k;
    }();
    return keys;
}

// Section and name must both match, because names recur: AANTALNOTAS stands in KASSA and in
// WERKPLAATS. The key returned has the table's own spelling and its general default, whatever case
// the caller used.
std::optional<Key> find(const QString &section, const QString &name)
{
    for (const Key &key : allKeys()) {
        if (key.sectionName().compare(section, Qt::CaseInsensitive) == 0 &&
            key.keyName().compare(name, Qt::CaseInsensitive) == 0)
            return key;
    }
    return std::nullopt;
}

} // namespace RovenaIni

QString addKey(IniRecord &record, const RovenaIni::Key &key)
{
    // The section can hold a slash itself: ServiceAantal becomes "SERVICE/GARANTIE/AANTAL", so
    // this name cannot be split at its first slash. Keys that differ only in default, such as
    // WerkplaatsMonteurLeeg and ParamMonteurLeeg, get the same name.
    const QString name = key.sectionName() + QLatin1Char('/') + key.keyName();
    record.addKey(name, key.sectionName(), key.keyName(), key.defaultText());
    return name;
}

namespace
{
// A whole number's text as the settings' readers take it: an optional sign, then digits only.
bool isWholeNumberText(const QString &trimmed)
{
    // Expects trimmed text. "+5" and "007" match; "", "1.5" and "- 5" do not.
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    return whole.match(trimmed).hasMatch();
}
} // namespace

std::optional<int> parseWholeNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (!isWholeNumberText(trimmed))
        return std::nullopt;
    // The pattern sets no limit on length, so toInt() still has to catch overflow: "2147483648"
    // passes the pattern and gives nothing here. A stored "0" gives 0, which callers must tell
    // apart from nothing.
    bool ok = false;
    const int value = trimmed.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// False does not mean usable: an empty or non-numeric text also gives false, since it asks for no
// number of copies at all.
bool copiesOutOfRange(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (!isWholeNumberText(trimmed))
        return false;
    bool fits = false;
    const qint64 n = trimmed.toLongLong(&fits);
    // With MaxCopies at 9, "9" is in range while "10" and "-1" are out. A number too long even for
    // 64 bits counts as out of range too, where parseWholeNumber() would only report nothing.
    return !fits || n < 0 || n > MaxCopies;
}

QString copiesOutOfRangeMessage(const RovenaIni::Key &key, const QString &text)
{
    // The arg() with three texts fills %1 to %3 in one pass, which leaves %4 for the number. For
    // KassaAantalNotas with "12" the line names AANTALNOTAS, [KASSA], "12" and the limit 9.
    return QStringLiteral("Het aantal bonnen %1 in [%2] van de instellingen is \"%3\"; het moet een geheel "
                          "getal van 0 tot en met %4 zijn")
        .arg(key.keyName(), key.sectionName(), text.trimmed())
        .arg(MaxCopies);
}

RovenaSettings::RovenaSettings() : m_path(Paths::settingsFile()) {}

RovenaSettings::RovenaSettings(const QString &path) : m_path(path) {}

QString RovenaSettings::read(const RovenaIni::Key &key) const
{
    return IniFile(m_path).readString(key.sectionName(), key.keyName(), key.defaultText());
}

bool RovenaSettings::exists(const RovenaIni::Key &key) const
{
    return IniFile(m_path).valueExists(key.sectionName(), key.keyName());
}

// The default counts only for a missing key: without a VERKOOPBROMFIETSEN entry the answer is yes,
// with an empty one it is no.
bool RovenaSettings::isJa(const RovenaIni::Key &key) const
{
    return IsJa(read(key));
}

// The default is parsed like a stored value. A missing GROEPHAND gives 3, while a missing
// Polis_Aantal gives nothing because its default is empty.
std::optional<int> RovenaSettings::readInteger(const RovenaIni::Key &key) const
{
    return parseWholeNumber(read(key));
}

QString RovenaSettings::localPath(const RovenaIni::Key &key) const
{
    // An empty value means that no path is set and goes back unmapped, so callers can still test
    // for it. A default path is mapped like a stored one.
    const QString value = read(key);
    return value.isEmpty() ? value : Paths::mapWindowsPath(value);
}

QString RovenaSettings::localPathToWrite(const RovenaIni::Key &key) const
{
    const QString value = read(key);
    // Returning early on an empty value also keeps a folder from being made for a path nobody set.
    return value.isEmpty() ? value : Paths::mapWindowsPathForWriting(value);
}

void RovenaSettings::write(const RovenaIni::Key &key, const QString &value)
{
    IniFile(m_path).writeString(key.sectionName(), key.keyName(), value);
}

std::optional<qint64> RovenaSettings::takeNextNumber(const RovenaIni::Key &key)
{
    // A default that is empty or no number starts the count at 0, so the first number taken is 1;
    // with a default of "17000" it would be 17001.
    const std::optional<int> start = parseWholeNumber(key.defaultText());
    // This has to stay one IniFile call: a read() followed by a write() would let two workstations
    // read the same number in between.
    return IniFile(m_path).incrementInteger(key.sectionName(), key.keyName(), start.value_or(0));
}

void RovenaSettings::write(const QList<QPair<RovenaIni::Key, QString>> &values)
{
    // Gathered first and written by one call; a loop over the single-value write() would rewrite
    // the file per value and could stop halfway.
    QList<IniValue> list;
    list.reserve(values.size());
    for (const auto &[key, value] : values)
        list << IniValue{key.sectionName(), key.keyName(), value};
    IniFile(m_path).writeStrings(list);
}
