// The demo reader on real demos (Yamagi Quake II's, and ioquake3's with OpenArena's data, in
// tests/data/demos), on demos written here by the format for what no engine here records, and on
// junk. The writers below follow the clients' sources, cited beside each field; Quake 3's Huffman
// code is rebuilt here from the frequencies in ioquake3's source, independently of the reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "demo_data.h"
#include "demo_info.h"
#include "platform.h"
#include "temp_folder.h"

namespace {

using wrax::DemoEnding;
using wrax::DemoInfo;
using wrax::DemoKind;
using wrax::DemoPlayer;
using wrax::ReadDemo;
namespace demos = wrax::testing::demos;

// ---------------------------------------------------------------------------------------------
// Quake 3's Huffman code, from its source

// ioquake/ioq3 code/qcommon/msg.c msg_hData: how often each byte was seen in real messages.
// MSG_initHuffman adds each byte that many times to an adaptive Huffman tree; the tree it ends
// with codes every message.
constexpr int kMsgHData[256] = {
    250315, 41193, 6292,  7106,  3730,  3750, 6110,  23283, 33317, 6950, 7838, 9714, 9257, 17259,
    3949,   1778,  8288,  1604,  1590,  1663, 1100,  1213,  1238,  1134, 1749, 1059, 1246, 1149,
    1273,   4486,  2805,  3472,  21819, 1159, 1670,  1066,  1043,  1012, 1053, 1070, 1726, 888,
    1180,   850,   960,   780,   1752,  3296, 10630, 4514,  5881,  2685, 4650, 3837, 2093, 1867,
    2584,   1949,  1972,  940,   1134,  1788, 1670,  1206,  5719,  6128, 7222, 6654, 3710, 3795,
    1492,   1524,  2215,  1140,  1355,  971,  2180,  1248,  1328,  1195, 1770, 1078, 1264, 1266,
    1168,   965,   1155,  1186,  1347,  1228, 1529,  1600,  2617,  2048, 2546, 3275, 2410, 3585,
    2504,   2800,  2675,  6146,  3663,  2840, 14253, 3164,  2221,  1687, 3208, 2739, 3512, 4796,
    4091,   3515,  5288,  4016,  7937,  6031, 5360,  3924,  4892,  3743, 4566, 4807, 5852, 6400,
    6225,   8291,  23243, 7838,  7073,  8935, 5437,  4483,  3641,  5256, 5312, 5328, 5370, 3492,
    2458,   1694,  1821,  2121,  1916,  1149, 1516,  1367,  1236,  1029, 1258, 1104, 1245, 1006,
    1149,   1025,  1241,  952,   1287,  997,  1713,  1009,  1187,  879,  1099, 929,  1078, 951,
    1656,   930,   1153,  1030,  1262,  1062, 1214,  1060,  1621,  930,  1106, 912,  1034, 892,
    1158,   990,   1175,  850,   1121,  903,  1087,  920,   1144,  1056, 3462, 2240, 4397, 12136,
    7758,   1345,  1307,  3278,  1950,  886,  1023,  1112,  1077,  1042, 1061, 1071, 1484, 1001,
    1096,   915,   1052,  995,   1070,  876,  1111,  851,   1059,  805,  1112, 923,  1103, 817,
    1899,   1872,  976,   841,   1127,  956,  1159,  950,   7791,  954,  1289, 933,  1127, 3207,
    1020,   927,   1355,  768,   1040,  745,  952,   805,   1073,  740,  1013, 805,  1008, 796,
    996,    1057,  11457, 13504,
};

// The adaptive Huffman tree of ioq3 code/qcommon/huffman.c (after Sayood): Huff_addRef adds a
// symbol, increment moves a node past the others of its weight (swap in the tree, swaplist in
// the list of nodes by rank) and goes on with its parent. The nodes are kept by index here; the
// slots stand for the node_t** that nodes of one weight share (get_ppnode, free_ppnode).
class AdaptiveTree {
  public:
    static constexpr int kNone = -1;
    static constexpr int kNotYetSent = 256;
    static constexpr int kInternal = 257;

    AdaptiveTree() {
        // Huff_Init: the tree is the not-yet-transmitted leaf alone.
        nodes_.push_back(Node{});
        nodes_[0].symbol = kNotYetSent;
        std::fill(std::begin(leaf_), std::end(leaf_), kNone);
        leaf_[kNotYetSent] = 0;
    }

    void Add(int symbol) {
        if (leaf_[symbol] != kNone) {
            Increment(leaf_[symbol]);
            return;
        }
        // A new leaf and its parent take the not-yet-transmitted leaf's place, ranked above it.
        int leaf = NewNode();
        int inner = NewNode();
        int above = nodes_[lowest_].next;
        nodes_[inner].symbol = kInternal;
        nodes_[inner].weight = 1;
        nodes_[inner].next = above;
        if (above != kNone) {
            nodes_[above].prev = inner;
            nodes_[inner].slot = nodes_[above].weight == 1 ? nodes_[above].slot : NewSlot(inner);
        } else {
            nodes_[inner].slot = NewSlot(inner);
        }
        nodes_[lowest_].next = inner;
        nodes_[inner].prev = lowest_;
        nodes_[leaf].symbol = symbol;
        nodes_[leaf].weight = 1;
        nodes_[leaf].next = inner;
        nodes_[inner].prev = leaf;
        nodes_[leaf].slot = nodes_[inner].slot;
        nodes_[lowest_].next = leaf;
        nodes_[leaf].prev = lowest_;
        int parent = nodes_[lowest_].parent;
        if (parent != kNone) {
            (nodes_[parent].left == lowest_ ? nodes_[parent].left : nodes_[parent].right) = inner;
        } else {
            root_ = inner;
        }
        nodes_[inner].right = leaf;
        nodes_[inner].left = lowest_;
        nodes_[inner].parent = parent;
        nodes_[lowest_].parent = inner;
        nodes_[leaf].parent = inner;
        leaf_[symbol] = leaf;
        Increment(parent);
    }

    // The code Huff_transmit sends for the symbol, its first bit lowest.
    std::pair<uint32_t, int> Code(int symbol) const {
        std::vector<int> path;
        for (int node = leaf_[symbol]; nodes_[node].parent != kNone; node = nodes_[node].parent) {
            path.push_back(nodes_[nodes_[node].parent].right == node ? 1 : 0);
        }
        uint32_t code = 0;
        for (size_t i = 0; i < path.size(); ++i) {
            code |= static_cast<uint32_t>(path[path.size() - 1 - i]) << i;
        }
        return {code, static_cast<int>(path.size())};
    }

    // Huff_offsetReceive: walks from the root a bit at a time; -1 past the end.
    int Decode(const std::string& data, size_t& bit) const {
        int node = root_;
        while (nodes_[node].symbol == kInternal) {
            if (bit >= data.size() * 8) {
                return -1;
            }
            int value = (static_cast<unsigned char>(data[bit >> 3]) >> (bit & 7)) & 1;
            ++bit;
            node = value ? nodes_[node].right : nodes_[node].left;
        }
        return nodes_[node].symbol;
    }

  private:
    struct Node {
        int left = kNone, right = kNone, parent = kNone;
        int next = kNone, prev = kNone;  // by rank, lowest first
        int weight = 0;
        int symbol = 0;
        int slot = kNone;  // holds the highest-ranked node of this weight
    };

    int NewNode() {
        nodes_.push_back(Node{});
        return static_cast<int>(nodes_.size()) - 1;
    }
    int NewSlot(int node) {
        if (!freeSlots_.empty()) {
            int slot = freeSlots_.back();
            freeSlots_.pop_back();
            slots_[static_cast<size_t>(slot)] = node;
            return slot;
        }
        slots_.push_back(node);
        return static_cast<int>(slots_.size()) - 1;
    }
    int& Leader(int node) { return slots_[static_cast<size_t>(nodes_[node].slot)]; }

    void SwapInTree(int a, int b) {
        int parentA = nodes_[a].parent;
        int parentB = nodes_[b].parent;
        if (parentA != kNone) {
            (nodes_[parentA].left == a ? nodes_[parentA].left : nodes_[parentA].right) = b;
        } else {
            root_ = b;
        }
        if (parentB != kNone) {
            (nodes_[parentB].left == b ? nodes_[parentB].left : nodes_[parentB].right) = a;
        } else {
            root_ = a;
        }
        nodes_[a].parent = parentB;
        nodes_[b].parent = parentA;
    }

    void SwapInList(int a, int b) {
        std::swap(nodes_[a].next, nodes_[b].next);
        std::swap(nodes_[a].prev, nodes_[b].prev);
        if (nodes_[a].next == a) {
            nodes_[a].next = b;
        }
        if (nodes_[b].next == b) {
            nodes_[b].next = a;
        }
        for (int node : {a, b}) {
            if (nodes_[node].next != kNone) {
                nodes_[nodes_[node].next].prev = node;
            }
            if (nodes_[node].prev != kNone) {
                nodes_[nodes_[node].prev].next = node;
            }
        }
    }

