#include "player/stage/StageRenderer.h"

#include "player/swf/MorphShape.h"
#include "player/swf/SwfError.h"

namespace quorlin::render {

std::shared_ptr<const std::vector<TShape>> TStageRenderer::MorphShapesOf(const runtime::TCharacter& character,
                                                                          uint16_t ratio,
                                                                          TMorphCache& used) {
    const std::pair<uint16_t, uint16_t> key{character.Id, ratio};
    std::shared_ptr<const std::vector<TShape>> shapes;
    if (auto it = used.find(key); it != used.end()) return it->second;
    if (auto it = FMorphs.find(key); it != FMorphs.end()) {
        shapes = it->second;
    } else {
        std::vector<TShape> made;
        if (const swf::TDefineMorphShape* morph = character.Morph()) {
            try {
                made = ConvertGeometry(swf::MorphEdges(*morph, ratio), [this](uint16_t id) { return BitmapOf(id); });
            } catch (const swf::TSwfError&) {
                // Outlines that do not pair up: the morph draws nothing, the rest still plays.
                made.clear();
            } catch (const RenderError&) {
                made.clear();
            }
        }
        shapes = std::make_shared<const std::vector<TShape>>(std::move(made));
    }
    used.emplace(key, shapes);
    return shapes;
}

}  // namespace quorlin::render
