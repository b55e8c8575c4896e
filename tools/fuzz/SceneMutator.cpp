// A mutation that knows scene files are JSON: besides libFuzzer's byte-level changes, which mostly
// break the syntax, it parses the input and changes its structure: a value takes another JSON type
// (an event's "component" an object, a layer a number beyond an int), a key is dropped or renamed
// to another key the loader reads. This reaches the loader's type checks, behind valid JSON, where
// byte changes seldom do.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

using nlohmann::json;

// Deep enough for every scene of the game; deeper nodes are left as they are.
constexpr int kDeepest = 64;

// Whether the text nests lists and objects deeper than the mutation goes (brackets inside strings
// count too: a rough bound is enough), so that writing the mutated tree back never recurses deep.
bool nestsTooDeep(const std::uint8_t* data, std::size_t size) {
    int depth = 0;
    for (std::size_t i = 0; i < size; ++i) {
        depth += data[i] == '[' || data[i] == '{';
        depth -= data[i] == ']' || data[i] == '}';
        if (depth > kDeepest) {
            return true;
        }
    }
    return false;
}

void collect(json& node, int depth, std::vector<json*>& nodes) {
    nodes.push_back(&node);
    if (depth >= kDeepest || !node.is_structured()) {
        return;
    }
    for (json& child : node) {
        collect(child, depth + 1, nodes);
    }
}

// Values of every JSON type, and numbers at and beyond the edges of what the loader reads.
json anotherValue(const json& old, std::minstd_rand& random) {
    switch (random() % 14) {
    case 0:
        return nullptr;
    case 1:
        return true;
    case 2:
        return 7;
    case 3:
        return -1;
    case 4:
        return 2.5;
    case 5:
        return 1e300;
    case 6:
        return 4294967296LL;
    case 7:
        return std::uint64_t{18446744073709551615u};
    case 8:
        return "";
    case 9:
        return "@x";
    case 10:
        return json::array();
    case 11:
        return json::object();
    case 12:
        return json::array({old});
    default:
        return json{{"type", old}};
    }
}

// The keys the loader reads, for renames that move a value where another type is expected.
const char* const kKeys[] = {"id",         "name",   "tag",     "layer",   "active",    "position",
                             "rotation",   "scale",  "copy",    "type",    "fields",    "children",
                             "components", "target", "op",      "arg",     "component", "include",
                             "physics",    "ignore", "gravity", "objects", "templates"};

bool mutateStructure(json& root, std::minstd_rand& random) {
    std::vector<json*> nodes;
    collect(root, 0, nodes);
    json& node = *nodes[random() % nodes.size()];
    switch (random() % 3) {
    case 0:
        node = anotherValue(node, random);
        return true;
    case 1: // drop a key or an element
        if (node.is_structured() && !node.empty()) {
            auto it = node.begin();
            std::advance(it, static_cast<std::ptrdiff_t>(random() % node.size()));
            node.erase(it);
            return true;
        }
        return false;
    default: // rename a key
        if (node.is_object() && !node.empty()) {
            auto it = node.begin();
            std::advance(it, static_cast<std::ptrdiff_t>(random() % node.size()));
            json value = std::move(it.value());
            node.erase(it);
            node[kKeys[random() % std::size(kKeys)]] = std::move(value);
            return true;
        }
        return false;
    }
}

} // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
    std::minstd_rand random(seed);
    if (random() % 2 == 0 || nestsTooDeep(data, size)) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    json root = json::parse(data, data + size, nullptr, false);
    if (root.is_discarded() || !mutateStructure(root, random)) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    const std::string mutated = root.dump();
    if (mutated.size() > maxSize) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    std::memcpy(data, mutated.data(), mutated.size());
    return mutated.size();
}
