#pragma once
// CollabRecordLocalRepository<Record>: the common base of the repositories of
// a collaboration's dated records (hatch, loss) the detail page could not
// send. Every such record has the child columns of LocalCollabRecord, notes
// and a record date; derived classes add their own columns.

#include <cstdint>
#include <string>

#include "core/offline/base_local_repository.h"

namespace hub::offline {

template <typename Record>
class CollabRecordLocalRepository : public BaseLocalRepository<Record> {
 public:
  using BaseLocalRepository<Record>::BaseLocalRepository;

  Row toDbMap(const Record& record, const std::string& id, SyncStatus status) const final {
    Row row = Row::object();
    record.writeRecordColumns(row, id, status);
    writeOwnColumns(record, row);
    row["notes"] = orNull(record.notes);
    row["record_date"] = toMillis(record.recordDate);
    return row;
  }

  Record fromDbMap(const Row& row) const final {
    Record record;
    record.readRecordColumns(row);
    readOwnColumns(row, record);
    record.notes = optionalText(row, "notes");
    record.recordDate = optionalDateTime(row, "record_date");
    return record;
  }

 protected:
  // Stores `record` as a pending record of the collaboration the server
  // knows as `collaborationServerId`; its record date is its creation time.
  engine::Task<Record> createForCollaboration(Record record, std::int64_t collaborationServerId) const {
    record.collaborationServerId = collaborationServerId;
    const auto now = DateTime::now();
    record.recordDate = record.createdAt = record.updatedAt = now;
    return this->createLocalAt(std::move(record), toMillis(now));
  }

  virtual void writeOwnColumns(const Record& record, Row& row) const = 0;
  virtual void readOwnColumns(const Row& row, Record& record) const = 0;
};

}  // namespace hub::offline
