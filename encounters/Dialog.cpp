/*
 * Holds a character's dialogue as numbered sequences of lines and hands itself to the scene's
 * DialogCore to be played. line() picks the English or Russian text, and setLine replaces both at
 * run time. The English list is the reference: Russian entries are matched to it by index and may
 * be missing. The fault reports walk the same sequences and add messages to the caller's list
 * without changing the dialogue.
 */
#include "encounters/Dialog.h"

#include "encounters/DialogCore.h"
#include "encounters/DialogLine.h"
#include "interface/DisplayLanguage.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"
#include "platform/render/VirtualCamera.h"
#include "state/SettingsKeys.h"

namespace toad {

TOAD_COMPONENT(Dialog) {
    t.field("sequences", &Dialog::sequences);
    t.field("Events", &Dialog::Events);
    t.field("cam", &Dialog::cam);
    t.field("stayPos", &Dialog::stayPos);
    t.field("target", &Dialog::target);

    t.op("StartDialog", &Dialog::StartDialog);
}

namespace {

// The prayer's result goes into this line of the altar's dialogue.
constexpr const char* kAltarName = "Altar";
constexpr int kAltarSequences = 2;
constexpr int kAltarLines = 4;

} // namespace

void Dialog::onCreate() {
    log().infoLines(summary());
}

// Lists the English lines only, each sequence closed by its two follow-up numbers; one without
// follow-ups ends in "-1 / -1".
std::vector<std::string> Dialog::summary() const {
    std::vector<std::string> lines{object().name() + ": "};
    for (std::size_t n = 0; n < sequences.size(); ++n) {
        lines.push_back("  " + std::to_string(n) + " ----");
        for (const std::string& replica : sequences[n].replicas) {
            lines.push_back("    " + replica);
        }
        lines.push_back("      " + std::to_string(sequences[n].firstSequence) + " / " +
                        std::to_string(sequences[n].secondSequence));
    }
    return lines;
}

void Dialog::StartDialog() {
    if (auto* core = scene().findComponent<DialogCore>()) {
        core->StartDialog(*this);
    } else {
        log().warning(object().name() + " has something to say, but the scene has no dialogue panel");
    }
    // Runs whether or not a dialogue panel was found, and needs both the place and the object to
    // move.
    if (stayPos && target) {
        target->setPosition(stayPos->position());
        target->setRotation(stayPos->rotation());
    }
}

// `n` and `i` must name an existing sequence and line, as both are used directly as indexes.
std::string Dialog::line(int n, int i) const {
    const SubList& sequence = sequences[static_cast<std::size_t>(n)];
    const std::string& english = sequence.replicas[static_cast<std::size_t>(i)];
    const bool russian = DisplayLanguage::isRussian(settings());
    const auto at = static_cast<std::size_t>(i);
    if (!russian || DialogLine::isEvent(english) || at >= sequence.replicasRU.size() ||
        sequence.replicasRU[at].empty()) {
        return english;
    }
    return sequence.replicasRU[at];
}

bool Dialog::setLine(int n, int i, std::string english, std::string russian) {
    // A bad index returns false before anything is changed.
    if (!hasSequence(n) || i < 0 || i >= lineCount(n)) {
        return false;
    }
    SubList& sequence = sequences[static_cast<std::size_t>(n)];
    const auto at = static_cast<std::size_t>(i);
    sequence.replicas[at] = std::move(english);
    // Grows the Russian list to the full English length. The added entries are empty, so line()
    // keeps giving English for them until they are set.
    if (sequence.replicasRU.size() <= at) {
        sequence.replicasRU.resize(sequence.replicas.size());
    }
    sequence.replicasRU[at] = std::move(russian);
    return true;
}

std::string Dialog::sequenceName(int n) const {
    return object().path() + ": dialogue sequence " + std::to_string(n);
}

void Dialog::reportSceneFaults(std::vector<std::string>& faults) const {
    for (int n = 0; n < static_cast<int>(sequences.size()); ++n) {
        reportSequenceFaults(n, faults);
    }
    // The size test comes first, so lineCount is not asked about a second sequence that does not
    // exist.
    if (object().name() == kAltarName &&
        (sequences.size() < kAltarSequences || lineCount(kAltarSequences - 1) < kAltarLines)) {
        faults.push_back(
            object().path() +
            ": the altar's dialogue needs a fourth line in its second sequence for the prayer's result");
    }
}

void Dialog::reportSequenceFaults(int n, std::vector<std::string>& faults) const {
    const SubList& sequence = sequences[static_cast<std::size_t>(n)];
    // secondSequence alone decides whether this is a choice. Without one, a firstSequence of -1 is
    // accepted; with one, both branches are checked more strictly.
    const bool choice = sequence.secondSequence != SubList::kNone;
    reportFollowUpFault(n, sequence.firstSequence, "firstSequence", choice, faults);
    if (choice) {
        reportFollowUpFault(n, sequence.secondSequence, "secondSequence", choice, faults);
    }
    reportLineFaults(n, faults);
}

void Dialog::reportFollowUpFault(int n, int follow, const char* field, bool choice,
                                 std::vector<std::string>& faults) const {
    const std::string where = sequenceName(n) + " " + field + " ";
    if (follow == SubList::kNone) {
        if (choice) {
            faults.push_back(where + "is -1, but a choice needs both branches");
        }
        return;
    }
    // Returning here keeps the line count below from being asked of a sequence that does not
    // exist.
    if (!hasSequence(follow)) {
        faults.push_back(where + std::to_string(follow) + " points past the " +
                         std::to_string(sequences.size()) + " sequences");
        return;
    }
    if (choice && lineCount(follow) < 2) {
        faults.push_back(where + std::to_string(follow) +
                         " is a choice branch and needs a caption and at least one line");
    }
}

void Dialog::reportLineFaults(int n, std::vector<std::string>& faults) const {
    const SubList& sequence = sequences[static_cast<std::size_t>(n)];
    const std::string where = sequenceName(n) + " line ";
    for (std::size_t i = 0; i < sequence.replicas.size(); ++i) {
        const std::string& replica = sequence.replicas[i];
        if (!DialogLine::isEvent(replica)) {
            continue;
        }
        const std::optional<int> event = DialogLine::eventIndex(replica);
        // An event line that yields no index is reported just like one out of range. With three
        // events, 0 to 2 are accepted and 3 is a fault.
        if (!event || *event < 0 || *event >= static_cast<int>(Events.size())) {
            faults.push_back(where + std::to_string(i) + " \"" + replica + "\" fires no event of the " +
                             std::to_string(Events.size()) + " the character has");
        }
    }
    // Fewer Russian lines are no fault, because line() falls back to English; an extra one has no
    // English line to stand for.
    if (sequence.replicasRU.size() > sequence.replicas.size()) {
        faults.push_back(sequenceName(n) + " has more Russian lines than English ones");
    }
}

} // namespace toad
