#pragma once
// IUnknown, written once for every COM object of ours: one interlocked reference count for
// all the interfaces of an object, destruction by the Release that brings it to 0, and a
// QueryInterface that asks the class's FindInterface.
//
// A class derives from TUnknownOf<its interfaces...> and overrides FindInterface to map each
// IID it answers, IID_IUnknown among them, to the interface pointer (without a reference).
// A class that adds interfaces to a base of this kind derives from
// TUnknownJoin<TBase, more interfaces...> and answers the new ones before TBase's.
//
// A new object starts at count 0 unless its class passes kOwnedByCreator to the base: an
// object made with new and handed straight to one owner starts at 1, for that owner.

#include <objbase.h>

namespace quorlin {

class TUnknownBase {
public:
    TUnknownBase(const TUnknownBase&) = delete;
    TUnknownBase& operator=(const TUnknownBase&) = delete;

protected:
    static constexpr LONG kOwnedByCreator = 1;

    explicit TUnknownBase(LONG count = 0) : FRefCount(count) {}
    virtual ~TUnknownBase() = default;

    // The pointer for iid without a reference, or nullptr for an interface the object lacks.
    virtual void* FindInterface(REFIID iid) = 0;
    // The last reference is gone: destroys the object. An object whose lifetime someone
    // else owns (a class object kept by its server) overrides this to do nothing.
    virtual void LastReleased() { delete this; }

    ULONG Count() const { return static_cast<ULONG>(FRefCount); }

    HRESULT InternalQueryInterface(REFIID iid, void** object);
    ULONG InternalAddRef();
    ULONG InternalRelease();

private:
    volatile LONG FRefCount;
};

// Joins the single count of TBase to every interface the derived class adds: the three
// methods below are the final ones for all of them.
template <class TBase, class... TInterfaces>
class TUnknownJoin : public TBase, public TInterfaces... {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        return this->InternalQueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return this->InternalAddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return this->InternalRelease(); }

protected:
    using TBase::TBase;
};

template <class... TInterfaces>
using TUnknownOf = TUnknownJoin<TUnknownBase, TInterfaces...>;

}  // namespace quorlin
