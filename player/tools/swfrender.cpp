// swfrender FILE [--vars TEXT] [--frames N] [--time HH:MM:SS.mmm] [--mouse EVENTS] [--keys EVENTS]
//           [--print] [--trace-only]
//           [--store DIR] [--quality LOW|MEDIUM|HIGH|BEST]
//           [--out FILE.png [--size WxH] [--scale MODE] [--background RRGGBB]]
// Plays a SWF file in the runtime: the variables are set on the root before the first
// frame, N frames are played (at the movie's rate against the system clock, or back to
// back at a fixed time of day), then the pointer events of --mouse are fed in ("move X Y"
// in stage pixels, "down", "up", and "frame" for one more frame, separated by
// semicolons), and the keys of --keys ("type TEXT" types each character of the text,
// "key K" presses and releases a key by its virtual key code or its name: backspace,
// delete, enter, left, right, up, down, home, end, shift, tab, escape; "frame" as for the
// mouse), all in the order the options come; --print lists the display list that results and --out
// writes the frame as a PNG picture (at the stage's size unless --size gives one), at
// the quality --quality sets until the movie's scripts set another (HIGH by default).
// Each trace goes to standard error as "trace: TEXT"; --trace-only keeps the player's
// own log lines out, so that the output is the movie's traces and nothing else.
// The movie's local loads read files beside it; its shared objects live in memory, or
// in the directory that --store names, where they outlast the run.

#include "player/avm1/Quality.h"
#include "player/avm1/Utf8.h"
#include "player/runtime/Clock.h"
#include "player/stage/MoviePlayback.h"

#include <png.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace quorlin;
using namespace quorlin::runtime;

namespace {

// One step of --mouse or --keys.
struct TInputStep {
    enum { Move, Down, Up, Frame, Type, Key } Kind = Move;
    double X = 0, Y = 0;
    std::string Text;  // Type
    int Code = 0;      // Key
};

struct TOptions {
    std::string File;
    std::string Vars;
    int Frames = 1;
    std::optional<int> TimeOfDayMs;
    bool Print = false;
    bool TraceOnly = false;
    std::string Store;
    std::string Out;
    int Width = 0, Height = 0;  // 0: the stage's size
    std::string Scale = "showall";
    std::optional<uint32_t> Background;
    std::vector<TInputStep> Input;
    std::string Quality;
};

const char* const Usage =
    "usage: swfrender FILE [--vars TEXT] [--frames N] [--time HH:MM:SS.mmm] [--mouse EVENTS] [--keys EVENTS]\n"
    "                 [--print] [--trace-only] [--store DIR] [--quality LOW|MEDIUM|HIGH|BEST]\n"
    "                 [--out FILE.png [--size WxH] [--scale MODE] [--background RRGGBB]]\n";

// WxH within the sizes the renderer draws.
void ParseSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0, used = 0;
    if (std::sscanf(text.c_str(), "%5dx%5d%n", &w, &h, &used) != 2 || size_t(used) != text.size() || w < 1 ||
        h < 1 || w > render::TPixmap::kMaxWidth || h > render::TPixmap::kMaxHeight)
        throw std::invalid_argument("--size wants WxH from 1x1 to " + std::to_string(render::TPixmap::kMaxWidth) +
                                    "x" + std::to_string(render::TPixmap::kMaxHeight) + ", not \"" + text + "\"");
    width = w;
    height = h;
}

uint32_t ParseRgb(const std::string& text) {
    const bool hex = text.size() == 6 && text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    if (!hex) throw std::invalid_argument("--background wants six hex digits RRGGBB, not \"" + text + "\"");
    return uint32_t(std::stoul(text, nullptr, 16));
}

int ParseFrames(const std::string& text) {
    size_t used = 0;
    int n = 0;
    try {
        n = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || n < 1 || n > 1000000) throw std::invalid_argument("--frames wants a count from 1 to 1000000, not \"" + text + "\"");
    return n;
}

