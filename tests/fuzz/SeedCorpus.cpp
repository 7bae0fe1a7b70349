// fuzzseeds DIR [FORM...]: writes the fuzz targets' seed corpora into DIR/corpus/<target>/
// and the dictionary of tag and action codes into DIR/swf.dict, all made with our own SWF
// writer and AVM1 assembler, the clock movie among them. Each FORM (a form description file) becomes a seed of the
// saver's parsers. The output depends on nothing else, so that running it again over the
// committed files changes none of them.

#include "movie/ClockMovie.h"
#include "player/swf/ActionAssembler.h"
#include "player/swf/ActionName.h"
#include "player/swf/BackgroundColor.h"
#include "player/swf/BitsLossless.h"
#include "player/swf/DoAction.h"
#include "player/swf/ExportAssets.h"
#include "player/swf/Filter.h"
#include "player/swf/FrameLabel.h"
#include "player/swf/Button.h"
#include "player/swf/MorphShape.h"
#include "player/swf/Movie.h"
#include "player/swf/PlaceObject.h"
#include "player/swf/PlaceObject3.h"
#include "player/swf/RemoveObject.h"
#include "player/swf/Shape.h"
#include "player/swf/ShowFrame.h"
#include "player/swf/Sprite.h"
#include "player/swf/TagCode.h"
#include "player/swf/Text.h"
#include "player/swf/Video.h"
#include "player/swf/EditText.h"
#include "tests/support/TextFixtures.h"

#include <array>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace quorlin::swf;
namespace fs = std::filesystem;