    void Increment(int node) {
        if (node == kNone) {
            return;
        }
        Node& n = nodes_[node];
        if (n.next != kNone && nodes_[n.next].weight == n.weight) {
            int leader = Leader(node);
            if (leader != n.parent) {
                SwapInTree(leader, node);
            }
            SwapInList(leader, node);
        }
        if (nodes_[node].prev != kNone && nodes_[nodes_[node].prev].weight == nodes_[node].weight) {
            Leader(node) = nodes_[node].prev;
        } else {
            Leader(node) = kNone;
            freeSlots_.push_back(nodes_[node].slot);
        }
        ++nodes_[node].weight;
        int next = nodes_[node].next;
        if (next != kNone && nodes_[next].weight == nodes_[node].weight) {
            nodes_[node].slot = nodes_[next].slot;
        } else {
            nodes_[node].slot = NewSlot(node);
        }
        if (nodes_[node].parent != kNone) {
            Increment(nodes_[node].parent);
            if (nodes_[node].prev == nodes_[node].parent) {
                SwapInList(node, nodes_[node].parent);
                if (Leader(node) == node) {
                    Leader(node) = nodes_[node].parent;
                }
            }
        }
    }

    std::vector<Node> nodes_;
    std::vector<int> slots_;
    std::vector<int> freeSlots_;
    int leaf_[257];
    int root_ = 0;
    int lowest_ = 0;  // the not-yet-transmitted leaf, always ranked lowest
};

// MSG_initHuffman's tree, built once: a million additions.
const AdaptiveTree& MessageTree() {
    static const AdaptiveTree tree = [] {
        AdaptiveTree built;
        for (int symbol = 0; symbol < 256; ++symbol) {
            for (int i = 0; i < kMsgHData[symbol]; ++i) {
                built.Add(symbol);
            }
        }
        return built;
    }();
    return tree;
}

TEST(DemoInfo, Quake3HuffmanCodeIsTheTreeMsgHDataBuilds) {
    for (int symbol = 0; symbol < 256; ++symbol) {
        auto [code, length] = MessageTree().Code(symbol);
        uint16_t packed = wrax::demo_detail::kQuake3HuffmanCodes[symbol];
        EXPECT_EQ(packed & 15, length) << "symbol " << symbol;
        EXPECT_EQ(packed >> 4, code) << "symbol " << symbol;
    }
    // The leaf for "not yet transmitted", which the reader refuses.
    EXPECT_EQ(MessageTree().Code(AdaptiveTree::kNotYetSent), (std::pair<uint32_t, int>{256, 11}));
}

// ---------------------------------------------------------------------------------------------
// Writers

std::string Int32(int32_t value) {
    auto v = static_cast<uint32_t>(value);
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF),
            static_cast<char>(v >> 16 & 0xFF), static_cast<char>(v >> 24 & 0xFF)};
}

// A Quake 3 message as ioq3 code/qcommon/msg.c MSG_WriteBits writes it once MSG_Bitstream has
// been called: n % 8 plain bits, lowest first, then each byte as its Huffman code (Huff_transmit,
// with the tree from msg_hData).
class Q3Message {
  public:
    Q3Message& Bits(uint32_t value, int count) {
        int plain = count & 7;
        for (int i = 0; i < plain; ++i) {
            Bit(value >> i & 1);
        }
        for (int i = plain; i < count; i += 8) {
            auto [code, length] = MessageTree().Code(static_cast<int>(value >> i & 0xFF));
            for (int b = 0; b < length; ++b) {
                Bit(code >> b & 1);
            }
        }
        return *this;
    }
    Q3Message& Byte(int value) { return Bits(static_cast<uint32_t>(value) & 0xFF, 8); }
    Q3Message& Short(int value) { return Bits(static_cast<uint32_t>(value) & 0xFFFF, 16); }
    Q3Message& Long(int32_t value) { return Bits(static_cast<uint32_t>(value), 32); }
    // MSG_WriteString, MSG_WriteBigString: the bytes and a NUL.
    Q3Message& String(std::string_view text) {
        for (char c : text) {
            Byte(static_cast<unsigned char>(c));
        }
        return Byte(0);
    }
    // The unsent leaf's code, as no encoder writes it.
    Q3Message& NotYetSent() {
        auto [code, length] = MessageTree().Code(AdaptiveTree::kNotYetSent);
        for (int b = 0; b < length; ++b) {
            Bit(code >> b & 1);
        }
        return *this;
    }
    // The message's bytes: MSG_WriteBits keeps cursize = (bit >> 3) + 1.
    std::string Bytes() const {
        std::string bytes = data_;
        bytes.resize((bit_ >> 3) + 1, '\0');
        return bytes;
    }

  private:
    void Bit(uint32_t value) {
        if ((bit_ & 7) == 0) {
            data_.push_back('\0');
        }
        data_[bit_ >> 3] = static_cast<char>(data_[bit_ >> 3] | (value << (bit_ & 7)));
        ++bit_;
    }
    std::string data_;
    size_t bit_ = 0;
};

// ioq3 code/qcommon/qcommon.h svc_ops_e.
enum {
    kSvcNop = 1,
    kSvcGamestate,
    kSvcConfigstring,
    kSvcBaseline,
    kSvcServerCommand,
    kSvcDownload,
    kSvcSnapshot,
    kSvcEof,
    kSvcVoipSpeex,
    kSvcVoipOpus
};

// A block: sequence, length, message (code/client/cl_main.c CL_WriteDemoMessage).
std::string Q3Block(int32_t sequence, const std::string& message) {
    return Int32(sequence) + Int32(static_cast<int32_t>(message.size())) + message;
}
// CL_StopRecord_f.
const std::string kQ3End = Int32(-1) + Int32(-1);

struct Q3Gamestate {
    std::vector<std::pair<int, std::string>> configstrings;
    int clientNum = 0;
    // Written after the configstrings, before svc_EOF.
    std::function<void(Q3Message&)> baselines;
    // Server commands before svc_gamestate: Quake3e's CL_WriteGamestate(qfalse) writes pending
    // ones there when it starts a demo's new gamestate.
    std::vector<std::string> commandsBefore;
};

// The gamestate message of code/client/cl_main.c CL_Record_f: the reliable sequence,
// svc_gamestate, the command sequence, each configstring (index short, big string), the
// baselines, svc_EOF, the client number, the checksum feed, svc_EOF.
std::string GamestateMessage(const Q3Gamestate& state) {
    Q3Message m;
    m.Long(7);
    int sequence = 1;
    for (const std::string& command : state.commandsBefore) {
        m.Byte(kSvcServerCommand).Long(sequence++).String(command);
    }
    m.Byte(kSvcGamestate).Long(sequence);
    for (const auto& [index, text] : state.configstrings) {
        m.Byte(kSvcConfigstring).Short(index).String(text);
    }
    if (state.baselines) {
        state.baselines(m);
    }
    m.Byte(kSvcEof).Long(state.clientNum).Long(0x1234567).Byte(kSvcEof);
    return m.Bytes();
}

// A network message as the server sends it (code/server/sv_snapshot.c SV_SendClientSnapshot):
// the reliable acknowledge, server commands (sequence, string), svc_snapshot and its serverTime.
// The reader stops at the serverTime; a few bytes stand for the rest of the snapshot.
std::string SnapshotMessage(int32_t serverTime, const std::vector<std::string>& commands = {},
                            const std::function<void(Q3Message&)>& after = {}) {
    Q3Message m;
    m.Long(7);
    int sequence = 100;
    for (const std::string& command : commands) {
        m.Byte(kSvcServerCommand).Long(sequence++).String(command);
    }
    m.Byte(kSvcSnapshot).Long(serverTime).Byte(0).Byte(0).Byte(0);
    if (after) {
        after(m);
    }
    m.Byte(kSvcEof);
    return m.Bytes();
}

// code/game/bg_public.h CS_PLAYERS; code/game/g_client.c ClientUserinfoChanged's string.
constexpr int kCsPlayers = 544;
std::string PlayerString(const std::string& name, int team) {
    return "n\\" + name + "\\t\\" + std::to_string(team) + "\\model\\sarge\\hmodel\\sarge";
}

// The configstrings of an ordinary game: CS_SERVERINFO (0), CS_SYSTEMINFO (1), CS_MESSAGE (3),
// and players.
Q3Gamestate OrdinaryGamestate() {
    Q3Gamestate state;
    state.configstrings = {
        {0,
         "\\sv_hostname\\^3Frag ^7Fest\\mapname\\q3dm17\\g_gametype\\1\\gamename\\cpma"
         "\\sv_maxclients\\8"},
        {1, "\\sv_serverid\\12345\\fs_game\\cpma\\sv_pure\\1"},
        {3, "The Longest Yard"},
        {kCsPlayers + 0, PlayerString("^1Anarki", 0)},
        {kCsPlayers + 2, PlayerString("Me", 0)},
        {kCsPlayers + 5, PlayerString("Watcher", 3)},
    };
    state.clientNum = 2;
    return state;
}

// A Quake 2 message: bytes little-endian as yquake2 src/common/movemsg.c MSG_Write* writes them.
class Q2Message {
  public:
    Q2Message& Byte(int value) {
        data_ += static_cast<char>(value & 0xFF);
        return *this;
    }
    Q2Message& Short(int value) { return Byte(value).Byte(value >> 8); }
    Q2Message& Long(int32_t value) {
        data_ += Int32(value);
        return *this;
    }
    Q2Message& String(std::string_view text) {
        data_.append(text);
        return Byte(0);
    }
    Q2Message& Zeros(size_t count) {
        data_.append(count, '\0');
        return *this;
    }
    const std::string& Bytes() const { return data_; }

  private:
    std::string data_;
};

