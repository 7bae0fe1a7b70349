#pragma once
// The shape a script draws into a movie clip with the drawing API: one set of fill and
// line styles and the edges drawn with them, in the clip's space (twips), shown below
// the clip's children. Fills are painted in the order they were begun and every line
// after them, as the shape of a Flash player's drawing API paints them. A fill closes
// itself back to where it began when it ends, when another fill begins or when the pen
// moves away; the closing side carries no line. Fills are even-odd, so that a shape
// drawn over itself inside one fill leaves a hole.

#include "player/avm1/BitmapSurface.h"
#include "player/runtime/DisplayObject.h"
#include "player/swf/ShapeEdges.h"
#include "player/swf/ShapeStyles.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quorlin::runtime {

// What a drawn line style has beyond its width and colour.
struct TLineLook {
    uint8_t Cap = 0;   // as SWF 8 numbers them: 0 round, 1 none, 2 square
    uint8_t Join = 0;  // 0 round, 1 bevel, 2 miter
    float MiterLimit = 3;
    std::optional<swf::TFillStyle> Fill;  // painted with this gradient in place of the colour
};

// A fill with a script's bitmap (a BitmapData), drawn with its pixels as they are then.
struct TScriptBitmapFill {
    std::shared_ptr<const avm1::TBitmapSurface> Surface;
    geom::TMatrix Matrix;  // the bitmap's pixels to twips
    bool Repeat = true;
    bool Smooth = false;
};

class TDrawing {
public:

    // Past this many edges a drawing takes no more, so that a runaway script cannot
    // exhaust memory with it.
    static constexpr size_t kMaxEdges = size_t(1) << 20;

    // Points in twips; one with a coordinate that is not a finite number is ignored.
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void CurveTo(double controlX, double controlY, double x, double y);
    // Ends the open fill, if any, then begins this one (none: no fill) at the pen.
    void BeginFill(const std::optional<swf::TFillStyle>& fill);
    void EndFill();
    // The line that later edges carry; none draws them without one.
    void SetLine(const std::optional<swf::TLineStyle>& line, const TLineLook& look = {});
    // The current line again, painted with a gradient (none: its colour) from here on;
    // without a line, nothing.
    void SetLineFill(const std::optional<swf::TFillStyle>& fill);
    // Everything drawn and both styles gone; the pen goes back to the origin.
    void Clear();
    // Ends the open fill, if any, then begins one with a script's bitmap at the pen.
    void BeginBitmapFill(TScriptBitmapFill fill);
    // The script's bitmap of a fill (by index from 1), or nullptr for other fills.
    const TScriptBitmapFill* ScriptBitmap(uint32_t fill) const;

    bool Empty() const { return FEdges.empty(); }
    const swf::TShapeStyles& Styles() const { return FStyles; }
    // The looks of the line styles, by line index from 0.
    const std::vector<TLineLook>& LineLooks() const { return FLineLooks; }
    // The edges as drawn, an open fill closed as it would be if it ended now.
    std::vector<swf::TShapeEdge> Edges() const;
    // Changes with every edit that changes what the drawing shows, and with every
    // change to the pixels of a script's bitmap that it fills with; it never goes back.
    uint64_t Revision() const;

    // Every edge's points, control points too, grown by half of its line's width.
    TBounds Bounds() const;
    // Whether a point in twips lies inside one of the fills; lines do not count.
    bool FillContains(double x, double y) const;

private:
    struct TPoint {
        int32_t X = 0, Y = 0;
        bool operator==(const TPoint&) const = default;
    };
    static std::optional<TPoint> ToPoint(double x, double y);
    void AddEdge(TPoint to, std::optional<TPoint> control, bool withLine);
    // The side from the pen back to where the open fill's outline began, with no line.
    std::optional<swf::TShapeEdge> ClosingEdge() const;
    void CloseOutline();

    swf::TShapeStyles FStyles;
    std::vector<TLineLook> FLineLooks;  // beside FStyles.Lines
    std::vector<swf::TShapeEdge> FEdges;
    TPoint FPen;
    uint32_t FFill = 0;  // the open fill's index (1-based), 0 for none
    uint32_t FLine = 0;
    TPoint FOutlineStart;  // where the open fill's current outline began
    uint64_t FRevision = 0;
    // The script bitmaps of fills by index, each with its surface's revision when begun.
    std::map<uint32_t, std::pair<TScriptBitmapFill, uint64_t>> FBitmapFills;
};

}  // namespace quorlin::runtime
