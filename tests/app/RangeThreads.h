#pragma once
// Thread colours of the current floss range by thread number, for the main window's
// tests.
#include "app/StitchForm.h"

#include <gtest/gtest.h>
#include <string>

// The colour of the current range's thread of this number; a test that names a
// thread the range lacks fails.
inline int32_t RangeThreadColour(const TPlanForm& form, const std::string& number)
{
    for (const DMCColourData& t : form.Catalogue.RangeThreads)
        if (t.Number == number)
            return t.Colour;
    ADD_FAILURE() << "no thread " << number << " in the range";
    return 0;
}
