#pragma once

#include <QByteArray>
#include <QTime>

// The commands the receipt printer, its cash drawer and the customer display behind it are sent,
// each written once as its decimal codes and turned into bytes by CodesNaarTekst. Data text never
// goes through here: it is encoded with encodeReceiptText, so it cannot carry a command.
namespace EscPos
{

QByteArray lineFeed();       // LF
QByteArray carriageReturn(); // CR
// A line end: LF CR. The blank line after a block: LF LF CR.
QByteArray lineEnd();
QByteArray blankLineEnd();

QByteArray initialise();     // ESC @
QByteArray selectPrinter();  // ESC = 1: what follows goes to the printer
QByteArray selectDisplay();  // ESC = 2: what follows goes to the customer display

QByteArray doubleHeight();   // ESC ! 20
QByteArray normalMode();     // ESC ! 0
QByteArray underlineOn();    // ESC - '2': two dots
QByteArray underlineOff();   // ESC - '0'
QByteArray doubleStrikeOn(); // ESC G 1
QByteArray doubleStrikeOff(); // ESC G 0
QByteArray doubleSize();     // GS ! 17: double width and height
QByteArray normalSize();     // GS ! 0

// ESC p 0 t1 t2 with the pulse times 27 and 64 (x 2 ms): the five bytes open the drawer on pin 2
// and leave the printer initialised.
QByteArray openDrawer();
QByteArray printStoredLogo(); // FS p 1 0: stored logo 1, normal size
QByteArray partialCut();      // GS V 1
// Seven line feeds, so the last line clears the cutter, then the partial cut.
QByteArray feedAndCut();

QByteArray barcodeTextBelow(); // GS H 2
QByteArray barcodeHeight50();  // GS h 50
// GS k 73 n data: a CODE128 bar code; data starts with its code set ("{A"). At most 255 bytes.
QByteArray code128(const QByteArray &data);
// GS k 67 13 digits: an EAN-13 bar code of thirteen digits.
QByteArray ean13(const QByteArray &digits);

// US T h m: the display's clock set to the time and shown.
QByteArray displayClock(const QTime &time);

} // namespace EscPos
