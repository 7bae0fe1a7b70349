#pragma once
// The enumerator of the control's connection points: a snapshot, each point counted.

#include <ocidl.h>

#include <vector>

namespace quorlin::control {

class TConnectionPointEnum final : public IEnumConnectionPoints {
public:
    TConnectionPointEnum(std::vector<IConnectionPoint*> points, size_t position = 0);  // adds its references

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE Next(ULONG count, IConnectionPoint** points, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumConnectionPoints** clone) override;

private:
    ~TConnectionPointEnum();

    long FRefCount = 1;
    std::vector<IConnectionPoint*> FPoints;
    size_t FPosition;
};

}  // namespace quorlin::control
