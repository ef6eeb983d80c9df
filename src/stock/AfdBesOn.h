#pragma once

#include "stock/PartsListDialog.h"

// "Besteladvies onderdelen": prints or previews TBestelAdviesOnderdelenQuickReport.
class TAfdrukkenBesteladviesOnderdelenForm : public PartsListDialog
{
    Q_OBJECT
public:
    TAfdrukkenBesteladviesOnderdelenForm();

protected:
    std::unique_ptr<Report> createReport() override;
};
