#pragma once
// An editor model whose block services are the library's own block transform
// and link routine, as the editor window wires them, with blocks placed by
// tests.
#include "editor/library/BlockTransforms.h"
#include "editor/model/EditorModel.h"
#include "tests/support/SilentEditorServices.h"

class LibraryServices : public SilentEditorServices {
public:
    void ApplyBlockTransform(int index, int32_t id) override { ::ApplyBlockTransform(Model->BlockList, index, id); }
    void SetBlockLink(int32_t id, bool linked, int32_t master) override { ::SetBlockLink(*Model, id, linked, master); }
};

struct LinkedModel {
    LibraryServices Services;
    EditorModel Model{Services};

    LinkedModel() { Services.Model = &Model; }

    // A block with its display entry (the reference holds until the next block
    // is added); its stitches are `pattern` shifted to
    // its top-left corner (left, top), its centres there, not turned.
    blockitem& AddBlock(int32_t left, int32_t top, const std::vector<QPoint>& pattern, bool selected = false)
    {
        blockitem b;
        b.ItemNumber = Model.NextItemNumber++;
        int32_t right = left + 1, bottom = top + 1;
        for (size_t i = 0; i < pattern.size(); ++i) {
            const QPoint& p = pattern[i];
            b.Points.push_back({left + p.x(), top + p.y(), left + p.x(), top + p.y(), int32_t(i + 1), false});
            right = std::max(right, left + p.x() + 1);
            bottom = std::max(bottom, top + p.y() + 1);
        }
        b.Area = {left, top, right, bottom};
        b.RotationCentre = b.MirrorCentre = QPoint(left, top);
        Model.BlockList.push_back(b);
        displaylist entry;
        entry.ItemNumber = b.ItemNumber;
        entry.DisplayType = DisplayType::Block;
        entry.Selected = selected;
        Model.DisplayList.push_back(entry);
        Model.RefreshDisplayItem(b.ItemNumber);
        return Model.BlockList.back();
    }

    blockitem& Block(int32_t id)
    {
        for (blockitem& b : Model.BlockList)
            if (b.ItemNumber == id)
                return b;
        throw std::out_of_range("no block");
    }

    void Follow(int32_t follower, int32_t master)
    {
        Block(follower).Linked = true;
        Block(follower).LinkedBlock = master;
    }

    void Select(std::initializer_list<int32_t> ids)
    {
        for (displaylist& e : Model.DisplayList)
            e.Selected = std::find(ids.begin(), ids.end(), e.ItemNumber) != ids.end();
    }
};
