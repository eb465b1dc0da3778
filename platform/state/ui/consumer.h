#pragma once
// Components that read providers.
//
//   class FarmTitle final : public ConsumerComponent {
//     engine::Node build(engine::BuildContext&, WidgetRef& ref) const override {
//       return engine::Text(ref.watch(farmNameProvider(id)));
//     }
//   };
//
//   class FarmsPage final : public engine::StatefulComponent { ... };
//   class FarmsPageState final : public ConsumerState<FarmsPage> {
//     void initState() override { ref().read(...); }
//     engine::Node build(engine::BuildContext& context, WidgetRef& ref) override { ... }
//   };

#include <functional>
#include <memory>

#include "engine/ui/component.h"
#include "platform/state/ui/provider_scope.h"
#include "platform/state/ui/widget_ref.h"

namespace platform {

template <typename C>
class ConsumerState : public engine::State<C> {
 public:
  ConsumerState() : ref_(*this) {}
  ~ConsumerState() override { ref_.release(); }

  virtual engine::Node build(engine::BuildContext& context, WidgetRef& ref) = 0;

  engine::Node build(engine::BuildContext& context) final {
    ref_.beginBuild();
    try {
      engine::Node node = build(context, ref_);
      ref_.endBuild();
      return node;
    } catch (...) {
      ref_.endBuild();
      throw;
    }
  }

  WidgetRef& ref() { return ref_; }

 private:
  WidgetRef ref_;
};

// A consumer without state of its own.
class ConsumerComponent : public engine::StatefulComponent {
 public:
  virtual engine::Node build(engine::BuildContext& context, WidgetRef& ref) const = 0;
  std::unique_ptr<engine::StateBase> createState() const final;
};

// A consumer built by a lambda (a small part of a page that watches something).
class Consumer final : public ConsumerComponent {
 public:
  using Fn = std::function<engine::Node(engine::BuildContext&, WidgetRef&)>;
  explicit Consumer(Fn fn) : fn_(std::move(fn)) {}
  engine::Node build(engine::BuildContext& context, WidgetRef& ref) const override { return fn_(context, ref); }

 private:
  Fn fn_;
};

}  // namespace platform
