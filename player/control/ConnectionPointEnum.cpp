/*
 * Hands out a fixed list of connection points from a cursor. The constructor adds a reference to
 * each point and the destructor releases them. Next gives the caller references of its own, and
 * Clone copies both the list and the cursor into an enumerator that counts the points again.
 */
#include "player/control/ConnectionPointEnum.h"

#include <new>

namespace quorlin::control {

TConnectionPointEnum::TConnectionPointEnum(std::vector<IConnectionPoint*> points, size_t position)
    : TUnknownJoin(kOwnedByCreator), FPoints(std::move(points)), FPosition(position) {
    for (IConnectionPoint* point : FPoints) point->AddRef();
}

TConnectionPointEnum::~TConnectionPointEnum() {
    for (IConnectionPoint* point : FPoints) point->Release();
}

void* TConnectionPointEnum::FindInterface(REFIID iid) {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IEnumConnectionPoints)) {
        return static_cast<IEnumConnectionPoints*>(this);
    }
    return nullptr;
}

HRESULT STDMETHODCALLTYPE TConnectionPointEnum::Next(ULONG count, IConnectionPoint** points, ULONG* fetched) {
    if (!points) return E_POINTER;
    if (count > 1 && !fetched) return E_INVALIDARG;  // as IEnumXXXX documents it
    ULONG given = 0;
    while (given < count && FPosition < FPoints.size()) {
        points[given] = FPoints[FPosition++];
        points[given]->AddRef();
        ++given;
    }
    if (fetched) *fetched = given;
    // S_FALSE means the list ran out first: with 3 points and the position at 2, Next(2) gives one
    // point and sets fetched to 1.
    return given == count ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE TConnectionPointEnum::Skip(ULONG count) {
    const size_t left = FPoints.size() - FPosition;
    // The step is clamped to what is left, so FPosition never passes the end: Skip(5) with 2 left
    // moves 2 and gives S_FALSE.
    FPosition += count < left ? count : left;
    return count <= left ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE TConnectionPointEnum::Reset() {
    FPosition = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TConnectionPointEnum::Clone(IEnumConnectionPoints** clone) {
    if (!clone) return E_POINTER;
    *clone = new (std::nothrow) TConnectionPointEnum(FPoints, FPosition);
    return *clone ? S_OK : E_OUTOFMEMORY;
}

}  // namespace quorlin::control
