#pragma once
// The provider container. Providers are global, immutable descriptions
// (`inline const auto counterProvider = NotifierProvider<CounterNotifier>();`);
// a ProviderContainer creates each one's value lazily on first read and keeps
// it, with the graph of who watches whom:
//   - ref.watch(p) inside a provider's build makes that provider rebuild when
//     p's value changes (values that compare equal do not count as a change);
//   - ref.read(p) reads once; ref.listen(p, fn) calls fn on each change;
//   - invalidate(p) throws the value away and builds it again (at once when
//     somebody observes it, else on the next read);
//   - auto-dispose providers are freed as soon as nobody watches or listens;
//   - an exception thrown while building is kept and rethrown to every reader;
//   - every provider belongs to the signed-in session unless its definition
//     says `.appWide()`: endSession() drops them all (their values, notifier
//     objects and tasks) and each is made anew on its next read, so nothing
//     held for one account reaches the next. An app-wide provider may use
//     only app-wide providers in its build (ProviderScopeError otherwise).
// Everything runs on the main loop.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/streams/listener_list.h"
#include "platform/streams/subscription.h"

namespace platform {

class ProviderContainer;
class ProviderBase;
class Ref;

struct ProviderDisposedError : std::logic_error {
  ProviderDisposedError() : std::logic_error("the provider was disposed or rebuilt; this reference is stale") {}
};
// An app-wide provider's build used a per-session one: its value would
// outlive the session it came from.
struct ProviderScopeError : std::logic_error {
  ProviderScopeError(const std::string& appWide, const std::string& perSession)
      : std::logic_error("app-wide provider " + appWide + " uses per-session provider " + perSession +
                         "; declare that one app-wide too, or this one per-session") {}
};
struct CircularDependencyError : std::logic_error {
  explicit CircularDependencyError(const std::string& name)
      : std::logic_error("provider " + name + " depends on itself") {}
};

// A container-held listener; closing it (or destroying it) stops the calls.
using ProviderSubscription = Subscription;

namespace detail {

template <typename T>
constexpr bool kComparable = requires(const T& a, const T& b) {
  { a == b } -> std::convertible_to<bool>;
};

struct RefLink;

class ElementBase : public std::enable_shared_from_this<ElementBase> {
 public:
  ElementBase(ProviderContainer& container, std::shared_ptr<const ProviderBase> provider);
  virtual ~ElementBase();

  ProviderContainer& container() const { return *container_; }
  const ProviderBase& provider() const { return *provider_; }
  const std::shared_ptr<const ProviderBase>& providerPtr() const { return provider_; }

  // Builds when never built or dirty. Throws CircularDependencyError.
  void ensureBuilt();
  // A watched provider changed: rebuild now when observed, else on next read.
  void markDirty();
  // invalidate(): like markDirty, but also for a clean element.
  void invalidate();
  void addDependent(ElementBase* dependent);
  void removeDependent(ElementBase* dependent);
  void addListenerCount(int delta);
  bool hasObservers() const { return listeners_ > 0 || !dependents_.empty(); }
  bool disposed() const { return disposed_; }
  bool hasBuilt() const { return built_; }
  // Called by the container only.
  void dispose();
  // The session ended while the element is observed: what it held goes as in
  // dispose(), but the element stays (its listeners keep their subscription)
  // and builds anew, with a new notifier object, on its next read.
  void reset();
  std::shared_ptr<RefLink> link() const { return link_; }
  void addDisposer(std::function<void()> fn) { disposers_.push_back(std::move(fn)); }
  void keepSubscription(Subscription s) { subscriptions_.push_back(std::move(s)); }
  void recordDependency(ElementBase* dependency) { dependencies_.push_back(dependency); }
  std::uint64_t generation() const { return generation_; }
  bool building() const { return building_; }

 protected:
  // Runs after a build has finished (notifications held back during it).
  virtual void afterBuild() {}
  // Runs the provider's create function and stores the result (value or
  // error). `notify` is false on the first build.
  virtual void performBuild(Ref ref, bool notify) = 0;
  // The value changed: dependents rebuild, listeners are called (by subclasses).
  void notifyDependents();
  // Disposal began: the lives of what the provider owns end here, before
  // any disposer runs (engine/async/life.h).
  virtual void endLives() {}
  // What the provider owns is released (notifier objects etc.).
  virtual void releaseValue() {}
  // The held value and error are forgotten (reset()).
  virtual void forgetValue() {}

 private:
  void rebuild();
  void runDisposers();
  void maybeAutoDispose();

