// The clip event handlers of PlaceObject2 and 3: flags two bytes wide up to SWF 5, four
// after; PlaceObject3 finds them behind its filters.

#include "player/swf/ClipActions.h"
#include "player/swf/PlaceObject3.h"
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

TEST(PlaceObject3, ReadsBackEqualAndFindsTheClipActionsBehindItsFilters) {
    TBytes filters = {3};
    filters.push_back(0);  // drop shadow
    filters.insert(filters.end(), 23, 1);
    filters.insert(filters.end(), {4, 2});  // gradient glow of two colours
    filters.insert(filters.end(), 10 + 19, 2);
    filters.insert(filters.end(), {5, 2, 1});  // a 2 x 1 convolution
    filters.insert(filters.end(), 8 + 8 + 5, 3);
    EXPECT_EQ(FilterListSize(filters), filters.size());

    TPlaceObject3 p;
    p.Place.Depth = 4;
    p.Place.CharacterId = 9;
    p.Place.Matrix = TMatrix::Translation(20, 40);
    p.Place.Name = "lit";
    p.ClassName = "Lamp";
    p.Filters = filters;
    p.BlendMode = 3;
    p.BitmapCache = 1;
    TClipActions actions;
    actions.AllEvents = ClipEvent::Load;
    actions.Records = {{ClipEvent::Load, 0, {0x07, 0x00}}};
    p.Place.ClipActions = WriteClipActions(actions, 8);
    const TPlaceObject3 back = ReadPlaceObject3(WritePlaceObject3(p));
    EXPECT_EQ(back, p);
    EXPECT_EQ(ReadClipActions(*back.Place.ClipActions, 8), actions);

    TBytes unknown = {1, 8, 0, 0};
    EXPECT_THROW(FilterListSize(unknown), TSwfError);
    TBytes cut = {1, 0, 1, 2};  // a drop shadow with three of its bytes
    EXPECT_THROW(FilterListSize(cut), TSwfError);
}
