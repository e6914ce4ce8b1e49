/*
 * Makes the audio source creatable by name and lets templates set its loop flag and volume, with
 * the clip loader registered in the same call.
 */
#include "engine/audio/registration.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_length.h"
#include "engine/scene/component_registry.h"
#include "engine/template/fields.h"

namespace eng::audio {

void RegisterComponents() {
    RegisterClipLoader();
    ComponentRegistry::Register<AudioSource>("AudioSource");
    tmpl::Fields<AudioSource>::Add("loop", &AudioSource::loop_);
    tmpl::Fields<AudioSource>::Add("volume", &AudioSource::volume_);
}

}  // namespace eng::audio
