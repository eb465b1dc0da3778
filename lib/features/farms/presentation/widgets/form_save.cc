#include "features/farms/presentation/widgets/form_save.h"

#include <optional>

#include "engine/async/uncaught.h"

namespace hub::farms {

using namespace engine;

Node formSaveButton(std::string label, bool saving, Callback onPressed, Node (*look)(ButtonProps)) {
  return look({.onPressed = saving ? Callback() : std::move(onPressed),
               .label = saving ? "" : std::move(label),
               .child = saving ? CircularProgress(std::nullopt, 18) : Node(),
               .fullWidth = true});
}

Node formSaveButton(std::string label, Action save, Node (*look)(ButtonProps)) {
  return look({.action = std::move(save), .label = std::move(label), .fullWidth = true});
}

namespace {

template <typename T>
Task<bool> awaitFormSave(StateBase& form, bool& saving, Task<T> sending) {
  form.setState([&] { saving = true; });
  std::optional<std::string> failure;
  try {
    co_await sending;
  } catch (...) {
    failure = describeException(std::current_exception());
  }
  form.setState([&] { saving = false; });
  if (failure) showFloatingMessage(form.context(), {.text = "Error: " + *failure});
  co_return !failure;
}

}  // namespace

Task<bool> sendFormSave(StateBase& form, bool& saving, Task<ApiResponse> sending) {
  return awaitFormSave(form, saving, std::move(sending));
}

Task<bool> sendFormSave(StateBase& form, bool& saving, Task<void> sending) {
  return awaitFormSave(form, saving, std::move(sending));
}

}  // namespace hub::farms
