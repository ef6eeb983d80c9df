/*
 * Resets state shared by the whole test program, so no test inherits it.
 */
#include "support/KitTestListener.h"

#include "platform/ui/ModalForms.h"
#include "platform/ui/ProgramEnd.h"

void KitTestListener::OnTestEnd(const ::testing::TestInfo &)
{
    ModalForms::clearHandlers();
    ProgramEnd::resetForTesting();
}
