#pragma once
// The widest numbers and names of a document's key pages and of its totals
// pages (see WidestKeyTexts), kept while the document is drawn or written: a
// key of a photograph's hundred thousand colours is measured once, not again
// on each of its thousands of pages.
#include "document/KeyPageColumns.h"
#include <optional>
#include <string>

class KeyTextsCache {
public:
    // The widest texts of `allTexts()` with `totals`, measured with what
    // `measure` names (the font, its size and the device's resolution): asked
    // for with another, they are measured again.
    template <class AllTexts, class SetFontSize, class TextWidth>
    const KeyPageInput& Texts(bool totals, const std::string& measure, AllTexts allTexts, SetFontSize setFontSize,
                              TextWidth textWidth)
    {
        Kept& kept = kept_[totals ? 1 : 0];
        if (!kept.Texts || kept.Measure != measure) {
            kept.Texts = WidestKeyTexts(allTexts(), setFontSize, textWidth);
            kept.Measure = measure;
        }
        return *kept.Texts;
    }
    // The key changed: its texts are measured again.
    void Clear()
    {
        for (Kept& kept : kept_)
            kept.Texts.reset();
    }

private:
    struct Kept {
        std::optional<KeyPageInput> Texts;
        std::string Measure;
    };
    Kept kept_[2];
};
