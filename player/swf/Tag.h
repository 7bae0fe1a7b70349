#pragma once
// A tag as stored: its code and its body bytes. Every tag of a file is kept in this
// form, so unknown tags survive a read and a write unchanged; the record types decode
// the tags they know from it.

#include "player/swf/TagCode.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

namespace quorlin::swf {

// The bytes of a tag's body. A tag read from a file is a view into the buffer the file
// was read into, which it keeps alive: reading a movie copies no tag. A tag a writer
// makes owns its bytes; changing a body (tests damage tags so) first makes it a copy
// of its own.
class TTagBody {
public:
    TTagBody() = default;
    TTagBody(std::vector<uint8_t> bytes);
    TTagBody(std::initializer_list<uint8_t> bytes) : TTagBody(std::vector<uint8_t>(bytes)) {}
    TTagBody(std::shared_ptr<const std::vector<uint8_t>> buffer, size_t offset, size_t size);

    const uint8_t* data() const { return FBuffer ? FBuffer->data() + FOffset : nullptr; }
    size_t size() const { return FSize; }
    bool empty() const { return FSize == 0; }
    const uint8_t* begin() const { return data(); }
    const uint8_t* end() const { return data() + FSize; }
    uint8_t operator[](size_t i) const { return data()[i]; }
    operator std::span<const uint8_t>() const { return {data(), FSize}; }
    // size bytes from offset, sharing the buffer.
    TTagBody Sub(size_t offset, size_t size) const;

    uint8_t& operator[](size_t i) { return Own()[i]; }
    void resize(size_t n) { Own().resize(n), FSize = n; }
    template <class It>
    void insert(const uint8_t* at, It first, It last) {
        size_t index = size_t(at - begin());
        std::vector<uint8_t> added(first, last);  // the range may lie in this very buffer
        std::vector<uint8_t>& bytes = Own();
        bytes.insert(bytes.begin() + std::ptrdiff_t(index), added.begin(), added.end());
        FSize = bytes.size();
    }

    bool operator==(const TTagBody& other) const;

private:
    std::vector<uint8_t>& Own();

    std::shared_ptr<const std::vector<uint8_t>> FBuffer;
    size_t FOffset = 0;
    size_t FSize = 0;
    bool FOwned = false;  // FBuffer was made here, as a vector that may change
};

struct TTag {
    uint16_t Code = 0;
    TTagBody Body;

    TagCode Kind() const { return TagCode(Code); }
    bool operator==(const TTag&) const = default;
};

// The tags of a tag stream (the file body after the header, or the inside of a sprite)
// up to the End tag, which is consumed but not returned. A stream that simply runs out
// is accepted; a tag whose length runs past it is a TSwfError.
std::vector<TTag> ReadTags(std::span<const uint8_t> stream, const char* what = "tag stream");
// The same, each body a view into stream's buffer.
std::vector<TTag> ReadTags(const TTagBody& stream, const char* what = "tag stream");

// The tags followed by an End tag. Bitmap tags always get the long header, as some
// players expect; other tags get it only when their body needs it.
std::vector<uint8_t> WriteTags(const std::vector<TTag>& tags);

}  // namespace quorlin::swf
