// The clip event handlers of PlaceObject2: flags two bytes wide up to SWF 5, four after.

#include "player/swf/ClipActions.h"
#include "player/swf/SwfError.h"

#include <gtest/gtest.h>

using namespace quorlin::swf;
using TBytes = std::vector<uint8_t>;

TEST(ClipActions, ReadBackEqualInEitherWidth) {
    TClipActions a;
    a.AllEvents = ClipEvent::Load | ClipEvent::EnterFrame | ClipEvent::MouseDown;
    a.Records = {{ClipEvent::Load | ClipEvent::EnterFrame, 0, {0x07, 0x00}}, {ClipEvent::MouseDown, 0, {0x00}}};
    for (int version : {5, 6, 8}) EXPECT_EQ(ReadClipActions(WriteClipActions(a, version), version), a) << version;

    // SWF 5: reserved, all events, then one record of two flag bytes, size, code; a zero end.
    TClipActions one;
    one.AllEvents = ClipEvent::Unload;
    one.Records = {{ClipEvent::Unload, 0, {0x00}}};
    EXPECT_EQ(WriteClipActions(one, 5), (TBytes{0, 0, 4, 0, 4, 0, 1, 0, 0, 0, 0x00, 0, 0}));

    // A key press handler carries its key code ahead of its code, counted in its size.
    TClipActions key;
    key.AllEvents = ClipEvent::KeyPress;
    key.Records = {{ClipEvent::KeyPress, 13, {0x00}}};
    const TBytes bytes = WriteClipActions(key, 6);
    EXPECT_EQ(bytes[10], 2);
    EXPECT_EQ(ReadClipActions(bytes, 6), key);
    EXPECT_THROW(WriteClipActions(key, 5), TSwfError);  // SWF 5 has no such event
}

TEST(ClipActions, DamagedListsAreErrors) {
    const TBytes cases[] = {
        {0, 0, 1, 0, 1, 0, 9, 0, 0, 0, 0x00, 0, 0},  // a handler longer than the record
        {0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0x00},        // no closing zero
        {0, 0},                                       // no flags at all
    };
    for (const TBytes& bytes : cases) EXPECT_THROW(ReadClipActions(bytes, 5), TSwfError);
}
