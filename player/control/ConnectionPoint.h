#pragma once
// One outgoing interface of the control and the sinks connected to it.

#include <ocidl.h>
#include <olectl.h>

#include <vector>

#include "common/com/Unknown.h"

namespace quorlin::control {

class TConnectionPoint final : public TUnknownOf<IConnectionPoint> {
public:
    // A point for a dispinterface also takes sinks that answer IDispatch alone: they are
    // called through it all the same.
    TConnectionPoint(IConnectionPointContainer* container, REFIID iid, bool dispinterface = false);

    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** container) override;
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** connections) override;

    // The sinks, each with a reference the caller must release.
    std::vector<IUnknown*> Sinks() const;
    // The container is going: forget it and every sink.
    void Disconnect();

private:
    ~TConnectionPoint();
    void* FindInterface(REFIID iid) override;

    IConnectionPointContainer* FContainer;  // not counted: it owns this point
    IID FIid;
    bool FDispinterface;
    std::vector<IUnknown*> FSinks;  // index + 1 is the cookie; empty slots are null
};

}  // namespace quorlin::control
