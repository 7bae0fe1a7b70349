#pragma once
// IClassFactory over a class's own way of making its objects: refuses aggregation, reports
// a failed creation as an HRESULT (COM methods never throw), hands out the interface asked
// for or destroys the new object when it has none, and passes LockServer to the server.
//
// A class object derives from TClassFactory and gives NewObject and LockModule. It lives on
// the heap and dies with its last reference unless it overrides LastReleased.

#include <objbase.h>

#include "common/com/Unknown.h"

namespace quorlin {

class TClassFactory : public TUnknownOf<IClassFactory> {
public:
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) final;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) final;

protected:
    using TUnknownJoin::TUnknownJoin;

    void* FindInterface(REFIID iid) override;
    // A new object's identity, at count 0. May throw: std::bad_alloc becomes E_OUTOFMEMORY,
    // anything else (or nullptr) E_UNEXPECTED.
    virtual IUnknown* NewObject() = 0;
    // One lock more (true) or less on the server that makes this class.
    virtual void LockModule(bool lock) = 0;
};

}  // namespace quorlin
