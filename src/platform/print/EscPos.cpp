/*
 * Builds the byte strings that drive the receipt printer, the cash drawer and the customer
 * display. Fixed commands are written as decimal codes and pass through codes(); the functions
 * with an argument add its bytes behind a fixed start. The functions merely return bytes, so
 * sending them, and in the right order, is up to the caller.
 */
#include "platform/print/EscPos.h"

#include "platform/core/TextHelpers.h"

#include <stdexcept>

namespace
{
// A fixed command's bytes; the functions below work each out once and keep it (the till sends
// some on every line).
QByteArray codes(const char *text)
{
    return CodesNaarTekst(QString::fromLatin1(text));
}
} // namespace

namespace EscPos
{

QByteArray lineFeed()
{
    // The static is filled on the first call, and initialising it is thread-safe in C++. Returning
    // it copies no data, as QByteArray shares its buffer until someone changes it.
    static const QByteArray bytes = codes("10");
    return bytes;
}
QByteArray carriageReturn()
{
    static const QByteArray bytes = codes("13");
    return bytes;
}
QByteArray lineEnd()
{
    static const QByteArray bytes = codes("10,13");
    return bytes;
}
QByteArray blankLineEnd()
{
    static const QByteArray bytes = codes("10,10,13");
    return bytes;
}

QByteArray initialise()
{
    static const QByteArray bytes = codes("27,64");
    return bytes;
}
QByteArray selectPrinter()
{
    static const QByteArray bytes = codes("27,61,1");
    return bytes;
}
QByteArray selectDisplay()
{
    static const QByteArray bytes = codes("27,61,2");
    return bytes;
}

QByteArray doubleHeight()
{
    static const QByteArray bytes = codes("27,33,20");
    return bytes;
}
QByteArray normalMode()
{
    static const QByteArray bytes = codes("27,33,00");
    return bytes;
}
// ESC - takes its argument as the digit's character as well as its value; the printer is sent the
// character.
QByteArray underlineOn()
{
    // The appended "2" is the character with code 50, so the bytes are 27, 45, 50;
    // codes("27,45,2") would end in the value 2.
    return codes("27,45") + "2";
}
QByteArray underlineOff()
{
    return codes("27,45") + "0";
}
QByteArray doubleStrikeOn()
{
    static const QByteArray bytes = codes("27,71,1");
    return bytes;
}
QByteArray doubleStrikeOff()
{
    static const QByteArray bytes = codes("27,71,0");
    return bytes;
}
QByteArray doubleSize()
{
    static const QByteArray bytes = codes("29,33,17");
    return bytes;
}
QByteArray normalSize()
{
    static const QByteArray bytes = codes("29,33,0");
    return bytes;
}

QByteArray openDrawer()
{
    return codes("27,112,0") + codes("27,64");
}
QByteArray printStoredLogo()
{
    static const QByteArray bytes = codes("28,112,1,0");
    return bytes;
}
QByteArray partialCut()
{
    static const QByteArray bytes = codes("29,86,1");
    return bytes;
}
QByteArray feedAndCut()
{
    return codes("10,10,10,10,10,10,10") + partialCut();
}

QByteArray barcodeTextBelow()
{
    static const QByteArray bytes = codes("29,72,2");
    return bytes;
}
QByteArray barcodeHeight50()
{
    static const QByteArray bytes = codes("29,104,50");
    return bytes;
}
QByteArray code128(const QByteArray &data)
{
    // The length travels as a single byte, hence the limit. The five data bytes "{A123" give 29,
    // 107, 73, 5 and then the data; the code set's two bytes count too.
    if (data.size() > 255)
        throw std::invalid_argument("EscPos::code128: more than 255 data bytes");
    return codes("29,107,73") + CodesNaarTekst(QString::number(data.size())) + data;
}
QByteArray ean13(const QByteArray &digits)
{
    // The count 13 is part of the command, so the caller must pass exactly thirteen digits; with
    // another number the printer would take the wrong bytes for data.
    return codes("29,107,67,13") + digits;
}

QByteArray displayClock(const QTime &time)
{
    // The time goes out as two values, not as digits: 14:05 gives 31, 84, 14, 5.
    return codes("31,84") + CodesNaarTekst(QStringLiteral("%1,%2").arg(time.hour()).arg(time.minute()));
}

} // namespace EscPos
