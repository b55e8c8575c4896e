#pragma once

#include "encounters/SubList.h"
#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace toad {

class VirtualCamera;

// A character's dialogue: a small graph of sequences that always starts at sequence 0, line 0,
// the events its lines can fire, the character's close-up camera and where the toad is put
// while they talk.
class Dialog : public Component {
  public:
    std::vector<SubList> sequences;
    std::vector<Event> Events;
    Ref<VirtualCamera> cam;
    ObjectRef stayPos;
    ObjectRef target;

    void StartDialog();

    bool hasSequence(int n) const { return n >= 0 && n < static_cast<int>(sequences.size()); }
    // Line `i` of sequence `n` in the player's language; event lines are the same in every one.
    std::string line(int n, int i) const;
    int lineCount(int n) const {
        return static_cast<int>(sequences[static_cast<std::size_t>(n)].replicas.size());
    }
    // Replaces a line in both languages; false when the dialogue has no such line.
    bool setLine(int n, int i, std::string english, std::string russian);
    // The dialogue as the log shows it when the character appears, line by line.
    std::vector<std::string> summary() const;

    void onCreate() override;
    void reportSceneFaults(std::vector<std::string>& faults) const override;

  private:
    std::string sequenceName(int n) const;
    void reportSequenceFaults(int n, std::vector<std::string>& faults) const;
    void reportFollowUpFault(int n, int follow, const char* field, bool choice,
                             std::vector<std::string>& faults) const;
    void reportLineFaults(int n, std::vector<std::string>& faults) const;
};

} // namespace toad
