#include "player/swf/Movie.h"

#include "player/swf/ByteReader.h"
#include "player/swf/ByteWriter.h"
#include "player/swf/SwfError.h"
#include "player/swf/Zlib.h"

namespace quorlin::swf {

namespace {

constexpr size_t kHeaderSize = 8;
// The header's length can claim 4 GB from a few bytes of zlib stream; no movie this
// player is meant for comes near this.
constexpr size_t kMaxBodyLength = size_t(64) << 20;

// The tags are views into the body, which they keep alive: no tag is copied.
TMovie ReadBody(std::vector<uint8_t> bytes, TMovie movie) {
    TTagBody body(std::move(bytes));
    TByteReader r(body, "movie header");
    movie.Frame = ReadRect(r);
    movie.FrameRate = r.U16();
    movie.FrameCount = r.U16();
    movie.Tags = ReadTags(body.Sub(r.Position(), r.Remaining()), "main timeline");
    return movie;
}

}  // namespace

TMovie ReadMovie(std::span<const uint8_t> file) {
    TByteReader r(file, "SWF header");
    if (file.size() < kHeaderSize) {
        throw TSwfError("SWF header: file of " + std::to_string(file.size()) + " bytes is shorter than its header");
    }
    auto signature = r.Bytes(3);
    TMovie movie;
    if (signature[1] != 'W' || signature[2] != 'S' || (signature[0] != 'F' && signature[0] != 'C')) {
        throw TSwfError("SWF header: signature is neither FWS nor CWS");
    }
    movie.Compressed = signature[0] == 'C';
    movie.Version = r.U8();
    uint32_t length = r.U32();
    if (length < kHeaderSize) throw TSwfError("SWF header: length field " + std::to_string(length) + " is below 8");
    size_t bodyLength = length - kHeaderSize;
    if (movie.Compressed) {
        if (bodyLength > kMaxBodyLength) {
            throw TSwfError("SWF header: length field " + std::to_string(length) + " is beyond the " +
                            std::to_string(kMaxBodyLength) + " bytes a compressed movie may inflate to");
        }
        return ReadBody(Inflate(r.Rest(), bodyLength, "compressed SWF body"), std::move(movie));
    }
    if (bodyLength > r.Remaining()) {
        throw TSwfError("SWF header: length field " + std::to_string(length) + " exceeds the file's " +
                        std::to_string(file.size()) + " bytes");
    }
    auto body = r.Bytes(bodyLength);
    return ReadBody(std::vector<uint8_t>(body.begin(), body.end()), std::move(movie));
}

std::vector<uint8_t> WriteMovie(const TMovie& movie) {
    TByteWriter body;
    WriteRect(body, movie.Frame);
    body.U16(movie.FrameRate);
    body.U16(movie.FrameCount);
    body.Bytes(WriteTags(movie.Tags));

    TByteWriter file;
    file.U8(movie.Compressed ? 'C' : 'F');
    file.U8('W');
    file.U8('S');
    file.U8(movie.Version);
    file.U32(uint32_t(kHeaderSize + body.Size()));
    file.Bytes(movie.Compressed ? Deflate(body.Data(), 9) : body.Data());
    return file.Take();
}

}  // namespace quorlin::swf
