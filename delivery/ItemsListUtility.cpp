/*
 * Saves and loads the list files through the data folder. Every route in checks the list name
 * first, then saves encode the list and hand over the bytes, while loads read, decode and finally
 * check the kind of list. A load that fails is logged where the failure is found and comes back as
 * an empty list with a status and an error text, so callers must look at the status to tell it
 * from a list that is truly empty.
 */
#include "delivery/ItemsListUtility.h"

#include "delivery/ListFileDecoder.h"
#include "delivery/ListFileEncoder.h"
#include "platform/core/Math.h"
#include "platform/files/DataFile.h"
#include "platform/files/DataFolder.h"
#include "platform/log/Log.h"
#include "platform/log/Printable.h"

namespace toad {

namespace {

std::string fileNameOf(std::string_view name) {
    return std::string(name) + ".save";
}

// "<folder>/<name>.save", as the log lines show it.
std::string shownPath(const DataFolder& folder, std::string_view name) {
    return folder.root().string() + "/" + fileNameOf(name);
}

// No value means the name may be used; otherwise the text is ready for the log. The empty name is
// tested first to get its own message, since isSafeListName refuses it too.
std::optional<std::string> nameFault(std::string_view name) {
    if (name.empty()) {
        return "Refused an empty list name: it would name the hidden file \".save\"";
    }
    if (ItemsListUtility::isSafeListName(name)) {
        return std::nullopt;
    }
    return "Refused list name \"" + printable(name) + "\": it could leave the data folder";
}

// A true result means the folder accepted the write; the bytes may reach the disk later.
bool saveBytes(const DataFolder& folder, const Log& log, std::string bytes, std::string_view name) {
    std::string error;
    // "saved" is said once the bytes are on disk, which in the game is on the writer's thread later.
    if (!folder.writeFile(fileNameOf(name), std::move(bytes), error, &log,
                          "List saved! (" + shownPath(folder, name) + ")")) {
        log.error(shownPath(folder, name) + ": could not save list: " + error);
        return false;
    }
    return true;
}

// The name is checked before the list is encoded, so a refused name never reaches the folder.
template <class List>
bool saveTyped(const DataFolder& folder, const Log& log, const List& list, std::string_view name) {
    if (const std::optional<std::string> fault = nameFault(name)) {
        log.error(*fault);
        return false;
    }
    return saveBytes(folder, log, ListFileEncoder::encode(list), name);
}

// Logs the error and also returns it, so callers need not log it again.
template <class List>
ListLoad<List> refused(const Log& log, std::string error, ListLoadStatus status = ListLoadStatus::Refused) {
    log.error(error);
    ListLoad<List> load;
    load.status = status;
    load.error = std::move(error);
    return load;
}

// loadObj narrowed to one kind of list; the other kind is a type error.
template <class List>
ListLoad<List> loadTyped(const DataFolder& folder, const Log& log, std::string_view name,
                         std::string_view wanted) {
    ListLoad<AnyList> any = ItemsListUtility::loadObj(folder, log, name);
    ListLoad<List> load;
    load.status = any.status;
    load.error = std::move(any.error);
    // loadObj has already logged any failure, so its status and error are passed on without a
    // second log line.
    if (!any.loaded()) {
        return load;
    }
    if (auto* list = std::get_if<List>(&any.list)) {
        load.list = std::move(*list);
        return load;
    }
    // The file decoded well but holds the other kind. The caller gets an empty list marked as
    // refused, and the file itself is not touched.
    return refused<List>(log, shownPath(folder, name) + ": refused list file: holds a " +
                                  std::string(listTypeName(any.list)) + " where a " + std::string(wanted) +
                                  " is expected");
}

} // namespace

bool ItemsListUtility::isSafeListName(std::string_view name) {
    // The explicit length 3 keeps the NUL in the search set; built from the bare literal, the view
    // would end before it. "Zing_tasks" and "a.b" pass, "a/b" and "a..b" do not.
    return !name.empty() && name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

// Call it before writing a replacement for a refused list. No value means the file may still stand
// under its name, so a save would destroy what it holds.
std::optional<std::string> ItemsListUtility::keepDamagedAside(const DataFolder& folder, const Log& log,
                                                              std::string_view name, std::string_view fault) {
    if (const std::optional<std::string> nameRefused = nameFault(name)) {
        log.error(*nameRefused);
        return std::nullopt;
    }
    const std::filesystem::path file = folder.pathOf(fileNameOf(name));
    if (!DataFile::isReadable(file)) {
        // A pipe or a device under the list's name is no damaged list: it stays where it is.
        log.error(shownPath(folder, name) + ": not a list file (" + std::string(fault) +
                  "); it is left as it is and not written over");
        return std::nullopt;
    }
    std::string error;
    const std::optional<std::filesystem::path> kept = moveAside(file, error);
    if (!kept) {
        log.error(shownPath(folder, name) + ": damaged list file (" + std::string(fault) +
                  ") could not be moved aside (" + error + "); it is left as it is and not written over");
        return std::nullopt;
    }
    log.error(shownPath(folder, name) + ": damaged list file (" + std::string(fault) + ") kept as " +
              kept->string());
    // Only the file name is returned, without its folder; the log line above has the full path.
    return kept->filename().string();
}

bool ItemsListUtility::saveListObj(const DataFolder& folder, const Log& log, const ItemList& list,
                                   std::string_view name) {
    return saveTyped(folder, log, list, name);
}

bool ItemsListUtility::saveListObj(const DataFolder& folder, const Log& log, const TaskDataList& list,
                                   std::string_view name) {
    return saveTyped(folder, log, list, name);
}

bool ItemsListUtility::saveListObj(const DataFolder& folder, const Log& log, const AnyList& list,
                                   std::string_view name) {
    return saveTyped(folder, log, list, name);
}

bool ItemsListUtility::saveList(const DataFolder& folder, const Log& log,
                                std::span<const Item* const> rowItems, std::string_view name) {
    ItemList list;
    list.reserve(rowItems.size());
    for (const Item* item : rowItems) {
        // A missing item keeps its place as a null entry, so three rows always give three entries
        // and the order matches the screen.
        list.push_back(item != nullptr ? std::optional<Item>(*item) : std::nullopt);
    }
    return saveListObj(folder, log, list, name);
}

// The steps go from cheap to costly, and each failure ends the load: name, existence, reading,
// decoding.
ListLoad<AnyList> ItemsListUtility::loadObj(const DataFolder& folder, const Log& log, std::string_view name) {
    if (std::optional<std::string> fault = nameFault(name)) {
        return refused<AnyList>(log, std::move(*fault));
    }
    // A missing file is normal for a list never saved, so it is logged as information and gives no
    // error.
    if (!folder.fileExists(fileNameOf(name))) {
        log.info("No list saved! (" + std::string(name) + ")");
        return {};
    }
    std::string readError;
    const std::optional<std::string> bytes = folder.readFile(fileNameOf(name), readError);
    if (!bytes) {
        // Kept apart from Refused because the bytes were never seen: the list may be sound and
        // readable later, so it must not be treated as damaged.
        return refused<AnyList>(log, shownPath(folder, name) + ": could not read list: " + readError,
                                ListLoadStatus::Unreadable);
    }
    std::variant<AnyList, ListFault> decoded = ListFileDecoder::decode(*bytes);
    // A decoding fault knows nothing of the file, so the path is added here for the message.
    if (const auto* fault = std::get_if<ListFault>(&decoded)) {
        return refused<AnyList>(log, fault->message(shownPath(folder, name)));
    }
    log.info("List Loaded (" + shownPath(folder, name) + ")");
    ListLoad<AnyList> load;
    load.status = ListLoadStatus::Loaded;
    load.list = std::move(std::get<AnyList>(decoded));
    return load;
}

ListLoad<ItemList> ItemsListUtility::loadList(const DataFolder& folder, const Log& log,
                                              std::string_view name) {
    return loadTyped<ItemList>(folder, log, name, "List<Item>");
}

ListLoad<TaskDataList> ItemsListUtility::loadTaskList(const DataFolder& folder, const Log& log,
                                                      std::string_view name) {
    return loadTyped<TaskDataList>(folder, log, name, "List<TaskData>");
}

std::int32_t ItemsListUtility::calcTotalWeight(const ItemList& list) {
    // The sum is 64 bits wide and is limited only at the end. Weights of 2,000,000,000 and
    // 1,000,000,000 add up to 3,000,000,000, which is returned as 2,147,483,647; a negative weight
    // later in the list still counts in full.
    std::int64_t total = 0;
    for (const std::optional<Item>& item : list) {
        if (item) {
            total += item->weight;
        }
    }
    return saturatedInt(total);
}

} // namespace toad