// yquake2 src/common/header/common.h svc_ops_e.
enum {
    kQ2MuzzleFlash = 1,
    kQ2MuzzleFlash2,
    kQ2TempEntity,
    kQ2Layout,
    kQ2Inventory,
    kQ2Nop,
    kQ2Disconnect,
    kQ2Reconnect,
    kQ2Sound,
    kQ2Print,
    kQ2StuffText,
    kQ2ServerData,
    kQ2Configstring,
    kQ2SpawnBaseline,
    kQ2CenterPrint,
    kQ2Download,
    kQ2PlayerInfo,
    kQ2PacketEntities,
    kQ2DeltaPacketEntities,
    kQ2Frame
};

// A block: length, message (src/client/cl_main.c CL_WriteDemoMessage); CL_Stop_f's end.
std::string Q2Block(const std::string& message) {
    return Int32(static_cast<int32_t>(message.size())) + message;
}
const std::string kQ2End = Int32(-1);

// CL_Record_f's svc_serverdata: protocol, server count, attract loop, game dir, player number,
// level title.
Q2Message& ServerData(Q2Message& m, int protocol, const std::string& gameDir, int playerNum,
                      const std::string& title) {
    return m.Byte(kQ2ServerData)
        .Long(protocol)
        .Long(0x10000 + 5)
        .Byte(1)
        .String(gameDir)
        .Short(playerNum)
        .String(title);
}

// src/common/header/shared.h CS_MODELS, CS_PLAYERSKINS.
constexpr int kQ2CsModels = 32;
constexpr int kQ2CsPlayerSkins = 1312;

// A frame as src/server/sv_entities.c SV_WriteFrameToClient writes it: svc_frame, the frame,
// the delta frame, the suppress count, area bits, svc_playerinfo with no changes and no stats,
// svc_packetentities with none but the end (bits 0, number 0).
Q2Message& Frame(Q2Message& m, int32_t serverFrame) {
    return m.Byte(kQ2Frame)
        .Long(serverFrame)
        .Long(serverFrame - 1)
        .Byte(0)
        .Byte(1)
        .Byte(0xFF)
        .Byte(kQ2PlayerInfo)
        .Short(0)
        .Long(0)
        .Byte(kQ2PacketEntities)
        .Byte(0)
        .Byte(0);
}

// A Quake 2 demo: server data, the world model and players, then frames at these numbers.
std::string Q2Demo(int protocol, const std::vector<int32_t>& frames, bool finished = true) {
    Q2Message start;
    ServerData(start, protocol, "ctf", 1, "The Edge");
    start.Byte(kQ2Configstring).Short(kQ2CsModels + 1).String("maps/q2dm1.bsp");
    start.Byte(kQ2Configstring).Short(kQ2CsPlayerSkins + 0).String("Grunt\\male/grunt");
    start.Byte(kQ2Configstring).Short(kQ2CsPlayerSkins + 1).String("Me\\female/athena");
    std::string file = Q2Block(start.Bytes());
    for (int32_t frame : frames) {
        Q2Message m;
        file += Q2Block(Frame(m, frame).Bytes());
    }
    return finished ? file + kQ2End : file;
}

std::vector<std::string> Names(const DemoInfo& info) {
    std::vector<std::string> names;
    for (const DemoPlayer& player : info.players) {
        names.push_back(player.name + (player.recorder ? " (recorder)" : "") +
                        (player.spectator ? " (spectator)" : ""));
    }
    return names;
}

// ---------------------------------------------------------------------------------------------
// Real Quake 2 demos: Yamagi Quake II on a home-made map (tests/data/demos/q2/README.md)

TEST(DemoInfo, Quake2FinishedDemo) {
    DemoInfo info = ReadDemo(DemoKind::Quake2, demos::kBox5s);
    ASSERT_TRUE(info.read);
    EXPECT_EQ(info.kind, DemoKind::Quake2);
    EXPECT_EQ(info.protocol, 34);
    EXPECT_EQ(info.map, "box");
    EXPECT_EQ(info.title, "synthetic box");
    EXPECT_EQ(info.mod, "");  // baseq2
    EXPECT_EQ(info.server, "");
    EXPECT_EQ(Names(info), std::vector<std::string>{"Tester (recorder)"});
    // Server frames 10 to 56, 100 ms each: 300 client frames at 60 a second were recorded, about
    // 5 s, and recording starts at the next uncompressed frame.
    EXPECT_EQ(info.lengthMs, 4600u);
    EXPECT_EQ(info.ending, DemoEnding::Finished);
    EXPECT_EQ(wrax::DemoSummary(info), "box, 0:04");
}

TEST(DemoInfo, Quake2DemoInAMod) {
    DemoInfo info = ReadDemo(DemoKind::Quake2, demos::kMod3s);
    ASSERT_TRUE(info.read);
    EXPECT_EQ(info.mod, "wraxmod");
    EXPECT_EQ(info.map, "box");
    EXPECT_EQ(info.title, "synthetic box");
    EXPECT_EQ(Names(info), std::vector<std::string>{"Mod Player (recorder)"});
    EXPECT_EQ(info.lengthMs, 2800u);  // frames 9 to 37: 180 client frames, about 3 s
    EXPECT_EQ(info.ending, DemoEnding::Finished);
}

TEST(DemoInfo, Quake2DemoOfAKilledEngineIsCutShort) {
    DemoInfo info = ReadDemo(DemoKind::Quake2, demos::kBoxCut);
    ASSERT_TRUE(info.read);
    EXPECT_EQ(info.map, "box");
    EXPECT_EQ(Names(info), std::vector<std::string>{"Tester (recorder)"});
    EXPECT_EQ(info.lengthMs, 2100u);  // frames 9 to 30 in the 25 whole blocks
    EXPECT_EQ(info.ending, DemoEnding::CutShort);
    EXPECT_EQ(wrax::DemoSummary(info), "box, cut short");
}

// ---------------------------------------------------------------------------------------------
// Real Quake 3 demos: ioquake3 with OpenArena's data (tests/data/demos/q3/README.md)

void ExpectOaDm1(const DemoInfo& info) {
    ASSERT_TRUE(info.read);
    EXPECT_EQ(info.kind, DemoKind::Quake3);
    EXPECT_EQ(info.map, "oa_dm1");
    EXPECT_EQ(info.title, "Place of Two Deaths (converted from q1 sources)");
    EXPECT_EQ(info.server, "Wrax Test Server");  // "Wrax ^1Test^7 Server"
    EXPECT_EQ(info.mod, "baseq3");
    EXPECT_EQ(info.gameName, "baseoa");
    EXPECT_EQ(info.gameType, 0);
    // "^2Rec^7order"; the bot that joined a second in did so between the blocks parsed.
    EXPECT_EQ(Names(info), std::vector<std::string>{"Recorder (recorder)"});
}

TEST(DemoInfo, Quake3Protocol71Demo) {
    DemoInfo info = ReadDemo(DemoKind::Quake3, demos::kOaDm1Protocol71);
    ExpectOaDm1(info);
    EXPECT_EQ(info.lengthMs, 3000u);
    EXPECT_EQ(info.ending, DemoEnding::Finished);
    EXPECT_EQ(wrax::DemoSummary(info), "oa_dm1, 0:03");
}

TEST(DemoInfo, Quake3Protocol68Demo) {
    DemoInfo info = ReadDemo(DemoKind::Quake3, demos::kOaDm1Protocol68);
    ExpectOaDm1(info);
    EXPECT_EQ(info.lengthMs, 1950u);
    EXPECT_EQ(info.ending, DemoEnding::Finished);
}

TEST(DemoInfo, Quake3DemoOfAKilledEngineIsCutShort) {
    DemoInfo info = ReadDemo(DemoKind::Quake3, demos::kOaDm1Cut);
    ExpectOaDm1(info);
    EXPECT_EQ(info.lengthMs, 2450u);
    EXPECT_EQ(info.ending, DemoEnding::CutShort);
    EXPECT_EQ(wrax::DemoSummary(info), "oa_dm1, cut short");
}

// The snapshots' times as the tree, walked a bit at a time, reads them: the ack, server commands
// (sequence and string), then svc_snapshot and its serverTime.
std::vector<int32_t> SnapshotTimesByTreeWalk(std::string_view file) {
    std::vector<int32_t> times;
    for (size_t at = 0; at + 8 <= file.size();) {
        int32_t length = 0;
        std::memcpy(&length, file.data() + at + 4, 4);
        if (length < 0 || at + 8 + static_cast<size_t>(length) > file.size()) {
            break;
        }
        std::string message(file.substr(at + 8, static_cast<size_t>(length)));
        at += 8 + static_cast<size_t>(length);
        size_t bit = 0;
        auto byte = [&] { return MessageTree().Decode(message, bit); };
        auto longValue = [&] {
            uint32_t value = 0;
            for (int i = 0; i < 4; ++i) {
                value |= static_cast<uint32_t>(byte()) << (8 * i);
            }
            return static_cast<int32_t>(value);
        };
        longValue();
        int command = byte();
        while (command == kSvcServerCommand) {
            longValue();
            while (byte() > 0) {
            }
            command = byte();
        }
        if (command == kSvcSnapshot) {
            times.push_back(longValue());
        }
    }
    return times;
}

