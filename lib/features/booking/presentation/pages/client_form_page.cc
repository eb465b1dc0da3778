/*
 * Runs one form for three jobs: adding a client, adding one from an order, and editing. initState
 * picks the source of the starting values, and held_ then does double duty: its state decides
 * whether build shows a spinner, an error or the form, and its value is the baseline that updates
 * are compared with. save validates, hands the field values to send, which chooses the service
 * calls, and then leaves the page. send needs a value in held_, which save checks first.
 */
#include "features/booking/presentation/pages/client_form_page.h"

#include "core/network/format_api_error.h"
#include "core/utils/text.h"
#include "features/booking/data/client_record.h"
#include "features/booking/data/farmer_client_service.h"
#include "features/booking/data/order_prefill.h"
#include "features/booking/presentation/widgets/client_form_fields.h"
#include "features/engagement/data/engagement_service.h"
#include "features/marketplace_orders/data/marketplace_orders_service.h"
#include "platform/routing/router.h"
#include "platform/state/async_value.h"
#include "platform/state/ui/consumer.h"
#include "shared/widgets/app_bar_back_button.h"
#include "shared/widgets/async_value_view.h"

namespace hub::booking {
namespace {

using namespace engine;

class ClientFormPageState final : public platform::ConsumerState<ClientFormPage> {
 public:
  void initState() override {
    // A client id takes precedence over an order id. With neither there is nothing to wait for, so
    // held_ gets an empty baseline at once and the form can be drawn straight away.
    if (editing())
      detach(loadClient());
    else if (args().orderId)
      detach(loadOrder(*args().orderId));
    else
      held_ = Held::data({});
  }

 private:
  const ClientFormPageArgs& args() const { return widget().args; }
  bool editing() const { return args().clientId.has_value(); }

  // The values the form started with: a cleared one is sent as null.
  using Held = platform::AsyncValue<ClientContact>;

  Task<void> loadClient() {
    setState([&] { held_ = Held::loading(); });
    auto service = ref().read(farmerClientServiceProvider);
    try {
      auto getting = service->getClient(*args().clientId);
      const ClientRecord client = ClientRecord::fromJson(co_await getting);
      setState([&] {
        fields_.fill(client);
        // The baseline is read back from the filled fields rather than from the record, so the
        // later comparison is between values that came through the same fields. The fields must
        // therefore be filled first.
        held_ = Held::data(fields_.contact());
      });
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      // Nothing can be saved over a client the page could not read.
      setState([&] { held_ = Held::error(std::current_exception()); });
    }
  }

  Task<void> loadOrder(std::int64_t orderId) {
    OrderPrefill prefill;
    std::optional<std::string> failure;
    try {
      auto reading = readOrderPrefill(ref().read(marketplace_orders::marketplaceOrdersServiceProvider),
                                      ref().read(engagement::engagementServiceProvider), orderId);
      prefill = co_await reading;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (failure) {
      showFloatingMessage(context(), {.text = "Could not load order: " + *failure});
      // A failed prefill still opens the form, with an empty baseline, so the farmer can type the
      // details. The order id stays in the arguments, and saving still creates the client from
      // that order.
      setState([&] { held_ = Held::data({}); });
      co_return;
    }
    setState([&] {
      fields_.name.setText(prefill.name);
      fields_.phone.setText(prefill.phone);
      fields_.address.setText(prefill.address);
      fields_.notes.setText(prefill.notes);
      held_ = Held::data(fields_.contact());
    });
  }

  Task<ClientRecord> send(std::string name, ClientContact values) {
    auto service = ref().read(farmerClientServiceProvider);
    // Refers into held_ and is passed to both kinds of update, so the service can tell a field
    // that was cleared from one that was empty all along.
    const ClientContact& before = *held_.value();
    if (editing()) {
      auto updating = service->updateClient(*args().clientId, std::move(name), std::move(values), before);
      co_return ClientRecord::fromJson(co_await updating);
    }
    if (!args().orderId) {
      auto creating = service->createClient(std::move(name), std::move(values));
      co_return ClientRecord::fromJson(co_await creating);
    }
    // The client is made from the order once; a failed update after it is
    // tried again on the same client.
    if (!createdFromOrder_) {
      auto creating = service->createClientFromOrder(*args().orderId);
      ClientRecord created = ClientRecord::fromJson(co_await creating);
      // Without an id no update can be addressed, so the created record is returned as it came.
      if (!created.id) co_return created;
      // Kept before the update is tried. If the order gives client 7 and the update then fails,
      // the next save finds 7 here, skips the creation and repeats just the update.
      createdFromOrder_ = created.id;
    }
    auto updating = service->updateClient(*createdFromOrder_, std::move(name), std::move(values), before);
    co_return ClientRecord::fromJson(co_await updating);
  }

  Task<void> save() {
    if (!held_.hasValue() || !form_.validate()) co_return;
    ClientRecord saved;
    std::optional<std::string> failure;
    try {
      auto sending = send(trim(fields_.name.text()), fields_.contact());
      saved = co_await sending;
    } catch (const Cancelled&) {
      throw;
    } catch (...) {
      failure = formatApiError(std::current_exception());
    }
    if (failure) {
      showFloatingMessage(context(), {.text = "Error: " + *failure});
      // Leaves the page open with the typed values in place, so saving can be tried again.
      co_return;
    }
    showFloatingMessage(context(), {.text = editing() ? "Client updated" : "Client added"});
    auto& router = platform::Router::of(context());
    if (args().returnResult)
      router.pop(std::move(saved));
    else
      router.go("/booking/clients");
  }

  Node form() {
    std::vector<Node> children = fields_.nodes(false);
    children.push_back(FilledButton(
        {.action = [this] { return save(); }, .label = editing() ? "Save changes" : "Add client", .fullWidth = true}));
    return ScrollView(
        {.padding = EdgeInsets::all(16)},
        Form({.controller = &form_,
              .child = Column({.crossAxis = CrossAxisAlignment::Stretch, .spacing = 12}, std::move(children))}));
  }

  Node build(BuildContext& context, platform::WidgetRef&) override {
    // Offering loadClient as the only retry is enough, because it alone puts an error into held_;
    // a failed order load ends in an empty form instead.
    Node body = held_.isLoading() && !held_.hasValue()
                    ? Center(CircularProgress())
                    : widgets::asyncValueView(held_, {.onRetry = [this] { detach(loadClient()); }},
                                              [this](const ClientContact&) { return form(); });
    return Scaffold({.appBar = AppBar({.titleText = editing() ? "Edit client" : "Add client",
                                       .leading = widgets::appBarBackButton(
                                           context, args().returnResult ? "" : "/booking/clients")}),
                     .body = std::move(body)});
  }

  FormController form_;
  ClientFormFields fields_;
  Held held_ = Held::loading();
  std::optional<std::int64_t> createdFromOrder_;
};

}  // namespace

std::unique_ptr<StateBase> ClientFormPage::createState() const { return std::make_unique<ClientFormPageState>(); }

}  // namespace hub::booking
