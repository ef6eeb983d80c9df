#pragma once

#include "shell/Menu.h"

#include "platform/ui/DateEdit.h"
#include "platform/ui/ModalForms.h"
#include "support/DemoShopFixture.h"

#include <memory>

// The demo shop with its orders, bikes in stock, sales, repairs and places, under its shop name.
class ReportsDemoFixture : public DemoShopFixture
{
protected:
    void SetUp() override
    {
        DemoShopFixture::SetUp();
        makeMainWindow()->Winkelnaam = QStringLiteral("Rijwielhandel De Demo");
    }

    // A period report form over every period the demo's dates may fall in.
    template <class Form> std::unique_ptr<Form> wholePeriod()
    {
        auto form = ModalForms::create<Form>();
        form->PeriodeVanafMaskEdit->setText(QStringLiteral("01-01-2000"));
        form->PeriodeTotEnMetMaskEdit->setText(QStringLiteral("31-12-2099"));
        return form;
    }
};