TEST(DemoInfo, Quake3DemoWithBotsFighting) {
    DemoInfo info = ReadDemo(DemoKind::Quake3, demos::kOaDm1Bots);
    ASSERT_TRUE(info.read);
    // The bots joined 0.2 s in, between the blocks parsed.
    EXPECT_EQ(Names(info), std::vector<std::string>{"Recorder (recorder)"});
    EXPECT_EQ(info.lengthMs, 6000u);
    EXPECT_EQ(info.ending, DemoEnding::Finished);
}

TEST(DemoInfo, Quake3LengthsAreTheSnapshotTimesAsTheTreeReadsThem) {
    for (std::string_view file :
         {demos::kOaDm1Protocol71, demos::kOaDm1Protocol68, demos::kOaDm1Cut, demos::kOaDm1Bots}) {
        std::vector<int32_t> times = SnapshotTimesByTreeWalk(file);
        ASSERT_GE(times.size(), 2u);
        DemoInfo info = ReadDemo(DemoKind::Quake3, file);
        EXPECT_EQ(info.lengthMs, static_cast<uint32_t>(times.back() - times.front()));
    }
}

// ---------------------------------------------------------------------------------------------
// Streaming

// Hands out the bytes `chunk` at a time, and fails at `failAt` if given; counts what was asked.
class ChunkSource : public wrax::DemoSource {
  public:
    ChunkSource(std::string_view bytes, size_t chunk, size_t failAt = SIZE_MAX)
        : bytes_(bytes), chunk_(chunk), failAt_(failAt) {}
    long Read(char* buffer, size_t size) override {
        ++reads_;
        if (given_ >= failAt_) {
            return -1;
        }
        size_t count = std::min({size, chunk_, bytes_.size() - given_, failAt_ - given_});
        std::memcpy(buffer, bytes_.data() + given_, count);
        given_ += count;
        return static_cast<long>(count);
    }
    size_t Given() const { return given_; }

  private:
    std::string_view bytes_;
    size_t chunk_;
    size_t failAt_;
    size_t given_ = 0;
    size_t reads_ = 0;
};

void ExpectSame(const DemoInfo& a, const DemoInfo& b) {
    EXPECT_EQ(a.read, b.read);
    EXPECT_EQ(a.map, b.map);
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.server, b.server);
    EXPECT_EQ(a.mod, b.mod);
    EXPECT_EQ(Names(a), Names(b));
    EXPECT_EQ(a.lengthMs, b.lengthMs);
    EXPECT_EQ(a.ending, b.ending);
}

TEST(DemoInfo, ReadsTheSameWhateverTheChunks) {
    const std::pair<DemoKind, std::string_view> files[] = {
        {DemoKind::Quake2, demos::kBox5s},
        {DemoKind::Quake2, demos::kBoxCut},
        {DemoKind::Quake3, demos::kOaDm1Protocol71},
        {DemoKind::Quake3, demos::kOaDm1Cut}};
    for (const auto& [kind, bytes] : files) {
        DemoInfo whole = ReadDemo(kind, bytes);
        for (size_t chunk : {1u, 3u, 7u, 4096u, 65536u}) {
            ChunkSource source(bytes, chunk);
            ExpectSame(ReadDemo(kind, source), whole);
        }
    }
}

TEST(DemoInfo, AFailedReadIsNotRead) {
    for (size_t failAt : {size_t{0}, size_t{100}, demos::kOaDm1Protocol71.size() - 1}) {
        ChunkSource source(demos::kOaDm1Protocol71, 64, failAt);
        EXPECT_FALSE(ReadDemo(DemoKind::Quake3, source).read) << failAt;
    }
}

// An endless source: a demo's bytes, then zeros forever.
class EndlessSource : public wrax::DemoSource {
  public:
    explicit EndlessSource(std::string start) : start_(std::move(start)) {}
    long Read(char* buffer, size_t size) override {
        size_t count = std::min<size_t>(size, 1 << 20);
        for (size_t i = 0; i < count; ++i, ++given_) {
            buffer[i] = given_ < start_.size() ? start_[given_] : '\0';
        }
        return static_cast<long>(count);
    }
    size_t Given() const { return given_; }

  private:
    std::string start_;
    size_t given_ = 0;
};

TEST(DemoInfo, StopsAtABlockClaimingMoreThanTheProtocolAllows) {
    // ioq3's MAX_MSGLEN is 16384: a block one byte longer stops the reading there, whatever
    // follows, and the reader asks for no more than its buffer.
    std::string start =
        std::string(demos::kOaDm1Protocol71.substr(0, demos::kOaDm1Protocol71.size() - 8)) +
        Int32(99) + Int32(16385);
    EndlessSource source(start);
    DemoInfo info = ReadDemo(DemoKind::Quake3, source);
    EXPECT_TRUE(info.read);
    EXPECT_EQ(info.ending, DemoEnding::BadBlock);
    EXPECT_LE(source.Given(), start.size() + 96 * 1024);

    // A Quake 2 block beyond q2pro's 32 KiB.
    std::string q2 = std::string(demos::kBox5s.substr(0, demos::kBox5s.size() - 4)) + Int32(0x8001);
    EndlessSource q2Source(q2);
    DemoInfo q2Info = ReadDemo(DemoKind::Quake2, q2Source);
    EXPECT_TRUE(q2Info.read);
    EXPECT_EQ(q2Info.ending, DemoEnding::BadBlock);
    EXPECT_EQ(q2Info.lengthMs, 4600u);
}

TEST(DemoInfo, AllowsTheLargestBlocks) {
    // A 16384-byte Quake 3 message: a snapshot padded with svc_nop.
    Q3Message big;
    big.Long(7);
    while (big.Bytes().size() < 16370) {
        big.Byte(kSvcNop);
    }
    big.Byte(kSvcSnapshot).Long(5000).Byte(kSvcEof);
    std::string message = big.Bytes();
    ASSERT_LE(message.size(), 16384u);
    message.resize(16384, '\0');
    std::string file = Q3Block(0, GamestateMessage(OrdinaryGamestate())) +
                       Q3Block(1, SnapshotMessage(1000)) + Q3Block(2, message) + kQ3End;
    DemoInfo info = ReadDemo(DemoKind::Quake3, file);
    EXPECT_EQ(info.ending, DemoEnding::Finished);
    EXPECT_EQ(info.lengthMs, 4000u);

    // A 32768-byte Quake 2 message (q2pro's MAX_MSGLEN): nops.
    std::string q2 = Q2Demo(34, {10, 11}, false) + Q2Block(std::string(0x8000, kQ2Nop)) + kQ2End;
    EXPECT_EQ(ReadDemo(DemoKind::Quake2, q2).ending, DemoEnding::Finished);
}

// ---------------------------------------------------------------------------------------------
// Quake 3 demos by the format: what no engine here records

TEST(DemoInfo, Quake3DemoAsId13xAndCnq3WriteIt) {
    // Protocols 66, 67 (Quake 3 1.30, 1.31) and 68 (1.32, CNQ3's only one: shubin/cnqc
    // code/client/cl_main.cpp CL_Record_f) write the same blocks and messages; a demo's name
    // holds its protocol, the bytes do not.
    Q3Gamestate state = OrdinaryGamestate();
    state.baselines = [](Q3Message& m) {
        // MSG_WriteDeltaEntity from the null state: entity 1, every kind of field.
        m.Byte(kSvcBaseline).Bits(1, 10).Bits(0, 1).Bits(1, 1).Byte(12);
        m.Bits(1, 1).Bits(1, 1).Bits(123456, 32);                  // pos.trTime, 32 bits
        m.Bits(1, 1).Bits(0, 1);                                   // pos.trBase[0] = 0.0
        m.Bits(1, 1).Bits(1, 1).Bits(0, 1).Bits(4096 + 100, 13);   // a whole float
        m.Bits(1, 1).Bits(1, 1).Bits(1, 1).Bits(0x3F800000, 32);   // a float's bits
        m.Bits(0, 1).Bits(0, 1).Bits(0, 1).Bits(0, 1).Bits(0, 1);  // 5 floats unchanged
        m.Bits(1, 1).Bits(1, 1).Bits(513, 10);                     // event, 10 bits
        m.Bits(0, 1);                                              // angles2[1]
        m.Bits(1, 1).Bits(0, 1);                                   // eType = 0
        // entity 2 removed, entity 3 unchanged
        m.Byte(kSvcBaseline).Bits(2, 10).Bits(1, 1);
        m.Byte(kSvcBaseline).Bits(3, 10).Bits(0, 1).Bits(0, 1);
    };
    std::string file = Q3Block(5, GamestateMessage(state)) +
                       Q3Block(6, SnapshotMessage(20000, {"print \"fight!\n\""})) +
                       Q3Block(7, SnapshotMessage(20050)) + Q3Block(9, SnapshotMessage(262000)) +
                       kQ3End;
    DemoInfo info = ReadDemo(DemoKind::Quake3, file);
    ASSERT_TRUE(info.read);
    EXPECT_EQ(info.map, "q3dm17");
    EXPECT_EQ(info.server, "Frag Fest");
    EXPECT_EQ(info.title, "The Longest Yard");
    EXPECT_EQ(info.mod, "cpma");
    EXPECT_EQ(info.gameName, "cpma");
    EXPECT_EQ(info.gameType, 1);
    EXPECT_EQ(Names(info),
              (std::vector<std::string>{"Anarki", "Me (recorder)", "Watcher (spectator)"}));
    EXPECT_EQ(info.lengthMs, 242000u);
    EXPECT_EQ(info.ending, DemoEnding::Finished);
    EXPECT_EQ(wrax::DemoSummary(info), "q3dm17, 4:02");
}

