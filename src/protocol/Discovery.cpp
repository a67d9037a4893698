#include "Discovery.h"

#include "UdpLinkCore.h"

#include "FrameCodec.h"
#include "Ipv4Text.h"

#include <QDebug>

#include <cstring>
#include <optional>

namespace zq {

namespace {

constexpr quint8 kReplyMark0 = 2;
constexpr quint8 kReplyMark1 = 0x0E;
constexpr quint8 kKindWithBoard = 2;
constexpr quint8 kRequestMark = 0xFF;
constexpr quint8 kBoardOnly = 0xFF;
constexpr int kFirstFreeNumber = 20;

bool IsReply(const quint8 *p)
{
    return p[0] == kReplyMark0 && p[1] == kReplyMark1;
}

QString AddressAt(const quint8 *p)
{
    return QStringLiteral("%1.%2.%3.%4").arg(p[0]).arg(p[1]).arg(p[2]).arg(p[3]);
}

bool SameMac(const MachineEntry &a, const quint8 *mac)
{
    return std::memcmp(a.MacAddr, mac, 6) == 0;
}

// Writes a dotted IPv4 text as four bytes; an unparsable text leaves 0x55.
void PutAddress(quint8 *out, const QString &text)
{
    Ipv4Octets(text, out);
}

QString GatewayOf(const QString &address)
{
    return Discovery::WithLastNumber(address, 1);
}

} // namespace

Discovery::Discovery(MachineList &machines, Hooks hooks) : machines_(machines), hooks_(std::move(hooks))
{
}

int Discovery::LastNumber(const QString &address)
{
    const int dot = address.lastIndexOf(QLatin1Char('.'));
    bool ok = false;
    const int n = address.mid(dot + 1).toInt(&ok);
    return ok && n >= 0 ? n : -1;
}

QString Discovery::WithLastNumber(const QString &address, int n)
{
    const int dot = address.lastIndexOf(QLatin1Char('.'));
    return address.left(dot + 1) + QString::number(n);
}

int Discovery::Successor(int n)
{
    if (n <= 0 || n >= 254)
        return kFirstFreeNumber;
    return n + 1;
}

void Discovery::OnFrame(const quint8 *p, quint16 opcode)
{
    if (opcode == op::AssignAddress) {
        if (IsReply(p))
            Confirm(p);
        return;
    }
    if (opcode != op::Discover && opcode != op::Announce)
        return;
    if (opcode == op::Discover && p[0] == kRequestMark)
        return; // our own request, heard back
    if (!IsReply(p))
        return;

    QString knownAt;
    if (Conflicts(p, opcode, &knownAt)) {
        Hold(p, opcode, knownAt);
        return;
    }
    if (opcode == op::Announce)
        ApplyAnnouncement(p);
    else
        AddCandidates(p, opcode);
}

void Discovery::AddCandidates(const quint8 *p, quint16 opcode)
{
    const quint8 kind = p[2];
    if (kind == kKindWithBoard) {
        MachineEntry board;
        std::memcpy(board.MacAddr, p + 3, 6);
        board.IsEthBoard = 1;
        board.IpAddr = AddressAt(p + 17);
        if (board.IpAddr != QLatin1String(UdpLinkCore::kBroadcastAddress))
            AddMachine(board);
    }
    if (p[9] != 0) {
        MachineEntry processor;
        std::memcpy(processor.MacAddr, p + 3, 6);
        processor.IpAddr = AddressAt(p + 9);
        processor.Announced = opcode == op::Announce ? 1 : 0;
        AddMachine(processor);
    }
}

void Discovery::ApplyAnnouncement(const quint8 *p)
{
    AddCandidates(p, op::Announce);
    // The answer goes to the processor alone when it is in our subnet; one
    // outside it is reached only by the broadcast, which is also where its
    // new address goes. The broadcast link stays aimed as the search aimed it.
    const QString announced = AddressAt(p + 9);
    quint8 request[kParamSize];
    std::memset(request, kFill, sizeof request);
    request[0] = kRequestMark;
    PutAddress(request + 1, hooks_.localAddress());
    hooks_.sendDiscoveryRequest(InPcSubnet(announced) ? announced : QString(), request);
    AddressCheck();
}

bool Discovery::InPcSubnet(const QString &address) const
{
    const QString pc = hooks_.localAddress();
    const int dot = pc.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || address == pc || !address.startsWith(pc.left(dot + 1)))
        return false;
    const int n = LastNumber(address);
    return n > 0 && n < 255;
}

