#include "delivery/ListFilePlainDecoder.h"

#include "delivery/ListFileMapping.h"
#include "platform/lists/ListFault.h"
#include "platform/lists/PlainRecordReader.h"
#include "platform/lists/Pool.h"
#include "platform/lists/TextField.h"

#include <algorithm>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace toad {

namespace {

using namespace list_file;

// Where the members of a record class are, worked out once per layout. A load ignores the members
// it does not read, as GraphMapper ignores them, as long as they refer to nothing.
struct RecordPlan {
    Shape shape = Shape::Other;
    std::array<std::uint32_t, kTaskMembers.size()> slots{};
    std::vector<std::uint32_t> unread;
};

// Makes a record of its fields in its place in `out`, each field initialized by its conversion in
// the order the record declares them. Compilers without parenthesized initialization of aggregates
// make it and move it in.
template <class Record, class... Fields>
Record& emplaceFields(std::optional<Record>& out, Fields&&... fields) {
#if __cpp_aggregate_paren_init >= 201902L
    return out.emplace(std::forward<Fields>(fields)...);
#else
    return out.emplace(Record{std::forward<Fields>(fields)...});
#endif
}

// Where an object that a record refers to goes once its own record is read.
struct Destination {
    enum class Kind : std::uint8_t { Root, Items, ItemArray, TaskArray, Item, Task };

    std::int32_t id = 0;
    Kind kind = Kind::Root;
    std::int32_t size = 0; // arrays: the size of the list they hold
    // Items: std::optional<ItemList>. ItemArray: ItemList. TaskArray: TaskDataList. Item:
    // std::optional<Item>. Task: std::optional<TaskData>.
    void* place = nullptr;
};

// What a mapper keeps from one file to the next, beside its reader's memory.
struct PlainMapperMemory {
    PlainReaderMemory reader;
    Pool<Destination> expected;
};

class PlainMapper {
  public:
    PlainMapper(std::string_view bytes, PlainMapperMemory& memory)
        : m_reader(bytes, memory.reader), m_end(bytes.data() + bytes.size()), m_expected(memory.expected) {
        m_expected.truncate(0);
        m_expected.reserve(bytes.size() / 48 + 4);
    }

    std::optional<AnyList> list() {
        if (!m_reader.header()) {
            return std::nullopt;
        }
        m_expected.push_back({m_reader.rootId(), Destination::Kind::Root, 0, nullptr});
        PlainRecord record;
        for (;;) {
            const Fields fields = readItemFields();
            if (fields == Fields::Read) {
                continue;
            }
            if (fields == Fields::PastBound || !m_reader.next(record)) {
                return std::nullopt;
            }
            if (record.kind == PlainRecord::Kind::End) {
                if (m_next != m_expected.size()) {
                    return std::nullopt; // a reference to nothing, or to an object read before
                }
                return std::move(m_list);
            }
            if (!take(record)) {
                return std::nullopt;
            }
        }
    }

  private:
    // Objects come in the order they are first referred to: each must be the next one expected.
    bool take(const PlainRecord& record) {
        if (m_next == m_expected.size() || m_expected[m_next].id != record.id) {
            return false;
        }
        const Destination destination = m_expected[m_next++];
        if (record.kind == PlainRecord::Kind::Array) {
            return fillArray(record, destination);
        }
        const RecordPlan* plan = planOf(record.layout);
        if (plan == nullptr || !othersReferToNothing(record, *plan)) {
            return false;
        }
        switch (destination.kind) {
        case Destination::Kind::Root:
            if (plan->shape == Shape::ItemList) {
                return fillList(record, *plan, m_list.emplace<ItemList>(), Destination::Kind::ItemArray);
            }
            return plan->shape == Shape::TaskDataList &&
                   fillList(record, *plan, m_list.emplace<TaskDataList>(), Destination::Kind::TaskArray);
        case Destination::Kind::Items:
            return plan->shape == Shape::ItemList &&
                   fillList(record, *plan,
                            static_cast<std::optional<ItemList>*>(destination.place)->emplace(),
                            Destination::Kind::ItemArray);
        case Destination::Kind::Item:
            if (plan->shape != Shape::Item ||
                !fillItem(record, *plan, *static_cast<std::optional<Item>*>(destination.place))) {
                return false;
            }
            learnItemFields(record.layout, *plan);
            return true;
        case Destination::Kind::Task:
            return plan->shape == Shape::Task &&
                   fillTask(record, *plan, *static_cast<std::optional<TaskData>*>(destination.place));
        default:
            return false;
        }
    }

