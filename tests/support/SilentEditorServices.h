#pragma once
// An image editor model's services without a window: nothing is generated,
// drawn or released. A test or benchmark overrides what it needs.
#include "editor/model/EditorModel.h"
#include "editor/model/EditorServices.h"

class SilentEditorServices : public EditorServices {
public:
    EditorModel* Model = nullptr;

    void GenerateLineStitches(int, int32_t) override {}
    void GeneratePolyLineStitches(int, int32_t) override {}
    void GenerateFreeFormStitches(int, int32_t) override {}
    void GenerateTextStitches(int, int32_t) override {}
    void GenerateRectangleStitches(int, int32_t) override {}
    void GenerateCircleStitches(int, int32_t) override {}
    void ApplyBlockTransform(int, int32_t) override {}
    void SetBlockLink(int32_t, bool, int32_t) override {}
    void RedrawImage() override {}
    void UpdateColourSwatches() override {}
    void RepaintBackgroundSwatch() override {}
    void ShowShapeFill(bool) override {}
    void CancelCurrentOperation() override {}
    void ReleaseToolButtons() override {}
    void SetElasticBandStart(QPoint) override {}
};
