#pragma once

#include <QColor>
#include <QtGlobal>

class QAbstractButton;

// Colours as stored by the till buttons: Windows colour values 0x00BBGGRR, or a system colour
// 0x80000000 + index, kept in a signed 32-bit field.
namespace WindowsColour
{
inline constexpr qint32 ButtonFace = qint32(0x8000000F);
inline constexpr qint32 WindowText = qint32(0x80000008);
inline constexpr qint32 ButtonText = qint32(0x80000012);

bool isSystemColour(qint64 value);
// The colour shown: a system colour comes from the application's palette (the standard button
// face for ButtonFace), others from their red, green and blue bytes.
QColor toColor(qint64 value);
// The stored value of a colour: 0x00BBGGRR.
qint32 fromColor(const QColor &colour);
// Gives the button the face and caption colours of two stored values, as a till button shows them.
void paintButton(QAbstractButton *button, qint64 face, qint64 text);
} // namespace WindowsColour
