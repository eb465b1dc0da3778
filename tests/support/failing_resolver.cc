/*
 * Puts a GResolver subclass in place as the process's default resolver, and puts the earlier one
 * back when the scope ends. Its lookups, blocking or asynchronous, with or without flags, all come
 * down to one not-found error that is built without touching the network.
 */
#include "tests/support/failing_resolver.h"

#include <gio/gio.h>

namespace {

struct FailingResolver {
  GResolver parent;
};
struct FailingResolverClass {
  GResolverClass parent;
};

GType failing_resolver_get_type();
G_DEFINE_TYPE(FailingResolver, failing_resolver, G_TYPE_RESOLVER)

GError* notFound(const gchar* host) {
  return g_error_new(G_RESOLVER_ERROR, G_RESOLVER_ERROR_NOT_FOUND, "Error resolving \xe2\x80\x9c%s\xe2\x80\x9d: %s",
                     host, "Name or service not known");
}

GList* lookupByName(GResolver*, const gchar* host, GCancellable*, GError** error) {
  g_propagate_error(error, notFound(host));
  return nullptr;
}
void lookupByNameAsync(GResolver* resolver, const gchar* host, GCancellable* cancellable, GAsyncReadyCallback callback,
                       gpointer data) {
  // The task defers the callback to the main loop, as a real lookup would, and keeps itself alive
  // until then; the unref below gives up only the creator's reference.
  GTask* task = g_task_new(resolver, cancellable, callback, data);
  g_task_return_error(task, notFound(host));
  g_object_unref(task);
}
GList* lookupByNameFinish(GResolver*, GAsyncResult* result, GError** error) {
  return static_cast<GList*>(g_task_propagate_pointer(G_TASK(result), error));
}
GList* lookupWithFlags(GResolver* r, const gchar* host, GResolverNameLookupFlags, GCancellable* c, GError** e) {
  return lookupByName(r, host, c, e);
}
void lookupWithFlagsAsync(GResolver* r, const gchar* host, GResolverNameLookupFlags, GCancellable* c,
                          GAsyncReadyCallback cb, gpointer data) {
  lookupByNameAsync(r, host, c, cb, data);
}

void failing_resolver_class_init(FailingResolverClass* klass) {
  auto* resolver = G_RESOLVER_CLASS(klass);
  resolver->lookup_by_name = lookupByName;
  resolver->lookup_by_name_async = lookupByNameAsync;
  resolver->lookup_by_name_finish = lookupByNameFinish;
  resolver->lookup_by_name_with_flags = lookupWithFlags;
  resolver->lookup_by_name_with_flags_async = lookupWithFlagsAsync;
  // Both asynchronous forms make the same kind of task, so one finish function serves them.
  resolver->lookup_by_name_with_flags_finish = lookupByNameFinish;
}
void failing_resolver_init(FailingResolver*) {}

}  // namespace

namespace testsupport {

// g_resolver_get_default hands over a reference, which is held until the destructor so that the
// earlier resolver outlives its replacement.
ScopedFailingResolver::ScopedFailingResolver() : previous_(g_resolver_get_default()) {
  GResolver* failing = G_RESOLVER(g_object_new(failing_resolver_get_type(), nullptr));
  g_resolver_set_default(failing);
  // The default slot holds its own reference, so this one can go.
  g_object_unref(failing);
}

ScopedFailingResolver::~ScopedFailingResolver() {
  g_resolver_set_default(static_cast<GResolver*>(previous_));
  g_object_unref(previous_);
}

}  // namespace testsupport
