#pragma once
// The online save of a new listing, held by the feature rather than the
// form: once "List Product" starts it, the create and the attaching of the
// images the seller picked run to their end whether the form stays open or
// not. The create reaches the server once (core/offline/create_once.h):
// after a lost answer the retry, or the next run of the app, finds the
// listing instead of posting a second one.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/async/task.h"
#include "features/marketplace/data/product_listing.h"
#include "platform/state/notifier_provider.h"

namespace hub::seller_tools {

struct ListingImageToSend {
  int key = 0;  // the form's own name for the picked image
  std::string path;
  bool primary = false;
};

struct ListingSubmission {
  bool running = false;
  bool checking = false;       // a lost answer is being looked up
  bool savedOnDevice = false;  // offline: kept here until the sync sends it
  std::optional<std::int64_t> createdId;
  std::map<int, std::string> urls;  // uploaded, so a retry does not upload again
  std::set<int> attached;           // the listing holds these
  int nextOrder = 0;
  std::vector<std::string> uploadFailures;  // each failed upload's text, in turn
  // How the last run ended: every image sent, or the failure's text.
  bool done = false;
  std::optional<std::string> failure;
  bool operator==(const ListingSubmission&) const = default;
};

class ListingSubmissionNotifier : public platform::Notifier<ListingSubmission> {
 public:
  explicit ListingSubmissionNotifier(int form) : form_(form) {}
  ListingSubmission build() override { return {}; }
  // Saves the listing unless it exists (on the server, or on this device
  // when offline, which ends the run), then uploads and attaches the images
  // it does not hold, the primary first. A failed upload skips its image; a
  // failed attach ends the run with its text.
  engine::Task<void> submit(marketplace::ListingText text, std::optional<std::int64_t> farmId,
                            std::vector<std::int64_t> pickupIds, std::vector<ListingImageToSend> images);

 private:
  int form_;
};

// One per opened form, held while the form is open or its save runs (the
// run listens to its own submission), so a save outlives its form and a
// form gone with its save ended leaves nothing behind.
inline const auto listingSubmissionProvider = platform::NotifierProvider<ListingSubmissionNotifier>::family<int>(
    [](const int& form) { return std::make_unique<ListingSubmissionNotifier>(form); }, true);

}  // namespace hub::seller_tools
