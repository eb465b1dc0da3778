#pragma once
// The shared image upload: POST "/upload/image" as a multipart form with the
// part "file". The file is checked to be an image first, so a file that is
// not one is refused with a clear message and nothing is sent.

#include <memory>
#include <string>

#include "engine/async/task.h"

namespace hub {

class ApiClient;

inline constexpr const char* kImageUploadPath = "/upload/image";

// The address the server gave the image. Fails with the check's problem, the
// request's failure, or "No URL returned from upload".
engine::Task<std::string> uploadImage(std::shared_ptr<ApiClient> api, std::string path);

}  // namespace hub