  ProviderContainer* container_;
  std::shared_ptr<const ProviderBase> provider_;
  std::shared_ptr<RefLink> link_;
  std::vector<ElementBase*> dependencies_;  // may hold duplicates; edges are sets on the other side
  std::vector<ElementBase*> dependents_;
  std::vector<std::function<void()>> disposers_;
  std::vector<Subscription> subscriptions_;
  int listeners_ = 0;
  std::uint64_t generation_ = 0;
  bool built_ = false;
  bool dirty_ = true;
  bool building_ = false;
  bool disposed_ = false;
  bool resetAfterBuild_ = false;  // the session ended during this element's build
  friend class platform::ProviderContainer;
};

// What a Ref points at: one build of one element.
struct RefLink {
  ElementBase* element = nullptr;
  ProviderContainer* container = nullptr;
};

// An element that holds a value of type V and has value listeners.
template <typename V>
class ValueElement : public ElementBase {
 public:
  using ElementBase::ElementBase;
  using Listener = std::function<void(const std::optional<V>& previous, const V& next)>;

  const V& value() {
    ensureBuilt();
    if (error_) std::rethrow_exception(error_);
    return *value_;
  }
  const std::optional<V>& current() const { return value_; }
  bool failed() const { return error_ != nullptr; }

  Subscription addValueListener(Listener fn) {
    addListenerCount(1);
    auto sub = listeners_->add(std::move(fn), listeners_);
    std::weak_ptr<ElementBase> weak = weak_from_this();
    auto shared = std::make_shared<Subscription>(std::move(sub));
    return Subscription([weak, shared] {
      shared->cancel();
      if (auto self = weak.lock()) self->addListenerCount(-1);
    });
  }

  // Publishes a new value (notifier state, async completion, stream event).
  // During a build the notification waits until the build is over, so that
  // dependents rebuilding can read this provider. A value equal to the
  // current one is dropped unless `evenIfEqual`.
  void setValue(V next, bool notify = true, bool evenIfEqual = false) {
    if constexpr (kComparable<V>) {
      if (notify && !evenIfEqual && !error_ && value_ && *value_ == next) return;
    }
    std::optional<V> previous = std::move(value_);
    value_ = std::move(next);
    error_ = nullptr;
    if (!notify) return;
    if (building()) {
      if (!pending_) pendingPrevious_ = std::move(previous);
      pending_ = true;
      return;
    }
    publish(previous);
  }
  void setError(std::exception_ptr e, bool notify = true) {
    error_ = std::move(e);
    if (!notify) return;
    if (building()) {
      pending_ = true;
      return;
    }
    auto keep = shared_from_this();
    notifyDependents();
  }

 protected:
  void forgetValue() override {
    value_.reset();
    error_ = nullptr;
    pending_ = false;
    pendingPrevious_.reset();
  }
  void afterBuild() override {
    if (!pending_) return;
    pending_ = false;
    auto previous = std::move(pendingPrevious_);
    pendingPrevious_.reset();
    if (error_) {
      auto keep = shared_from_this();
      notifyDependents();
    } else {
      publish(previous);
    }
  }

 private:
  void publish(const std::optional<V>& previous) {
    auto keep = shared_from_this();
    notifyDependents();
    if (value_) listeners_->notify(previous, *value_);
  }

  bool pending_ = false;
  std::optional<V> pendingPrevious_;
  std::optional<V> value_;
  std::exception_ptr error_;
  std::shared_ptr<ListenerList<Listener>> listeners_ = std::make_shared<ListenerList<Listener>>();
};

// Family arguments compare by value.
struct ArgumentBase {
  virtual ~ArgumentBase() = default;
  virtual bool equals(const ArgumentBase& other) const = 0;
};
template <typename A>
struct Argument final : ArgumentBase {
  explicit Argument(A v) : value(std::move(v)) {}
  A value;
  bool equals(const ArgumentBase& other) const override {
    auto* o = dynamic_cast<const Argument*>(&other);
    return o && o->value == value;
  }
};

}  // namespace detail

// Replaces a provider (or a whole family) in one container, for tests and
// for scoping.
struct ProviderOverride {
  const void* origin = nullptr;
  std::function<std::shared_ptr<detail::ElementBase>(ProviderContainer&, std::shared_ptr<const ProviderBase>)> make;
};

class ProviderBase {
 public:
  virtual ~ProviderBase() = default;
  bool isAutoDispose() const { return autoDispose_; }
  // Declared to outlive sessions (configuration, theme, the API client …).
  bool isAppWide() const { return appWide_; }
  const std::string& name() const { return name_; }
  // The identity shared by every member of a family (the provider itself
  // otherwise). Copies of a provider keep its identity.
  const void* origin() const { return origin_ ? origin_ : identity_.get(); }
  const detail::ArgumentBase* argument() const { return argument_.get(); }
  bool sameAs(const ProviderBase& other) const {
    if (origin() != other.origin()) return false;
    if (!argument_ || !other.argument_) return argument_ == other.argument_;
    return argument_->equals(*other.argument_);
  }

