#pragma once
// The pictures the app shows by URL: installed once at start (and by the test
// harness, through the same call), so that every Image(ImageSource::url) loads
// through the platform's loader with the session's bearer token sent to the
// API's own origin only.

namespace hub {

// Installs the app's image loader as the renderer's, emptying its cache.
void installAppImageLoader();

}  // namespace hub
