#pragma once
// The enumerator of the control's connection points: a snapshot, each point counted.

#include <ocidl.h>

#include <vector>

#include "common/com/Unknown.h"

namespace quorlin::control {

class TConnectionPointEnum final : public TUnknownOf<IEnumConnectionPoints> {
public:
    TConnectionPointEnum(std::vector<IConnectionPoint*> points, size_t position = 0);  // adds its references

    HRESULT STDMETHODCALLTYPE Next(ULONG count, IConnectionPoint** points, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumConnectionPoints** clone) override;

private:
    ~TConnectionPointEnum();
    void* FindInterface(REFIID iid) override;

    std::vector<IConnectionPoint*> FPoints;
    size_t FPosition;
};

}  // namespace quorlin::control
