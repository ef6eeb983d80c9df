#include "reports/MailingDemo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace
{

// A mail-merge letter in RTF, which word processors open under a .DOC name as well; the fields are
// the column names of SELECTIE.TXT.
QByteArray standardLetter()
{
    auto field = [](const char *name) {
        return QByteArray("{\\field{\\*\\fldinst MERGEFIELD ") + name + "}{\\fldrslt \\'ab" + name +
               "\\'bb}}";
    };
    return QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
                      "\\f0\\fs22 ") +
           field("VoorNaam") + " " + field("Naam") + "\\par\r\n" + field("Adres") + "\\par\r\n" +
           field("Plaats") +
           "\\par\\par\\par\r\n"
           "Beste klant,\\par\\par\r\n"
           "Het voorjaar komt eraan. Laat uw fiets nu nakijken en krijg tot eind april 10% korting op "
           "onderdelen en een gratis veiligheidscontrole.\\par\\par\r\n"
           "Met vriendelijke groet,\\par\\par\r\n"
           "Rijwielhandel De Demo\\par\r\n"
           "}\r\n";
}

} // namespace

void writeMailingDemoLetters(const QString &dataFolder)
{
    // The same folder Paths::lettersFolder() gives for this data folder: Brieven beside it.
    const QDir letters(QFileInfo(QDir::cleanPath(dataFolder)).path() + QStringLiteral("/Brieven"));
    QDir().mkpath(letters.filePath(QStringLiteral("EXPORT")));
    const QString letter = letters.filePath(QStringLiteral("Brief1.DOC"));
    if (QFileInfo::exists(letter))
        return;
    QSaveFile file(letter);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(standardLetter());
        file.commit();
    }
}
