#include "held_threads.h"

#include <mutex>
#include <vector>

namespace kerrow::record {

void HoldUntilProcessEnd(QObject* thread, QObject* worker) {
  // Never destroyed: the process's end, not a static destructor before it,
  // is what lets them go.
  static std::mutex lock;
  static auto* const held = new std::vector<QObject*>;
  const std::lock_guard<std::mutex> hold(lock);
  held->push_back(thread);
  if (worker) held->push_back(worker);
}

}  // namespace kerrow::record
