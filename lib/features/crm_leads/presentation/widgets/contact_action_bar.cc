#include "features/crm_leads/presentation/widgets/contact_action_bar.h"

#include "core/config/app_config.h"
#include "core/utils/text.h"
#include "core/utils/url_launch_utils.h"
#include "features/crm_leads/presentation/utils/contact_urls.h"

namespace hub::crm_leads {
namespace {

using namespace engine;

bool present(const std::optional<std::string>& text) { return text && !trim(*text).empty(); }

class ContactActionBarState final : public State<ContactActionBar> {
 public:
  Node build(BuildContext&) override {
    const auto& w = widget();
    std::vector<Node> buttons;
    if (present(w.phone)) {
      buttons.push_back(button("Call", "phone", [this] { open(telUrl(widget().phone), "phone"); }));
      // Without a click-to-chat address (the default build) no phone number can
      // open a chat, so the button is not offered at all.
      if (AppConfig::clickToChatBaseUrl())
        buttons.push_back(button("WhatsApp", "chat", [this] { open(whatsAppUrl(widget().phone), "WhatsApp"); }));
    }
    if (present(w.email))
      buttons.push_back(button("Email", "email", [this] { open(mailtoUrl(widget().email), "email"); }));
    if (buttons.empty()) return SizedBox(0, 0);
    return Row({.spacing = 8}, std::move(buttons));
  }

 private:
  static Node button(const char* label, const char* icon, Callback onPressed) {
    return Expanded(OutlinedButton({.onPressed = std::move(onPressed), .label = label, .icon = icon}));
  }

  void open(std::optional<std::string> url, std::string word) {
    if (!url) {
      showFloatingMessage(context(), {.text = "No " + word + " available for this contact"});
      return;
    }
    detach(launch(std::move(*url), std::move(word)));
  }

  // A member coroutine: it never resumes once the bar has left the screen.
  Task<void> launch(std::string url, std::string word) {
    const bool opened = co_await launchExternalUrl(std::move(url));
    if (!opened) showFloatingMessage(context(), {.text = "Could not open " + word});
  }
};

}  // namespace

std::unique_ptr<StateBase> ContactActionBar::createState() const { return std::make_unique<ContactActionBarState>(); }

}  // namespace hub::crm_leads