bool Discovery::OnLine(const MachineEntry &entry) const
{
    if (!hooks_.nowMs)
        return false;
    const qint64 heard = machines_.HeardAtMs(entry);
    return heard >= 0 && hooks_.nowMs() - heard <= kOnLineMs;
}

bool Discovery::Conflicts(const quint8 *p, quint16 opcode, QString *knownAt) const
{
    if (p[9] == 0)
        return false; // names no processor address
    if (opcode == op::Discover && hooks_.searching && hooks_.searching())
        return false;
    const quint8 *mac = p + 3;
    const QString claimed = AddressAt(p + 9);
    const QString claimedBoard = p[2] == kKindWithBoard ? AddressAt(p + 17) : QString();
    bool conflict = false;
    for (int i = 0; i < machines_.GetMachineCount(); ++i) {
        const MachineEntry &e = *machines_.At(i);
        if (e.IsEthBoard || !OnLine(e))
            continue;
        if (SameMac(e, mac)) {
            *knownAt = e.IpAddr;
            conflict = conflict || e.IpAddr != claimed;
        } else if (opcode == op::Announce) {
            // Two processors on one address found by a search are told
            // apart by the address check; one that is on line is not moved
            // for a processor that merely says it is there too.
            conflict = conflict || e.IpAddr == claimed || e.IpAddr == claimedBoard;
        }
    }
    return conflict;
}

void Discovery::Hold(const quint8 *p, quint16 opcode, const QString &knownAt)
{
    const QByteArray mac(reinterpret_cast<const char *>(p + 3), 6);
    const QByteArray params(reinterpret_cast<const char *>(p), kParamSize);
    const auto held = claims_.constFind(mac);
    if (held != claims_.constEnd() && held->params == params && held->opcode == opcode)
        return; // reported already, or dismissed
    if (held == claims_.constEnd() && claims_.size() >= kMaxHeldClaims) {
        if (!claimsFullLogged_)
            qDebug("%d address conflicts wait for the operator: further ones are dropped", kMaxHeldClaims);
        claimsFullLogged_ = true;
        return;
    }
    claims_.insert(mac, Claim{params, opcode, false});
    const QString claimed = AddressAt(p + 9);
    qDebug("%s of %s at %s not applied: %s", opcode == op::Announce ? "Announcement" : "Discovery reply",
           qPrintable(QString::fromLatin1(mac.toHex('-')).toUpper()), qPrintable(claimed),
           qPrintable(knownAt.isEmpty() || knownAt == claimed
                          ? QStringLiteral("another processor is on line there")
                          : QStringLiteral("it is on line at %1").arg(knownAt)));
    if (hooks_.addressConflict)
        hooks_.addressConflict(knownAt, p + 3, claimed);
}

void Discovery::Apply(const Claim &claim)
{
    const auto *p = reinterpret_cast<const quint8 *>(claim.params.constData());
    if (claim.opcode == op::Announce) {
        ApplyAnnouncement(p);
    } else {
        AddCandidates(p, claim.opcode);
        AddressCheck();
    }
}

bool Discovery::AcceptClaim(const quint8 *mac)
{
    const QByteArray key(reinterpret_cast<const char *>(mac), 6);
    const auto held = claims_.find(key);
    if (held == claims_.end())
        return false;
    const Claim claim = *held;
    claims_.erase(held);
    claimsFullLogged_ = false;
    Apply(claim);
    return true;
}

bool Discovery::DismissClaim(const quint8 *mac)
{
    const auto held = claims_.find(QByteArray(reinterpret_cast<const char *>(mac), 6));
    if (held == claims_.end())
        return false;
    held->dismissed = true;
    return true;
}

int Discovery::HeldClaims() const
{
    int n = 0;
    for (const Claim &c : claims_)
        n += c.dismissed ? 0 : 1;
    return n;
}