    // Most of a list file is items, of one layout: once an item of it is read, the next ones are read
    // straight into their places (PlainRecordReader::readFields).
    enum class Fields : std::uint8_t { Read, NotThere, PastBound };
    Fields readItemFields() {
        if (!m_itemFields || m_next == m_expected.size() ||
            m_expected[m_next].kind != Destination::Kind::Item) {
            return Fields::NotThere;
        }
        const Destination& destination = m_expected[m_next];
        auto& item = *static_cast<std::optional<Item>*>(destination.place);
        emplaceFields(item, std::nullopt, 0, std::nullopt, std::nullopt, std::nullopt, false, std::nullopt);
        std::size_t textBytes = 0;
        if (!m_reader.readFields(destination.id, m_itemLayout, *m_itemFields, *item, textBytes)) {
            item.reset();
            return Fields::NotThere;
        }
        ++m_next;
        return m_budget.spendText(textBytes) ? Fields::Read : Fields::PastBound;
    }

    // The fields of the items of `layout`, whose plan reads every member.
    void learnItemFields(std::uint32_t layout, const RecordPlan& plan) {
        if (m_itemFields || !plan.unread.empty()) {
            return;
        }
        using Step = FieldProgram<Item>::Step;
        FieldProgram<Item> fields;
        fields.steps.resize(kItemMembers.size());
        const auto text = [&](std::size_t member, std::optional<std::string> Item::*field) {
            fields.steps[plan.slots[member]] = Step{Step::Kind::Text, field, nullptr, nullptr};
        };
        text(0, &Item::name);
        fields.steps[plan.slots[1]] = Step{Step::Kind::Int32, nullptr, &Item::weight, nullptr};
        text(2, &Item::img_name);
        text(3, &Item::from);
        text(4, &Item::target);
        fields.steps[plan.slots[5]] = Step{Step::Kind::Boolean, nullptr, nullptr, &Item::is_in_task};
        text(6, &Item::task_name);
        if (m_reader.fits(layout, fields)) {
            m_itemFields = std::move(fields);
            m_itemLayout = layout;
        }
    }

    // The plan of a layout of one of the game's record classes, or null.
    const RecordPlan* planOf(std::uint32_t layout) {
        const RecordPlan& plan =
            layout < m_plans.size() && m_plans[layout] ? *m_plans[layout] : planNew(layout);
        return plan.shape != Shape::Other ? &plan : nullptr;
    }

    [[gnu::noinline]] const RecordPlan& planNew(std::uint32_t layout) {
        if (layout >= m_plans.size()) {
            m_plans.resize(layout + 1);
        }
        m_plans[layout] = std::make_unique<RecordPlan>(makePlan(m_reader.layout(layout)));
        return *m_plans[layout];
    }

    static RecordPlan makePlan(const ClassLayout& layout) {
        RecordPlan plan;
        plan.shape = shapeOf(layout.name);
        const bool found = [&] {
            switch (plan.shape) {
            case Shape::Item:
                return take(plan, findMembers(layout, kItemMembers));
            case Shape::Task:
                return take(plan, findMembers(layout, kTaskMembers));
            case Shape::ItemList:
            case Shape::TaskDataList:
                return take(plan, findMembers(layout, kListMembers));
            case Shape::Status:
            case Shape::Type:
                return take(plan, findMembers(layout, kEnumMembers));
            case Shape::Other:
                break;
            }
            return false;
        }();
        if (!found) {
            plan.shape = Shape::Other;
            return plan;
        }
        const std::size_t count = plan.shape == Shape::Item           ? kItemMembers.size()
                                  : plan.shape == Shape::Task         ? kTaskMembers.size()
                                  : plan.shape == Shape::ItemList     ? kListMembers.size()
                                  : plan.shape == Shape::TaskDataList ? kListMembers.size()
                                                                      : kEnumMembers.size();
        const auto read = std::span(plan.slots).first(count);
        for (std::uint32_t slot = 0; slot < layout.memberNames.size(); ++slot) {
            if (std::find(read.begin(), read.end(), slot) == read.end()) {
                plan.unread.push_back(slot);
            }
        }
        return plan;
    }

