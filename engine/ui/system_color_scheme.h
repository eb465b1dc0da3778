#pragma once
// Whether the desktop prefers a dark look. The host reports it (the GTK host
// from the desktop's settings) and reports again when the desktop switches;
// components that follow the system listen.

#include "engine/ui/listenable.h"

namespace engine {

class SystemColorScheme final : public ChangeNotifier {
 public:
  // The process-wide source.
  static SystemColorScheme& instance();

  bool prefersDark() const { return prefersDark_; }
  // A new preference notifies the listeners; the same one again does not.
  void report(bool prefersDark);

 private:
  bool prefersDark_ = false;
};

}  // namespace engine
