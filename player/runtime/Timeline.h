#pragma once
// A timeline as the file gives it (the main one or a sprite's): per frame, the display
// list changes, the action blocks and the label, decoded once when the movie loads.

#include "player/swf/ClipActions.h"
#include "player/swf/ColorTransform.h"
#include "player/swf/Filter.h"
#include "player/swf/Matrix.h"
#include "player/swf/Tag.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorlin::runtime {

// PlaceObject and PlaceObject2 in one form; PlaceObject always places a new character.
struct TPlaceCommand {
    bool Move = false;
    uint16_t Depth = 0;
    std::optional<uint16_t> CharacterId;
    std::optional<swf::TMatrix> Matrix;
    std::optional<swf::TColorTransform> ColorTransform;
    std::optional<uint16_t> Ratio;
    std::optional<std::string> Name;
    std::optional<uint16_t> ClipDepth;
    // PlaceObject3's blend mode, bitmap caching and filters, where it gives them.
    std::optional<uint8_t> BlendMode;
    std::optional<bool> CacheAsBitmap;
    std::shared_ptr<const std::vector<swf::TFilter>> Filters;
    // The onClipEvent handlers of a new placement, decoded by the movie's version.
    std::shared_ptr<const swf::TClipActions> ClipActions;
};

// A placement, or a removal (RemoveObject and RemoveObject2) of what is at Place.Depth.
struct TDisplayCommand {
    bool Remove = false;
    TPlaceCommand Place;
};

// Action bytes are shared so that queued scripts never outlive them.
using TActionBlock = std::shared_ptr<const std::vector<uint8_t>>;

struct TFrameDef {
    std::vector<TDisplayCommand> Commands;  // in file order
    std::vector<TActionBlock> Actions;      // DoAction, in file order
    std::vector<TActionBlock> InitActions;  // DoInitAction, run once per movie
    std::string Label;
};

class TTimelineDef {
public:
    // Splits the control tags at ShowFrame. The frame count is the header's, or more when
    // the tags hold more frames; frames without tags are empty. Tags that are not
    // control tags are ignored here (the movie takes the definitions). The SWF version
    // says how wide the event flags of clip actions are.
    static TTimelineDef FromTags(const std::vector<swf::TTag>& tags, uint16_t headerFrameCount, const std::string& what,
                                 int swfVersion);

    int FrameCount() const { return FFrameCount; }
    // frame is 1-based and must lie within the timeline.
    const TFrameDef& Frame(int frame) const;
    // The frame of a label (exact, then ignoring case), or 0 when there is none.
    int FrameOfLabel(const std::string& label) const;
    // How many frames have tags; only those are stored, as a header may declare 65,535
    // empty frames for each of many sprites.
    size_t StoredFrames() const { return FFrames.size(); }

private:
    std::map<int, TFrameDef> FFrames;  // by 1-based frame number
    int FFrameCount = 0;
};

}  // namespace quorlin::runtime
