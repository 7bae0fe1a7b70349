#include "player/swf/MorphShape.h"

#include "player/swf/BitReader.h"
#include "player/swf/SwfError.h"
#include "player/swf/TagCode.h"

#include <algorithm>

namespace quorlin::swf {

namespace {

size_t ReadCount(TByteReader& r) {
    size_t count = r.U8();
    if (count == 0xFF) count = r.U16();
    return count;
}

void WriteCount(TByteWriter& w, size_t count, const char* what) {
    if (count < 0xFF) {
        w.U8(uint8_t(count));
    } else if (count <= 0xFFFF) {
        w.U8(0xFF);
        w.U16(uint16_t(count));
    } else {
        throw TSwfError(std::string("too many ") + what + " for a morph shape");
    }
}

bool IsGradient(uint8_t type) {
    return type == FillType::LinearGradient || type == FillType::RadialGradient || type == FillType::FocalGradient;
}

bool IsBitmap(uint8_t type) { return type >= FillType::RepeatingBitmap && type <= FillType::ClippedBitmapHard; }

TMorphFillStyle ReadMorphFill(TByteReader& r) {
    TMorphFillStyle f;
    f.Type = r.U8();
    if (f.Type == FillType::Solid) {
        f.StartColor = ReadRgba(r);
        f.EndColor = ReadRgba(r);
    } else if (IsGradient(f.Type)) {
        f.StartMatrix = ReadMatrix(r);
        f.EndMatrix = ReadMatrix(r);
        // The count's byte holds the spread and interpolation above it, as a shape's gradient does.
        const uint8_t head = r.U8();
        f.SpreadMode = uint8_t(head >> 6);
        f.InterpolationMode = uint8_t(head >> 4 & 3);
        for (unsigned i = 0, n = head & 0x0F; i < n; ++i) {
            TMorphGradientRecord g;
            g.StartRatio = r.U8();
            g.StartColor = ReadRgba(r);
            g.EndRatio = r.U8();
            g.EndColor = ReadRgba(r);
            f.Gradient.push_back(g);
        }
        // A focal gradient follows its records with the focus of each end, as a shape's
        // focal gradient follows its records with its one focus.
        if (f.Type == FillType::FocalGradient) {
            f.StartFocalPoint = r.S16();
            f.EndFocalPoint = r.S16();
        }
    } else if (IsBitmap(f.Type)) {
        f.BitmapId = r.U16();
        f.StartMatrix = ReadMatrix(r);
        f.EndMatrix = ReadMatrix(r);
    } else {
        throw TSwfError(r.What() + ": unknown fill style type " + std::to_string(f.Type));
    }
    return f;
}

void WriteMorphFill(TByteWriter& w, const TMorphFillStyle& f) {
    w.U8(f.Type);
    if (f.Type == FillType::Solid) {
        WriteRgba(w, f.StartColor);
        WriteRgba(w, f.EndColor);
    } else if (IsGradient(f.Type)) {
        if (f.Gradient.size() > 15) throw TSwfError("morph gradient with more than 15 colours");
        WriteMatrix(w, f.StartMatrix);
        WriteMatrix(w, f.EndMatrix);
        w.U8(uint8_t((f.SpreadMode & 3) << 6 | (f.InterpolationMode & 3) << 4 | f.Gradient.size()));
        for (const auto& g : f.Gradient) {
            w.U8(g.StartRatio);
            WriteRgba(w, g.StartColor);
            w.U8(g.EndRatio);
            WriteRgba(w, g.EndColor);
        }
        if (f.Type == FillType::FocalGradient) {
            w.S16(f.StartFocalPoint);
            w.S16(f.EndFocalPoint);
        }
    } else if (IsBitmap(f.Type)) {
        w.U16(f.BitmapId);
        WriteMatrix(w, f.StartMatrix);
        WriteMatrix(w, f.EndMatrix);
    } else {
        throw TSwfError("unknown fill style type " + std::to_string(f.Type));
    }
}

TMorphLineStyle ReadMorphLine(TByteReader& r, int version) {
    TMorphLineStyle l;
    l.StartWidth = r.U16();
    l.EndWidth = r.U16();
    bool hasFill = false;
    if (version >= 2) {
        const uint16_t high = r.U8();
        const uint16_t flags = uint16_t(high << 8 | r.U8());
        SetLineStyleFlags(l.Look, flags);
        hasFill = flags & 0x0800;
        if (l.Look.Join == LineJoin::Miter) l.Look.MiterLimit = r.U16();
    }
    if (hasFill) {
        l.Fill = ReadMorphFill(r);
    } else {
        l.StartColor = ReadRgba(r);
        l.EndColor = ReadRgba(r);
    }
    return l;
}

void WriteMorphLine(TByteWriter& w, const TMorphLineStyle& l, int version) {
    w.U16(l.StartWidth);
    w.U16(l.EndWidth);
    if (version >= 2) {
        TLineStyle look = l.Look;
        look.Fill.reset();
        uint16_t flags = LineStyleFlags(look);
        if (l.Fill) flags |= 0x0800;
        w.U8(uint8_t(flags >> 8));
        w.U8(uint8_t(flags));
        if (l.Look.Join == LineJoin::Miter) w.U16(l.Look.MiterLimit);
    } else if (l.Fill) {
        throw TSwfError("DefineMorphShape cannot fill its lines");
    }
    if (l.Fill) {
        WriteMorphFill(w, *l.Fill);
    } else {
        WriteRgba(w, l.StartColor);
        WriteRgba(w, l.EndColor);
    }
}

void CheckNoNewStyles(const std::vector<TShapeRecord>& records) {
    for (const TShapeRecord& record : records)
        if (auto* c = std::get_if<TStyleChange>(&record); c && c->NewStyles)
            throw TSwfError("a morph shape's outline brings new styles, which it cannot");
}

int MorphVersion(uint16_t code) {
    switch (TagCode(code)) {
        case TagCode::DefineMorphShape: return 1;
        case TagCode::DefineMorphShape2: return 2;
        default: throw TSwfError(TagName(code) + " is not a DefineMorphShape tag");
    }
}

}  // namespace

TDefineMorphShape ReadDefineMorphShape(const TTag& tag, size_t maxRecords) {
    TDefineMorphShape m;
    m.Version = MorphVersion(tag.Code);
    TByteReader r(tag.Body, TagName(tag.Code));
    m.Id = r.U16();
    m.StartBounds = ReadRect(r);
    m.EndBounds = ReadRect(r);
    if (m.Version == 2) {
        m.StartEdgeBounds = ReadRect(r);
        m.EndEdgeBounds = ReadRect(r);
        const uint8_t flags = r.U8();
        m.UsesNonScalingStrokes = flags & 0x02;
        m.UsesScalingStrokes = flags & 0x01;
    }
    const uint32_t offset = r.U32();
    const size_t base = r.Position();
    if (offset > r.Remaining()) throw TSwfError(r.What() + ": the end outline lies past the tag's end");
    for (size_t i = 0, n = ReadCount(r); i < n; ++i) m.Fills.push_back(ReadMorphFill(r));
    for (size_t i = 0, n = ReadCount(r); i < n; ++i) m.Lines.push_back(ReadMorphLine(r, m.Version));
    m.StartRecords = ReadShapeRecords(r, 3, maxRecords);
    // The end outline starts where the offset says; it may not overlap the start's.
    if (base + offset < r.Position()) throw TSwfError(r.What() + ": the end outline overlaps the start's");
    r.Skip(base + offset - r.Position());
    m.EndRecords = ReadShapeRecords(r, 3, maxRecords - m.StartRecords.size());
    CheckNoNewStyles(m.StartRecords);
    CheckNoNewStyles(m.EndRecords);
    return m;
}

TTag WriteDefineMorphShape(const TDefineMorphShape& m) {
    if (m.Version != 1 && m.Version != 2) throw TSwfError("DefineMorphShape version " + std::to_string(m.Version));
    CheckNoNewStyles(m.StartRecords);
    CheckNoNewStyles(m.EndRecords);
    TTag tag;
    tag.Code = uint16_t(m.Version == 2 ? TagCode::DefineMorphShape2 : TagCode::DefineMorphShape);
    TByteWriter w;
    w.U16(m.Id);
    WriteRect(w, m.StartBounds);
    WriteRect(w, m.EndBounds);
    if (m.Version == 2) {
        WriteRect(w, m.StartEdgeBounds);
        WriteRect(w, m.EndEdgeBounds);
        w.U8(uint8_t((m.UsesNonScalingStrokes ? 0x02 : 0) | (m.UsesScalingStrokes ? 0x01 : 0)));
    }
    TByteWriter start;
    WriteCount(start, m.Fills.size(), "fill styles");
    for (const auto& f : m.Fills) WriteMorphFill(start, f);
    WriteCount(start, m.Lines.size(), "line styles");
    for (const auto& l : m.Lines) WriteMorphLine(start, l, m.Version);
    WriteShapeRecords(start, m.StartRecords, 3, m.Fills.size(), m.Lines.size());
    w.U32(uint32_t(start.Size()));
    w.Bytes(start.Data());
    WriteShapeRecords(w, m.EndRecords, 3, 0, 0);
    tag.Body = w.Take();
    return tag;
}

}  // namespace quorlin::swf
