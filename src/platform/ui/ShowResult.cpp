/*
 * Picks the box by outcome; a success without a message shows nothing.
 */
#include "platform/ui/ShowResult.h"

#include "platform/ui/Prompts.h"

bool showResult(const Result &result)
{
    if (!result.ok)
        Prompts::error(result.message);
    else if (!result.message.isEmpty())
        Prompts::information(result.message);
    return result.ok;
}
