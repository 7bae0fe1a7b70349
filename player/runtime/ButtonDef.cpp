#include "player/runtime/ButtonDef.h"

#include <memory>

namespace quorlin::runtime {

TButtonDef TButtonDef::FromSwf(const swf::TDefineButton& button, int swfVersion) {
    TButtonDef def;
    def.TrackAsMenu = button.TrackAsMenu;
    for (const swf::TButtonRecord& record : button.Records) {
        TButtonRecordDef r;
        r.States = record.States;
        TPlaceCommand& place = r.Place;
        place.Depth = record.Depth;
        place.CharacterId = record.CharacterId;
        place.Matrix = record.Matrix;
        place.ColorTransform = record.ColorTransform;
        if (record.Filters) place.Filters = std::make_shared<const std::vector<swf::TFilter>>(*record.Filters);
        place.BlendMode = record.BlendMode;
        def.Records.push_back(std::move(r));
    }
    for (const swf::TButtonCondAction& action : button.Actions)
        def.Actions.push_back(
            {action.Conditions, action.KeyCode, std::make_shared<const std::vector<uint8_t>>(action.Actions)});
    def.Timeline = TTimelineDef::FromTags({}, 1, "button", swfVersion);
    return def;
}

void TButtonDef::SetColorTransform(const swf::TColorTransform& transform) {
    for (TButtonRecordDef& record : Records) record.Place.ColorTransform = transform;
}

}  // namespace quorlin::runtime