// HH:MM:SS with optional .mmm; milliseconds into the day.
int ParseTimeOfDay(const std::string& text) {
    int h = -1, m = -1, s = -1, ms = 0, used = 0;
    const bool ok = (std::sscanf(text.c_str(), "%2d:%2d:%2d.%3d%n", &h, &m, &s, &ms, &used) == 4 ||
                     (ms = 0, std::sscanf(text.c_str(), "%2d:%2d:%2d%n", &h, &m, &s, &used) == 3)) &&
                    size_t(used) == text.size();
    if (!ok || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59 || ms < 0)
        throw std::invalid_argument("--time wants HH:MM:SS or HH:MM:SS.mmm, not \"" + text + "\"");
    return ((h * 60 + m) * 60 + s) * 1000 + ms;
}

// The steps of text separated by semicolons, trimmed; empty ones left out.
std::vector<std::string> Steps(const std::string& text) {
    std::vector<std::string> steps;
    size_t from = 0;
    while (from <= text.size()) {
        size_t end = text.find(';', from);
        if (end == std::string::npos) end = text.size();
        std::string part = text.substr(from, end - from);
        part.erase(0, part.find_first_not_of(" \t"));
        part.erase(part.find_last_not_of(" \t") + 1);
        from = end + 1;
        if (!part.empty()) steps.push_back(part);
    }
    return steps;
}

// "move 100 100; down; up; frame": steps separated by semicolons, each a word and, for a
// move, two numbers of stage pixels.
std::vector<TInputStep> ParseMouse(const std::string& text) {
    std::vector<TInputStep> steps;
    for (const std::string& part : Steps(text)) {
        char word[8] = {};
        double x = 0, y = 0;
        int used = 0;
        const int read = std::sscanf(part.c_str(), " %7s %lf %lf %n", word, &x, &y, &used);
        const std::string w = read >= 1 ? word : "";
        TInputStep step;
        if (w == "move" && read == 3 && size_t(used) == part.size() && std::isfinite(x) && std::isfinite(y) &&
            std::abs(x) < 1e7 && std::abs(y) < 1e7) {
            step.X = x;
            step.Y = y;
        } else if (read == 1 && part == w && (w == "down" || w == "up" || w == "frame")) {
            step.Kind = w == "down" ? TInputStep::Down : w == "up" ? TInputStep::Up : TInputStep::Frame;
        } else {
            throw std::invalid_argument("--mouse wants steps \"move X Y\", \"down\", \"up\" or \"frame\" separated by "
                                        "semicolons, not \"" + part + "\"");
        }
        steps.push_back(step);
    }
    return steps;
}

// A key by its virtual key code (1 to 255) or its name.
int KeyCodeOf(const std::string& name) {
    static const std::pair<const char*, int> kNames[] = {
        {"backspace", 8}, {"tab", 9},    {"enter", 13}, {"shift", 16}, {"escape", 27}, {"end", 35}, {"home", 36},
        {"left", 37},     {"up", 38},    {"right", 39}, {"down", 40},  {"delete", 46}};
    for (const auto& [n, code] : kNames)
        if (name == n) return code;
    int code = 0, used = 0;
    if (std::sscanf(name.c_str(), "%3d%n", &code, &used) == 1 && size_t(used) == name.size() && code >= 1 && code <= 255)
        return code;
    return 0;
}

// "type hello; key enter; frame": steps separated by semicolons.
std::vector<TInputStep> ParseKeys(const std::string& text) {
    std::vector<TInputStep> steps;
    for (const std::string& part : Steps(text)) {
        TInputStep step;
        if (part == "frame") {
            step.Kind = TInputStep::Frame;
        } else if (part.rfind("type ", 0) == 0) {
            step.Kind = TInputStep::Type;
            step.Text = part.substr(5);
        } else if (part.rfind("key ", 0) == 0 && (step.Code = KeyCodeOf(part.substr(4))) != 0) {
            step.Kind = TInputStep::Key;
        } else {
            throw std::invalid_argument("--keys wants steps \"type TEXT\", \"key CODE-OR-NAME\" or \"frame\" separated "
                                        "by semicolons, not \"" + part + "\"");
        }
        steps.push_back(step);
    }
    return steps;
}

