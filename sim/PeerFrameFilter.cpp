/*
 * Builds a classic BPF program and attaches it to a UDP socket, so the kernel accepts or drops
 * each datagram before the process wakes for it. The program first checks that the datagram is
 * exactly one short frame with both header bytes; anything else is accepted untouched. It then
 * branches on the opcode. Discovery frames pass only with the request mark, announcements are
 * dropped, and address assignments pass only when their MAC equals the one given. Every other
 * opcode passes.
 */
#include "PeerFrameFilter.h"

#include "FrameCodec.h"
#include "SimProtocol.h"

#ifdef Q_OS_LINUX
#include <linux/filter.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#endif

namespace sim {

#ifdef Q_OS_LINUX
namespace {

// A UDP socket's filter sees the datagram from its UDP header on; loads are
// big-endian.
constexpr quint32 kUdpHeader = 8;
// The opcode's position in the datagram as the filter counts it: 8 UDP header bytes plus 4 frame
// bytes.
constexpr quint32 kOpcode = kUdpHeader + 4; // little-endian in the frame
constexpr quint32 kParams = kUdpHeader + 6;

// The opcode's two bytes as a big-endian load reads them.
constexpr quint32 Swapped(quint16 opcode)
{
    // Swaps the two bytes. Opcode 0x1234 is stored as 34 12, and a big-endian halfword load reads
    // that as 0x3412.
    return quint32((opcode & 0xFF) << 8 | opcode >> 8);
}

} // namespace

bool FilterOtherProcessorsFrames(qintptr socket, const std::array<quint8, 6> &mac, QString *error)
{
    // The six MAC bytes split into a 32-bit word and a 16-bit halfword, matching the big-endian
    // loads at instructions 12 and 14.
    const quint32 macHigh = quint32(mac[0]) << 24 | quint32(mac[1]) << 16 | quint32(mac[2]) << 8 | mac[3];
    const quint32 macLow = quint32(mac[4]) << 8 | mac[5];
    // Indices of the two return instructions that end the program.
    constexpr quint8 kAccept = 16;
    constexpr quint8 kDrop = 17;
    // Jump offsets count from the next instruction; `To(at, target)` spells them.
    auto To = [](int at, int target) { return quint8(target - at - 1); };
    // Each BPF_JUMP takes the offset for true and then the one for false; an offset of 0 falls
    // through to the next instruction. For example, To(1, 16) is 14, because after instruction 1
    // comes 2, and 2 + 14 = 16. The length loaded at instruction 0 includes the UDP header, so it
    // is compared with kUdpHeader + kShortFrameSize.
    sock_filter code[] = {
        /* 0 */ BPF_STMT(BPF_LD | BPF_W | BPF_LEN, 0),
        /* 1 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kUdpHeader + zq::kShortFrameSize, 0, To(1, kAccept)),
        /* 2 */ BPF_STMT(BPF_LD | BPF_B | BPF_ABS, kUdpHeader),
        /* 3 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, zq::kHeader0, 0, To(3, kAccept)),
        /* 4 */ BPF_STMT(BPF_LD | BPF_B | BPF_ABS, kUdpHeader + 1),
        /* 5 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, zq::kHeader1, 0, To(5, kAccept)),
        /* 6 */ BPF_STMT(BPF_LD | BPF_H | BPF_ABS, kOpcode),
        /* 7 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, Swapped(op::Discover), To(7, 10), 0),
        /* 8 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, Swapped(op::Announce), To(8, kDrop), 0),
        /* 9 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, Swapped(op::Readdress), To(9, 12), To(9, kAccept)),
        // A discovery frame: only a PC's request.
        /* 10 */ BPF_STMT(BPF_LD | BPF_B | BPF_ABS, kParams),
        /* 11 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kDiscoveryRequestMark, To(11, kAccept), To(11, kDrop)),
        // An address assignment: only one for this MAC.
        /* 12 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kParams),
        /* 13 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, macHigh, 0, To(13, kDrop)),
        /* 14 */ BPF_STMT(BPF_LD | BPF_H | BPF_ABS, kParams + 4),
        /* 15 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, macLow, To(15, kAccept), To(15, kDrop)),
        /* 16 */ BPF_STMT(BPF_RET | BPF_K, 0xFFFFFFFFu),
        /* 17 */ BPF_STMT(BPF_RET | BPF_K, 0),
    };
    // Keeps kAccept and kDrop pointing at the last two instructions if instructions are added or
    // removed.
    static_assert(sizeof code / sizeof code[0] == kDrop + 1, "the last two instructions are accept and drop");
    sock_fprog program{quint16(sizeof code / sizeof code[0]), code};
    // SO_ATTACH_FILTER copies the program into the kernel, so the local array may go out of scope
    // after the call.
    if (setsockopt(int(socket), SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof program) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

#else

bool FilterOtherProcessorsFrames(qintptr, const std::array<quint8, 6> &, QString *error)
{
    if (error)
        *error = QStringLiteral("socket filters are not supported on this system");
    return false;
}

#endif

} // namespace sim
