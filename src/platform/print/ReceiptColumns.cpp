/*
 * Collects the cells of one receipt row and lays them out only when the row is asked for. The
 * chained calls append cells in printing order; laidOut then walks them from left to right and
 * lets a value too wide for its column take room from the texts already placed before it. bytes
 * and printedText both start from that layout, so they agree on the text; bytes also encodes it
 * and puts the commands in their places.
 */
#include "platform/print/ReceiptColumns.h"

namespace
{

// Takes up to room blanks from the runs of two or more blanks in a label, the last run first,
// leaving one blank of each run; returns how many it took.
int takeFromLabel(QString &text, int room)
{
    int taken = 0;
    int end = text.size();
    while (taken < room && end > 0) {
        if (text.at(end - 1) != QLatin1Char(' ')) {
            --end;
            continue;
        }
        int begin = end;
        while (begin > 0 && text.at(begin - 1) == QLatin1Char(' '))
            --begin;
        // One blank of the run is not spare. With room 2, "Totaal", three blanks, "uren" and two
        // blanks first loses one blank at the end, then one of the three in the middle.
        const int spare = std::min(end - begin - 1, room - taken);
        if (spare > 0) {
            text.remove(begin, spare);
            taken += spare;
        }
        // Removing at begin leaves everything before it in place, so the scan goes on from there
        // and does not meet the blank that was kept.
        end = begin;
    }
    return taken;
}

int takeTrailingBlanks(QString &text, int room)
{
    int taken = 0;
    while (taken < room && text.endsWith(QLatin1Char(' '))) {
        text.chop(1);
        ++taken;
    }
    return taken;
}

int takeLeadingBlanks(QString &text, int room)
{
    int taken = 0;
    while (taken < room && text.startsWith(QLatin1Char(' '))) {
        text.remove(0, 1);
        ++taken;
    }
    return taken;
}

} // namespace

ReceiptColumns::ReceiptColumns(ReceiptCodePage codePage) : m_codePage(codePage) {}

ReceiptColumns &ReceiptColumns::label(const QString &text)
{
    m_cells.append({Kind::Label, text, int(text.size()), {}});
    return *this;
}

ReceiptColumns &ReceiptColumns::left(const QString &text, int width)
{
    m_cells.append({Kind::Left, text, width, {}});
    return *this;
}

ReceiptColumns &ReceiptColumns::right(const QString &value, int width)
{
    m_cells.append({Kind::Right, value, width, {}});
    return *this;
}

ReceiptColumns &ReceiptColumns::command(const QByteArray &bytes)
{
    m_cells.append({Kind::Command, {}, 0, bytes});
    return *this;
}

QList<QString> ReceiptColumns::laidOut() const
{
    QList<QString> out;
    out.reserve(m_cells.size());
    for (const Cell &cell : m_cells) {
        switch (cell.kind) {
        case Kind::Label:
        case Kind::Command:
            // A command adds its empty text here, which keeps out and m_cells at the same indexes;
            // the loop below and bytes() rely on that.
            out.append(cell.text);
            break;
        case Kind::Left: // cut or padded with blanks to its width
            out.append(cell.width > 0 ? cell.text.leftJustified(cell.width, QLatin1Char(' '), true)
                                      : QString());
            break;
        case Kind::Right: {
            // Example: left("Koplamp", 8).right("1234,56", 5) overflows by 2. The left text gives
            // its one padding blank and then its "p", so "Koplam" and "1234,56" together still
            // fill 13 positions.
            const int overflow = int(cell.text.size()) - cell.width;
            if (overflow > 0)
                out.append(cell.text);
            else
                out.append(cell.width > 0 ? cell.text.rightJustified(cell.width, QLatin1Char(' '))
                                          : QString());
            int room = overflow;
            // Starts at the cell just before this value. Texts shortened for an earlier value stay
            // shortened, so a later one only finds what is left of them.
            for (int j = int(out.size()) - 2; j >= 0 && room > 0; --j) {
                QString &text = out[j];
                switch (m_cells.at(j).kind) {
                case Kind::Left: {
                    room -= takeTrailingBlanks(text, room);
                    const int cut = std::min(room, int(text.size()));
                    text.chop(cut);
                    room -= cut;
                    break;
                }
                case Kind::Right:
                    room -= takeLeadingBlanks(text, room);
                    break;
                case Kind::Label:
                    room -= takeFromLabel(text, room);
                    break;
                case Kind::Command:
                    break;
                }
            }
            break;
        }
        }
    }
    return out;
}

QByteArray ReceiptColumns::bytes() const
{
    const QList<QString> texts = laidOut();
    QByteArray row;
    for (int i = 0; i < m_cells.size(); ++i)
        row += m_cells.at(i).kind == Kind::Command ? m_cells.at(i).command : encodeReceiptText(texts.at(i), m_codePage);
    return row;
}

QString ReceiptColumns::printedText() const
{
    QString row;
    for (const QString &text : laidOut())
        row += text;
    return row;
}
