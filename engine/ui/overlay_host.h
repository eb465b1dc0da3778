#pragma once
// OverlayHost: the modal routes and the floating message of one tree, and
// the root primitive that shows them above the app. Engine-internal; screens
// use the functions of engine/ui/overlay.h.

#include <any>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/async/clock.h"
#include "engine/async/promise.h"
#include "engine/ui/overlay.h"

namespace engine {

class ComponentTree;
class Element;

// Root (kind Root) props: the app in slot Child, routes in slot Overlay, the
// floating message in slot Message.
struct RootProps {
  Node app;
  std::vector<Node> routes;
  Node message;
};

class OverlayHost {
 public:
  explicit OverlayHost(ComponentTree& tree) : tree_(tree) {}
  ~OverlayHost();

  Task<std::any> push(ModalRouteProps props, NodeBuilder builder);
  // Closes the top route with `result` (empty: dismissed).
  void pop(std::any result);
  // Escape / back: closes the top route as dismissed unless it was opened
  // as not dismissible (barrierDismissible / dismissible false), which only
  // its own actions close, or an action started in it still runs. Returns
  // whether it closed.
  bool dismissTop();
  bool hasRoutes() const { return !routes_.empty(); }
  size_t routeCount() const { return routes_.size(); }
  // The ModalRoute element on top, once built (null when none).
  PrimitiveElement* topRouteElement() const;

  void showMessage(FloatingMessage message, Element* opener);
  void hideMessage();
  bool hasMessage() const { return message_.has_value(); }

  // Builds the Root primitive over `app`.
  Node buildRoot(const Node& app);
  void setRootElement(Element* e) { rootElement_ = e; }
  // Every route resolves as dismissed (the tree is going away).
  void closeAll();

 private:
  void changed();
  struct Route {
    std::uint64_t id;
    Node node;
    Promise<std::any> promise;
    bool dismissible = true;
  };
  struct Message {
    std::uint64_t id;
    Node node;
    Timer timer;
  };
  ComponentTree& tree_;
  std::vector<Route> routes_;
  std::optional<Message> message_;
  std::uint64_t nextId_ = 1;
  Element* rootElement_ = nullptr;
};

}  // namespace engine
