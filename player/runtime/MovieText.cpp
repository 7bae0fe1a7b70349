// The font and text definitions of a movie.

#include "player/runtime/Movie.h"

#include "player/runtime/RuntimeError.h"

namespace quorlin::runtime {

bool TMovie::ReadTextDefinition(const swf::TTag& tag, TCharacter& c) {
    switch (tag.Kind()) {
    case swf::TagCode::DefineFont:
    case swf::TagCode::DefineFont2:
    case swf::TagCode::DefineFont3: {
        swf::TDefineFont font = swf::ReadDefineFont(tag, FLimits.MaxShapeRecords - FShapeRecords);
        for (const auto& glyph : font.Glyphs) FShapeRecords += glyph.size();
        c.Id = font.Id;
        c.Definition = TFontDef(std::move(font));
        return true;
    }
    case swf::TagCode::DefineText:
    case swf::TagCode::DefineText2: {
        swf::TDefineText text = swf::ReadDefineText(tag);
        c.Id = text.Id;
        c.Definition = std::move(text);
        return true;
    }
    case swf::TagCode::DefineEditText: {
        swf::TDefineEditText text = swf::ReadDefineEditText(tag);
        c.Id = text.Id;
        c.Definition = std::move(text);
        return true;
    }
    default: return false;
    }
}

void TMovie::ApplyFontInfo(const swf::TTag& tag) {
    const swf::TDefineFontInfo info = swf::ReadDefineFontInfo(tag);
    auto it = FCharacters.find(info.FontId);
    TFontDef* font = it == FCharacters.end() ? nullptr : std::get_if<TFontDef>(&it->second.Definition);
    // Information about a font the movie does not have is of no use.
    if (!font) return;
    font->Font.Name = info.Name;
    font->Font.Flags = uint8_t((font->Font.Flags & ~0x37) | (info.Flags & 0x37));
    font->Font.Language = info.Language;
    font->SetCodes(info.Codes);
}

}  // namespace quorlin::runtime
