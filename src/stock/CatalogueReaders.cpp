/*
 * Puts the two parts catalogue import forms on the menu and lays out sample input for them. The
 * sample writer makes two catalogues, each a definition file with an article file of the same base
 * name, and one ordering-system export. A file is written only when it is not there yet, so a
 * later call fills gaps and leaves edited files alone. The export goes to the folder the settings
 * name, which is filled in first when the key is absent.
 */
#include "stock/CatalogueReaders.h"

#include "platform/core/TextEncoding.h"
#include "platform/sys/IniFile.h"
#include "shell/MenuForms.h"
#include "shell/RovenaIni.h"
#include "stock/InlzCtKr.h"
#include "stock/InlzCtOn.h"

#include <QDir>
#include <QFile>

void declareCatalogueReaders()
{
    registerMenuForm<TInlezenCatalogiOnderdelenForm>(QStringLiteral("Inlezen2"));
    registerMenuForm<TInlezenKruitboschForm>(QStringLiteral("InlezenKruitbosch1"));
}

namespace
{

// Windows-1252, as the wholesalers write them.
void writeNew(const QString &path, const QString &text)
{
    // Opening with WriteOnly empties a file, so the existence test has to come first. A file that
    // cannot be opened is passed over without a message.
    QFile file(path);
    if (file.exists() || !file.open(QIODevice::WriteOnly))
        return;
    file.write(TextEncoding::toWindows1252(text));
}

void writeDefinition(const QString &folder, const QString &base, const QString &omschrijving,
                     const QString &leverancier, const QString &lines)
{
    // The definition and the article file are tested apart: when only the .txt was deleted, it is
    // written again and the .ini keeps its values.
    const QString ini = QDir(folder).filePath(base + QStringLiteral(".ini"));
    if (!QFile::exists(ini))
        IniFile(ini).writeStrings({{QStringLiteral("INITIALISATIE"), QStringLiteral("Omschryving"), omschrijving},
                                   {QStringLiteral("INITIALISATIE"), QStringLiteral("Leverancier"), leverancier}});
    writeNew(QDir(folder).filePath(base + QStringLiteral(".txt")), lines);
}

} // namespace

void writeCatalogueReaderDemoFiles(const QString &dataFolder)
{
    // With a data folder C:/Shop/Data this gives C:/Shop. cleanPath works on the text alone, so
    // the .. goes away without the folder having to exist.
    const QString root = QDir::cleanPath(dataFolder + QStringLiteral("/.."));
    const QString catalogues = root + QStringLiteral("/catalogi/onderdelen");
    // QFile creates no folders, so the path has to exist before the first file is written.
    QDir().mkpath(catalogues);
    // Juncker adds what is new and leaves the articles it knows; prices with decimal points, the
    // header passed over for its empty description column.
    writeDefinition(catalogues, QStringLiteral("Juncker"), QStringLiteral("Juncker onderdelen en accessoires"),
                    QStringLiteral("Juncker"),
                    QStringLiteral("Artikel,,Inkoop,Advies,EAN\r\n"
                                   "10-2815,Buitenband 28 x 1 5/8 x 1 3/8 zwart,9.95,18.50,8712340001037\r\n"
                                   "10-2817,Buitenband 28 x 1 3/8 crème,10.40,19.95,8712340001112\r\n"
                                   "20-0420,Kabelslot 120 cm spiraal,6.25,12.95,8712340001327\r\n"
                                   "30-1030,Koplamp LED accu USB,15.80,29.95,8712340001396\r\n"
                                   "50-0002,Fietsbel café racer,2.10,4.95,8712340001600\r\n"));
    // Shimano replaces prices and barcodes of the articles it lists; a barcode of fourteen digits
    // keeps its last thirteen.
    writeDefinition(catalogues, QStringLiteral("Shimano"), QStringLiteral("Shimano prijslijst"),
                    QStringLiteral("Shimano"),
                    QStringLiteral("CN-HG54;04689960001034;Ketting CN-HG54 10-speed;18,20;33,95\r\n"
                                   "CS-HG31;4689960001386;Cassette 8-speed 11-32;15,60;29,95\r\n"
                                   "BR-MT200;4689960001669;Schijfremset hydraulisch;34,50;64,95\r\n"
                                   "SM-RT10;4689960001737;Remschijf 160 mm 6-gaats;8,90;16,95\r\n"));

    RovenaSettings settings(QDir(dataFolder).filePath(QStringLiteral("rovena.ini")));
    if (!settings.exists(RovenaIni::OnderdelenMapKruitbosch))
        settings.write(RovenaIni::OnderdelenMapKruitbosch, root + QStringLiteral("/KOBS/Export"));
    // Read back from the settings instead of reusing the default, since the key may already have
    // named another folder.
    const QString exportFolder = settings.localPath(RovenaIni::OnderdelenMapKruitbosch);
    QDir().mkpath(exportFolder);
    writeNew(QDir(exportFolder).filePath(QStringLiteral("Artikelen.txt")),
             QStringLiteral("Artikelnummer^Omschrijving^Inkoopprijs^Eenheid^EAN^\r\n"
                            "B40622^Buitenband Marathon Plus 28 x 1.40^21,90^ST^8715560001030^\r\n"
                            "SL8022^Vouwslot 85 cm^44,50^ST^8715560001661^\r\n"
                            "TS3002^Enkele fietstas 18 liter^19,75^ST^8715560001739^\r\n"
                            "VL1101^Achterlicht dynamo naaf^7,40^ST^8715560001807^\r\n"));
}
