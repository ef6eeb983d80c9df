#pragma once

#include "platform/ui/ModalForms.h"

#include <QString>
#include <optional>

// The article a look-up of the parts stock handed back, its key trimmed.
struct ChosenArticle {
    QString levKey;
    QString code;
};

// Shows the article look-up modally; the article chosen, or nothing.
template <class Lookup> std::optional<ChosenArticle> chooseArticle()
{
    auto lookup = ModalForms::create<Lookup>();
    ModalForms::show(lookup.get());
    if (!lookup->Geselecteerd)
        return std::nullopt;
    return ChosenArticle{lookup->GekozenLevKey.trimmed(), lookup->GekozenArtikelNr.trimmed()};
}
