#pragma once
// A request that a frozen server holds would hold the window's closing as
// long, so its thread is left to end with the process (what it was sending
// stays queued in the file). Handed here, the thread and its worker stay
// reachable until then: a leak checker sees them held, not lost, and nothing
// touches them again.
class QObject;

namespace kerrow::record {

void HoldUntilProcessEnd(QObject* thread, QObject* worker);

}  // namespace kerrow::record
