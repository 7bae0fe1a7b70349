#pragma once
// The machine's view of a movie clip. The machine knows no display list: the
// runtime derives from TClipObject and answers these hooks from its own clips,
// and implements TDisplayHost for the levels. A subclass that refers to other
// machine objects (its children, say) marks them in an override of Trace.

#include "player/avm1/BitmapSurface.h"
#include "player/avm1/Object.h"
#include "player/geom/Matrix.h"
#include "player/swf/ActionCode.h"
#include "player/swf/ColorTransform.h"
#include "player/swf/Filter.h"
#include "player/avm1/DrawLine.h"
#include "player/swf/ShapeStyles.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorlin::avm1 {

class TClipObject : public TObject {
public:
    // proto is normally TMachine::MovieClipPrototype().
    explicit TClipObject(TObject* proto) : TObject(proto) {}
    const char* TypeOf() const override { return "movieclip"; }
    TClipObject* AsClip() override { return this; }

    // Display properties by their SWF 4 index. The machine converts what it
    // writes first: a number for the numeric ones, a boolean for _visible and a
    // string for _name. _target and _parent never reach these hooks.
    virtual TValue GetProperty(swf::PropertyIndex index) = 0;
    virtual void SetProperty(swf::PropertyIndex index, const TValue& value) = 0;

    // The clip this one is placed in; nullptr for the root of a level.
    virtual TClipObject* ParentClip() = 0;
    // A child placed in this clip under an instance name, or nullptr.
    virtual TClipObject* ChildClip(const std::string& name) = 0;
    // The level a root clip stands for (_level0 is 0).
    virtual int Level() { return 0; }

    // The timeline. Frames count from 1, as in gotoAndPlay.
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void NextFrame() = 0;
    virtual void PrevFrame() = 0;
    virtual void GotoFrame(int frame, bool play) = 0;
    // False when the clip has no frame of that label.
    virtual bool GotoLabel(const std::string& label, bool play) = 0;

    // The display list as the movie clip methods use it. Depths are a script's: 0 and up
    // for the clips scripts make, below 0 for those of the timeline. Coordinates are in
    // pixels. A host without a display list keeps the defaults: nothing is made or found.
    //
    // A new clip of the exported symbol, or of this one's character, or an empty one, at
    // a depth of this clip (of its parent when duplicating), in place of what is there.
    virtual TClipObject* AttachClip(const std::string& exportName, const std::string& name, int depth) {
        return nullptr;
    }
    virtual TClipObject* DuplicateClip(const std::string& name, int depth) { return nullptr; }
    virtual TClipObject* CreateEmptyClip(const std::string& name, int depth) { return nullptr; }
    // The export name of its symbol that a class is registered for; empty when none.
    virtual std::string ClassSymbol() { return {}; }
    // Takes a clip that a script may remove (depth 0 and up) off its display list.
    virtual void RemoveClip() {}
    virtual std::optional<int> Depth() { return std::nullopt; }
    // Moves this clip to a depth of its parent; what was there takes its old depth.
    virtual void SwapDepths(int depth) {}
    virtual int NextHighestDepth() { return 0; }
    virtual TClipObject* ClipAtDepth(int depth) { return nullptr; }
    struct TRect {
        double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
    };
    // The extent of the content in the space of another clip (its own for nullptr);
    // nullopt when the clip shows nothing.
    virtual std::optional<TRect> Bounds(TClipObject* space) { return std::nullopt; }
    // Whether a point of the stage lies on the clip: on its extent, or with shape set on
    // the fills of the shapes it draws.
    virtual bool HitTest(double x, double y, bool shape) { return false; }
    // Between this clip's space and the stage's.
    virtual void LocalToGlobal(double& x, double& y) {}
    virtual void GlobalToLocal(double& x, double& y) {}

