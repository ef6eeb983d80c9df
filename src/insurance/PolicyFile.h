#pragma once

#include "insurance/PolicyValues.h"
#include "platform/core/Result.h"

#include <QByteArray>
#include <QString>

// The policy file the shop sends its electronic policies to the insurer with: one fixed-width line
// of 264 characters and CR LF per policy, Windows-1252, appended in the order the policies are made.
namespace PolicyFile
{

inline const QString WindowsPath = QStringLiteral("C:\\POLIS.TXT");
inline constexpr int LineLength = 264;

// The file on this machine; the folder of its drive is made when this workstation has none yet.
QString path();

// "2" for a used bike (ArtikelSoort exactly "Gebruikt" or "Gb"), else "1".
QString nieuwOfGebruikt(const QString &artikelSoort);
// The lock's code: AXA 582, SL9 and SL7 have their own, every other lock 9999.
QString slotCode(const QString &slotMerk, const QString &slotType);
// The whole euros of an amount rounded to cents: 1499,50 gives 1499 and 1499,999 gives 1500.
QString wholeAmount(double amount);

// Why a value of the policy does not fit the file (the message names the field); empty when it
// fits. Numbers that do not fit would be cut into another number, so they are refused; texts
// are cut to their field.
QString refusal(const PolicyValues &policy);

// The record, 264 characters, without its line end. Every character is one byte in the file:
// control characters become blanks and characters Windows-1252 lacks a '?'.
QString record(const PolicyValues &policy);
// The record and CR LF as the file holds them.
QByteArray line(const PolicyValues &policy);

// Appends the line to the file at path, under a lock, written whole (WholeFile::append):
// a failure leaves the old file whole. A new file is for the owner and the group only.
Result append(const QString &path, const QByteArray &line);

} // namespace PolicyFile
