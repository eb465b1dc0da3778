#pragma once
// The bird batch, breeding and incubator forms over the record chooser of
// farm 5, whose one recording group is "House A" (id 4).

#include "engine/ui/element.h"
#include "engine/ui/ui.h"
#include "tests/records/feed_lot_test_support.h"
#include "tests/records/records_app.h"

namespace hub::farm_records::testing {

struct FlockFormApp : RecordsApp {
  FlockFormApp() { groups(json::array({{{"id", 4}, {"name", "House A"}}})); }

  // Opens `form` and waits until `ready` shows (by default: the group has loaded).
  void openForm(const std::string& form, const std::string& ready = "By group (1)") {
    open(form);
    waitForText(ready);
  }

  std::vector<json> posted(const std::string& path) const {
    std::vector<json> bodies;
    for (const auto& r : sent("POST", kFarmPath + path)) bodies.push_back(r.json());
    return bodies;
  }

  void save() { tester.tap(engine::byText("Save Record")); }

  // Opens the picker of the date field `label`; the last day it offers.
  engine::CalendarDate openPicker(const std::string& label) {
    tester.tap(engine::byFieldLabel(label));
    tester.pumpUntilSettled();
    return tester.primitive(engine::byKind(engine::PrimitiveKind::DatePicker)).props<engine::DatePickerProps>().last;
  }
  void pickDay(const std::string& label, engine::CalendarDate day) {
    records_test::pickDay(*this, engine::byFieldLabel(label), day);
  }

  // Two presses before the page redraws the button, then the redrawn button
  // refuses a third while the save runs.
  void pressSaveTwice() {
    const auto button = engine::byText("Save Record");
    auto& pressed = tester.primitive(button);
    pressed.tap();
    pressed.tap();
    tester.pump();
    EXPECT_FALSE(tester.primitive(engine::byKind(engine::PrimitiveKind::Button).last()).enabled());
  }

  // Pumps until a transient message starting with "Error: " shows.
  void waitForError() {
    try {
      tester.pumpUntil([&] { return tester.exists(engine::byTextContaining("Error: ")); });
    } catch (const std::exception&) {
      ADD_FAILURE() << "no error shown\n" << tester.dump();
    }
  }
};

}  // namespace hub::farm_records::testing
