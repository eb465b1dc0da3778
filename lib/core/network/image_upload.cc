#include "core/network/image_upload.h"

#include <stdexcept>

#include "core/network/api_client.h"
#include "core/utils/upload_file_check.h"
#include "platform/json/json_fields.h"

namespace hub {

engine::Task<std::string> uploadImage(std::shared_ptr<ApiClient> api, std::string path) {
  auto checking = checkUploadFile(path, UploadKinds::imagesOnly);
  co_await checking;
  auto uploading = api->uploadXFile(kImageUploadPath, path);
  ApiResponse answer = co_await uploading;
  // Only text is an address: a number or a flag in "url" is no upload.
  auto url = platform::optionalText(answer.data, "url");
  if (!url || url->empty()) throw std::runtime_error("No URL returned from upload");
  co_return *url;
}

}  // namespace hub
