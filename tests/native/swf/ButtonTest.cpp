// DefineButton and DefineButton2 with their records and actions, DefineButtonCxform and
// DefineButtonSound: the bytes the format lays down, read back as written, and damaged
// tags refused with the tag's name.

#include "player/swf/Button.h"
#include "player/swf/SwfError.h"

#include <gtest/gtest.h>

using namespace quorlin::swf;
using TBytes = std::vector<uint8_t>;

namespace {

TDefineButton TwoStateButton() {
    TDefineButton b;
    b.Id = 5;
    b.TrackAsMenu = true;
    TButtonRecord up;
    up.States = ButtonState::Up | ButtonState::HitTest;
    up.CharacterId = 1;
    up.Depth = 1;
    up.Matrix = TMatrix::Translation(200, -40);
    TButtonRecord over = up;
    over.States = ButtonState::Over | ButtonState::Down;
    over.CharacterId = 2;
    over.Depth = 2;
    over.ColorTransform.RedMult = 128;
    over.ColorTransform.AlphaAdd = -20;
    TFilter blur;
    blur.Type = FilterType::Blur;
    blur.BlurX = 8;
    over.Filters = std::vector<TFilter>{blur};
    over.BlendMode = 3;
    b.Records = {up, over};
    b.Actions = {{ButtonCondition::OverUpToOverDown | ButtonCondition::IdleToOverUp, 0, {0x07, 0x00}},
                 {ButtonCondition::OverDownToIdle, 0, {0x06, 0x00}},
                 {0, 13, {0x00}}};
    return b;
}

}  // namespace

TEST(DefineButton, Button2ReadsBackEqualWithTheFlagsWhereTheFormatPutsThem) {
    const TDefineButton b = TwoStateButton();
    const TTag tag = WriteDefineButton(b);
    EXPECT_EQ(tag.Code, uint16_t(TagCode::DefineButton2));
    EXPECT_EQ(ReadDefineButton(tag), b);
    // Id, menu flag, offset to the actions, then the first record's flags: up and hit.
    EXPECT_EQ(tag.Body[2], 1);
    EXPECT_EQ(tag.Body[5], 0x09);
    // The action offset counts from its own field to the first action record, whose size
    // reaches the next; the second byte of its conditions holds the key code above the
    // menu's drag-out bit.
    const size_t first = 3 + size_t(tag.Body[3] | tag.Body[4] << 8);
    EXPECT_EQ(tag.Body[first], 6);
    EXPECT_EQ(tag.Body[first + 2], 0x05);
    EXPECT_EQ(tag.Body[first + 6 + 2], 0x00);
    EXPECT_EQ(tag.Body[first + 6 + 3], 0x01);
    EXPECT_EQ(tag.Body[first + 12 + 3], 13 << 1);
    EXPECT_EQ(tag.Body[first + 12], 0);  // the last record's size is 0
}

TEST(DefineButton, Button1HasOneReleaseBlockAndNoColourTransforms) {
    TDefineButton b;
    b.Button2 = false;
    b.Id = 3;
    b.Records = {{ButtonState::Up | ButtonState::Over | ButtonState::Down | ButtonState::HitTest, 7, 1, {}, {}, {}, {}}};
    b.Actions = {{ButtonCondition::OverDownToOverUp, 0, {0x07, 0x00}}};
    const TTag tag = WriteDefineButton(b);
    EXPECT_EQ(tag.Code, uint16_t(TagCode::DefineButton));
    // Id, the record (flags, character, depth, a matrix of one byte), the end, the actions.
    EXPECT_EQ(tag.Body, (TBytes{3, 0, 0x0F, 7, 0, 1, 0, 0, 0, 0x07, 0x00}));
    EXPECT_EQ(ReadDefineButton(tag), b);
    // A DefineButton record has no colour transform even when its flags claim filters.
    const TDefineButton read = ReadDefineButton({uint16_t(TagCode::DefineButton), {3, 0, 0x3F, 7, 0, 1, 0, 0, 0}});
    EXPECT_EQ(read.Records.at(0).States, 0x0F);
    EXPECT_FALSE(read.Records.at(0).Filters);
    EXPECT_TRUE(read.Actions.empty());
    b.Records[0].ColorTransform.RedAdd = 9;
    EXPECT_THROW(WriteDefineButton(b), TSwfError);

    const TDefineButtonCxform cx{3, TColorTransform{128, 256, 256, 256, 0, 0, 40, 0}};
    EXPECT_EQ(ReadDefineButtonCxform(WriteDefineButtonCxform(cx)), cx);
}

TEST(DefineButton, DamagedTagsAreErrorsThatNameTheTag) {
    const TTag tag = WriteDefineButton(TwoStateButton());
    const TBytes whole(tag.Body.begin(), tag.Body.end());
    const size_t first = 3 + size_t(whole[3] | whole[4] << 8);
    auto with = [&](size_t at, uint8_t value) {
        TBytes b = whole;
        b[at] = value;
        return b;
    };
    const struct {
        TBytes Body;
        const char* Named;
    } cases[] = {
        {TBytes(whole.begin(), whole.begin() + 12), "DefineButton2"},          // cut inside the records
        {with(3, 0xF0), "DefineButton2"},                                       // offset past the tag
        {with(first, 0xFF), "DefineButton2 actions"},                           // a record size past the tag
        {with(first, 2), "DefineButton2 actions"},                              // a size too small to move on
        {TBytes{5, 0, 0, 0, 0, 0x10, 1, 0, 1, 0, 0, 0, 1, 9}, "filter"},        // a filter of no known type
    };
    for (const auto& c : cases) {
        try {
            ReadDefineButton({uint16_t(TagCode::DefineButton2), c.Body});
            ADD_FAILURE() << "no error for case " << c.Named;
        } catch (const TSwfError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Named), std::string::npos) << e.what();
        }
    }
    // DefineButton's record list without its closing zero.
    EXPECT_THROW(ReadDefineButton({uint16_t(TagCode::DefineButton), {3, 0, 0x01, 7, 0, 1, 0, 0}}), TSwfError);
}

TEST(DefineButtonSound, SoundInfoIsPassedOverAndAShortOneIsAnError) {
    // rollOut silent; rollOver sound 4 with an in point and an envelope of one point.
    const TBytes body = {9, 0, 0, 0, 4, 0, 0x09, 1, 2, 3, 4, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const TDefineButtonSound s = ReadDefineButtonSound({uint16_t(TagCode::DefineButtonSound), body});
    EXPECT_EQ(s.ButtonId, 9);
    EXPECT_EQ(s.Sounds, (std::array<uint16_t, 4>{0, 4, 0, 0}));
    EXPECT_THROW(ReadDefineButtonSound({uint16_t(TagCode::DefineButtonSound), TBytes(body.begin(), body.end() - 9)}),
                 TSwfError);
}
