#pragma once

#include <QString>

class QLineEdit;

// The test of a bank or giro account number, shared by the customer form and the policy form.
// An empty text passes; a text that is no whole number gives "Rekeningnummer niet goed!!!"; a text
// of more than 8 characters must pass the eleven-test (left-padded with zeros to 10 digits,
// weighted 10 down to 1, a multiple of 11), else "Rekeningnummer voldoet niet aan de 11-proef!!!";
// a whole number of up to 8 characters (a giro number) passes. Returns the message, empty when
// the text passes.
QString bankAccountMessage(const QString &account);

// Tests the text of the account edit: shows the message and gives the edit the focus when it
// fails. It only warns: false when it failed.
bool testBankAccount(QLineEdit &accountEdit);
