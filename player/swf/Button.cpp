#include "player/swf/Button.h"

#include "player/swf/ByteReader.h"
#include "player/swf/ByteWriter.h"
#include "player/swf/SwfError.h"

#include <string>

namespace quorlin::swf {

namespace {

namespace RecordFlag {
constexpr uint8_t States = 0x0F, FilterList = 0x10, BlendMode = 0x20;
}

// The second byte of a condition: the key code above the menu's drag-out bit.
constexpr uint16_t kSecondByteBit = 1u << 8;

TButtonRecord ReadRecord(TByteReader& r, uint8_t flags, bool button2) {
    TButtonRecord b;
    b.States = flags & RecordFlag::States;
    b.CharacterId = r.U16();
    b.Depth = r.U16();
    b.Matrix = ReadMatrix(r);
    if (!button2) return b;
    b.ColorTransform = ReadCxformWithAlpha(r);
    if (flags & RecordFlag::FilterList) {
        const uint8_t count = r.U8();
        std::vector<TFilter> filters;
        filters.reserve(count);
        for (uint8_t i = 0; i < count; ++i) filters.push_back(ReadFilter(r));
        b.Filters = std::move(filters);
    }
    if (flags & RecordFlag::BlendMode) b.BlendMode = r.U8();
    return b;
}

void WriteRecord(TByteWriter& w, const TButtonRecord& b, bool button2) {
    if (b.States == 0 || (b.States & ~RecordFlag::States))
        throw TSwfError("button record with states " + std::to_string(b.States));
    if (!button2 && (b.Filters || b.BlendMode || b.ColorTransform != TColorTransform{}))
        throw TSwfError("DefineButton record with a colour transform, filters or blend mode");
    w.U8(uint8_t(b.States | (b.Filters ? RecordFlag::FilterList : 0) | (b.BlendMode ? RecordFlag::BlendMode : 0)));
    w.U16(b.CharacterId);
    w.U16(b.Depth);
    WriteMatrix(w, b.Matrix);
    if (!button2) return;
    WriteCxformWithAlpha(w, b.ColorTransform);
    if (b.Filters) {
        if (b.Filters->size() > 255) throw TSwfError("button record with more than 255 filters");
        w.U8(uint8_t(b.Filters->size()));
        for (const TFilter& f : *b.Filters) WriteFilter(w, f);
    }
    if (b.BlendMode) w.U8(*b.BlendMode);
}

// The records up to their closing zero.
std::vector<TButtonRecord> ReadRecords(TByteReader& r, bool button2) {
    std::vector<TButtonRecord> records;
    for (;;) {
        const uint8_t flags = r.U8();
        if (flags == 0) return records;
        records.push_back(ReadRecord(r, flags, button2));
    }
}

// DefineButton2's action records: each starts with the offset to the next, 0 for the last.
std::vector<TButtonCondAction> ReadCondActions(TByteReader& r) {
    std::vector<TButtonCondAction> actions;
    for (;;) {
        const size_t start = r.Position();
        const uint16_t size = r.U16();
        const uint8_t first = r.U8(), second = r.U8();
        TButtonCondAction a;
        a.Conditions = uint16_t(first | ((second & 1) ? kSecondByteBit : 0));
        a.KeyCode = uint8_t(second >> 1);
        if (size == 0) {
            const auto rest = r.Bytes(r.Remaining());
            a.Actions.assign(rest.begin(), rest.end());
            actions.push_back(std::move(a));
            return actions;
        }
        if (size < 4 || size > r.Size() - start)
            throw TSwfError(r.What() + ": action record of " + std::to_string(size) + " bytes at " +
                            std::to_string(start) + " runs past the tag");
        const auto body = r.Bytes(size - 4);
        a.Actions.assign(body.begin(), body.end());
        actions.push_back(std::move(a));
    }
}

TDefineButton ReadButton1(const TTag& tag) {
    TByteReader r(tag.Body, "DefineButton");
    TDefineButton b;
    b.Button2 = false;
    b.Id = r.U16();
    b.Records = ReadRecords(r, false);
    const auto rest = r.Bytes(r.Remaining());
    if (!rest.empty()) b.Actions.push_back({ButtonCondition::OverDownToOverUp, 0, {rest.begin(), rest.end()}});
    return b;
}

TDefineButton ReadButton2(const TTag& tag) {
    TByteReader r(tag.Body, "DefineButton2");
    TDefineButton b;
    b.Id = r.U16();
    b.TrackAsMenu = r.U8() & 1;
    const size_t offsetAt = r.Position();
    const uint16_t actionOffset = r.U16();
    b.Records = ReadRecords(r, true);
    if (actionOffset == 0) return b;
    const size_t actionsAt = offsetAt + actionOffset;
    if (actionsAt < r.Position() || actionsAt > r.Size())
        throw TSwfError("DefineButton2: action offset " + std::to_string(actionOffset) +
                        " lies outside the tag's actions");
    r.Skip(actionsAt - r.Position());
    TByteReader actions = r.Sub(r.Remaining(), "DefineButton2 actions");
    b.Actions = ReadCondActions(actions);
    return b;
}

void WriteCondActions(TByteWriter& w, const std::vector<TButtonCondAction>& actions) {
    for (size_t i = 0; i < actions.size(); ++i) {
        const TButtonCondAction& a = actions[i];
        const bool last = i + 1 == actions.size();
        if (a.KeyCode > 127 || a.Conditions > 0x1FF) throw TSwfError("button action record with bad conditions");
        if (!last && a.Actions.size() + 4 > 0xFFFF) throw TSwfError("button action record too long");
        w.U16(last ? 0 : uint16_t(a.Actions.size() + 4));
        w.U8(uint8_t(a.Conditions & 0xFF));
        w.U8(uint8_t(a.KeyCode << 1 | ((a.Conditions & kSecondByteBit) ? 1 : 0)));
        w.Bytes(a.Actions);
    }
}

}  // namespace

TDefineButton ReadDefineButton(const TTag& tag) {
    if (tag.Kind() == TagCode::DefineButton) return ReadButton1(tag);
    if (tag.Kind() == TagCode::DefineButton2) return ReadButton2(tag);
    throw TSwfError(TagName(tag.Code) + " read as a button");
}

TTag WriteDefineButton(const TDefineButton& b) {
    TByteWriter w;
    w.U16(b.Id);
    if (!b.Button2) {
        for (const TButtonRecord& record : b.Records) WriteRecord(w, record, false);
        w.U8(0);
        if (b.Actions.size() > 1 || (b.Actions.size() == 1 && b.Actions[0].Conditions != ButtonCondition::OverDownToOverUp))
            throw TSwfError("DefineButton holds one action block, run on release");
        if (!b.Actions.empty()) w.Bytes(b.Actions[0].Actions);
        return {uint16_t(TagCode::DefineButton), w.Take()};
    }
    w.U8(b.TrackAsMenu ? 1 : 0);
    const size_t offsetAt = w.Size();
    w.U16(0);
    for (const TButtonRecord& record : b.Records) WriteRecord(w, record, true);
    w.U8(0);
    if (!b.Actions.empty()) {
        if (w.Size() - offsetAt > 0xFFFF) throw TSwfError("DefineButton2: records too long for the action offset");
        w.PatchU16(offsetAt, uint16_t(w.Size() - offsetAt));
        WriteCondActions(w, b.Actions);
    }
    return {uint16_t(TagCode::DefineButton2), w.Take()};
}

TDefineButtonCxform ReadDefineButtonCxform(const TTag& tag) {
    TByteReader r(tag.Body, "DefineButtonCxform");
    TDefineButtonCxform c;
    c.ButtonId = r.U16();
    c.ColorTransform = ReadCxform(r);
    return c;
}

TTag WriteDefineButtonCxform(const TDefineButtonCxform& c) {
    TByteWriter w;
    w.U16(c.ButtonId);
    WriteCxform(w, c.ColorTransform);
    return {uint16_t(TagCode::DefineButtonCxform), w.Take()};
}

TDefineButtonSound ReadDefineButtonSound(const TTag& tag) {
    TByteReader r(tag.Body, "DefineButtonSound");
    TDefineButtonSound s;
    s.ButtonId = r.U16();
    for (uint16_t& sound : s.Sounds) {
        sound = r.U16();
        if (sound == 0) continue;
        // SOUNDINFO: its flags say which of the points, loops and envelope follow.
        const uint8_t flags = r.U8();
        if (flags & 0x01) r.Skip(4);  // in point
        if (flags & 0x02) r.Skip(4);  // out point
        if (flags & 0x04) r.Skip(2);  // loop count
        if (flags & 0x08) r.Skip(size_t(r.U8()) * 8);  // envelope
    }
    return s;
}

}  // namespace quorlin::swf
