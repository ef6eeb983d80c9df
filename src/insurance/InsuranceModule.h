#pragma once

// Declares the theft-insurance tables (the premiums) and, as they are built, the insurance forms.
// Safe to call more than once.
namespace InsuranceModule
{
void declare();
} // namespace InsuranceModule