namespace {

using TBytes = std::vector<uint8_t>;
using A = ActionCode;

fs::path OutDir;

void Write(const fs::path& path, const TBytes& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void Seed(const std::string& target, const std::string& name, const TBytes& bytes) {
    Write(OutDir / "corpus" / target / name, bytes);
}

// --- shapes and bitmaps -------------------------------------------------------------

TStyleChange Start(int32_t x, int32_t y, uint32_t fill, uint32_t line) {
    TStyleChange s;
    s.MoveTo = std::pair{x, y};
    s.FillStyle1 = fill;
    s.LineStyle = line;
    return s;
}

// A 40 x 40 pixel square with a line round it, in a fill of the caller's.
TDefineShape Square(uint16_t id, int version, TFillStyle fill) {
    TDefineShape s;
    s.Version = version;
    s.Id = id;
    s.Bounds = {-20, 820, -20, 820};
    s.Styles.Fills = {fill};
    s.Styles.Lines = {TLineStyle{40, TRgba{0, 0, 160, 255}}};
    s.Records = {Start(0, 0, 1, 1), TStraightEdge{800, 0}, TStraightEdge{0, 800}, TStraightEdge{-800, 0},
                 TStraightEdge{0, -800}};
    return s;
}

TFillStyle Solid(TRgba color) {
    TFillStyle f;
    f.Color = color;
    return f;
}

TFillStyle Gradient(uint8_t type) {
    TFillStyle f;
    f.Type = type;
    f.Matrix = TMatrix::Make(0.05, 0.05, 30, 400, 400);
    f.Gradient.SpreadMode = 1;
    f.Gradient.Records = {{0, TRgba{255, 0, 0, 255}}, {128, TRgba{0, 255, 0, 128}}, {255, TRgba{0, 0, 255, 255}}};
    f.Gradient.FocalPoint = type == FillType::FocalGradient ? int16_t(0x80) : int16_t(0);
    return f;
}

TFillStyle BitmapFill(uint16_t bitmap, uint8_t type) {
    TFillStyle f;
    f.Type = type;
    f.BitmapId = bitmap;
    f.Matrix = TMatrix::Make(20, 20, 0, 0, 0);
    return f;
}

// A round shape of curves with a style change part way that brings new styles.
TDefineShape Curves(uint16_t id) {
    TDefineShape s;
    s.Version = 3;
    s.Id = id;
    s.Bounds = {0, 800, 0, 800};
    s.Styles.Fills = {Gradient(FillType::RadialGradient)};
    s.Records = {Start(400, 0, 1, 0), TCurvedEdge{400, 0, 0, 400}, TCurvedEdge{0, 400, -400, 0},
                 TCurvedEdge{-400, 0, 0, -400}, TCurvedEdge{0, -400, 400, 0}};
    // The styles a record picks are counted in the bits of the set before its new ones.
    TStyleChange restyle;
    restyle.NewStyles = TShapeStyles{{Gradient(FillType::FocalGradient)}, {TLineStyle{0, TRgba{9, 9, 9, 255}}}};
    s.Records.push_back(restyle);
    s.Records.push_back(Start(100, 100, 1, 1));
    s.Records.push_back(TStraightEdge{200, 300});
    s.Records.push_back(TStraightEdge{-200, 0});
    s.Records.push_back(TStraightEdge{0, -300});
    return s;
}

TDefineBitsLossless Pixels(uint16_t id) {
    TDefineBitsLossless b;
    b.Version = 2;
    b.Id = id;
    b.Format = BitmapFormat::Rgb32;
    b.Width = 3;
    b.Height = 2;
    b.Pixels = {{255, 0, 0, 255}, {0, 128, 0, 128}, {0, 0, 0, 0}, {0, 0, 255, 255}, {40, 40, 40, 255}, {9, 9, 9, 9}};
    return b;
}

TDefineBitsLossless Palette(uint16_t id) {
    TDefineBitsLossless b;
    b.Version = 1;
    b.Id = id;
    b.Format = BitmapFormat::Palette8;
    b.Width = 3;
    b.Height = 3;
    b.Palette = {{255, 255, 255, 255}, {0, 0, 0, 255}};
    b.Indices = {0, 1, 0, 1, 0, 1, 0, 1, 2};
    return b;
}

// --- scripts ------------------------------------------------------------------------------

TPushValue S(std::string s) { return TPushValue::Str(std::move(s)); }
TPushValue I(int32_t i) { return TPushValue::Int(i); }

TTag Script(TActionAssembler& a) {
    a.End();
    return WriteDoAction({a.Assemble()});
}

// Loops, a function, built-in objects and methods, and a goto back to the first frame.
TActionAssembler Arithmetic() {
    TActionAssembler a;
    a.ConstantPool({"i", "total", "sum"});
    a.Push({a.Const("i"), I(0)}).Op(A::SetVariable);
    a.Label("top").Push({a.Const("total"), a.Const("total")}).Op(A::GetVariable);
    a.Push({a.Const("i")}).Op(A::GetVariable).Op(A::Add2).Op(A::SetVariable);
    a.Push({a.Const("i"), a.Const("i")}).Op(A::GetVariable).Op(A::Increment).Op(A::SetVariable);
    a.Push({a.Const("i")}).Op(A::GetVariable).Push({I(10)}).Op(A::Less2).If("top");
    TActionAssembler body;
    body.Push({S("a")}).Op(A::GetVariable).Push({S("b")}).Op(A::GetVariable).Op(A::Add2).Op(A::Return);
    a.DefineFunction("sum", {"a", "b"}, body);
    a.Push({I(2), I(1), I(2), a.Const("sum")}).Op(A::CallFunction).Op(A::Trace);
    a.Push({S("list"), I(3), I(2), I(1), I(3), S("Array")}).Op(A::NewObject).Op(A::SetVariable);
    a.Push({S("-"), I(1), S("list")}).Op(A::GetVariable).Push({S("join")}).Op(A::CallMethod).Op(A::Trace);
    a.Push({TPushValue::Dbl(0.5), I(1), S("Math")}).Op(A::GetVariable).Push({S("sin")}).Op(A::CallMethod).Op(A::Trace);
    a.Push({I(0), S("Date")}).Op(A::NewObject).Push({I(0)}).Op(A::StackSwap).Push({S("getHours")});
    a.Op(A::CallMethod).Op(A::Trace);
    a.Push({S(","), I(1), S("a,b,c")}).Push({S("split")}).Op(A::CallMethod).Push({S("length")}).Op(A::GetMember);
    a.Op(A::Trace);
    a.Push({S("total")}).Op(A::GetVariable).Op(A::ToString).Op(A::StringLength).Op(A::Trace);
    return a;
}

// A clip that counts its frames in onEnterFrame and runs a timer on the root.
TActionAssembler ClipScript() {
    TActionAssembler a;
    TActionAssembler onEnter;
    onEnter.Push({S("n"), S("n")}).Op(A::GetVariable).Op(A::Increment).Op(A::SetVariable);
    onEnter.Push({S("this")}).Op(A::GetVariable).Push({S("_x"), S("n")}).Op(A::GetVariable).Op(A::SetMember);
    a.Push({S("this")}).Op(A::GetVariable).Push({S("onEnterFrame")}).DefineFunction("", {}, onEnter).Op(A::SetMember);
    TActionAssembler tick;
    tick.Push({S("ticked")}).Op(A::Trace);
    a.Push({I(30)}).DefineFunction("", {}, tick).Push({I(2), S("setInterval")}).Op(A::CallFunction);
    a.Push({S("timer")}).Op(A::StackSwap).Op(A::SetVariable);
    a.SetTarget("clip").GoToLabel("two").SetTarget("");
    return a;
}

// try, throw and catch, with, and a DefineFunction2 with registers.
TActionAssembler Control() {
    TActionAssembler a;
    TTryBlock block;
    block.TryBody.Push({S("oops")}).Op(A::Throw);
    block.CatchBody = TActionAssembler();
    block.CatchBody->Push({S("e")}).Op(A::GetVariable).Op(A::Trace);
    block.CatchName = "e";
    a.Try(block);
    TActionAssembler inside;
    inside.Push({S("x")}).Op(A::GetVariable).Op(A::Trace);
    a.Push({S("x"), I(7), I(1)}).Op(A::InitObject).With(inside);
    TFunction2 twice("twice", 0);
    const uint8_t n = twice.Param("n");
    twice.Body.Push({TPushValue::Reg(n), I(2)}).Op(A::Multiply).Op(A::Return);
    a.DefineFunction2(twice);
    a.Push({I(21), I(1), S("twice")}).Op(A::CallFunction).Op(A::Trace);
    return a;
}

TTag Place2(uint16_t depth, uint16_t id, std::string name, TMatrix matrix) {
    TPlaceObject2 p;
    p.Depth = depth;
    p.CharacterId = id;
    p.Matrix = matrix;
    p.Name = std::move(name);
    return WritePlaceObject2(p);
}

// A placement with a blend mode, bitmap caching and one filter of each kind.
TTag Place3(uint16_t depth, uint16_t id, uint8_t blend) {
    TPlaceObject3 p;
    p.Place.Depth = depth;
    p.Place.CharacterId = id;
    p.Place.Matrix = TMatrix::Translation(40, 40);
    p.BlendMode = blend;
    p.BitmapCache = 1;
    TFilter blur, shadow, glow, bevel, gradient, convolution, matrix;
    blur.Passes = 2;
    shadow.Type = FilterType::DropShadow;
    shadow.Colors = {TRgba{0, 0, 0, 200}};
    shadow.Distance = 4;
    glow.Type = FilterType::Glow;
    glow.Colors = {TRgba{255, 0, 0, 255}};
    glow.Inner = true;
    bevel.Type = FilterType::Bevel;
    bevel.Colors = {TRgba{0, 0, 0, 255}, TRgba{255, 255, 255, 255}};
    bevel.OnTop = true;
    gradient.Type = FilterType::GradientGlow;
    gradient.Colors = {TRgba{0, 0, 0, 0}, TRgba{0, 255, 0, 255}};
    gradient.Ratios = {0, 255};
    convolution.Type = FilterType::Convolution;
    convolution.MatrixX = convolution.MatrixY = 3;
    convolution.Matrix = {0, -1, 0, -1, 5, -1, 0, -1, 0};
    matrix.Type = FilterType::ColorMatrix;
    matrix.Matrix = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    p.Filters = WriteFilterList({blur, shadow, glow, bevel, gradient, convolution, matrix});
    return WritePlaceObject3(p);
}

TBytes MovieFile(uint8_t version, bool compressed, uint16_t frames, std::vector<TTag> tags) {
    TMovie m;
    m.Compressed = compressed;
    m.Version = version;
    m.Frame = {0, 4000, 0, 3000};
    m.FrameRate = 0x1800;
    m.FrameCount = frames;
    m.Tags = std::move(tags);
    return WriteMovie(m);
}

// --- the targets --------------------------------------------------------------------------

// The square as DefineShape4: a mitred square-capped line, and one painted with a gradient.
TDefineShape Stroked(uint16_t id) {
    TDefineShape s = Square(id, 4, Gradient(FillType::LinearGradient));
    s.EdgeBounds = {0, 800, 0, 800};
    s.UsesNonScalingStrokes = s.UsesScalingStrokes = true;
    TLineStyle mitre{60, TRgba{0, 90, 0, 200}};
    mitre.StartCap = LineCap::Square;
    mitre.EndCap = LineCap::None;
    mitre.Join = LineJoin::Miter;
    mitre.MiterLimit = 0x0200;
    mitre.NoHScale = mitre.NoClose = true;
    TLineStyle painted{100, TRgba{}};
    painted.Fill = Gradient(FillType::FocalGradient);
    s.Styles.Lines = {mitre, painted};
    s.Records.push_back(Start(0, 0, 0, 2));
    s.Records.push_back(TStraightEdge{800, 800});
    return s;
}

// A square that slides and turns blue, its outline thickening, as DefineMorphShape2.
TDefineMorphShape Morph(uint16_t id) {
    TDefineMorphShape m;
    m.Version = 2;
    m.Id = id;
    m.StartBounds = m.StartEdgeBounds = {0, 800, 0, 800};
    m.EndBounds = m.EndEdgeBounds = {400, 1600, 0, 1200};
    TMorphFillStyle fill;
    fill.StartColor = {200, 0, 0, 255};
    fill.EndColor = {0, 0, 200, 128};
    TMorphLineStyle line;
    line.StartWidth = 20;
    line.EndWidth = 120;
    line.Look.Join = LineJoin::Bevel;
    line.StartColor = line.EndColor = {0, 0, 0, 255};
    m.Fills = {fill};
    m.Lines = {line};
    m.StartRecords = {Start(0, 0, 1, 1), TStraightEdge{800, 0}, TStraightEdge{0, 800}, TStraightEdge{-800, 0},
                      TStraightEdge{0, -800}};
    TStyleChange move;
    move.MoveTo = std::pair{400, 0};
    m.EndRecords = {move, TStraightEdge{1200, 0}, TCurvedEdge{0, 600, 0, 600}, TStraightEdge{-1200, 0},
                    TStraightEdge{0, -1200}};
    return m;
}

void Movies() {
    const TTag square = WriteDefineShape(Square(1, 1, Solid({200, 40, 40, 255})));
    TActionAssembler arithmetic = Arithmetic(), clip = ClipScript(), control = Control();
    TActionAssembler stop;
    stop.Op(A::Stop);
    const TTag sprite = WriteDefineSprite({3, 2, {WritePlaceObject({1, 1, TMatrix::Translation(20, 20), {}}),
                                                   WriteShowFrame(), WriteFrameLabel({"two", false}), Script(stop),
                                                   WriteShowFrame()}});
    const TTag background = WriteSetBackgroundColor({TRgba{10, 20, 30, 255}});

    const TBytes scripts = MovieFile(7, false, 2, {background, Script(arithmetic), WriteShowFrame(),
                                                   WriteFrameLabel({"end", false}), WriteShowFrame()});
    const TBytes clips = MovieFile(6, true, 2, {square, sprite, Place2(1, 3, "clip", TMatrix::Translation(100, 100)),
                                                Script(clip), WriteShowFrame(), WriteRemoveObject2({1}),
                                                WriteShowFrame()});
    const TBytes pictures =
        MovieFile(8, false, 1, {WriteDefineBitsLossless(Pixels(4)), WriteDefineBitsLossless(Palette(5)),
                                WriteDefineShape(Square(6, 2, BitmapFill(4, FillType::RepeatingBitmap))),
                                WriteDefineShape(Curves(7)), WriteExportAssets({{{7, "round"}}}),
                                WriteDefineShape(Stroked(8)), WriteDefineMorphShape(Morph(9)),
                                Place2(3, 8, "", TMatrix::Make(2, 1, 0, 100, 900)),
                                Place2(4, 9, "", TMatrix::Translation(2000, 1000)),
                                Place2(1, 6, "", TMatrix::Make(0.5, 0.5, 45, 300, 300)),
                                Place2(2, 7, "", TMatrix::Translation(1000, 200)), Script(control), WriteShowFrame()});
    const TBytes layers = MovieFile(8, false, 1, {square, sprite, Place2(1, 1, "", TMatrix::Translation(0, 0)),
                                                  Place3(2, 3, 3), Place3(3, 1, 12), WriteShowFrame()});
    // A video stream placed and given a frame, beside a shape: the video shows nothing.
    const TBytes video = MovieFile(8, false, 1, {WriteDefineVideoStream({5, 1, 32, 24, 1, true, 2}), square,
                                                 Place2(1, 5, "v", TMatrix::Translation(0, 0)),
                                                 WriteVideoFrame({5, 0, {0x00, 0x00, 0x84, 0x00}}),
                                                 Place2(2, 1, "", TMatrix::Translation(400, 400)), WriteShowFrame()});
    const TBytes clock = WriteMovie(quorlin::movie::ClockMovie());
    for (const char* target : {"swf_movie", "runtime"}) {
        Seed(target, "clock.swf", clock);
        Seed(target, "scripts.swf", scripts);
        Seed(target, "clips.swf", clips);
        Seed(target, "pictures.swf", pictures);
        Seed(target, "layers.swf", layers);
        Seed(target, "video.swf", video);
    }
}

// The tag target's input: the code, little-endian, then the body.
void TagSeed(const TTag& tag) {
    TBytes bytes = {uint8_t(tag.Code), uint8_t(tag.Code >> 8)};
    bytes.insert(bytes.end(), tag.Body.begin(), tag.Body.end());
    Seed("swf_tag", TagName(tag.Code) + "-" + std::to_string(bytes.size()), bytes);
}

// Fonts of each version, their info, a static text and an edit text.
void TextSeeds() {
    TDefineFont kerned = quorlin::testsupport::SquareTriangleFont(11, 2);
    kerned.Layout->Kerning = {{'S', 'T', -100}};
    TDefineText text;
    text.Version = 2;
    text.Id = 12;
    text.Bounds = {0, 800, 0, 400};
    TTextRecord record;
    record.FontId = 11;
    record.Height = 400;
    record.Color = TRgba{255, 0, 0, 128};
    record.XOffset = 0;
    record.YOffset = 400;
    record.Glyphs = {{0, 400}, {1, 400}};
    text.Records = {record};
    TDefineEditText edit;
    edit.Id = 13;
    edit.Bounds = {0, 2000, 0, 400};
    edit.FontId = 11;
    edit.FontHeight = 240;
    edit.Border = edit.Html = edit.UseOutlines = true;
    edit.Layout = TEditTextLayout{2, 20, 20, 0, 2};
    edit.VariableName = "v";
    edit.InitialText = "<b>ST</b>";
    for (const TTag& tag : {WriteDefineFont(quorlin::testsupport::SquareTriangleFont(10, 1)), WriteDefineFont(kerned),
                            WriteDefineFont(quorlin::testsupport::SquareTriangleFont(14, 3)),
                            WriteDefineFontInfo({2, 10, "Blocks", 0, 0, {'S', 'T', ' '}}), WriteDefineText(text),
                            WriteDefineEditText(edit)})
        TagSeed(tag);
}

// A DefineButton2 of three states with a filter, a blend mode and action records, a
// DefineButton with its release block, and the colour and sound tags of buttons.
void ButtonSeeds() {
    TDefineButton two;
    two.Id = 20;
    two.TrackAsMenu = true;
    TButtonRecord up;
    up.States = ButtonState::Up | ButtonState::HitTest;
    up.CharacterId = 1;
    up.Depth = 1;
    TButtonRecord over = up;
    over.States = ButtonState::Over | ButtonState::Down;
    over.Depth = 2;
    over.Matrix = TMatrix::Make(1.5, 1.5, 30, 100, 100);
    over.ColorTransform = TColorTransform::Alpha(128);
    TFilter blur;
    over.Filters = std::vector<TFilter>{blur};
    over.BlendMode = 3;
    two.Records = {up, over};
    const TBytes code = Control().End().Assemble();
    two.Actions = {{ButtonCondition::OverUpToOverDown | ButtonCondition::IdleToOverUp, 0, code},
                   {ButtonCondition::OverDownToOverUp, 13, code}};
    TDefineButton one;
    one.Button2 = false;
    one.Id = 21;
    one.Records = {up};
    one.Actions = {{ButtonCondition::OverDownToOverUp, 0, code}};
    TagSeed(WriteDefineButton(two));
    TagSeed(WriteDefineButton(one));
    TagSeed(WriteDefineButtonCxform({21, TColorTransform{128, 256, 256, 256, 10, 0, 0, 0}}));
    TagSeed(TTag{uint16_t(TagCode::DefineButtonSound), TTagBody({21, 0, 0, 0, 4, 0, 0x01, 1, 2, 3, 4, 0, 0, 0, 0})});
}

void Tags() {
    TActionAssembler arithmetic = Arithmetic(), control = Control();
    TPlaceObject2 full;
    full.Depth = 3;
    full.CharacterId = 2;
    full.Matrix = TMatrix::Make(1.5, 0.5, 10, -40, 70);
    full.ColorTransform = TColorTransform::Alpha(128);
    full.Ratio = 9;
    full.Name = "clip";
    full.ClipDepth = 5;
    TPlaceObject moveAndTint{2, 1, TMatrix::Translation(5, 5), TColorTransform{}};
    moveAndTint.ColorTransform->RedAdd = 40;
    for (const TTag& tag :
         {WriteDefineShape(Square(1, 1, Solid({1, 2, 3, 255}))),
          WriteDefineShape(Square(2, 2, BitmapFill(4, FillType::ClippedBitmapHard))), WriteDefineShape(Curves(3)),
          WriteDefineShape(Stroked(6)), WriteDefineMorphShape(Morph(7)),
          WriteDefineBitsLossless(Pixels(4)), WriteDefineBitsLossless(Palette(5)), WritePlaceObject2(full),
          WritePlaceObject(moveAndTint), WriteRemoveObject({1, 2}), WriteRemoveObject2({2}), Script(arithmetic),
          Script(control), WriteFrameLabel({"label", true}), WriteExportAssets({{{1, "a"}, {2, "b"}}}),
          WriteSetBackgroundColor({TRgba{1, 2, 3, 255}}), Place3(4, 1, 7),
          WriteDefineSprite({9, 1, {WritePlaceObject2(full), Script(control), WriteShowFrame()}})})
        TagSeed(tag);
    // DoInitAction: a sprite id, then the actions.
    TBytes init = {9, 0};
    const TBytes code = Control().End().Assemble();
    init.insert(init.end(), code.begin(), code.end());
    TagSeed(TTag{uint16_t(TagCode::DoInitAction), TTagBody(init)});
    TagSeed(WriteDefineVideoStream({5, 30, 320, 240, 0, false, 4}));
    TagSeed(WriteVideoFrame({5, 3, {1, 2, 3, 4, 5}}));
    TextSeeds();
    ButtonSeeds();
}

// The render target's input (see RenderFuzz.cpp): flags, the matrix, the shape body's
// length, the shape body, the bitmap body.
void RenderSeed(const std::string& name, uint8_t flags, std::array<int16_t, 6> matrix, const TTag& shape,
                const TTag* bitmap) {
    TBytes bytes = {flags};
    for (int16_t v : matrix) bytes.insert(bytes.end(), {uint8_t(v), uint8_t(uint16_t(v) >> 8)});
    bytes.insert(bytes.end(), {uint8_t(shape.Body.size()), uint8_t(shape.Body.size() >> 8)});
    bytes.insert(bytes.end(), shape.Body.begin(), shape.Body.end());
    if (bitmap) bytes.insert(bytes.end(), bitmap->Body.begin(), bitmap->Body.end());
    Seed("render", name, bytes);
}

void Renders() {
    const std::array<int16_t, 6> identity = {256, 256, 0, 0, 0, 0};
    RenderSeed("solid", 2 << 2, identity, WriteDefineShape(Square(1, 3, Solid({200, 0, 0, 128}))), nullptr);
    RenderSeed("curves", 1 | 2 << 2, {128, 300, 40, -60, 300, 200}, WriteDefineShape(Curves(1)), nullptr);
    RenderSeed("strokes", 3 << 2, {300, 200, 0, 0, 100, 100}, WriteDefineShape(Stroked(1)), nullptr);
    const TTag pixels = WriteDefineBitsLossless(Pixels(2));
    RenderSeed("bitmap", 0x10 | 1 << 2 | 3, {200, 200, 0, 0, 100, 100},
               WriteDefineShape(Square(1, 2, BitmapFill(2, FillType::RepeatingBitmap))), &pixels);
    RenderSeed("clipped", 0x10 | 2, identity,
               WriteDefineShape(Square(1, 1, BitmapFill(2, FillType::ClippedBitmap))), &pixels);
}

void Savers(const std::vector<std::string>& forms) {
    const std::pair<const char*, std::string> texts[] = {
        {"preview", std::string("\0", 1) + "C:\\WINDOWS\\SYSTEM32\\QUORLIN.SCR /p 132456"},
        {"shot", std::string("\0", 1) + "\"C:\\Program Files\\q.scr\" /shot=\"a b.jpg\" /width=$400 /height=0x300"},
        {"decimal", "\1  -2147483648"},
        {"hex", "\1$FFFFFFFF"},
        {"colour", "\2#FF8000"},
        {"colourref", "\2 16744448 "},
        {"variables", "\3#102030\ntrue\nfalse"},
    };
    for (const auto& [name, text] : texts) Seed("saver", name, TBytes(text.begin(), text.end()));
    for (const std::string& form : forms) {
        std::ifstream in(form, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + form);
        TBytes bytes = {4};
        bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        Seed("saver", "form-" + fs::path(form).stem().string(), bytes);
    }
}

std::string Escaped(std::initializer_list<unsigned> bytes) {
    std::string s;
    char hex[8];
    for (unsigned b : bytes) {
        std::snprintf(hex, sizeof hex, "\\x%02X", b & 0xFF);
        s += hex;
    }
    return s;
}

// Tag headers of every tag we name (short and long form), the bare codes as the tag
// target reads them, and every action code we know.
void Dictionary() {
    std::string text = "# SWF tag headers and codes, and AVM1 action codes (written by fuzzseeds)\n";
    text += "signature_fws=\"FWS\"\nsignature_cws=\"CWS\"\n";
    for (unsigned code = 0; code < 1024; ++code) {
        const std::string name = TagName(uint16_t(code));
        if (name == "Tag" + std::to_string(code)) continue;
        const unsigned shortHeader = code << 6, longHeader = code << 6 | 0x3F;
        text += "tag_" + name + "=\"" + Escaped({shortHeader, shortHeader >> 8}) + "\"\n";
        text += "tag_" + name + "_long=\"" + Escaped({longHeader, longHeader >> 8}) + "\"\n";
        text += "code_" + name + "=\"" + Escaped({code, code >> 8}) + "\"\n";
    }
    for (unsigned code = 1; code < 256; ++code) {
        if (IsKnownAction(uint8_t(code))) text += "action_" + ActionName(uint8_t(code)) + "=\"" + Escaped({code}) + "\"\n";
    }
    Write(OutDir / "swf.dict", TBytes(text.begin(), text.end()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: fuzzseeds DIR [FORM...]\n");
        return 2;
    }
    try {
        OutDir = argv[1];
        fs::remove_all(OutDir / "corpus");
        Movies();
        Tags();
        Renders();
        Savers(std::vector<std::string>(argv + 2, argv + argc));
        Dictionary();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzzseeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
