#pragma once
// The widest numbers and names of a document's key pages and of its totals
// pages, kept while the document is drawn or written: a key of a photograph's
// hundred thousand colours is measured once at each font size its pages try,
// not again on each of its thousands of pages. The columns the widest set
// are those of the whole key (see FitKeyPageTo).
#include "document/KeyPageColumns.h"
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

class KeyTextsCache {
public:
    // The texts of `allTexts()` (a key page's, or with `totals` a totals
    // page's) with, of its numbers and names, only those that are the widest
    // at some size from the key's own font down to `size`; measured with what
    // `measure` names (the font and the device's resolution). A size measured
    // before is not measured again; asked for with another measure, all are.
    // `setFontSize` gives the measuring canvas or writer each size it measures.
    template <class AllTexts, class SetFontSize, class TextWidth>
    const KeyPageInput& Texts(bool totals, const std::string& measure, int size, AllTexts allTexts,
                              SetFontSize setFontSize, TextWidth textWidth)
    {
        Kept& kept = kept_[totals ? 1 : 0];
        if (!kept.All || kept.Measure != measure) {
            kept.All = allTexts();
            kept.Widest = *kept.All;
            kept.Widest.Numbers.clear();
            kept.Widest.Names.clear();
            kept.Measure = measure;
            kept.MeasuredTo = kept.All->FontSize + 1;
        }
        while (kept.MeasuredTo > std::max(size, 1)) {
            setFontSize(--kept.MeasuredTo);
            KeepWidest(kept.All->Numbers, kept.Widest.Numbers, textWidth);
            KeepWidest(kept.All->Names, kept.Widest.Names, textWidth);
        }
        return kept.Widest;
    }
    // The key changed: its texts are measured again.
    void Clear()
    {
        for (Kept& kept : kept_)
            kept.All.reset();
    }

private:
    struct Kept {
        std::optional<KeyPageInput> All;
        KeyPageInput Widest;
        std::string Measure;
        int MeasuredTo = 0;   // the smallest size measured
    };

    // Adds the widest of `texts` at the font measured to `kept`, once.
    template <class TextWidth>
    static void KeepWidest(const std::vector<std::string>& texts, std::vector<std::string>& kept, TextWidth textWidth)
    {
        const std::string* found = nullptr;
        double width = 0;
        for (const std::string& text : texts)
            if (const double w = textWidth(text); !found || w > width) {
                found = &text;
                width = w;
            }
        if (found && std::find(kept.begin(), kept.end(), *found) == kept.end())
            kept.push_back(*found);
    }

    Kept kept_[2];
};