// The virtual key that types a character on a plain keyboard: letters, digits and the
// space are their own (capitals); other characters say none.
int VirtualKeyOf(uint32_t code) {
    if (code >= 'a' && code <= 'z') return int(code - 'a' + 'A');
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9') || code == ' ') return int(code);
    return 0;
}

// Types text as a keyboard would: each character's key goes down, the character comes, the key goes up.
void TypeText(render::TMoviePlayback& playback, const std::string& text) {
    for (const uint32_t code : avm1::Utf8CodePoints(text)) {
        const int key = VirtualKeyOf(code), ascii = code < 0x100 ? int(code) : 0;
        playback.KeyDown(key, ascii);
        playback.Character(code);
        playback.KeyUp(key, ascii);
    }
}

TOptions ParseOptions(int argc, char** argv) {
    TOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw std::invalid_argument(arg + " wants a value");
            return argv[++i];
        };
        if (arg == "--vars")
            o.Vars = value();
        else if (arg == "--frames")
            o.Frames = ParseFrames(value());
        else if (arg == "--time")
            o.TimeOfDayMs = ParseTimeOfDay(value());
        else if (arg == "--mouse") {
            const std::vector<TInputStep> steps = ParseMouse(value());
            o.Input.insert(o.Input.end(), steps.begin(), steps.end());
        } else if (arg == "--keys") {
            const std::vector<TInputStep> steps = ParseKeys(value());
            o.Input.insert(o.Input.end(), steps.begin(), steps.end());
        }
        else if (arg == "--print")
            o.Print = true;
        else if (arg == "--trace-only")
            o.TraceOnly = true;
        else if (arg == "--store")
            o.Store = value();
        else if (arg == "--out")
            o.Out = value();
        else if (arg == "--size")
            ParseSize(value(), o.Width, o.Height);
        else if (arg == "--scale")
            o.Scale = value();
        else if (arg == "--background")
            o.Background = ParseRgb(value());
        else if (arg == "--quality") {
            o.Quality = avm1::QualityName(value());
            if (o.Quality.empty())
                throw std::invalid_argument("--quality wants LOW, MEDIUM, HIGH or BEST, not \"" + std::string(argv[i]) + "\"");
        }
        else if (arg.rfind("--", 0) == 0 || !o.File.empty())
            throw std::invalid_argument("unknown argument \"" + arg + "\"");
        else
            o.File = arg;
    }
    if (o.File.empty()) throw std::invalid_argument("no SWF file given");
    if (o.Out.empty() && (o.Width || o.Background || o.Scale != "showall"))
        throw std::invalid_argument("--size, --scale and --background want --out");
    if (o.TraceOnly && o.Print) throw std::invalid_argument("--print and --trace-only exclude each other");
    return o;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Today's date on the system clock, at the given local time of day.
double FixedMoment(int timeOfDayMs) {
    TSystemClock system;
    const double now = system.NowUtcMs();
    const double offset = system.LocalOffsetMs(now);
    const double localMidnight = std::floor((now + offset) / 86400000.0) * 86400000.0;
    return localMidnight + timeOfDayMs - offset;
}

