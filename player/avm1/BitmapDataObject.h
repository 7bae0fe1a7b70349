#pragma once
// What the BitmapData built-ins share between their files: the script object that holds a
// surface, and the small readers of their arguments.

#include "player/avm1/BitmapChannels.h"
#include "player/avm1/BitmapSurface.h"
#include "player/avm1/Machine.h"

#include <memory>

namespace quorlin::avm1::bitmapdata {

class TBitmapDataObject : public TObject {
public:
    TBitmapDataObject(TObject* proto, std::shared_ptr<TBitmapSurface> surface)
        : TObject(proto), FSurface(std::move(surface)) {}

    // The surface while it has pixels; nullptr for an invalid or disposed one.
    TBitmapSurface* Live() const { return FSurface && !FSurface->Disposed() ? FSurface.get() : nullptr; }
    const std::shared_ptr<TBitmapSurface>& Shared() const { return FSurface; }
    size_t Footprint() const override { return TObject::Footprint() + (FSurface ? FSurface->Bytes() : 0); }

private:
    std::shared_ptr<TBitmapSurface> FSurface;
};

TBitmapSurface* SurfaceOf(const TValue& v);
std::shared_ptr<TBitmapSurface> SharedOf(const TValue& v);
// A pixel coordinate or size: the number truncated, anything not finite as 0.
int Int(TMachine& m, const TValue& v);
int Field(TMachine& m, const TValue& object, const char* name);
uint32_t Colour(TMachine& m, const TValue& v);
// A ColorTransform's terms in 8.8 fixed point, as clips' colour transforms hold them.
TChannelTerms TermsOf(TMachine& m, const TValue& transform);
// A new BitmapData of the class, its surface already made; the machine is told of the bytes.
TValue Wrap(TMachine& m, std::shared_ptr<TBitmapSurface> surface);
TValue MakeRectangle(TMachine& m, double x, double y, double w, double h);

// A method on a live surface; on anything else it does nothing and gives fallback.
template <class TCall>
void Method(TMachine& m, TObject* proto, const char* name, TValue fallback, TCall call) {
    m.DefineMethod(proto, name, [call, fallback](TMachine& m, const TValue& self, TArgs args) -> TValue {
        TBitmapSurface* s = SurfaceOf(self);
        return s ? call(m, *s, args) : fallback;
    });
}

// The channel, blending, threshold, hit-test and noise methods.
void InstallPixelMethods(TMachine& m, TObject* proto);

}  // namespace quorlin::avm1::bitmapdata
