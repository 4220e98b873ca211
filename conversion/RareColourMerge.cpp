/*
 * Recolours the seldom-used colours of a picture in three stages. It first counts the pixels of
 * each colour, then looks up one replacement for each rare colour among the frequent ones, and
 * finally rewrites the pixels. The replacements are settled before any pixel changes, so the
 * rewriting cannot affect the counts.
 */
#include "conversion/RareColourMerge.h"
#include "conversion/ColourGrid.h"
#include "platform/Colour.h"
#include <unordered_map>
#include <vector>

void MergeRareColours(platform::Bitmap& picture, int32_t threshold)
{
    const int32_t width = picture.Width(), height = picture.Height();
    if (picture.Empty())
        return;

    // The colour table in first-met order, column by column.
    struct Entry {
        QRgb Colour;
        int32_t Count;
    };
    std::vector<Entry> table;
    std::unordered_map<QRgb, int32_t> position;
    std::vector<const QRgb*> rows(height);
    for (int32_t y = 0; y < height; ++y)
        rows[y] = picture.ScanLine(y);
    for (int32_t x = 0; x < width; ++x) {
        for (int32_t y = 0; y < height; ++y) {
            // Alpha is forced to opaque here and in the last pass, so pixels differing only in
            // alpha count as one colour and the lookup keys match.
            const QRgb c = rows[y][x] | 0xFF000000u;
            auto [it, added] = position.try_emplace(c, static_cast<int32_t>(table.size()));
            if (added)
                table.push_back({c, 1});
            else
                ++table[it->second].Count;
        }
    }

    // The frequent colours in table order, so that a tie goes to the colour met first.
    std::vector<int32_t> frequent, red, green, blue;
    for (int32_t i = 0; i < static_cast<int32_t>(table.size()); ++i)
        if (table[i].Count >= threshold) {
            frequent.push_back(i);
            red.push_back(qRed(table[i].Colour));
            green.push_back(qGreen(table[i].Colour));
            blue.push_back(qBlue(table[i].Colour));
        }
    if (frequent.empty())
        return;
    const ColourGrid nearest(std::move(red), std::move(green), std::move(blue), ColourGrid::Weights{});

    std::unordered_map<QRgb, QRgb> target;
    for (const Entry& e : table) {
        if (e.Count >= threshold)
            continue;
        // Nearest answers with a place in the frequent list, not in the table. With threshold 3
        // and counts 5, 2, 3, frequent holds 0 and 2, so an answer of 1 means table entry 2.
        const int32_t index = frequent[nearest.Nearest(qRed(e.Colour), qGreen(e.Colour), qBlue(e.Colour))];
        target.emplace(e.Colour, table[index].Colour);
    }

    // One pass rewrites every rare colour.
    for (int32_t y = 0; y < height; ++y) {
        QRgb* row = picture.ScanLine(y);
        QRgb last = 0, lastTarget = 0;
        bool lastRare = false, haveLast = false;
        for (int32_t x = 0; x < width; ++x) {
            const QRgb c = row[x] | 0xFF000000u;
            // Neighbouring pixels often share a colour, so the map is searched only when the
            // colour changes along the row; the remembered answer serves the rest of the run.
            if (!haveLast || c != last) {
                const auto it = target.find(c);
                lastRare = it != target.end();
                lastTarget = lastRare ? it->second : 0;
                last = c;
                haveLast = true;
            }
            if (lastRare)
                row[x] = lastTarget;
        }
    }
}
