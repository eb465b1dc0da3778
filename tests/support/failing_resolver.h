#pragma once
// ScopedFailingResolver: while it lives, every host name lookup of the
// process fails the way the system resolver reports an unknown name (its
// message names the host). Tests of name-resolution failures use it so that
// no DNS query leaves the machine.

namespace testsupport {

class ScopedFailingResolver {
 public:
  ScopedFailingResolver();
  ~ScopedFailingResolver();
  ScopedFailingResolver(const ScopedFailingResolver&) = delete;
  ScopedFailingResolver& operator=(const ScopedFailingResolver&) = delete;

 private:
  void* previous_;
};

}  // namespace testsupport
