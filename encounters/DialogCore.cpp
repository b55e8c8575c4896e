/*
 * Walks one character's sequences at a time and shows each line on the speech panel. Past the last
 * line, FinishSequence ends the talk, runs on into the follow-up sequence or puts two captions on
 * the choice panel. An event line fires and moves on within the same call, so one step may pass
 * several lines and sequences before it returns. npc, activeSequence and activeReplica hold the
 * place between calls, and both a normal end and a content fault finish in HideUI(true).
 */
#include "encounters/DialogCore.h"

#include "encounters/Dialog.h"
#include "encounters/DialogLine.h"
#include "encounters/TextAnimation.h"
#include "interface/IfPresent.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/VirtualCamera.h"
#include "platform/ui/Label.h"
#include "state/SettingsKeys.h"

#include <SDL_scancode.h>

namespace toad {

// The strings are the names scene data uses, so they have to keep the spelling the scenes have
// even when a member is renamed.
TOAD_COMPONENT(DialogCore) {
    t.field("text", &DialogCore::text);
    t.field("text1", &DialogCore::text1);
    t.field("text2", &DialogCore::text2);
    t.field("regularGM", &DialogCore::regularGM);
    t.field("sequenceGM", &DialogCore::sequenceGM);
    t.field("skipControl", &DialogCore::skipControl);
    t.field("onStart", &DialogCore::onStartEvent);
    t.field("onEnd", &DialogCore::onEnd);
    t.field("npc", &DialogCore::npc);
    t.field("activeSequence", &DialogCore::activeSequence);
    t.field("activeReplica", &DialogCore::activeReplica);

    t.op("DisplayNext", &DialogCore::DisplayNext);
    t.op("SelectFirst", &DialogCore::SelectFirst);
    t.op("SelectSecond", &DialogCore::SelectSecond);
    t.op("HideUI", &DialogCore::HideUI, true);
    t.op("NextLine", &DialogCore::NextLine);
    t.op("Skip", &DialogCore::Skip);
}

namespace {

// A dialogue whose sequences run on into each other without a choice never ends on its own; a
// skip stops after this many lines.
constexpr int kLongestSkip = 1000;

// Types the text out when the label's object carries a TextAnimation and shows it at once
// otherwise. An unset label is passed over, so the dialogue still runs without it.
void typeOut(const Ref<Label>& label, const std::string& s) {
    if (!label) {
        return;
    }
    if (auto* typewriter = label->object().getComponent<TextAnimation>()) {
        typewriter->StartAnimation(s, DialogCore::kCharTime);
    } else {
        label->setText(s);
    }
}

} // namespace

void DialogCore::StartDialog(Dialog& dialog) {
    // A dialogue that cuts in on another sends the other's close-up away first.
    if (npc && npc.get() != &dialog && npc->cam) {
        npc->cam->priority = VirtualCamera::kGivesUpTheView;
    }
    // Set before heard() is asked below, because that looks the character's name up through npc.
    npc.reset(&dialog);
    m_startFrame = time().frame;
    IfPresent::setActive(skipControl, heard());
    // The close-up and onStart come before the first line, so a dialogue that ends at once
    // still ends last: its camera goes away and onEnd lets the toad ride on.
    if (dialog.cam) {
        dialog.cam->priority = VirtualCamera::kTakesTheView;
    }
    onStartEvent.fire();
    StartSequence(0, 0);
}

void DialogCore::StartSequence(int n, int startReplica) {
    if (!running()) {
        return;
    }
    if (!npc->hasSequence(n)) {
        endOnFault("has no sequence " + std::to_string(n));
        return;
    }
    // The place is stored before the empty check because FinishSequence finds the follow-up
    // through activeSequence. A sequence without lines thus passes straight on to what comes after
    // it.
    activeSequence = n;
    activeReplica = startReplica;
    if (npc->lineCount(n) == 0) {
        FinishSequence();
        return;
    }
    if (startReplica < 0 || startReplica >= npc->lineCount(n)) {
        endOnFault("has no line " + std::to_string(startReplica) + " in sequence " + std::to_string(n));
        return;
    }
    DisplaySimple(npc->line(n, startReplica));
}

void DialogCore::DisplayNext() {
    if (!running() || !npc->hasSequence(activeSequence)) {
        return;
    }
    if (activeReplica >= npc->lineCount(activeSequence) - 1) {
        FinishSequence();
        return;
    }
    ++activeReplica;
    DisplaySimple(npc->line(activeSequence, activeReplica));
}

void DialogCore::DisplaySimple(const std::string& s) {
    IfPresent::setActive(regularGM, true);
    IfPresent::setActive(sequenceGM, false);
    typeOut(text, s);
    // The label gets an event line too, but fireEvent moves on before this call returns, so the
    // next line, the choice or the end takes its place.
    if (DialogLine::isEvent(s)) {
        fireEvent(s);
    }
}

void DialogCore::fireEvent(const std::string& line) {
    const std::optional<int> index = DialogLine::eventIndex(line);
    // Indices count from 0: with two events "#0" and "#1" fire, while "#2" or a line without a
    // number ends the dialogue.
    if (!index || *index < 0 || *index >= static_cast<int>(npc->Events.size())) {
        endOnFault("line \"" + line + "\" fires no event of the " + std::to_string(npc->Events.size()) +
                   " it has");
        return;
    }
    // A copy: the event may start another dialogue, which replaces this one.
    const Event event = npc->Events[static_cast<std::size_t>(*index)];
    event.fire();
    DisplayNext();
}

void DialogCore::FinishSequence() {
    if (!running() || !npc->hasSequence(activeSequence)) {
        return;
    }
    const SubList& sequence = npc->sequences[static_cast<std::size_t>(activeSequence)];
    // The first follow-up alone decides whether the talk ends; the second is looked at only when
    // there is a first.
    if (sequence.firstSequence == SubList::kNone) {
        HideUI(true);
        return;
    }
    if (sequence.secondSequence == SubList::kNone) {
        StartSequence(sequence.firstSequence, 0);
        return;
    }
    const int first = sequence.firstSequence;
    const int second = sequence.secondSequence;
    if (!npc->hasSequence(first) || !npc->hasSequence(second) || npc->lineCount(first) == 0 ||
        npc->lineCount(second) == 0) {
        endOnFault("offers a choice between sequences " + std::to_string(first) + " and " +
                   std::to_string(second) + " it does not have");
        return;
    }
    DisplaySequence(npc->line(first, 0), npc->line(second, 0));
}

// Hiding the speech panel makes speaking() false, which is what stops the keys and Skip at a
// choice. activeSequence stays on the sequence that offered it, and the Select methods read the
// picked branch from there.
void DialogCore::DisplaySequence(const std::string& s1, const std::string& s2) {
    IfPresent::setActive(regularGM, false);
    IfPresent::setActive(sequenceGM, true);
    typeOut(text1, s1);
    typeOut(text2, s2);
}

void DialogCore::SelectFirst() {
    if (running() && npc->hasSequence(activeSequence)) {
        select(npc->sequences[static_cast<std::size_t>(activeSequence)].firstSequence);
    }
}

void DialogCore::SelectSecond() {
    if (running() && npc->hasSequence(activeSequence)) {
        select(npc->sequences[static_cast<std::size_t>(activeSequence)].secondSequence);
    }
}

void DialogCore::select(int branch) {
    // Line 0 of a branch was its caption on the choice panel.
    StartSequence(branch, 1);
}

void DialogCore::NextLine() {
    if (speaking()) {
        DisplayNext();
    }
}

void DialogCore::Skip() {
    if (!heard()) {
        return;
    }
    // The bound counts steps, not lines, as one step can pass several event lines. The loop
    // normally stops when a choice or the end hides the speech panel.
    for (int line = 0; line < kLongestSkip && speaking(); ++line) {
        DisplayNext();
    }
}

void DialogCore::onLateFrame() {
    if (!speaking() || time().frame == m_startFrame) {
        return;
    }
    const Input& keys = input();
    if (keys.pressedThisFrame(Input::space()) || keys.pressedThisFrame(SDL_SCANCODE_RETURN) ||
        keys.pressedThisFrame(SDL_SCANCODE_KP_ENTER)) {
        NextLine();
    }
}

// The panel test is needed because npc stays set after the end, so running() alone is still true
// then.
bool DialogCore::speaking() const {
    return running() && regularGM && regularGM->activeSelf();
}

// The mark is stored under the object's name, so characters with the same name share it.
bool DialogCore::heard() const {
    return running() && keys::dialogueHeard(npc->object().name()).get(settings()) != 0;
}

// With false it only clears the panels and the close-up, as the start of the scene needs: nothing
// is marked as heard and onEnd stays quiet.
void DialogCore::HideUI(bool b) {
    if (b && running()) {
        keys::dialogueHeard(npc->object().name()).set(settings(), 1);
    }
    IfPresent::setActive(skipControl, false);
    IfPresent::setActive(regularGM, false);
    IfPresent::setActive(sequenceGM, false);
    if (npc && npc->cam) {
        npc->cam->priority = VirtualCamera::kGivesUpTheView;
    }
    // Fired last, because a handler may start the next dialogue; hiding the panels or lowering the
    // camera after that would undo its start.
    if (b) {
        onEnd.fire();
    }
}

void DialogCore::endOnFault(const std::string& fault) {
    log().warning("The dialogue of " + dialogName() + " " + fault + "; it ends here");
    HideUI(true);
}

bool DialogCore::running() const {
    return static_cast<bool>(npc);
}

std::string DialogCore::dialogName() const {
    return npc ? npc->object().name() : std::string("nobody");
}

} // namespace toad
