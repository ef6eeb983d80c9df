/*
 * Turns an exception into an error box: runGuarded() catches, showEscapedError() rethrows to find
 * the type and its text.
 */
#include "platform/ui/SlotGuard.h"

#include "platform/db/DbError.h"
#include "platform/sys/FaultText.h"
#include "platform/ui/Prompts.h"

#include <cerrno>
#include <new>

void showEscapedError(std::exception_ptr error)
{
    if (!error)
        return;
    try {
        // The order of the handlers counts: bad_alloc is a std::exception and must come before it.
        std::rethrow_exception(error);
    } catch (const OperationAborted &) {
    } catch (const DatabaseError &e) {
        Prompts::error(e.message());
    } catch (const std::bad_alloc &) {
        // The library's own words for it are English.
        Prompts::error(FaultText::sentence(FaultText::systemReason(ENOMEM)));
    } catch (const std::exception &e) {
        Prompts::error(QString::fromStdString(e.what()));
    } catch (...) {
        Prompts::error(QStringLiteral("Er is een onverwachte fout opgetreden."));
    }
}

bool runGuarded(const std::function<void()> &body)
{
    try {
        body();
        return true;
    } catch (...) {
        // The default argument takes the current exception, so this call belongs inside the
        // handler.
        showEscapedError();
        return false;
    }
}
