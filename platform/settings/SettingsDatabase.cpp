#include "platform/settings/SettingsDatabase.h"

#include "platform/files/DataFile.h"
#include "platform/files/DataFolder.h"
#include "platform/log/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

namespace toad {

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, kind TEXT NOT NULL "
    "CHECK (kind IN ('int','float','string')), value NOT NULL)";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO settings(key, kind, value) VALUES (?1, ?2, ?3)";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM settings";
// Anything in the file besides the settings table and the index of its keys.
constexpr const char* kCountForeign =
    "SELECT count(*) FROM sqlite_master WHERE name NOT IN ('settings', 'sqlite_autoindex_settings_1')";
constexpr const char* kCountOurs = "SELECT count(*) FROM sqlite_master WHERE name = 'settings'";

// How long a write waits for a lock another program holds for a moment (a player's sqlite3 query)
// before it fails and is tried again the next frame.
constexpr int kBusyMilliseconds = 250;

// The kind names, in the order of SettingValue's alternatives.
constexpr std::array<std::string_view, 3> kKindNames = {"int", "float", "string"};

// Codes that say the file itself is not a readable settings database. Anything else (a lock held by
// another process, a full disk, a missing folder) may pass, and the file must stay where it is.
bool meansDamage(int code) {
    // The low byte is the primary code, so extended codes are sorted with their family: 267 & 0xff
    // is 11, SQLITE_CORRUPT.
    switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_ERROR: // the schema is not ours: no such column, a clashing name
        return true;
    default:
        return false;
    }
}

std::string_view columnText(sqlite3_stmt* statement, int column) {
    // The text is fetched before its length because sqlite3_column_bytes then counts the UTF-8
    // form. The view points into SQLite's memory and ends with the next step, reset or finalize,
    // so callers copy what they keep.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string_view();
}

// What a stored value is, for a message: "the text 'abc'", "the number 1e+300", "a blob of 3 bytes".
std::string describeValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return "the number " + std::to_string(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: {
        char shown[32];
        std::snprintf(shown, sizeof shown, "%g", sqlite3_column_double(statement, column));
        return std::string("the number ") + shown;
    }
    case SQLITE_TEXT:
        return "the text '" + std::string(columnText(statement, column)) + "'";
    case SQLITE_BLOB:
        return "a blob of " + std::to_string(sqlite3_column_bytes(statement, column)) + " bytes";
    default:
        return "no value";
    }
}

// The value of a row of `kind`, or why it cannot be one: a row of a kind the game does not know,
// or a value the kind cannot hold (text or a blob under an int, a number beyond an int's range).
std::variant<SettingValue, std::string> readValue(sqlite3_stmt* statement, int column,
                                                  std::string_view kind) {
    const int type = sqlite3_column_type(statement, column);
    if (kind == kKindNames[0]) {
        const sqlite3_int64 number = sqlite3_column_int64(statement, column);
        if (type != SQLITE_INTEGER || number < std::numeric_limits<int>::min() ||
            number > std::numeric_limits<int>::max()) {
            return "an int row holds " + describeValue(statement, column);
        }
        return SettingValue(static_cast<int>(number));
    }
    if (kind == kKindNames[1]) {
        const double number = sqlite3_column_double(statement, column);
        // An infinity the game stored comes back; a finite number beyond a float's range does not.
        const bool fits = std::isinf(number) || std::abs(number) <= std::numeric_limits<float>::max();
        if ((type != SQLITE_FLOAT && type != SQLITE_INTEGER) || !fits) {
            return "a float row holds " + describeValue(statement, column);
        }
        return SettingValue(static_cast<float>(number));
    }
    if (kind == kKindNames[2]) {
        if (type != SQLITE_TEXT) {
            return "a string row holds " + describeValue(statement, column);
        }
        return SettingValue(std::string(columnText(statement, column)));
    }
    return "the kind '" + std::string(kind) + "' is not one the game knows";
}

