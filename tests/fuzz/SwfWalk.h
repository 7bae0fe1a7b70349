#pragma once
// What the SWF fuzz targets do with a tag: decode it with the record reader its code
// names, then go on into what the record holds (a shape's edges, an action block's
// actions and listing, a sprite's own tags). A record that decodes must also write and
// read back as itself; a TSwfError on the way is the reader refusing bad input, the
// one outcome besides success that is allowed.

#include "player/swf/ActionDisassembler.h"
#include "player/swf/ActionReader.h"
#include "player/swf/Button.h"
#include "player/swf/MorphShape.h"
#include "player/swf/EditText.h"
#include "player/swf/Font.h"
#include "player/swf/Records.h"
#include "player/swf/ShapeEdges.h"
#include "player/swf/SwfError.h"
#include "player/swf/Text.h"
#include "player/swf/Video.h"

#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

namespace quorlin::fuzz {

inline void WalkActions(std::span<const uint8_t> block) {
    std::string error;
    swf::ReadActions(block, error);
    swf::Disassemble(block);
}

inline void WalkVideoTag(const swf::TTag& tag) {
    if (tag.Kind() == swf::TagCode::DefineVideoStream)
        RoundTrip(tag, swf::ReadDefineVideoStream, swf::WriteDefineVideoStream);
    if (tag.Kind() == swf::TagCode::VideoFrame) RoundTrip(tag, swf::ReadVideoFrame, swf::WriteVideoFrame);
}

inline void WalkRecord(const swf::TRecord& record, int depth);

// A morph shape read, written back and read again as itself, and blended at a few
// ratios (outlines that do not pair up are the one error blending may give).
inline void WalkMorph(const swf::TTag& tag) {
    const swf::TDefineMorphShape morph = swf::ReadDefineMorphShape(tag, size_t(1) << 16);
    for (uint16_t ratio : {uint16_t(0), uint16_t(20000), uint16_t(65535)}) {
        try {
            swf::MorphEdges(morph, ratio);
        } catch (const swf::TSwfError&) {
        }
    }
    swf::TTag written;
    try {
        written = swf::WriteDefineMorphShape(morph);
    } catch (const swf::TSwfError&) {
        return;
    }
    if (swf::ReadDefineMorphShape(written) != morph) {
        std::fprintf(stderr, "%s does not read back as written\n", swf::TagName(tag.Code).c_str());
        std::abort();
    }
}

// Decodes the tag and what it holds; TSwfError from any step goes to the caller.
inline void WalkTag(const swf::TTag& tag, int depth = 0) {
    const swf::TRecord record = swf::DecodeTag(tag);
    WalkRecord(record, depth);

    swf::TTag written;
    try {
        written = swf::EncodeTag(record);
    } catch (const swf::TSwfError&) {
        return;  // a value the writer cannot store, such as a string with a NUL in it
    }
    if (swf::DecodeTag(written) != record) {
        std::fprintf(stderr, "%s does not read back as written\n", swf::TagName(tag.Code).c_str());
        std::abort();
    }
}

// Fonts and texts: read, written and read back the same.
template <class TRead, class TWrite>
void RoundTrip(const swf::TTag& tag, TRead read, TWrite write) {
    const auto record = read(tag);
    swf::TTag written;
    try {
        written = write(record);
    } catch (const swf::TSwfError&) {
        return;
    }
    if (read(written) != record) {
        std::fprintf(stderr, "%s does not read back as written\n", swf::TagName(tag.Code).c_str());
        std::abort();
    }
}

inline void WalkTextTag(const swf::TTag& tag) {
    using swf::TagCode;
    switch (tag.Kind()) {
    case TagCode::DefineFont:
    case TagCode::DefineFont2:
    case TagCode::DefineFont3:
        return RoundTrip(tag, [](const swf::TTag& t) { return swf::ReadDefineFont(t); }, swf::WriteDefineFont);
    case TagCode::DefineFontInfo:
    case TagCode::DefineFontInfo2: return RoundTrip(tag, swf::ReadDefineFontInfo, swf::WriteDefineFontInfo);
    case TagCode::DefineText:
    case TagCode::DefineText2: return RoundTrip(tag, swf::ReadDefineText, swf::WriteDefineText);
    case TagCode::DefineEditText: return RoundTrip(tag, swf::ReadDefineEditText, swf::WriteDefineEditText);
    default: return;
    }
}

// Buttons: read, written, and read and written again to the same bytes (a filter's
// floats may be NaN, which no comparison of records finds equal); their actions walked.
inline void WalkButton(const swf::TTag& tag) {
    using swf::TagCode;
    if (tag.Kind() == TagCode::DefineButtonSound) {
        swf::ReadDefineButtonSound(tag);
        return;
    }
    if (tag.Kind() == TagCode::DefineButtonCxform) {
        const swf::TDefineButtonCxform cxform = swf::ReadDefineButtonCxform(tag);
        if (swf::ReadDefineButtonCxform(swf::WriteDefineButtonCxform(cxform)) != cxform) {
            std::fprintf(stderr, "DefineButtonCxform does not read back as written\n");
            std::abort();
        }
        return;
    }
    if (tag.Kind() != TagCode::DefineButton && tag.Kind() != TagCode::DefineButton2) return;
    const swf::TDefineButton button = swf::ReadDefineButton(tag);
    for (const swf::TButtonCondAction& action : button.Actions) WalkActions(action.Actions);
    swf::TTag written;
    try {
        written = swf::WriteDefineButton(button);
    } catch (const swf::TSwfError&) {
        return;  // flags or values the writer cannot store
    }
    if (swf::WriteDefineButton(swf::ReadDefineButton(written)).Body != written.Body) {
        std::fprintf(stderr, "%s does not read back as written\n", swf::TagName(tag.Code).c_str());
        std::abort();
    }
}

inline void WalkRecord(const swf::TRecord& record, int depth) {
    if (const auto* shape = std::get_if<swf::TDefineShape>(&record)) {
        swf::ShapeEdges(*shape);
    } else if (const auto* action = std::get_if<swf::TDoAction>(&record)) {
        WalkActions(action->Actions);
    } else if (const auto* sprite = std::get_if<swf::TDefineSprite>(&record)) {
        if (depth > 8) return;
        for (const swf::TTag& inner : sprite->Tags) {
            try {
                WalkTag(inner, depth + 1);
            } catch (const swf::TSwfError&) {
            }
        }
    } else if (const auto* raw = std::get_if<swf::TTag>(&record)) {
        // DoInitAction: the sprite's id, then an action block.
        if (raw->Kind() == swf::TagCode::DoInitAction && raw->Body.size() >= 2)
            WalkActions(std::span<const uint8_t>(raw->Body).subspan(2));
        if (raw->Kind() == swf::TagCode::DefineMorphShape || raw->Kind() == swf::TagCode::DefineMorphShape2)
            WalkMorph(*raw);
        WalkTextTag(*raw);
        WalkButton(*raw);
        WalkVideoTag(*raw);
    }
}

}  // namespace quorlin::fuzz
