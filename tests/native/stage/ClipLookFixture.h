#pragma once
// Movies whose frame scripts make clips, draw boxes in them and set how they show
// (masks, scroll rectangles, backgrounds, nine-slice grids), played and drawn one stage
// pixel to one output pixel over a white stage of 550 x 400.

#include <string>
#include <vector>

#include "player/stage/MoviePlayback.h"
#include "tests/native/stage/ShapeMovie.h"

namespace quorlin::render::testing {

using runtime::test::N;
using runtime::test::S;
using runtime::test::V;

constexpr uint32_t kWhite = 0xFFFFFF, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

struct TLook : runtime::test::TScript {
    // The frame-script lines, chained as this type.
    TLook& Call(const std::string& var, const std::string& object, const std::string& method,
                const std::vector<swf::TPushValue>& args) {
        TScript::Call(var, object, method, args);
        return *this;
    }
    TLook& Set(const std::string& object, const std::string& name, const swf::TPushValue& value) {
        TScript::Set(object, name, value);
        return *this;
    }
    TLook& Trace(const std::string& path) {
        TScript::Trace(path);
        return *this;
    }
    // name = _root.createEmptyMovieClip(name, depth)
    TLook& Clip(const std::string& name, int depth) {
        Call(name, "_root", "createEmptyMovieClip", {S(name), N(depth)});
        return *this;
    }
    // A filled box in clip's pixels, drawn with the drawing API.
    TLook& Box(const std::string& clip, double x0, double y0, double x1, double y1, uint32_t rgb) {
        Call("", clip, "beginFill", {N(rgb), N(100)});
        Call("", clip, "moveTo", {N(x0), N(y0)});
        for (auto [x, y] : {std::pair{x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}) Call("", clip, "lineTo", {N(x), N(y)});
        Call("", clip, "endFill", {});
        return *this;
    }
    // A filled box with corners rounded to radius r (quarter curves), in clip's pixels.
    TLook& RoundBox(const std::string& clip, double x0, double y0, double x1, double y1, double r, uint32_t rgb) {
        Call("", clip, "beginFill", {N(rgb), N(100)});
        Call("", clip, "moveTo", {N(x0 + r), N(y0)});
        Call("", clip, "lineTo", {N(x1 - r), N(y0)}).Call("", clip, "curveTo", {N(x1), N(y0), N(x1), N(y0 + r)});
        Call("", clip, "lineTo", {N(x1), N(y1 - r)}).Call("", clip, "curveTo", {N(x1), N(y1), N(x1 - r), N(y1)});
        Call("", clip, "lineTo", {N(x0 + r), N(y1)}).Call("", clip, "curveTo", {N(x0), N(y1), N(x0), N(y1 - r)});
        Call("", clip, "lineTo", {N(x0), N(y0 + r)}).Call("", clip, "curveTo", {N(x0), N(y0), N(x0 + r), N(y0)});
        Call("", clip, "endFill", {});
        return *this;
    }
    // trace(object.member)
    TLook& TraceMember(const std::string& object, const std::string& member) {
        A.Push({S(object)}).Op(swf::ActionCode::GetVariable).Push({S(member)}).Op(swf::ActionCode::GetMember);
        A.Op(swf::ActionCode::Trace);
        return *this;
    }
    // clip.property = new flash.geom.Rectangle(x, y, width, height)
    TLook& Rect(const std::string& clip, const std::string& property, double x, double y, double w, double h) {
        using swf::ActionCode;
        A.Push({S(clip)}).Op(ActionCode::GetVariable).Push({S(property)});
        for (double v : {h, w, y, x}) A.Push({N(v)});
        A.Push({swf::TPushValue::Int(4), S("flash")}).Op(ActionCode::GetVariable).Push({S("geom")});
        A.Op(ActionCode::GetMember).Push({S("Rectangle")}).Op(ActionCode::NewMethod).Op(ActionCode::SetMember);
        return *this;
    }
};

struct TLookMovie {
    // Plays and draws the first frame, unless drawFirst is false (it is played only).
    explicit TLookMovie(TTags tags, uint16_t frames = 1, bool drawFirst = true, uint8_t version = 8)
        : Playback(runtime::test::MakeMovie(TShapeStage::WithBackground(std::move(tags)), frames, version), "",
                   Clock) {
        Playback.SetTraceOutput([this](const std::string& s) { Traces.push_back(s); });
        drawFirst ? (void)Next() : Playback.Tick();
    }
    // Plays the next frame and draws it; the rectangles redrawn.
    std::vector<TRect> Next() {
        Playback.Tick();
        return Playback.Render(Picture, "exactfit");
    }
    uint32_t Rgb(int x, int y) const { return Picture.Row(y)[x] & 0xFFFFFF; }
    uint32_t Alpha(int x, int y) const { return Picture.Row(y)[x] >> 24; }

    runtime::TFixedClock Clock{runtime::test::FixedUtc, runtime::test::FixedOffset};
    TMoviePlayback Playback;
    TPixmap Picture{550, 400};
    std::vector<std::string> Traces;
};

}  // namespace quorlin::render::testing
