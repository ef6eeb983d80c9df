#pragma once

#include "LineDialogFixture.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ModalForms.h"
#include "sales/VerkPart.h"
#include "shell/ZomDatM.h"
#include "support/FormDriver.h"
#include "support/ModalFormScript.h"

#include <QTest>
#include <deque>
#include <functional>

// The sales order form of customer 1001 over the line-dialog shop, for the tests that reach the
// real part and labour dialogs through its buttons and grids.
class OrderLineFixture : public LineDialogFixture
{
protected:
    void SetUp() override
    {
        LineDialogFixture::SetUp();
        db().exec(QStringLiteral("INSERT INTO \"KLANT\" (\"Nummer\", \"Naam\") VALUES (1001, 'Jansen')"));
    }
    void TearDown() override
    {
        InvoerModus.clear();
        LineDialogFixture::TearDown();
    }

    ModalForms::Holder<TInvoerenVerkoopPartForm> openOrderForm()
    {
        InvoerModus = QStringLiteral("Normaal");
        auto form = ModalForms::create<TInvoerenVerkoopPartForm>();
        FormDriver::activate(*form);
        FormDriver::type(*form, "ZoekEdit", "1001");
        return form;
    }

    // Double click on a row of a grid, as the user picks the line to change: the first click of
    // the two moves to the row.
    static void doubleClickRow(DataGrid *grid, int row)
    {
        const QPoint cell = grid->visualRect(grid->model()->index(row, 0)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    }

    // The window's close box ends the button's repeated entry; without the repeat setting one
    // dialog is all, also after a save (the step given).
    template <class Dialog>
    static void expectRepeatEnds(ModalFormScript &forms, TInvoerenVerkoopPartForm &form, const char *button,
                                 bool &repeatSetting, std::function<void(Dialog &)> save)
    {
        int shown = 0;
        forms.on<Dialog>([&shown](Dialog &dialog) {
            ++shown;
            dialog.close();
            return QDialog::Rejected;
        });
        FormDriver::click(form, button);
        EXPECT_EQ(shown, 1) << "closed by its frame";
        repeatSetting = false;
        forms.on<Dialog>([&shown, save](Dialog &dialog) {
            ++shown;
            save(dialog);
            return QDialog::Rejected;
        });
        FormDriver::click(form, button);
        EXPECT_EQ(shown, 2) << "without the setting";
    }

public:
    // What the user does in each opening of a dialog of that class, in turn; with no step left the
    // dialog is cancelled by Escape. Counts the openings.
    template <class Dialog> class Steps
    {
    public:
        using Step = std::function<void(Dialog &)>;
        Steps(ModalFormScript &forms, const char *focusName) : m_focus(focusName)
        {
            forms.on<Dialog>([this](Dialog &dialog) {
                ++opened;
                if (m_steps.empty()) {
                    FormDriver::pressKey(dialog, m_focus, Qt::Key_Escape);
                } else {
                    Step step = m_steps.front();
                    m_steps.pop_front();
                    step(dialog);
                }
                return QDialog::Rejected;
            });
        }
        Steps &then(Step step)
        {
            m_steps.push_back(std::move(step));
            return *this;
        }
        int opened = 0;

    private:
        const char *m_focus;
        std::deque<Step> m_steps;
    };
};
