#pragma once

// A kernel filter on the simulator's UDP socket that drops the discovery
// traffic meant for other processors before the simulator wakes for it: the
// other processors' discovery replies and announcements, and address
// assignments carrying another MAC. A processor discards these frames too;
// what the filter saves is the wake-up. In a lab of two hundred simulators
// sharing two cores, every broadcast of a search reaches every simulator, and
// the two hundred wake-ups per frame are the lab's cost, not a processor's.
//
// Only a datagram that is exactly one short frame is looked at; anything
// else reaches the simulator as before. Linux only (a classic socket
// filter); elsewhere it fails and says so.

#include <QString>
#include <QtGlobal>

#include <array>

namespace sim {

bool FilterOtherProcessorsFrames(qintptr socket, const std::array<quint8, 6> &mac, QString *error);

} // namespace sim
