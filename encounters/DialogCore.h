#pragma once

#include "platform/core/Component.h"

#include <string>

namespace toad {

class Dialog;
class Label;

// The scene's one dialogue runner: the speech panel with its line, the choice panel with its two
// captions, and where the running dialogue stands. A content fault met on the way (a sequence
// that does not exist, a choice branch without a line after its caption, an event the character
// does not have) ends the dialogue with a log line.
class DialogCore : public Component {
  public:
    static constexpr float kCharTime = 0.02f; // seconds per typed character of lines and captions

    Ref<Label> text;
    Ref<Label> text1;
    Ref<Label> text2;
    ObjectRef regularGM;  // the speech panel
    ObjectRef sequenceGM; // the choice panel
    Event onStartEvent;   // "onStart" in scene data; the name of the start step in code
    Event onEnd;
    Ref<Dialog> npc; // the running dialogue, kept after it ends
    int activeSequence = 0;
    int activeReplica = 0;

    void StartDialog(Dialog& dialog);
    void StartSequence(int n, int startReplica = 0);
    void DisplayNext();
    void DisplaySimple(const std::string& s);
    void FinishSequence();
    void DisplaySequence(const std::string& s1, const std::string& s2);
    void SelectFirst();
    void SelectSecond();
    void HideUI(bool b = true);

    void onStart() override { HideUI(false); }

  private:
    void select(int branch);
    void fireEvent(const std::string& line);
    void endOnFault(const std::string& fault);
    bool running() const;
    std::string dialogName() const;
};

} // namespace toad
