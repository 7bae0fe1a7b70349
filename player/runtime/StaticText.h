#pragma once
// A placed DefineText: its glyphs drawn once from the movie's fonts; its extent is the
// text's bounds as the tag gives them, and a point within them hits it.

#include "player/runtime/DisplayObject.h"
#include "player/runtime/Drawing.h"

namespace quorlin::runtime {

class TStaticText : public TDisplayObject {
public:
    TStaticText(TPlayer& player, const TCharacter& character, TSpriteInstance* parent, int depth);

    TBounds LocalBounds() const override;
    const TDrawing* Drawn() const override { return &FDrawing; }

private:
    TDrawing FDrawing;
};

}  // namespace quorlin::runtime
