#include "platform/print/EscPos.h"

#include "platform/core/TextHelpers.h"

#include <stdexcept>

namespace
{
QByteArray codes(const char *text)
{
    return CodesNaarTekst(QString::fromLatin1(text));
}
} // namespace

namespace EscPos
{

QByteArray lineFeed()
{
    return codes("10");
}
QByteArray carriageReturn()
{
    return codes("13");
}
QByteArray lineEnd()
{
    return codes("10,13");
}
QByteArray blankLineEnd()
{
    return codes("10,10,13");
}

QByteArray initialise()
{
    return codes("27,64");
}
QByteArray selectPrinter()
{
    return codes("27,61,1");
}
QByteArray selectDisplay()
{
    return codes("27,61,2");
}

QByteArray doubleHeight()
{
    return codes("27,33,20");
}
QByteArray normalMode()
{
    return codes("27,33,00");
}
// ESC - takes its argument as the digit's character as well as its value; the printer is sent the
// character.
QByteArray underlineOn()
{
    return codes("27,45") + "2";
}
QByteArray underlineOff()
{
    return codes("27,45") + "0";
}
QByteArray doubleStrikeOn()
{
    return codes("27,71,1");
}
QByteArray doubleStrikeOff()
{
    return codes("27,71,0");
}
QByteArray doubleSize()
{
    return codes("29,33,17");
}
QByteArray normalSize()
{
    return codes("29,33,0");
}

QByteArray openDrawer()
{
    return codes("27,112,0") + codes("27,64");
}
QByteArray printStoredLogo()
{
    return codes("28,112,1,0");
}
QByteArray partialCut()
{
    return codes("29,86,1");
}
QByteArray feedAndCut()
{
    return codes("10,10,10,10,10,10,10") + partialCut();
}

QByteArray barcodeTextBelow()
{
    return codes("29,72,2");
}
QByteArray barcodeHeight50()
{
    return codes("29,104,50");
}
QByteArray code128(const QByteArray &data)
{
    if (data.size() > 255)
        throw std::invalid_argument("EscPos::code128: more than 255 data bytes");
    return codes("29,107,73") + CodesNaarTekst(QString::number(data.size())) + data;
}
QByteArray ean13(const QByteArray &digits)
{
    return codes("29,107,67,13") + digits;
}

QByteArray displayClock(const QTime &time)
{
    return codes("31,84") + CodesNaarTekst(QStringLiteral("%1,%2").arg(time.hour()).arg(time.minute()));
}

} // namespace EscPos