void Discovery::AddMachine(MachineEntry candidate)
{
    const QString pc = hooks_.localAddress();
    const int dot = pc.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return;
    candidate.FoundAt = candidate.IpAddr;
    if (!candidate.IpAddr.startsWith(pc.left(dot + 1)))
        candidate.IpAddr = pc; // the address check gives it a number in our subnet

    if (machines_.GetMachineCount() == 0) {
        machines_.Append(candidate); // null when the list is full: logged there
        return;
    }
    MachineEntry *same = nullptr;
    for (int i = 0; i < machines_.GetMachineCount(); ++i) {
        MachineEntry *e = machines_.At(i);
        if (e->IsEthBoard == candidate.IsEthBoard && SameMac(*e, candidate.MacAddr)) {
            same = e;
            break;
        }
    }
    if (same)
        same->FoundAt = candidate.FoundAt;
    if (!same) {
        candidate.Notified = 0;
        candidate.IsCurrent = 0;
        machines_.Append(candidate);
    } else if (candidate.IsEthBoard) {
        same->IpAddr = candidate.IpAddr;
    } else if (same->IpAddr != candidate.IpAddr) {
        same->IpAddr = candidate.IpAddr;
        same->Notified = 0;
    } else if (candidate.Announced) {
        same->Announced = 1;
        same->Notified = 0;
    }
}

bool Discovery::AddressTaken(const QString &address, const MachineEntry *except) const
{
    if (address == hooks_.localAddress())
        return true;
    for (int i = 0; i < machines_.GetMachineCount(); ++i) {
        const MachineEntry *e = machines_.At(i);
        if (e != except && e->IpAddr == address)
            return true;
    }
    return false;
}

std::vector<int> Discovery::PlanNumbers(std::vector<int> numbers, int pcNumber)
{
    constexpr int kNumbers = 256;
    const int count = int(numbers.size());
    auto valid = [](int n) { return n >= 0 && n < kNumbers; };

    // A device on the PC's number comes from another subnet (or collides
    // with the PC): it is numbered after the last entry of the list.
    for (int i = 0; i < count; ++i) {
        if (numbers[std::size_t(i)] == pcNumber)
            numbers[std::size_t(i)] = Successor(numbers[std::size_t(count - 1)]);
    }

    // Of two entries on one number the earlier one moves, to the first
    // successor that no other entry nor the PC holds.
    std::vector<int> holders(kNumbers, 0);
    for (int n : numbers)
        if (valid(n))
            ++holders[std::size_t(n)];
    auto taken = [&](int n) { return n == pcNumber || (valid(n) && holders[std::size_t(n)] > 0); };
    for (int i = 0; i < count; ++i) {
        int &number = numbers[std::size_t(i)];
        const bool clash = number == pcNumber || (valid(number) && holders[std::size_t(number)] > 1);
        if (!clash)
            continue;
        if (valid(number))
            --holders[std::size_t(number)];
        int n = number;
        bool found = false;
        for (int tries = 0; tries < kNumbers && !found; ++tries) {
            n = Successor(n);
            found = !taken(n);
        }
        number = found ? n : kNoRoom;
        if (found)
            ++holders[std::size_t(n)];
    }
    return numbers;
}

