#pragma once

#include "insurance/WebAanvraag.h"
#include "platform/report/Report.h"

// The online offer and application, one A4 page each on the policy layouts' margin and printer:
// the insurance, the insured and the object as step 3 shows them, the relation, the signature and
// the authorisation. The application shows the chosen coverage; the offer a table of the first 10
// coverages, each with a tick box.
class KovaOnlineLayout : public Report
{
public:
    static QString salutation(int aanhef); // "Dhr.", "Mevr." or nothing
    static QStringList authorisation();

    ReportBand &TitleBand;

protected:
    KovaOnlineLayout(const char *name, const KovaAanvraagValues &values, bool offer);

private:
    void heading(const QString &name, const QString &text);
    void row(const QString &name, const QString &caption, const QString &value, double x = 0);
    void insurance(bool offer);

    const KovaAanvraagValues m_values;
    double m_y = 0;
};

class TAanvraagKovaOnlineOfferteQuickReport : public KovaOnlineLayout
{
public:
    static constexpr int Rows = 10;
    explicit TAanvraagKovaOnlineOfferteQuickReport(const KovaAanvraagValues &values);
};

class TAanvraagKovaOnlineQuickReport : public KovaOnlineLayout
{
public:
    explicit TAanvraagKovaOnlineQuickReport(const KovaAanvraagValues &values);
};
