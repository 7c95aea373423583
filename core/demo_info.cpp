// The demo reader. Every constant and format below is cited beside it from the clients' own
// sources, as fetched when it was written:
//   ioq3      ioquake/ioq3 (be7f0cf, 2026)
//   quake3e   ec-/Quake3e (f8372fd); oDFe, JBustos22/oDFe (4abe21c), is Quake3e's code here
//   cnq3      shubin/cnqc (25e5bb9), a fork of CNQ3 1.53; its demo code is CNQ3's
//   yquake2   yquake2/yquake2 (69599f5, the engine that recorded tests/data/demos/q2)
//   q2pro     skullernet/q2pro (3aa0d40)
//   r1q2      tastyspleen/r1q2-archive (dfe96b7, b8012)
// No Quake 3 client of these writes anything the others do not read: the block format, the
// message commands and the entity fields are the same in all of them, and CNQ3 writes only
// protocol 68 (cnq3 code/client/cl_main.cpp CL_Record_f).
#include "demo_info.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <memory>

#include "platform.h"

namespace wrax {

namespace {

// ---------------------------------------------------------------------------------------------
// Text as the game shows it

enum class Charset { Quake2, Quake3 };

bool IsSpace(char c) {
    return c == ' ';
}

// The text without what draws nothing or only colours the rest, cut to `bound` bytes.
std::string Shown(std::string_view raw, size_t bound, Charset charset) {
    std::string out;
    out.reserve(std::min(raw.size(), bound + 1));
    for (size_t at = 0; at < raw.size() && out.size() <= bound; ++at) {
        auto c = static_cast<unsigned char>(raw[at]);
        if (charset == Charset::Quake3) {
            // A colour code is '^' and any byte but '^' and NUL: the game code's rule, which draws
            // the names (quake3e code/qcommon/q_shared.h Q_IsColorString, as id's q_shared.h;
            // ioq3's engine console takes only ^[0-9a-zA-Z]).
            if (c == '^' && at + 1 < raw.size() && raw[at + 1] != '^' && raw[at + 1] != '\0') {
                ++at;
                continue;
            }
        } else {
            // Quake 2 draws a byte with its high bit set as the same character in another colour
            // (the conchars' second half).
            c &= 0x7F;
        }
        // Leading spaces are left out as they come.
        if (c >= 32 && c < 127 && !(out.empty() && IsSpace(static_cast<char>(c)))) {
            out += static_cast<char>(c);
        }
    }
    if (out.size() > bound) {
        out.resize(bound - 3);
        while (!out.empty() && IsSpace(out.back())) {
            out.pop_back();
        }
        out += "...";
    }
    while (!out.empty() && IsSpace(out.back())) {
        out.pop_back();
    }
    return out;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) {
            return false;
        }
    }
    return true;
}

// The value of `key` in an info string, "\key\value\key\value" with the first '\' optional,
// keys compared ignoring case; empty when missing (ioq3 code/qcommon/q_shared.c
// Info_ValueForKey).
std::string_view InfoValue(std::string_view info, std::string_view key) {
    if (!info.empty() && info.front() == '\\') {
        info.remove_prefix(1);
    }
    while (!info.empty()) {
        size_t keyEnd = info.find('\\');
        if (keyEnd == std::string_view::npos) {
            return {};
        }
        std::string_view name = info.substr(0, keyEnd);
        info.remove_prefix(keyEnd + 1);
        size_t valueEnd = std::min(info.find('\\'), info.size());
        std::string_view value = info.substr(0, valueEnd);
        if (SameIgnoringCase(name, key)) {
            return value;
        }
        info.remove_prefix(std::min(valueEnd + 1, info.size()));
    }
    return {};
}

