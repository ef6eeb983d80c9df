#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

// The layouts of the parts wholesalers' article files and how one line of such a file becomes the
// values of a catalogue row. Pure code: no files, no database.
namespace CatalogueLayouts
{

// A line cut at every separator: there is no quoting.
class Split
{
public:
    Split(QStringView line, QChar separator);
    // Column k: the text before the (k+1)-th separator, only when that separator exists.
    QStringView column(int k) const;
    // The text after the last separator (the whole line without one).
    QStringView last() const { return m_parts.last(); }
    // The text after the n-th separator, only when the line has exactly n of them.
    QStringView lastIfExactly(int n) const;
    int separators() const { return int(m_parts.size()) - 1; }

private:
    QList<QStringView> m_parts;
};

// Where a value stands in a line: a column, the rest after the last separator, that rest only
// when the line has exactly n separators, or fixed character positions (from counted from 1).
struct Column {
    enum class Kind { None, At, Last, LastIfExactly, Positions };
    Kind kind = Kind::None;
    int index = 0;
    int length = 0;

    static Column none() { return {}; }
    static Column at(int k) { return {Kind::At, k, 0}; }
    static Column last() { return {Kind::Last, 0, 0}; }
    static Column lastIfExactly(int n) { return {Kind::LastIfExactly, n, 0}; }
    static Column positions(int from, int to) { return {Kind::Positions, from, to - from + 1}; }
};

// A line's values on their way to a catalogue row. The texts are trimmed; an empty price text
// means the price 0.
struct Line {
    QString code, description, barcode;
    QString purchaseText, saleText;
    double purchase = 0, sale = 0;
};

enum class Mode { Insert, Update };
// The fields an updating reader replaces in a row that exists.
enum Replace { Description = 1, Prices = 2, Barcode = 4 };

struct Layout;
// Takes what the table's columns do not say (descriptions of several columns, a price standing
// elsewhere, a barcode to shorten), after the description was found not empty.
using PickHook = void (*)(Line &line, const Split &split);
// Converts the price texts; returns why the line cannot be read, or an empty text.
using PriceHook = QString (*)(const Layout &layout, Line &line, const Split &split);

struct Layout {
    QString supplier; // the definition's Leverancier that chooses it, compared exactly
    QString routine;
    QString levKey;
    QChar separator; // a null character: fixed positions
    QChar decimal;
    Column code, description, purchase, sale, barcode;
    Mode mode = Mode::Insert;
    int replaces = 0;
    // Shimano's update: a price or barcode is replaced only when its column holds text, and Marge is
    // not written.
    bool replaceOnlyGiven = false;
    int headerLines = 0; // lines dropped before reading
    PickHook pick = nullptr;
    PriceHook prices = nullptr; // nullptr: each price text converted with the decimal mark
};

// The fifteen wholesalers' layouts.
const QList<Layout> &layouts();
// The layout whose supplier name equals the text exactly (case counts), or nullptr.
const Layout *find(const QString &supplier);
// The ordering system's export Artikelen.txt.
const Layout &orderingExport();

struct Outcome {
    enum class Kind { Skipped, Row, LeftOut };
    Kind kind = Kind::Skipped;
    QString reason; // LeftOut: why, in Dutch
    Line line;
};
// One line of the file, without its line end.
Outcome read(const Layout &layout, QStringView text);

// A price text with the layout's decimal mark and no thousands separators; nothing when it is no number.
std::optional<double> parsePrice(const QString &text, QChar decimal);
// Trimmed of blanks and control characters at both ends.
QString trimmed(QStringView text);

} // namespace CatalogueLayouts
