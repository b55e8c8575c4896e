/*
 * Checks two keys each frame and asks the current AudioManager to play the music or the effect
 * numbered `_id`; without a manager it does nothing.
 */
#include "interface/TestInput.h"

#include "interface/AudioManager.h"
#include "platform/input/Input.h"

namespace toad {

TOAD_COMPONENT(TestInput) {
    t.field("_id", &TestInput::_id);
    t.field("_name", &TestInput::_name);
}

void TestInput::onFrame() {
    AudioManager* manager = AudioManager::m_instance.get();
    if (manager == nullptr) {
        return;
    }
    // Function statics, so the key names are looked up once and shared by all instances.
    static const Key musicKey = Input::keyFromName("M");
    static const Key effectKey = Input::keyFromName("S");
    if (input().pressedThisFrame(musicKey)) {
        manager->PlayMusic(_id);
    }
    if (input().pressedThisFrame(effectKey)) {
        manager->PlaySFX(_id);
    }
}

} // namespace toad
