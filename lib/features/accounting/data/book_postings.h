#pragma once
// What the books' entry pages post, written and checked on the device from
// what was typed or pasted: an opening balance, a journal entry, pasted
// journal rows and a pasted bank statement. Each is made by a check that
// answers either the posting or what stops it, and is then sent whole; the
// pages never see the body it goes out as.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/async/task.h"
#include "features/accounting/domain/journal_entry_rules.h"
#include "features/accounting/domain/journal_import.h"
#include "platform/intl/date_time.h"

namespace hub::accounting {

class AccountingService;

class OpeningBalancePosting {
 public:
  // The posting, or the message naming the first field that does not read.
  static std::variant<OpeningBalancePosting, std::string> of(const OpeningBalanceInput& input);
  engine::Task<void> post(std::shared_ptr<AccountingService> service, platform::DateTime entryDate) const;

 private:
  nlohmann::json lines_;
};

class JournalEntryPosting {
 public:
  // The posting, or the message that stops the save.
  static std::variant<JournalEntryPosting, std::string> of(const std::vector<JournalLineValues>& lines);
  // `memo` none when empty; `post` posts the entry rather than keeping a draft.
  engine::Task<void> create(std::shared_ptr<AccountingService> service, platform::DateTime entryDate,
                            std::optional<std::string> memo, bool post) const;

 private:
  nlohmann::ordered_json lines_;
};

// Pasted "date, memo, debit account, amount, credit account" rows, one entry each.
class BulkJournalPosting {
 public:
  // The entries, or every problem by line.
  static std::variant<BulkJournalPosting, std::vector<std::string>> fromText(std::string_view text);
  // All of them or none; how many the back end created.
  engine::Task<std::size_t> create(std::shared_ptr<AccountingService> service) const;

 private:
  nlohmann::json entries_;
};

// One row of the back end's judgement of a pasted statement.
struct BankPreviewRow {
  std::string title;     // the description, else "Row <n>"
  std::string subtitle;  // "<date> · <amount>", or the error where there is no amount
  bool valid = false;
};

struct BankImportPreview {
  std::string validCount;  // "0" when absent
  bool canCommit = false;  // an integer count above nothing
  std::string totalIn;     // whole units, "0" when absent
  std::string totalOut;
  std::vector<BankPreviewRow> rows;

  static BankImportPreview fromJson(const nlohmann::json& preview);
};

// A pasted bank statement's rows.
class BankImportBatch {
 public:
  BankImportBatch() = default;
  // The rows, or every problem found (by line where there is one).
  static std::variant<BankImportBatch, std::vector<std::string>> fromText(std::string_view text);
  engine::Task<BankImportPreview> preview(std::shared_ptr<AccountingService> service) const;
  // Commits the rows as draft journal entries; the "created" figure as sent ("0" when absent).
  engine::Task<std::string> commit(std::shared_ptr<AccountingService> service) const;

 private:
  nlohmann::json rows_ = nlohmann::json::array();
};

}  // namespace hub::accounting
