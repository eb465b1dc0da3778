/*
 * Builds the save button and awaits the sending; both public overloads move their task into one
 * template, which drops any result and turns an exception into a message and false.
 */
#include "features/farms/presentation/widgets/form_save.h"

#include <optional>

#include "engine/async/uncaught.h"

namespace hub::farms {

using namespace engine;

Node formSaveButton(std::string label, Action save, Node (*look)(ButtonProps)) {
  return look({.action = std::move(save), .label = std::move(label), .fullWidth = true});
}

namespace {

template <typename T>
Task<bool> awaitFormSave(StateBase& form, Task<T> sending) {
  // Holds the error text past the handler, so the message is shown after the try block and doubles
  // as the result.
  std::optional<std::string> failure;
  try {
    co_await sending;
  } catch (...) {
    failure = describeException(std::current_exception());
  }
  if (failure) showFloatingMessage(form.context(), {.text = "Error: " + *failure});
  co_return !failure;
}

}  // namespace

Task<bool> sendFormSave(StateBase& form, Task<ApiResponse> sending) { return awaitFormSave(form, std::move(sending)); }

Task<bool> sendFormSave(StateBase& form, Task<void> sending) { return awaitFormSave(form, std::move(sending)); }

}  // namespace hub::farms
