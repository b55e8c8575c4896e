#pragma once

#include "platform/files/RowStore.h"
#include "platform/files/SaveTrouble.h"

#include <atomic>

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace toad {

class Log;

// One stored value; the alternative held is its kind: int, float or string.
using SettingValue = RowValue;

// A key and its value, as handed to a write. Both point into the caller's storage.
struct SettingRow {
    std::string_view key;
    const SettingValue* value;
};

// The SQLite file behind the stored settings. It reads every row once when it opens and then only
// writes batches of rows, each batch in one transaction. A file that is not a readable settings
// database (damaged, or another program's) is moved aside untouched under a new name, never
// overwritten, and a fresh database takes its place. A file that can be read but not written (a
// read-only folder) is read, and nothing is written to it.
//
// A database that cannot be opened for writing because the disk is full is read, and opening it for
// writing is tried again at each write until there is room.
//
// The write-ahead log is folded into the file only when asked (checkpoint(), at scene loads, where
// a pause is not felt) and after a failed write, whose space it may be holding.
//
// In the game the data folder's writer takes it over once it has opened (RowStore): from then on
// only that thread writes and folds, and trouble() may be read from any thread.
class SettingsDatabase : public RowStore {
  public:
    SettingsDatabase(std::filesystem::path path, const Log& log);
    ~SettingsDatabase() override;
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    // The rows read when the database opened; handed over once, empty afterwards.
    std::vector<std::pair<std::string, SettingValue>> takeLoadedRows();
    // Stores the rows in one transaction, on the disk before it returns when `durable` is set (a
    // commit of the data folder, whose journal goes once they are). False when that failed: then none
    // of them is stored. What the log should say goes to `lines`.
    bool write(std::span<const SettingRow> rows, std::vector<LogLine>& lines, bool durable = false);
    bool storeRows(const Rows& rows, bool durable, std::vector<LogLine>& lines) override;
    // Folds the write-ahead log into the file and cuts the log to nothing.
    void checkpoint();
    void foldLog() override { checkpoint(); }
    const std::filesystem::path& path() const { return m_path; }
    SaveTrouble trouble() const override { return m_trouble; }

  private:
    struct Fault {
        bool damaged; // the file's content is at fault, not a lock or the file system
        std::string what;
        bool noSpace = false; // the disk is full: opening for writing may work once there is room
    };
    struct ConnectionCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    enum class Access { ReadWrite, ReadOnly, Immutable };

    std::optional<Fault> open(Access access);
    bool openReadOnly(const Fault& writeFault);
    // Why the files are not the folder's own to write (a link, a pipe), if they are not.
    std::optional<std::string> whyNotOurs() const;
    // Reads what a link leads to without writing anything, or nothing from a pipe or a device.
    void openWithoutWriting(const std::string& refusal);
    bool reopenForWriting();
    std::optional<Fault> configure();
    std::optional<Fault> checkIntegrity();
    std::optional<Fault> checkSchema();
    std::optional<Fault> prepareStatements();
    std::optional<Fault> loadRows();
    std::optional<Fault> faultOf(int code) const;
    std::optional<Fault> exec(const char* sql);
    std::optional<Fault> queryText(const char* sql, std::string& text);
    int prepare(const char* sql, Statement& statement);
    int attemptWrite(std::span<const SettingRow> rows, bool durable);
    int writeInTransaction(std::span<const SettingRow> rows);
    int insert(const SettingRow& row);
    void closeLeavingFilesAsTheyAre();
    void recoverFromDamage(const Fault& fault);
    std::optional<std::filesystem::path> moveAside(std::string& error) const;
    void reportWriteFailure(int code, std::vector<LogLine>& lines);

    std::filesystem::path m_path;
    const Log& m_log;
    std::unique_ptr<sqlite3, ConnectionCloser> m_db;
    Statement m_begin, m_commit, m_rollback, m_upsert, m_syncFull, m_syncNormal;
    std::vector<std::pair<std::string, SettingValue>> m_loaded;
    std::string m_writeError;
    std::atomic<SaveTrouble> m_trouble{SaveTrouble::None};
};

} // namespace toad
