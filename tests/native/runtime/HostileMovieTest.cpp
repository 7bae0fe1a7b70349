// Small movies written to exhaust the player: scripts that share a frame, timelines and
// files that claim far more than they hold. Each plays on, or fails to load with a
// clear error, in bounded work and memory.

#include "RuntimeFixture.h"

#include "player/runtime/RenderTree.h"
#include "player/swf/BitsLossless.h"
#include "player/swf/TagCode.h"
#include "player/swf/Zlib.h"

#include <gtest/gtest.h>

using namespace quorlin;
using namespace quorlin::runtime;
using namespace quorlin::runtime::test;
using swf::ActionCode;
using swf::TActionAssembler;
using swf::TPushValue;

namespace {

// i = 0; while (i < count) i++; then more.
TActionAssembler Spin(int count) {
    TActionAssembler a;
    a.Push({TPushValue::Str("i"), TPushValue::Int(0)}).Op(ActionCode::SetVariable);
    a.Label("top").Push({TPushValue::Str("i"), TPushValue::Str("i")}).Op(ActionCode::GetVariable);
    a.Op(ActionCode::Increment).Op(ActionCode::SetVariable);
    a.Push({TPushValue::Str("i")}).Op(ActionCode::GetVariable).Push({TPushValue::Int(count)});
    a.Op(ActionCode::Less2).If("top");
    return a;
}

size_t Count(const std::vector<std::string>& lines, const std::string& part) {
    size_t n = 0;
    for (const auto& line : lines) n += line.find(part) != std::string::npos;
    return n;
}

}  // namespace

TEST(HostileMovie, TheScriptsOfAFrameShareOneBudget) {
    // Two frames that spin 100,000 rounds each and then send the playhead to each other:
    // the gotos queue each other's scripts within the tick, without end.
    auto frame1 = Spin(100000);
    frame1.GotoFrame(1).Op(ActionCode::Play).End();
    auto frame2 = Spin(100000);
    frame2.GotoFrame(0).Op(ActionCode::Play).End();
    TRun pingPong(MakeMovie({Script(frame1), Show(), Script(frame2), Show()}, 2));
    // The budget is under test, not the clock, whatever the machine's speed.
    pingPong.Scripts.Machine().SetTimeLimitMs(600000);
    pingPong.Tick();
    EXPECT_EQ(Count(pingPong.Log, "this frame's scripts ran past their budget of 5000000"), 1u);
    pingPong.Tick();  // the next frame has a budget of its own
    EXPECT_EQ(Count(pingPong.Log, "this frame's scripts ran past their budget of 5000000"), 2u);

    // 2,000 clips, each with a script that never ends.
    TActionAssembler forever;
    forever.Label("top").Jump("top");
    TTags tags = {Sprite(10, 1, {Script(forever), Show()})};
    for (int depth = 1; depth <= 2000; ++depth) tags.push_back(Place(uint16_t(depth), 10));
    tags.push_back(Trace("root"));
    tags.push_back(Show());
    TRun crowd(MakeMovie(std::move(tags)));
    crowd.Scripts.Machine().SetTimeLimitMs(600000);
    EXPECT_EQ(crowd.Tick(), std::vector<std::string>{"root"});
    // Each of the first few stops at a script's own budget, one at what is left of the
    // frame's; the rest are skipped.
    EXPECT_EQ(Count(crowd.Log, "ran past its budget of 1000000"), 4u);
    EXPECT_EQ(Count(crowd.Log, "this frame's scripts ran past their budget"), 1u);
    EXPECT_EQ(Count(crowd.Log, "the rest of them are skipped"), 1u);
    EXPECT_EQ(crowd.Log.size(), 6u);
}

