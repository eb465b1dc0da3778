#pragma once
// AccountDataService: the account package endpoints ("/account/export" and
// "/account/import"). It hands back the decoded answers and catches nothing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/api_client.h"
#include "features/profile/data/account_import_summary.h"
#include "platform/state/provider.h"

namespace hub::profile {

class AccountDataService {
 public:
  explicit AccountDataService(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/account/export": the package's bytes; an empty answer raises.
  engine::Task<std::vector<std::uint8_t>> exportPackage();
  // POST "/account/import" with the package as the multipart part "file":
  // the summary, its keys in the order the back end sent them (an empty
  // answer is an empty summary); an answer that is not an object raises.
  engine::Task<AccountImportSummary> importPackage(std::string fileName, std::vector<std::uint8_t> bytes);

 private:
  std::shared_ptr<ApiClient> api_;
};

std::shared_ptr<AccountDataService> createAccountDataService(platform::Ref ref);

inline const auto accountDataServiceProvider =
    platform::Provider<std::shared_ptr<AccountDataService>>(createAccountDataService, "accountDataServiceProvider");

}  // namespace hub::profile
