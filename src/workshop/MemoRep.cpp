/*
 * Takes the order memo dialog over unchanged, under its own object name.
 */
#include "workshop/MemoRep.h"

TMemoRepForm::TMemoRepForm(const QString &memo) : TMemoForm(memo)
{
    setObjectName(QStringLiteral("MemoRepForm"));
}
