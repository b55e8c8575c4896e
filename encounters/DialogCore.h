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
//
// Space, Enter and a tap on the speech panel move a line on (NextLine). A dialogue the player has
// heard to its end before shows the skip control from its first line: Skip runs through the lines
// to the next choice or the end, with every event on the way, so nothing the talk gives is lost.
class DialogCore : public Component {
  public:
    static constexpr float kCharTime = 0.02f; // seconds per typed character of lines and captions

    Ref<Label> text;
    Ref<Label> text1;
    Ref<Label> text2;
    ObjectRef regularGM;   // the speech panel
    ObjectRef sequenceGM;  // the choice panel
    ObjectRef skipControl; // shown while a dialogue heard before runs
    Event onStartEvent;    // "onStart" in scene data; the name of the start step in code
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
    // The next line, while the speech panel shows one; a choice waits for its pick. Every way the
    // player moves a line on comes here (keys, the panel, a controller).
    void NextLine();
    void Skip();

    void onStart() override { HideUI(false); }
    // Late, so that the key that moves the last line on has already been read by the toad's own
    // frame step as a key of a stopped toad, and it rides on without a jump.
    void onLateFrame() override;

  private:
    void select(int branch);
    bool speaking() const;
    bool heard() const;
    void fireEvent(const std::string& line);
    void endOnFault(const std::string& fault);
    bool running() const;
    std::string dialogName() const;

    // The frame the running dialogue started in: the key that happened to be pressed as the toad
    // reached the character does not throw away the first line.
    long long m_startFrame = -1;
};

} // namespace toad
