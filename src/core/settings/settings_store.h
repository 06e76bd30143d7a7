#pragma once
// The in-memory settings, published as immutable snapshots: the window swaps
// in a new one, collector threads read whichever is current at each use.

#include "core/settings/settings.h"

#include <atomic>
#include <memory>

namespace lanshan::settings {

class SettingsStore {
public:
  explicit SettingsStore(Settings initial = {})
      : current_(std::make_shared<const Settings>(std::move(initial))) {}

  SettingsSnapshot Current() const { return current_.load(std::memory_order_acquire); }
  void Publish(Settings next) {
    current_.store(std::make_shared<const Settings>(std::move(next)), std::memory_order_release);
  }

private:
  std::atomic<SettingsSnapshot> current_;
};

} // namespace lanshan::settings
