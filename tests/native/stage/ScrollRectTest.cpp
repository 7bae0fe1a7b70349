// scrollRect and opaqueBackground drawn: a clip of four coloured quarters shown through
// a window of its own space, and a background colour under a clip's bounds.

#include <gtest/gtest.h>

#include "tests/native/stage/ClipLookFixture.h"

using namespace quorlin;
using namespace quorlin::render::testing;
using namespace quorlin::runtime::test;

namespace {

constexpr uint32_t kBlack = 0x000000;

// q at 300, 100: red, green over blue, black quarters of 100 pixels each.
TLook Quarters() {
    TLook s;
    s.Clip("q", 1).Set("q", "_x", N(300)).Set("q", "_y", N(100));
    s.Box("q", 0, 0, 100, 100, kRed).Box("q", 100, 0, 200, 100, kGreen);
    s.Box("q", 0, 100, 100, 200, kBlue).Box("q", 100, 100, 200, 200, kBlack);
    return s;
}

TEST(ScrollRect, ShowsTheWindowAtTheClipsOrigin) {
    TLook s = Quarters();
    s.Rect("q", "scrollRect", 100, 0, 100, 100);
    s.Call("b", "q", "getBounds", {V("_root")});
    s.Trace("q._width").Trace("q._height").TraceMember("b", "xMin").TraceMember("b", "xMax");
    TLookMovie movie({s.Tag(), Show()});
    EXPECT_EQ(movie.Rgb(350, 150), kGreen);  // the right upper quarter, moved to the origin
    EXPECT_EQ(movie.Rgb(301, 101), kGreen);
    EXPECT_EQ(movie.Rgb(398, 198), kGreen);
    EXPECT_EQ(movie.Rgb(450, 150), kWhite);  // where it was: cut off
    EXPECT_EQ(movie.Rgb(350, 250), kWhite);
    EXPECT_EQ(movie.Rgb(299, 150), kWhite);
    EXPECT_EQ(movie.Rgb(350, 99), kWhite);
    EXPECT_EQ(movie.Traces, (std::vector<std::string>{"100", "100", "300", "400"}));
}

TEST(ScrollRect, ReadsBackAndClears) {
    TLook s = Quarters();
    s.Rect("q", "scrollRect", 50, 60, 70, 80);
    s.A.Push({S("r")}).Push({S("q")}).Op(swf::ActionCode::GetVariable).Push({S("scrollRect")});
    s.A.Op(swf::ActionCode::GetMember).Op(swf::ActionCode::SetVariable);
    s.Set("r", "x", N(0));  // a copy: changing it leaves the clip's window be
    s.TraceMember("r", "y").TraceMember("r", "width").TraceMember("r", "height").Trace("q.scrollRect.x");
    s.Set("q", "scrollRect", swf::TPushValue::Undef()).Trace("q.scrollRect").Trace("q._width");
    TLookMovie movie({s.Tag(), Show()});
    EXPECT_EQ(movie.Traces, (std::vector<std::string>{"60", "70", "80", "50", "undefined", "200"}));
    EXPECT_EQ(movie.Rgb(350, 150), kRed);
    EXPECT_EQ(movie.Rgb(450, 250), kBlack);
}

// Scrolling the window in the next frame redraws the window alone, to what a whole
// picture shows.
TEST(ScrollRect, ScrollingRedrawsTheWindow) {
    TLook first = Quarters();
    first.Rect("q", "scrollRect", 0, 0, 100, 100);
    TLook second;
    second.Rect("q", "scrollRect", 100, 100, 100, 100);
    TLookMovie movie({first.Tag(), Show(), second.Tag(), Show()}, 2);
    ASSERT_EQ(movie.Rgb(350, 150), kRed);
    movie.Next();
    EXPECT_EQ(movie.Rgb(350, 150), kBlack);
    EXPECT_EQ(movie.Rgb(450, 250), kWhite);
}

TEST(OpaqueBackground, FillsTheBoundsUnderTheContent) {
    TLook s;
    s.Clip("c", 1).Box("c", 100, 100, 150, 200, kRed).Box("c", 200, 100, 250, 200, kBlue);
    s.Set("c", "opaqueBackground", N(0x00FF00)).Trace("c.opaqueBackground");
    s.Clip("d", 2).Box("d", 100, 300, 150, 350, kRed).Set("d", "opaqueBackground", N(0x0000FF));
    s.Set("d", "opaqueBackground", swf::TPushValue::Null()).Trace("d.opaqueBackground");
    TLookMovie movie({s.Tag(), Show()});
    EXPECT_EQ(movie.Rgb(175, 150), kGreen);  // between the boxes, within the bounds
    EXPECT_EQ(movie.Rgb(125, 150), kRed);    // the content over it
    EXPECT_EQ(movie.Rgb(225, 150), kBlue);
    EXPECT_EQ(movie.Rgb(175, 99), kWhite);   // past the bounds
    EXPECT_EQ(movie.Rgb(251, 150), kWhite);
    EXPECT_EQ(movie.Rgb(125, 320), kRed);
    EXPECT_EQ(movie.Rgb(155, 320), kWhite);
    EXPECT_EQ(movie.Traces, (std::vector<std::string>{"65280", "undefined"}));
}

// A scrolled clip's background is its window, under the part it shows.
TEST(OpaqueBackground, OfAScrolledClipIsItsWindow) {
    TLook s;
    s.Clip("c", 1).Set("c", "_x", N(100)).Set("c", "_y", N(100)).Box("c", 0, 0, 40, 40, kRed);
    s.Rect("c", "scrollRect", 20, 20, 100, 100).Set("c", "opaqueBackground", N(0x0000FF));
    TLookMovie movie({s.Tag(), Show()});
    EXPECT_EQ(movie.Rgb(110, 110), kRed);
    EXPECT_EQ(movie.Rgb(150, 150), kBlue);
    EXPECT_EQ(movie.Rgb(198, 198), kBlue);
    EXPECT_EQ(movie.Rgb(202, 150), kWhite);
}

}  // namespace