  // Creates this provider's element; `identity` is what the container files
  // it under (this provider, or the one an override replaces).
  virtual std::shared_ptr<detail::ElementBase> createElement(ProviderContainer& container,
                                                             std::shared_ptr<const ProviderBase> identity) const = 0;
  // A heap copy (family members are temporaries; the container keeps one).
  virtual std::shared_ptr<const ProviderBase> clone() const = 0;

  void setName(std::string name) { name_ = std::move(name); }
  void bindFamily(const void* family, std::shared_ptr<const detail::ArgumentBase> argument, bool autoDispose) {
    origin_ = family;
    argument_ = std::move(argument);
    autoDispose_ = autoDispose;
  }

 protected:
  template <typename P>
  static std::shared_ptr<const ProviderBase> cloneOf(const P& p) {
    return std::make_shared<P>(p);
  }

  bool autoDispose_ = false;
  bool appWide_ = false;
  std::string name_;
  const void* origin_ = nullptr;
  std::shared_ptr<const detail::ArgumentBase> argument_;
  std::shared_ptr<const char> identity_ = std::make_shared<const char>('p');
};

// Gives a provider type its element type and value type: `P::Value` and
// `P::Element` (a ValueElement<P::Value>).
template <typename P>
concept ProviderLike = std::derived_from<P, ProviderBase> && requires {
  typename P::Value;
  typename P::Element;
};

class ProviderContainer {
 public:
  explicit ProviderContainer(std::vector<ProviderOverride> overrides = {});
  ~ProviderContainer();
  ProviderContainer(const ProviderContainer&) = delete;
  ProviderContainer& operator=(const ProviderContainer&) = delete;

  template <ProviderLike P>
  typename P::Value read(const P& provider) {
    return elementFor(provider).value();
  }

  // `fn(previous, next)` on every change; with fireImmediately also now
  // (previous empty). The provider is built at once and stays alive while the
  // subscription does.
  template <ProviderLike P>
  [[nodiscard]] ProviderSubscription listen(
      const P& provider, std::function<void(const std::optional<typename P::Value>&, const typename P::Value&)> fn,
      bool fireImmediately = false) {
    auto& element = elementFor(provider);
    auto keep = element.shared_from_this();
    auto sub = element.addValueListener(fn);
    // Built now so that the changes of what it watches reach the listener; a
    // build error is not thrown here (reads rethrow it).
    element.ensureBuilt();
    if (fireImmediately && element.current() && !element.failed()) fn(std::nullopt, *element.current());
    return sub;
  }

  // The notifier object of a notifier provider (built when absent).
  template <ProviderLike P>
  auto& notifier(const P& provider) {
    return elementFor(provider).notifier();
  }

  template <ProviderLike P>
  void invalidate(const P& provider) {
    if (auto* e = find(provider)) e->invalidate();
  }
  template <ProviderLike P>
  typename P::Value refresh(const P& provider) {
    invalidate(provider);
    return read(provider);
  }
  // Whether the provider currently has a live value in this container.
  template <ProviderLike P>
  bool exists(const P& provider) const {
    return find(provider) != nullptr;
  }

  // The provider's element, created when absent. Used by Ref and the typed providers.
  template <ProviderLike P>
  typename P::Element& elementFor(const P& provider) {
    if (auto* e = find(provider)) return static_cast<typename P::Element&>(*e);
    return static_cast<typename P::Element&>(create(provider));
  }

  detail::ElementBase* find(const ProviderBase& provider) const;

  // Drops every provider not declared app-wide: an unobserved one is
  // disposed and removed, an observed one is reset in place (its listeners
  // stay subscribed and see the new value once it is read again), one that
  // is building is reset once that build is over. None is built here: the
  // next read builds it for whoever is signed in then.
  void endSession();
  // The providers that have an element now, app-wide or not (for tests).
  std::vector<const ProviderBase*> liveProviders() const;

 private:
  detail::ElementBase& create(const ProviderBase& provider);
  void remove(detail::ElementBase* element);
  friend class detail::ElementBase;

  std::vector<ProviderOverride> overrides_;
  std::unordered_map<const void*, std::vector<std::shared_ptr<detail::ElementBase>>> elements_;
  std::vector<detail::ElementBase*> creationOrder_;
  bool destroying_ = false;
};

// A provider's handle on the container during (and after) its build. Cheap to
// copy; coroutine builds take it by value. Once the build it belongs to is
// superseded (rebuild, invalidate, dispose) mounted() is false and using it
// throws ProviderDisposedError.
class Ref {
 public:
  Ref() = default;
  explicit Ref(std::shared_ptr<detail::RefLink> link) : link_(std::move(link)) {}

