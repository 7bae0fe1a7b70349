#include "player/swf/ClipActions.h"

#include "player/swf/ByteReader.h"
#include "player/swf/ByteWriter.h"
#include "player/swf/SwfError.h"

namespace quorlin::swf {

namespace {

uint32_t ReadFlags(TByteReader& r, int swfVersion) { return swfVersion <= 5 ? r.U16() : r.U32(); }

void WriteFlags(TByteWriter& w, uint32_t flags, int swfVersion) {
    if (swfVersion <= 5) {
        if (flags > 0xFFFF) throw TSwfError("clip actions: SWF 5 has no event above DragOver");
        w.U16(uint16_t(flags));
    } else {
        w.U32(flags);
    }
}

}  // namespace

TClipActions ReadClipActions(std::span<const uint8_t> bytes, int swfVersion) {
    TByteReader r(bytes, "clip actions");
    TClipActions a;
    r.U16();  // reserved
    a.AllEvents = ReadFlags(r, swfVersion);
    for (;;) {
        const uint32_t events = ReadFlags(r, swfVersion);
        if (events == 0) break;
        TClipActionRecord record;
        record.Events = events;
        const uint32_t size = r.U32();
        if (size > r.Remaining()) throw TSwfError("clip actions: a handler of " + std::to_string(size) +
                                                  " bytes runs past the record");
        TByteReader body = r.Sub(size, "clip event handler");
        if (events & ClipEvent::KeyPress) record.KeyCode = body.U8();
        auto rest = body.Rest();
        record.Actions.assign(rest.begin(), rest.end());
        a.Records.push_back(std::move(record));
    }
    return a;
}

std::vector<uint8_t> WriteClipActions(const TClipActions& a, int swfVersion) {
    TByteWriter w;
    w.U16(0);
    WriteFlags(w, a.AllEvents, swfVersion);
    for (const TClipActionRecord& record : a.Records) {
        if (record.Events == 0) throw TSwfError("clip actions: a handler for no event");
        WriteFlags(w, record.Events, swfVersion);
        const bool key = record.Events & ClipEvent::KeyPress;
        w.U32(uint32_t(record.Actions.size() + (key ? 1 : 0)));
        if (key) w.U8(record.KeyCode);
        w.Bytes(record.Actions);
    }
    WriteFlags(w, 0, swfVersion);
    return w.Take();
}

}  // namespace quorlin::swf
