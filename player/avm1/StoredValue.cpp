#include "player/avm1/StoredValue.h"

#include "player/avm1/Array.h"
#include "player/avm1/ClipObject.h"
#include "player/avm1/DateObject.h"
#include "player/avm1/Error.h"
#include "player/avm1/Machine.h"

#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

// The bytes, one letter per value: u undefined, n null, t and f, d<number>; a number,
// s<length>:<bytes> a string, D<number>; a date, a<count>:<values> an array,
// o<count>:<name value pairs> an object, r<index>; the index-th array, date or object
// written before.

namespace quorlin::avm1::StoredValue {

namespace {

std::string NumberText(double d) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", d);
    return text;
}

class TWriter {
public:
    explicit TWriter(TMachine& m) : FMachine(m) {}

    void Write(const TValue& v, int depth) {
        FMachine.Charge(1);
        CheckStringLength(FOut.size());
        switch (v.Kind()) {
        case TValueKind::Undefined: FOut += 'u'; return;
        case TValueKind::Null: FOut += 'n'; return;
        case TValueKind::Boolean: FOut += v.AsBoolean() ? 't' : 'f'; return;
        case TValueKind::Number: FOut += 'd' + NumberText(v.AsNumber()) + ';'; return;
        case TValueKind::String: WriteString(v.AsString()); return;
        case TValueKind::Object: WriteObject(v.AsObject(), depth); return;
        }
    }

    std::string Take() { return std::move(FOut); }

private:
    void WriteString(const std::string& s) {
        FMachine.ChargeBytes(s.size());
        FOut += 's' + std::to_string(s.size()) + ':' + s;
    }

    void WriteObject(TObject* o, int depth) {
        if (o->IsFunction() || dynamic_cast<TClipObject*>(o) || depth >= kMaxDepth) {
            FOut += 'u';
            return;
        }
        if (auto seen = FSeen.find(o); seen != FSeen.end()) {
            FOut += 'r' + std::to_string(seen->second) + ';';
            return;
        }
        FSeen.emplace(o, FSeen.size());
        if (auto* date = dynamic_cast<TDateObject*>(o)) {
            FOut += 'D' + NumberText(date->Time()) + ';';
            return;
        }
        if (auto* array = dynamic_cast<TArrayObject*>(o)) {
            const std::vector<TValue> items = array->Items();
            FOut += 'a' + std::to_string(items.size()) + ':';
            for (const TValue& item : items)
                Write(item, depth + 1);
            return;
        }
        std::vector<std::string> names;
        o->OwnKeys(names);
        FOut += 'o' + std::to_string(names.size()) + ':';
        for (const std::string& name : names) {
            WriteString(name);
            Write(FMachine.GetMember(TValue(o), name), depth + 1);
        }
    }

    TMachine& FMachine;
    std::string FOut;
    std::unordered_map<TObject*, size_t> FSeen;
};

class TReader {
public:
    TReader(TMachine& m, const std::string& bytes) : FMachine(m), FIn(bytes) {}

    std::optional<TValue> Read(int depth) {
        if (FPos >= FIn.size() || depth > kMaxDepth)
            return std::nullopt;
        FMachine.Charge(1);
        switch (FIn[FPos++]) {
        case 'u': return TValue();
        case 'n': return TValue::Null();
        case 't': return TValue(true);
        case 'f': return TValue(false);
        case 'd': {
            auto number = Number();
            return number ? std::optional<TValue>(TValue(*number)) : std::nullopt;
        }
        case 's': {
            auto text = String();
            return text ? std::optional<TValue>(TValue(std::move(*text))) : std::nullopt;
        }
        case 'D': return Date();
        case 'a': return Array(depth);
        case 'o': return Object(depth);
        case 'r': {
            auto index = Count(';');
            if (!index || *index >= FObjects.size())
                return std::nullopt;
            return TValue(FObjects[*index]);
        }
        default: return std::nullopt;
        }
    }

    bool AtEnd() const { return FPos == FIn.size(); }

private:
    // Digits up to end, at most as many as the bytes left could hold.
    std::optional<size_t> Count(char end) {
        size_t n = 0, digits = 0;
        while (FPos < FIn.size() && FIn[FPos] >= '0' && FIn[FPos] <= '9' && digits < 9) {
            n = n * 10 + size_t(FIn[FPos++] - '0');
            ++digits;
        }
        if (digits == 0 || FPos >= FIn.size() || FIn[FPos] != end || n > FIn.size())
            return std::nullopt;
        ++FPos;
        return n;
    }

    std::optional<double> Number() {
        const size_t end = FIn.find(';', FPos);
        if (end == std::string::npos || end - FPos > 32)
            return std::nullopt;
        const std::string text = FIn.substr(FPos, end - FPos);
        char* stop = nullptr;
        const double d = std::strtod(text.c_str(), &stop);
        if (text.empty() || stop != text.c_str() + text.size())
            return std::nullopt;
        FPos = end + 1;
        return d;
    }

    std::optional<std::string> String() {
        auto length = Count(':');
        if (!length || *length > FIn.size() - FPos)
            return std::nullopt;
        std::string s = FIn.substr(FPos, *length);
        FPos += *length;
        return s;
    }

    std::optional<TValue> Date() {
        auto time = Number();
        if (!time)
            return std::nullopt;
        TObject* date = FMachine.Heap().Make<TDateObject>(FMachine.DatePrototype(), *time);
        FObjects.push_back(date);
        return TValue(date);
    }

    std::optional<TValue> Array(int depth) {
        auto count = Count(':');
        if (!count)
            return std::nullopt;
        TArrayObject* array = FMachine.NewArray();
        FObjects.push_back(array);
        for (size_t i = 0; i < *count; ++i) {
            auto item = Read(depth + 1);
            if (!item)
                return std::nullopt;
            array->Items().push_back(std::move(*item));
        }
        FMachine.Account(*count * sizeof(TValue));
        return TValue(array);
    }

    std::optional<TValue> Object(int depth) {
        auto count = Count(':');
        if (!count)
            return std::nullopt;
        TObject* o = FMachine.NewObject();
        FObjects.push_back(o);
        for (size_t i = 0; i < *count; ++i) {
            if (FPos >= FIn.size() || FIn[FPos++] != 's')
                return std::nullopt;
            auto name = String();
            auto value = name ? Read(depth + 1) : std::nullopt;
            if (!value)
                return std::nullopt;
            o->SetOwn(FMachine, *name, *value);
        }
        return TValue(o);
    }

    TMachine& FMachine;
    const std::string& FIn;
    size_t FPos = 0;
    std::vector<TObject*> FObjects;
};

}  // namespace

std::string Encode(TMachine& m, const TValue& value) {
    TWriter writer(m);
    writer.Write(value, 0);
    return writer.Take();
}

std::optional<TValue> Decode(TMachine& m, const std::string& bytes) {
    m.ChargeBytes(bytes.size());
    TReader reader(m, bytes);
    std::optional<TValue> value = reader.Read(0);
    return value && reader.AtEnd() ? value : std::nullopt;
}

}  // namespace quorlin::avm1::StoredValue