    template <std::size_t N>
    static bool take(RecordPlan& plan, const std::optional<std::array<std::uint32_t, N>>& slots) {
        if (slots) {
            std::copy(slots->begin(), slots->end(), plan.slots.begin());
        }
        return slots.has_value();
    }

    // Members a load does not read must refer to no object: GraphReader would resolve such a
    // reference, which a plain load has no place for.
    static bool othersReferToNothing(const PlainRecord& record, const RecordPlan& plan) {
        for (const std::uint32_t slot : plan.unread) {
            if (record.members[slot].kind == PlainValue::Kind::Reference) {
                return false;
            }
        }
        return true;
    }

    void expect(std::int32_t id, Destination::Kind kind, std::int32_t size, void* place) {
        m_expected.push_back({id, kind, size, place});
    }

    // A list container: its list gets its size now, and its array fills it when it comes.
    template <class List>
    bool fillList(const PlainRecord& record, const RecordPlan& plan, List& list, Destination::Kind array) {
        const PlainValue& items = record.members[plan.slots[0]];
        const PlainValue& size = record.members[plan.slots[1]];
        const auto count = static_cast<std::int32_t>(size.number);
        if (items.kind != PlainValue::Kind::Reference || size.kind != PlainValue::Kind::Int32 || count < 0 ||
            !m_budget.spendEntries(std::size_t(count))) {
            return false;
        }
        list.resize(std::size_t(count));
        expect(static_cast<std::int32_t>(items.number), array, count, &list);
        return true;
    }

    // The array of a list: its first `size` elements are the list's, and the rest must be null.
    bool fillArray(const PlainRecord& record, const Destination& destination) {
        const bool items = destination.kind == Destination::Kind::ItemArray;
        if ((!items && destination.kind != Destination::Kind::TaskArray) ||
            destination.size > record.length) {
            return false;
        }
        for (const PlainEntry& entry : record.entries) {
            if (entry.index >= destination.size) {
                return false;
            }
            const auto at = std::size_t(entry.index);
            if (items) {
                expect(entry.id, Destination::Kind::Item, 0,
                       &(*static_cast<ItemList*>(destination.place))[at]);
            } else {
                expect(entry.id, Destination::Kind::Task, 0,
                       &(*static_cast<TaskDataList*>(destination.place))[at]);
            }
        }
        return true;
    }

    // The fields of a record, each made in its place as the record is made from them (see
    // fillItem): the field is what the conversion returns, with no temporary to move from and no
    // default to overwrite. A value of the wrong kind clears `read`.
    struct Text {
        PlainMapper& mapper;
        const PlainValue& value;
        bool& read;
        [[gnu::always_inline]] operator std::optional<std::string>() const {
            std::optional<std::string> field;
            read = mapper.text(field, value) && read;
            return field;
        }
    };
    struct Number {
        const PlainValue& value;
        bool& read;
        [[gnu::always_inline]] operator std::int32_t() const {
            std::int32_t field = 0;
            read = int32(field, value) && read;
            return field;
        }
    };
    struct Flag {
        const PlainValue& value;
        bool& read;
        [[gnu::always_inline]] operator bool() const {
            bool field = false;
            read = boolean(field, value) && read;
            return field;
        }
    };

    // Items are most of a list: each is made from its fields at once (in the order Item declares
    // them), rather than made with its defaults and then given every field.
    bool fillItem(const PlainRecord& record, const RecordPlan& plan, std::optional<Item>& item) {
        const PlainValue* members = record.members.data();
        const auto& slot = plan.slots;
        bool read = true;
        emplaceFields(item, Text{*this, members[slot[0]], read}, Number{members[slot[1]], read},
                      Text{*this, members[slot[2]], read}, Text{*this, members[slot[3]], read},
                      Text{*this, members[slot[4]], read}, Flag{members[slot[5]], read},
                      Text{*this, members[slot[6]], read});
        return read;
    }

