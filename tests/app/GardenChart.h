#pragma once
// The set-up the document tests share: a main window holding a small chart
// of fabric with a block of thread 310 and a line of 321, opened from a
// picture as a user opens one, documents "opened" by a stand-in opener that
// only notes them, and a temporary folder for the files written.
#include "tests/app/RangeThreads.h"
#include "tests/support/ScriptedResponder.h"
#include "tests/support/TempAppFolder.h"
#include "app/StitchForm.h"
#include "platform/Shell.h"
#include <QRect>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class GardenChartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetOpenDocumentHook([this](const QString& url) {
            opened << url;
            return true;
        });
        form = std::make_unique<TPlanForm>();
    }
    void TearDown() override { platform::SetOpenDocumentHook(nullptr); }

    // Opens garden.png: `width` x `height` stitches of fabric, `block` of 310
    // and the row `lineRow` of 321 right across. The chart counts as saved.
    void OpenGarden(int width, int height, const QRect& block, int lineRow)
    {
        platform::Bitmap b(width, height);
        b.Fill(form->Catalogue.FabricColours.at(0).Colour);
        for (int y = block.top(); y <= block.bottom(); ++y)
            for (int x = block.left(); x <= block.right(); ++x)
                b.SetPixel(x, y, RangeThreadColour(*form, "310"));
        for (int x = 0; x < width; ++x)
            b.SetPixel(x, lineRow, RangeThreadColour(*form, "321"));
        b.Image().save(folder.file("garden.png"));
        form->OpenChartImageFileName = folder.file("garden.png");
        form->OpenChartImage();
        form->ProjectModified = false;
    }

    QTemporaryDir dir;
    TempAppFolder folder{true};
    ScriptedResponder dialogs;
    std::unique_ptr<TPlanForm> form;
    QStringList opened;
};
