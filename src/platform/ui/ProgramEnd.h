#pragma once

#include <functional>

// Ends the program from anywhere: a failed log-in, a missing company record, closing the parameters
// form. The main window registers its close handling once; a request runs it exactly once and then
// quits the event loop. The work is deferred to the event loop: modal dialogs still open are
// rejected first and the callers of those dialogs run to their end, so nothing is torn down under a
// form that is still on the stack.
namespace ProgramEnd
{

void setCloseHandler(std::function<void()> handler);
void request();
bool wasRequested();
// The close handling has run (the program is ending).
bool hasEnded();

// Forgets a request, its pending work and the close handler: tests start from a running program.
void resetForTesting();

} // namespace ProgramEnd