    // The colour transform, which Color reads and writes.
    virtual swf::TColorTransform ColorTransform() { return {}; }
    virtual void SetColorTransform(const swf::TColorTransform& transform) {}
    // The transform in the parent's space, translation in twips, and the one from the clip's
    // space to the stage's. A script's matrix detaches the clip from the timeline's moves,
    // as writing _x does.
    virtual geom::TMatrix Matrix() { return {}; }
    virtual void SetMatrix(const geom::TMatrix& matrix) {}
    virtual geom::TMatrix ConcatenatedMatrix() { return {}; }
    // How the clip is composited (SWF 8): its blend mode by number (1 normal to 14
    // hardlight), bitmap caching, and its filters.
    virtual uint8_t BlendMode() { return 1; }
    virtual void SetBlendMode(uint8_t mode) {}
    virtual bool CacheAsBitmap() { return false; }
    virtual void SetCacheAsBitmap(bool cache) {}
    virtual std::vector<swf::TFilter> Filters() { return {}; }
    virtual void SetFilters(std::vector<swf::TFilter> filters) {}
    // What a script adds to how the clip shows (SWF 8): a mask made of another clip's
    // shapes (nullptr: none), a scroll rectangle and a nine-slice grid in the clip's
    // pixels, and an opaque background colour (0xRRGGBB); nullopt for none.
    virtual void SetMask(TClipObject* mask) {}
    virtual std::optional<TRect> ScrollRect() { return std::nullopt; }
    virtual void SetScrollRect(const std::optional<TRect>& rect) {}
    virtual std::optional<TRect> Scale9Grid() { return std::nullopt; }
    virtual void SetScale9Grid(const std::optional<TRect>& rect) {}
    virtual std::optional<uint32_t> OpaqueBackground() { return std::nullopt; }
    virtual void SetOpaqueBackground(const std::optional<uint32_t>& rgb) {}
    // The drawing API: the shape a script draws in the clip, below its children. Points in
    // the clip's pixels; a fill or line of none ends the fill or draws later edges bare.
    virtual void DrawMoveTo(double x, double y) {}
    virtual void DrawLineTo(double x, double y) {}
    virtual void DrawCurveTo(double controlX, double controlY, double x, double y) {}
    virtual void DrawBeginFill(const std::optional<swf::TFillStyle>& fill) {}
    virtual void DrawEndFill() {}
    virtual void DrawLineStyle(const std::optional<TDrawLine>& line) {}
    // The gradient that later edges of the current line are painted with, in place of its colour.
    virtual void DrawLineFill(const std::optional<swf::TFillStyle>& fill) {}
    virtual void DrawClear() {}
    // A script's bitmap as a fill of later edges, matrix mapping its pixels to the clip's.
    virtual void DrawBeginBitmapFill(std::shared_ptr<const TBitmapSurface> surface, const geom::TMatrix& matrix,
                                     bool repeat, bool smooth) {}
    // A script's bitmap shown at a depth of this clip, a pixel to a pixel, in place of
    // what is there.
    virtual void AttachBitmap(std::shared_ptr<const TBitmapSurface> surface, int depth, bool smooth) {}
    // The length of the movie the clip plays in; the movie arrives whole, so it is also
    // what getBytesLoaded gives.
    virtual double BytesTotal() { return 0; }
    // False once the clip has left the display list: a script that still holds it sees
    // an empty path in place of the clip.
    virtual bool OnStage() { return true; }

    // A property by index as scripts see it: _target is computed here.
    TValue ReadProperty(swf::PropertyIndex index);
    // Converts the value as the property wants it and hands it to the host;
    // read-only properties ignore the write.
    void WriteProperty(TMachine& m, swf::PropertyIndex index, const TValue& value);

    TClipObject* RootClip();
    // "/a/b" (slash syntax, "/" for the root) and "_level0.a.b" (dot syntax).
    std::string SlashPath();
    std::string DotPath();

    // Property names (_x, _visible, ...) and child names read as members; so
    // do _parent and _root.
    bool GetOwn(TMachine& m, const std::string& name, const TValue& self, TValue& out) override;
    void SetOwn(TMachine& m, const std::string& name, const TValue& value) override;
    bool HasOwn(const std::string& name) const override;
    TProperty* PlainSlot(const std::string& name) override;

    // The property a name means, for names like "_x"; nullopt for others.
    static std::optional<swf::PropertyIndex> PropertyByName(const std::string& name);
};

// What only the player as a whole can answer.
class TDisplayHost {
public:
    virtual ~TDisplayHost() = default;
    // The root clip of a level, or nullptr when nothing is loaded there.
    virtual TClipObject* LevelClip(int level) = 0;
    // Dragging, one clip at a time: from now on the clip follows the pointer, its
    // registration point on the pointer with lockCenter, else keeping its distance from
    // it, and within bounds (its parent's pixels) when given. A new drag ends the last.
    // A host without a pointer keeps the defaults: nothing moves.
    virtual void StartDrag(TClipObject* clip, bool lockCenter, const std::optional<TClipObject::TRect>& bounds) {}
    virtual void StopDrag() {}
    // The length in milliseconds of the sound exported under a name; nullopt when the
    // movie exports no sound by that name.
    virtual std::optional<double> SoundDuration(const std::string& exportName) { return std::nullopt; }
};

}  // namespace quorlin::avm1
