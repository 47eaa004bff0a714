#pragma once
// A thread-safe list of parameterless listeners with ids, for process-wide
// notifications (locale changed, time changed). It keeps the rule of
// TObserverList (observer_list.h): a listener added while the listeners are
// being told waits for the next notification, and one removed meanwhile is
// not called any more.

#include <algorithm>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

class TListenerList {
 public:
  using Listener = std::function<void()>;

  int Add(Listener listener) {
    std::lock_guard lock(mutex_);
    const int id = next_id_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
  }

  void Remove(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
  }

  // Calls the listeners outside the lock: a listener may add or remove
  // listeners, or ask for whatever changed. Each is called only while it is
  // still registered.
  void Notify() const {
    std::vector<std::pair<int, Listener>> copy;
    {
      std::lock_guard lock(mutex_);
      copy = listeners_;
    }
    for (const auto& [id, listener] : copy) {
      if (Registered(id))
        listener();
    }
  }

 private:
  bool Registered(int id) const {
    std::lock_guard lock(mutex_);
    return std::any_of(listeners_.begin(), listeners_.end(), [id](const auto& entry) { return entry.first == id; });
  }

  mutable std::mutex mutex_;
  std::vector<std::pair<int, Listener>> listeners_;
  int next_id_ = 1;
};
