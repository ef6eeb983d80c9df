#pragma once

#include <QString>

// The demo shop's letters folder beside its data folder: the standard letter Brief1.DOC, a small
// letter whose merge fields take the mailing's SELECTIE.TXT, and the EXPORT folder that file goes
// into. Files already there are kept.
void writeMailingDemoLetters(const QString &dataFolder);
