#pragma once

#include <QString>
#include <QStringList>

// The till's payment kinds in their fixed order: the order of the checkout's lists, of the payment
// buttons' list and of the cash reports. Stored as these texts.
namespace PaymentKinds
{
inline const QString Kontant = QStringLiteral("Kontant");

inline const QStringList &all()
{
    static const QStringList kinds{
        QStringLiteral("Kontant"),        QStringLiteral("Pin"),      QStringLiteral("Girobetaalkaart"),
        QStringLiteral("Mastercard"),     QStringLiteral("Visacard"), QStringLiteral("American Express"),
        QStringLiteral("Op rekening"),    QStringLiteral("Bonnen"),   QStringLiteral("Chipkaart"),
        QStringLiteral("Nog te voldoen"), QStringLiteral("Salaris"),  QStringLiteral("Bedrijfsfietsplan")};
    return kinds;
}

// The captions of the checkout dialog's kind buttons, in the order of all().
inline const QStringList &buttonCaptions()
{
    static const QStringList captions{
        QStringLiteral("&Kontant"),        QStringLiteral("&Pin"),      QStringLiteral("&Girobetaalkaart"),
        QStringLiteral("&Mastercard"),     QStringLiteral("&Visacard"), QStringLiteral("&American Express"),
        QStringLiteral("&Op rekening"),    QStringLiteral("&Bonnen"),   QStringLiteral("&Chipkaart"),
        QStringLiteral("&Nog te voldoen"), QStringLiteral("&Salaris"),  QStringLiteral("Bedrijfs&fietsplan")};
    return captions;
}
} // namespace PaymentKinds