    template <class Enum> struct Enumeration {
        PlainMapper& mapper;
        const PlainValue& value;
        Shape shape;
        const PlainRecord& record;
        bool& read;
        [[gnu::always_inline]] operator Enum() const {
            std::int32_t field = 0;
            read = mapper.enumeration(field, value, shape, record) && read;
            return static_cast<Enum>(field);
        }
    };
    // A task's item list starts empty; its container fills it when its record comes.
    struct List {
        const PlainValue& value;
        bool& read;
        [[gnu::always_inline]] operator std::optional<ItemList>() const {
            read =
                (value.kind == PlainValue::Kind::Reference || value.kind == PlainValue::Kind::Null) && read;
            return std::nullopt;
        }
    };

    bool fillTask(const PlainRecord& record, const RecordPlan& plan, std::optional<TaskData>& made) {
        const PlainValue* members = record.members.data();
        const auto& slot = plan.slots;
        bool read = true;
        TaskData& task = emplaceFields(
            made, Text{*this, members[slot[0]], read}, Text{*this, members[slot[1]], read},
            Enumeration<TaskData::TaskStatus>{*this, members[slot[2]], Shape::Status, record, read},
            Enumeration<TaskData::TaskType>{*this, members[slot[3]], Shape::Type, record, read},
            Text{*this, members[slot[4]], read}, Text{*this, members[slot[5]], read},
            List{members[slot[6]], read}, Flag{members[slot[7]], read}, Number{members[slot[8]], read},
            Text{*this, members[slot[9]], read}, Text{*this, members[slot[10]], read},
            Number{members[slot[11]], read}, List{members[slot[12]], read});
        expectList(task.items, members[slot[6]]);
        expectList(task.reward_items, members[slot[12]]);
        return read;
    }

    [[gnu::always_inline]] bool text(std::optional<std::string>& out, const PlainValue& value) {
        if (value.kind == PlainValue::Kind::String) {
            setText(out, value.string(), m_end);
            return m_budget.spendText(value.number);
        }
        out.reset();
        return value.kind == PlainValue::Kind::Null;
    }

    static bool int32(std::int32_t& out, const PlainValue& value) {
        out = static_cast<std::int32_t>(value.number);
        return value.kind == PlainValue::Kind::Int32;
    }

    static bool boolean(bool& out, const PlainValue& value) {
        out = value.number != 0;
        return value.kind == PlainValue::Kind::Boolean;
    }

    bool enumeration(std::int32_t& out, const PlainValue& value, Shape shape, const PlainRecord& record) {
        if (value.kind != PlainValue::Kind::Object) {
            return false;
        }
        const RecordPlan* plan = planOf(value.number);
        if (plan == nullptr || plan->shape != shape) {
            return false;
        }
        return int32(out, record.nested[value.first + plan->slots[0]]);
    }

    void expectList(std::optional<ItemList>& out, const PlainValue& value) {
        if (value.kind == PlainValue::Kind::Reference) {
            expect(static_cast<std::int32_t>(value.number), Destination::Kind::Items, 0, &out);
        }
    }

    PlainRecordReader m_reader;
    const char* m_end; // of the file, which its strings point into
    AnyList m_list;
    Pool<Destination>& m_expected;
    std::size_t m_next = 0;
    std::optional<FieldProgram<Item>> m_itemFields; // once an item has been read
    std::uint32_t m_itemLayout = 0;
    // Per layout. Each plan stays where it is as plans are added: a record's plan is in use while
    // the plans of the enumerations in it are made.
    std::vector<std::unique_ptr<RecordPlan>> m_plans;
    LoadBudget m_budget;
};

} // namespace

std::optional<AnyList> ListFilePlainDecoder::decode(std::string_view bytes) {
    // Loads come one after another on a thread (never one inside another), and each thread keeps
    // what its last load left.
    thread_local PlainMapperMemory memory;
    try {
        return PlainMapper(bytes, memory).list();
    } catch (const FormatError&) {
        return std::nullopt; // GraphReader names the fault
    }
}

} // namespace toad
