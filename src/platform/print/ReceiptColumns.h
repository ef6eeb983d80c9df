#pragma once

#include "platform/print/ReceiptEncoding.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One printed row of fixed-width columns on the receipt printer:
//
//     ReceiptColumns(codePage).left(description, 31).right(amount, 9).bytes() + EscPos::lineEnd()
//
// A text in a left column is padded with blanks and cut to its width. A value in a right column
// is never cut: when it is wider than its column, the columns on its left give up the room
// (nearest first: a left column its blanks, then its last characters; a right column its leading
// blanks; a label the blanks of its runs of two or more, one blank of each run staying), and what
// they cannot give makes the row longer. So 123.456,78 in a nine-column amount prints whole and a
// minus sign is never lost. Commands take no room. Every text is encoded with encodeReceiptText.
class ReceiptColumns
{
public:
    explicit ReceiptColumns(ReceiptCodePage codePage);

    // Text as it stands ("Totaal arbeidsloon             ").
    ReceiptColumns &label(const QString &text);
    // Data text left-aligned in width columns, cut to that width.
    ReceiptColumns &left(const QString &text, int width);
    // A value (an amount) right-aligned in width columns, never cut.
    ReceiptColumns &right(const QString &value, int width);
    // Printer command bytes (from EscPos) between the columns.
    ReceiptColumns &command(const QByteArray &bytes);

    // The row as printed: encoded text and commands, no line end.
    QByteArray bytes() const;
    // The row's characters as laid out, without the commands.
    QString printedText() const;

private:
    enum class Kind { Label, Left, Right, Command };
    struct Cell {
        Kind kind;
        QString text;
        int width = 0;
        QByteArray command;
    };
    QList<QString> laidOut() const;

    ReceiptCodePage m_codePage;
    QList<Cell> m_cells;
};
