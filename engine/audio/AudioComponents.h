#pragma once

namespace tavrill {

// Makes audio sources available to data files; a clip is authored as synthesis text.
void RegisterAudioComponents();

}  // namespace tavrill
