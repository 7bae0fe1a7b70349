#include "player/render/SpanOps.h"

#include <atomic>

#include "player/render/SpanOpsTables.h"

namespace quorlin::render {

namespace {

bool ProcessorRunsAvx2() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    // False too where the system does not save the wide registers.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

const TSpanOps* Best() {
    if (const TSpanOps* ops = SpanOpsFor(TSpanIsa::Avx2)) return ops;
    if (const TSpanOps* ops = SpanOpsFor(TSpanIsa::Sse2)) return ops;
    return &kScalarSpanOps;
}

std::atomic<const TSpanOps*> gInUse{nullptr};

}  // namespace

const TSpanOps* SpanOpsFor(TSpanIsa isa) {
    switch (isa) {
        case TSpanIsa::Scalar:
            return &kScalarSpanOps;
        case TSpanIsa::Sse2:
            return Sse2SpanOps();
        case TSpanIsa::Avx2:
            return ProcessorRunsAvx2() ? Avx2SpanOps() : nullptr;
    }
    return nullptr;
}

const TSpanOps& SpanOps() {
    const TSpanOps* ops = gInUse.load(std::memory_order_acquire);
    if (!ops) {
        ops = Best();
        gInUse.store(ops, std::memory_order_release);
    }
    return *ops;
}

bool UseSpanIsa(TSpanIsa isa) {
    const TSpanOps* ops = SpanOpsFor(isa);
    if (!ops) return false;
    gInUse.store(ops, std::memory_order_release);
    return true;
}

}  // namespace quorlin::render