  bool mounted() const { return link_ && link_->element; }
  ProviderContainer& container() const {
    check();
    return *link_->container;
  }

  template <ProviderLike P>
  typename P::Value watch(const P& provider) const {
    check();
    checkScope(provider);
    auto& dependency = link_->container->elementFor(provider);
    auto* self = link_->element;
    dependency.addDependent(self);
    self->recordDependency(&dependency);
    return dependency.value();
  }
  template <ProviderLike P>
  typename P::Value read(const P& provider) const {
    check();
    checkScope(provider);
    return link_->container->read(provider);
  }
  // Listens until this build ends (rebuild or dispose).
  template <ProviderLike P>
  void listen(const P& provider,
              std::function<void(const std::optional<typename P::Value>&, const typename P::Value&)> fn,
              bool fireImmediately = false) const {
    check();
    checkScope(provider);
    link_->element->keepSubscription(link_->container->listen(provider, std::move(fn), fireImmediately));
  }
  // The notifier object of a notifier provider.
  template <ProviderLike P>
  auto& notifier(const P& provider) const {
    check();
    checkScope(provider);
    return link_->container->elementFor(provider).notifier();
  }
  void onDispose(std::function<void()> fn) const {
    check();
    link_->element->addDisposer(std::move(fn));
  }
  template <ProviderLike P>
  void invalidate(const P& provider) const {
    check();
    link_->container->invalidate(provider);
  }
  template <ProviderLike P>
  typename P::Value refresh(const P& provider) const {
    check();
    return link_->container->refresh(provider);
  }
  void invalidateSelf() const {
    check();
    link_->element->invalidate();
  }

 private:
  void check() const {
    if (!mounted()) throw ProviderDisposedError();
  }
  void checkScope(const ProviderBase& used) const {
    const ProviderBase& self = link_->element->provider();
    if (self.isAppWide() && !used.isAppWide()) throw ProviderScopeError(nameOf(self), nameOf(used));
  }
  static std::string nameOf(const ProviderBase& p) { return p.name().empty() ? "(unnamed)" : p.name(); }
  std::shared_ptr<detail::RefLink> link_;
};

// Families: `family(arg)` gives the provider for one argument; equal
// arguments give the same instance in a container.
template <typename P, typename Arg>
class Family {
 public:
  using Make = std::function<P(const Arg&)>;
  explicit Family(Make make, bool autoDispose = false) : make_(std::move(make)), autoDispose_(autoDispose) {}
  Family(const Family&) = delete;  // families are global objects: their address is their identity
  Family& operator=(const Family&) = delete;

  P operator()(Arg arg) const {
    P p = make_(arg);
    p.bindFamily(this, std::make_shared<detail::Argument<Arg>>(std::move(arg)), autoDispose_);
    return p;
  }
  // Every member built by `make` instead.
  ProviderOverride overrideWith(Make make) const {
    return {this, [make = std::move(make)](ProviderContainer& c, std::shared_ptr<const ProviderBase> identity) {
              auto* arg = dynamic_cast<const detail::Argument<Arg>*>(identity->argument());
              P replacement = make(arg->value);
              return replacement.createElement(c, identity);
            }};
  }

 private:
  Make make_;
  bool autoDispose_;
};

// The frame every provider kind shares: a provider is made from one `Make`
// (a create function or a notifier factory) that its `Self::Element` runs, and
// an override replaces that `Make`.
template <typename Self, typename Make>
class MadeProvider : public ProviderBase {
 public:
  explicit MadeProvider(Make make, std::string name = {}) : make_(std::move(make)) { name_ = std::move(name); }
  static Self autoDispose(Make make, std::string name = {}) {
    Self p(std::move(make), std::move(name));
    p.autoDispose_ = true;
    return p;
  }
  // This provider outlives sessions: for what belongs to no account
  // (configuration, theme, connectivity, the API client, the router).
  Self appWide() const {
    Self p = static_cast<const Self&>(*this);
    p.appWide_ = true;
    return p;
  }
  ProviderOverride overrideWith(Make make) const {
    return {
        origin(), [make = std::move(make)](ProviderContainer& c, std::shared_ptr<const ProviderBase> id) {
          return std::shared_ptr<detail::ElementBase>(std::make_shared<typename Self::Element>(c, std::move(id), make));
        }};
  }
  std::shared_ptr<detail::ElementBase> createElement(ProviderContainer& c,
                                                     std::shared_ptr<const ProviderBase> id) const override {
    return std::make_shared<typename Self::Element>(c, std::move(id), make_);
  }
  std::shared_ptr<const ProviderBase> clone() const override { return cloneOf(static_cast<const Self&>(*this)); }

 private:
  Make make_;
};

}  // namespace platform
