/*
 * Converts between stored Windows colour values and QColor, and paints buttons with them. Red sits
 * in the lowest byte, the reverse of the usual RGB notation.
 */
#include "platform/ui/WindowsColour.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPalette>

namespace WindowsColour
{

bool isSystemColour(qint64 value)
{
    // The cast keeps the low 32 bits, so a negative field value works: -2147483633 becomes
    // 0x8000000F, whose top byte is 0x80.
    return (quint32(value) & 0xFF000000u) == 0x80000000u;
}

QColor toColor(qint64 value)
{
    const quint32 bits = quint32(value);
    if (isSystemColour(value)) {
        const QPalette palette = QApplication::palette();
        switch (qint32(bits)) {
        case WindowText:
            return palette.color(QPalette::WindowText);
        case ButtonText:
            return palette.color(QPalette::ButtonText);
        default:
            return palette.color(QPalette::Button);
        }
    }
    // For example 0x00FF8000 gives red 0, green 128 and blue 255.
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

qint32 fromColor(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    // Alpha is not stored.
    return qint32(quint32(rgb.red()) | (quint32(rgb.green()) << 8) | (quint32(rgb.blue()) << 16));
}

void paintButton(QAbstractButton *button, qint64 face, qint64 text)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, toColor(face));
    palette.setColor(QPalette::ButtonText, toColor(text));
    button->setPalette(palette);
    button->setAutoFillBackground(true);
}

} // namespace WindowsColour