// A small decimal number as atoi reads it, leading '-' allowed; nothing without digits.
std::optional<int> SmallNumber(std::string_view text) {
    bool negative = !text.empty() && text.front() == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    int value = 0;
    size_t digits = 0;
    while (digits < text.size() && digits < 6 && text[digits] >= '0' && text[digits] <= '9') {
        value = value * 10 + (text[digits] - '0');
        ++digits;
    }
    if (digits == 0) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

int32_t LittleLong(const unsigned char* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

// ---------------------------------------------------------------------------------------------
// What both games' parsers share

enum class BlockVerdict { Good, Bad };

// The players by slot, each name as shown, the last one a slot held: a player who left stays.
class PlayerSlots {
  public:
    explicit PlayerSlots(size_t count) : names_(count), spectators_(count) {}

    void Set(size_t slot, std::string_view rawName, bool spectator, Charset charset) {
        if (slot >= names_.size()) {
            return;
        }
        std::string name = Shown(rawName, kDemoPlayerBytes, charset);
        if (!name.empty()) {
            names_[slot] = std::move(name);
            spectators_[slot] = spectator;
        }
    }

    std::vector<DemoPlayer> Players(long recorder) const {
        std::vector<DemoPlayer> players;
        for (size_t slot = 0; slot < names_.size() && players.size() < kDemoMaxPlayers; ++slot) {
            if (!names_[slot].empty()) {
                players.push_back({names_[slot], static_cast<long>(slot) == recorder,
                                   static_cast<bool>(spectators_[slot])});
            }
        }
        return players;
    }

  private:
    std::vector<std::string> names_;
    std::vector<char> spectators_;
};

// A game's parser of whole blocks, which only the first and the last few blocks go through.
class Parser {
  public:
    Parser(DemoInfo& info, size_t slots) : info_(info), players_(slots) {}

    // `first`: the file's first block, which must start the demo.
    virtual BlockVerdict Block(const unsigned char* data, size_t size, bool first) = 0;

    bool Started() const { return started_; }
    // The first blocks are parsed up to the first frame's time, or as far as the parser can go.
    bool HeadDone() const { return last_.has_value() || stopped_; }
    // Blocks went unread since: the last time seen is not the demo's last.
    void ForgetLast() { last_.reset(); }

    void Finish() {
        info_.players = players_.Players(recorder_);
        // A time that went back is a later map's, whose frames count again: the time between is
        // not known.
        if (first_ && last_ && *last_ >= *first_) {
            info_.lengthMs = static_cast<uint32_t>(std::min<int64_t>(*last_ - *first_, UINT32_MAX));
        }
    }

  protected:
    ~Parser() = default;

    void Time(int64_t time) {
        if (!first_) {
            first_ = time;
        }
        last_ = time;
    }

    DemoInfo& info_;
    PlayerSlots players_;
    long recorder_ = -1;
    bool started_ = false;
    // Quake 2: what follows is not parsed (a disconnect, or a protocol not read in full).
    bool stopped_ = false;

  private:
    std::optional<int64_t> first_;
    std::optional<int64_t> last_;
};

// ---------------------------------------------------------------------------------------------
// The blocks, streamed

struct Framing {
    size_t headerBytes;     // before the message; its last four are the message's length
    uint32_t minimumBytes;  // of a message
    uint32_t maximumBytes;
};

// Read from the source into a buffer that holds, after the last compaction, the blocks the tail
// may still want (at most one largest block's bytes), the block being completed (at most another)
// and at least 32 KiB more. Past its end are kPaddingBytes more, so the Huffman decoder may load a
// few bytes past any message.
constexpr size_t kBufferBytes = 96 * 1024;
constexpr size_t kPaddingBytes = 8;
// The last blocks parsed in full, for the last frame's time: a block without a frame (a Quake 2
// disconnect, a Quake3e gamestate) may end the demo.
constexpr size_t kTailBlocks = 4;
// The walks at once over the blocks at hand, where each has kLaneBytes or more; a guessed start
// is looked for within kGuessBytes, by kGuessSteps blocks.
constexpr size_t kLanes = 4;
constexpr size_t kLaneBytes = 4096;
constexpr size_t kGuessBytes = 512;
constexpr int kGuessSteps = 6;
// How far ahead of a lane its bytes are asked for: the buffer was just written, mostly past the
// first cache, and each step's load waits on the last.
constexpr size_t kPrefetchBytes = 384;

class Blocks {
  public:
    Blocks(DemoSource& source, const Framing& framing)
        : source_(source),
          framing_(framing),
          header_(framing.headerBytes),
          minimum_(framing.minimumBytes),
          span_(framing.maximumBytes - framing.minimumBytes),
          limit_(framing.headerBytes + framing.maximumBytes),
          buffer_(new unsigned char[kBufferBytes + kPaddingBytes]()) {}

    bool Failed() const { return failed_; }

    // The first blocks parsed until the parser has its first frame's time, then only the framing
    // of each block, then the last few blocks parsed. The ending is the framing's, or a bad block
    // among those parsed.
    DemoEnding Read(Parser& parser) {
        const size_t header = framing_.headerBytes;
        size_t size = 0;
        for (bool first = true; first || !parser.HeadDone(); first = false) {
            if (DemoEnding ending = Next(size); ending != kWhole) {
                return ending;
            }
            if (parser.Block(buffer_.get() + pos_ + header, size, first) == BlockVerdict::Bad) {
                return DemoEnding::BadBlock;
            }
            pos_ += header + size;
        }
        // The framing alone, as the clients check it when they play: -1 ends the demo, a length
        // out of bounds is refused (ioq3 code/client/cl_main.c CL_ReadDemoMessage; q2pro
        // src/client/demo.c read_next_message, yquake2 src/server/sv_send.c SV_NextDemoChunk).
        // Where a block is not whole or not allowed, Next() fetches the rest or says how the demo
        // ends.
        DemoEnding ending;
        do {
            Walk();
        } while ((ending = Next(size)) == kWhole);
        size_t oldest = Oldest();
        if (oldest > 0) {
            parser.ForgetLast();
        }
        for (size_t block = oldest; block < blocks_; ++block) {
            const unsigned char* at = buffer_.get() + tail_[block % kTailBlocks];
            auto length = static_cast<size_t>(LittleLong(at + header - 4));
            if (parser.Block(at + header, length, false) == BlockVerdict::Bad) {
                return DemoEnding::BadBlock;
            }
        }
        return ending;
    }

  private:
    // Where the block at `at` ends, by its framing alone; nothing where it is not whole or not
    // allowed.
    const unsigned char* After(const unsigned char* at, const unsigned char* end) const {
        auto length = static_cast<uint32_t>(LittleLong(at + header_ - 4));
        if (static_cast<size_t>(end - at) < header_ || length - minimum_ > span_ ||
            length > static_cast<size_t>(end - at) - header_) {
            return nullptr;
        }
        return at + header_ + length;
    }

    // A block's start before `limit`: where kGuessSteps blocks in a row frame well from a
    // position at or after `from`, the end of the last. A walk from a wrong position that lands
    // on a right one goes on as the right walk does, so the end of a few is better than the
    // first.
    const unsigned char* Guess(const unsigned char* from, const unsigned char* limit,
                               const unsigned char* end) const {
        for (const unsigned char* start = from; start < from + kGuessBytes; ++start) {
            const unsigned char* at = start;
            for (int step = 0; at != nullptr && step < kGuessSteps; ++step) {
                at = After(at, end);
            }
            if (at != nullptr && at < limit) {
                return at;
            }
        }
        return nullptr;
    }

    // Walks the blocks at hand from pos_. Each block's start hangs on the last one's length, so a
    // walk waits on each load in turn: where the bytes are many, up to kLanes walks go in step,
    // from pos_ and from guessed starts, each up to the next one's start. A lane that lands on it
    // proves the next one's walk the true one; pos_ ends where the first lane that does not ended.
    void Walk() {
        const unsigned char* const end = buffer_.get() + end_;
        // Each lane's place and where it stops, as the place of a block's length (`field` bytes
        // in), its blocks and the places of its last ones.
        const size_t field = header_ - 4;
        const unsigned char* at[kLanes];
        const unsigned char* stop[kLanes];
        const unsigned char* last[kLanes][kTailBlocks];
        at[0] = buffer_.get() + pos_;
        size_t used = 1;
        size_t share = (end_ - pos_) / kLanes;
        for (; share >= kLaneBytes && used < kLanes; ++used) {
            const unsigned char* from = at[0] + used * share;
            if ((at[used] = Guess(from, from + share, end)) == nullptr) {
                break;
            }
        }
        for (size_t lane = 0; lane < kLanes; ++lane) {
            stop[lane] = (lane + 1 < used ? at[lane + 1] : end) + field;
            at[lane] = (lane < used ? at[lane] : end) + field;
        }
        // A lane's next block, where it starts before the lane's stop, is whole and is allowed.
        // Its length is loaded first, which the padding allows.
        const uintptr_t lengthsEnd = reinterpret_cast<uintptr_t>(end) - 4;
        const auto step = [&](const unsigned char*& place, size_t lane, size_t block) {
            auto length = static_cast<uint32_t>(LittleLong(place));
            if (place >= stop[lane] || length - minimum_ > span_ ||
                reinterpret_cast<uintptr_t>(place) + length > lengthsEnd) {
                return false;
            }
            last[lane][block % kTailBlocks] = place;
            place += header_ + length;
            __builtin_prefetch(place + kPrefetchBytes);
            return true;
        };
        // In step while every lane takes a block, so the loads go at once: `stalled` lanes took
        // one more than the rest before one could not.
        size_t steps = 0;
        size_t stalled = 0;
        while (used == kLanes) {
            size_t lane = 0;
            while (lane < kLanes && step(at[lane], lane, steps)) {
                ++lane;
            }
            if (lane < kLanes) {
                stalled = lane;
                break;
            }
            ++steps;
        }
        // Then each alone, in order, as far as the lanes before it prove it.
        for (size_t lane = 0; lane < used; ++lane) {
            size_t blocks = steps + (lane < stalled ? 1 : 0);
            while (step(at[lane], lane, blocks)) {
                ++blocks;
            }
            size_t counted = std::min(blocks, kTailBlocks);
            blocks_ += blocks - counted;
            for (size_t block = blocks - counted; block < blocks; ++block) {
                tail_[blocks_++ % kTailBlocks] =
                    static_cast<size_t>(last[lane][block % kTailBlocks] - field - buffer_.get());
            }
            pos_ = static_cast<size_t>(at[lane] - field - buffer_.get());
            if (at[lane] != stop[lane]) {
                break;
            }
        }
    }

    // Next()'s "a whole block is at pos_", which no demo ends with.
    static constexpr auto kWhole = static_cast<DemoEnding>(-1);

    // The block at pos_ by its framing, made whole in the buffer, its message's size in `size`;
    // else how the demo ends there.
    DemoEnding Next(size_t& size) {
        const size_t header = framing_.headerBytes;
        if (!Ensure(header)) {
            return DemoEnding::CutShort;
        }
        int32_t length = LittleLong(buffer_.get() + pos_ + header - 4);
        if (length == -1) {
            return DemoEnding::Finished;
        }
        if (length < static_cast<int32_t>(framing_.minimumBytes) ||
            length > static_cast<int32_t>(framing_.maximumBytes)) {
            return DemoEnding::BadBlock;
        }
        size = static_cast<size_t>(length);
        return Ensure(header + size) ? kWhole : DemoEnding::CutShort;
    }

    // The first of the last blocks the tail parses: the last kTailBlocks, as far back as one
    // largest block's bytes from pos_ (the same whatever the source's chunks).
    size_t Oldest() const {
        size_t oldest = std::max(kept_, blocks_ - std::min(blocks_, kTailBlocks));
        while (oldest < blocks_ && pos_ - tail_[oldest % kTailBlocks] > limit_) {
            ++oldest;
        }
        return oldest;
    }

    // Makes `count` bytes (at most one largest block) available at pos_; false when the file
    // ends sooner or reading failed.
    bool Ensure(size_t count) {
        while (end_ - pos_ < count) {
            if (failed_ || ended_) {
                return false;
            }
            // pos_ only grows, so a block too far back now is too far back at the end.
            kept_ = Oldest();
            size_t keep = kept_ < blocks_ ? tail_[kept_ % kTailBlocks] : pos_;
            for (size_t block = kept_; block < blocks_; ++block) {
                tail_[block % kTailBlocks] -= keep;
            }
            std::memmove(buffer_.get(), buffer_.get() + keep, end_ - keep);
            end_ -= keep;
            pos_ -= keep;
            long got =
                source_.Read(reinterpret_cast<char*>(buffer_.get()) + end_, kBufferBytes - end_);
            if (got <= 0) {
                (got < 0 ? failed_ : ended_) = true;
                return false;
            }
            end_ += static_cast<size_t>(got);
        }
        return true;
    }

    DemoSource& source_;
    const Framing& framing_;
    const size_t header_;
    const uint32_t minimum_;
    const uint32_t span_;
    const size_t limit_;
    std::unique_ptr<unsigned char[]> buffer_;
    size_t pos_ = 0;
    size_t end_ = 0;
    // The starts of the last blocks passed after the first ones; blocks_ counts them, kept_ is the
    // first still in the buffer.
    size_t tail_[kTailBlocks] = {};
    size_t blocks_ = 0;
    size_t kept_ = 0;
    bool failed_ = false;
    bool ended_ = false;
};
// ---------------------------------------------------------------------------------------------
// Quake 3

// The largest message: ioq3 code/qcommon/qcommon.h MAX_MSGLEN 16384, which
// code/client/cl_main.c CL_ReadDemoMessage refuses to exceed ("demoMsglen > MAX_MSGLEN"); the
// same in quake3e, oDFe and cnq3 qcommon.h. A block is an int32 sequence, an int32 length and
// the message, little-endian; the end is a length of -1 (CL_WriteDemoMessage, CL_StopRecord_f,
// CL_ReadDemoMessage, which also takes an empty message as past its end).
constexpr Framing kQuake3Framing = {8, 1, 16384};

// Server-to-client commands: ioq3 code/qcommon/qcommon.h svc_ops_e.
enum : int {
    kSvcNop = 1,
    kSvcGamestate = 2,
    kSvcConfigstring = 3,
    kSvcBaseline = 4,
    kSvcServerCommand = 5,
    kSvcDownload = 6,
    kSvcSnapshot = 7,
    kSvcEof = 8,
    kSvcVoipSpeex = 9,  // ioq3's protocol 71 only
    kSvcVoipOpus = 10,
};

// ioq3 code/qcommon/q_shared.h: MAX_CONFIGSTRINGS, BIG_INFO_STRING (a configstring's bound in
// MSG_ReadBigString), MAX_STRING_CHARS (a server command's, MSG_ReadString; the server sends no
// longer one, code/server/sv_main.c SV_SendServerCommand), MAX_GAMESTATE_CHARS (all of a
// gamestate's configstrings, code/client/cl_parse.c CL_ParseGamestate), MAX_CLIENTS,
// GENTITYNUM_BITS.
constexpr int kQ3MaxConfigstrings = 1024;
constexpr size_t kQ3BigInfoString = 8192;
constexpr size_t kQ3MaxStringChars = 1024;
constexpr size_t kQ3MaxGamestateChars = 16000;
constexpr int kQ3MaxClients = 64;
constexpr int kQ3EntityNumberBits = 10;
// code/qcommon/q_shared.h CS_SERVERINFO, CS_SYSTEMINFO; code/game/bg_public.h CS_MESSAGE and
// CS_PLAYERS = CS_SOUNDS + MAX_SOUNDS = 32 + 256 + 256, the same in Quake3e's and oDFe's
// bg_public.h and in OpenArena's game code. CPMA, which CNQ3 runs, has closed game code: its
// players are read where baseq3 puts them.
constexpr int kCsServerInfo = 0;
constexpr int kCsSystemInfo = 1;
constexpr int kCsMessage = 3;
constexpr int kCsPlayers = 544;

}  // namespace

// The fixed Huffman code every message is written in, by symbol: (code << 4) | length, the code's
// first bit lowest, 11 bits at most. It is the tree that ioq3 code/qcommon/msg.c MSG_initHuffman
// builds by adding each byte msg_hData[byte] times to code/qcommon/huffman.c's adaptive tree
// (Huff_addRef), in the packing of quake3e code/qcommon/huffman_static.c HuffmanEncoderTable,
// which it equals. tests/core/demo_info_test.cpp rebuilds it from msg_hData. The tree's
// not-yet-transmitted leaf has the eleventh code 256, which no encoder sends.
const uint16_t demo_detail::kQuake3HuffmanCodes[256] = {
    34,    437,   1159,  1735,  2584,  280,   263,   1014,  341,   839,   1687,  183,   311,
    726,   920,   2761,  599,   1417,  7945,  8073,  7642,  16186, 8890,  12858, 3913,  6362,
    2746,  13882, 7866,  1080,  1273,  3400,  886,   3386,  1097,  11482, 15450, 16282, 12506,
    15578, 2377,  6858,  826,   330,   10010, 12042, 8009,  1928,  631,   3128,  3832,  6521,
    1336,  2840,  217,   5657,  121,   3865,  6553,  6426,  4666,  3017,  5193,  7994,  3320,
    1287,  1991,  71,    536,   1304,  2057,  1801,  5081,  1594,  11642, 14106, 6617,  10938,
    7290,  13114, 4809,  2522,  5818,  14010, 7482,  5914,  7738,  9018,  3450,  11450, 5897,
    2697,  3193,  4185,  3769,  3464,  3897,  968,   6841,  6393,  2425,  775,   1048,  5369,
    454,   648,   3033,  3145,  2440,  2297,  200,   2872,  2136,  2248,  1144,  1944,  1431,
    1031,  376,   408,   1208,  3608,  2616,  1848,  1784,  1671,  135,   1623,  502,   663,
    1223,  2007,  248,   2104,  24,    2168,  1656,  3704,  1400,  1864,  7353,  7241,  2073,
    1241,  4889,  5690,  6153,  15738, 698,   5210,  1722,  986,   12986, 3994,  3642,  9306,
    4794,  794,   16058, 7066,  4425,  8090,  4922,  714,   11738, 7194,  12762, 7450,  5001,
    1562,  11834, 13402, 9914,  3290,  3258,  5338,  905,   15386, 9178,  15306, 3162,  15050,
    15930, 10650, 15674, 8522,  8250,  7114,  10714, 14362, 9786,  2266,  1352,  4153,  1496,
    518,   151,   15482, 12410, 2952,  7961,  8906,  1114,  58,    4570,  7258,  13530, 474,
    9,     15258, 3546,  6170,  4314,  2970,  7386,  14666, 7130,  6474,  14554, 5514,  15322,
    3098,  15834, 3978,  3353,  2329,  2458,  12170, 570,   1818,  11578, 14618, 1175,  8986,
    4218,  9754,  8762,  392,   8282,  11290, 7546,  3850,  11354, 12298, 15642, 14986, 8666,
    20491, 90,    13706, 12186, 6794,  11162, 10458, 759,   582,
};

namespace {

const uint16_t* const kHuffmanCodes = demo_detail::kQuake3HuffmanCodes;
constexpr int kHuffmanMaxBits = 11;

// Each entityState_t field's width in bits, 0 for a float, in the order they are sent: ioq3
// code/qcommon/msg.c entityStateFields (MAX_POWERUPS 16, GENTITYNUM_BITS 10). Protocols 66 and 67
// send the same fields (mightycow/uberdemotools UDT_DLL/src/message.cpp gives them
// EntityStateFields68; ioq3's demo_protocols plays them with this table).
constexpr uint8_t kEntityFieldBits[] = {
    32, 0,  0,  0, 0,  0, 0, 0, 0, 10, 0, 8, 8,  8,  8,  10, 8, 19, 10, 8, 8,  0, 32, 8, 0,  0,
    0,  24, 16, 8, 10, 8, 8, 0, 0, 0,  8, 0, 32, 32, 32, 0,  0, 0,  0,  0, 32, 0, 0,  0, 32, 16,
};
constexpr int kEntityFieldCount = sizeof kEntityFieldBits;
// ioq3 code/qcommon/msg.c FLOAT_INT_BITS: a float sent as a whole number.
constexpr int kFloatIntBits = 13;

// Each 11-bit window to the symbol it starts with and its code's length (symbol | length << 8);
// 0 where no symbol's code starts (the not-yet-transmitted leaf's).
struct HuffmanDecoder {
    uint16_t entries[1 << kHuffmanMaxBits] = {};
    HuffmanDecoder() {
        for (int symbol = 0; symbol < 256; ++symbol) {
            int length = kHuffmanCodes[symbol] & 15;
            int code = kHuffmanCodes[symbol] >> 4;
            for (int window = code; window < (1 << kHuffmanMaxBits); window += 1 << length) {
                entries[window] = static_cast<uint16_t>(symbol | length << 8);
            }
        }
    }
};

// One Huffman-coded message, read as ioq3 code/qcommon/msg.c MSG_ReadBits does: a read of n bits
// takes n % 8 plain bits, lowest first, then a symbol for each 8. A read is past the end once the
// position reaches the last byte's end: MSG_ReadBits sets readcount = (bit >> 3) + 1, which
// MSG_ReadByte/Short/Long then find above cursize. Past the end, or at the unsent leaf, the
// message is bad; every later read stays bad.
class HuffmanMessage {
  public:
    // `data` has kPaddingBytes readable after its `size`, whatever they hold.
    HuffmanMessage(const unsigned char* data, size_t size, const HuffmanDecoder& decoder)
        : data_(data), limit_(size * 8), decoder_(decoder) {}

    bool Bad() const { return bad_; }

    uint32_t Bits(int count) {
        uint32_t value = 0;
        int plain = count & 7;
        for (int i = 0; i < plain; ++i) {
            if (bit_ < limit_) {
                value |= static_cast<uint32_t>((data_[bit_ >> 3] >> (bit_ & 7)) & 1) << i;
            }
            Advance(1);
        }
        for (int i = plain; i < count; i += 8) {
            value |= Symbol() << i;
        }
        return value;
    }
    int Byte() { return static_cast<int>(Symbol()); }
    int Short() { return static_cast<int16_t>(Bits(16)); }
    int32_t Long() { return static_cast<int32_t>(Bits(32)); }

    // A string as the engine keeps it (MSG_ReadString, MSG_ReadBigString: '%' and bytes above
    // 127 become '.'), up to its NUL, into `out`; bad when longer than `bound` - 1.
    size_t String(char* out, size_t bound) {
        size_t length = 0;
        for (;;) {
            int c = Byte();
            if (bad_) {
                return 0;
            }
            if (c == 0) {
                return length;
            }
            if (length + 1 >= bound) {
                bad_ = true;
                return 0;
            }
            out[length++] = static_cast<char>(c == '%' || c > 127 ? '.' : c);
        }
    }

  private:
    void Advance(size_t bits) {
        bit_ += bits;
        if (bit_ >= limit_) {
            bad_ = true;
            bit_ = limit_;
        }
    }
    uint32_t Symbol() {
        // The 11 bits from here, in the next 3 bytes: whatever follows the message's end only
        // makes a code that ends past it, which Advance refuses.
        const unsigned char* at = data_ + (bit_ >> 3);
        uint32_t window = static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                          static_cast<uint32_t>(at[2]) << 16;
        uint16_t entry = decoder_.entries[(window >> (bit_ & 7)) & ((1 << kHuffmanMaxBits) - 1)];
        if (entry == 0) {
            bad_ = true;
            bit_ = limit_;
            return 0;
        }
        Advance(entry >> 8);
        return entry & 0xFF;
    }

    const unsigned char* data_;
    size_t limit_;
    size_t bit_ = 0;
    bool bad_ = false;
    const HuffmanDecoder& decoder_;
};

class Quake3Reader final : public Parser {
  public:
    explicit Quake3Reader(DemoInfo& info) : Parser(info, kQ3MaxClients) {}

    // The first block must hold the gamestate before any snapshot or svc_EOF.
    BlockVerdict Block(const unsigned char* data, size_t size, bool /*first*/) override {
        HuffmanMessage message(data, size, decoder_);
        // Every message starts with the reliable acknowledge (ioq3 code/client/cl_parse.c
        // CL_ParseServerMessage), then its commands up to svc_EOF.
        message.Long();
        for (;;) {
            int command = message.Byte();
            if (message.Bad()) {
                return BlockVerdict::Bad;
            }
            switch (command) {
                case kSvcNop:
                    break;
                case kSvcServerCommand:
                    if (!ServerCommand(message)) {
                        return BlockVerdict::Bad;
                    }
                    break;
                case kSvcGamestate:
                    // The first in the file is the one CL_Record_f wrote; a later one is a map
                    // change, or Quake3e's own (code/client/cl_main.c CL_WriteGamestate).
                    if (!Gamestate(message, !started_)) {
                        return BlockVerdict::Bad;
                    }
                    started_ = true;
                    break;
                case kSvcSnapshot: {
                    if (!started_) {
                        return BlockVerdict::Bad;
                    }
                    // CL_ParseSnapshot: the snapshot's serverTime first; the rest is not needed.
                    int32_t time = message.Long();
                    if (message.Bad()) {
                        return BlockVerdict::Bad;
                    }
                    Time(time);
                    return BlockVerdict::Good;
                }
                case kSvcDownload:
                case kSvcVoipSpeex:
                case kSvcVoipOpus:
                    // Written after the snapshot (ioq3 code/server/sv_snapshot.c
                    // SV_SendClientSnapshot); quake3e's demo player leaves the message there
                    // (code/client/cl_parse.c CL_ParseServerMessage).
                    return started_ ? BlockVerdict::Good : BlockVerdict::Bad;
                case kSvcEof:
                    return started_ ? BlockVerdict::Good : BlockVerdict::Bad;
                default:
                    // "Illegible server message"
                    return BlockVerdict::Bad;
            }
        }
    }

  private:
    // ioq3 code/client/cl_parse.c CL_ParseGamestate: the command sequence, configstrings and
    // baselines up to svc_EOF, then the client number and the checksum feed.
    bool Gamestate(HuffmanMessage& message, bool initial) {
        message.Long();
        size_t characters = 1;  // CL_ParseGamestate's dataCount starts at 1
        for (;;) {
            int command = message.Byte();
            if (message.Bad()) {
                return false;
            }
            if (command == kSvcEof) {
                break;
            }
            if (command == kSvcConfigstring) {
                int index = message.Short();
                if (message.Bad() || index < 0 || index >= kQ3MaxConfigstrings) {
                    return false;  // "configstring > MAX_CONFIGSTRINGS"
                }
                size_t length = message.String(text_, kQ3BigInfoString);
                characters += length + 1;
                if (message.Bad() || characters > kQ3MaxGamestateChars) {
                    return false;  // "MAX_GAMESTATE_CHARS exceeded"
                }
                if (initial) {
                    Configstring(index, std::string_view(text_, length));
                }
            } else if (command == kSvcBaseline) {
                message.Bits(kQ3EntityNumberBits);
                if (!SkipEntity(message)) {
                    return false;
                }
            } else {
                return false;  // "CL_ParseGamestate: bad command byte"
            }
        }
        int32_t clientNum = message.Long();
        message.Long();  // the checksum feed
        if (message.Bad()) {
            return false;
        }
        if (initial) {
            recorder_ = clientNum;
        }
        return true;
    }

    // A baseline: ioq3 code/qcommon/msg.c MSG_ReadDeltaEntity from the null state.
    static bool SkipEntity(HuffmanMessage& message) {
        if (message.Bits(1) == 1) {
            return !message.Bad();  // removed
        }
        if (message.Bits(1) == 0) {
            return !message.Bad();  // unchanged
        }
        int fields = message.Byte();
        if (message.Bad() || fields > kEntityFieldCount) {
            return false;  // "invalid entityState field count"
        }
        for (int field = 0; field < fields && !message.Bad(); ++field) {
            if (message.Bits(1) == 0) {
                continue;
            }
            int bits = kEntityFieldBits[field];
            if (bits == 0) {
                if (message.Bits(1) != 0) {
                    message.Bits(message.Bits(1) == 0 ? kFloatIntBits : 32);
                }
            } else if (message.Bits(1) != 0) {
                message.Bits(bits);
            }
        }
        return !message.Bad();
    }

    // A reliable command: its sequence and text (CL_ParseCommandString). "cs <index> "<text>""
    // changes a configstring (ioq3 code/server/sv_init.c SV_SendConfigstring): players who join
    // in a block parsed are kept from these.
    bool ServerCommand(HuffmanMessage& message) {
        message.Long();
        size_t length = message.String(text_, kQ3MaxStringChars);
        if (message.Bad()) {
            return false;
        }
        std::string_view command(text_, length);
        if (command.substr(0, 3) != "cs ") {
            return true;
        }
        command.remove_prefix(3);
        std::optional<int> index = SmallNumber(command);
        size_t quote = command.find('"');
        if (index && *index >= kCsPlayers && *index < kCsPlayers + kQ3MaxClients &&
            quote != std::string_view::npos) {
            std::string_view value = command.substr(quote + 1);
            Player(*index - kCsPlayers, value.substr(0, value.find('"')));
        }
        return true;
    }

    void Configstring(int index, std::string_view text) {
        if (index == kCsServerInfo) {
            info_.map = Shown(InfoValue(text, "mapname"), kDemoMapBytes, Charset::Quake3);
            info_.server = Shown(InfoValue(text, "sv_hostname"), kDemoServerBytes, Charset::Quake3);
            info_.gameName = Shown(InfoValue(text, "gamename"), kDemoModBytes, Charset::Quake3);
            info_.gameType = SmallNumber(InfoValue(text, "g_gametype"));
        } else if (index == kCsSystemInfo) {
            info_.mod = Shown(InfoValue(text, "fs_game"), kDemoModBytes, Charset::Quake3);
        } else if (index == kCsMessage) {
            info_.title = Shown(text, kDemoTitleBytes, Charset::Quake3);
        } else if (index >= kCsPlayers && index < kCsPlayers + kQ3MaxClients) {
            Player(index - kCsPlayers, text);
        }
    }

    // A player's configstring: "n\name\t\team\..." (ioq3 code/game/g_client.c
    // ClientUserinfoChanged); team 3 is TEAM_SPECTATOR (code/game/bg_public.h team_t).
    void Player(int slot, std::string_view text) {
        players_.Set(static_cast<size_t>(slot), InfoValue(text, "n"), InfoValue(text, "t") == "3",
                     Charset::Quake3);
    }

    HuffmanDecoder decoder_;
    char text_[kQ3BigInfoString];
};

// ---------------------------------------------------------------------------------------------
// Quake 2

// A block is an int32 length and the message; the end is a length of -1 (yquake2
// src/client/cl_main.c CL_WriteDemoMessage, CL_Stop_f; q2pro src/client/demo.c
// read_next_message). Protocol 34's own bound is 1400 (yquake2 src/common/header/common.h
// MAX_MSGLEN, which src/server/sv_send.c SV_NextDemoChunk enforces), r1q2's 4096
// (qcommon/qcommon.h MAX_MSGLEN), q2pro's 32 KiB (inc/common/protocol.h MAX_MSGLEN, its "record
// -e" and extended demos): the largest is allowed, as q2pro plays such a demo. yquake2 plays an
// empty message.
constexpr Framing kQuake2Framing = {4, 0, 0x8000};

// yquake2 src/common/header/common.h svc_ops_e; q2pro inc/common/protocol.h adds r1q2's and
// its own after svc_frame.
enum : int {
    kQ2MuzzleFlash = 1,
    kQ2MuzzleFlash2 = 2,
    kQ2TempEntity = 3,
    kQ2Layout = 4,
    kQ2Inventory = 5,
    kQ2Nop = 6,
    kQ2Disconnect = 7,
    kQ2Reconnect = 8,
    kQ2Sound = 9,
    kQ2Print = 10,
    kQ2StuffText = 11,
    kQ2ServerData = 12,
    kQ2Configstring = 13,
    kQ2SpawnBaseline = 14,
    kQ2CenterPrint = 15,
    kQ2Download = 16,
    kQ2PlayerInfo = 17,
    kQ2PacketEntities = 18,
    kQ2Frame = 20,
};

// Protocols: yquake2 PROTOCOL_VERSION 34; r1q2 qcommon/qcommon.h PROTOCOL_R1Q2 35; q2pro
// inc/common/protocol.h PROTOCOL_VERSION_EXTENDED_MINIMUM..CURRENT, 3434 to 3436, which q2pro
// writes for a server with extended limits (src/client/demo.c CL_Record_f). q2pro plays no
// protocol 36 demo and writes none (src/client/parse.c CL_ParseServerData: "Demo uses
// unsupported protocol version"); r1q2 b8012 writes 34 only (client/cl_main.c
// CL_BeginRecording), older builds wrote 35.
constexpr int kQ2Protocol = 34;
constexpr int kR1q2Protocol = 35;
constexpr int kQ2proExtendedFirst = 3434;
constexpr int kQ2proExtendedLast = 3436;

// Where configstrings are: yquake2 src/common/header/shared.h CS_MODELS 32, CS_PLAYERSKINS
// = CS_ITEMS + MAX_ITEMS = 32 + 256 * 4 + 256, MAX_CLIENTS 256, MAX_CONFIGSTRINGS 2080; q2pro
// inc/shared/shared.h for the extended ones (CS_MODELS 62, MAX_MODELS 8192, MAX_SOUNDS and
// MAX_IMAGES 2048).
struct Q2Configstrings {
    int models;
    int playerSkins;
    int count;
};
constexpr Q2Configstrings kQ2Configstrings = {32, 1312, 2080};
constexpr Q2Configstrings kQ2proExtendedConfigstrings = {62, 12862, 13630};
constexpr int kQ2MaxClients = 256;

// yquake2 src/common/header/common.h NUMVERTEXNORMALS: MSG_ReadDir refuses a byte beyond.
constexpr int kQ2VertexNormals = 162;
// q2pro src/client/parse.c CL_ParseFrame: areabits beyond MAX_MAP_AREAS / 8 are refused.
constexpr int kQ2MaxAreaBytes = 32;
// yquake2 src/client/header/client.h MAX_CL_ENTNUM (SHRT_MAX): the largest entity number.
constexpr int kQ2MaxEntity = 32767;

// The bytes of each temp entity after its type (yquake2 src/client/cl_tempentities.c
// CL_ParseTEnt, with CL_ParseBeam, CL_ParseLaser, CL_ParseLightning, CL_ParseHeatBeam,
// CL_ParseWidow, CL_ParseNuke; the same as q2pro src/client/parse.c CL_ParseTEntPacket), and
// where its direction byte is (kNoDir for none). A position is 3 shorts, a direction a byte.
// TE_STEAM (40) is read apart; TE_FLAME (32) is refused by both; TE_RAILTRAIL2 (31) only by
// yquake2, so q2pro's two positions are read.
constexpr uint8_t kNoDir = 0xFF;
struct TempEntity {
    uint8_t bytes;
    uint8_t dir;
};
constexpr TempEntity kTempEntities[] = {
    {7, 6},      {7, 6},      {7, 6},       {12, kNoDir}, {7, 6},       {6, kNoDir},  {6, kNoDir},
    {6, kNoDir}, {6, kNoDir}, {7, 6},       {9, 7},       {12, kNoDir}, {7, 6},       {7, 6},
    {7, 6},      {9, 7},      {14, kNoDir}, {6, kNoDir},  {6, kNoDir},  {14, kNoDir}, {6, kNoDir},
    {6, kNoDir}, {6, kNoDir}, {12, kNoDir}, {20, kNoDir}, {9, 7},       {7, 6},       {12, kNoDir},
    {6, kNoDir}, {9, 7},      {7, 6},       {12, kNoDir}, {0, kNoDir},  {16, kNoDir}, {12, kNoDir},
    {6, kNoDir}, {8, kNoDir}, {13, kNoDir}, {14, kNoDir}, {14, kNoDir}, {0, kNoDir},  {12, kNoDir},
    {7, 6},      {7, 6},      {7, 6},       {6, kNoDir},  {7, 6},       {6, kNoDir},  {6, kNoDir},
    {6, kNoDir}, {8, kNoDir}, {6, kNoDir},  {6, kNoDir},  {6, kNoDir},  {6, kNoDir},  {7, 6},
};
static_assert(std::size(kTempEntities) == 56, "TE_GUNSHOT to TE_FLECHETTE");
constexpr int kTempEntityFlame = 32;
constexpr int kTempEntitySteam = 40;

// Entity update bits: yquake2 src/common/header/common.h U_*.
enum : uint32_t {
    kUOrigin1 = 1u << 0,
    kUOrigin2 = 1u << 1,
    kUAngle2 = 1u << 2,
    kUAngle3 = 1u << 3,
    kUFrame8 = 1u << 4,
    kUEvent = 1u << 5,
    kURemove = 1u << 6,
    kUMoreBits1 = 1u << 7,
    kUNumber16 = 1u << 8,
    kUOrigin3 = 1u << 9,
    kUAngle1 = 1u << 10,
    kUModel = 1u << 11,
    kURenderFx8 = 1u << 12,
    kUEffects8 = 1u << 14,
    kUMoreBits2 = 1u << 15,
    kUSkin8 = 1u << 16,
    kUFrame16 = 1u << 17,
    kURenderFx16 = 1u << 18,
    kUEffects16 = 1u << 19,
    kUModel2 = 1u << 20,
    kUModel3 = 1u << 21,
    kUModel4 = 1u << 22,
    kUMoreBits3 = 1u << 23,
    kUOldOrigin = 1u << 24,
    kUSkin16 = 1u << 25,
    kUSound = 1u << 26,
    kUSolid = 1u << 27,
};

// How many bytes src/client/cl_parse.c CL_ParseDelta reads for these bits.
size_t EntityDeltaBytes(uint32_t bits) {
    auto has = [bits](uint32_t bit) { return (bits & bit) != 0 ? 1u : 0u; };
    size_t bytes = has(kUModel) + has(kUModel2) + has(kUModel3) + has(kUModel4) + has(kUFrame8) +
                   2 * has(kUFrame16);
    // Both widths at once mean a long (laser colours, big effect and renderfx sets).
    auto pair = [&](uint32_t small, uint32_t big) {
        return has(small) && has(big) ? 4u : has(small) ? 1u : has(big) ? 2u : 0u;
    };
    bytes +=
        pair(kUSkin8, kUSkin16) + pair(kUEffects8, kUEffects16) + pair(kURenderFx8, kURenderFx16);
    bytes += 2 * (has(kUOrigin1) + has(kUOrigin2) + has(kUOrigin3));  // coords: shorts
    bytes += has(kUAngle1) + has(kUAngle2) + has(kUAngle3);           // angles: chars
    bytes += 6 * has(kUOldOrigin) + has(kUSound) + has(kUEvent) + 2 * has(kUSolid);
    return bytes;
}

// Sound bits: yquake2 src/common/header/common.h SND_*.
enum : int {
    kSndVolume = 1 << 0,
    kSndAttenuation = 1 << 1,
    kSndPos = 1 << 2,
    kSndEnt = 1 << 3,
    kSndOffset = 1 << 4,
};

// One uncompressed message, read as yquake2 src/common/movemsg.c reads it: little-endian, a read
// past the end bad (CL_ParseServerMessage: "Bad server message").
class ByteMessage {
  public:
    ByteMessage(const unsigned char* data, size_t size) : data_(data), size_(size) {}

    bool Bad() const { return bad_; }
    bool AtEnd() const { return pos_ >= size_; }
    int Byte() { return Take(1) ? data_[pos_ - 1] : -1; }
    int Short() {
        return Take(2) ? static_cast<int16_t>(data_[pos_ - 2] | data_[pos_ - 1] << 8) : -1;
    }
    int32_t Long() { return Take(4) ? LittleLong(data_ + pos_ - 4) : -1; }
    void Skip(size_t count) { Take(count); }
    const unsigned char* Peek(size_t count) {
        return size_ - pos_ >= count ? data_ + pos_ : nullptr;
    }
    // Up to its NUL (MSG_ReadString); bad without one.
    std::string_view String() {
        const void* end = pos_ < size_ ? std::memchr(data_ + pos_, 0, size_ - pos_) : nullptr;
        if (end == nullptr) {
            bad_ = true;
            pos_ = size_;
            return {};
        }
        size_t length = static_cast<size_t>(static_cast<const unsigned char*>(end) - data_) - pos_;
        std::string_view text(reinterpret_cast<const char*>(data_ + pos_), length);
        pos_ += length + 1;
        return text;
    }

  private:
    bool Take(size_t count) {
        if (bad_ || size_ - pos_ < count) {
            bad_ = true;
            pos_ = size_;
            return false;
        }
        pos_ += count;
        return true;
    }

    const unsigned char* data_;
    size_t size_;
    size_t pos_ = 0;
    bool bad_ = false;
};

class Quake2Reader final : public Parser {
  public:
    explicit Quake2Reader(DemoInfo& info) : Parser(info, kQ2MaxClients) {}

    BlockVerdict Block(const unsigned char* data, size_t size, bool first) override {
        if (stopped_) {
            return BlockVerdict::Good;
        }
        ByteMessage message(data, size);
        // CL_Record_f starts the file with svc_serverdata.
        if (first && message.Byte() != kQ2ServerData) {
            return BlockVerdict::Bad;
        }
        if (first && !ServerData(message, true)) {
            return BlockVerdict::Bad;
        }
        while (!message.AtEnd() && !stopped_) {
            int command = message.Byte();
            if (protocol_ == kR1q2Protocol) {
                // r1q2 client/cl_parse.c CL_ParseServerMessage: the top three bits are extra.
                command &= 0x1F;
            }
            if (command == kQ2Frame && protocol_ == kQ2Protocol) {
                // The block is read up to the frame's time, as Quake 3's up to the snapshot's.
                return Frame(message) ? BlockVerdict::Good : BlockVerdict::Bad;
            }
            if (!Command(message, command) || message.Bad()) {
                return BlockVerdict::Bad;
            }
        }
        return BlockVerdict::Good;
    }

  private:
    // yquake2 src/client/cl_parse.c CL_ParseServerMessage. Where the protocol is r1q2's or
    // q2pro's extended one, only what protocol 34 shares with it is read: the server data,
    // configstrings and text. At anything else the reading of messages stops for good (stopped_)
    // and only the blocks' framing is followed: the map and players are known by then, as
    // CL_Record_f writes every configstring before the first baseline, but not the length.
    bool Command(ByteMessage& message, int command) {
        bool full = protocol_ == kQ2Protocol;
        switch (command) {
            case kQ2Nop:
            case kQ2Reconnect:
                return true;
            case kQ2Print:
                message.Byte();
                message.String();
                return true;
            case kQ2Layout:
            case kQ2StuffText:
            case kQ2CenterPrint:
                message.String();
                return true;
            case kQ2ServerData:
                return ServerData(message, false);
            case kQ2Configstring: {
                int index = message.Short();
                std::string_view text = message.String();
                if (!message.Bad()) {
                    Configstring(index, text);
                }
                return true;
            }
            case kQ2Disconnect:
                // The game stops playing here (Com_Error ERR_DISCONNECT).
                stopped_ = true;
                return true;
            default:
                break;
        }
        if (!full) {
            stopped_ = true;
            return true;
        }
        switch (command) {
            case kQ2MuzzleFlash:
            case kQ2MuzzleFlash2: {
                // src/client/cl_effects.c CL_AddMuzzleFlash, CL_AddMuzzleFlash2.
                int entity = message.Short();
                message.Byte();
                return entity >= 1 && entity <= kQ2MaxEntity;
            }
            case kQ2TempEntity:
                return TempEntityPacket(message);
            case kQ2Inventory:
                message.Skip(2 * 256);  // src/client/cl_inventory.c: MAX_ITEMS shorts
                return true;
            case kQ2Sound:
                return Sound(message);
            case kQ2SpawnBaseline:
                return Baseline(message);
            case kQ2Download: {
                // src/client/cl_download.c CL_ParseDownload: size, percent, the bytes; -1 none.
                int size = message.Short();
                message.Byte();
                if (size > 0) {
                    message.Skip(static_cast<size_t>(size));
                }
                return size >= -1;
            }
            default:
                // svc_playerinfo and the packet entities outside a frame: "Out of place frame
                // data"; anything else: "Illegible server message".
                return false;
        }
    }

    // CL_ParseServerData: protocol, server count, attract loop, game dir, player number, level
    // title; r1q2's adds what its client/cl_parse.c CL_ParseServerData reads.
    bool ServerData(ByteMessage& message, bool initial) {
        int protocol = message.Long();
        message.Long();
        message.Byte();
        std::string_view gameDir = message.String();
        int playerNum = message.Short();
        std::string_view title = message.String();
        bool extended = protocol >= kQ2proExtendedFirst && protocol <= kQ2proExtendedLast;
        if (message.Bad() || (protocol != kQ2Protocol && protocol != kR1q2Protocol && !extended) ||
            (!initial && protocol != protocol_)) {
            return false;
        }
        if (protocol == kR1q2Protocol) {
            message.Byte();  // enhanced
            if (message.Short() >= 1903) {
                message.Byte();  // once advanced deltas
                message.Byte();  // strafe jump hack
            }
            if (message.Bad()) {
                return false;
            }
        }
        if (!initial) {
            return true;  // another map: its frames count from 0 again
        }
        started_ = true;
        protocol_ = protocol;
        configstrings_ = extended ? kQ2proExtendedConfigstrings : kQ2Configstrings;
        info_.protocol = protocol;
        info_.mod = Shown(gameDir, kDemoModBytes, Charset::Quake2);
        info_.title = Shown(title, kDemoTitleBytes, Charset::Quake2);
        recorder_ = playerNum;
        return true;
    }

    // CL_ParseConfigString, which passes over an index out of range.
    void Configstring(int index, std::string_view text) {
        if (index == configstrings_.models + 1 && info_.map.empty()) {
            // The world model, "maps/<map>.bsp".
            if (text.substr(0, 5) == "maps/") {
                text.remove_prefix(5);
            }
            if (text.size() > 4 && text.substr(text.size() - 4) == ".bsp") {
                text.remove_suffix(4);
            }
            info_.map = Shown(text, kDemoMapBytes, Charset::Quake2);
        } else if (index >= configstrings_.playerSkins &&
                   index < configstrings_.playerSkins + kQ2MaxClients) {
            // "name\model/skin" (CL_LoadClientinfo).
            players_.Set(static_cast<size_t>(index - configstrings_.playerSkins),
                         text.substr(0, text.find('\\')), false, Charset::Quake2);
        }
    }

    bool TempEntityPacket(ByteMessage& message) {
        int type = message.Byte();
        if (type < 0 || type >= static_cast<int>(std::size(kTempEntities)) ||
            type == kTempEntityFlame) {
            return false;  // "CL_ParseTEnt: bad type"
        }
        size_t bytes = kTempEntities[type].bytes;
        size_t dir = kTempEntities[type].dir;
        if (type == kTempEntitySteam) {
            // CL_ParseSteam: an id, then count, position, direction, colour, magnitude, and a
            // duration unless the id is -1.
            bytes = message.Short() == -1 ? 11 : 15;
            dir = 7;
        }
        const unsigned char* payload = message.Peek(bytes);
        message.Skip(bytes);
        return payload != nullptr && (dir == kNoDir || payload[dir] < kQ2VertexNormals);
    }

    // CL_ParseStartSoundPacket.
    static bool Sound(ByteMessage& message) {
        int flags = message.Byte();
        message.Byte();  // the sound
        if (flags < 0) {
            return false;
        }
        size_t bytes = ((flags & kSndVolume) ? 1 : 0) + ((flags & kSndAttenuation) ? 1 : 0) +
                       ((flags & kSndOffset) ? 1 : 0) + ((flags & kSndEnt) ? 2 : 0) +
                       ((flags & kSndPos) ? 6 : 0);
        message.Skip(bytes);
        return true;
    }

    // CL_ParseBaseline: CL_ParseEntityBits, then CL_ParseDelta's fields.
    static bool Baseline(ByteMessage& message) {
        uint32_t bits = static_cast<uint32_t>(message.Byte());
        if (bits & kUMoreBits1) {
            bits |= static_cast<uint32_t>(message.Byte()) << 8;
        }
        if (bits & kUMoreBits2) {
            bits |= static_cast<uint32_t>(message.Byte()) << 16;
        }
        if (bits & kUMoreBits3) {
            bits |= static_cast<uint32_t>(message.Byte()) << 24;
        }
        message.Skip((bits & kUNumber16) ? 2 : 1);
        message.Skip(EntityDeltaBytes(bits));
        return !message.Bad();
    }

    // CL_ParseFrame: the server frame first, then the delta frame, the suppress count and the
    // area bits' length; what follows them is not read.
    bool Frame(ByteMessage& message) {
        int32_t serverFrame = message.Long();
        message.Long();
        message.Byte();
        int areaBytes = message.Byte();
        if (message.Bad() || serverFrame < 0 || areaBytes > kQ2MaxAreaBytes) {
            return false;  // q2pro: "currentframe < 0", "invalid areabits length"
        }
        // yquake2: cl.frame.servertime = serverframe * 100.
        Time(static_cast<int64_t>(serverFrame) * 100);
        return true;
    }

    Q2Configstrings configstrings_ = kQ2Configstrings;
    int protocol_ = 0;
};

// ---------------------------------------------------------------------------------------------

class BytesSource final : public DemoSource {
  public:
    explicit BytesSource(std::string_view bytes) : bytes_(bytes) {}
    long Read(char* buffer, size_t size) override {
        size_t count = std::min(size, bytes_.size());
        std::memcpy(buffer, bytes_.data(), count);
        bytes_.remove_prefix(count);
        return static_cast<long>(count);
    }

  private:
    std::string_view bytes_;
};

class FileSource final : public DemoSource {
  public:
    explicit FileSource(platform::SharedFileReader& file) : file_(file) {}
    long Read(char* buffer, size_t size) override { return file_.Read(buffer, size); }

  private:
    platform::SharedFileReader& file_;
};

// Whether the demo was read; the parser fills the info as it goes.
bool ReadWith(Parser& parser, DemoInfo& info, DemoSource& source, const Framing& framing) {
    Blocks blocks(source, framing);
    info.ending = blocks.Read(parser);
    if (blocks.Failed() || !parser.Started()) {
        return false;
    }
    parser.Finish();
    return info.read = true;
}

}  // namespace

std::optional<DemoKind> DemoKindOf(std::string_view fileName) {
    size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view extension = fileName.substr(dot + 1);
    if (SameIgnoringCase(extension, "dm2")) {
        return DemoKind::Quake2;
    }
    if (extension.size() >= 4 && extension.size() <= 6 &&
        SameIgnoringCase(extension.substr(0, 3), "dm_") &&
        std::all_of(extension.begin() + 3, extension.end(),
                    [](char c) { return c >= '0' && c <= '9'; })) {
        return DemoKind::Quake3;
    }
    return std::nullopt;
}

DemoInfo ReadDemo(DemoKind kind, DemoSource& source) {
    DemoInfo info;
    bool read;
    if (kind == DemoKind::Quake3) {
        auto reader = std::make_unique<Quake3Reader>(info);
        read = ReadWith(*reader, info, source, kQuake3Framing);
    } else {
        Quake2Reader reader(info);
        read = ReadWith(reader, info, source, kQuake2Framing);
    }
    if (!read) {
        DemoInfo none;
        none.kind = kind;
        return none;
    }
    info.kind = kind;
    return info;
}

DemoInfo ReadDemo(DemoKind kind, std::string_view bytes) {
    BytesSource source(bytes);
    return ReadDemo(kind, source);
}

DemoInfo ReadDemoFile(const std::string& path) {
    std::optional<DemoKind> kind = DemoKindOf(path);
    if (!kind) {
        return {};
    }
    platform::SharedFileReader file(path);
    if (!file.IsOpen()) {
        DemoInfo none;
        none.kind = *kind;
        return none;
    }
    FileSource source(file);
    return ReadDemo(*kind, source);
}

std::string DemoSummary(const DemoInfo& info) {
    if (!info.read) {
        return {};
    }
    std::string text = info.map;
    auto add = [&text](const std::string& part) {
        text += text.empty() ? "" : ", ";
        text += part;
    };
    if (info.ending != DemoEnding::Finished) {
        add("cut short");
    } else if (info.lengthMs) {
        uint32_t seconds = *info.lengthMs / 1000;
        std::string second = std::to_string(seconds % 60);
        add(std::to_string(seconds / 60) + ":" + (second.size() < 2 ? "0" : "") + second);
    }
    return text;
}

}  // namespace wrax
