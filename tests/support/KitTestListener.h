#pragma once

#include <gtest/gtest.h>

// Puts the user-interface kit back in its starting state after every test: no form handlers, no
// request to end the program.
class KitTestListener : public ::testing::EmptyTestEventListener
{
public:
    void OnTestEnd(const ::testing::TestInfo &) override;
};