TEST(DemoInfo, Quake3Protocol71CommandsAfterTheSnapshot) {
    // ioq3's protocol 71 adds svc_voipSpeex and svc_voipOpus, sent after the snapshot as
    // svc_download is (code/server/sv_snapshot.c SV_SendClientSnapshot).
    auto voip = [](Q3Message& m) {
        m.Byte(kSvcVoipOpus).Short(1).Byte(0).Long(0).Byte(1).Short(3).Bits(0, 2);
        m.Byte(1).Byte(2).Byte(3);
    };
    auto download = [](Q3Message& m) { m.Byte(kSvcDownload).Short(0).Long(10).Short(0); };
    std::string file = Q3Block(0, GamestateMessage(OrdinaryGamestate())) +
                       Q3Block(1, SnapshotMessage(1000, {}, voip)) +
                       Q3Block(2, SnapshotMessage(1500, {}, download)) + kQ3End;
    DemoInfo info = ReadDemo(DemoKind::Quake3, file);
    EXPECT_EQ(info.lengthMs, 500u);
    EXPECT_EQ(info.ending, DemoEnding::Finished);
}

TEST(DemoInfo, Quake3eAndODfeGamestateInTheMiddle) {
    // Quake3e (and oDFe, its fork) write a gamestate again where the map changes, with the
    // server commands still pending before it (code/client/cl_main.c CL_WriteGamestate). The
    // length runs from the first map's first snapshot to the last map's last.
    Q3Gamestate second;
    second.configstrings = {{0, "\\mapname\\q3dm6\\sv_hostname\\Other"}};
    second.commandsBefore = {"print \"next map\n\""};
    std::string file = Q3Block(0, GamestateMessage(OrdinaryGamestate())) +
                       Q3Block(1, SnapshotMessage(1000)) + Q3Block(2, SnapshotMessage(3000)) +
                       Q3Block(3, GamestateMessage(second)) + Q3Block(4, SnapshotMessage(9000)) +
                       Q3Block(5, SnapshotMessage(9500)) + kQ3End;
    DemoInfo info = ReadDemo(DemoKind::Quake3, file);
    EXPECT_EQ(info.map, "q3dm17");  // the first map's
    EXPECT_EQ(info.lengthMs, 8500u);
    EXPECT_EQ(info.ending, DemoEnding::Finished);
}

TEST(DemoInfo, Quake3PlayersWhoJoinLater) {
    // "cs <index> "<string>"": ioq3 code/server/sv_init.c SV_SendConfigstring.
    std::string file =
        Q3Block(0, GamestateMessage(OrdinaryGamestate())) +
        Q3Block(1, SnapshotMessage(1000, {"cs 545 \"" + PlayerString("^5Late^7Comer", 1) + "\"",
                                          "cs 544 \"\"", "cs 549 \"n\\Renamed\\t\\0\""})) +
        kQ3End;
    DemoInfo info = ReadDemo(DemoKind::Quake3, file);
    EXPECT_EQ(Names(info),
              (std::vector<std::string>{"Anarki", "LateComer", "Me (recorder)", "Renamed"}));
}

TEST(DemoInfo, PlayersAreThoseOfTheBlocksParsed) {
    // Someone joining in a block between the first and the last few is not seen; in one of the
    // last few, he is.
    std::string file = Q3Block(0, GamestateMessage(OrdinaryGamestate())) +
                       Q3Block(1, SnapshotMessage(1000)) +
                       Q3Block(2, SnapshotMessage(1050, {"cs 547 \"n\\Between\\t\\0\""}));
    for (int i = 3; i < 12; ++i) {
        file += Q3Block(i, SnapshotMessage(1000 + 50 * i));
    }
    file += Q3Block(12, SnapshotMessage(1600, {"cs 548 \"n\\AtTheEnd\\t\\0\""})) + kQ3End;
    DemoInfo info = ReadDemo(DemoKind::Quake3, file);
    EXPECT_EQ(Names(info), (std::vector<std::string>{"Anarki", "Me (recorder)", "AtTheEnd",
                                                     "Watcher (spectator)"}));
    EXPECT_EQ(info.lengthMs, 600u);
}

