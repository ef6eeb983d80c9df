#pragma once

#include "platform/core/Result.h"

// Shows what a step that reports instead of prompting had to say: a failure in an error box, a
// success's notice as information. Returns whether the step succeeded.
bool showResult(const Result &result);
