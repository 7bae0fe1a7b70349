/*
 * Sinks sit in a vector whose slot index plus one is the cookie. Advise appends a counted sink,
 * Unadvise releases it and nulls its slot, and Sinks hands out counted copies for firing events.
 * The container pointer is borrowed, and Disconnect, which the destructor also runs, drops it and
 * releases every sink.
 */
#include "player/control/ConnectionPoint.h"

namespace quorlin::control {

TConnectionPoint::TConnectionPoint(IConnectionPointContainer* container, REFIID iid, bool dispinterface)
    : TUnknownJoin(kOwnedByCreator), FContainer(container), FIid(iid), FDispinterface(dispinterface) {}

TConnectionPoint::~TConnectionPoint() { Disconnect(); }

void* TConnectionPoint::FindInterface(REFIID iid) {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IConnectionPoint)) {
        return static_cast<IConnectionPoint*>(this);
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE TConnectionPoint::GetConnectionInterface(IID* iid) {
    if (!iid) return E_POINTER;
    *iid = FIid;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
    if (!container) return E_POINTER;
    *container = FContainer;
    if (!FContainer) return E_UNEXPECTED;
    FContainer->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
    if (!cookie) return E_POINTER;
    *cookie = 0;
    if (!sink) return E_POINTER;
    IUnknown* typed = nullptr;
    // The sink is asked for the point's own interface first, and a dispinterface point then falls
    // back to IDispatch. The reference that QueryInterface adds is the one the slot keeps.
    if (FAILED(sink->QueryInterface(FIid, reinterpret_cast<void**>(&typed))) &&
        (!FDispinterface || FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&typed))))) {
        return CONNECT_E_CANNOTCONNECT;
    }
    FSinks.push_back(typed);
    *cookie = static_cast<DWORD>(FSinks.size());
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TConnectionPoint::Unadvise(DWORD cookie) {
    if (cookie == 0 || cookie > FSinks.size() || !FSinks[cookie - 1]) return CONNECT_E_NOCONNECTION;
    FSinks[cookie - 1]->Release();
    FSinks[cookie - 1] = nullptr;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TConnectionPoint::EnumConnections(IEnumConnections** connections) {
    if (connections) *connections = nullptr;
    return E_NOTIMPL;
}

std::vector<IUnknown*> TConnectionPoint::Sinks() const {
    std::vector<IUnknown*> sinks;
    for (IUnknown* sink : FSinks) {
        if (!sink) continue;
        sink->AddRef();
        sinks.push_back(sink);
    }
    return sinks;
}

void TConnectionPoint::Disconnect() {
    FContainer = nullptr;
    for (IUnknown*& sink : FSinks) {
        if (sink) sink->Release();
        sink = nullptr;
    }
}

}  // namespace quorlin::control
