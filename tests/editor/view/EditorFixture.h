#pragma once
// An image editor window over a small picture, with a few threads, for the
// view tests; the application folder is a temporary one.
#include "tests/support/TempAppFolder.h"
#include "editor/view/ImageEditor.h"
#include <map>
#include <memory>
#include <string>
#include <vector>

inline DMCColourData TestThread(const std::string& number, int r, int g, int b)
{
    DMCColourData t;
    t.Number = number;
    t.Name = "Thread " + number;
    t.Red = r;
    t.Green = g;
    t.Blue = b;
    t.Colour = r | g << 8 | b << 16;
    t.Dark = r <= 100 && g <= 100 && b <= 100;
    return t;
}

struct EditorFixture {
    explicit EditorFixture(int width = 20, int height = 10)
    {
        editor = std::make_unique<TImageEditorForm>(nullptr, nullptr);
        editor->ScreenPixelsPerInch = 96;
        editor->StandardPalette = {TestThread("310", 0, 0, 0), TestThread("White", 255, 255, 255),
                                   TestThread("321", 200, 20, 40), TestThread("699", 0, 100, 30)};
        editor->BasePicture = platform::Bitmap(width, height);
        editor->resize(900, 600);
    }
    // The editor as it opens, showing the picture at `zoom` from its top-left stitch.
    void OpenAtZoom(int zoom)
    {
        editor->InitialiseEditor();
        editor->Zoom = zoom;
        editor->PanX = 0;
        editor->PanY = 0;
        editor->RedrawImage();
    }
    TImageEditorForm& operator*() { return *editor; }
    TImageEditorForm* operator->() { return editor.get(); }

    // The stitches of a list as rows of characters: '.' for none, else the
    // letter `names` gives the stitch's colour ('?' for others).
    template <class Points>
    std::vector<std::string> Grid(const Points& points, int width, int height,
                                  const std::map<int32_t, char>& names = {}) const
    {
        std::vector<std::string> rows(size_t(height), std::string(size_t(width), '.'));
        for (const auto& p : points) {
            const auto found = names.find(p.Colour);
            if (p.X >= 0 && p.Y >= 0 && p.X < width && p.Y < height)
                rows[size_t(p.Y)][size_t(p.X)] = names.empty() ? '#' : found == names.end() ? '?' : found->second;
        }
        return rows;
    }

    TempAppFolder folder;
    std::unique_ptr<TImageEditorForm> editor;
};

// Stitches come column by column: ascending X, then ascending Y.
template <class Points> bool ColumnMajor(const Points& points)
{
    for (size_t i = 1; i < points.size(); ++i)
        if (points[i].X < points[i - 1].X || (points[i].X == points[i - 1].X && points[i].Y <= points[i - 1].Y))
            return false;
    return true;
}
