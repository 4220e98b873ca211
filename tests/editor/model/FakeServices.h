#pragma once
// Stands in for the editor window in the model's tests: small generators whose
// stitches follow from an object's geometry and colours, the block transform,
// and a record of the calls the model makes.
#include "editor/model/EditorModel.h"
#include "editor/model/EditorServices.h"
#include <functional>
#include <string>
#include <vector>

class FakeServices : public EditorServices {
public:
    EditorModel* Model = nullptr;
    std::vector<std::string> Calls;
    std::function<void()> OnCancel;     // what cancelling the current operation does

    void GenerateLineStitches(int index, int32_t id) override;
    void GeneratePolyLineStitches(int index, int32_t id) override;
    void GenerateFreeFormStitches(int index, int32_t id) override;
    void GenerateTextStitches(int index, int32_t id) override;
    void GenerateRectangleStitches(int index, int32_t id) override;
    void GenerateCircleStitches(int index, int32_t id) override;
    void ApplyBlockTransform(int index, int32_t id) override;
    void SetBlockLink(int32_t id, bool linked, int32_t master) override;
    void RedrawImage() override { Calls.push_back("Redraw"); }
    void UpdateColourSwatches() override { Calls.push_back("Swatches"); }
    void RepaintBackgroundSwatch() override { Calls.push_back("BackgroundSwatch"); }
    void ShowShapeFill(bool filled) override { Calls.push_back(filled ? "ShapeFill 1" : "ShapeFill 0"); }
    void CancelCurrentOperation() override;
    void ReleaseToolButtons() override { Calls.push_back("Release"); }
    void SetElasticBandStart(QPoint stitch) override;

    int Count(const std::string& call) const;
};

// The whole drawing of a model, for comparing before and after.
struct ModelSnapshot : EditorLists {
    std::vector<BackStitchData> BackStitches;
    std::vector<libraryreference> LibraryReferences;
    std::vector<frenchknotitem> FrenchKnots;
    platform::Bitmap BasePicture;

    explicit ModelSnapshot(const EditorModel& m);
    bool operator==(const ModelSnapshot&) const = default;
};

// A model over a 20 x 20 picture with one object of every kind, identifiers 0
// to 11 in kind order (kind k has identifier k - 1), each with its entry.
struct ModelFixture {
    FakeServices Services;
    EditorModel Model{Services};
    ModelFixture();
    void AddEntry(int32_t kind, int32_t id, bool selected = false);
};
