#pragma once

#include <cstdio>
#include <cstdlib>

// A broken promise of the code under fuzzing: told, then the run stops for libFuzzer to keep the input.
#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition);                             \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)
