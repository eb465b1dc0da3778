/*
 * Turns typed or pasted book entries into request bodies and sends them through AccountingService.
 * A static check runs first and gives either an object holding the finished JSON or the text of
 * what is wrong, so a sending method works on lines that were already accepted. Sending copies the
 * stored JSON into the call, which leaves the object unchanged and usable again: the same bank
 * rows can be previewed and then committed. Failures of the service are not caught here and reach
 * the caller.
 */
#include "features/accounting/data/book_postings.h"

#include "core/utils/decimal_amount.h"
#include "features/accounting/data/accounting_service.h"
#include "features/accounting/domain/bank_import.h"

namespace hub::accounting {
namespace {

using nlohmann::json;

// A text as itself, null as nothing, any other value as JSON.
std::string postingText(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return "";
  return value.dump();
}

// A total rounded to a whole number; "0" when absent.
std::string wholeTotal(const json& preview, const char* key) {
  // The total is read as a decimal before rounding, so 1500.4 shows as "1500". A value that does
  // not read as an amount gives "0", just like a missing key.
  auto it = preview.find(key);
  const auto amount = it == preview.end() ? std::nullopt : DecimalAmount::fromJson(*it);
  return amount ? amount->fixed(0) : "0";
}

// Falls back to the received text when the value is not an amount, so the row still shows what was
// sent.
std::string amountText(const json& value) {
  if (const auto amount = DecimalAmount::fromJson(value)) return amount->exactText();
  return postingText(value);
}

// The row must be a JSON object, because value() throws on anything else; the caller filters for
// that. Absent and null keys both become null here, so one is_null test covers the two cases.
BankPreviewRow bankPreviewRow(const json& row) {
  const json description = row.value("description", json());
  const json amount = row.value("amount", json());
  // A row without a description and with "row": 3 is titled "Row 3". Only the JSON boolean true
  // makes a row valid; a missing key, 1 or "true" does not.
  BankPreviewRow out{
      .title = description.is_null() ? "Row " + postingText(row.value("row", json())) : postingText(description),
      .subtitle = postingText(row.value("date", json())) + " · " +
                  (amount.is_null() ? postingText(row.value("error", json())) : amountText(amount)),
      .valid = row.value("valid", json()) == true};
  // The error is added only when an amount took its place above, otherwise it would appear twice.
  // The contains test must come before row["error"], since indexing a const object needs the key
  // to exist.
  if (!out.valid && !amount.is_null() && row.contains("error") && !row["error"].is_null())
    out.subtitle += " · " + postingText(row["error"]);
  return out;
}

}  // namespace

std::variant<OpeningBalancePosting, std::string> OpeningBalancePosting::of(const OpeningBalanceInput& input) {
  auto lines = openingBalanceLines(input);
  // The message case has to return before std::get below, which throws when the variant holds the
  // text instead of the lines.
  if (auto* message = std::get_if<std::string>(&lines)) return std::move(*message);
  OpeningBalancePosting posting;
  posting.lines_ = std::get<json>(std::move(lines));
  return posting;
}

engine::Task<void> OpeningBalancePosting::post(std::shared_ptr<AccountingService> service,
                                               platform::DateTime entryDate) const {
  // The service pointer is a by-value parameter, so the coroutine keeps the client alive until the
  // answer arrives.
  auto posting = service->postOpeningBalance(entryDate, lines_);
  co_await posting;
}

std::variant<JournalEntryPosting, std::string> JournalEntryPosting::of(const std::vector<JournalLineValues>& lines) {
  auto sent = journalRequestLines(lines);
  if (auto* message = std::get_if<std::string>(&sent)) return std::move(*message);
  JournalEntryPosting posting;
  // ordered_json keeps keys in the order they were inserted; storing plain json here would sort
  // them by name.
  posting.lines_ = std::get<nlohmann::ordered_json>(std::move(sent));
  return posting;
}

engine::Task<void> JournalEntryPosting::create(std::shared_ptr<AccountingService> service, platform::DateTime entryDate,
                                               std::optional<std::string> memo, bool post) const {
  auto creating = service->createJournalEntry(entryDate, lines_, std::move(memo), post);
  co_await creating;
}

std::variant<BulkJournalPosting, std::vector<std::string>> BulkJournalPosting::fromText(std::string_view text) {
  auto entries = bulkJournalEntriesFromText(text);
  // One or more problems stop the whole paste, so no partial set of entries is ever held.
  if (auto* problems = std::get_if<std::vector<std::string>>(&entries)) return std::move(*problems);
  BulkJournalPosting posting;
  posting.entries_ = std::get<json>(std::move(entries));
  return posting;
}

engine::Task<std::size_t> BulkJournalPosting::create(std::shared_ptr<AccountingService> service) const {
  auto importing = service->bulkJournalEntries(entries_);
  const json answer = co_await importing;
  // Here "created" is a list and its length is the result: {"created": [11, 12]} gives 2. Any
  // other shape counts as 0 rather than failing.
  if (auto it = answer.find("created"); it != answer.end() && it->is_array()) co_return it->size();
  co_return 0;
}

BankImportPreview BankImportPreview::fromJson(const json& preview) {
  // The count is kept as JSON because its type matters: 4 shows "4" and allows a commit, while the
  // text "4" shows the same but does not. Zero or an absent count does not allow one either.
  const json validCount = preview.value("valid_count", json());
  BankImportPreview out{.validCount = validCount.is_null() ? "0" : postingText(validCount),
                        .canCommit = validCount.is_number_integer() && validCount.get<std::int64_t>() != 0,
                        .totalIn = wholeTotal(preview, "total_in"),
                        .totalOut = wholeTotal(preview, "total_out")};
  // Items that are not objects are skipped, so the list can be shorter than the answer's.
  if (auto it = preview.find("preview"); it != preview.end() && it->is_array())
    for (const auto& row : *it)
      if (row.is_object()) out.rows.push_back(bankPreviewRow(row));
  return out;
}

std::variant<BankImportBatch, std::vector<std::string>> BankImportBatch::fromText(std::string_view text) {
  auto rows = bankRowsFromText(text);
  if (auto* problems = std::get_if<std::vector<std::string>>(&rows)) return std::move(*problems);
  BankImportBatch batch;
  batch.rows_ = std::get<json>(std::move(rows));
  return batch;
}

engine::Task<BankImportPreview> BankImportBatch::preview(std::shared_ptr<AccountingService> service) const {
  // Sends the same rows_ that commit sends, so the judgement shown applies to what would be
  // imported.
  auto previewing = service->previewBankImport(rows_);
  const json answer = co_await previewing;
  co_return BankImportPreview::fromJson(answer);
}

engine::Task<std::string> BankImportBatch::commit(std::shared_ptr<AccountingService> service) const {
  auto importing = service->importBankRows(rows_);
  const json answer = co_await importing;
  // Unlike the journal import, "created" is shown as a figure, not counted. The contains test
  // guards the indexing of a const object.
  co_return answer.contains("created") ? postingText(answer["created"]) : "0";
}

}  // namespace hub::accounting
