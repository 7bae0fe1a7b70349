#pragma once
// The enumerator that IOleObject::EnumVerbs gives: the verbs the control carries out, in
// the order a container lists them. Each verb's name is the caller's to free with
// CoTaskMemFree, as for every string an OLE enumerator hands out; the standard verbs
// (negative numbers) have none.

#include <oleidl.h>

#include "common/com/Unknown.h"

namespace quorlin::control {

class TVerbEnum final : public TUnknownOf<IEnumOLEVERB> {
public:
    explicit TVerbEnum(size_t position = 0);  // the count starts at 1, for the creator

    HRESULT STDMETHODCALLTYPE Next(ULONG count, LPOLEVERB verbs, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumOLEVERB** clone) override;

private:
    ~TVerbEnum() = default;
    void* FindInterface(REFIID iid) override;

    size_t FPosition;
};

}  // namespace quorlin::control
