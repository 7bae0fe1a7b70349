#include "player/swf/ActionReader.h"

#include "player/swf/ActionName.h"
#include "player/swf/SwfError.h"

namespace quorlin::swf {

namespace {

std::string Copy(std::string_view s) { return std::string(s); }

TActionPush ReadPush(TActionPayloadReader& r) {
    TActionPush push;
    while (!r.AtEnd()) push.Values.push_back(r.PushValue().Value());
    return push;
}

TActionConstantPool ReadConstantPool(TActionPayloadReader& r) {
    TActionConstantPool pool;
    uint16_t count = r.U16();
    for (uint16_t i = 0; i < count; ++i) pool.Strings.push_back(Copy(r.String()));
    return pool;
}

TActionDefineFunction ReadDefineFunction(TActionPayloadReader& r) {
    TActionDefineFunction f;
    f.Name = Copy(r.String());
    uint16_t count = r.U16();
    for (uint16_t i = 0; i < count; ++i) f.Params.push_back(Copy(r.String()));
    f.CodeSize = r.U16();
    return f;
}

TActionDefineFunction2 ReadDefineFunction2(TActionPayloadReader& r) {
    TActionDefineFunction2 f;
    f.Name = Copy(r.String());
    uint16_t count = r.U16();
    f.RegisterCount = r.U8();
    f.Flags = r.U16();
    for (uint16_t i = 0; i < count; ++i) {
        TFunction2Param p;
        p.Register = r.U8();
        p.Name = Copy(r.String());
        f.Params.push_back(std::move(p));
    }
    f.CodeSize = r.U16();
    return f;
}

TActionTry ReadTry(TActionPayloadReader& r) {
    TActionTry t;
    uint8_t flags = r.U8();
    t.HasCatch = flags & 1;
    t.HasFinally = flags & 2;
    t.CatchInRegister = flags & 4;
    t.TrySize = r.U16();
    t.CatchSize = r.U16();
    t.FinallySize = r.U16();
    if (t.CatchInRegister) {
        t.CatchRegister = r.U8();
    } else {
        t.CatchName = Copy(r.String());
    }
    return t;
}

TActionGotoFrame2 ReadGotoFrame2(TActionPayloadReader& r) {
    TActionGotoFrame2 g;
    uint8_t flags = r.U8();
    g.Play = flags & 1;
    if (flags & 2) g.SceneBias = r.U16();
    return g;
}

}  // namespace

TActionData ReadPayload(const TActionRecord& action) {
    if (!HasPayload(action.Code)) return std::monostate{};
    TActionPayloadReader r(action);
    switch (action.Op()) {
        case ActionCode::Push: return ReadPush(r);
        case ActionCode::ConstantPool: return ReadConstantPool(r);
        case ActionCode::GotoFrame: return TActionGotoFrame{r.U16()};
        case ActionCode::GetURL: {
            TActionGetUrl g;
            g.Url = Copy(r.String());
            g.Target = Copy(r.String());
            return g;
        }
        case ActionCode::StoreRegister: return TActionStoreRegister{r.U8()};
        case ActionCode::WaitForFrame: {
            TActionWaitForFrame w;
            w.Frame = r.U16();
            w.SkipCount = r.U8();
            return w;
        }
        case ActionCode::WaitForFrame2: return TActionWaitForFrame2{r.U8()};
        case ActionCode::SetTarget:
        case ActionCode::GoToLabel: return TActionName{Copy(r.String())};
        case ActionCode::Jump:
        case ActionCode::If: return TActionBranch{r.S16()};
        case ActionCode::GetURL2: return TActionGetUrl2{r.U8()};
        case ActionCode::GotoFrame2: return ReadGotoFrame2(r);
        case ActionCode::DefineFunction: return ReadDefineFunction(r);
        case ActionCode::DefineFunction2: return ReadDefineFunction2(r);
        case ActionCode::Try: return ReadTry(r);
        case ActionCode::With: return TActionWith{r.U16()};
        case ActionCode::Call: return std::monostate{};
        default: {
            auto bytes = r.Rest();
            return TActionRaw{{bytes.begin(), bytes.end()}};
        }
    }
}

TActionRecord ReadActionRecord(std::span<const uint8_t> block, uint32_t offset) {
    if (offset >= block.size()) {
        throw TSwfError("action offset " + std::to_string(offset) + " lies outside the block of " +
                        std::to_string(block.size()) + " bytes");
    }
    TActionRecord a;
    a.Offset = offset;
    a.Code = block[offset];
    if (!HasPayload(a.Code)) {
        a.Size = 1;
        return a;
    }
    size_t left = block.size() - offset;
    if (left < 3) {
        throw TSwfError("action " + ActionName(a.Code) + " at offset " + std::to_string(offset) +
                        " is cut off before its length");
    }
    uint32_t length = uint32_t(block[offset + 1]) | uint32_t(block[offset + 2]) << 8;
    if (length > left - 3) {
        throw TSwfError("action " + ActionName(a.Code) + " at offset " + std::to_string(offset) + " claims " +
                        std::to_string(length) + " bytes, past the end of its block");
    }
    a.Size = 3 + length;
    a.Payload = block.subspan(offset + 3, length);
    return a;
}

TAction ReadAction(std::span<const uint8_t> block, uint32_t offset) {
    TActionRecord record = ReadActionRecord(block, offset);
    TAction a;
    a.Offset = record.Offset;
    a.Code = record.Code;
    a.Size = record.Size;
    a.Data = ReadPayload(record);
    return a;
}

std::vector<TAction> ReadActions(std::span<const uint8_t> block, std::string& error) {
    std::vector<TAction> actions;
    try {
        uint32_t offset = 0;
        // Ends of the bodies we are inside; an End inside a body does not end the block.
        std::vector<uint32_t> bodyEnds;
        while (offset < block.size()) {
            while (!bodyEnds.empty() && offset >= bodyEnds.back()) bodyEnds.pop_back();
            TAction a = ReadAction(block, offset);
            offset += a.Size;
            if (uint32_t body = a.BodySize()) {
                if (body > block.size() - offset) {
                    throw TSwfError("action " + ActionName(a.Code) + " at offset " + std::to_string(a.Offset) +
                                    ": body of " + std::to_string(body) + " bytes runs past the block end");
                }
                bodyEnds.push_back(offset + body);
            }
            bool end = a.Op() == ActionCode::End && bodyEnds.empty();
            actions.push_back(std::move(a));
            if (end) break;
        }
    } catch (const TSwfError& e) {
        error = e.what();
    }
    return actions;
}

std::vector<TAction> ReadActions(std::span<const uint8_t> block) {
    std::string error;
    std::vector<TAction> actions = ReadActions(block, error);
    if (!error.empty()) throw TSwfError(error);
    return actions;
}

}  // namespace quorlin::swf