TEST(DemoInfo, WhatIsShownOfTexts) {
    Q3Gamestate state;
    state.configstrings = {
        // Colour codes go; '^' before '^' stays (q_shared.h Q_IsColorString); the engine reads
        // '%' and bytes above 127 as '.' (MSG_ReadBigString); control bytes draw nothing.
        {0, "\\sv_hostname\\  ^1Red^^Hat\x01 100%\x90 \\mapname\\" + std::string(40, 'm')},
        {kCsPlayers, PlayerString(std::string(20, 'a') + "^3" + std::string(20, 'b'), 0)},
    };
    std::string file = Q3Block(0, GamestateMessage(state)) + kQ3End;
    DemoInfo info = ReadDemo(DemoKind::Quake3, file);
    EXPECT_EQ(info.server, "Red^at 100..");
    EXPECT_EQ(info.map, std::string(29, 'm') + "...");
    EXPECT_EQ(Names(info).front(), std::string(20, 'a') + std::string(9, 'b') + "... (recorder)");
    EXPECT_FALSE(info.lengthMs);
    EXPECT_EQ(wrax::DemoSummary(info), std::string(29, 'm') + "...");

    // Quake 2's high half is its low half in another colour.
    Q2Message m;
    ServerData(m, 34,
               "m\xef"
               "d",
               0,
               "\x01"
               "Big \xc2\xef\xf8\x0a");
    m.Byte(kQ2Configstring).Short(kQ2CsPlayerSkins).String("\xd0layer\x7f\\male/grunt");
    DemoInfo q2 = ReadDemo(DemoKind::Quake2, Q2Block(m.Bytes()) + kQ2End);
    EXPECT_EQ(q2.mod, "mod");
    EXPECT_EQ(q2.title, "Big Box");
    EXPECT_EQ(Names(q2), std::vector<std::string>{"Player (recorder)"});
    for (const std::string& text : {q2.mod, q2.title, info.server, info.map}) {
        for (char c : text) {
            EXPECT_TRUE(c >= 32 && c < 127) << static_cast<int>(c);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Quake 2 demos by the format

TEST(DemoInfo, Quake2EveryMessageOfProtocol34) {
    Q2Message start;
    ServerData(start, 34, "", 0, "Every message");
    start.Byte(kQ2Configstring).Short(kQ2CsModels + 1).String("maps/base1.bsp");
    // Out of range: yquake2 passes over it (CL_ParseConfigString).
    start.Byte(kQ2Configstring).Short(9999).String("x");
    // A baseline with every field: bits in four bytes, a 16-bit number (CL_ParseEntityBits).
    uint32_t all = 0xFFFFFFFFu & ~(1u << 13) & ~(0xFu << 28);
    start.Byte(kQ2SpawnBaseline)
        .Byte(all & 0xFF)
        .Byte(all >> 8 & 0xFF)
        .Byte(all >> 16 & 0xFF)
        .Byte(all >> 24)
        .Short(300);
    // CL_ParseDelta: 4 models, frame8, frame16, skin as a long, effects and renderfx as longs,
    // 3 coords, 3 angles, old origin, sound, event, solid.
    start.Zeros(4 + 1 + 2 + 4 + 4 + 4 + 6 + 3 + 6 + 1 + 1 + 2);
    start.Byte(kQ2StuffText).String("precache\n");

    Q2Message m;
    m.Byte(kQ2MuzzleFlash).Short(1).Byte(3).Byte(kQ2MuzzleFlash2).Short(40).Byte(7);
    // Every temp entity but TE_FLAME, with its bytes from yquake2 src/client/cl_tempentities.c
    // CL_ParseTEnt (TE_RAILTRAIL2 as q2pro's CL_ParseTEntPacket reads it).
    const int kPayload[56] = {7,  7,  7, 12, 7,  6,  6, 6, 6,  7, 9, 12, 7,  7, 7,  9,  14, 6, 6,
                              14, 6,  6, 6,  12, 20, 9, 7, 12, 6, 9, 7,  12, 0, 16, 12, 6,  8, 13,
                              14, 14, 0, 12, 7,  7,  7, 6, 7,  6, 6, 6,  8,  6, 6,  6,  6,  7};
    for (int type = 0; type < 56; ++type) {
        if (kPayload[type] != 0) {
            m.Byte(kQ2TempEntity).Byte(type).Zeros(static_cast<size_t>(kPayload[type]));
        }
    }
    // TE_STEAM: an instant one (id -1) and a lasting one (CL_ParseSteam).
    m.Byte(kQ2TempEntity).Byte(40).Short(-1).Zeros(11);
    m.Byte(kQ2TempEntity).Byte(40).Short(3).Zeros(15);
    // CL_ParseStartSoundPacket with every flag: volume, attenuation, offset, entity, position.
    m.Byte(kQ2Sound).Byte(0x1F).Byte(5).Zeros(1 + 1 + 1 + 2 + 6);
    m.Byte(kQ2Sound).Byte(0).Byte(5);
    m.Byte(kQ2Print).Byte(3).String("chat");
    m.Byte(kQ2CenterPrint).String("centre").Byte(kQ2Layout).String("xv 0 yv 0");
    m.Byte(kQ2Inventory).Zeros(512).Byte(kQ2Nop).Byte(kQ2Reconnect);
    m.Byte(kQ2Download).Short(-1).Byte(0).Byte(kQ2Download).Short(3).Byte(50).Zeros(3);
    // A frame whose player state has every field and two stats, and two entities: one with
    // origin and event, one removed (CL_ParseFrame, CL_ParsePlayerstate,
    // CL_ParsePacketEntities); the reader reads it up to its number.
    m.Byte(kQ2Frame).Long(100).Long(-1).Byte(0).Byte(4).Zeros(4).Byte(kQ2PlayerInfo);
    m.Short(0x7FFF).Zeros(1 + 6 + 6 + 1 + 1 + 2 + 6 + 3 + 6 + 3 + 4 + 1 + 1 + 7 + 1);
    m.Long(0x80000001).Short(100).Short(5);
    m.Byte(kQ2PacketEntities);
    m.Byte(0x21).Byte(9).Short(3).Byte(1);  // origin1, event; entity 9
    m.Byte(0x40).Byte(10);                  // entity 10 removed
    m.Byte(0).Byte(0);                      // the end
    Q2Message later;
    Frame(later, 125);
    std::string file =
        Q2Block(start.Bytes()) + Q2Block(m.Bytes()) + Q2Block(later.Bytes()) + Q2Block("") + kQ2End;
    DemoInfo info = ReadDemo(DemoKind::Quake2, file);
    ASSERT_TRUE(info.read);
    EXPECT_EQ(info.map, "base1");
    EXPECT_EQ(info.title, "Every message");
    EXPECT_EQ(info.lengthMs, 2500u);
    EXPECT_EQ(info.ending, DemoEnding::Finished);
}

TEST(DemoInfo, Quake2MapChangeStartsTheFramesAgainSoTheLengthIsNotKnown) {
    Q2Message change;
    ServerData(change, 34, "ctf", 1, "Next");
    std::string file = Q2Demo(34, {50, 60}, false) + Q2Block(change.Bytes());
    for (int frame : {3, 8}) {
        Q2Message m;
        file += Q2Block(Frame(m, frame).Bytes());
    }
    DemoInfo info = ReadDemo(DemoKind::Quake2, file + kQ2End);
    EXPECT_EQ(info.map, "q2dm1");
    EXPECT_EQ(info.title, "The Edge");
    EXPECT_FALSE(info.lengthMs);  // frame 8 is before frame 50
    EXPECT_EQ(info.ending, DemoEnding::Finished);
}

TEST(DemoInfo, Quake2DisconnectEndsWhatPlays) {
    Q2Message bye;
    bye.Byte(kQ2Disconnect);
    std::string file = Q2Demo(34, {10, 20}, false) + Q2Block(bye.Bytes()) +
                       Q2Block(std::string(1, '\x7E')) + kQ2End;
    DemoInfo info = ReadDemo(DemoKind::Quake2, file);
    EXPECT_EQ(info.lengthMs, 1000u);
    EXPECT_EQ(info.ending, DemoEnding::Finished);
}

TEST(DemoInfo, R1q2Protocol35AsFarAsItsSourceAllows) {
    // r1q2 client/cl_parse.c CL_ParseServerData: after the level title, "enhanced", the minor
    // version, and from 1903 two bytes. Its frames differ from protocol 34's
    // (client/cl_ents.c CL_ParseFrame): the reader keeps the map and players, not the length.
    Q2Message start;
    ServerData(start, 35, "", 0, "R1Q2 level").Byte(0).Short(1905).Byte(0).Byte(1);
    start.Byte(kQ2Configstring).Short(kQ2CsModels + 1).String("maps/q2dm8.bsp");
    start.Byte(kQ2Configstring).Short(kQ2CsPlayerSkins).String("Racer\\male/grunt");
    Q2Message frame;
    frame.Byte(kQ2Frame | 0x20).Long(1000).Byte(0).Zeros(20);
    std::string file = Q2Block(start.Bytes()) + Q2Block(frame.Bytes()) + kQ2End;
    DemoInfo info = ReadDemo(DemoKind::Quake2, file);
    ASSERT_TRUE(info.read);
    EXPECT_EQ(info.protocol, 35);
    EXPECT_EQ(info.map, "q2dm8");
    EXPECT_EQ(info.title, "R1Q2 level");
    EXPECT_EQ(Names(info), std::vector<std::string>{"Racer (recorder)"});
    EXPECT_FALSE(info.lengthMs);
    EXPECT_EQ(info.ending, DemoEnding::Finished);
    EXPECT_EQ(wrax::DemoSummary(info), "q2dm8");
}

TEST(DemoInfo, Q2proExtendedProtocolAsFarAsItsSourceAllows) {
    // q2pro writes 3434 to 3436 where the server has extended limits (src/client/demo.c
    // CL_Record_f); its configstrings move (inc/shared/shared.h CS_MODELS 62, CS_PLAYERSKINS
    // 12862) and its entities and frames differ.
    for (int protocol : {3434, 3436}) {
        Q2Message start;
        ServerData(start, protocol, "baseq2", 3, "Remaster");
        start.Byte(kQ2Configstring).Short(62 + 1).String("maps/q2dm1.bsp");
        start.Byte(kQ2Configstring).Short(12862 + 3).String("Ranger\\male/grunt");
        start.Byte(kQ2SpawnBaseline).Zeros(30);
        std::string file = Q2Block(start.Bytes()) + Q2Block(std::string(40, '\x14'));
        DemoInfo info = ReadDemo(DemoKind::Quake2, file);
        ASSERT_TRUE(info.read);
        EXPECT_EQ(info.protocol, protocol);
        EXPECT_EQ(info.map, "q2dm1");
        EXPECT_EQ(info.mod, "baseq2");
        EXPECT_EQ(Names(info), std::vector<std::string>{"Ranger (recorder)"});
        EXPECT_FALSE(info.lengthMs);
        EXPECT_EQ(info.ending, DemoEnding::CutShort);
    }
}

// ---------------------------------------------------------------------------------------------
// Long demos: only the first blocks and the last few are parsed, the rest by their framing

// A snapshot at `serverTime` padded with `nops` svc_nop before it, so blocks differ in size.
std::string PaddedSnapshot(int32_t serverTime, int nops, const std::string& command = {}) {
    Q3Message m;
    m.Long(7);
    for (int i = 0; i < nops; ++i) {
        m.Byte(kSvcNop);
    }
    if (!command.empty()) {
        m.Byte(kSvcServerCommand).Long(100).String(command);
    }
    m.Byte(kSvcSnapshot).Long(serverTime).Byte(0).Byte(kSvcEof);
    return m.Bytes();
}

// A frame at `serverFrame` after `prints` svc_print messages mostly of zeros, so blocks differ in
// size and hold many runs of bytes that frame like lengths.
std::string PaddedFrame(int32_t serverFrame, int prints) {
    Q2Message m;
    for (int i = 0; i < prints; ++i) {
        m.Byte(kQ2Print).Byte(0).String("");
    }
    return Frame(m, serverFrame).Bytes();
}

struct LongCase {
    const char* what;
    // Changes the blocks after the first, and what follows them (the end mark).
    using Change = std::function<void(std::vector<std::string>&, std::string& after)>;
    Change change;
    DemoEnding ending;
    std::optional<uint32_t> lengthMs;
};

// The message of block `block` replaced.
LongCase::Change At(int block, std::string message) {
    return [block, message](std::vector<std::string>& blocks, std::string&) {
        blocks[static_cast<size_t>(block)] = message;
    };
}

// The blocks from `block` on replaced by `raw` bytes.
LongCase::Change Cut(int block, std::string raw) {
    return [block, raw](std::vector<std::string>& blocks, std::string& after) {
        blocks.resize(static_cast<size_t>(block));
        after = raw;
    };
}

// `blocks` messages after the first block, in sizes that vary.
std::vector<std::string> LongMessages(DemoKind kind, int blocks) {
    std::vector<std::string> messages;
    for (int i = 0; i < blocks; ++i) {
        int padding = (i * 7919) % 5 == 0 ? 900 : (i * 31) % 40;
        messages.push_back(kind == DemoKind::Quake3 ? PaddedSnapshot(1000 + 50 * i, padding)
                                                    : PaddedFrame(10 + i, padding));
    }
    return messages;
}

// The demo, changed, checked as a whole and in chunks.
void ExpectLongDemo(DemoKind kind, std::vector<std::string> messages, const LongCase& test) {
    bool quake3 = kind == DemoKind::Quake3;
    std::string after = quake3 ? kQ3End : kQ2End;
    test.change(messages, after);
    std::string file =
        quake3 ? Q3Block(0, GamestateMessage(OrdinaryGamestate())) : Q2Demo(34, {}, false);
    for (size_t i = 0; i < messages.size(); ++i) {
        file += quake3 ? Q3Block(static_cast<int32_t>(i + 1), messages[i]) : Q2Block(messages[i]);
    }
    file += after;
    DemoInfo info = ReadDemo(kind, file);
    ASSERT_TRUE(info.read) << test.what;
    EXPECT_EQ(info.ending, test.ending) << test.what;
    EXPECT_EQ(info.lengthMs, test.lengthMs) << test.what;
    for (size_t chunk : {7u, 4096u, 40000u}) {
        ChunkSource source(file, chunk);
        DemoInfo chunked = ReadDemo(kind, source);
        EXPECT_EQ(chunked.ending, test.ending) << test.what << ", chunks of " << chunk;
        EXPECT_EQ(chunked.lengthMs, test.lengthMs) << test.what << ", chunks of " << chunk;
    }
}

TEST(DemoInfo, LongQuake3DemosByTheirFraming) {
    constexpr int kBlocks = 1500;
    constexpr uint32_t kAll = 50 * (kBlocks - 1);
    Q3Message unknown;
    unknown.Long(1).Byte(11);
    const std::string bad = unknown.Bytes();
    Q3Message print;
    print.Long(7).Byte(kSvcServerCommand).Long(5).String("print \"hi\"").Byte(kSvcEof);
    const std::string noSnapshot = print.Bytes();
    const LongCase cases[] = {
        {"every block good", [](auto&, auto&) {}, DemoEnding::Finished, kAll},
        {"the end mark in the middle", Cut(700, kQ3End + "junk"), DemoEnding::Finished, 50 * 699},
        {"a length past 16384 in the middle", Cut(701, Int32(9) + Int32(16385)),
         DemoEnding::BadBlock, 50 * 700},
        {"an empty block in the middle", Cut(702, Int32(9) + Int32(0) + kQ3End),
         DemoEnding::BadBlock, 50 * 701},
        {"cut short in the middle of a block", Cut(703, Q3Block(9, bad + "xxxxxxxx").substr(0, 12)),
         DemoEnding::CutShort, 50 * 702},
        {"cut short in a block's header", Cut(704, "\x01\x02\x03"), DemoEnding::CutShort, 50 * 703},
        {"a bad message in the middle, framed well", At(600, bad), DemoEnding::Finished, kAll},
        {"a bad message among the last", At(kBlocks - 2, bad), DemoEnding::BadBlock,
         50 * (kBlocks - 3)},
        {"the last two without a snapshot",
         [&](std::vector<std::string>& blocks, std::string&) {
             blocks[kBlocks - 1] = blocks[kBlocks - 2] = noSnapshot;
         },
         DemoEnding::Finished, 50 * (kBlocks - 3)},
        {"the last four without a snapshot",
         [&](std::vector<std::string>& blocks, std::string&) {
             for (int i = 1; i <= 4; ++i) {
                 blocks[kBlocks - i] = noSnapshot;
             }
         },
         DemoEnding::Finished, std::nullopt},
        {"a time before the first at the end", At(kBlocks - 1, PaddedSnapshot(500, 0)),
         DemoEnding::Finished, std::nullopt},
    };
    const std::vector<std::string> messages = LongMessages(DemoKind::Quake3, kBlocks);
    for (const LongCase& test : cases) {
        ExpectLongDemo(DemoKind::Quake3, messages, test);
    }
}

TEST(DemoInfo, LongQuake2DemosByTheirFraming) {
    constexpr int kBlocks = 3000;
    constexpr uint32_t kAll = 100 * (kBlocks - 1);
    const LongCase cases[] = {
        {"every block good", [](auto&, auto&) {}, DemoEnding::Finished, kAll},
        {"empty blocks, which the game plays",
         [](std::vector<std::string>& blocks, std::string&) {
             for (int i = 1000; i < 1100; ++i) {
                 blocks[static_cast<size_t>(i)].clear();
             }
         },
         DemoEnding::Finished, kAll},
        {"the end mark in the middle", Cut(1500, kQ2End + "junk"), DemoEnding::Finished,
         100 * 1499},
        {"a length past 32 KiB in the middle", Cut(1501, Int32(0x8001)), DemoEnding::BadBlock,
         100 * 1500},
        {"cut short in the middle of a block", Cut(1502, Int32(40) + "abc"), DemoEnding::CutShort,
         100 * 1501},
        {"a command byte of 21 among the last",
         [](std::vector<std::string>& blocks, std::string&) { blocks[kBlocks - 3] = "\x15"; },
         DemoEnding::BadBlock, 100 * (kBlocks - 4)},
    };
    const std::vector<std::string> messages = LongMessages(DemoKind::Quake2, kBlocks);
    for (const LongCase& test : cases) {
        ExpectLongDemo(DemoKind::Quake2, messages, test);
    }
}

// ---------------------------------------------------------------------------------------------
// Junk

std::string Q3Valid() {
    return Q3Block(0, GamestateMessage(OrdinaryGamestate())) + Q3Block(1, SnapshotMessage(1000)) +
           Q3Block(2, SnapshotMessage(2000));
}

struct JunkCase {
    const char* what;
    DemoKind kind;
    std::string bytes;
    bool read;
    DemoEnding ending;  // when read
};

std::vector<JunkCase> JunkCases() {
    const std::string q3 = Q3Valid();
    const std::string q2 = Q2Demo(34, {10, 11, 12}, false);
    Q3Message nyt;
    nyt.Long(1).NotYetSent().NotYetSent();
    Q3Message unknown;
    unknown.Long(1).Byte(11);
    Q3Message pastEnd;
    pastEnd.Long(1).Byte(kSvcSnapshot).Byte(1);
    Q3Message longCommand;
    longCommand.Long(1).Byte(kSvcServerCommand).Long(1).String(std::string(1024, 'x'));
    Q3Message snapshotFirst;
    snapshotFirst.Long(1).Byte(kSvcSnapshot).Long(1000).Byte(kSvcEof);
    Q3Gamestate badIndex;
    badIndex.configstrings = {{1024, "x"}};
    Q3Gamestate bigString;
    bigString.configstrings = {{0, std::string(8192, 'x')}};
    Q3Gamestate tooMuch;
    for (int i = 10; i < 13; ++i) {
        tooMuch.configstrings.push_back({i, std::string(5400, 'x')});
    }
    Q3Gamestate badFields;
    badFields.baselines = [](Q3Message& m) {
        m.Byte(kSvcBaseline).Bits(1, 10).Bits(0, 1).Bits(1, 1).Byte(52);
    };
    Q2Message wrongProtocol;
    ServerData(wrongProtocol, 36, "", 0, "q2pro's own");
    Q2Message oldProtocol;
    ServerData(oldProtocol, 26, "", 0, "3.05");
    Q2Message notServerData;
    notServerData.Byte(kQ2Print).Byte(1).String("hi");
    Q2Message flame;
    flame.Byte(kQ2TempEntity).Byte(32).Zeros(12);
    Q2Message badDir;
    badDir.Byte(kQ2TempEntity).Byte(1).Zeros(6).Byte(162);
    Q2Message outOfPlace;
    outOfPlace.Byte(kQ2PlayerInfo).Short(0).Long(0);
    Q2Message unterminated;
    unterminated.Byte(kQ2Print).Byte(1).Byte('a');
    Q2Message bigAreas;
    bigAreas.Byte(kQ2Frame).Long(20).Long(19).Byte(0).Byte(33).Zeros(33);
    Q2Message negativeFrame;
    Frame(negativeFrame, -4);

    return {
        {"empty Quake 3 file", DemoKind::Quake3, "", false, {}},
        {"empty Quake 2 file", DemoKind::Quake2, "", false, {}},
        {"only a header", DemoKind::Quake3, Int32(0), false, {}},
        {"only a Quake 2 length", DemoKind::Quake2, Int32(40), false, {}},
        {"only the end mark", DemoKind::Quake3, kQ3End, false, {}},
        {"only Quake 2's end mark", DemoKind::Quake2, kQ2End, false, {}},
        {"the first block cut short", DemoKind::Quake3, q3.substr(0, 30), false, {}},
        {"a first block claiming 2 GiB", DemoKind::Quake3, Int32(0) + Int32(0x7FFFFFFF), false, {}},
        {"an empty first block", DemoKind::Quake3, Int32(0) + Int32(0) + kQ3End, false, {}},
        {"a negative first length", DemoKind::Quake2, Int32(-2) + "xx", false, {}},
        {"the unsent leaf first", DemoKind::Quake3, Q3Block(0, nyt.Bytes()) + kQ3End, false, {}},
        {"a snapshot before any gamestate",
         DemoKind::Quake3,
         Q3Block(0, snapshotFirst.Bytes()) + kQ3End,
         false,
         {}},
        {"configstring index past 1023",
         DemoKind::Quake3,
         Q3Block(0, GamestateMessage(badIndex)) + kQ3End,
         false,
         {}},
        {"configstring of 8192 bytes",
         DemoKind::Quake3,
         Q3Block(0, GamestateMessage(bigString)) + kQ3End,
         false,
         {}},
        {"gamestate past 16000 characters",
         DemoKind::Quake3,
         Q3Block(0, GamestateMessage(tooMuch)) + kQ3End,
         false,
         {}},
        {"baseline with 52 fields",
         DemoKind::Quake3,
         Q3Block(0, GamestateMessage(badFields)) + kQ3End,
         false,
         {}},
        {"a Quake 2 demo read as Quake 3", DemoKind::Quake3, std::string(demos::kBox5s), false, {}},
        {"a Quake 3 demo read as Quake 2",
         DemoKind::Quake2,
         std::string(demos::kOaDm1Protocol71),
         false,
         {}},
        {"random bytes", DemoKind::Quake3, std::string(3000, '\x37'), false, {}},
        {"gzip", DemoKind::Quake2, "\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", false, {}},
        {"q2pro's protocol 36",
         DemoKind::Quake2,
         Q2Block(wrongProtocol.Bytes()) + kQ2End,
         false,
         {}},
        {"protocol 26", DemoKind::Quake2, Q2Block(oldProtocol.Bytes()) + kQ2End, false, {}},
        {"no server data first",
         DemoKind::Quake2,
         Q2Block(notServerData.Bytes()) + kQ2End,
         false,
         {}},

        {"the unsent leaf later", DemoKind::Quake3, q3 + Q3Block(3, nyt.Bytes()) + kQ3End, true,
         DemoEnding::BadBlock},
        {"an unknown command", DemoKind::Quake3, q3 + Q3Block(3, unknown.Bytes()) + kQ3End, true,
         DemoEnding::BadBlock},
        {"a read past the message", DemoKind::Quake3, q3 + Q3Block(3, pastEnd.Bytes()) + kQ3End,
         true, DemoEnding::BadBlock},
        {"a server command of 1024 bytes", DemoKind::Quake3,
         q3 + Q3Block(3, longCommand.Bytes()) + kQ3End, true, DemoEnding::BadBlock},
        {"an empty later block", DemoKind::Quake3, q3 + Q3Block(3, "") + kQ3End, true,
         DemoEnding::BadBlock},
        {"a later block of 16385 bytes", DemoKind::Quake3, q3 + Int32(3) + Int32(16385), true,
         DemoEnding::BadBlock},
        {"a negative later length", DemoKind::Quake3, q3 + Int32(3) + Int32(-2), true,
         DemoEnding::BadBlock},
        {"no end mark", DemoKind::Quake3, q3, true, DemoEnding::CutShort},
        {"half an end mark", DemoKind::Quake3, q3 + Int32(-1), true, DemoEnding::CutShort},
        {"a later block cut short", DemoKind::Quake3,
         q3 + Q3Block(3, SnapshotMessage(3000)).substr(0, 12), true, DemoEnding::CutShort},
        {"bytes after the end mark", DemoKind::Quake3, q3 + kQ3End + "junk", true,
         DemoEnding::Finished},
        {"TE_FLAME", DemoKind::Quake2, q2 + Q2Block(flame.Bytes()) + kQ2End, true,
         DemoEnding::BadBlock},
        {"a direction past 161", DemoKind::Quake2, q2 + Q2Block(badDir.Bytes()) + kQ2End, true,
         DemoEnding::BadBlock},
        {"player info outside a frame", DemoKind::Quake2, q2 + Q2Block(outOfPlace.Bytes()) + kQ2End,
         true, DemoEnding::BadBlock},
        {"a string without its end", DemoKind::Quake2, q2 + Q2Block(unterminated.Bytes()) + kQ2End,
         true, DemoEnding::BadBlock},
        {"33 bytes of area bits", DemoKind::Quake2, q2 + Q2Block(bigAreas.Bytes()) + kQ2End, true,
         DemoEnding::BadBlock},
        {"a negative frame", DemoKind::Quake2, q2 + Q2Block(negativeFrame.Bytes()) + kQ2End, true,
         DemoEnding::BadBlock},
        {"a command byte of 21", DemoKind::Quake2, q2 + Q2Block("\x15") + kQ2End, true,
         DemoEnding::BadBlock},
        {"Quake 2 block past 32 KiB", DemoKind::Quake2, q2 + Int32(0x8001), true,
         DemoEnding::BadBlock},
        {"Quake 2 without its end", DemoKind::Quake2, q2, true, DemoEnding::CutShort},
        {"Quake 2 block cut short", DemoKind::Quake2, q2 + Int32(10) + "abc", true,
         DemoEnding::CutShort},
    };
}

TEST(DemoInfo, Junk) {
    for (const JunkCase& junk : JunkCases()) {
        DemoInfo info = ReadDemo(junk.kind, junk.bytes);
        EXPECT_EQ(info.read, junk.read) << junk.what;
        if (junk.read) {
            EXPECT_EQ(info.ending, junk.ending) << junk.what;
        } else {
            EXPECT_TRUE(info.map.empty() && info.players.empty() && !info.lengthMs) << junk.what;
            EXPECT_EQ(wrax::DemoSummary(info), "") << junk.what;
        }
    }
}

TEST(DemoInfo, ABadBlockKeepsWhatCameBefore) {
    Q3Message unknown;
    unknown.Long(1).Byte(11);
    DemoInfo info = ReadDemo(DemoKind::Quake3, Q3Valid() + Q3Block(3, unknown.Bytes()) +
                                                   Q3Block(4, SnapshotMessage(9000)) + kQ3End);
    EXPECT_EQ(info.map, "q3dm17");
    EXPECT_EQ(info.lengthMs, 1000u);
    EXPECT_EQ(info.ending, DemoEnding::BadBlock);
    EXPECT_EQ(wrax::DemoSummary(info), "q3dm17, cut short");
}

// ---------------------------------------------------------------------------------------------
// Names, summaries, files

TEST(DemoInfo, KindOfName) {
    EXPECT_EQ(wrax::DemoKindOf("box.dm2"), DemoKind::Quake2);
    EXPECT_EQ(wrax::DemoKindOf("C:\\Quake2\\baseq2\\demos\\BOX.DM2"), DemoKind::Quake2);
    for (const char* name : {"a.dm_66", "a.dm_67", "a.dm_68", "a.DM_71", "a.b.dm_91"}) {
        EXPECT_EQ(wrax::DemoKindOf(name), DemoKind::Quake3) << name;
    }
    for (const char* name :
         {"a.dm_", "a.dm_6x", "a.dm_1234", "a.tmp", "a.dm2.gz", "dm2", "a.dm3", "a.cfg", ""}) {
        EXPECT_FALSE(wrax::DemoKindOf(name)) << name;
    }
}

TEST(DemoInfo, Summary) {
    DemoInfo info;
    EXPECT_EQ(wrax::DemoSummary(info), "");
    info.read = true;
    info.map = "oa_dm1";
    info.ending = DemoEnding::Finished;
    EXPECT_EQ(wrax::DemoSummary(info), "oa_dm1");
    for (auto [ms, text] :
         std::vector<std::pair<uint32_t, std::string>>{{0, "oa_dm1, 0:00"},
                                                       {999, "oa_dm1, 0:00"},
                                                       {222'000, "oa_dm1, 3:42"},
                                                       {3'599'999, "oa_dm1, 59:59"},
                                                       {3'665'000, "oa_dm1, 61:05"}}) {
        info.lengthMs = ms;
        EXPECT_EQ(wrax::DemoSummary(info), text);
    }
    info.ending = DemoEnding::CutShort;
    EXPECT_EQ(wrax::DemoSummary(info), "oa_dm1, cut short");
    info.map.clear();
    EXPECT_EQ(wrax::DemoSummary(info), "cut short");
    info.ending = DemoEnding::Finished;
    EXPECT_EQ(wrax::DemoSummary(info), "61:05");
}

TEST(DemoInfo, ReadsAFileWhileItsWriterHasItOpen) {
    wrax::testing::TempFolder temp;
    temp.MakeFolder("demos");
    std::string part(demos::kOaDm1Protocol71.substr(0, 3000));
    temp.Write("demos\\rec.dm_71", part);
    // The game still writing: an open handle for appending (fopen shares reading and writing
    // on Windows).
    std::FILE* writer = std::fopen(temp.Native("demos/rec.dm_71").string().c_str(), "ab");
    ASSERT_NE(writer, nullptr);
    DemoInfo info = wrax::ReadDemoFile(temp.Win("demos\\rec.dm_71"));
    EXPECT_TRUE(info.read);
    EXPECT_EQ(info.ending, DemoEnding::CutShort);
    std::string rest(demos::kOaDm1Protocol71.substr(3000));
    std::fwrite(rest.data(), 1, rest.size(), writer);
    std::fclose(writer);
    {
        // While the reader holds the file, the game may still rename it (Quake3e's ".tmp" to
        // its demo name) and delete it.
        wrax::platform::SharedFileReader reader(temp.Win("demos\\rec.dm_71"));
        ASSERT_TRUE(reader.IsOpen());
        char buffer[100];
        EXPECT_EQ(reader.Read(buffer, sizeof buffer), 100);
        EXPECT_EQ(std::rename(temp.Native("demos/rec.dm_71").string().c_str(),
                              temp.Native("demos/moved.dm_71").string().c_str()),
                  0);
        EXPECT_EQ(reader.Read(buffer, sizeof buffer), 100);
    }
    info = wrax::ReadDemoFile(temp.Win("demos\\moved.dm_71"));
    EXPECT_EQ(info.ending, DemoEnding::Finished);
    EXPECT_EQ(info.lengthMs, 3000u);
    {
        wrax::platform::SharedFileReader reader(temp.Win("demos\\moved.dm_71"));
        ASSERT_TRUE(reader.IsOpen());
        EXPECT_EQ(std::remove(temp.Native("demos/moved.dm_71").string().c_str()), 0);
    }
    EXPECT_FALSE(temp.Exists("demos/moved.dm_71"));
    EXPECT_FALSE(wrax::ReadDemoFile(temp.Win("demos\\moved.dm_71")).read);
    EXPECT_FALSE(wrax::platform::SharedFileReader(temp.Win("demos\\gone.dm2")).IsOpen());
    EXPECT_EQ(wrax::platform::SharedFileReader(temp.Win("demos\\gone.dm2")).Read(nullptr, 0), -1);
    // Not a demo's name: not opened.
    temp.Write("demos\\notes.txt", std::string(demos::kBox5s));
    EXPECT_FALSE(wrax::ReadDemoFile(temp.Win("demos\\notes.txt")).read);
}

}  // namespace
