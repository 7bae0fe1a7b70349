#pragma once
// An owning reference to a COM interface: released by the destructor on every path.
// Copies add a reference, moves hand theirs over.

#include <objbase.h>

#include <cstddef>
#include <utility>

namespace quorlin {

template <class T>
class TComPtr {
public:
    TComPtr() = default;
    TComPtr(std::nullptr_t) {}
    // Adds a reference of its own; the caller keeps the one it had (if any).
    explicit TComPtr(T* pointer) : FPointer(pointer) {
        if (FPointer) FPointer->AddRef();
    }
    TComPtr(const TComPtr& other) : TComPtr(other.FPointer) {}
    TComPtr(TComPtr&& other) noexcept : FPointer(std::exchange(other.FPointer, nullptr)) {}
    ~TComPtr() { Reset(); }

    TComPtr& operator=(TComPtr other) noexcept {
        std::swap(FPointer, other.FPointer);
        return *this;
    }

    // Takes over a reference that the caller already holds (an out parameter's result).
    static TComPtr Attach(T* pointer) {
        TComPtr result;
        result.FPointer = pointer;
        return result;
    }
    // Hands the reference over to the caller, who must release it.
    T* Detach() { return std::exchange(FPointer, nullptr); }
    void Reset() {
        if (T* old = std::exchange(FPointer, nullptr)) old->Release();
    }

    T* Get() const { return FPointer; }
    T* operator->() const { return FPointer; }
    explicit operator bool() const { return FPointer != nullptr; }

    // For out parameters: drops the current reference and lends the slot.
    T** Put() {
        Reset();
        return &FPointer;
    }
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }

    // Asks for another interface of the same object into target; E_POINTER when empty.
    template <class U>
    HRESULT As(TComPtr<U>& target) const {
        return As(__uuidof(U), target);
    }
    // The same for an interface known by its IID alone (a dispinterface, an IID of ours).
    template <class U>
    HRESULT As(REFIID iid, TComPtr<U>& target) const {
        target.Reset();
        if (!FPointer) return E_POINTER;
        return FPointer->QueryInterface(iid, target.PutVoid());
    }
    // The other interface, or an empty pointer when the object has none.
    template <class U>
    TComPtr<U> As(REFIID iid) const {
        TComPtr<U> target;
        As(iid, target);
        return target;
    }

private:
    T* FPointer = nullptr;
};

}  // namespace quorlin
