#pragma once

#include "insurance/PolicyValues.h"
#include "platform/report/Report.h"

#include <memory>

// The page of every insurer document: the printer of PolisPrinter and the left margin KANTLIJN of
// rovena.ini, in centimetres (1 when not set).
void usePolicyPage(Report &report);

// The five policy documents, one A4 page each with one title band: the blocks of each in their
// order, captions on the left and values beside them. Every value comes from the PolicyValues
// given; the left margin is KANTLIJN of rovena.ini in centimetres, the printer PolisPrinter's.
class PolicyLayout : public Report
{
public:
    enum class Block {
        Title,         // "AANVRAAG FIETS VERZEKERING"
        ShopTop,       // relation number and the shop, at the top
        InsurerHead,   // the insurer's name and "(EV)"
        Insured,       // "Verzekerde"
        Insurance,     // "Gegevens verzekering"
        Bike,          // "Gegevens fiets"
        Lock,          // "Gegevens slot"
        Tag,           // "TAG ID's"
        Clauses,       // "Clausule(s) : Geen"
        Authorisation, // "EENMALIGE MACHTIGING"
        ShopBottom,    // "Afgegeven door "
    };

    ReportBand &TitleBand;

protected:
    // amountsWithBike: the bike block carries the kind and the amounts, the insurance block only the
    // coverage (the blank and own policies); underlined: the headings are.
    PolicyLayout(const char *name, const PolicyValues &policy, std::initializer_list<Block> blocks,
                 bool amountsWithBike, bool underlined);

private:
    void heading(const QString &name, const QString &text);
    void row(const QString &name, const QString &caption, const QString &value);
    void line(const QString &name, const QString &text, double x = 0, double width = 190);
    void block(Block block);

    const PolicyValues m_policy;
    const bool m_amountsWithBike;
    const bool m_underlined;
    double m_y = 0;
};

class TPolisAanvraagQuickReport : public PolicyLayout
{
public:
    explicit TPolisAanvraagQuickReport(const PolicyValues &policy);
};

class TPolisBlancoQuickReport : public PolicyLayout
{
public:
    explicit TPolisBlancoQuickReport(const PolicyValues &policy);
};

class TPolisKOVAQuickReport : public PolicyLayout
{
public:
    explicit TPolisKOVAQuickReport(const PolicyValues &policy);
};

class TPolisEigenQuickReport : public PolicyLayout
{
public:
    explicit TPolisEigenQuickReport(const PolicyValues &policy);
};

class TPolisDatacomQuickReport : public PolicyLayout
{
public:
    explicit TPolisDatacomQuickReport(const PolicyValues &policy);
};

// The document kinds in their list order; the position chooses the layout.
namespace PolicyDocuments
{
inline const QString Aanvraag = QStringLiteral("Aanvraag");
inline const QString Electronisch = QStringLiteral("Electronisch");
QStringList kinds();
// The layout of the kind at that position; nothing for a position outside the list.
std::unique_ptr<PolicyLayout> layout(int position, const PolicyValues &policy);
} // namespace PolicyDocuments
