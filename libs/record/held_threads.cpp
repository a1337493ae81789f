#include "held_threads.h"

#include <mutex>
#include <vector>

namespace kerrow::record {

void HoldUntilProcessEnd(QObject* thread, QObject* worker) {
  static std::mutex lock;
  static std::vector<QObject*> held;
  const std::lock_guard<std::mutex> hold(lock);
  held.push_back(thread);
  if (worker) held.push_back(worker);
}

}  // namespace kerrow::record