std::string Num(double v) {
    if (std::abs(v) < 5e-7) v = 0;  // no "-0" and no rounding dust
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

const char* KindName(TCharacterKind kind) {
    switch (kind) {
    case TCharacterKind::Shape: return "shape";
    case TCharacterKind::Bitmap: return "bitmap";
    case TCharacterKind::Sprite: return "sprite";
    case TCharacterKind::Morph: return "morph shape";
    case TCharacterKind::Button: return "button";
    default: return "other";
    }
}

void PrintTree(const TSpriteInstance& sprite) {
    for (const auto& [depth, child] : sprite.Children()) {
        const TDisplayObject& o = *child;
        std::printf("%s depth %d character %u %s x %s y %s rotation %s scale %s x %s %s alpha %s\n",
                    o.DotPath().c_str(), depth, unsigned(o.CharacterId()), KindName(o.Kind()), Num(o.X()).c_str(),
                    Num(o.Y()).c_str(), Num(o.Rotation()).c_str(), Num(o.XScale()).c_str(), Num(o.YScale()).c_str(),
                    o.Visible() ? "visible" : "hidden", Num(o.Alpha()).c_str());
        if (const auto* inner = dynamic_cast<const TSpriteInstance*>(child.get())) PrintTree(*inner);
    }
}

// The pixmap's premultiplied BGRA as straight RGBA rows.
void WritePng(const std::string& path, const render::TPixmap& picture) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<uint8_t> row(size_t(picture.Width()) * 4);
    // libpng reports its errors by longjmp; nothing here needs unwinding past this point.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        throw std::runtime_error("cannot encode " + path);
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(picture.Width()), png_uint_32(picture.Height()), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < picture.Height(); ++y) {
        for (int32_t x = 0; x < picture.Width(); ++x) {
            const render::TColor c = render::UnpackPremultiplied(picture.Pixel(x, y));
            uint8_t* p = &row[size_t(x) * 4];
            p[0] = c.R;
            p[1] = c.G;
            p[2] = c.B;
            p[3] = c.A;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0) throw std::runtime_error("cannot write " + path);
}

void Play(const TOptions& o) {
    const auto movie = TMovie::Load(ReadFile(o.File));
    TSystemClock systemClock;
    std::optional<TFixedClock> fixedClock;
    if (o.TimeOfDayMs) fixedClock.emplace(FixedMoment(*o.TimeOfDayMs), systemClock.LocalOffsetMs(FixedMoment(*o.TimeOfDayMs)));
    TClock& clock = fixedClock ? static_cast<TClock&>(*fixedClock) : systemClock;

    render::TMoviePlayback playback(movie, o.Vars, clock);
    if (!o.TraceOnly)
        playback.SetLog([](const std::string& line) { std::fprintf(stderr, "swfrender: %s\n", line.c_str()); });
    playback.SetTraceOutput([](const std::string& line) { std::fprintf(stderr, "trace: %s\n", line.c_str()); });
    avm1::TLocalAccess access;
    access.Files = std::make_shared<avm1::TDirectoryStore>(std::filesystem::absolute(o.File).parent_path());
    if (!o.Store.empty()) access.SharedObjects = std::make_shared<avm1::TDirectoryStore>(o.Store);
    playback.SetLocalAccess(std::move(access));
    if (!o.Quality.empty()) playback.SetQuality(o.Quality);
    TPlayer& player = playback.Player();

    if (fixedClock) {
        for (int i = 0; i < o.Frames; ++i) playback.Tick();
    } else {
        // Real time: the frames come at the movie's rate.
        int played = 0;
        while (played < o.Frames) {
            const int64_t wait = player.MillisecondsToNextFrame();
            if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
            played += playback.Advance();
        }
    }
    for (const TInputStep& step : o.Input) {
        switch (step.Kind) {
        case TInputStep::Move: playback.MouseMove(step.X, step.Y); break;
        case TInputStep::Down: playback.MouseDown(); break;
        case TInputStep::Up: playback.MouseUp(); break;
        case TInputStep::Frame: playback.Tick(); break;
        case TInputStep::Type: TypeText(playback, step.Text); break;
        case TInputStep::Key:
            playback.KeyDown(step.Code, 0);
            playback.KeyUp(step.Code, 0);
            break;
        }
    }
    if (o.Print) PrintTree(player.Root());
    if (!o.Out.empty()) {
        render::TPixmap picture(o.Width ? o.Width : std::max(1, playback.StageWidth()),
                                o.Height ? o.Height : std::max(1, playback.StageHeight()));
        playback.Render(picture, o.Scale, o.Background);
        WritePng(o.Out, picture);
    }
}

}  // namespace

int main(int argc, char** argv) {
    TOptions options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "swfrender: %s\n%s", e.what(), Usage);
        return 2;
    }
    try {
        Play(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "swfrender: %s: %s\n", options.File.c_str(), e.what());
        return 1;
    }
    return 0;
}
