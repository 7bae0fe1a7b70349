#include "player/swf/PlaceObject3.h"

#include "player/swf/ByteReader.h"
#include "player/swf/ByteWriter.h"
#include "player/swf/ColorTransform.h"
#include "player/swf/Matrix.h"
#include "player/swf/SwfError.h"

namespace quorlin::swf {

namespace {

namespace Flag {
// The first flag byte is PlaceObject2's.
using namespace PlaceFlag;
// The second.
constexpr uint8_t FilterList = 0x01, BlendMode = 0x02, CacheAsBitmap = 0x04, ClassName = 0x08, Image = 0x10,
                  Visible = 0x20, OpaqueBackground = 0x40;
}  // namespace Flag

// Skips one filter record after its id.
void SkipFilter(TByteReader& r) {
    const uint8_t id = r.U8();
    switch (id) {
    case 0: r.Skip(23); break;  // drop shadow
    case 1: r.Skip(9); break;   // blur
    case 2: r.Skip(15); break;  // glow
    case 3: r.Skip(27); break;  // bevel
    case 4:                     // gradient glow
    case 7: {                   // gradient bevel
        const uint8_t colors = r.U8();
        r.Skip(size_t(colors) * 5 + 19);
        break;
    }
    case 5: {  // convolution
        const size_t columns = r.U8(), rows = r.U8();
        r.Skip(8 + columns * rows * 4 + 5);
        break;
    }
    case 6: r.Skip(80); break;  // colour matrix
    default: throw TSwfError("filter of unknown type " + std::to_string(id));
    }
}

}  // namespace

size_t FilterListSize(std::span<const uint8_t> bytes) {
    TByteReader r(bytes, "filter list");
    const uint8_t count = r.U8();
    for (uint8_t i = 0; i < count; ++i) SkipFilter(r);
    return r.Position();
}

TPlaceObject3 ReadPlaceObject3(const TTag& tag) {
    if (tag.Kind() != TagCode::PlaceObject3) throw TSwfError(TagName(tag.Code) + " read as PlaceObject3");
    TByteReader r(tag.Body, "PlaceObject3");
    TPlaceObject3 p3;
    TPlaceObject2& p = p3.Place;
    const uint8_t flags = r.U8(), more = r.U8();
    p.Move = flags & Flag::Move;
    p.Depth = r.U16();
    p3.HasImage = more & Flag::Image;
    if ((more & Flag::ClassName) || (p3.HasImage && (flags & Flag::Character))) p3.ClassName = r.CString();
    ReadPlacementFields(r, flags, p);
    if (more & Flag::FilterList) {
        const auto list = r.Bytes(FilterListSize(r.Rest()));
        p3.Filters.emplace(list.begin(), list.end());
    }
    if (more & Flag::BlendMode) p3.BlendMode = r.U8();
    if (more & Flag::CacheAsBitmap) p3.BitmapCache = r.U8();
    if (more & Flag::Visible) p3.Visible = r.U8();
    if (more & Flag::OpaqueBackground) p3.BackgroundColor = ReadRgba(r);
    if (flags & Flag::ClipActions) {
        auto rest = r.Rest();
        p.ClipActions.emplace(rest.begin(), rest.end());
    }
    return p3;
}

TTag WritePlaceObject3(const TPlaceObject3& p3) {
    const TPlaceObject2& p = p3.Place;
    const bool className = p3.ClassName && !(p3.HasImage && p.CharacterId);
    const uint8_t flags = PlaceObject2Flags(p);
    const uint8_t more = (p3.Filters ? Flag::FilterList : 0) | (p3.BlendMode ? Flag::BlendMode : 0) |
                         (p3.BitmapCache ? Flag::CacheAsBitmap : 0) | (className ? Flag::ClassName : 0) |
                         (p3.HasImage ? Flag::Image : 0) | (p3.Visible ? Flag::Visible : 0) |
                         (p3.BackgroundColor ? Flag::OpaqueBackground : 0);
    if (p3.HasImage && p.CharacterId && !p3.ClassName)
        throw TSwfError("PlaceObject3: an image placement without its class name");
    TByteWriter w;
    w.U8(flags);
    w.U8(more);
    w.U16(p.Depth);
    if (p3.ClassName) w.CString(*p3.ClassName);
    WritePlacementFields(w, p);
    if (p3.Filters) {
        if (FilterListSize(*p3.Filters) != p3.Filters->size()) throw TSwfError("PlaceObject3: a damaged filter list");
        w.Bytes(*p3.Filters);
    }
    if (p3.BlendMode) w.U8(*p3.BlendMode);
    if (p3.BitmapCache) w.U8(*p3.BitmapCache);
    if (p3.Visible) w.U8(*p3.Visible);
    if (p3.BackgroundColor) WriteRgba(w, *p3.BackgroundColor);
    if (p.ClipActions) w.Bytes(*p.ClipActions);
    return {uint16_t(TagCode::PlaceObject3), w.Take()};
}

}  // namespace quorlin::swf
