/*
 * Runs built programs through the shell and gathers their output and exit code, then reads the
 * settings database and files for the tests to check. Both runToad() forms end in runProgram(),
 * which builds one command line, reads the pipe to its end and only then collects the status. The
 * database readers open it read-only, so a check neither creates nor changes it.
 */
#include "tests/support/GameProcess.h"

#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace toad::testing {

namespace {

// Inside single quotes the shell takes everything literally except the quote itself, so that one
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

// `found` tells an absent key from an empty value. It also stays false when the database cannot be
// opened or has no such table.
std::string storedValue(const std::filesystem::path& database, const std::string& key, bool& found) {
    found = false;
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = ?", -1, &statement, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_ROW) {
                found = true;
                value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            }
        }
        // Finalized before the close, since SQLite refuses to close a connection with a statement
        // still open. A statement that failed to prepare is null, which finalize accepts.
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

} // namespace

std::string storedRows(const std::filesystem::path& database) {
    sqlite3* db = nullptr;
    std::string rows;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM settings ORDER BY key", -1, &statement,
                               nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                for (int column = 0; column < 3; ++column) {
                    const unsigned char* text = sqlite3_column_text(statement, column);
                    // A NULL column comes back as a null pointer and is written as empty text.
                    rows += text ? reinterpret_cast<const char*>(text) : "";
                    rows += column < 2 ? " " : "\n";
                }
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

GameRun runToad(const std::vector<std::string>& args) {
    return runProgram("toad", args);
}

GameRun runToad(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
    return runProgram("toad", args, {}, environment);
}

GameRun runProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::filesystem::path& input, const std::vector<std::string>& environment) {
    // Keeps runs from needing a sound device. The caller's variables follow it, so one naming
    // SDL_AUDIODRIVER again takes its place.
    std::string command = "SDL_AUDIODRIVER=dummy ";
    for (const auto& variable : environment) {
        // An assignment's name stays bare for the shell to take it as one.
        const std::size_t equals = variable.find('=');
        command += variable.substr(0, equals + 1) + quoted(variable.substr(equals + 1)) + " ";
    }
    command += quoted(std::string(TOAD_BINARY_DIR) + "/" + program);
    for (const auto& a : args) {
        command += " " + quoted(a);
    }
    if (!input.empty()) {
        command += " < " + quoted(input.string());
    }
    // Sends errors down the same pipe as the output, in the order they are written.
    command += " 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    // Output is added by byte count, so zero bytes in it survive.
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.output.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    // -1 marks a command that did not end by exiting, the same value a run has when the pipe could
    // not be opened.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

int storedInt(const std::filesystem::path& database, const std::string& key, int fallback) {
    bool found = false;
    const std::string value = storedValue(database, key, found);
    // The fallback covers an unreadable database too; a value found must begin with a number, or
    // stoi throws.
    return found ? std::stoi(value) : fallback;
}

std::string storedString(const std::filesystem::path& database, const std::string& key) {
    bool found = false;
    // An absent key and an empty value both give "".
    return storedValue(database, key, found);
}

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    // A file that cannot be opened gives an empty string, with no error raised.
    s << in.rdbuf();
    return s.str();
}

} // namespace toad::testing