int bindValue(sqlite3_stmt* statement, int parameter, const SettingValue& value) {
    if (const int* number = std::get_if<int>(&value)) {
        return sqlite3_bind_int(statement, parameter, *number);
    }
    if (const float* number = std::get_if<float>(&value)) {
        // Widening to double is exact, so the cast back to float in readValue restores the same
        // number.
        return sqlite3_bind_double(statement, parameter, *number);
    }
    const std::string& text = std::get<std::string>(value);
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the string must stay
    // unchanged until the statement has run.
    return sqlite3_bind_text64(statement, parameter, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Failures of a full disk: no room for a page, or for the shared memory file that a database in
// write-ahead mode needs before it can be read or written.
bool meansNoSpace(int extendedCode, int systemErrno) {
    return (extendedCode & 0xff) == SQLITE_FULL || extendedCode == SQLITE_IOERR_SHMSIZE ||
           systemErrno == ENOSPC;
}

// Write failures that space freed by cutting the write-ahead log may mend at once.
bool mayBeSpace(int code) {
    return (code & 0xff) == SQLITE_FULL || (code & 0xff) == SQLITE_IOERR;
}

SaveTrouble troubleOf(int code) {
    switch (code & 0xff) {
    case SQLITE_FULL:
        return SaveTrouble::DiskFull;
    case SQLITE_READONLY:
        return SaveTrouble::ReadOnly;
    default:
        return SaveTrouble::Failing;
    }
}

// A file name as an SQLite URI, every byte that could mean something there escaped.
std::string fileUri(const std::filesystem::path& path, std::string_view query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : std::filesystem::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    return uri + "?" + std::string(query);
}

// Runs a statement that returns no rows and makes it ready for the next run.
int stepOnce(sqlite3_stmt* statement) {
    const int code = sqlite3_step(statement);
    // Without the reset the statement would stay active and refuse new bindings. The code from the
    // step is kept, since it tells how the run ended.
    sqlite3_reset(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

} // namespace

void SettingsDatabase::ConnectionCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void SettingsDatabase::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SettingsDatabase::SettingsDatabase(std::filesystem::path path, const Log& log)
    : m_path(std::move(path)), m_log(log) {
    if (const std::optional<std::string> refusal = whyNotOurs()) {
        openWithoutWriting(*refusal);
        return;
    }
    const std::optional<Fault> fault = open(Access::ReadWrite);
    if (!fault) {
        return;
    }
    closeLeavingFilesAsTheyAre();
    if (fault->damaged) {
        recoverFromDamage(*fault);
    } else if (!openReadOnly(*fault)) {
        m_trouble = SaveTrouble::Failing;
        m_log.error("Settings: cannot open " + m_path.string() + " (" + fault->what +
                    "); settings will not be saved in this session");
    }
}

std::optional<std::string> SettingsDatabase::whyNotOurs() const {
    // SQLite opens the database and its companions itself, following links, and waits on a pipe.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        if (std::optional<std::string> fault = DataFile::whyNotWritable(m_path.string() + suffix)) {
            return fault;
        }
    }
    return std::nullopt;
}

void SettingsDatabase::openWithoutWriting(const std::string& refusal) {
    m_trouble = SaveTrouble::ReadOnly;
    // What a link leads to may be read as it stands, touching nothing; a pipe or a device is not.
    if (DataFile::isReadable(m_path) && !open(Access::Immutable)) {
        m_log.error("Settings: " + refusal +
                    "; the saved progress is shown, but nothing will be saved in this session");
        return;
    }
    closeLeavingFilesAsTheyAre();
    m_loaded.clear();
    m_log.error("Settings: " + refusal +
                "; the game starts from empty settings, and nothing will be saved in this session");
}

bool SettingsDatabase::openReadOnly(const Fault& writeFault) {
    // A read-only folder cannot hold the write-ahead log's files; a file left in write-ahead mode
    // is then read as it stands, which is whole: a clean exit folds the log into it.
    for (const Access access : {Access::ReadOnly, Access::Immutable}) {
        if (!open(access)) {
            if (writeFault.noSpace) {
                m_trouble = SaveTrouble::DiskFull;
                m_log.error("Settings: no room on the disk to save to " + m_path.string() + " (" +
                            writeFault.what +
                            "); the saved progress is shown, and saving is tried again until there is room");
            } else {
                m_trouble = SaveTrouble::ReadOnly;
                m_log.error("Settings: " + m_path.string() + " is read-only (" + writeFault.what +
                            "); the saved progress is shown, but nothing will be saved in this session");
            }
            return true;
        }
        closeLeavingFilesAsTheyAre();
    }
    return false;
}

bool SettingsDatabase::reopenForWriting() {
    // The rows were handed over when the database first opened; the connection read them again.
    closeLeavingFilesAsTheyAre();
    if (const std::optional<Fault> fault = open(Access::ReadWrite)) {
        closeLeavingFilesAsTheyAre();
        m_writeError = fault->what;
        return false;
    }
    m_loaded.clear();
    return true;
}

// Members are destroyed in reverse order of declaration, so the statements are finalized before
// the connection they belong to is closed.
SettingsDatabase::~SettingsDatabase() = default;

std::vector<std::pair<std::string, SettingValue>> SettingsDatabase::takeLoadedRows() {
    return std::exchange(m_loaded, {});
}

bool SettingsDatabase::storeRows(const Rows& rows, bool durable, std::vector<LogLine>& lines) {
    std::vector<SettingRow> batch;
    batch.reserve(rows.size());
    for (const auto& [key, value] : rows) {
        batch.push_back({key, &value});
    }
    return write(batch, lines, durable);
}

bool SettingsDatabase::write(std::span<const SettingRow> rows, std::vector<LogLine>& lines, bool durable) {
    if (m_trouble == SaveTrouble::ReadOnly) {
        return false;
    }
    if (!m_upsert && m_trouble == SaveTrouble::DiskFull && !reopenForWriting()) {
        return false; // still no room: the changes wait for the next write
    }
    if (!m_db || !m_upsert) {
        return false;
    }
    int code = attemptWrite(rows, durable);
    if (mayBeSpace(code)) {
        // The write-ahead log may be what fills the disk: folded into the file and cut, it frees
        // its space for a second try.
        checkpoint();
        code = attemptWrite(rows, durable);
    }
    if (code != SQLITE_OK) {
        reportWriteFailure(code, lines);
        return false;
    }
    if (m_trouble != SaveTrouble::None) {
        m_trouble = SaveTrouble::None;
        lines.push_back({LogLevel::Info, "Settings: saving to " + m_path.string() + " works again"});
    }
    return true;
}

void SettingsDatabase::checkpoint() {
    if (m_db && m_upsert) {
        // A reader holding the log for longer than the busy wait leaves it for the next checkpoint.
        sqlite3_wal_checkpoint_v2(m_db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
}

int SettingsDatabase::attemptWrite(std::span<const SettingRow> rows, bool durable) {
    // A durable commit waits for the disk at its end, as every commit of a journal's rows must;
    // the frames' own commits only append to the log.
    if (durable) {
        stepOnce(m_syncFull.get());
    }
    const int code = writeInTransaction(rows);
    if (durable) {
        stepOnce(m_syncNormal.get());
    }
    if (code != SQLITE_OK) {
        m_writeError = sqlite3_errmsg(m_db.get());
        if (!sqlite3_get_autocommit(m_db.get())) {
            stepOnce(m_rollback.get());
        }
    }
    return code;
}

int SettingsDatabase::writeInTransaction(std::span<const SettingRow> rows) {
    int code = stepOnce(m_begin.get());
    // The first failing row ends the loop and skips the commit, leaving the open transaction for
    // write() to roll back.
    for (auto row = rows.begin(); code == SQLITE_OK && row != rows.end(); ++row) {
        code = insert(*row);
    }
    return code == SQLITE_OK ? stepOnce(m_commit.get()) : code;
}

std::optional<SettingsDatabase::Fault> SettingsDatabase::open(Access access) {
    sqlite3* db = nullptr;
    const std::string name = access == Access::Immutable ? fileUri(m_path, "immutable=1") : m_path.string();
    const int flags = access == Access::ReadWrite ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                                  : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    const int code = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    m_db.reset(db);
    if (code != SQLITE_OK) {
        return faultOf(code);
    }
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    // The checks only read, so a damaged or foreign file is still untouched when it is moved aside.
    if (auto fault = checkIntegrity()) {
        return fault;
    }
    if (auto fault = checkSchema()) {
        return fault;
    }
    if (access == Access::ReadWrite) {
        if (auto fault = configure()) {
            return fault;
        }
        if (auto fault = prepareStatements()) {
            return fault;
        }
    }
    return loadRows();
}

std::optional<SettingsDatabase::Fault> SettingsDatabase::configure() {
    // A new, empty file is set up without waiting for the disk: it holds nothing to lose, and a
    // setup cut short reads as a damaged file, which is moved aside for a fresh one. A first start
    // then pays for one write to the disk (when the log is copied in at close) instead of eight.
    std::string pages;
    if (auto fault = queryText("PRAGMA page_count", pages)) {
        return fault;
    }
    const bool fresh = pages == "0";
    if (auto fault = exec(fresh ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=NORMAL")) {
        return fault;
    }
    // WAL with synchronous=NORMAL: a commit is a short append without fsync, and a killed process
    // never loses a committed transaction nor leaves the file damaged.
    std::string mode;
    if (auto fault = queryText("PRAGMA journal_mode=WAL", mode)) {
        return fault;
    }
    if (mode != "wal") {
        m_log.warning("Settings: " + m_path.string() + " stays in journal mode " + mode);
    }
    if (auto fault = exec(kCreateTable)) {
        return fault;
    }
#ifndef __EMSCRIPTEN__
    // Checkpoints run at scene loads instead of during a frame they would stall. In the browser
    // the page copies the whole file to its storage after each flush, so the log is kept short
    // there by SQLite's own checkpoints instead.
    sqlite3_wal_autocheckpoint(m_db.get(), 0);
#endif
    return fresh ? exec("PRAGMA synchronous=NORMAL") : std::nullopt;
}

std::optional<SettingsDatabase::Fault> SettingsDatabase::checkSchema() {
    std::string foreign, ours;
    if (auto fault = queryText(kCountForeign, foreign)) {
        return fault;
    }
    if (foreign != "0") {
        return Fault{true, "it holds another program's tables"};
    }
    if (auto fault = queryText(kCountOurs, ours)) {
        return fault;
    }
    if (ours == "0") {
        return std::nullopt; // a new, empty file
    }
    // Our table's name with other columns: the statements the settings need do not compile.
    for (const char* sql : {kUpsert, kSelectAll}) {
        Statement statement;
        if (const int code = prepare(sql, statement); code != SQLITE_OK) {
            return faultOf(code);
        }
    }
    return std::nullopt;
}

std::optional<SettingsDatabase::Fault> SettingsDatabase::checkIntegrity() {
    std::string verdict;
    // Only the first row of the answer is read, which is enough: a sound file gives the single row
    // "ok".
    if (auto fault = queryText("PRAGMA integrity_check", verdict)) {
        return fault;
    }
    if (verdict != "ok") {
        // The check reports one problem per line; the log line stays one line.
        std::replace(verdict.begin(), verdict.end(), '\n', ' ');
        return Fault{true, "integrity check: " + verdict};
    }
    return std::nullopt;
}

std::optional<SettingsDatabase::Fault> SettingsDatabase::prepareStatements() {
    for (const auto& [sql, statement] :
         {std::pair{"BEGIN", &m_begin}, std::pair{"COMMIT", &m_commit}, std::pair{"ROLLBACK", &m_rollback},
          std::pair{kUpsert, &m_upsert}, std::pair{"PRAGMA synchronous=FULL", &m_syncFull},
          std::pair{"PRAGMA synchronous=NORMAL", &m_syncNormal}}) {
        if (const int code = prepare(sql, *statement); code != SQLITE_OK) {
            return faultOf(code);
        }
    }
    return std::nullopt;
}

std::optional<SettingsDatabase::Fault> SettingsDatabase::loadRows() {
    Statement select;
    if (const int code = prepare(kSelectAll, select); code != SQLITE_OK) {
        return faultOf(code);
    }
    int code = SQLITE_OK;
    while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::string key(columnText(select.get(), 0));
        std::variant<SettingValue, std::string> value =
            readValue(select.get(), 2, columnText(select.get(), 1));
        if (const std::string* fault = std::get_if<std::string>(&value)) {
            // Another program's row, or one edited by hand: the rest of the progress still counts.
            m_log.warning("Settings: skipped \"" + key + "\" in " + m_path.string() + ": " + *fault +
                          "; it reads as absent");
            continue;
        }
        m_loaded.emplace_back(std::move(key), std::get<SettingValue>(std::move(value)));
    }
    return code == SQLITE_DONE ? std::nullopt : faultOf(code);
}

std::optional<SettingsDatabase::Fault> SettingsDatabase::faultOf(int code) const {
    const int extended = m_db ? sqlite3_extended_errcode(m_db.get()) : code;
    const int systemErrno = m_db ? sqlite3_system_errno(m_db.get()) : 0;
    return Fault{meansDamage(code), m_db ? sqlite3_errmsg(m_db.get()) : sqlite3_errstr(code),
                 meansNoSpace(extended, systemErrno)};
}

std::optional<SettingsDatabase::Fault> SettingsDatabase::exec(const char* sql) {
    const int code = sqlite3_exec(m_db.get(), sql, nullptr, nullptr, nullptr);
    return code == SQLITE_OK ? std::nullopt : faultOf(code);
}

std::optional<SettingsDatabase::Fault> SettingsDatabase::queryText(const char* sql, std::string& text) {
    Statement statement;
    int code = prepare(sql, statement);
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement.get());
    }
    if (code == SQLITE_DONE) {
        return Fault{true, std::string("no answer to ") + sql};
    }
    if (code != SQLITE_ROW) {
        return faultOf(code);
    }
    text = columnText(statement.get(), 0);
    return std::nullopt;
}

int SettingsDatabase::prepare(const char* sql, Statement& statement) {
    sqlite3_stmt* prepared = nullptr;
    const int code = sqlite3_prepare_v3(m_db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
    // A failed prepare yields null, so the statement is then left empty.
    statement.reset(prepared);
    return code;
}

int SettingsDatabase::insert(const SettingRow& row) {
    sqlite3_stmt* upsert = m_upsert.get();
    // The variant index picks the name: a float has index 1 and is stored as "float".
    const std::string_view kind = kKindNames[row.value->index()];
    int code = sqlite3_bind_text64(upsert, 1, row.key.data(), row.key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (code == SQLITE_OK) {
        code = sqlite3_bind_text64(upsert, 2, kind.data(), kind.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    if (code == SQLITE_OK) {
        code = bindValue(upsert, 3, *row.value);
    }
    // The bound pointers refer to the caller's row and are used only during this step; the next
    // insert binds all three parameters again.
    return code == SQLITE_OK ? stepOnce(upsert) : code;
}

void SettingsDatabase::closeLeavingFilesAsTheyAre() {
    if (m_db) {
        // Closing the last connection would otherwise copy the write-ahead log into the file.
        sqlite3_db_config(m_db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    m_begin.reset();
    m_commit.reset();
    m_rollback.reset();
    m_upsert.reset();
    m_syncFull.reset();
    m_syncNormal.reset();
    m_db.reset();
    m_loaded.clear();
}

void SettingsDatabase::recoverFromDamage(const Fault& fault) {
    const std::string cannotRead = "Settings: cannot read " + m_path.string() + " (" + fault.what + ")";
    std::string moveError;
    const std::optional<std::filesystem::path> keptAs = moveAside(moveError);
    if (!keptAs) {
        m_trouble = SaveTrouble::Failing;
        m_log.error(cannotRead + " nor move it aside (" + moveError +
                    "); settings will not be saved in this session");
        return;
    }
    m_log.error(cannotRead + "; kept it as " + keptAs->string() + " and started from empty settings");
    if (const std::optional<Fault> again = open(Access::ReadWrite)) {
        closeLeavingFilesAsTheyAre();
        m_trouble = SaveTrouble::Failing;
        m_log.error("Settings: cannot create a new " + m_path.string() + " (" + again->what +
                    "); settings will not be saved in this session");
    }
}

std::optional<std::filesystem::path> SettingsDatabase::moveAside(std::string& error) const {
    namespace fs = std::filesystem;
    const auto isTaken = [](const fs::path& path) {
        std::error_code ignored;
        return fs::exists(fs::symlink_status(path, ignored));
    };
    std::optional<fs::path> kept = toad::moveAside(m_path, error);
    if (!kept) {
        return std::nullopt;
    }
    const fs::path& target = *kept;
    std::error_code code;
    // The write-ahead log holds part of the damaged file's content: it goes with it, under the name
    // SQLite looks for next to the kept file.
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path sidecar = m_path;
        sidecar += suffix;
        fs::path sidecarTarget = target;
        sidecarTarget += suffix;
        if (isTaken(sidecar)) {
            fs::rename(sidecar, sidecarTarget, code);
            if (code) {
                m_log.warning("Settings: cannot move " + sidecar.string() + " aside (" + code.message() +
                              ")");
            }
        }
    }
    return target;
}

void SettingsDatabase::reportWriteFailure(int code, std::vector<LogLine>& lines) {
    // The changes stay pending and the next flush tries again; one line per kind of failure.
    const SaveTrouble trouble = troubleOf(code);
    if (trouble != m_trouble) {
        m_trouble = trouble;
        lines.push_back({LogLevel::Error, "Settings: cannot save to " + m_path.string() + " (" +
                                              m_writeError + "); the changes are kept and tried again"});
    }
}

} // namespace toad
