#pragma once
// Thread colours of the current floss range by thread number, for the main window's
// tests.
#include "app/StitchForm.h"

#include <gtest/gtest.h>
#include <string>

// The current range's thread of this number; a test that names a thread the
// range lacks fails, and is given the range's first.
inline const DMCColourData& RangeThread(const TPlanForm& form, const std::string& number)
{
    for (const DMCColourData& t : form.Catalogue.RangeThreads)
        if (t.Number == number)
            return t;
    ADD_FAILURE() << "no thread " << number << " in the range";
    return form.Catalogue.RangeThreads.front();
}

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

// A picture of `width` x `height` stitches of the range's first fabric.
inline platform::Bitmap FabricPicture(const TPlanForm& form, int width, int height)
{
    platform::Bitmap b(width, height);
    b.Fill(form.Catalogue.FabricColours.at(0).Colour);
    return b;
}
