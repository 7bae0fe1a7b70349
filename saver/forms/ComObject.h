#pragma once
// The base of the module's COM objects: the shared IUnknown of common/com, ISupportErrorInfo,
// and the count of live objects that keeps a local server running.
//
// A class derives from TComObjectOf<its interfaces...> and overrides FindInterface to answer
// its own interfaces before the base's. A new object starts at count 0; the creator's first
// interface reference takes it to 1.

#include <objbase.h>
#include <oaidl.h>

#include "common/com/Unknown.h"

namespace quorlin {

class TComServer;

class TComObject : public TUnknownOf<ISupportErrorInfo> {
public:
    TComObject() = default;
    ~TComObject() override;

    // S_OK for an interface the object implements, S_FALSE otherwise.
    HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID iid) override;

    // The object's identity: the IUnknown every QueryInterface for it returns.
    IUnknown* Identity() { return static_cast<ISupportErrorInfo*>(this); }

    // Objects made by a class factory are counted among the server's live objects.
    void CountWith(TComServer& server);

protected:
    void* FindInterface(REFIID iid) override;

private:
    TComServer* FServer = nullptr;
};

// Joins the shared IUnknown to every interface the derived class adds.
template <class... TInterfaces>
using TComObjectOf = TUnknownJoin<TComObject, TInterfaces...>;

}  // namespace quorlin