void Discovery::AddressCheck()
{
    const QString pc = hooks_.localAddress();
    const int pcNumber = LastNumber(pc);
    const int count = machines_.GetMachineCount();

    std::vector<int> numbers(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        numbers[std::size_t(i)] = LastNumber(machines_.At(i)->IpAddr);
    const std::vector<int> planned = PlanNumbers(numbers, pcNumber);

    int unplaced = 0;
    for (int i = 0; i < count; ++i) {
        MachineEntry *e = machines_.At(i);
        const int n = planned[std::size_t(i)];
        if (n == kNoRoom) {
            // It stays on the PC's address, which marks it as not placed.
            e->IpAddr = pc;
            e->IpChanged = 0;
            ++unplaced;
        } else if (n != numbers[std::size_t(i)]) {
            e->IpAddr = WithLastNumber(e->IpAddr, n);
            e->IpChanged = 1;
        }
    }
    if (unplaced > 0) {
        const QString subnet = WithLastNumber(pc, 0);
        qDebug("No free address left in %s for %d devices", qPrintable(subnet), unplaced);
        if (hooks_.subnetFull)
            hooks_.subnetFull(subnet, unplaced);
    }

    ListingPass();
}

MachineEntry *Discovery::BoardOf(const MachineEntry &processor) const
{
    for (int i = 0; i < machines_.GetMachineCount(); ++i) {
        MachineEntry *e = machines_.At(i);
        if (e->IsEthBoard && SameMac(*e, processor.MacAddr))
            return e;
    }
    return nullptr;
}

MachineEntry *Discovery::ProcessorOf(const MachineEntry &board) const
{
    for (int i = 0; i < machines_.GetMachineCount(); ++i) {
        MachineEntry *e = machines_.At(i);
        if (!e->IsEthBoard && SameMac(*e, board.MacAddr))
            return e;
    }
    return nullptr;
}

void Discovery::ReportOnce(MachineEntry &entry)
{
    if (entry.Notified)
        return;
    entry.Notified = 1;
    entry.Announced = 0;
    const MachineEntry *board = BoardOf(entry);
    hooks_.machineListed(entry.IpAddr, entry.MacAddr, board ? board->IpAddr : QString());
}

void Discovery::ListingPass()
{
    // Looked up at the first assignment of the pass, and only once.
    std::optional<QMap<QString, QString>> localNetmasks;
    auto netmask = [&](const QString &address) {
        if (!localNetmasks)
            localNetmasks = hooks_.localNetmasks();
        const QString mask = localNetmasks->value(address);
        return mask.isEmpty() ? QString::fromLatin1(kDefaultNetmask) : mask;
    };
    auto putBoard = [&](quint8 *params, const MachineEntry &board) {
        PutAddress(params + 15, board.IpAddr);
        PutAddress(params + 19, netmask(board.IpAddr));
        PutAddress(params + 23, GatewayOf(board.IpAddr));
    };

    const QString pc = hooks_.localAddress();
    for (int i = 0; i < machines_.GetMachineCount(); ++i) {
        MachineEntry &e = *machines_.At(i);
        if (e.IpAddr == pc)
            continue; // found no free address
        quint8 params[kParamSize];
        std::memset(params, kFill, sizeof params);
        if (!e.IsEthBoard && e.IpChanged) {
            std::memcpy(params, e.MacAddr, 6);
            PutAddress(params + 6, e.IpAddr);
            PutAddress(params + 10, netmask(e.IpAddr));
            PutAddress(params + 27, GatewayOf(e.IpAddr));
            if (const MachineEntry *board = BoardOf(e); board && board->IpChanged)
                putBoard(params, *board);
            hooks_.broadcastAssign(params);
        } else if (e.IsEthBoard && e.IpChanged) {
            const MachineEntry *processor = ProcessorOf(e);
            if (processor && processor->IpChanged)
                continue; // sent with its processor
            std::memcpy(params, e.MacAddr, 6);
            if (processor) {
                PutAddress(params + 6, processor->IpAddr);
                PutAddress(params + 10, netmask(processor->IpAddr));
                PutAddress(params + 27, GatewayOf(processor->IpAddr));
            }
            params[14] = kBoardOnly;
            putBoard(params, e);
            hooks_.broadcastAssign(params);
        } else if (!e.IsEthBoard) {
            const MachineEntry *board = BoardOf(e);
            if (!board || !board->IpChanged)
                ReportOnce(e);
        }
    }
    hooks_.machineListed(QString(), nullptr, QString());
}

void Discovery::Confirm(const quint8 *p)
{
    // Kinds 0 and 1 are processors alone; kind 2 carries a video board whose
    // address is confirmed in the same reply.
    if (p[2] > kKindWithBoard)
        return;
    const quint8 *mac = p + 3;
    const QString processorAddress = AddressAt(p + 9);
    const QString boardAddress = AddressAt(p + 17);
    MachineEntry *processor = nullptr;
    for (int i = 0; i < machines_.GetMachineCount(); ++i) {
        MachineEntry *e = machines_.At(i);
        if (!SameMac(*e, mac))
            continue;
        if (!e->IsEthBoard)
            processor = e;
        if (!e->IpChanged)
            continue;
        if (e->IpAddr == (e->IsEthBoard ? boardAddress : processorAddress))
            e->IpChanged = 0;
    }
    if (processor && !processor->IpChanged) {
        const MachineEntry *board = BoardOf(*processor);
        if (!board || !board->IpChanged)
            ReportOnce(*processor);
    }
}

} // namespace zq
