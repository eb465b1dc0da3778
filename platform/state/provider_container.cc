/*
 * Drives provider elements through build, rebuild, reset and disposal, and holds the container
 * that owns them. A published change goes through notifyDependents() to markDirty(), which
 * rebuilds observed elements at once and leaves others dirty until ensureBuilt(). Elements are
 * owned by the shared pointers in elements_; creationOrder_ and the dependency edges are raw
 * pointers, so disposal must also unlink them. User callbacks can re-enter nearly everywhere,
 * hence the local copies and `keep` pointers.
 */
#include "platform/state/provider_container.h"

#include <algorithm>

namespace platform {
namespace detail {

ElementBase::ElementBase(ProviderContainer& container, std::shared_ptr<const ProviderBase> provider)
    : container_(&container), provider_(std::move(provider)) {}

ElementBase::~ElementBase() {
  // Copies of a Ref share this link and may outlive the element; a null pointer makes their
  // mounted() false.
  if (link_) link_->element = nullptr;
}

void ElementBase::ensureBuilt() {
  if (disposed_) throw ProviderDisposedError();
  // If A watches B and B watches A, B's watch re-enters A while building_ is set and throws here.
  if (building_) throw CircularDependencyError(provider_->name().empty() ? "(unnamed)" : provider_->name());
  if (dirty_) rebuild();
}

void ElementBase::runDisposers() {
  // Moved out first, so a disposer that registers another one does not change the vector being
  // walked.
  auto disposers = std::move(disposers_);
  disposers_.clear();
  for (auto it = disposers.rbegin(); it != disposers.rend(); ++it) (*it)();
  auto subscriptions = std::move(subscriptions_);
  subscriptions_.clear();
  subscriptions.clear();
}

void ElementBase::rebuild() {
  auto keep = shared_from_this();
  const bool first = !built_;
  runDisposers();
  // Cut only after the disposers ran, so they can still use their Ref; the new build gets its own
  // link and old copies stay stale.
  if (link_) link_->element = nullptr;
  link_ = std::make_shared<RefLink>(RefLink{this, container_});

  // The old edges stay registered on the other side during the build, so an auto-dispose
  // dependency that is watched again never loses its last observer in between.
  auto previous = std::move(dependencies_);
  dependencies_.clear();
  building_ = true;
  ++generation_;
  try {
    performBuild(Ref(link_), !first);
  } catch (...) {
    building_ = false;
    throw;
  }
  building_ = false;
  dirty_ = false;
  // Appended after performBuild(), so dependencies first built during it already stand earlier in
  // the list.
  if (first) {
    built_ = true;
    container_->creationOrder_.push_back(this);
  }

  // Edges this build no longer uses go away (which may free auto-dispose providers).
  std::sort(previous.begin(), previous.end());
  // One edge is recorded per watch: [A, B, A] shrinks to [A, B], and if the new build watched only
  // A, just B drops this element.
  previous.erase(std::unique(previous.begin(), previous.end()), previous.end());
  for (auto* dependency : previous)
    if (std::find(dependencies_.begin(), dependencies_.end(), dependency) == dependencies_.end())
      dependency->removeDependent(this);

  if (resetAfterBuild_) {
    // The session ended under this build: its value is the old session's.
    resetAfterBuild_ = false;
    // Clears any held-back notification too, so afterBuild() is skipped.
    reset();
    return;
  }
  afterBuild();
}

void ElementBase::markDirty() {
  if (disposed_ || dirty_ || building_) return;
  dirty_ = true;
  if (hasObservers()) rebuild();
}

void ElementBase::invalidate() {
  if (disposed_) return;
  // Unobserved, the whole element goes and the next read creates another; observed, it must stay
  // because listeners and edges hang on it.
  if (!hasObservers()) {
    container_->remove(this);
    return;
  }
  if (building_) return;
  dirty_ = true;
  rebuild();
}

void ElementBase::notifyDependents() {
  // Rebuilding dependents edit dependents_, so a copy is walked, and each pointer is looked up in
  // the live list before it is dereferenced.
  auto dependents = dependents_;
  for (auto* d : dependents) {
    // A dependent freed by an earlier one's rebuild is no longer listed.
    if (std::find(dependents_.begin(), dependents_.end(), d) != dependents_.end()) d->markDirty();
  }
}

void ElementBase::addDependent(ElementBase* dependent) {
  if (std::find(dependents_.begin(), dependents_.end(), dependent) == dependents_.end())
    dependents_.push_back(dependent);
}

void ElementBase::removeDependent(ElementBase* dependent) {
  std::erase(dependents_, dependent);
  maybeAutoDispose();
}

void ElementBase::addListenerCount(int delta) {
  listeners_ += delta;
  if (delta < 0) maybeAutoDispose();
}

// Runs only when an observer leaves, so an auto-dispose element that was merely read stays.
void ElementBase::maybeAutoDispose() {
  if (provider_->isAutoDispose() && !hasObservers() && !building_ && !disposed_ && !container_->destroying_)
    container_->remove(this);
}

// disposed_ is set first, which makes re-entry a no-op. The link is cut after the disposers, and
// dropping the edges last may free auto-dispose dependencies in turn.
void ElementBase::dispose() {
  if (disposed_) return;
  disposed_ = true;
  endLives();
  runDisposers();
  releaseValue();
  if (link_) link_->element = nullptr;
  auto dependencies = std::move(dependencies_);
  dependencies_.clear();
  std::sort(dependencies.begin(), dependencies.end());
  dependencies.erase(std::unique(dependencies.begin(), dependencies.end()), dependencies.end());
  for (auto* d : dependencies) d->removeDependent(this);
}

// Unlike dispose(), this keeps dependents_ and the listener count.
void ElementBase::reset() {
  if (disposed_) return;
  if (building_) {
    resetAfterBuild_ = true;
    return;
  }
  auto keep = shared_from_this();
  endLives();
  runDisposers();
  releaseValue();
  forgetValue();
  if (link_) link_->element = nullptr;
  link_.reset();
  auto dependencies = std::move(dependencies_);
  dependencies_.clear();
  std::sort(dependencies.begin(), dependencies.end());
  dependencies.erase(std::unique(dependencies.begin(), dependencies.end()), dependencies.end());
  for (auto* d : dependencies) d->removeDependent(this);
  // The next build counts as a first one and appends the element again, so a leftover entry would
  // list it twice.
  std::erase(container_->creationOrder_, this);
  built_ = false;
  dirty_ = true;
  ++generation_;  // a task of the last build publishes nothing
}

}  // namespace detail

ProviderContainer::ProviderContainer(std::vector<ProviderOverride> overrides) : overrides_(std::move(overrides)) {}

ProviderContainer::~ProviderContainer() {
  // Stops maybeAutoDispose() from removing elements while they are disposed below.
  destroying_ = true;
  // Dependents finish building after what they watch, so reverse build order
  // disposes each provider before the ones it depends on.
  std::vector<std::shared_ptr<detail::ElementBase>> all;
  for (auto it = creationOrder_.rbegin(); it != creationOrder_.rend(); ++it) all.push_back((*it)->shared_from_this());
  for (auto& [origin, list] : elements_)
    for (auto& e : list)
      if (!e->hasBuilt()) all.push_back(e);
  for (auto& e : all) e->dispose();
  creationOrder_.clear();
  elements_.clear();
}

detail::ElementBase* ProviderContainer::find(const ProviderBase& provider) const {
  auto it = elements_.find(provider.origin());
  if (it == elements_.end()) return nullptr;
  // Family members share one origin, so their arguments decide here.
  for (auto& e : it->second)
    if (e->provider().sameAs(provider)) return e.get();
  return nullptr;
}

detail::ElementBase& ProviderContainer::create(const ProviderBase& provider) {
  auto identity = provider.clone();
  std::shared_ptr<detail::ElementBase> element;
  // There is no break: with several overrides for one origin, the last one wins.
  for (auto& o : overrides_)
    if (o.origin == provider.origin()) element = o.make(*this, identity);
  if (!element) element = provider.createElement(*this, identity);
  elements_[provider.origin()].push_back(element);
  return *element;
}

void ProviderContainer::endSession() {
  // Dependents before what they watch (reverse build order), then the
  // elements never built.
  std::vector<std::shared_ptr<detail::ElementBase>> ending;
  for (auto it = creationOrder_.rbegin(); it != creationOrder_.rend(); ++it)
    if (!(*it)->provider().isAppWide()) ending.push_back((*it)->shared_from_this());
  for (auto& [origin, list] : elements_)
    for (auto& e : list)
      if (!e->hasBuilt() && !e->provider().isAppWide()) ending.push_back(e);
  // If unobserved B watches A, B is removed first and drops its edge, so A may then be unobserved
  // and removed instead of reset.
  for (auto& e : ending) {
    if (e->disposed()) continue;  // freed by an earlier one (auto-dispose)
    if (e->hasObservers() || e->building())
      e->reset();
    else
      remove(e.get());
  }
}

// The pointers refer to providers held by the elements and are valid only while those live.
std::vector<const ProviderBase*> ProviderContainer::liveProviders() const {
  std::vector<const ProviderBase*> out;
  for (const auto& [origin, list] : elements_)
    for (const auto& e : list) out.push_back(&e->provider());
  return out;
}

void ProviderContainer::remove(detail::ElementBase* element) {
  // Erasing the list entry may release the last owner, yet dispose() still has to run.
  auto keep = element->shared_from_this();
  auto it = elements_.find(element->provider().origin());
  if (it != elements_.end()) {
    std::erase_if(it->second, [&](const auto& e) { return e.get() == element; });
    if (it->second.empty()) elements_.erase(it);
  }
  std::erase(creationOrder_, element);
  element->dispose();
}

}  // namespace platform
