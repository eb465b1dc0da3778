/*
 * Runs the save of one new listing as a resumable sequence: create the listing, then upload and
 * attach each image. Every step that succeeds is written to the state at once, and submit()
 * consults that state before each step, so a second call after a failure carries on where the
 * first stopped. Each update copies the current state, changes it and sets it back, because the
 * state may have moved during an await.
 */
#include "features/seller_tools/presentation/providers/listing_submission_provider.h"

#include "engine/async/uncaught.h"
#include "features/marketplace/data/product_listing_service.h"

namespace hub::seller_tools {

engine::Task<void> ListingSubmissionNotifier::submit(marketplace::ListingText text, std::optional<std::int64_t> farmId,
                                                     std::vector<std::int64_t> pickupIds,
                                                     std::vector<ListingImageToSend> images) {
  // Nothing is awaited between this check and setting the flag, so a second tap cannot start a
  // parallel run.
  if (state().running) co_return;
  // Holds this submission for the run. Declared first, it goes last: the
  // notifier may be freed then, with nothing of it used after.
  const platform::ProviderSubscription running =
      ref().container().listen(listingSubmissionProvider(form_), [](const auto&, const auto&) {});
  // Only the outcome of the last run is cleared; createdId, urls, attached and nextOrder stay, as
  // the retry depends on them.
  ListingSubmission s = state();
  s.running = true;
  s.done = false;
  s.failure.reset();
  setState(s);
  auto service = ref().read(marketplace::productListingServiceProvider);
  std::optional<std::string> failure;
  try {
    if (!state().createdId) {
      auto saving = service->saveNewListing(std::move(text), farmId, std::move(pickupIds), [this] {
        ListingSubmission next = state();
        next.checking = true;
        setState(next);
      });
      const marketplace::NewListingSaved saved = co_await saving;
      ListingSubmission next = state();
      next.checking = false;
      // Kept on the device there is no id to attach images to, so the run ends here as done and
      // the image loop is not reached.
      if (saved.where == offline::SavedWhere::device) {
        next.running = false;
        next.savedOnDevice = next.done = true;
        setState(next);
        co_return;
      }
      next.createdId = saved.id;
      setState(next);
    }
    for (const auto& image : images) {
      // If the attach of image 2 of 3 fails, attached holds 1, urls holds 1 and 2, and nextOrder
      // is 1. The retry skips 1, attaches 2 from its known URL at order 1, then uploads 3 and
      // attaches it at order 2.
      if (state().attached.count(image.key)) continue;
      std::optional<std::string> url;
      if (auto known = state().urls.find(image.key); known != state().urls.end()) url = known->second;
      if (!url) {
        std::optional<std::string> uploadFailure;
        try {
          auto uploading = service->uploadImage(image.path);
          url = co_await uploading;
        } catch (const engine::Cancelled&) {
          throw;
        } catch (...) {
          uploadFailure = engine::describeException(std::current_exception());
        }
        ListingSubmission next = state();
        if (uploadFailure)
          next.uploadFailures.push_back(*uploadFailure);
        else
          next.urls[image.key] = *url;
        setState(next);
        if (uploadFailure) continue;
      }
      auto attaching = service->attachImage(*state().createdId, *url, image.primary, state().nextOrder);
      co_await attaching;
      ListingSubmission next = state();
      // Advanced only after a successful attach, so a skipped image leaves no gap in the order.
      ++next.nextOrder;
      next.attached.insert(image.key);
      setState(next);
    }
  } catch (const engine::Cancelled&) {
    throw;
  } catch (...) {
    failure = engine::describeException(std::current_exception());
  }
  ListingSubmission end = state();
  end.running = end.checking = false;
  // A failed upload does not set failure: done can be true while uploadFailures has entries.
  end.done = !failure;
  end.failure = failure;
  setState(end);
}

}  // namespace hub::seller_tools