namespace {

// The message that loading gives, or "" when the movie loads.
std::string LoadError(const std::vector<uint8_t>& bytes, TMovieLimits limits = {}) {
    try {
        TMovie::Load(bytes, limits);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// A DefineShape of count style-change records of six bits each (a line style of none).
swf::TTag ManyRecords(uint16_t id, size_t count) {
    std::vector<uint8_t> body = {uint8_t(id), uint8_t(id >> 8), 0x00, 0x00, 0x00, 0x00};
    uint32_t acc = 0;
    int bits = 0;
    auto put = [&](uint32_t value, int n) {
        acc = acc << n | value;
        bits += n;
        while (bits >= 8) {
            body.push_back(uint8_t(acc >> (bits - 8)));
            bits -= 8;
        }
    };
    for (size_t i = 0; i < count; ++i) put(0x04, 6);  // 0 00100: a line style change
    put(0, 6);                                          // the end record
    if (bits > 0) put(0, 8 - bits);
    return {uint16_t(swf::TagCode::DefineShape), body};
}

swf::TTag Bitmap(uint16_t id, uint16_t width, uint16_t height) {
    swf::TDefineBitsLossless b;
    b.Id = id;
    b.Format = swf::BitmapFormat::Rgb32;
    b.Width = width;
    b.Height = height;
    b.Pixels.assign(size_t(width) * height, swf::TRgba{1, 2, 3, 255});
    return swf::WriteDefineBitsLossless(b);
}

}  // namespace

TEST(HostileMovie, AFileThatInflatesToGigabytesIsRefused) {
    // A few KB of zlib stream of zeros under a header that claims 4 GB.
    std::vector<uint8_t> zeros(1 << 20);
    std::vector<uint8_t> bytes = {'C', 'W', 'S', 8, 0xFF, 0xFF, 0xFF, 0xFF};
    auto packed = swf::Deflate(zeros);
    bytes.insert(bytes.end(), packed.begin(), packed.end());
    EXPECT_NE(LoadError(bytes).find("beyond the 67108864 bytes"), std::string::npos) << LoadError(bytes);
}

TEST(HostileMovie, EmptyFramesCostNothing) {
    // 400 sprites that declare 65,535 frames each, all but the first empty.
    TTags tags;
    for (uint16_t id = 1; id <= 400; ++id) tags.push_back(Sprite(id, 65535, {Show()}));
    tags.push_back(Place(1, 400));
    tags.push_back(Show());
    auto movie = MakeMovie(std::move(tags));
    const TTimelineDef& timeline = movie->Character(400)->Sprite()->Timeline;
    EXPECT_EQ(timeline.FrameCount(), 65535);
    EXPECT_EQ(timeline.StoredFrames(), 0u);
    TRun run(movie);
    run.Tick();
    run.Tick();
    EXPECT_EQ(run.SpriteAt({1})->CurrentFrame(), 2);
}

TEST(HostileMovie, DecodedShapesHaveABudgetAndBitmapsWaitTillDrawn) {
    TMovieLimits small;
    small.MaxShapeRecords = 1000;
    EXPECT_EQ(LoadError(MovieBytes({ManyRecords(1, 600), Show()}), small), "");
    std::string shapes = LoadError(MovieBytes({ManyRecords(1, 600), ManyRecords(2, 600), Show()}), small);
    EXPECT_NE(shapes.find("more than the 400 records left"), std::string::npos) << shapes;

    // A bitmap is only measured when the movie loads: damaged pixels are found when it is
    // drawn, if ever.
    swf::TTag damaged = Bitmap(1, 64, 64);
    damaged.Body.resize(damaged.Body.size() - 10);
    EXPECT_EQ(LoadError(MovieBytes({damaged, Show()})), "");
    auto movie = TMovie::Load(MovieBytes({Bitmap(1, 64, 48), Show()}));
    EXPECT_EQ(movie->Character(1)->Bitmap()->Width, 64);
    EXPECT_EQ(movie->Character(1)->Bitmap()->Height, 48);
    // Wider than any picture the player draws: refused at once.
    std::string wide = LoadError(MovieBytes({Bitmap(1, 8193, 1), Show()}));
    EXPECT_NE(wide.find("larger than 8192 on a side"), std::string::npos) << wide;
}

TEST(HostileMovie, ThousandsOfOpenMasksAreNotCopiedIntoEveryItem) {
    // 20,000 squares, each a mask over every depth above it: all of them stay open.
    TTags tags = {Square(1)};
    for (int depth = 1; depth <= 20000; ++depth) {
        swf::TPlaceObject2 p;
        p.Depth = uint16_t(depth);
        p.CharacterId = 1;
        p.ClipDepth = 65535;
        tags.push_back(swf::WritePlaceObject2(p));
    }
    tags.push_back(Show());
    TRun run(MakeMovie(std::move(tags)));
    run.Tick();
    std::vector<TRenderItem> items = CollectRenderItems(run.Player.Root());
    ASSERT_EQ(items.size(), 20000u);
    // The innermost masks are kept, the nearest last, as rendering reads it.
    const std::vector<uint64_t>& last = items.back().MaskedBy;
    ASSERT_EQ(last.size(), TRenderItem::kMaxMaskNesting);
    EXPECT_EQ(last.back(), items[19998].Key);
    EXPECT_EQ(last.front(), items[19999 - TRenderItem::kMaxMaskNesting].Key);
}
